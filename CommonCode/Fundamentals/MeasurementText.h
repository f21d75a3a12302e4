#pragma once
// Lengths as users type and read them, in millimetres or inches: a number, a simple
// fraction, or a whole number followed by a fraction, with an optional unit mark
// ("mm" or the inch mark '"'). Never fails: text without a number reads as 0.
#include <locale>
#include <string>

namespace QorSoftware {

// The value in the unit the text names. unit is -1 when it names none, 1 for
// millimetres, 0 for inches (the inch mark wins when both occur). A decimalSeparator
// of 0 reads numbers in the user's locale; any other character stands for '.'.
double ParseMeasurementText(const wchar_t* text, signed char& unit, wchar_t decimalSeparator);

// Millimetres; a text without a unit is in millimetres when unitlessIsMm is set,
// otherwise in inches.
double ParseMeasurementTextAsMm(const wchar_t* text, bool unitlessIsMm, wchar_t decimalSeparator);

namespace Localization {
// "12 mm", "0.49\"", or both units with the user's first ("12 mm (0.49\")"); precise
// shows tenths of millimetres and thousandths of inches. Single precision throughout,
// halves rounded away from zero, the user's decimal separator.
std::wstring MeasurementGetValueString(float mm, bool metric, bool precise, bool both);
// The same with the decimal separator of the given locale; the classic locale gives
// text that reads the same everywhere (settings stored in designs).
std::wstring MeasurementGetValueString(float mm, bool metric, bool precise, bool both, const std::locale& locale);
} // namespace Localization

} // namespace QorSoftware
