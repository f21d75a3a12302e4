/*
 * Measures arcs of an ellipse and places points at equal distances along it. Angles are the
 * parameter of PointAt, shifted by three quarter turns: 0 lies at (cx, cy - b) and a quarter turn
 * at (cx + a, cy). SplitEllipse rests on GetArcLength, which integrates the speed of that same
 * curve, so the shift must stay alike in each method.
 */
#include "EmbroideryEditing/InterfaceTools/EllipseMaths.h"

#include "Maths/RootFinding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

namespace {
// 0.001 degree: the bisection bracket at which a split angle is taken.
constexpr float kSplitAngleTolerance = 1.7453292e-5f;
// Enough for the tolerance: halving a full turn 19 times already brings the bracket below it.
constexpr unsigned kSplitIterations = 30;
// Radii closer than this make a circle, split without root finding.
constexpr double kCircleTolerance = 0.01;
constexpr unsigned kSamplesPerPrecision = 360;
} // namespace

// Both angles are held to one turn and sorted, so the length does not depend on their order and an
// arc cannot run past the full turn. It is summed by quarters, within each of which the speed only
// rises or only falls.
float EllipseMaths::GetArcLength(AngleInRadians from, AngleInRadians to) const
{
    from = std::clamp(from, 0.0f, kTwoPi);
    to = std::clamp(to, 0.0f, kTwoPi);
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    const auto speed = [this](float t) {
        const float s = a * std::sin(t + kThreeHalfPi);
        const float c = b * std::cos(t + kThreeHalfPi);
        return std::sqrt(s * s + c * c);
    };
    static constexpr float kQuarters[5] = {0.0f, kHalfPi, kPi, kThreeHalfPi, kTwoPi};
    float length = 0.0f;
    for (int q = 0; q < 4; ++q) {
        const float l = std::max(lo, kQuarters[q]);
        const float h = std::min(hi, kQuarters[q + 1]);
        if (h > l)
            length += CalculateIntegral(speed, l, h);
    }
    return length;
}

// Returns the angles that cut the perimeter into equal lengths: perimeter 400 and count 8 aim at
// 0, 50, 100 up to 350. Length grows with the angle, so bisection can find each one; if a single
// one is missing, the whole list is rebuilt by sampling. The precision matters only there.
std::vector<float> EllipseMaths::SplitEllipse(int count, unsigned precision) const
{
    std::vector<float> angles;
    if (count <= 0)
        return angles;
    if (std::fabs(double(a) - double(b)) < kCircleTolerance) {
        angles.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            angles.push_back(float(i) * kTwoPi / float(count));
        return angles;
    }
    const float perimeter = GetArcLength(0.0f, kTwoPi);
    const float step = perimeter / float(count);
    angles.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const float target = float(i) * step;
        const auto r = Maths::BisectPure([&](float t) { return GetArcLength(0.0f, t) - target; }, 0.0f, kTwoPi,
                                         kSplitIterations,
                                         [](float width, float) { return width < kSplitAngleTolerance; },
                                         [](float, float) { return false; });
        if (r.found)
            angles.push_back(r.x);
    }
    if (angles.size() == size_t(count))
        return angles;

    // Sampled fallback: the sample nearest each multiple of the step.
    angles.assign(1, 0.0f);
    // Precision 2 gives 720 samples, half a degree apart. One sample adds at most one angle, so a
    // low precision can yield fewer than count, and 0 leaves just the first.
    const unsigned long samples = (unsigned long)kSamplesPerPrecision * precision;
    float previousAngle = 0.0f, previousLength = 0.0f;
    float target = step;
    for (unsigned long j = 0; j < samples && angles.size() < size_t(count); ++j) {
        const float t = float(j) * kTwoPi / float(samples);
        const float s = GetArcLength(0.0f, t);
        if (s > target) {
            // Takes the closer neighbour: for target 50 between lengths 48 and 51, the later
            // sample.
            angles.push_back(std::fabs(previousLength - target) > std::fabs(s - target) ? t : previousAngle);
            target += step;
        }
        previousAngle = t;
        previousLength = s;
    }
    return angles;
}

// The angle of the derivative of PointAt, the direction in which the curve runs at t, brought into
// the range from 0 to a full turn.
float EllipseMaths::GetPerpendicularAngle(AngleInRadians t) const
{
    const float s = std::sin(t + kThreeHalfPi);
    const float c = std::cos(t + kThreeHalfPi);
    float angle = std::atan2(c * b, -(s * a));
    while (angle < 0.0f)
        angle += kTwoPi;
    return angle;
}

bool EllipseMaths::PointInEllipse(CommonTypes::PointF p) const
{
    // A zero radius would divide by zero; such an ellipse holds no point.
    if (a == 0.0f || b == 0.0f)
        return false;
    const double x = (double(p.x) - double(cx)) / double(a);
    const double y = (double(p.y) - double(cy)) / double(b);
    // The edge counts as inside, and squaring makes the sign of a radius irrelevant.
    return x * x + y * y <= 1.0;
}

CommonTypes::PointF EllipseMaths::PointAt(AngleInRadians t) const
{
    return {cx + a * std::cos(t + kThreeHalfPi), cy + b * std::sin(t + kThreeHalfPi)};
}

} // namespace QorSoftware::EmbroideryEditing
