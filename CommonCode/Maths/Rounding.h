#pragma once
// Rounding half away from zero, the engine's one rule for float-to-integer points:
// v > 0 gives trunc(v + 0.5), otherwise -trunc(0.5 - v). Values beyond the int range
// saturate and NaN gives 0, so corrupt coordinates cannot make the conversion undefined.
#include <cstdint>

namespace QorSoftware::Maths {

namespace detail {
// In the arithmetic of F: the sum v + 0.5 rounds as F does.
template <class F> int32_t RoundHalfAwayIn(F v) noexcept
{
    if (!(v == v))
        return 0;
    const F r = v > 0 ? v + F(0.5) : F(0.5) - v;
    if (!(r < F(2147483648.0)))
        return v > 0 ? INT32_MAX : INT32_MIN;
    const int32_t t = static_cast<int32_t>(r);
    return v > 0 ? t : -t;
}
} // namespace detail

inline int32_t RoundHalfAwayFromZero(double v) noexcept { return detail::RoundHalfAwayIn(v); }

// The same rule worked in single precision (x + 0.5f rounds as a float does), for the
// user-interface texts that fix it so.
inline int32_t RoundHalfAwayFromZeroSingle(float v) noexcept { return detail::RoundHalfAwayIn(v); }

// Truncation toward zero with the same saturation.
inline int32_t TruncateToInt(double v) noexcept
{
    if (!(v == v))
        return 0;
    if (!(v < 2147483648.0))
        return INT32_MAX;
    if (!(v > -2147483649.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Truncation toward zero as the processor converts: NaN and values outside the int
// range give INT32_MIN (its "integer indefinite"), never undefined behaviour.
inline int32_t TruncateAsProcessor(double v) noexcept
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace QorSoftware::Maths
