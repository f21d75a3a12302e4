#pragma once
// Polygon area, point containment, bounding rectangles (including the exact bounds
// of cubic Bézier segments), rectangle fitting and picture scale limits.
#include "Fundamentals/CommonTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;

// Half the shoelace sum in single precision; a repeated closing point is ignored and
// fewer than 3 points give 0. Positive for outlines that run clockwise on screen (y down).
float AreaOfPolygon(const PointI* points, unsigned count, bool absolute);
float AreaOfPolygon(const PointF* points, unsigned count, bool absolute);

// Even-odd crossing test; the smaller end y of an edge is included, the larger excluded.
bool CheckPointInPolygon(const PointI* points, int count, PointI point);

// CheckPointInPolygon prepared once for testing many points against a large polygon:
// the edges are filed in rows of y, so that a point meets only the edges of its row and
// the answer is the same, bit for bit. The points are not copied and must outlive it.
class CPointInPolygonTest {
public:
    CPointInPolygonTest(const PointI* points, int count);
    bool Contains(PointI point) const;

private:
    // Each edge is filed in at most this many rows on average.
    static constexpr int64_t kEntriesPerEdge = 8;
    static constexpr int64_t kMaxRows = 1 << 16;

    bool Crosses(int edge, double px, double py) const;

    const PointI* m_points = nullptr;
    int m_count = 0;
    int64_t m_minX = 0, m_maxX = -1, m_minY = 0, m_maxY = -1;
    int64_t m_rowHeight = 1;
    // The edges of row r are m_edges[m_rowStart[r]] up to m_edges[m_rowStart[r + 1]];
    // edge i runs from point i - 1 (the last point for edge 0) to point i.
    std::vector<uint32_t> m_rowStart;
    std::vector<int32_t> m_edges;
};

// Non-zero winding over several outlines (holes are further outlines).
using PolygonListI = std::vector<std::pair<const PointI*, unsigned>>;
using PolygonListF = std::vector<std::pair<const PointF*, unsigned>>;
bool PointInPolygons_Winding(PolygonListI polygons, PointI point);
bool PointInPolygons_Winding(PolygonListF polygons, PointF point);

float Sign3(PointF p1, PointF p2, PointF p3);
bool IsPointInTri(PointF point, PointF q1, PointF q2, PointF q3);
bool IsPointInsideRect(const RectF& rect, PointI point);
// Corners a, b, c, d in order: rotated rectangles and convex quadrilaterals.
bool IsPointInsideRect(PointF a, PointF b, PointF c, PointF d, PointI point);

// Inclusive bounds; no points give left = top = 2^30 - 1, right = bottom = -(2^30 - 1).
RectI GetBoundingRectangle(const PointI* points, int count);
inline constexpr RectI kEmptyBoundingRectangle{1073741823, 1073741823, -1073741823, -1073741823};

// Widens the bounds to the exact extremes of one cubic segment; never narrows them.
// An axis whose four values lie well inside its bounds is left alone: the same bounds,
// bit for bit, as the plain form, which evaluates every candidate.
void UpdateBoundsWithCubicBezier(const float* x4, const float* y4, float& minX, float& minY, float& maxX,
                                 float& maxY);
void UpdateBoundsWithCubicBezierPlain(const float* x4, const float* y4, float& minX, float& minY, float& maxX,
                                      float& maxY);

// True when every value single precision gives for the cubic with these four control
// values at a parameter in [0, 1] lies strictly between low and high. The curve stays
// in the controls' hull; rounding of the Bernstein sums stays far below the margin of
// 2^-18 of the largest magnitude (2^-126 absolute below the normal range). NaN or
// infinite values answer false.
inline bool CubicValuesStrictlyInside(const float* p4, float low, float high)
{
    // A curve that ends outside is the common case of a growing box: answered first.
    if (!(p4[3] > low && p4[3] < high) || !(p4[0] > low && p4[0] < high))
        return false;
    const float a0 = std::fabs(p4[0]), a1 = std::fabs(p4[1]), a2 = std::fabs(p4[2]), a3 = std::fabs(p4[3]);
    const float largest = std::max(std::max(a0, a1), std::max(a2, a3));
    const float margin = largest * 0x1p-18f + 0x1p-126f;
    for (int k = 0; k < 4; ++k)
        if (!(p4[k] - margin > low && p4[k] + margin < high))
            return false;
    return true;
}
void UpdateBoundsWithCubicBezier(const PointI* points4, RectI& rect);

// The source's aspect ratio, centred inside the target.
RectI FitRectInsideRect(const RectI& source, const RectI& target);

// Scale that brings a picture within [smallest, largest] where possible.
double GetScaleForImageMinMaxDimension(double width, double height, double smallest, double largest);

} // namespace QorSoftware::Maths
