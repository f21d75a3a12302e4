#pragma once
// Hoop types of the catalogue that the suite's rules look for.

namespace QorSoftware::Hoops {

// The maker's turnable hoop, for which the export always turns the design when the hoop
// is used rotated.
inline constexpr const char* kTurnSpecialHoopType = "QorTurnSpecial";

// The multi-position hoop types over which a design is laid in several hoopings: the
// five of the suite's own range and another maker's turnable hoop, in two sets by where
// their positions lie. One list for the suite.
inline constexpr const wchar_t* kSideBySideMultiPositionHoopTypes[] = {L"Multipart", L"MultipartLarge"};
inline constexpr const wchar_t* kStackedMultiPositionHoopTypes[] = {L"MultipartMaxi", L"MultipartMega",
                                                                   L"MultipartGiga", L"TurnableMultipart"};
// Both sets, side by side first.
inline constexpr const wchar_t* kMultiPositionHoopTypes[] = {L"Multipart",     L"MultipartLarge", L"MultipartMaxi",
                                                            L"MultipartMega", L"MultipartGiga",  L"TurnableMultipart"};

} // namespace QorSoftware::Hoops
