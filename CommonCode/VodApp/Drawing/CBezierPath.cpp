/*
 * Builds, flattens and hit-tests paths made of cubic Bezier subpaths, and turns digitizer point
 * lists into such paths. The last entry of m_curves is the subpath being built: moves, lines and
 * curves append to it, and closing it starts a fresh empty one. A curve's flattened polyline and
 * the band index over it are made on demand and dropped by Changed(), so an edit of a curve's
 * points has to reach that call. Edits of the path also reset its stamp through Touched(). The
 * functions at the end let the Maths curve walkers drive a sink, which replays their calls on a
 * new path.
 */
#include "VodApp/Drawing/CBezierPath.h"

#include "Maths/BezierSubdivision.h"
#include "Maths/CurvePath.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace QorSoftware::VodApp::Drawing {

using QorPlatform::Graphics::PointD;

const std::vector<PointF>& CBezierPath::CCurve::GetPolylineRep() const
{
    // Handed out by reference, so a caller may hold the result only until the curve next changes.
    if (m_polyline)
        return *m_polyline;
    m_polyline.emplace();
    std::vector<PointF>& out = *m_polyline;
    out.reserve(m_points.size() * 3);
    // Neighbouring segments share a point: 7 points give k = 0 (points 0 to 3) and k = 1 (points 3
    // to 6). A curve with just its start point has no segment and yields an empty polyline.
    for (size_t k = 0; 3 * k + 3 < m_points.size(); ++k) {
        const PointF* p = &m_points[3 * k];
        Maths::SubdivideCubicBezier(
            p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y,
            [&out](float x, float y) { out.push_back(PointF{x, y}); }, kFlatnessTolerance);
    }
    return out;
}

size_t CBezierPath::CCurve::EdgeBands::Band(double y) const
{
    const size_t bands = start.size() - 1;
    const double t = (y - minY) / height;
    // Written as a negation so that NaN also lands in band 0 and never reaches the integer cast.
    if (!(t > 0))
        return 0;
    // A point at maxY gives t equal to the band count, one past the last band, so it is pulled
    // back. Comparing as double first keeps the cast below in range.
    if (t >= double(bands - 1))
        return bands - 1;
    return size_t(t);
}

