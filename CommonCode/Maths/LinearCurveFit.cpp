/*
 * Fits a straight line to paired samples by least squares and returns it as a callable that owns
 * its two coefficients, so the samples need not outlive the call. Empty, unequal or near-singular
 * input returns an empty function, which callers must test for.
 */
#include "Maths/LinearCurveFit.h"

#include <cmath>
#include <iterator>

namespace QorSoftware::Maths {

std::function<float(float)> LinearCurveFit(std::vector<float>::const_iterator xFirst,
                                           std::vector<float>::const_iterator xLast,
                                           std::vector<float>::const_iterator yFirst,
                                           std::vector<float>::const_iterator yLast)
{
    const auto m = std::distance(xFirst, xLast);
    if (m <= 0 || m != std::distance(yFirst, yLast))
        return {};
    float sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (auto x = xFirst, y = yFirst; x != xLast; ++x, ++y) {
        // Each sum is rounded back to float at every step, which affects the result.
        sx = float(double(sx) + double(*x));
        sxx = float(double(sxx) + double(*x) * double(*x));
        sy = float(double(sy) + double(*y));
        sxy = float(double(sxy) + double(*x) * double(*y));
    }
    const float fm = float(m);
    const float d = fm * sxx - sx * sx;
    if (std::fabs(d) < kLinearFitSingular)
        return {};
    // The inverse of [[m, Sx], [Sx, Sxx]] applied to (Sy, Sxy).
    const float inv = 1.0f / d;
    // x = 0, 1, 2 and y = 1, 3, 5 give d = 6, a = 1, b = 2.
    const float a = inv * (sxx * sy - sx * sxy);
    const float b = inv * (-sx * sy + fm * sxy);
    return [a, b](float x) { return a + b * x; };
}

} // namespace QorSoftware::Maths
