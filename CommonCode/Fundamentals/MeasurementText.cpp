#include "Fundamentals/MeasurementText.h"

#include "Fundamentals/TextConversions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

namespace QorSoftware {

namespace {

std::locale UserLocale()
{
    try {
        return std::locale("");
    } catch (const std::exception&) {
        return std::locale::classic(); // the environment names a locale that is not installed
    }
}

// Stream extraction: leading white space skipped, the longest numeric prefix taken.
double ToFloat(std::wstring text, wchar_t separator)
{
    std::wistringstream in;
    if (separator != 0) {
        for (auto& c : text)
            if (c == separator)
                c = L'.';
        in.imbue(std::locale::classic());
    } else {
        in.imbue(UserLocale());
    }
    in.str(text);
    double value = 0;
    if (!(in >> value)) {
        // A number beyond the range of a double is refused with the largest value in
        // its place: it reads as infinite, which callers treat as unreadable text.
        if (std::fabs(value) == std::numeric_limits<double>::max())
            return std::copysign(std::numeric_limits<double>::infinity(), value);
        return 0;
    }
    return value;
}

bool NonZero(double v) { return std::fabs(v) > 1e-8 * std::fabs(v); }

// Half away from zero through a 32-bit integer, in single precision; out-of-range
// values saturate rather than convert undefined.
std::int32_t RoundToInt32(float x)
{
    if (std::isnan(x))
        return 0;
    const float shifted = x > 0 ? x + 0.5f : 0.5f - x;
    if (!(shifted < 2147483648.0f))
        return x > 0 ? INT32_MAX : INT32_MIN;
    const auto whole = static_cast<std::int32_t>(shifted);
    return x > 0 ? whole : -whole;
}

float RoundAtScale(float value, float scale) { return static_cast<float>(RoundToInt32(value * scale)) / scale; }

// "%g" without the C library's locale, which may hold another separator.
std::wstring FormatG(float value, wchar_t decimalPoint)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 6);
    std::wstring out = makeWString(std::string(text, end.ptr));
    for (auto& c : out)
        if (c == L'.')
            c = decimalPoint;
    return out;
}

} // namespace

double ParseMeasurementText(const wchar_t* text, signed char& unit, wchar_t decimalSeparator)
{
    const std::wstring all = text != nullptr ? text : L"";
    unit = -1;
    if (all.find(L"mm") != std::wstring::npos)
        unit = 1;
    if (all.find(L'"') != std::wstring::npos)
        unit = 0;

    std::wstring wholeText = all;
    double fraction = 0;
    const size_t bar = all.find_first_of(L"/\\\u00F7");
    if (bar != std::wstring::npos) {
        const std::wstring left = all.substr(0, bar);
        const double n = ToFloat(left, decimalSeparator);
        const double d = ToFloat(all.substr(bar + 1), decimalSeparator);
        if (NonZero(n) && NonZero(d)) {
            wholeText.clear();
            const double q = n / d;
            const size_t space = left.rfind(L' ');
            if (space == std::wstring::npos) {
                fraction = q;
            } else {
                wholeText = left.substr(0, space);
                const double m = ToFloat(left.substr(space + 1), decimalSeparator);
                if (NonZero(m)) {
                    fraction = m / d;
                } else {
                    wholeText.clear();
                    fraction = q;
                }
            }
        }
    }
    const double w = ToFloat(wholeText, decimalSeparator);
    return w >= 0 ? w + fraction : w - fraction;
}

double ParseMeasurementTextAsMm(const wchar_t* text, bool unitlessIsMm, wchar_t decimalSeparator)
{
    signed char unit = -1;
    const double value = ParseMeasurementText(text, unit, decimalSeparator);
    if (unit == 1 || (unit == -1 && unitlessIsMm))
        return value;
    return value * 25.4;
}

namespace Localization {

std::wstring MeasurementGetValueString(float mm, bool metric, bool precise, bool both)
{
    return MeasurementGetValueString(mm, metric, precise, both, UserLocale());
}

std::wstring MeasurementGetValueString(float mm, bool metric, bool precise, bool both, const std::locale& locale)
{
    static const float kScales[] = {1.0f, 10.0f, 100.0f, 1000.0f};
    const float mmShown = RoundAtScale(mm, kScales[precise ? 1 : 0]);
    const float inchShown = RoundAtScale(mm / 25.4f, kScales[precise ? 3 : 2]);
    const wchar_t point = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    const std::wstring mmText = FormatG(mmShown, point) + L" mm";
    const std::wstring inchText = FormatG(inchShown, point) + L"\"";
    if (!both)
        return metric ? mmText : inchText;
    return metric ? mmText + L" (" + inchText + L")" : inchText + L" (" + mmText + L")";
}

} // namespace Localization

} // namespace QorSoftware
