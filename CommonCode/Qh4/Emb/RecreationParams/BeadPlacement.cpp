/*
 * Turns a bead element into bead positions and angles. For a row, the curve becomes a chain of
 * cubic Béziers, is sampled one unit apart, trimmed at open ends and filled with beads from both
 * ends inward. The spacing is then searched by repeating the fill without angles, and a final fill
 * with angles gives the beads. NextPoint does the stepping for trimming and filling alike, so both
 * measure straight-line distance between points, not length along the curve.
 */
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"

#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/RootFinding.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchCreation::Beads {

using Maths::PointF;
using Maths::PointFAndDirection;

namespace Detail {

namespace {

constexpr float kTwoPi = 6.2831855f;
// Multiplying degrees by this gives radians.
constexpr double kDegreesPerRadianFactor = 0.017453292522222223;
// Samples are one unit apart; a row longer than this (100 m) is a corrupt record, and
// sampling it would need memory without bound.
constexpr float kLongestRow = 1.0e6f;

float Distance(PointF a, PointF b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

float Dot(PointF a, PointF b) { return a.x * b.x + a.y * b.y; }
float Length(PointF a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Opposite directions have no unique halfway direction: turn one by 0.01 radian first.
PointF TurnSlightly(PointF a)
{
    const float c = 0.99995f, s = 0.01f;
    return PointF{a.x * c - a.y * s, a.x * s + a.y * c};
}

// Brings the result of atan2, which lies between minus pi and pi, into one positive turn: (0, -1)
// gives -1.571 and becomes 4.712. A NaN direction counts as 0.
float RadiansFromDirection(float dx, float dy)
{
    float a = std::atan2(dy, dx);
    if (std::isnan(a))
        return 0.0f;
    if (a < 0.0f)
        a = kTwoPi - std::fmod(-a, kTwoPi);
    else if (a > kTwoPi)
        a = std::fmod(a, kTwoPi);
    return a;
}

PlacementAndAngle Bead(PointF position, PointF direction, int32_t size)
{
    return PlacementAndAngle{position, DegreesOfDirection(direction.x, direction.y), size};
}

} // namespace

// Rounding can reach 360, for instance from 359.7 degrees; callers that need less pass the result
// through Norm360.
int32_t DegreesOfDirection(float dx, float dy)
{
    return Maths::RoundHalfAwayFromZero(double(RadiansFromDirection(dx, dy)) * 180.0 / 3.14159265358979323846);
}

int32_t Norm360(int32_t v)
{
    // The negation is done in 64 bits because the smallest 32-bit value has no positive
    // counterpart. -90 gives 360 - 90 = 270.
    if (v < 0)
        return int32_t(360 - (-int64_t(v)) % 360);
    if (v >= 360)
        return v % 360;
    return v;
}

PointF CoordinateAndDirectionLerper::Position(float t) const
{
    if (fixed)
        return from;
    return PointF{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
}

// Spherical interpolation, which turns at an even rate and keeps unit length. Between (1, 0) and
// (0, 1) at t = 0.5 both weights are 0.7071, giving (0.7071, 0.7071).
PointF CoordinateAndDirectionLerper::Direction(float t) const
{
    if (fixed || straight)
        return dirFrom;
    const float a = std::sin((1.0f - t) * w) / sinW, b = std::sin(t * w) / sinW;
    return PointF{dirFrom.x * a + dirTo.x * b, dirFrom.y * a + dirTo.y * b};
}

// The index names the end of a segment, so the interpolation runs from sample index - 1 to sample
// index. Index 0 or one past the path has no such segment and yields the nearest end sample for
// every t.
CoordinateAndDirectionLerper MakeCoordinateAndDirectionLerper(size_t index, const SampledPath& path)
{
    CoordinateAndDirectionLerper l;
    if (path.empty()) {
        l.fixed = true;
        l.dirFrom = PointF{1, 0};
        return l;
    }
    if (index == 0 || index >= path.size()) {
        const auto& v = index == 0 ? path.front() : path.back();
        l.fixed = true;
        l.from = l.to = v.point;
        l.dirFrom = l.dirTo = v.direction;
        return l;
    }
    l.from = path[index - 1].point;
    l.to = path[index].point;
    l.dirFrom = path[index - 1].direction;
    l.dirTo = path[index].direction;
    float dot = Dot(l.dirFrom, l.dirTo);
    // Nearly equal directions would make sinW almost zero, and Direction divides by it.
    if (dot > 0.999999f) {
        l.straight = true;
        return l;
    }
    if (dot < -0.999999f) {
        l.dirFrom = TurnSlightly(l.dirFrom);
        dot = Dot(l.dirFrom, l.dirTo);
    }
    l.w = std::acos(dot / (Length(l.dirFrom) * Length(l.dirTo)));
    l.sinW = std::sin(l.w);
    // Rounding can leave the cosine just inside the limits with no usable angle.
    if (!(l.sinW != 0.0f) || std::isnan(l.sinW))
        l.straight = true;
    return l;
}

namespace {

// The next bead along the path. A trial fit wants only where the beads go and how
// many there are: with kDirections false the directions handed on are left zero and
// the costly turn between samples is not computed; the positions are the same.
template <bool kDirections, class OnVertex, class OnPoint>
bool NextPoint(const SampledPath& path, size_t i0, PointF from, float s, OnVertex&& onVertex, OnPoint&& onPoint)
{
    if (i0 >= path.size())
        return false;
    // Finds the first sample at least s away from the last bead; the wanted point then lies on the
    // segment that ends there.
    size_t k = i0;
    float d = 0.0f;
    for (; k < path.size(); ++k) {
        d = Distance(path[k].point, from);
        if (d >= s)
            break;
    }
    // The rest of the path stays closer than s, so there is no room for another bead and neither
    // callback runs.
    if (k == path.size())
        return false;
    // An overshoot below 0.1 is close enough to use the sample itself. A search from index 0 also
    // ends on a sample, since k may then be 0 and have no predecessor to interpolate from.
    if (i0 == 0 || d - s < 0.1f) {
        onVertex(k);
        return true;
    }
    CoordinateAndDirectionLerper lerper;
    if constexpr (kDirections) {
        lerper = MakeCoordinateAndDirectionLerper(k, path);
    } else {
        lerper.from = path[k - 1].point;
        lerper.to = path[k].point;
    }
    // Searches the segment for the t whose distance from the last bead is s, first to within 0.1
    // and otherwise to within 0.5. If neither is reached, sample k serves as the point.
    const auto root = Maths::BisectPure(
        [&](float t) { return Distance(lerper.Position(t), from) - s; }, 0.0f, 1.0f, 8,
        [](float, float v) { return std::fabs(v) < 0.1f; }, [](float, float v) { return std::fabs(v) < 0.5f; });
    if (root.found)
        onPoint(lerper.Position(root.x), kDirections ? lerper.Direction(root.x) : PointF{0.0f, 0.0f}, k);
    else
        onVertex(k);
    return true;
}

template <bool kAngles>
PlacementAndAngle BeadAt(PointF position, PointF direction, int32_t size)
{
    if constexpr (kAngles)
        return Bead(position, direction, size);
    else
        return PlacementAndAngle{position, 0, size};
}

// Grows two rows in turn, one from each end, until they meet, then joins them. On a straight path
// of 11 samples with spacing 3 the front row reaches 0, 3, 6 and the back row 10, 7. The next back
// bead would pass the front row and is taken back. As 6 and 7 are closer than 3, the 6 goes too,
// leaving 0, 3, 7, 10. A single sample gives a single bead.
template <bool kAngles>
std::vector<PlacementAndAngle> Fit(const SampledPath& path, float spacing, int32_t size)
{
    if (path.empty())
        return {};
    // Only the order of the samples is reversed. Their directions still point along the row, so
    // beads from both ends get angles in the same sense.
    const SampledPath backward(path.rbegin(), path.rend());
    std::vector<PlacementAndAngle> forwardBeads{BeadAt<kAngles>(path.front().point, path.front().direction, size)};
    std::vector<PlacementAndAngle> backwardBeads{
        BeadAt<kAngles>(backward.front().point, backward.front().direction, size)};
    // Each index counts samples from its own end and marks how far that row has searched; the next
    // search starts one further on.
    size_t forwardIndex = 0, backwardIndex = 0;
    const size_t n = path.size();
    bool forwardSide = true;
    for (;;) {
        const SampledPath& p = forwardSide ? path : backward;
        auto& beads = forwardSide ? forwardBeads : backwardBeads;
        size_t& index = forwardSide ? forwardIndex : backwardIndex;
        const bool found = NextPoint<kAngles>(
            p, index + 1, beads.back().position, spacing,
            [&](size_t k) {
                beads.push_back(BeadAt<kAngles>(p[k].point, p[k].direction, size));
                index = k;
            },
            [&](PointF point, PointF direction, size_t k) {
                beads.push_back(BeadAt<kAngles>(point, direction, size));
                index = k;
            });
        if (!found)
            break;
        forwardSide = !forwardSide;
        // Once the two indices add up to n - 1 the rows have met or crossed, so the bead just
        // added is surplus.
        if (!(forwardIndex + backwardIndex + 1 < n)) {
            beads.pop_back();
            break;
        }
    }
    std::reverse(backwardBeads.begin(), backwardBeads.end());
    // The front row gives way at the join, so the bead at the far end of the path is kept.
    if (!forwardBeads.empty() && !backwardBeads.empty() &&
        Distance(forwardBeads.back().position, backwardBeads.front().position) < spacing)
        forwardBeads.pop_back();
    forwardBeads.insert(forwardBeads.end(), backwardBeads.begin(), backwardBeads.end());
    return forwardBeads;
}

} // namespace

bool FindNextPoint(const SampledPath& path, size_t i0, PointF from, float s, const OnVertexFn& onVertex,
                   const OnPointFn& onPoint)
{
    return NextPoint<true>(path, i0, from, s, onVertex, onPoint);
}

void TrimSubDivBeginning(SampledPath& path, float distance)
{
    // A path without any sample this far from its start is also left whole, because the search
    // below then calls neither lambda.
    if (distance < 0.01f || path.size() < 2)
        return;
    // The lambdas may change the path while NextPoint holds a reference to it: they run as its
    // last step, with the point and direction passed by value.
    FindNextPoint(
        path, 1, path.front().point, distance,
        [&](size_t k) { path.erase(path.begin(), path.begin() + std::ptrdiff_t(k)); },
        [&](PointF p, PointF dir, size_t k) {
            path.erase(path.begin(), path.begin() + std::ptrdiff_t(k + 1));
            path.insert(path.begin(), PointFAndDirection{p, dir});
        });
}

std::vector<PlacementAndAngle> TryFit(const SampledPath& path, float spacing, int32_t size)
{
    return Fit<true>(path, spacing, size);
}

namespace {

// Fewer than two beads have no gap and give -1, which the spacing search reads as a failed trial.
float LargestGap(const std::vector<PlacementAndAngle>& beads)
{
    float largest = -1.0f;
    for (size_t i = 1; i < beads.size(); ++i)
        largest = std::max(largest, Distance(beads[i - 1].position, beads[i].position));
    return largest;
}

// The first and last bead of a closed row coincide: one bead whose angle bisects both.
int32_t MergedAngle(int32_t first, int32_t last)
{
    const double ra = first * kDegreesPerRadianFactor, rb = last * kDegreesPerRadianFactor;
    PointF a{float(std::cos(ra)), float(std::sin(ra))};
    const PointF b{float(std::cos(rb)), float(std::sin(rb))};
    PointF dir = a;
    float dot = Dot(a, b);
    if (!(dot > 0.999999f)) {
        if (dot < -0.999999f) {
            a = TurnSlightly(a);
            dot = Dot(a, b);
        }
        // For two unit vectors at angle w, this factor scales their sum back to unit length, which
        // is the halfway direction. Angles 80 and 100 give 90, and 350 and 10 give 0 rather than
        // the plain average of 180.
        const float w = std::acos(dot / (Length(a) * Length(b)));
        const float f = std::sin(w / 2.0f) / std::sin(w);
        dir = PointF{(a.x + b.x) * f, (a.y + b.y) * f};
    }
    const float len = Length(dir);
    if (!(len > 0.0f))
        return 0;
    const float radians = RadiansFromDirection(dir.x / len, dir.y / len);
    return Norm360(Maths::RoundHalfAwayFromZero(double(radians) * 180.0 / 3.141592654));
}

} // namespace

std::vector<PlacementAndAngle> GetPointsAlongCurve(const Qh4::RecreationParams::BeadsElement& element)
{
    const auto& src = element.points;
    std::vector<PointF> points;
    std::vector<uint8_t> corners;
    points.reserve(src.size());
    corners.reserve(src.size());
    for (const auto& [p, corner] : src) {
        points.push_back(PointF{p.x, p.y});
        corners.push_back(corner != 0 ? 1 : 0);
    }
    const bool closed = points.size() >= 3 && Distance(points.front(), points.back()) < 0.05f;
    // Rotation is in tenths of a degree: 455 becomes 45.5 and rounds to 46.
    const int32_t offset = Maths::RoundHalfAwayFromZero(float(element.Rotation) / 10.0f);
    const int32_t size = element.Size;
    // An open row is shortened by half a bead at each end, in whole units: size 25 trims 12. A
    // closed row has no free ends to trim.
    const float endTrim = closed ? 0.0f : float(size / 2);

    const auto chain = Maths::QorCurveToPolyCubicBezier([&](uint32_t i) { return points[i]; },
                                                        [&](uint32_t i) { return corners[i] != 0; },
                                                        uint32_t(points.size()), 0.6f);
    if (chain.size() < 4)
        return {};
    // Neighbouring curves share an end point, so curve k uses points 3k to 3k + 3, and 7 points
    // make 2 curves.
    float length = 0.0f;
    for (size_t k = 0; 3 * k + 3 < chain.size(); ++k)
        length += Maths::ApproxLengthOfCubicBezier(chain.data() + 3 * k);
    // Written as a negated comparison so that a NaN length is rejected as well.
    if (!(length <= kLongestRow))
        return {};
    SampledPath path = Maths::SubdividePolyCubicBezier(chain.data(), uint32_t(chain.size()), 1.0f);
    TrimSubDivBeginning(path, endTrim);
    // The trimming works on the beginning only, so the path is turned round for its far end and
    // then turned back.
    std::reverse(path.begin(), path.end());
    TrimSubDivBeginning(path, endTrim);
    std::reverse(path.begin(), path.end());
    if (path.empty())
        return {};

    const float spacing = float(element.Spacing);
    // Without a spacing there is no distance to the next bead: the row is one bead.
    if (!(spacing > 0.0f)) {
        std::vector<PlacementAndAngle> one{Bead(path.front().point, path.front().direction, size)};
        one.front().angle = element.FollowLine ? Norm360(one.front().angle + offset) : offset;
        return one;
    }
    // This fit at the wanted spacing settles the number of beads; the search below may widen the
    // gaps but not change that number.
    std::vector<PlacementAndAngle> beads = TryFit(path, spacing, size);
    const size_t firstCount = beads.size();
    // Looks for the spacing, up to one and a half times the wanted one, at which the largest gap
    // is within 0.05 of the spacing itself. In the example at Fit, spacing 3 leaves a gap of 4, so
    // the value is 1 and a wider spacing is tried. A negative value marks a spacing that lost or
    // gained a bead.
    const auto root = Maths::BisectPure(
        [&](float s) {
            const auto fit = Fit<false>(path, s, size);
            if (fit.empty())
                return -1.7014117e38f;
            if (fit.size() != firstCount)
                return -5.0f;
            const float largest = LargestGap(fit);
            if (largest < 0.0f)
                return -5.0f;
            return std::fabs(largest - s);
        },
        spacing, spacing * 1.5f, 100, [](float, float g) { return g >= 0.0f && g < 0.05f; },
        [](float, float g) { return g >= 0.0f; });
    // The trials carried no angles, so the chosen spacing is fitted again in full. Without a root
    // the first fit stands.
    if (root.found)
        beads = TryFit(path, root.x, size);

    for (auto& b : beads)
        b.angle = element.FollowLine ? Norm360(b.angle + offset) : offset;

    // The two rows started from both ends, which coincide on a closed curve. This runs after the
    // rotation offset is applied, so the merged angle needs no further offset.
    if (closed && beads.size() >= 2 && Distance(beads.front().position, beads.back().position) < 0.05f) {
        beads.front().angle = MergedAngle(beads.front().angle, beads.back().angle);
        beads.pop_back();
    }
    return beads;
}

} // namespace Detail

// A single bead is reported as index 0 of 1. A row is computed completely before the first call,
// because op also receives the total. Other element types produce no calls.
void PerformOpForEachBead(const Qh4::RecreationParams::BeadsElement& element, const BeadFn& op)
{
    if (element.ElemType == 0) {
        const int32_t angle = Detail::Norm360(Maths::RoundHalfAwayFromZero(float(element.Rotation) / 10.0f));
        op(PlacementAndAngle{PointF{element.PtIndividual.x, element.PtIndividual.y}, angle, element.Size}, 0, 1);
    } else if (element.ElemType == 1) {
        const auto beads = Detail::GetPointsAlongCurve(element);
        for (size_t i = 0; i < beads.size(); ++i)
            op(beads[i], unsigned(i), unsigned(beads.size()));
    }
}

} // namespace QorSoftware::StitchCreation::Beads
