/*
 * Replaces an unusable number by a fallback or the nearest limit and logs the change.
 */
#include "Platform/AppKit/Clamping.h"

#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

double ClampedSetting(double value, double low, double high, double fallback, const char* setting, const std::string& owner)
{
    const double out = std::isnan(value) ? fallback : std::clamp(value, low, high);
    // NaN equals nothing, so replacing it is logged too.
    if (!(out == value))
        Foundation::Log("%s of '%s': %g is out of range; %g used\n", setting, owner.c_str(), value, out);
    return out;
}

} // namespace QorPlatform::AppKit
