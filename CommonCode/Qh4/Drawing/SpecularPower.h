#pragma once
// The specular term of the shaded thread, s to a whole power, rounded to float. The plain
// form goes through the library pow; the fast one multiplies and gives the same float:
// where the product's error bound straddles a float rounding point it asks pow.
#include <cmath>
#include <cstdint>

namespace QorSoftware::Qh4::Drawing {

inline float SpecularPowerPlain(float s, int32_t power) { return float(std::pow(double(s), double(power))); }

// Powers the multiplication takes; the materials use 8 to 128.
inline constexpr int32_t kSpecularPowerMultiplied = 1024;
// The products' relative error grows to about 2 x power x 2^-53 (2^-42 at 1024), the
// library pow's is below 2^-52: both lie within this relative distance of the exact power.
inline constexpr double kSpecularPowerErrorBound = 0x1p-40;
// Products outside this range may have left double's full precision (or its range).
inline constexpr double kSpecularPowerSmallest = 0x1p-900, kSpecularPowerLargest = 0x1p900;

inline float SpecularPower(float s, int32_t power)
{
    if (power < 1 || power > kSpecularPowerMultiplied || !(s > 0) || !std::isfinite(s))
        return SpecularPowerPlain(s, power);
    double base = double(s), product = 1;
    for (uint32_t p = uint32_t(power);;) {
        if (p & 1)
            product *= base;
        p >>= 1;
        if (!p)
            break;
        base *= base;
    }
    if (!(product >= kSpecularPowerSmallest && product <= kSpecularPowerLargest))
        return SpecularPowerPlain(s, power);
    const float low = float(product * (1 - kSpecularPowerErrorBound)), high = float(product * (1 + kSpecularPowerErrorBound));
    return low == high ? low : SpecularPowerPlain(s, power);
}

} // namespace QorSoftware::Qh4::Drawing
