#pragma once
// The walk and the re-stitching shared by the design splitter over sub-designs
// (stitches CEmbStitch) and the one over the legacy stitch list (CAbsStitch). The
// two differ in a few rules, chosen by the stitch type.
#include "StitchAlgorithms/DesignCutter/DesignSplitterTypes.h"

#include <array>
#include <memory>
#include <cstdint>
#include <vector>

namespace QorSoftware::StitchAlgorithmsCommon {

// Moves along the cut line: straight stitches to a point, hidden jumps and skirts.
template <class Stitch>
class CDesignSplitterNavi {
public:
    const PointI* cutPoints = nullptr;
    int cutPointCount = 0;
    const int* cutDistances = nullptr;
    bool skirtEnabled = true;

    // A copy of the last stitch at the point, a plain stitch with that visible flag.
    static void AddLongStitchToNewPosition(IBackContainer<Stitch>& target, PointI point, bool visible);
    // A skirt from one position along the cut line to another, or one hidden stitch to target.
    void AddNavigationStitches(IBackContainer<Stitch>& target, std::vector<int>& colours, int from, int to,
                               const PointI& target_point, bool noSkirt) const;
    void Skirt(IBackContainer<Stitch>& target, std::vector<int>& colours, int from, int to) const;

private:
    int NearestVertexAlong(int position) const;
};

// The largest cut line (in pixels of its outline) and appliqué outline the splitter rasterises.
inline constexpr int64_t kMaxCutLinePixels = int64_t(1) << 22;

// Pixels of the straight pixel lines through the points, computed without overflow.
int64_t PolylinePixelCount(const PointI* points, int count);

class CElementSegments;
class CElementBoxes;
class CCutSegmentIndex;

template <class Stitch>
class CDesignSplitterCore {
public:
    static constexpr bool kLegacy = !requires(Stitch s) { s.stitchType; };

    CDesignSplitterCore() = default;
    virtual ~CDesignSplitterCore() = default;
    CDesignSplitterCore(const CDesignSplitterCore&) = delete;
    CDesignSplitterCore& operator=(const CDesignSplitterCore&) = delete;

    const PointI* m_pStartPoint = nullptr;
    const PointI* m_pEndPoint = nullptr;
    std::vector<PointI> m_cutLine;
    std::vector<int> m_distanceToShapeStart;
    std::array<std::vector<Stitch>, 2> m_output;
    std::array<std::vector<int>, 2> m_outputColours;
    std::array<bool, 2> m_bWantSide{true, true};
    bool m_bFirstStitchInside = true;
    bool m_bOptimize = true;
    bool m_bAllowReverse = false;
    bool m_bSkirt = true;
    std::array<SideData<Stitch>, 2> m_side;

    // Cut-line geometry.
    void CalculateDistanceToShapeStart();
    void GetSortedShapePixels(std::vector<PointI>& pixels) const;
    static bool CheckPointOnCutLine(const std::vector<PointI>& sortedPixels, PointI point);
    void FindCutPositionsOnStitch(const PointI& from, const PointI& to, VectorOfIntersects& crossings) const;
    // While prepared, crossings are looked for only among the cut segments near a
    // stitch; the cut line must stay unchanged until the index is released.
    void PrepareCutLineIndex();
    void ReleaseCutLineIndex();
    int LocatePointOnCutLine(PointI point) const;

    // The walk over the source stitches; ends with CreateOutputStitchList.
    void Split(const std::vector<Stitch>& stitches);

    // Re-stitching of each side.
    void CreateOutputStitchList();
    void CreateOptimizedStitchList(std::vector<Stitch>& out, std::vector<int>& colours,
                                   VectorOfElements<Stitch>& elements, std::vector<OverlapElementPair>& links);
    void CreateNoOptimizedStitchList(std::vector<Stitch>& out, std::vector<int>& colours,
                                     VectorOfElements<Stitch>& elements);
    int StitchAnElement(std::vector<Stitch>& out, std::vector<int>& colours, Element<Stitch>& element,
                        bool startsColourBlock = false);
    int StitchAnElementReversed(std::vector<Stitch>& out, std::vector<int>& colours, Element<Stitch>& element);
    void AdjustStartAndEnd(std::vector<Stitch>& out, std::vector<int>& colours, VectorOfElements<Stitch>& elements);

    static void CalculateBoundingRectangle(Element<Stitch>& element);
    static bool CheckStitchesOverlapping(const Element<Stitch>& a, const Element<Stitch>& b, const RectI& r);
    void GetLinks(VectorOfElements<Stitch>& elements, std::vector<OverlapElementPair>& links) const;

protected:
    // Where an appliqué stitch's outlines lie: 0 outside, 1 inside, 2 both, -1 no outlines record.
    int AppliquePlacement(const Stitch& stitch) const;
    bool IsOnSide0(PointI p) const;
    CDesignSplitterNavi<Stitch> MakeNavi() const;

private:
    // Spatial indexes of each side's elements and their stitches, so that the links of
    // a new element are found without comparing it with every earlier one.
    mutable std::array<std::vector<std::shared_ptr<const CElementSegments>>, 2> m_elementSegments;
    mutable std::array<std::shared_ptr<CElementBoxes>, 2> m_elementBoxes;
    // The cut segments in a grid, built for the walk over the cut line it was made from.
    std::shared_ptr<const CCutSegmentIndex> m_cutIndex;
    const CElementSegments& SegmentsOf(int side, const VectorOfElements<Stitch>& elements, int index) const;

    void OpenElement(Element<Stitch>& element, std::vector<Stitch>& stitches, int colourBlock, int segment);
    void CloseElement(Element<Stitch>& element, std::vector<Stitch>& stitches, int segment,
                      VectorOfElements<Stitch>& elements, std::vector<OverlapElementPair>& links, bool endDistance);
    void FromCutlineToSide(int side, std::array<Element<Stitch>, 2>& current, PointI cutPoint, int segment,
                           const Stitch& next, int colourBlock);
    int DistanceAt(int segment, PointI p) const;
    void PlaceApplique(const Stitch& stitch, int currentSide);
};

} // namespace QorSoftware::StitchAlgorithmsCommon
