/*
 * Maps slider positions 0 to 1000 piecewise onto a value range, and inverts that mapping by
 * bisection on the mapped value minus the wanted one.
 */
#include "Maths/SliderMapping.h"

#include "Maths/RootFinding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Maths {

namespace {

struct MinMidMaxFn {
    float mid, min, max;
    float operator()(float v) const
    {
        v = std::clamp(v, 0.0f, 1000.0f);
        const float lo = mid - 0.001f, hi = mid + 0.001f;
        // The band meets the outer parts at lo and hi, so the mapping has no jump: 450 gives mid -
        // 0.001 and 500 gives mid.
        if (v >= 450.0f && v <= 550.0f)
            return lo + std::clamp((v - 450.0f) / 100.0f, 0.0f, 1.0f) * (hi - lo);
        if (v < 450.0f)
            return min + std::clamp(v / 450.0f, 0.0f, 1.0f) * (lo - min);
        return hi + std::clamp((v - 550.0f) / 450.0f, 0.0f, 1.0f) * (max - hi);
    }
};

} // namespace

std::function<float(float)> MakeFn_0_1000_to_MinMidMax(float min, float mid, float max)
{
    return MinMidMaxFn{mid, min, max};
}

float Convert_MinMidMax_to_0_1000(float min, float mid, float max, float value)
{
    const MinMidMaxFn mapping{mid, min, max};
    // The width halves from 1000, so the eleventh midpoint sees 1000 / 1024, about 0.98, and stops
    // the search within the 20 iterations.
    const BisectionTest stop = [](float width, float) { return std::fabs(width) < 1.0f; };
    const BisectionTest accept = [](float width, float) { return std::fabs(width) < 5.0f; };
    const BisectionRootResult r =
        FindRootByBisectionMethod([&](float x) { return mapping(x) - value; }, 0.0f, 1000.0f, 20, stop, accept);
    return r.found ? r.x : 500.0f;
}

} // namespace QorSoftware::Maths
