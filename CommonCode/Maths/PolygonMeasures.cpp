/*
 * Measures polygons and rectangles: signed area, point containment, bounds and scale factors. The
 * integer and float overloads of the area and winding tests share a template each, computing in
 * single precision. CPointInPolygonTest files edges by rows of y in its constructor, and Contains
 * then applies the crossing rule of CheckPointInPolygon to one row only. Cubic bounds are widened
 * one axis at a time from the curve's ends and turning points.
 */
#include "Maths/PolygonMeasures.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QorSoftware::Maths {

namespace {

template <class P>
float AreaOfPolygonT(const P* pts, unsigned count, bool absolute)
{
    if (pts == nullptr || count < 3)
        return 0.0f;
    const unsigned m = (pts[count - 1] == pts[0]) ? count - 1 : count;
    float sum = 0.0f;
    for (unsigned i = 1; i <= m; ++i) {
        const P& a = pts[i - 1];
        const P& b = pts[i % count];
        // The square (0,0), (10,0), (10,10), (0,10) gives terms 0, 100, 100 and 0, so the area is
        // 100; listed the other way round it is -100.
        const float term = static_cast<float>(b.y) * static_cast<float>(a.x) -
                           static_cast<float>(b.x) * static_cast<float>(a.y);
        sum += term;
    }
    const float area = sum * 0.5f;
    return absolute ? std::fabs(area) : area;
}

template <class P>
bool PointInPolygonsWindingT(const std::vector<std::pair<const P*, unsigned>>& polygons, float px, float py)
{
    constexpr float F = -8.50705917302346158658e37f; // -2^126, a point far left on the ray
    long winding = 0;
    auto edge = [&](float xA, float yA, float xB, float yB) {
        if (!(py <= yA || py <= yB) || yA == yB || !(yA <= py || yB <= py))
            return;
        // With F far left of px, c1 holds when exactly one end has a y smaller than py. An edge
        // thus counts at its larger end y but not at its smaller, the reverse of
        // CheckPointInPolygon.
        const bool c1 = ((F - xA) * (py - yA) < (px - xA) * (py - yA)) !=
                        ((F - xB) * (py - yB) < (px - xB) * (py - yB));
        // True when px and F lie on different sides of the edge's line, so that the edge crosses
        // the row to the left of the point.
        const bool c2 = ((px - xA) * (yB - yA) < (xB - xA) * (py - yA)) !=
                        ((F - xA) * (yB - yA) < (xB - xA) * (py - yA));
        // For the square (0,0), (10,0), (10,10), (0,10) and the point (5,5) only the edge (0,10)
        // to (0,0) counts, giving 1; a surrounding hole outline run the other way brings it back
        // to 0.
        if (c1 && c2)
            winding += (yB <= yA) ? 1 : -1;
    };
    for (const auto& [pts, count] : polygons) {
        if (pts == nullptr || count <= 2)
            continue;
        const P& first = pts[0];
        const P& last = pts[count - 1];
        if (!(first == last))
            edge(float(last.x), float(last.y), float(first.x), float(first.y));
        for (unsigned i = 0; i + 1 < count; ++i)
            edge(float(pts[i].x), float(pts[i].y), float(pts[i + 1].x), float(pts[i + 1].y));
    }
    return winding != 0;
}

// One coordinate of a cubic segment: widens [low, high] to its extremes.
void UpdateBounds1D(float p0, float p1, float p2, float p3, float& low, float& high)
{
    float ts[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    int n = 2;
    // The cubic coefficient. Near zero the derivative is linear with slope q, and the root formula
    // would divide by almost nothing. Values 0, 10, 10, 0 give q = -60 and t = 0.5, where the
    // curve reaches 7.5.
    const float o = p3 - 3.0f * p2 + 3.0f * p1 - p0;
    if (std::fabs(o) < 1e-10f) {
        const float q = 6.0f * p0 - 12.0f * p1 + 6.0f * p2;
        if (std::fabs(q) > 1e-10f) {
            const float t = -(3.0f * p1 - 3.0f * p0) / q;
            if (t >= 0.0f && t <= 1.0f)
                ts[n++] = t;
        }
    } else {
        // The derivative's discriminant with its constant factors taken out; when it is negative
        // there is no turning point and the ends alone set the bounds.
        const float disc = p1 * p1 + (-p1 - p0) * p2 + p2 * p2 + (p0 - p1) * p3;
        if (disc >= 0.0f) {
            const float r = std::sqrt(disc);
            const float t1 = (r - p2 + 2.0f * p1 - p0) / o;
            if (t1 > 0.0f && t1 < 1.0f)
                ts[n++] = t1;
            const float t2 = -(r + p2 - 2.0f * p1 + p0) / o;
            if (t2 > 0.0f && t2 < 1.0f)
                ts[n++] = t2;
        }
    }
    for (int i = 0; i < n; ++i) {
        const float t = ts[i];
        const float s = 1.0f - t;
        const float v = s * s * s * p0 + 3.0f * s * s * t * p1 + 3.0f * s * t * t * p2 + t * t * t * p3;
        if (v < low)
            low = v;
        if (v > high)
            high = v;
    }
}

// Integer division that gives 0 instead of a division by zero.
int RoundedRatio(int32_t num, int32_t den)
{
    if (den == 0)
        return 0;
    return RoundHalfAwayFromZero(double(num) / double(den));
}

} // namespace

float AreaOfPolygon(const PointI* points, unsigned count, bool absolute)
{
    return AreaOfPolygonT(points, count, absolute);
}

float AreaOfPolygon(const PointF* points, unsigned count, bool absolute)
{
    return AreaOfPolygonT(points, count, absolute);
}

bool CheckPointInPolygon(const PointI* points, int count, PointI point)
{
    if (points == nullptr || count <= 0)
        return false;
    bool inside = false;
    const double px = point.x, py = point.y;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = points[i].x, yi = points[i].y;
        const double xj = points[j].x, yj = points[j].y;
        // The y test must come first: it fails for level edges, so the division never meets yj -
        // yi = 0. For the box from (0,0) to (10,10) the point (0,5) is inside and (10,5) is
        // outside.
        if (((yi <= py && py < yj) || (yj <= py && py < yi)) && px < (py - yi) * (xj - xi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

CPointInPolygonTest::CPointInPolygonTest(const PointI* points, int count)
    : m_points(points), m_count(points ? std::max(count, 0) : 0)
{
    // Leaves the default bounds, whose maxima lie below their minima, so Contains turns every
    // point away before it reads the row tables.
    if (m_count == 0)
        return;
    m_minX = m_maxX = points[0].x;
    m_minY = m_maxY = points[0].y;
    for (int i = 1; i < m_count; ++i) {
        m_minX = std::min<int64_t>(m_minX, points[i].x);
        m_maxX = std::max<int64_t>(m_maxX, points[i].x);
        m_minY = std::min<int64_t>(m_minY, points[i].y);
        m_maxY = std::max<int64_t>(m_maxY, points[i].y);
    }
    // An edge counts for the rows of y from its lower end up to, not including, its upper end.
    const int64_t span = m_maxY - m_minY + 1;
    const auto rowsOf = [&](int edge, int64_t height) {
        const PointI a = points[edge], b = points[edge == 0 ? m_count - 1 : edge - 1];
        const int64_t low = std::min<int64_t>(a.y, b.y), high = std::max<int64_t>(a.y, b.y);
        if (low == high)
            return std::pair<int64_t, int64_t>{0, -1};
        // The upper end is excluded, hence high - 1: with m_minY 0 and height 4, an edge from y 0
        // to 8 is filed in rows 0 and 1, not 2.
        return std::pair<int64_t, int64_t>{(low - m_minY) / height, (high - 1 - m_minY) / height};
    };
    // Fewer, taller rows until the filing stays within its budget.
    int64_t rows = std::min<int64_t>({int64_t(m_count), kMaxRows, span});
    for (;;) {
        m_rowHeight = (span + rows - 1) / rows;
        int64_t entries = 0;
        for (int i = 0; i < m_count; ++i) {
            const auto [first, last] = rowsOf(i, m_rowHeight);
            entries += last - first + 1;
        }
        if (entries <= kEntriesPerEdge * m_count || rows == 1)
            break;
        rows = std::max<int64_t>(1, rows / 2);
    }
    // Rounding the height up can leave fewer rows than asked for: a span of 10 in 6 rows gives
    // height 2 and just 5 rows.
    rows = (span + m_rowHeight - 1) / m_rowHeight;
    std::vector<uint32_t> counts(size_t(rows) + 1, 0);
    for (int i = 0; i < m_count; ++i) {
        const auto [first, last] = rowsOf(i, m_rowHeight);
        for (int64_t r = first; r <= last; ++r)
            ++counts[size_t(r) + 1];
    }
    for (size_t r = 1; r < counts.size(); ++r)
        counts[r] += counts[r - 1];
    // Copied before the filing below, which advances counts as write positions and would spoil the
    // starts.
    m_rowStart = counts;
    m_edges.resize(counts.back());
    for (int i = 0; i < m_count; ++i) {
        const auto [first, last] = rowsOf(i, m_rowHeight);
        for (int64_t r = first; r <= last; ++r)
            m_edges[counts[size_t(r)]++] = i;
    }
}

// Checks y again although the edge was found by its row, since a row taller than 1 can also hold
// edges that do not reach py.
bool CPointInPolygonTest::Crosses(int edge, double px, double py) const
{
    // The expression of CheckPointInPolygon, so that rounding is the same.
    const int i = edge, j = edge == 0 ? m_count - 1 : edge - 1;
    const double xi = m_points[i].x, yi = m_points[i].y;
    const double xj = m_points[j].x, yj = m_points[j].y;
    return ((yi <= py && py < yj) || (yj <= py && py < yi)) && px < (py - yi) * (xj - xi) / (yj - yi) + xi;
}

bool CPointInPolygonTest::Contains(PointI point) const
{
    // Beyond the bounds no edge crosses, or (to the left) every row's edges pair up.
    if (point.y < m_minY || point.y > m_maxY || point.x < m_minX || point.x > m_maxX)
        return false;
    // The bounds check above keeps the row within the table, the largest y included. Parity does
    // not depend on the order in which edges are met.
    const size_t row = size_t((point.y - m_minY) / m_rowHeight);
    bool inside = false;
    const double px = point.x, py = point.y;
    for (uint32_t k = m_rowStart[row]; k < m_rowStart[row + 1]; ++k)
        if (Crosses(m_edges[k], px, py))
            inside = !inside;
    return inside;
}

bool PointInPolygons_Winding(PolygonListI polygons, PointI point)
{
    return PointInPolygonsWindingT(polygons, float(point.x), float(point.y));
}

bool PointInPolygons_Winding(PolygonListF polygons, PointF point)
{
    return PointInPolygonsWindingT(polygons, point.x, point.y);
}

// Cross product whose sign tells on which side of the line p2 to p3 the point p1 lies; 0 means all
// three are in line.
float Sign3(PointF p1, PointF p2, PointF p3)
{
    return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
}

// Inside means on the same side of all three edges. Zero counts as positive, so a point on an edge
// belongs to the triangle in one corner order but not in the other.
bool IsPointInTri(PointF p, PointF q1, PointF q2, PointF q3)
{
    const bool b1 = Sign3(p, q1, q2) < 0.0f;
    const bool b2 = Sign3(p, q2, q3) < 0.0f;
    const bool b3 = Sign3(p, q3, q1) < 0.0f;
    return b1 == b2 && b2 == b3;
}

bool IsPointInsideRect(PointF a, PointF b, PointF c, PointF d, PointI point)
{
    const PointF p{float(point.x), float(point.y)};
    return IsPointInTri(p, a, b, c) || IsPointInTri(p, a, c, d);
}

bool IsPointInsideRect(const RectF& r, PointI point)
{
    const float right = r.left + r.width;
    const float bottom = r.top + r.height;
    return IsPointInsideRect(PointF{r.left, r.top}, PointF{right, r.top}, PointF{right, bottom},
                             PointF{r.left, bottom}, point);
}

RectI GetBoundingRectangle(const PointI* points, int count)
{
    RectI r = kEmptyBoundingRectangle;
    if (points == nullptr)
        return r;
    for (int i = 0; i < count; ++i) {
        const PointI& p = points[i];
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void UpdateBoundsWithCubicBezier(const float* x4, const float* y4, float& minX, float& minY, float& maxX,
                                 float& maxY)
{
    if (!CubicValuesStrictlyInside(x4, minX, maxX))
        UpdateBounds1D(x4[0], x4[1], x4[2], x4[3], minX, maxX);
    if (!CubicValuesStrictlyInside(y4, minY, maxY))
        UpdateBounds1D(y4[0], y4[1], y4[2], y4[3], minY, maxY);
}

void UpdateBoundsWithCubicBezierPlain(const float* x4, const float* y4, float& minX, float& minY, float& maxX,
                                      float& maxY)
{
    UpdateBounds1D(x4[0], x4[1], x4[2], x4[3], minX, maxX);
    UpdateBounds1D(y4[0], y4[1], y4[2], y4[3], minY, maxY);
}

void UpdateBoundsWithCubicBezier(const PointI* p, RectI& rect)
{
    const float xs[4] = {float(p[0].x), float(p[1].x), float(p[2].x), float(p[3].x)};
    const float ys[4] = {float(p[0].y), float(p[1].y), float(p[2].y), float(p[3].y)};
    float minX = float(rect.left), minY = float(rect.top), maxX = float(rect.right), maxY = float(rect.bottom);
    UpdateBoundsWithCubicBezier(xs, ys, minX, minY, maxX, maxY);
    const int32_t L = TruncateToInt(std::floor(minX)), T = TruncateToInt(std::floor(minY));
    const int32_t R = TruncateToInt(std::ceil(maxX)), B = TruncateToInt(std::ceil(maxY));
    // The stored sides take part because floats above 2^24 lose units: a right side of 16777217
    // becomes 16777216, and the maximum brings the old value back.
    rect.left = std::min({rect.left, L, R});
    rect.top = std::min({rect.top, T, B});
    rect.right = std::max({rect.right, L, R});
    rect.bottom = std::max({rect.bottom, T, B});
}

RectI FitRectInsideRect(const RectI& source, const RectI& target)
{
    // 32-bit products as stored; wrap rather than overflow.
    auto mul32 = [](int32_t a, int32_t b) { return static_cast<int32_t>(int64_t(a) * int64_t(b)); };
    auto sub32 = [](int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) - uint32_t(b)); };
    const int32_t sw = sub32(source.right, source.left);
    const int32_t sh = sub32(source.bottom, source.top);
    const int32_t a = mul32(sub32(target.right, target.left), sh);
    const int32_t b = mul32(sub32(target.bottom, target.top), sw);
    // Compares the two scales without dividing; for positive sizes a < b means the width is the
    // tighter limit. Source 200 by 100 in a target of 100 by 100 gives 10000 < 20000, height 50
    // and top 25.
    if (a < b) {
        const int h = RoundedRatio(a, sw);
        const int top = int32_t((int64_t(target.top) + target.bottom) / 2 - h / 2);
        return RectI{target.left, top, target.right, top + h};
    }
    const int w = RoundedRatio(b, sh);
    const int left = int32_t((int64_t(target.left) + target.right) / 2 - w / 2);
    return RectI{left, target.top, left + w, target.bottom};
}

double GetScaleForImageMinMaxDimension(double w, double h, double smallest, double largest)
{
    const double sw = largest / w;
    const double sh = largest / h;
    // The smaller factor brings both sides within largest, even if one then drops below smallest:
    // 2000 by 500 with largest 1000 gives 0.5.
    if (sw < 1.0 || sh < 1.0)
        return std::min(sw, sh);
    const double mw = smallest / w;
    const double mh = smallest / h;
    if (!(mw > 1.0) && !(mh > 1.0))
        return 1.0;
    // Enlarges until both sides reach smallest, but largest wins: 50 by 400 with limits 100 and
    // 600 asks for 2, which would make the height 800, so the result is 1.5.
    double s = std::max(mw, mh);
    if (largest < w * s)
        s = sw;
    if (largest < h * s)
        return sh;
    return s;
}

} // namespace QorSoftware::Maths
