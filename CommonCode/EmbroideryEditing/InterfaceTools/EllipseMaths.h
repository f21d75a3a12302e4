#pragma once
// Arc length on an ellipse, its split into points at equal arc length, the tangent
// direction and the inside test: the geometry of the Direve circle arrangement, where
// copies stay evenly spaced after the circle is stretched into an ellipse.
// Parameter t = 0 is the top of the ellipse and t grows clockwise on screen (y down).
#include "Fundamentals/CommonTypes.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

using AngleInRadians = float;

struct EllipseMaths {
    float a = 0.0f;  // horizontal radius
    float b = 0.0f;  // vertical radius
    float cx = 0.0f; // centre
    float cy = 0.0f;

    static constexpr float kHalfPi = 1.5707964f;
    static constexpr float kPi = 3.1415927f;
    static constexpr float kThreeHalfPi = 4.712389f;
    static constexpr float kTwoPi = 6.2831855f;

    // 4-point Gauss-Legendre over [lo, hi]; f is called four times, outer pair first.
    template <class F>
    static float CalculateIntegral(F&& f, float lo, float hi)
    {
        const float h = (hi - lo) * 0.5f;
        const float m = (lo + hi) * 0.5f;
        const float outer = f(m - 0.8611363f * h) + f(m + 0.8611363f * h);
        const float inner = f(m - 0.33998105f * h) + f(m + 0.33998105f * h);
        return h * (0.34785485f * outer + 0.65214515f * inner);
    }

    // Between two parameter angles, either order; angles outside [0, 2pi] count as the
    // nearest end. Integrated quarter by quarter, where the speed is smooth and monotonic.
    float GetArcLength(AngleInRadians from, AngleInRadians to) const;
    // count angles at equal arc length starting at the top; fewer than count when even the
    // sampled fallback (360 * precision samples) runs out.
    std::vector<float> SplitEllipse(int count, unsigned precision) const;
    // The direction of travel at t, in [0, 2pi): 0 at the top, pi/2 at the right end.
    float GetPerpendicularAngle(AngleInRadians t) const;
    // Inside or on the ellipse; false for every point when a radius is zero.
    bool PointInEllipse(CommonTypes::PointF p) const;
    // The point of parameter t.
    CommonTypes::PointF PointAt(AngleInRadians t) const;
};

} // namespace QorSoftware::EmbroideryEditing
