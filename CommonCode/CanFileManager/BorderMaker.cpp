/*
 * Turns a control line into the needle points of a satin border that swings between an A and a B
 * rail. CBorderMaker forwards its calls to an implementation chosen at construction; the built-in
 * Maker needs SetupPoints before MakeBorder. MakeBorder thins the line, lengthens mitred ends,
 * cuts the pixel line into sections and hands the rail side reached by one section's stitcher to
 * the next. If an underlay is wanted, it is put before the border's points.
 */
#include "CanFileManager/BorderMaker.h"

#include "CanFileManager/BorderMaker+Simplify.h"
#include "CanFileManager/BorderMakerImpl.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace QorSoftware {

namespace {

struct FactorySlot {
    std::mutex lock;
    CBorderMaker::ImplFactory factory;
};

FactorySlot& Slot()
{
    static FactorySlot slot;
    return slot;
}

} // namespace

void CBorderMaker::Install(ImplFactory factory)
{
    auto& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.factory = std::move(factory);
}

CBorderMaker::CBorderMaker()
{
    auto& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    // The factory runs with the lock held, so it must not create a CBorderMaker or call Install
    // itself: the mutex is not recursive. It may return null, and the forwarding methods then do
    // nothing or return an empty border.
    m_impl = slot.factory ? slot.factory() : std::make_unique<Maker>();
}

CBorderMaker::~CBorderMaker() = default;

void CBorderMaker::SetupPoints(const CommonTypes::PointI* points, const int32_t* types, int32_t count, int32_t width,
                               int32_t density, MotifRun::EQorCurveHandling handling, uint32_t underlay)
{
    if (m_impl)
        m_impl->SetupPoints(points, types, count, width, density, handling, underlay);
}

void CBorderMaker::SetLastRandom(int64_t* lastRandom)
{
    if (m_impl)
        m_impl->SetLastRandom(lastRandom);
}

std::vector<CommonTypes::PointI> CBorderMaker::MakeBorder(const optional<MiteredEndParams>& front,
                                                          const optional<MiteredEndParams>& back)
{
    return m_impl ? m_impl->MakeBorder(front, back) : std::vector<CommonTypes::PointI>{};
}

// The built-in maker.

namespace BorderGeometry {

int32_t Round(double v) { return Maths::RoundHalfAwayFromZero(v); }

PointI Add(PointI a, int64_t dx, int64_t dy)
{
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(int64_t(a.x) + dx), clamp(int64_t(a.y) + dy)};
}

PointI Mid(PointI a, PointI b) { return {int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2)}; }

double Distance(PointI a, PointI b) { return Maths::DistanceBetween2Points(a, b); }

// The factor for a turn of a degrees is 1 on a straight line, about 1.41 at 90 and 2 at 120. The
// cap of 3 takes over from about 141 degrees and keeps the factor from growing without bound near
// 180.
double MiterFactor(double a)
{
    return std::min(1.0 / std::sin((180.0 - std::fabs(a)) / 2.0 * kPi / 180.0), 3.0);
}

int64_t Cross(PointI p, PointI m, PointI x)
{
    return (int64_t(m.x) - p.x) * (int64_t(x.y) - p.y) - (int64_t(m.y) - p.y) * (int64_t(x.x) - p.x);
}

double GetTangentDirection(PointI A, PointI P, PointI B)
{
    const double l1 = Distance(A, P), l2 = Distance(P, B);
    if (l1 == 0.0 || l2 == 0.0) {
        // No bisector: the chord from A to B, or across the chord to P when A is B.
        if (!(A == B))
            return std::atan2(double(B.y) - A.y, double(B.x) - A.x);
        if (!(P == A))
            return std::atan2(double(P.y) - A.y, double(P.x) - A.x) + kPi / 2;
        return 0.0;
    }
    // Adding unit vectors weighs both legs alike whatever their lengths: A (0,0), P (10,0), B
    // (10,5) gives (1,1), a direction of pi / 4.
    const double x = (double(P.x) - A.x) / l1 + (double(B.x) - P.x) / l2;
    const double y = (double(P.y) - A.y) / l1 + (double(B.y) - P.y) / l2;
    if (x == 0.0 && y == 0.0) // a full turn back: across the chord
        return std::atan2(double(P.y) - A.y, double(P.x) - A.x) + kPi / 2;
    return std::atan2(y, x);
}

