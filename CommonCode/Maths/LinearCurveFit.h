#pragma once
// The least-squares straight line y = a + b x through pairs of floats, in single
// precision (each product formed in double, each running sum rounded to float).
#include <functional>
#include <vector>

namespace QorSoftware::Maths {

// Below this the determinant counts as zero: no line.
constexpr float kLinearFitSingular = 1e-8f;

// Empty for no pairs, ranges of different lengths or a degenerate fit.
std::function<float(float)> LinearCurveFit(std::vector<float>::const_iterator xFirst,
                                           std::vector<float>::const_iterator xLast,
                                           std::vector<float>::const_iterator yFirst,
                                           std::vector<float>::const_iterator yLast);

} // namespace QorSoftware::Maths