// Returns null when the caller should walk the edges plainly. A polyline too short is judged by
// its size each time, while the costlier refusals are remembered in m_noBands until Changed(). The
// index is a counting sort: count the edges per band, sum the counts into offsets, then place the
// edges.
const CBezierPath::CCurve::EdgeBands* CBezierPath::CCurve::Bands() const
{
    constexpr size_t kFewEdges = 64;
    const std::vector<PointF>& poly = GetPolylineRep();
    if (m_bands)
        return &*m_bands;
    if (m_noBands || poly.size() < kFewEdges)
        return nullptr;
    EdgeBands b;
    b.minY = b.maxY = poly[0].y;
    for (const PointF& p : poly) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            m_noBands = true; // the plain rule handles what cannot be banded
            return nullptr;
        }
        b.minY = std::min(b.minY, double(p.y));
        b.maxY = std::max(b.maxY, double(p.y));
    }
    // One band per 16 points: the shortest polyline accepted, 64 points, gets 4 bands. The cap of
    // 4096 also keeps a band number within the uint16_t of pointBand.
    const size_t bands = std::min<size_t>(4096, poly.size() / 16);
    b.height = (b.maxY - b.minY) / double(bands);
    // A polyline lying on one row has no height, and Band would divide by zero.
    if (!(b.height > 0)) {
        m_noBands = true;
        return nullptr;
    }
    // Counts go one slot too high, at band + 1, so that the running sum below leaves in start[k]
    // the first entry of band k.
    b.start.assign(bands + 1, 0);
    // Each point's band once (Band is monotone, so an edge spans the bands of its ends).
    std::vector<uint16_t> pointBand(poly.size());
    // Edge 0 wraps round to the last point and so closes the outline, just as the plain loop in
    // PolylineContains does.
    auto range = [&](size_t i) {
        const size_t j = i == 0 ? poly.size() - 1 : i - 1;
        return std::minmax(pointBand[i], pointBand[j]);
    };
    size_t entries = 0;
    // An edge is entered in each band it touches: one reaching from band 2 to band 4 raises
    // start[3], start[4] and start[5] and adds 3 to entries.
    auto count = [&](size_t i) {
        const auto [lo, hi] = range(i);
        for (size_t band = lo; band <= hi; ++band)
            ++b.start[band + 1];
        entries += size_t(hi - lo) + 1;
    };
    for (size_t i = 0; i < poly.size(); ++i) {
        pointBand[i] = uint16_t(b.Band(poly[i].y));
        // Edge i needs the bands of points i and i - 1, both known by now. Edge 0 needs the last
        // point's band, so it is counted after the loop.
        if (i > 0)
            count(i);
    }
    count(0);
    // Edges crossing many bands would make the index larger than the plain walk is slow.
    if (entries > 8 * poly.size()) {
        m_noBands = true;
        return nullptr;
    }
    // Counts 0, 3, 2, 4 become offsets 0, 3, 5, 9: band 1 owns entries 3 and 4.
    for (size_t k = 1; k <= bands; ++k)
        b.start[k] += b.start[k - 1];
    b.edges.resize(entries);
    // The next free slot of each band. It is a copy because start must keep the offsets that the
    // hit test reads.
    std::vector<uint32_t> fill(b.start.begin(), b.start.end() - 1);
    for (size_t i = 0; i < poly.size(); ++i) {
        const auto [lo, hi] = range(i);
        for (size_t band = lo; band <= hi; ++band)
            b.edges[fill[band]++] = uint32_t(i);
    }
    m_bands = std::move(b);
    return &*m_bands;
}