// Degrees turned at P, 0 for straight on. The sign comes from the cross product of AP and AB: from
// (0,0) over (10,0) to (10,10) is +90, to (10,-10) is -90, and a full reversal, whose product is
// 0, counts as +180.
double TurningAngle(PointI A, PointI P, PointI B)
{
    const double a = 180.0 - Maths::GetInternalAngleAtMidPoint(A, P, B);
    const bool negative = (int64_t(P.x) - A.x) * (int64_t(B.y) - A.y) < (int64_t(P.y) - A.y) * (int64_t(B.x) - A.x);
    return negative ? -a : a;
}

} // namespace BorderGeometry

using namespace BorderGeometry;

namespace {

using ShapeListObjects::LineEndMiterTypeImpl;

// ZoneOf uses a factor of 1 for angles outside 30 to 89 degrees. The upper bound stays below 90,
// where the tangent has no finite value.
constexpr int32_t kLowestMiterAngle = 30;
// The engine's degree conversion; with it a 45-degree mitre gives a factor of just
// under 1, so its zone is a whole half width.
constexpr double kEnginePi = 3.141592654;
constexpr int32_t kHighestMiterAngle = 89;

LineEndMiterTypeImpl KindOf(const optional<CBorderMaker::MiteredEndParams>& end)
{
    if (!end)
        return LineEndMiterTypeImpl::None;
    switch (end->kind) {
    case 1: return LineEndMiterTypeImpl::CutA;
    case 2: return LineEndMiterTypeImpl::Pointed;
    case 3: return LineEndMiterTypeImpl::CutB;
    default: return LineEndMiterTypeImpl::None;
    }
}

struct EndZone {
    LineEndMiterTypeImpl kind = LineEndMiterTypeImpl::None;
    int32_t length = 0;    // L, the miter zone along the line
    int32_t extension = 0; // how far the line is lengthened at this end
};

// For a cut at 45 degrees and width 40, f is just under 1, so r rounds up to 20: the zone is 40
// long and the line grows by 20. Pointed halves the factor and gives a zone of 20 with no growth.
// A closed line keeps the kind, but both lengths stay 0.
EndZone ZoneOf(const optional<CBorderMaker::MiteredEndParams>& end, int32_t width, bool closed)
{
    EndZone z;
    z.kind = KindOf(end);
    if (closed || z.kind == LineEndMiterTypeImpl::None)
        return z;
    double f = 1.0;
    const uint32_t angle = end->angle;
    if (angle >= uint32_t(kLowestMiterAngle) && angle <= uint32_t(kHighestMiterAngle)) {
        const double t = std::tan(double(angle) * kEnginePi / 180.0);
        f = (z.kind == LineEndMiterTypeImpl::Pointed ? 0.5 : 1.0) / t;
    }
    const int32_t r = Maths::TruncateToInt(std::ceil(f * double(width) * 0.5));
    z.length = int32_t(std::min<int64_t>(2 * int64_t(r), INT32_MAX));
    z.extension = z.kind == LineEndMiterTypeImpl::Pointed ? 0 : r;
    return z;
}

// The point a units beyond `end`, away from `neighbour`.
PointI Extended(PointI end, PointI neighbour, int32_t a)
{
    const double dx = double(end.x) - neighbour.x, dy = double(end.y) - neighbour.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return end;
    return Add(end, Round(dx * a / d), Round(dy * a / d));
}

} // namespace

CBorderMaker::Maker::Maker()
{
    m_underlayPairs.reserve(kReservedUnderlayPairs);
}

void CBorderMaker::Maker::SetupPoints(const PointI* points, const int32_t* types, int32_t count, int32_t width,
                                      int32_t density, MotifRun::EQorCurveHandling handling, uint32_t underlay)
{
    const int32_t n = points && types && count > 0 ? count : 0;
    m_points.assign(points, points + n);
    m_types.assign(types, types + n);
    m_count = n;
    m_width = width;
    // A line spacing below one unit (a corrupt record) would divide by zero.
    m_density = std::max(density, 1);
    m_handling = handling;
    m_underlay = width >= kSmallestUnderlayWidth ? underlay : 0;
}

void CBorderMaker::Maker::SetLastRandom(int64_t* lastRandom)
{
    m_lastRandom = lastRandom ? lastRandom : &m_ownLastRandom;
}

