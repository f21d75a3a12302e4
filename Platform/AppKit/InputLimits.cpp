/*
 * Passes a finite value within the limits through unchanged; otherwise logs and returns the nearer
 * limit, or, for not a number, the fallback exactly as given.
 */
#include "Platform/AppKit/InputLimits.h"

#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

double ClampedWithLog(double value, double lo, double hi, double fallback, const char* what)
{
    if (std::isfinite(value) && value >= lo && value <= hi)
        return value;
    const double c = std::isnan(value) ? fallback : std::clamp(value, lo, hi);
    Foundation::Log("%s %g clamped to %g\n", what, value, c);
    return c;
}

} // namespace QorPlatform::AppKit
