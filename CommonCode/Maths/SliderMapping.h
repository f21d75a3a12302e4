#pragma once
// Mapping between a slider position 0 ... 1000 and a value range with a neutral middle:
// 0 ... 450 covers min ... mid, the band 450 ... 550 stays within 0.001 of mid, and
// 550 ... 1000 covers mid ... max.
#include <functional>

namespace QorSoftware::Maths {

std::function<float(float)> MakeFn_0_1000_to_MinMidMax(float min, float mid, float max);

// The slider position whose mapped value is the value (bisection), or 500 when none is found.
float Convert_MinMidMax_to_0_1000(float min, float mid, float max, float value);

} // namespace QorSoftware::Maths
