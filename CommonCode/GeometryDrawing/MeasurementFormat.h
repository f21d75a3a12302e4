#pragma once
// How a length field shows a length: in millimetres or inches, with one more decimal
// or not, and the texts of its value, its tool tip and its range error. Lengths are
// single-precision millimetres; the texts come from the running program's strings
// table "QorMeasurementEditHelper" and use the numeric locale's decimal point.
#include <cstdint>
#include <map>
#include <string>

namespace QorSoftware::EmbroideryEditing {

enum MmFormatterType : int32_t {
    MmFormatterHiPrecision = 1,     // tenths of millimetres, thousandths of inches
    MmFormatterInches = 2,          // the field shows inches
    MmFormatterNoMinimum = 0x10000000, // the tool tip leaves out its minimum line
    MmFormatterNoMaximum = 0x20000000, // and its maximum line
};

inline constexpr const char* kMeasurementStringsTable = "QorMeasurementEditHelper";
// One inch, as every conversion of lengths between the units uses it.
inline constexpr float kMmPerInch = 25.4f;

inline MmFormatterType QorMakeFormatter(bool hiPrecision, bool isMetric, bool noMinimum, bool noMaximum)
{
    int32_t t = isMetric ? (hiPrecision ? 1 : 0) : (hiPrecision ? 3 : 2);
    if (noMinimum)
        t |= MmFormatterNoMinimum;
    if (noMaximum)
        t |= MmFormatterNoMaximum;
    return MmFormatterType(t);
}

inline MmFormatterType QorMakeHiFormatter(bool isMetric) { return QorMakeFormatter(true, isMetric, false, false); }

inline bool IsInchFormatter(int32_t type) { return (type & MmFormatterInches) != 0; }
// The factors a shown value is rounded to: 1 or 10 for millimetres, 100 or 1000 for inches.
float MillimetreFactor(int32_t type);
float InchFactor(int32_t type);
// round(x × factor) / factor, halves away from zero, in single precision.
float RoundToFactor(float x, float factor);

// The English texts of the table, for the programs to install while they start. Both
// units' texts always receive millimetres first, inches second.
const std::map<std::string, std::string>& MeasurementStringsEnglish();

// The length as display text, in the field's unit or in both.
std::string QorMeasurementGetValueString(float valueMm, MmFormatterType type, bool bothUnits);
// The tool tip of a length field: the value in the other unit, then the limits.
std::string QorMeasurementGetTooltipString(float valueMm, MmFormatterType type, float minMm, float maxMm);
// The text shown when a typed value lies outside the limits.
std::string QorGetMeasurementStringError(const std::string& text, MmFormatterType type, float minMm, float maxMm);

} // namespace QorSoftware::EmbroideryEditing
