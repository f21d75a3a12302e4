#pragma once
// Cuts a labelled picture (0 no colour, L >= 1 entry L - 1 of the colour list) into
// 4-connected colour areas, merges the small ones into their neighbours, builds the
// underlay layers and turns the result into image-area records.
#include "Graphics/ColorCount.h"
#include "Graphics/ColourMap32bit.h"
#include "QuickDesign/ImageToStitches/ICRArea.h"
#include "StitchList/ColourData.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

namespace QorSoftware::Graphics {

// A node of the area quadtree. Outside the class that uses it: a nested class with
// member initialisers is not yet default-constructible to some compilers while the
// outer class is incomplete, and the tree's optional value would not be made.
struct CICRQNodeData {
    std::vector<size_t> indexes;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The areas listed in indexes: an area added again to the same node changes
    // no search result, so it is listed once (a background one moves to the end,
    // where its last entry would have been found).
    std::unordered_set<size_t> members;
    void SubdivideRect(CICRQNodeData (&quadrants)[4]) const;
};

class CICRImageToAreas {
public:
    using AreaList = std::vector<std::unique_ptr<CICRArea>>;

    static constexpr uint32_t kNoBackground = 0xFFFFFFFFu;
    static constexpr uint32_t kLayerMode = 1;
    static constexpr uint32_t kAllBackground = 2;
    // At most this many distinct pixel values are cut into areas.
    static constexpr size_t kMaxLabels = 255;
    // What ConvertThresholdBaseOnHoopSize answers for a design size that is not
    // positive: FindAreas refuses it.
    static constexpr size_t kInvalidThreshold = std::numeric_limits<size_t>::max();

    using CQNodeData = CICRQNodeData;

    // A quadtree over the boxes of a list of areas, so only areas whose boxes meet
    // are compared.
    class CQAreaTreeExt : public CNTree<CQNodeData, 4> {
    public:
        CQAreaTreeExt(const AreaList* areas, unsigned depth) : m_areas(areas), m_depth(depth) {}
        void BuildTree(SizeI size, unsigned maxDepth, int32_t minNodeSize);
        void AddArea(size_t index, unsigned maxDepth, int32_t minNodeSize);
        bool GetNearestArea(const CICRArea& area, size_t& result) const;
        bool GetNearestAreaWithSameColor(const CICRArea& area, size_t& result) const;
        // The same searches with the areas close to `area` known beforehand (sorted
        // indexes): a lookup in place of a comparison of runs.
        bool GetNearestArea(const CICRArea& area, const std::vector<uint64_t>& close, size_t& result) const;
        bool GetNearestAreaWithSameColor(const CICRArea& area, const std::vector<uint64_t>& close,
                                         size_t& result) const;

    private:
        bool Search(const CICRArea& area, bool sameLabel, const std::vector<uint64_t>* close, size_t& result) const;
        CQAreaTreeExt* ChildAt(size_t i) const { return static_cast<CQAreaTreeExt*>(m_children[i].get()); }

        const AreaList* m_areas;
        unsigned m_depth;
    };

    // One cell per pixel: the index of the area that owns it.
    class C2DImageAreaIndexes {
    public:
        C2DImageAreaIndexes(uint32_t width, uint32_t height);
        bool FillLineWithIndex(const CICRArea::CICRHorizontalLine& run, uint64_t index);
        bool FillAreaWithIndex(const CICRArea* area, uint64_t index);
        bool Get1stDiferentIndexToPixel(uint32_t x, uint32_t y, uint64_t& result) const;
        bool GetNearestArea(const CICRArea& area, uint64_t& result) const;
        // The sorted cell values directly above or below the area's pixels, other than
        // `own` and `none`: for disjoint areas, exactly the ones close to it.
        void VerticalNeighbours(const CICRArea& area, uint64_t own, uint64_t none, std::vector<uint64_t>& out) const;

    private:
        uint32_t m_width = 0;
        uint32_t m_height = 0;
        std::vector<uint64_t> m_cells;
    };

    // The areas close to each area (sorted indexes, drawn from the cells once), kept
    // through the merges: an area that took over others has the neighbours the cells
    // would show, the union of theirs.
    class CAreaGraph {
    public:
        // Cells hold area index + offset, `none` where no area is.
        void Build(const AreaList& areas, const C2DImageAreaIndexes& cells, uint64_t offset, uint64_t none);
        void Merge(size_t from, size_t into);
        const std::vector<uint64_t>& Close(size_t index) const { return m_close[index]; }

    private:
        std::vector<std::vector<uint64_t>> m_close;
    };

    explicit CICRImageToAreas(const CColourMap32bit* picture) : m_picture(picture) {}

    // False when the picture holds more distinct values than kMaxLabels, when a
    // merge cannot run or when the threshold is kInvalidThreshold.
    bool FindAreas(size_t minimumPixels, uint32_t options);
    bool ConvertTo(const std::vector<ColourData>& colours, ImageAreaList& output, float mmPerPixel,
                   const std::set<uint32_t>& excludedLabels) const;
    size_t ConvertThresholdBaseOnHoopSize(double designWidthMm, double designHeightMm, float minimumAreaMm2) const;
    static bool IsTooSmallForUnderlay(const CImageArea& area, float mmPerPixel);
    void MarkBackgroundArea(CICRArea& area) const;
    bool ReduceAndMergeAreas(size_t minimumPixels);

    const AreaList& Areas() const { return m_areas; }
    const AreaList& Layers() const { return m_layers; }

    uint32_t backgroundLabel = kNoBackground;
    // Merges read the neighbours off the cells again each time, as the graph's oracle.
    bool mergeByCellScan = false;

private:
    bool FillAreaList();
    bool GetNotSignificantAreasIndex(std::vector<size_t>& out, size_t minimumPixels) const;
    bool ReduceAndMergeAreasWithIndexArray(size_t minimumPixels);
    void MergeSameLabelAreas(size_t minimumPixels, C2DImageAreaIndexes* cells);
    bool FindMergedAreasLayers();
    bool AreaConvertTo(const CICRArea* area, const std::vector<ColourData>& colours, ImageAreaList& output,
                       std::vector<int64_t>& map, float mmPerPixel, bool excluded) const;
    SizeI PictureSize() const;

    const CColourMap32bit* m_picture;
    AreaList m_areas;
    AreaList m_layers;
    uint32_t m_options = 0;
};

} // namespace QorSoftware::Graphics
