#pragma once
// The view scales (view pixels per design unit) at which the canvas's pointer tests
// work: outside them a tolerance of a few pixels means nothing in design units.
#include <cmath>

namespace QorSoftware::VodApp {

inline constexpr float kLeastUsableViewScale = 1e-3f;
inline constexpr float kGreatestUsableViewScale = 1e4f;

inline bool IsUsableViewScale(float s)
{
    return std::isfinite(s) && s >= kLeastUsableViewScale && s <= kGreatestUsableViewScale;
}

} // namespace QorSoftware::VodApp
