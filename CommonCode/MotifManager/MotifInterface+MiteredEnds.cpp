/*
 * Shapes the ends of a motif run to a slant or a point. A mitre setting becomes a kind and a
 * factor, which with the motif's width give lengths, and these place two cross-sections per end: a
 * base line where the squeeze starts and corners where it is complete. The caller lengthens the
 * line between taking base and corners, generates the stitches and then has squeezeMiteredEnds
 * move the points near each end. Kinds 1 and 3 pull them to one side, kind 2 to the motif's own
 * line.
 */
#include "MotifManager/MotifMiteredEnds.h"

#include "Maths/LinePrimitives.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Angles in this range slant the end; outside it the end is as long as the motif is wide.
constexpr uint32_t kMinMitreAngle = 30;
constexpr uint32_t kMaxMitreAngle = 89;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace

namespace ShapeListObjects {

MiteredEndParamsImpl MakeMiteredEndParamsImpl(const QorSoftware::optional<MiteredEndParams>& setting)
{
    MiteredEndParamsImpl impl;
    if (!setting.has_value())
        return impl;
    double base = 1.0;
    switch (setting->kind) {
    case 1: impl.kind = 3; break;
    case 2:
        impl.kind = 2;
        base = 0.5;
        break;
    case 3: impl.kind = 1; break;
    default: return impl;
    }
    const uint32_t angle = setting->angle;
    // Length of the end per unit of motif width. At 45 degrees it is 1, or 0.5 for kind 2; at 30
    // degrees and base 1 it is about 1.73. Outside the range the half base is not applied.
    impl.factor = angle >= kMinMitreAngle && angle <= kMaxMitreAngle ? base / std::tan(Radians(angle)) : 1.0;
    return impl;
}

} // namespace ShapeListObjects