bool CBorderMaker::Maker::isClosedCurveLine() const
{
    return m_handling == MotifRun::EQorCurveHandling::ClosedSections;
}

// Counted in pixels along the line: the length of a corner half and the yardstick for long curves.
// Truncated, so a width of 25 gives 18.
int32_t CBorderMaker::Maker::CornerLength() const { return Maths::TruncateToInt(double(m_width) * 0.75); }

void CBorderMaker::Maker::SimplifyCurve()
{
    if (m_simplify)
        CanFileManager::SimplifyCurveOld(m_count, m_points, m_types, m_width);
}

std::vector<PointI> CBorderMaker::Maker::MakeBorder(const optional<MiteredEndParams>& front,
                                                    const optional<MiteredEndParams>& back)
{
    // A width of 0 (or less) is no border; its underlay would step by nothing.
    if (m_count < 1 || m_width <= 0)
        return {};
    const bool closed = isClosedCurveLine();
    const EndZone zf = ZoneOf(front, m_width, closed);
    const EndZone zb = ZoneOf(back, m_width, closed);
    // Taken before the extension below can put a new point at index 0, so the underlay gets the
    // line's own first point.
    const PointI start = m_points[0];
    SimplifyCurve();
    if (m_count < 2)
        return {};
    const bool mitred = zf.kind != LineEndMiterTypeImpl::None || zb.kind != LineEndMiterTypeImpl::None;
    if (mitred && (zf.extension > 0 || zb.extension > 0)) {
        PointI frontNeighbour = m_points[1], backNeighbour = m_points[size_t(m_count - 2)];
        // Beside a smooth neighbour the curve may leave the end in another direction than the
        // straight line to that control point, so the direction is taken from the flattened curve.
        if (m_types[1] == 0 || m_types[size_t(m_count - 2)] == 0) {
            std::vector<PointI> polyline;
            Maths::FlattenCardinalCurve(m_points.data(), m_types.data(), m_count, polyline);
            if (polyline.size() >= 2) {
                frontNeighbour = polyline[1];
                backNeighbour = polyline[polyline.size() - 2];
            }
        }
        // Both neighbours were read before either insert shifts the indices. A line from (0,0) to
        // (100,0) with extensions of 20 becomes (-20,0), (0,0), (100,0), (120,0).
        if (zf.extension > 0) {
            m_points.insert(m_points.begin(), Extended(m_points[0], frontNeighbour, zf.extension));
            m_types.insert(m_types.begin(), 1);
            ++m_count;
        }
        if (zb.extension > 0) {
            m_points.insert(m_points.begin() + m_count,
                            Extended(m_points[size_t(m_count - 1)], backNeighbour, zb.extension));
            m_types.insert(m_types.begin() + m_count, 1);
            ++m_count;
        }
    }
    GetSplitSections();
    CreateStitchesBySection();
    if (mitred && !m_needlePoints.empty()) {
        const PointI first = m_points[0], last = m_points[size_t(m_count - 1)];
        if (zf.kind != LineEndMiterTypeImpl::None)
            BorderEnds::ShapeNeedlePoints(m_needlePoints, zf.kind, zf.length, first, false);
        if (zb.kind != LineEndMiterTypeImpl::None && !m_needlePoints.empty()) {
            // Reversed so that the back end lies where the front end lay in the call above, then
            // reversed again to restore the stitching order.
            std::reverse(m_needlePoints.begin(), m_needlePoints.end());
            BorderEnds::ShapeNeedlePoints(m_needlePoints, zb.kind, zb.length, last, true);
            std::reverse(m_needlePoints.begin(), m_needlePoints.end());
        }
        if (m_underlay != 0) {
            const double tenth = double(m_width) * 0.1;
            if (zf.kind != LineEndMiterTypeImpl::None && zf.length > 0) {
                const auto lengths = BorderEnds::MeasureUnderlay(m_underlayPairs, m_underlayFlags, zf.length);
                BorderEnds::TrimUnderlay(lengths, m_underlayPairs, m_underlayFlags, zf.length, zf.kind, tenth);
            }
            if (zb.kind != LineEndMiterTypeImpl::None && zb.length > 0) {
                // Pairs and flags belong together by index, so they are turned together; the
                // lengths are measured anew, as the front trim may have changed the lists.
                std::reverse(m_underlayPairs.begin(), m_underlayPairs.end());
                std::reverse(m_underlayFlags.begin(), m_underlayFlags.end());
                const auto lengths = BorderEnds::MeasureUnderlay(m_underlayPairs, m_underlayFlags, zb.length);
                BorderEnds::TrimUnderlay(lengths, m_underlayPairs, m_underlayFlags, zb.length, zb.kind, tenth);
                std::reverse(m_underlayPairs.begin(), m_underlayPairs.end());
                std::reverse(m_underlayFlags.begin(), m_underlayFlags.end());
            }
        }
    }
    if (m_needlePoints.empty())
        return {};
    if (m_underlay == 0)
        return m_needlePoints;
    std::vector<PointI> result = MakeTramlineUnderlay(start);
    result.insert(result.end(), m_needlePoints.begin(), m_needlePoints.end());
    return result;
}

