/*
 * Turns lengths in millimetres into localized texts in millimetres, inches or both. The formatter
 * type selects the unit and the precision, and each value is rounded before it is formatted. The
 * texts are looked up by key in the program's strings, with the English table as fallback. Values,
 * tool tips and range errors share the same rounding helpers, so they agree on precision.
 */
#include "GeometryDrawing/MeasurementFormat.h"

#include "Localization/ProgramStrings.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/StringFormat.h"

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::Foundation::LocalizedStringWithFormat;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueArray;

namespace {
// The first two factors are for millimetres and the last two for inches: whole or tenths,
// hundredths or thousandths.
constexpr float kFactors[4] = {1.0f, 10.0f, 100.0f, 1000.0f};

// A program that carries no table of its own still shows English texts, never keys.
std::string Text(const char* key, const ValueArray& arguments)
{
    const auto& english = MeasurementStringsEnglish();
    const auto found = english.find(key);
    // A key that is missing from the English table gives an empty fallback.
    const std::string fallback = found == english.end() ? std::string() : found->second;
    return LocalizedStringWithFormat(Localization::ProgramLocalizedString(key, fallback, kMeasurementStringsTable),
                                     arguments);
}

// Converts first and rounds after, so the rounding is to steps of an inch. With factor 100, 10 mm
// is 0.3937 and becomes 0.39.
float ToInches(float mm, int32_t type) { return RoundToFactor(mm / kMmPerInch, InchFactor(type)); }
float ToMm(float mm, int32_t type) { return RoundToFactor(mm, MillimetreFactor(type)); }

// The limit line of a tool tip: its value in both units.
std::string LimitLine(const char* mmKey, const char* inchKey, float limitMm, int32_t type)
{
    // Both keys get the same arguments, millimetres first. The inch text swaps them through its
    // numbered placeholders, so the order here must not depend on the unit.
    return Text(IsInchFormatter(type) ? inchKey : mmKey,
                {Value(double(ToMm(limitMm, type))), Value(double(ToInches(limitMm, type)))});
}
} // namespace

const std::map<std::string, std::string>& MeasurementStringsEnglish()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A translation may reorder the numbered placeholders but must keep their
    // numbers.
    static const std::map<std::string, std::string> texts{
        {"MmValue", "%g mm"},
        {"InchValue", "%g\""},
        {"MmInchValue", "%1$g mm (%2$g\")"},
        {"InchMmValue", "%2$g\" (%1$g mm)"},
        {"TipMinimumMm", "Minimum: %1$g mm (%2$g\")"},
        {"TipMinimumInch", "Minimum: %2$g\" (%1$g mm)"},
        {"TipMaximumMm", "Maximum: %1$g mm (%2$g\")"},
        {"TipMaximumInch", "Maximum: %2$g\" (%1$g mm)"},
        {"RangeErrorMm", "\xE2\x80\x9C%1$@\xE2\x80\x9D" " is out of range: enter a length from %2$g mm to %3$g mm."},
        {"RangeErrorInch", "\xE2\x80\x9C%1$@\xE2\x80\x9D" " is out of range: enter a length from %2$g\" to %3$g\"."},
    };
    return texts;
}

// Only the lowest bit counts, so the index is 0 or 1 whatever other flags are set.
float MillimetreFactor(int32_t type) { return kFactors[type & 1]; }
// Setting bit 1 moves the index to the inch half of the table: 0 becomes 2 (factor 100) and 1
// becomes 3 (factor 1000).
float InchFactor(int32_t type) { return kFactors[(type & 1) | 2]; }

float RoundToFactor(float x, float factor)
{
    // The factor is the number of steps per unit and must not be zero. With factor 10, 12.34
    // becomes 123.4, then 123, then 12.3; halves go away from zero, so -1.25 becomes -1.3.
    return float(Maths::RoundHalfAwayFromZeroSingle(x * factor)) / factor;
}

std::string QorMeasurementGetValueString(float valueMm, MmFormatterType type, bool bothUnits)
{
    if (bothUnits)
        return Text(IsInchFormatter(type) ? "InchMmValue" : "MmInchValue",
                    {Value(double(ToMm(valueMm, type))), Value(double(ToInches(valueMm, type)))});
    if (IsInchFormatter(type))
        return Text("InchValue", {Value(double(ToInches(valueMm, type)))});
    return Text("MmValue", {Value(double(ToMm(valueMm, type)))});
}

std::string QorMeasurementGetTooltipString(float valueMm, MmFormatterType type, float minMm, float maxMm)
{
    // The inch value comes from the millimetres as already rounded.
    const float mm = ToMm(valueMm, type);
    // The first line shows the unit that the formatter does not use. With factors 1 and 100, 1.4
    // mm is first rounded to 1 mm and so shows 0.04", where the unrounded value would give 0.06".
    std::string tip = IsInchFormatter(type) ? Text("MmValue", {Value(double(mm))})
                                            : Text("InchValue", {Value(double(ToInches(mm, type)))});
    // The limits are converted from their unrounded millimetres, unlike the value above. Each line
    // brings its own line break in front, so leaving one out leaves no blank line.
    if ((type & MmFormatterNoMinimum) == 0)
        tip += "\n" + LimitLine("TipMinimumMm", "TipMinimumInch", minMm, type);
    if ((type & MmFormatterNoMaximum) == 0)
        tip += "\n" + LimitLine("TipMaximumMm", "TipMaximumInch", maxMm, type);
    return tip;
}

std::string QorGetMeasurementStringError(const std::string& text, MmFormatterType type, float minMm, float maxMm)
{
    // Only builds the message, with the text as given and the limits in the formatter's unit.
    // Whether the length is out of range is for the caller to decide.
    if (IsInchFormatter(type))
        return Text("RangeErrorInch",
                    {Value(text), Value(double(ToInches(minMm, type))), Value(double(ToInches(maxMm, type)))});
    return Text("RangeErrorMm", {Value(text), Value(double(ToMm(minMm, type))), Value(double(ToMm(maxMm, type)))});
}

} // namespace QorSoftware::EmbroideryEditing
