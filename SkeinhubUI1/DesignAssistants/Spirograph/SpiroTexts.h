#pragma once
// Length texts shared by the spirograph windows, and the unit marks a typed value may
// carry.
#include <string>

namespace QorSoftware::Spiro {

inline constexpr const char* kInchMark = "\"";
inline constexpr float kMmPerInch = 25.4f;

// Whole millimetres: "12 mm" / "12", or inches with two decimals and the inch mark.
std::string DisplayInt(int mm, bool units, bool metric);
// Millimetres with one decimal, or inches with three, the inch mark with units.
std::string DisplayValue(float mm, bool units, bool metric);
// Removes every occurrence of mark; true when there was one.
bool RemoveMark(std::string& text, const std::string& mark);
// The leading number of a box's text as an integer, 0 when it holds none, clamped into int.
int IntegerOfText(const std::string& text);
// The leading number of a box's text, 0 when it holds none or it is not finite.
double NumberOfText(const std::string& text);

} // namespace QorSoftware::Spiro
