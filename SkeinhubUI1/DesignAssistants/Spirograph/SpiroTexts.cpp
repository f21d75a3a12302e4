/*
 * Formats millimetre lengths for display and reads numbers back from typed text. Callers strip
 * unit marks with RemoveMark before parsing.
 */
#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroTexts.h"

#include "Platform/Foundation/Value.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace QorSoftware::Spiro {

namespace {
std::string Printed(const char* format, double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}
} // namespace

// In inches, 100 mm becomes 100 / 25.4 = 3.937 and is shown as 3.94.
std::string DisplayInt(int mm, bool units, bool metric)
{
    if (metric)
        return std::to_string(mm) + (units ? " mm" : "");
    return Printed("%.2f", double(mm) / kMmPerInch) + (units ? kInchMark : "");
}

std::string DisplayValue(float mm, bool units, bool metric)
{
    if (metric)
        return Printed("%.1f", double(mm)) + (units ? " mm" : "");
    return Printed("%.3f", double(mm) / kMmPerInch) + (units ? kInchMark : "");
}

bool RemoveMark(std::string& text, const std::string& mark)
{
    bool found = false;
    // The search restarts from the beginning after each removal. The mark must not be empty,
    // because an empty one is found on every pass and the loop would not end.
    for (size_t at; (at = text.find(mark)) != std::string::npos;) {
        text.erase(at, mark.size());
        found = true;
    }
    return found;
}

double NumberOfText(const std::string& text)
{
    const double v = QorPlatform::Foundation::Value(text).AsDouble();
    return std::isfinite(v) ? v : 0.0;
}

int IntegerOfText(const std::string& text)
{
    // Converting a double outside the range of int is undefined, so the limits are tested first.
    // Fractions are cut: 12.7 gives 12.
    const double v = NumberOfText(text);
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

} // namespace QorSoftware::Spiro
