#pragma once
// Hoop types of the catalogue that the suite's rules look for.

namespace QorSoftware::Hoops {

// The maker's turnable hoop, for which the export always turns the design when the hoop
// is used rotated.
inline constexpr const char* kTurnSpecialHoopType = "QorTurnSpecial";

} // namespace QorSoftware::Hoops