void CBorderMaker::Maker::CreateStitchesBySection()
{
    if (m_sections.empty())
        return;
    m_needlePoints.reserve(std::max(m_needlePoints.capacity(), kReservedNeedlePoints));
    // Only this centre point exists for the first section, hence Side::Fresh; each stitcher
    // returns the side it ended on, which the next one needs to go on alternating.
    m_needlePoints.push_back(m_sections.front().pixels[0]);
    const int32_t W = CornerLength();
    Side side = Side::Fresh;
    for (const Section& s : m_sections) {
        const bool joint = s.startJoint || s.endJoint;
        switch (s.type) {
        case 1: side = joint ? StitchAngularSection(s, side) : StitchSimpleSection(s, side); break;
        case 2:
            if (int64_t(s.pixelCount) > int64_t(kLongCurveCornerLengths) * W)
                side = StitchLongCurveSection(s, side);
            else
                side = joint ? StitchTiltSimpleSection(s, side) : StitchSimpleSection(s, side);
            break;
        // GetSplitSections gives a corner's turn to the start of its second half and to the end of
        // its first, so a non-zero start angle means the second half.
        case 3: side = s.startAngle != 0.0 ? StitchSecondHalfCorner(s, side) : StitchFirstHalfCorner(s, side); break;
        case 4: side = StitchAngularSection(s, side); break;
        default: break;
        }
    }
}

// Pulls both rail points towards the centre by 10 / width of their distance: at width 40 a rail 20
// away moves in by 5, and a rail at half the width moves by 5 at any width.
void CBorderMaker::Maker::AddPointPairForUnderlay(const PointI& a, const PointI& centre, const PointI& b, bool flag)
{
    if (m_underlay == 0)
        return;
    const double s = double(m_width) * 0.1;
    auto inside = [s](PointI rail, PointI c) {
        return PointI{Round(double(rail.x) + (double(c.x) - rail.x) / s),
                      Round(double(rail.y) + (double(c.y) - rail.y) / s)};
    };
    const PointPair pair{inside(a, centre), inside(b, centre)};
    // A repeat of the last pair is dropped together with its flag, which keeps the two lists the
    // same length.
    if (!m_underlayPairs.empty() && m_underlayPairs.back() == pair)
        return;
    m_underlayPairs.push_back(pair);
    m_underlayFlags.push_back(flag);
}

void CBorderMaker::Maker::GetOffsetedPoints(const PointI& centre, const double& direction, PointI& outA,
                                            PointI& outB, double factor) const
{
    const double h = double(m_width) * 0.5;
    // Direction 0 runs along x; at width 40 and factor 1 it puts A at y - 20 and B at y + 20. Both
    // rails use the same rounded offset, so the centre stays midway.
    const int32_t ox = Round(std::sin(direction) * h * factor);
    const int32_t oy = -Round(std::cos(direction) * h * factor);
    outA = Add(centre, ox, oy);
    outB = Add(centre, -int64_t(ox), -int64_t(oy));
}

// Moves a point that is too far out along its line to the anchor, so the direction is kept:
// (30,40) seen from (0,0) with limit 25 becomes (15,20).
void CBorderMaker::Maker::KeepPointInDistance(PointI& point, PointI anchor, double limit)
{
    const double d = Distance(point, anchor);
    if (!(d > limit))
        return;
    point = Add(anchor, Round((double(point.x) - anchor.x) * limit / d), Round((double(point.y) - anchor.y) * limit / d));
}

} // namespace QorSoftware
