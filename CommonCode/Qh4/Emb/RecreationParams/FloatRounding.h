#pragma once
// Rounding half away from zero in single precision (v + 0.5f truncated), as the
// decoration generators round float points; it differs from the double rule for
// values just below one half.
#include "Maths/Rounding.h"

#include <cstdint>

namespace QorSoftware::Qh4::RecreationParams {

inline int32_t RoundHalfAwayFromZeroF(float v)
{
    if (!(v == v))
        return 0;
    return v > 0 ? Maths::TruncateToInt(double(v + 0.5f)) : -Maths::TruncateToInt(double(0.5f - v));
}

} // namespace QorSoftware::Qh4::RecreationParams
