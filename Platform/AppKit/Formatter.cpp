/*
 * Converts between numbers and localized text through one ICU format handle that is built late and
 * reused. Setters that affect the handle only mark it dirty; Rebuild runs before each use and
 * reopens it when it is dirty, absent or made for another locale. GetObjectValue is the strict
 * check of a finished text, while IsPartialStringValid only screens characters during typing.
 * Formatting a text value parses it first, and parsing formats the limits for its messages. Const
 * methods may replace the handle, so threads sharing a formatter need their own locking.
 */
#include "Platform/AppKit/Formatter.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <vector>

namespace QorPlatform::AppKit {

using Foundation::Value;

namespace {
// Symbols and patterns are short; a longer result is cut off by ICU and reported.
constexpr int32_t kMaxFormattedUnits = 512;
// Applies to the Decimal style without a pattern, until SetMaximumFractionDigits overrides it.
constexpr int kDefaultMaxFractionDigits = 3;

// A UTF-8 byte yields at most one UTF-16 unit, so the byte count plus a terminator is room enough.
// Malformed bytes become U+FFFD instead of failing the conversion.
std::u16string ToUtf16(const std::string& s)
{
    std::u16string out(s.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &length, s.data(), int32_t(s.size()),
                         0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(length);
    return out;
}

std::string ToUtf8(const UChar* s, int32_t length)
{
    // A UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair takes four bytes for its two
    // units.
    std::string out(std::size_t(length) * 3 + 1, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), int32_t(out.size()), &written, s, length, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(written);
    return out;
}

// The shortest digits that read back as the same double, in no locale: 0.1 gives "0.1". It is the
// fallback when ICU cannot format, and 32 characters hold the longest result.
std::string ShortNumber(double v)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// "de_DE.UTF-8@euro" -> "de_DE"; the C locale reads numbers the POSIX way.
std::string IcuLocaleName(const std::string& posix)
{
    // The suffix goes first so that "C.UTF-8" is also recognized as the C locale below.
    std::string name = posix.substr(0, posix.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "en_US_POSIX";
    return name;
}

UNumberFormatRoundingMode IcuRounding(RoundingMode m)
{
    switch (m) {
    case RoundingMode::Ceiling: return UNUM_ROUND_CEILING;
    case RoundingMode::Floor: return UNUM_ROUND_FLOOR;
    case RoundingMode::Down: return UNUM_ROUND_DOWN;
    case RoundingMode::Up: return UNUM_ROUND_UP;
    case RoundingMode::HalfDown: return UNUM_ROUND_HALFDOWN;
    case RoundingMode::HalfUp: return UNUM_ROUND_HALFUP;
    case RoundingMode::HalfEven: break;
    }
    // HalfEven arrives here, as would a value outside the enum.
    return UNUM_ROUND_HALFEVEN;
}
} // namespace

// Owns the ICU handle and keeps ICU types out of the header. Const methods can change it because
// constness does not pass through the unique_ptr.
struct NumberFormatter::Impl {
    UNumberFormat* format = nullptr;
    bool dirty = true;
    std::string builtLocale;
    ~Impl()
    {
        if (format)
            unum_close(format);
    }
};

NumberFormatter::NumberFormatter() : m_impl(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
NumberFormatter::~NumberFormatter() = default;

void NumberFormatter::SetNumberStyle(NumberStyle s)
{
    m_style = s;
    m_impl->dirty = true;
}

bool NumberFormatter::SetFormat(const std::string& pattern)
{
    const std::u16string p = ToUtf16(pattern);
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    // Opened only to test the pattern in the current locale, then closed, so a refused pattern
    // leaves the working handle and m_pattern untouched. An empty pattern is refused too, so a
    // pattern can be replaced but not cleared.
    UNumberFormat* trial = unum_open(UNUM_PATTERN_DECIMAL, reinterpret_cast<const UChar*>(p.data()), int32_t(p.size()),
                                     IcuLocaleName(Locale()).c_str(), &parse, &status);
    if (trial)
        unum_close(trial);
    if (U_FAILURE(status) || pattern.empty())
        return false;
    m_pattern = pattern;
    m_impl->dirty = true;
    return true;
}

void NumberFormatter::SetLocale(const std::string& locale)
{
    m_locale = locale;
    m_impl->dirty = true;
}

std::string NumberFormatter::Locale() const
{
    if (!m_locale.empty())
        return IcuLocaleName(m_locale);
    // A null second argument only queries the locale and changes nothing.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    return IcuLocaleName(numeric ? numeric : "C");
}

void NumberFormatter::SetRoundingMode(RoundingMode m)
{
    m_rounding = m;
    m_impl->dirty = true;
}

void NumberFormatter::SetMinimumFractionDigits(int n)
{
    // A negative count becomes 0, which is a real setting; the initial -1 means unset and cannot
    // be restored.
    m_minFraction = std::max(n, 0);
    m_impl->dirty = true;
}

void NumberFormatter::SetMaximumFractionDigits(int n)
{
    m_maxFraction = std::max(n, 0);
    m_impl->dirty = true;
}

void NumberFormatter::SetUsesGroupingSeparator(bool on)
{
    m_grouping = on;
    m_impl->dirty = true;
}

// Sets up the handle in layers: pattern or style first, then the explicit settings on top. On
// failure the handle stays null, callers fall back or refuse, and the next use tries again.
void NumberFormatter::Rebuild() const
{
    // The process's numeric locale may have changed since the last use.
    const std::string locale = Locale();
    if (!m_impl->dirty && m_impl->format && locale == m_impl->builtLocale)
        return;
    m_impl->builtLocale = locale;
    if (m_impl->format)
        unum_close(m_impl->format);
    m_impl->format = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // A pattern decides the layout alone; the style shapes the handle only without one.
    if (!m_pattern.empty()) {
        const std::u16string p = ToUtf16(m_pattern);
        UParseError parse{};
        m_impl->format = unum_open(UNUM_PATTERN_DECIMAL, reinterpret_cast<const UChar*>(p.data()), int32_t(p.size()),
                                   locale.c_str(), &parse, &status);
    } else {
        m_impl->format = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
        if (m_impl->format && m_style == NumberStyle::None)
            unum_setAttribute(m_impl->format, UNUM_MAX_FRACTION_DIGITS, 0);
        else if (m_impl->format)
            unum_setAttribute(m_impl->format, UNUM_MAX_FRACTION_DIGITS, kDefaultMaxFractionDigits);
        if (m_impl->format && m_style == NumberStyle::None)
            unum_setAttribute(m_impl->format, UNUM_GROUPING_USED, 0);
    }
    if (U_FAILURE(status) || !m_impl->format) {
        if (m_impl->format)
            unum_close(m_impl->format);
        m_impl->format = nullptr;
        return;
    }
    auto* f = m_impl->format;
    unum_setAttribute(f, UNUM_ROUNDING_MODE, IcuRounding(m_rounding));
    // ICU raises the maximum when the minimum exceeds it and lowers the minimum in the opposite
    // case, so the later maximum wins a conflict. A minimum of 2 alone shows 1.5 as "1.50".
    if (m_minFraction >= 0)
        unum_setAttribute(f, UNUM_MIN_FRACTION_DIGITS, m_minFraction);
    if (m_maxFraction >= 0)
        unum_setAttribute(f, UNUM_MAX_FRACTION_DIGITS, m_maxFraction);
    // Only switched off here, never on, so a pattern or the None style that has no grouping keeps
    // it that way.
    if (!m_grouping)
        unum_setAttribute(f, UNUM_GROUPING_USED, 0);
    // Strict parsing: misplaced grouping separators and trailing junk are refused.
    unum_setAttribute(f, UNUM_LENIENT_PARSE, 0);
    m_impl->dirty = false;
}

std::string NumberFormatter::Symbol(int symbol, const char* fallback) const
{
    Rebuild();
    if (!m_impl->format)
        return fallback;
    UChar buffer[16];
    UErrorCode status = U_ZERO_ERROR;
    // A symbol longer than the buffer reports an error and yields the fallback. One of exactly 16
    // units has no terminator, which is fine because ToUtf8 takes the length.
    const int32_t n = unum_getSymbol(m_impl->format, UNumberFormatSymbol(symbol), buffer, 16, &status);
    return U_SUCCESS(status) && n <= 16 ? ToUtf8(buffer, n) : fallback;
}

std::string NumberFormatter::DecimalSeparator() const { return Symbol(UNUM_DECIMAL_SEPARATOR_SYMBOL, "."); }

std::string NumberFormatter::GroupingSeparator() const { return Symbol(UNUM_GROUPING_SEPARATOR_SYMBOL, ","); }

std::string NumberFormatter::StringForObjectValue(const Value& v) const
{
    if (v.IsNil())
        return {};
    double d = v.AsDouble();
    // Text is held to the same rules as typed input, limits included; refused text is shown
    // unchanged.
    if (v.String()) {
        Value parsed;
        std::string error;
        if (!GetObjectValue(*v.String(), parsed, error))
            return *v.String();
        d = parsed.AsDouble();
    }
    Rebuild();
    // Infinities and NaN skip ICU and come out as to_chars writes them.
    if (!m_impl->format || !std::isfinite(d))
        return ShortNumber(d);
    UChar buffer[kMaxFormattedUnits];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = unum_formatDouble(m_impl->format, d, buffer, kMaxFormattedUnits, nullptr, &status);
    if (U_FAILURE(status) || n > kMaxFormattedUnits)
        return ShortNumber(d);
    return ToUtf8(buffer, n);
}

// Checks run from cheap to specific, and the first that fails sets the message. The value is
// written only on success, so a refusal leaves the caller's value as it was.
bool NumberFormatter::GetObjectValue(const std::string& text, Value& value, std::string& error) const
{
    error.clear();
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        if (m_blankIsNil) {
            value = Value();
            return true;
        }
        error = "A number is needed.";
        return false;
    }
    if (text.size() > kMaxParsedLength) {
        error = "The number is too long.";
        return false;
    }
    const std::string trimmed = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    Rebuild();
    if (!m_impl->format) {
        error = "The number format cannot be used.";
        return false;
    }
    const std::u16string u = ToUtf16(trimmed);
    int32_t position = 0;
    UErrorCode status = U_ZERO_ERROR;
    const double d = unum_parseDouble(m_impl->format, reinterpret_cast<const UChar*>(u.data()), int32_t(u.size()),
                                      &position, &status);
    // ICU stops at the first character it cannot use and still succeeds, so the whole text must be
    // consumed: "12abc" stops at 2 of 5. Both counts are UTF-16 units.
    if (U_FAILURE(status) || position != int32_t(u.size())) {
        error = "\xE2\x80\x9C" + trimmed + "\xE2\x80\x9D is not a valid number.";
        return false;
    }
    if (!std::isfinite(d)) {
        error = "The number is out of range.";
        return false;
    }
    // Judged by value and not by spelling, so "2.0" passes where the decimal separator is a point,
    // and "2.5" does not.
    if (!m_allowsFloats && d != std::trunc(d)) {
        error = "Whole numbers only.";
        return false;
    }
    // Both limits are inclusive.
    if (m_minimum && d < *m_minimum) {
        error = "The value must be at least " + StringForObjectValue(Value(*m_minimum)) + ".";
        return false;
    }
    if (m_maximum && d > *m_maximum) {
        error = "The value must be at most " + StringForObjectValue(Value(*m_maximum)) + ".";
        return false;
    }
    if (!m_allowsFloats || m_style == NumberStyle::None)
        value = Value(static_cast<long long>(d));
    else
        value = Value(d);
    return true;
}

// Accepts unfinished input such as "" or "-" that GetObjectValue would refuse, so it scans
// characters instead of parsing. Limits are not checked here, since a number may pass through
// smaller values while being typed.
bool NumberFormatter::IsPartialStringValid(const std::string& partial, std::string& error) const
{
    error.clear();
    if (partial.size() > kMaxParsedLength) {
        error = "The number is too long.";
        return false;
    }
    const std::string decimal = DecimalSeparator(), grouping = GroupingSeparator();
    bool seenDecimal = false;
    for (std::size_t i = 0; i < partial.size();) {
        const char c = partial[i];
        // A sign counts only as the very first byte.
        if ((c >= '0' && c <= '9') || c == ' ' || ((c == '-' || c == '+') && i == 0)) {
            ++i;
        } else if (!decimal.empty() && partial.compare(i, decimal.size(), decimal) == 0) {
            if (!m_allowsFloats || seenDecimal) {
                error = "\xE2\x80\x9C" + partial + "\xE2\x80\x9D is not a valid number.";
                return false;
            }
            seenDecimal = true;
            i += decimal.size();
        } else if (!grouping.empty() && partial.compare(i, grouping.size(), grouping) == 0) {
            i += grouping.size();
        } else if (!m_pattern.empty() && m_pattern.find(c) != std::string::npos && !(c == '#' || c == '0')) {
            ++i; // a literal of the pattern (a unit suffix)
        } else {
            error = "\xE2\x80\x9C" + partial + "\xE2\x80\x9D is not a valid number.";
            return false;
        }
    }
    return true;
}

} // namespace QorPlatform::AppKit