// The banded and the plain walk apply the same crossing test to the same edges, so they must
// agree. A band holds an edge at most once; a second entry would flip the answer back.
bool CBezierPath::CCurve::PolylineContains(float x, float y) const
{
    const std::vector<PointF>& poly = GetPolylineRep();
    if (poly.empty())
        return false;
    // A point exactly on the row counts as not above it, so an outline passing through a vertex
    // crosses once and not twice. Level and zero-length edges fail the first test, which keeps the
    // division from a zero height. For an edge from (0, 0) to (10, 10) and y = 5 the crossing is
    // at x = 5, so x = 3 counts and x = 5 does not.
    auto crosses = [&](size_t i, size_t j) {
        const PointF a = poly[i], b = poly[j];
        return (a.y > y) != (b.y > y) && x < (y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
    };
    bool inside = false;
    if (const EdgeBands* bands = Bands()) {
        // Only an edge whose rows hold y can cross it, and every such edge is in y's band.
        if (!(double(y) >= bands->minY && double(y) <= bands->maxY))
            return false;
        const size_t band = bands->Band(y);
        for (uint32_t k = bands->start[band]; k < bands->start[band + 1]; ++k) {
            const size_t i = bands->edges[k];
            inside ^= crosses(i, i == 0 ? poly.size() - 1 : i - 1);
        }
        return inside;
    }
    // j trails i by one and starts at the last point. The early return for an empty polyline is
    // what makes size() - 1 valid here.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        inside ^= crosses(i, j);
    return inside;
}

// Current() takes the last curve unchecked, so a path starts with one empty curve.
CBezierPath::CBezierPath() { m_curves.push_back(std::make_unique<CCurve>()); }

// Draws a number from one process-wide counter at the first request after a change. The counter
// starts at 1 because 0 marks a stamp not yet asked for. Relaxed order is enough, since only the
// uniqueness of the number matters.
uint64_t CBezierPath::GeometryStamp() const
{
    static std::atomic<uint64_t> next{1};
    if (m_stamp == 0)
        m_stamp = next.fetch_add(1, std::memory_order_relaxed);
    return m_stamp;
}

// With newCurve false and a subpath already begun, the point is ignored and drawing goes on from
// the old end. With newCurve true a second curve is added only when the current one has points, so
// no empty curves pile up.
void CBezierPath::moveToPoint(PointF p, bool newCurve)
{
    Touched();
    if (newCurve && !Current().empty())
        m_curves.push_back(std::make_unique<CCurve>());
    CCurve& c = Current();
    if (c.empty()) {
        c.m_points.push_back(p);
        c.Changed();
    }
}

void CBezierPath::lineToPoint(PointF e)
{
    Touched();
    CCurve& c = Current();
    if (c.empty())
        return;
    // Copied by value, because the push_backs below may move the vector's storage.
    const PointF s = c.m_points.back();
    c.m_points.push_back(PointF{s.x * kLineControl1Start + e.x * kLineControl1End,
                                s.y * kLineControl1Start + e.y * kLineControl1End});
    c.m_points.push_back(PointF{s.x * kLineControl2Start + e.x * kLineControl2End,
                                s.y * kLineControl2Start + e.y * kLineControl2End});
    c.m_points.push_back(e);
    c.Changed();
}

// The three points go in together or not at all, which keeps the count at 3n + 1 as the flattening
// expects.
void CBezierPath::curveToPoint1(PointF c1, PointF c2, PointF e)
{
    Touched();
    CCurve& c = Current();
    c.Changed();
    if (c.empty())
        return;
    c.m_points.push_back(c1);
    c.m_points.push_back(c2);
    c.m_points.push_back(e);
}

void CBezierPath::curveToPoint2(PointF e, PointF c1, PointF c2) { curveToPoint1(c1, c2, e); }

// With a subpath under way, closes just that one. With an empty current curve, as appendBezierPath
// can leave it, closes each earlier subpath that has points and is still open.
void CBezierPath::closePath()
{
    Touched();
    if (!Current().empty()) {
        CCurve& c = Current();
        if (!c.m_closed) {
            c.m_closed = true;
            c.Changed();
        }
        // The new empty curve lets the next moveToPoint start a separate subpath even with
        // newCurve false, which rect and ovalInRect rely on.
        m_curves.push_back(std::make_unique<CCurve>());
        return;
    }
    for (auto it = m_curves.rbegin(); it != m_curves.rend(); ++it) {
        CCurve& c = **it;
        if (!c.empty() && !c.m_closed) {
            c.m_closed = true;
            c.Changed();
        }
    }
}

void CBezierPath::NoteExpandOrigin(RectF r, EBPSetExpandOrigin o)
{
    if (o == EBPSetExpandOrigin::Set)
        SetExpandOrigin(PointF{r.left + r.width / 2, r.top + r.height / 2});
}

// The outline returns to its first corner by an explicit fourth line, giving 13 points, because
// closing adds no segment of its own.
void CBezierPath::rect(RectF r, EBPSetExpandOrigin o)
{
    NoteExpandOrigin(r, o);
    const float x = r.left, y = r.top, w = r.width, h = r.height;
    moveToPoint(PointF{x, y}, false);
    lineToPoint(PointF{x + w, y});
    lineToPoint(PointF{x + w, y + h});
    lineToPoint(PointF{x, y + h});
    lineToPoint(PointF{x, y});
    closePath();
}

void CBezierPath::rectWithOrigin(float cx, float cy, float w, float h, EBPSetExpandOrigin o)
{
    rect(RectF{cx - w / 2, cy - h / 2, w, h}, o);
}

// Four quarter arcs, starting at the middle of the left side and passing through y, x + w and y +
// h. The control points lie kOvalKappa half-axes from the centre lines: about 55.2 for a half
// width of 100.
void CBezierPath::ovalInRect(RectF r, EBPSetExpandOrigin o)
{
    NoteExpandOrigin(r, o);
    const float k = kOvalKappa;
    const float x = r.left, y = r.top, w = r.width, h = r.height;
    const float hw = w / 2, hh = h / 2, cx = x + hw, cy = y + hh;
    moveToPoint(PointF{x, cy}, false);
    curveToPoint1(PointF{x, cy - k * hh}, PointF{cx - k * hw, y}, PointF{cx, y});
    curveToPoint1(PointF{cx + k * hw, y}, PointF{x + w, cy - k * hh}, PointF{x + w, cy});
    curveToPoint1(PointF{x + w, cy + k * hh}, PointF{cx + k * hw, y + h}, PointF{cx, y + h});
    curveToPoint1(PointF{cx - k * hw, y + h}, PointF{x, cy + k * hh}, PointF{x, cy});
    closePath();
}

void CBezierPath::ovalInRectWithOrigin(float cx, float cy, float w, float h, EBPSetExpandOrigin o)
{
    ovalInRect(RectF{cx - w / 2, cy - h / 2, w, h}, o);
}

void CBezierPath::appendBezierPath(const std::shared_ptr<CBezierPath>& other)
{
    Touched();
    // The empty trailing curve goes first, or it would stay as a hollow subpath between the old
    // curves and the new.
    if (Current().empty())
        m_curves.pop_back();
    if (other) {
        // Copied first: the other path may be this one.
        std::vector<std::unique_ptr<CCurve>> copies;
        for (const auto& c : other->m_curves) {
            auto copy = std::make_unique<CCurve>();
            copy->m_points = c->m_points;
            copy->m_closed = c->m_closed;
            copies.push_back(std::move(copy));
        }
        for (auto& c : copies)
            m_curves.push_back(std::move(c));
    }
    // Restores the rule that a curve exists to build on. If the copied path ended in an empty
    // curve, that one serves.
    if (m_curves.empty() || !Current().empty())
        m_curves.push_back(std::make_unique<CCurve>());
}

// The cached polylines are dropped and not transformed, because the flatness tolerance has to hold
// at the new size.
void CBezierPath::transformUsingAffineTransform(const Maths::AffineTransform& t)
{
    Touched();
    for (auto& c : m_curves) {
        for (PointF& p : c->m_points)
            p = t.Apply(p);
        c->Changed();
    }
}

// Subpaths are tested one by one, so the inside of a closed subpath nested in another still counts
// as inside. Open ones are skipped, although PolylineContains would join their ends.
bool CBezierPath::containsPoint(float x, float y) const
{
    for (const auto& c : m_curves) {
        if (c->m_closed && c->PolylineContains(x, y))
            return true;
    }
    return false;
}

// Measured on the flattened curve, so control points that stick out do not widen the box. A path
// with no segment, even one that has a start point, gives the fallback.
RectF CBezierPath::bounds(RectF fallback) const
{
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& c : m_curves) {
        for (const PointF& p : c->GetPolylineRep()) {
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
                continue;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    if (!any)
        return fallback;
    return RectF{minX, minY, maxX - minX, maxY - minY};
}

// Caches and stamp are left unset, so the copy flattens for itself and gets a stamp of its own.
std::unique_ptr<CBezierPath> CBezierPath::Clone() const
{
    auto copy = std::make_unique<CBezierPath>();
    copy->m_curves.clear();
    for (const auto& c : m_curves) {
        auto curve = std::make_unique<CCurve>();
        curve->m_points = c->m_points;
        curve->m_closed = c->m_closed;
        copy->m_curves.push_back(std::move(curve));
    }
    copy->m_hasExpandOrigin = m_hasExpandOrigin;
    copy->m_expandOrigin = m_expandOrigin;
    return copy;
}

void CBezierPath::removeAllPoints()
{
    Touched();
    // The first curve is kept for its room (the handle drawing refills one path per handle).
    if (m_curves.empty())
        m_curves.push_back(std::make_unique<CCurve>());
    // Resizing an empty list would add a null pointer, hence the check before it.
    m_curves.resize(1);
    CCurve& c = *m_curves[0];
    c.m_points.clear();
    c.m_closed = false;
    c.Changed();
    m_hasExpandOrigin = false;
}

int32_t RoundToPointCoordinate(float v) { return Maths::RoundHalfAwayFromZero(double(v)); }

namespace {

PointF AsFloatPoint(PointD p) { return PointF{float(p.x), float(p.y)}; }

// Passes newCurve as false, so a MoveTo takes effect only at the beginning or after a Close.
class VodPathSink final : public Maths::CurvePathSink {
public:
    BezierPathPtr path = std::make_shared<CBezierPath>();
    void MoveTo(PointD p) override { path->moveToPoint(AsFloatPoint(p), false); }
    void LineTo(PointD p) override { path->lineToPoint(AsFloatPoint(p)); }
    void CurveTo(PointD c1, PointD c2, PointD end) override
    {
        path->curveToPoint1(AsFloatPoint(c1), AsFloatPoint(c2), AsFloatPoint(end));
    }
    void Close() override { path->closePath(); }
};

// The digitizer's curves: Bezier triplets by the first type, and a float point that
// is not a number ends the points (an infinite one saturates).
template <class P>
BezierPathPtr VodCurveToPath(const P* points, const int32_t* types, int count, bool closed, bool threePointSplines)
{
    const Maths::CurvePathOptions options{closed, threePointSplines ? Maths::ThreePointRun::Spline
                                                                    : Maths::ThreePointRun::Lines,
                                          true, Maths::FloatPointStop::NaN};
    VodPathSink sink;
    if (!Maths::DrawCurvePoints(points, types, count, options, sink))
        return nullptr;
    return sink.path;
}

template <class P>
BezierPathPtr VodCurveToPath(const P* points, const ShapeListObjects::ECurvePointType* types, int count, bool closed,
                             bool threePointSplines)
{
    // Checked here because the copy below reads the types before the shared function can refuse
    // them, and a negative count would become a huge size.
    if (types == nullptr || count <= 0)
        return nullptr;
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int32_t(types[i]);
    return VodCurveToPath(points, values.data(), count, closed, threePointSplines);
}

} // namespace

BezierPathPtr drawCurveToPath(const PointI* points, const ShapeListObjects::ECurvePointType* types, int count,
                              bool closed, bool threePointSplines)
{
    return VodCurveToPath(points, types, count, closed, threePointSplines);
}
BezierPathPtr drawCurveToPath(const PointI* points, const int* types, int count, bool closed, bool threePointSplines)
{
    return VodCurveToPath(points, types, count, closed, threePointSplines);
}
BezierPathPtr drawCurveToPath(const PointF* points, const ShapeListObjects::ECurvePointType* types, int count,
                              bool closed, bool threePointSplines)
{
    return VodCurveToPath(points, types, count, closed, threePointSplines);
}
BezierPathPtr drawCurveToPath(const PointF* points, const int* types, int count, bool closed, bool threePointSplines)
{
    return VodCurveToPath(points, types, count, closed, threePointSplines);
}

// The result is never null, unlike that of drawCurveToPath.
BezierPathPtr drawClosedCurveLgToPath(const PointI* points, int count)
{
    VodPathSink sink;
    Maths::DrawClosedCurveLgPoints(points, count, sink);
    return sink.path;
}

BezierPathPtr drawCircle(float x, float y, float radius, EBPSetExpandOrigin o)
{
    auto path = std::make_shared<CBezierPath>();
    path->ovalInRect(RectF{x - radius, y - radius, 2 * radius, 2 * radius}, o);
    return path;
}

BezierPathPtr drawCircleWithRadiusPoint(PointF centre, PointF onCircle, EBPSetExpandOrigin o)
{
    return drawCircle(centre.x, centre.y, std::hypot(onCircle.x - centre.x, onCircle.y - centre.y), o);
}

BezierPathPtr drawOriginCenteredSquare(PointI centre, float side, EBPSetExpandOrigin o)
{
    auto path = std::make_shared<CBezierPath>();
    path->rect(RectF{float(centre.x) - side / 2, float(centre.y) - side / 2, side, side}, o);
    return path;
}

} // namespace QorSoftware::VodApp::Drawing
