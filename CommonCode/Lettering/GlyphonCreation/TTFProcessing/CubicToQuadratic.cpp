/*
 * Replaces a cubic Bezier inside a point list by quadratics that follow it. The distance between
 * two control candidates decides how: near ones take one quadratic, a middling distance halves the
 * cubic, and a large one cuts a quadratic off each end and recurses on the middle. The work is
 * done in the same vector, so points behind the cubic move three places on for each further
 * quadratic.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/CubicToQuadratic.h"

#include <cmath>

namespace QorSoftware::Lettering {
namespace {

constexpr double kSqrt3 = 1.7320508075688772;
// A >= 1 (control candidates within 18 / sqrt 3 of each other) takes one quadratic.
constexpr double kCloseEnoughNumerator = 18.0;
// From here down to 1 the cubic is halved.
constexpr double kHalvingLimit = 0.125;
// Not 1/3: the end pieces cut off are t = A^(1/2.99) long.
constexpr double kEndPieceExponent = 0.33444816053511706;

// The sum is formed in double and rounded to float once.
PointF Lerp(PointF a, PointF b, double t)
{
    return PointF{float(t * double(b.x) + (1 - t) * double(a.x)), float(t * double(b.y) + (1 - t) * double(a.y))};
}

struct Candidates {
    PointF qs;
    PointF qe;
};

// The control points of the quadratics along the start and the end tangent.
Candidates ControlCandidates(PointF p0, PointF p1, PointF p2, PointF p3)
{
    // A quadratic with control Q, written as a cubic, has p1 = (p0 + 2Q) / 3; this solves for Q
    // from each end. With x values 0, 2, 4, 6 both give 3, and one quadratic fits exactly.
    return Candidates{PointF{float(1.5 * double(p1.x) - 0.5 * double(p0.x)), float(1.5 * double(p1.y) - 0.5 * double(p0.y))},
                      PointF{float(1.5 * double(p2.x) - 0.5 * double(p3.x)), float(1.5 * double(p2.y) - 0.5 * double(p3.y))}};
}

PointF MidpointControl(const Candidates& c)
{
    return PointF{0.5f * (c.qs.x + c.qe.x), 0.5f * (c.qs.y + c.qe.y)};
}

PointF MidpointControl(const std::vector<PointF>& cubic)
{
    return MidpointControl(ControlCandidates(cubic[0], cubic[1], cubic[2], cubic[3]));
}

} // namespace

void SplitCubicBezierCurve(const std::vector<PointF>& cubic, double t, std::vector<PointF>& first,
                           std::vector<PointF>& second)
{
    if (!(t >= 0 && t <= 1) || cubic.size() != 4)
        return;
    const PointF q0 = Lerp(cubic[0], cubic[1], t);
    const PointF q1 = Lerp(cubic[1], cubic[2], t);
    const PointF q2 = Lerp(cubic[2], cubic[3], t);
    const PointF r0 = Lerp(q0, q1, t);
    const PointF r1 = Lerp(q1, q2, t);
    const PointF s = Lerp(r0, r1, t);
    first.assign({cubic[0], q0, r0, s});
    second.assign({s, r1, q2, cubic[3]});
}

void ConvertCubicBezierToQuadraticBezierAdaptive(std::vector<PointF>& points, int i, int depth)
{
    if (i < 0 || size_t(i) + 4 > points.size())
        return;
    auto at = [&](int k) -> PointF& { return points[size_t(i + k)]; };
    const Candidates c = ControlCandidates(at(0), at(1), at(2), at(3));
    // Only the two inner points change; the start and the end stay, so neighbouring pieces remain
    // joined.
    auto leaf = [&] {
        const PointF control = MidpointControl(c);
        at(2) = control;
        at(1) = control;
    };
    if (depth > kMaxCubicSplitDepth)
        return leaf();
    const float dx = c.qs.x - c.qe.x;
    const float dy = c.qs.y - c.qe.y;
    const double d = std::sqrt(double(dx * dx + dy * dy));
    // This is about 10.39 / d: up to d = 10.39 one quadratic is enough, up to about 83.1 the cubic
    // is halved, and beyond that its ends are cut off. A d of 0 gives infinity and so one
    // quadratic.
    const double a = kCloseEnoughNumerator / (d * kSqrt3);
    if (a >= 1)
        return leaf();
    const std::vector<PointF> working{at(0), at(1), at(2), at(3)};
    std::vector<PointF> first;
    std::vector<PointF> second;
    const auto insertBeforeEnd = [&](PointF p0, PointF p1, PointF p2) {
        points.insert(points.begin() + i + 3, {p0, p1, p2});
    };
    if (a >= kHalvingLimit) {
        SplitCubicBezierCurve(working, 0.5, first, second);
        const PointF c1 = MidpointControl(first);
        at(2) = c1;
        at(1) = c1;
        const PointF c2 = MidpointControl(second);
        insertBeforeEnd(second[0], c2, c2);
        return;
    }
    // Below the halving limit t stays under 0.5, so t / (1 - t) further down is a valid split
    // parameter. With d = 100, a is about 0.104, t about 0.469, and the tail starts at 0.531.
    const double t = std::pow(a, kEndPieceExponent);
    SplitCubicBezierCurve(working, 1 - t, first, second);
    const PointF c2 = MidpointControl(second);
    insertBeforeEnd(second[0], c2, c2);
    // A copy, because first is also an output: it would be overwritten before the split reads the
    // last point of its input.
    const std::vector<PointF> head = first;
    SplitCubicBezierCurve(head, t / (1 - t), first, second);
    const PointF c1 = MidpointControl(first);
    at(2) = c1;
    at(1) = c1;
    // The tail went in first, so the middle lands in front of it and ends at the tail's start.
    // That gives the recursion its four points in a row from i + 3.
    insertBeforeEnd(second[0], second[1], second[2]);
    ConvertCubicBezierToQuadraticBezierAdaptive(points, i + 3, depth + 1);
}

} // namespace QorSoftware::Lettering