namespace MotifRun::MiteredEnds {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// A test area reaches this far beyond the end corners, and is grown by the offset after.
constexpr double kTestAreaReach = 5.0;
constexpr double kTestAreaGrowth = 2.0;
// Inner point of a base line taken at offset 0.
constexpr int kDefaultBaseOffset = 10;

double Distance(const PointI& a, const PointI& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

int Ceil(double v) { return QorSoftware::Maths::TruncateToInt(std::ceil(v)); }

// Distance from p to the straight line through x and y; coincident points give the
// distance to x, or 0 when asked.
double LineDistance(const PointI& p, const PointI& x, const PointI& y, bool zeroWhenCoincident)
{
    if (x == y)
        return zeroWhenCoincident ? 0.0 : Distance(p, x);
    const auto r = QorSoftware::Maths::GetSmallestDistanceToLine2(x, y, p);
    return r.valid ? r.distance : (zeroWhenCoincident ? 0.0 : Distance(p, x));
}

double Ratio(double a, double b) { return a + b > 0 ? a / (a + b) : 0.0; }

std::vector<PointI> Reversed(std::vector<PointI> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

PointI Extended(const PointI& base, const PointI& corner)
{
    const double length = Distance(base, corner);
    if (length == 0)
        return corner;
    const double f = (length + kTestAreaReach) / length;
    return {base.x + RoundHalfAwayFromZero((double(corner.x) - base.x) * f),
            base.y + RoundHalfAwayFromZero((double(corner.y) - base.y) * f)};
}

} // namespace

// The shares split the width at the pattern's y = 0: minY = -30 and maxY = 10 give 0.75 and 0.25.
// They add up to 1 even for a pattern wholly on one side, where one of them is negative. A pattern
// without height keeps the defaults.
MotifWidthInfo MakeMotifWidthInfo(int width, double minY, double maxY, bool mirrorY)
{
    MotifWidthInfo info;
    info.width = width;
    const double h = maxY - minY;
    if (h > 0) {
        info.shareA = -minY / h;
        info.shareB = maxY / h;
    }
    if (mirrorY)
        std::swap(info.shareA, info.shareB);
    return info;
}

// For width 40, factor 1 and shares 0.75 and 0.25, kind 3 gives 10 and 30 and kind 1 gives 30 and
// 10.
EndLengths getMiteredEndLengths(const MiteredEndParamsImpl& end, double angle, const MotifWidthInfo& info)
{
    const double w = info.width;
    switch (end.kind) {
    case 3: {
        const double g = w * end.factor;
        return {Ceil(info.shareB * g), Ceil(info.shareA * g)};
    }
    case 1: {
        const double g = w * end.factor;
        return {Ceil(info.shareA * g), Ceil(info.shareB * g)};
    }
    case 2: {
        double l = w * end.factor;
        // At multiples of 90 degrees the tangent of the doubled angle vanishes, so the plain
        // length stays.
        if (std::fmod(angle, 90.0) != 0.0) {
            const double a = w * info.shareA, b = w * info.shareB;
            const double r = -w / std::tan(Radians(2 * angle));
            // With shares that add up to 1 this is the root of 4ab + r², and l solves l² + r * l =
            // ab: the two slanted sides then enclose twice the angle. Width 40, 45 degrees and
            // shares 0.75 and 0.25 give a = 30, b = 10, r near 0 and l = 17.32, rounded up to 18.
            // A negative radicand gives NaN, which fails both tests and keeps the plain length.
            const double u = std::sqrt((a * a + b * b - w * w) * 0.5 * (-4.0) + r * r);
            if ((u - r) / 2 > 0)
                l = (u - r) / 2;
            else if ((-r - u) / 2 > 0)
                l = (-r - u) / 2;
        }
        return {0, Ceil(l)};
    }
    default: return {};
    }
}

CrossSection getCrossSection(const MotifWidthInfo& info, const PointI& c, double dx, double dy)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return {c, c};
    const double w = info.width;
    const PointI a{c.x + RoundHalfAwayFromZero(info.shareA * (dy * w) / length),
                   c.y - RoundHalfAwayFromZero(info.shareA * (dx * w) / length)};
    const PointI b{c.x - RoundHalfAwayFromZero(info.shareB * (dy * w) / length),
                   c.y + RoundHalfAwayFromZero(info.shareB * (dx * w) / length)};
    return {a, b};
}

CrossSection getBaseLineForFrontMiteredEnd(const MotifWidthInfo& info, const std::vector<PointI>& line, int offset)
{
    if (line.empty())
        return {};
    const int last = int(line.size()) - 1;
    // The offset counts points of the line, capped at the last. At 0 the section stands on the
    // first point and q only supplies the direction; a negative offset leaves no direction, so
    // both points coincide.
    const PointI& q = line[std::min(offset == 0 ? kDefaultBaseOffset : std::max(offset, 0), last)];
    const PointI& at = offset == 0 ? line.front() : q;
    return getCrossSection(info, at, double(q.x) - line.front().x, double(q.y) - line.front().y);
}

CrossSection getBaseLineForBackMiteredEnd(const MotifWidthInfo& info, const std::vector<PointI>& line, int offset)
{
    if (line.empty())
        return {};
    const int last = int(line.size()) - 1;
    const PointI& q = line[last - std::min(offset == 0 ? kDefaultBaseOffset : std::max(offset, 0), last)];
    const PointI& at = offset == 0 ? line.back() : q;
    // The direction still runs towards the line's end, which keeps shareA on the same side as at
    // the front.
    return getCrossSection(info, at, double(line.back().x) - q.x, double(line.back().y) - q.y);
}

CrossSection getFrontEndCorners(const MotifWidthInfo& info, const std::vector<PointI>& line, int reach)
{
    if (line.empty())
        return {};
    const PointI& q = line[std::min(std::max(reach, 0), int(line.size()) - 1)];
    return getCrossSection(info, line.front(), double(q.x) - line.front().x, double(q.y) - line.front().y);
}

CrossSection getBackEndCorners(const MotifWidthInfo& info, const std::vector<PointI>& line, int reach)
{
    if (line.empty())
        return {};
    const int last = int(line.size()) - 1;
    const PointI& q = line[last - std::min(std::max(reach, 0), last)];
    return getCrossSection(info, line.back(), double(line.back().x) - q.x, double(line.back().y) - q.y);
}

std::vector<PointI> getExtendPixelsAtLineFront(const std::vector<PointI>& line, int extension)
{
    std::vector<PointI> pixels;
    if (extension <= 0 || line.empty())
        return pixels;
    const PointI& p0 = line.front();
    const PointI& q = line[std::min(extension, int(line.size()) - 1)];
    if (q == p0)
        return pixels;
    const double length = Distance(p0, q);
    // Continues the chord from q through p0: with p0 = (0,0), q = (10,0) and an extension of 10
    // the new pixels start at (-10,0).
    const PointI from{p0.x + RoundHalfAwayFromZero((double(p0.x) - q.x) * extension / length),
                      p0.y + RoundHalfAwayFromZero((double(p0.y) - q.y) * extension / length)};
    QorSoftware::Maths::LineToPointsArray(&pixels, from, p0);
    return pixels;
}

std::vector<PointI> getExtendPixelsAtLineBack(const std::vector<PointI>& line, int extension)
{
    // Reversing the line makes its end the front; reversing the pixels lets them run outwards,
    // ready to append.
    return Reversed(getExtendPixelsAtLineFront(Reversed(line), extension));
}

std::vector<PointI> getTestAreaForMiteredEnds(const CrossSection& base, const CrossSection& corners)
{
    const auto& [pa, pb] = base;
    const auto& [qa, qb] = corners;
    std::vector<PointI> area{pa, pb, Extended(pb, qb), Extended(pa, qa), pa};
    QorSoftware::Maths::OffsetGroups grown;
    QorSoftware::Maths::OffsetPolygon({area}, kTestAreaGrowth, QorSoftware::Maths::JoinMiter, grown, false);
    // If growing yields nothing, the plain quadrilateral is used.
    if (!grown.empty() && !grown.front().empty() && !grown.front().front().empty())
        area = grown.front().front();
    return area;
}

PointI getSqueezedPointToSide(const PointI& p, const PointI& e1, const PointI& b1, const PointI& e2, const PointI& b2)
{
    const double s1 = LineDistance(p, e1, b1, false), s2 = LineDistance(p, e2, b2, false);
    const double e = LineDistance(p, e1, e2, false), b = LineDistance(p, b1, b2, false);
    // t is 0 on the base line and 1 on the end line, so the shift grows towards the end, where it
    // puts the point on side 1. For b1 = (0,0), b2 = (0,40), e1 = (20,0) and e2 = (20,40), the
    // point (10,20) has t = 0.5 and s = 0.25 and moves to (10,10).
    const double t = Ratio(b, e);
    const double s = t * Ratio(s1, s2);
    return {p.x + RoundHalfAwayFromZero(((double(e1.x) - e2.x) * t + (double(b1.x) - b2.x) * (1 - t)) * s),
            p.y + RoundHalfAwayFromZero(((double(b1.y) - b2.y) * (1 - t) + (double(e1.y) - e2.y) * t) * s)};
}

PointI getSqueezedPointToMotifCentre(double shareA, const PointI& p, const PointI& qa, const PointI& qb,
                                     const PointI& pa, const PointI& pb)
{
    const double wa = LineDistance(p, qa, pa, true), wb = LineDistance(p, qb, pb, true);
    const double wEnd = LineDistance(p, qa, qb, true), wBase = LineDistance(p, pa, pb, true);
    const double u = Ratio(wa, wb);
    const double t = Ratio(wBase, wEnd);
    // The signed share of the width still missing to the motif's line. With shareA = 0.5 and the
    // same rectangle, side a at y = 0, the point (10,0) has t = 0.5 and moves to (10,10), while
    // (20,0) moves fully to (20,20).
    const double alpha = shareA - u;
    const double dx = (double(pb.x) - pa.x) * (1 - t) + (double(qb.x) - qa.x) * t;
    const double dy = (double(pb.y) - pa.y) * (1 - t) + (double(qb.y) - qa.y) * t;
    return {p.x + RoundHalfAwayFromZero(t * alpha * dx), p.y + RoundHalfAwayFromZero(t * alpha * dy)};
}

namespace {

void SqueezeEnd(std::vector<PointI>& out, const MiteredEnd& end, const MotifWidthInfo& info, bool front)
{
    const auto& [pa, pb] = end.base;
    const auto& [qa, qb] = end.corners;
    const std::vector<PointI> area = getTestAreaForMiteredEnds(end.base, end.corners);
    const PointI centre{int((int64_t(pa.x) + pb.x + qa.x + qb.x) / 4), int((int64_t(pa.y) + pb.y + qa.y + qb.y) / 4)};
    const double reach = (Distance(pa, qb) + Distance(qa, pb)) / 2;
    if (out.size() > 1) {
        const int n = int(out.size());
        for (int k = 0; k < n - 1; ++k) {
            PointI& p = out[front ? k : n - 1 - k];
            // Walking inwards from the end, the first point beyond reach stops the squeeze, so a
            // line that later comes back to this area keeps its shape there. Points within reach
            // but outside the area are merely skipped.
            if (Distance(p, centre) > reach)
                break;
            if (!QorSoftware::Maths::CheckPointInPolygon(area.data(), int(area.size()), p))
                continue;
            switch (end.params.kind) {
            case 1: p = getSqueezedPointToSide(p, qa, pa, qb, pb); break;
            case 3: p = getSqueezedPointToSide(p, qb, pb, qa, pa); break;
            case 2: p = getSqueezedPointToMotifCentre(info.shareA, p, qa, qb, pa, pb); break;
            default: break;
            }
        }
    }
    // Puts the original end point back, unless the output already starts or stops on it.
    if (front) {
        if (out.empty() || out.front() != end.unextended)
            out.insert(out.begin(), end.unextended);
    } else if (out.empty() || out.back() != end.unextended) {
        out.push_back(end.unextended);
    }
}

} // namespace

void squeezeMiteredEnds(std::vector<PointI>& output, const MiteredEnd& front, const MiteredEnd& back,
                        const MotifWidthInfo& info)
{
    if (front.params.kind != 0)
        SqueezeEnd(output, front, info, true);
    if (back.params.kind != 0)
        SqueezeEnd(output, back, info, false);
}

} // namespace MotifRun::MiteredEnds
