#pragma once
// The grid's points and the snap adjustors the drawing tools ask while the pointer
// moves. Everything is collected when an adjustor is made; it does not follow later
// changes of the document.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QorSoftware::Brushwise {

class CNode;

enum class ESnapType : std::int32_t { GridPoint = 0, Line = 1 };
using SnapResult = optional<std::pair<CommonTypes::PointF, ESnapType>>;
using SnapAdjustor = std::function<SnapResult(CommonTypes::PointF)>;

// A grid of more points than this (worked out before any is made) has none, and so
// does a document side of 0 or less: a tiny spacing on a large document would
// otherwise fill memory.
inline constexpr double kGridLargestPointCount = 4000000;

struct GridSettingsForPoints {
    bool visible = true;
    CommonTypes::SizeI documentSize;
    float gridSize = 100;
    std::uint32_t origin = 0; // 0 through the document centre, else the top-left corner
    std::uint32_t divisions = 3;
};

// Sorted by x, neighbours closer than 0.01 merged.
std::vector<CommonTypes::PointF> MakeGridPoints(const GridSettingsForPoints& settings);
// The nearest of points sorted by x (the first in list order on a tie), scanned from
// the start and stopping once x lies beyond the best distance.
SnapResult NearestGridPoint(const std::vector<CommonTypes::PointF>& points, CommonTypes::PointF p);

// The same answer from the points' columns (runs of equal x), each ordered by y, walked
// outwards from the position's x. A list not sorted by x is scanned.
class GridPointIndex {
public:
    explicit GridPointIndex(std::vector<CommonTypes::PointF> points);
    SnapResult Nearest(CommonTypes::PointF p) const;

private:
    std::vector<CommonTypes::PointF> m_points;
    bool m_plain = false;
    std::vector<float> m_columnX;
    // Column c's point indices by y (then index) are m_byY[m_columnStart[c] .. m_columnStart[c + 1]).
    std::vector<std::uint32_t> m_columnStart;
    std::vector<std::uint32_t> m_byY;
};
// The pixels of the line from (x1, y1) to (x2, y2) lying on a grid column or row,
// sorted by x. Lines longer than the largest grid give none.
std::vector<CommonTypes::PointF> GridCandidatesAlongLine(const std::vector<CommonTypes::PointF>& points,
                                                         std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                         std::int32_t y2);

// The line snap collects no more pixels than this: paths whose pixels could take the
// list past it are left out.
inline constexpr std::size_t kLineSnapLargestPixelCount = 16000000;
// Every whole-unit pixel along the paths' pieces in document coordinates, path nodes of
// the set left out. A path reaching past kPixelCoordinateLimit gives none.
std::vector<CommonTypes::PointF> CollectLinePixels(const CNode& root, const std::set<const CNode*>& leaveOut);
// The first pixel in list order within the threshold.
SnapResult FirstLinePixelWithin(const std::vector<CommonTypes::PointF>& pixels, CommonTypes::PointF p,
                                float threshold);

// The same answer from square cells a little wider than the threshold: only the nine
// cells around a position can hold a pixel within it.
class LinePixelIndex {
public:
    LinePixelIndex(std::vector<CommonTypes::PointF> pixels, float threshold);
    SnapResult FirstWithin(CommonTypes::PointF p) const;

private:
    // None for a cell beyond any pixel's.
    static optional<std::int64_t> CellKey(double cellX, double cellY);

    std::vector<CommonTypes::PointF> m_pixels;
    float m_threshold;
    // Set for an infinite threshold or pixels beyond any cell: the plain scan answers.
    bool m_plain = false;
    double m_cell = 1;
    // Pixel indices grouped by cell, in list order within each; cell c's run is
    // m_order[m_runs[c] .. m_runs[c + 1]), and m_cells numbers the cells by key.
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_runs;
    std::unordered_map<std::int64_t, std::uint32_t> m_cells;
};

} // namespace QorSoftware::Brushwise
