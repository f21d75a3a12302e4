#pragma once
// Needle points per 1 mm cell of the visible stitches, their statistics, and thinning
// of cells that are too dense. The thinning draws from a fixed-seed generator that
// restarts with every new design, so the same design always loses the same points.
#include "Fundamentals/CommonTypes.h"
#include "StEdCommon/Algorithms/GlobalMorphingIterator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace QorSoftware::StitchEditing {

// Cells by column, then row.
struct DensityCellLess {
    bool operator()(const CommonTypes::PointI& a, const CommonTypes::PointI& b) const
    {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }
};

struct DensityLookupPair {
    CommonTypes::PointI cell;
    int32_t count = 0;
};

using DensityLookup = std::map<CommonTypes::PointI, int32_t, DensityCellLess>;
using SlimDownCallback = std::function<void()>;

class CStitchDensityControl {
public:
    explicit CStitchDensityControl(IGlobalMorphingIterator* design = nullptr) : m_design(design) {}
    virtual ~CStitchDensityControl() = default;

    void SetNewDesign(IGlobalMorphingIterator* design);
    // Counts once; the maps are not cleared first. Points whose cells fit a dense grid
    // are counted in it; CalculateDensityPlain counts through the maps, as the oracle.
    void CalculateDensity();
    void CalculateDensityPlain();
    // A dense grid is used while it has at most this many cells, or this many per point.
    static constexpr int64_t kDenseGridCells = int64_t(1) << 16;
    static constexpr int64_t kDenseGridCellsPerPoint = 4;
    void SetupDensityStats();
    // markerCount 0 slims every cell above the target, a negative count none, a
    // positive one the cells AreaShown accepts.
    void SlimDownDensity(int32_t target, const SlimDownCallback& callback, int32_t markerCount, const int32_t* markers);
    // Appends the walk positions of the cell's points to remove; answers their number.
    int32_t SlimDownSubArea(const CommonTypes::PointI& cell, int32_t target, std::vector<int32_t>& removal);
    std::vector<int32_t> GetRandomizedIndexes(int32_t n);
    CommonTypes::RectI GetAreaRect(const CommonTypes::PointI& cell) const;
    // Markers bound shown ranges in pairs: true when the first marker >= count has an odd index.
    static bool AreaShown(int32_t count, int32_t markerCount, const int32_t* markers);
    // 0 for an empty grid.
    double GetAverageDensity() const;
    uint32_t GetMaxDensity() const;
    uint32_t GetMinDensity() const;
    DensityLookup GetDensityLookup() const { return m_needleCounts; }
    static bool CompareDensity(const DensityLookupPair& a, const DensityLookupPair& b) { return a.count < b.count; }

    const std::vector<DensityLookupPair>& Statistics() const { return m_statistics; }
    int32_t CellTotal() const { return m_cellTotal; }
    CommonTypes::RectI CoveredRectangle() const { return m_covered; }
    bool StatisticsReady() const { return m_statisticsReady; }
    bool DensityCalculated() const { return m_densityCalculated; }

private:
    int32_t SlimDownSubAreaIn(const std::vector<GlobalMorphingCoordinate>& all,
                              const std::vector<int32_t>& cellPositions, const CommonTypes::PointI& cell,
                              int32_t target, std::vector<int32_t>& removal);
    std::vector<GlobalMorphingCoordinate> CollectCoordinates() const;

    int32_t m_cellSize = 10;
    DensityLookup m_needleCounts;
    std::map<CommonTypes::PointI, std::pair<int32_t, int32_t>, DensityCellLess> m_walkRanges;
    std::vector<DensityLookupPair> m_statistics;
    IGlobalMorphingIterator* m_design = nullptr;
    int32_t m_cellTotal = 0;
    CommonTypes::RectI m_covered;
    bool m_generatorSeeded = false;
    bool m_statisticsReady = false;
    bool m_densityCalculated = false;
    uint32_t m_generatorState = 0;
};

} // namespace QorSoftware::StitchEditing
