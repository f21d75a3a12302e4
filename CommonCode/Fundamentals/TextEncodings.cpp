/*
 * Converts text between UTF-8, code points and UTF-16 units held in wide strings, and adds case
 * mapping, replacing, log escaping, formatting and sort keys. Conversions between UTF-8 and UTF-16
 * pass through code points, so surrogate pairs are joined or split as whole characters. The case
 * functions all go through MapCase, which takes and returns UTF-8 but works in ICU's 16-bit units.
 * No state is shared between calls.
 */
#include "Fundamentals/TextEncodings.h"

#include <cwchar>
#include <vector>

#include <unicode/ustring.h>
#include <unicode/utypes.h>

namespace QorSoftware {

std::wstring Utf8ToUtf16(const std::string& text)
{
    // MakeUtf16 splits code points above 0xFFFF: U+1F600 becomes 0xD83D (0x7D + 0xD7C0) and 0xDE00
    // (0xDC00 | 0x200). Each unit then fills one wide element.
    const auto units = MakeUtf16(ExpandUtf8<unsigned int, char>(text));
    return std::wstring(units.begin(), units.end());
}

std::wstring Utf8ToUtf16(const char* text)
{
    if (text == nullptr)
        return {};
    return Utf8ToUtf16(std::string(text));
}

std::string Utf16ToUtf8(const wchar_t* text)
{
    std::string out;
    // Pairs must be joined before encoding; AppendUtf8 would otherwise write each surrogate as a
    // three-byte form of its own, which strict UTF-8 readers refuse.
    for (wchar_t c : ExpandUtf16<wchar_t, wchar_t>(text))
        AppendUtf8(static_cast<unsigned int>(c), out);
    return out;
}

std::string makeNSString(const wchar_t* text) { return MakeUtf8<char, wchar_t>(text); }

namespace {

// ICU's own UTF-8 reader is strict, which is the rejection the case mappings promise.
enum class CaseMap { Upper, Lower };

// Each conversion runs twice: a call without a buffer reports the length needed, then a second
// fills a buffer of that size. The mapped text is measured separately because its length can
// change, as when one sharp s uppercases to SS.
std::string MapCase(const std::string& utf8, CaseMap map, const char* locale)
{
    if (utf8.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length16 = 0;
    u_strFromUTF8(nullptr, 0, &length16, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    // The measuring call normally ends in U_BUFFER_OVERFLOW_ERROR, so only other failures count.
    // The status is reset before the next call because ICU functions return at once when it
    // already holds a failure.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    std::vector<UChar> source(static_cast<size_t>(length16) + 1);
    status = U_ZERO_ERROR;
    u_strFromUTF8(source.data(), static_cast<int32_t>(source.size()), nullptr, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status))
        return {};

    auto apply = [&](UChar* dest, int32_t capacity, UErrorCode* err) {
        return map == CaseMap::Upper ? u_strToUpper(dest, capacity, source.data(), length16, locale, err)
                                     : u_strToLower(dest, capacity, source.data(), length16, locale, err);
    };
    status = U_ZERO_ERROR;
    const int32_t mappedLength = apply(nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    std::vector<UChar> mapped(static_cast<size_t>(mappedLength) + 1);
    status = U_ZERO_ERROR;
    apply(mapped.data(), static_cast<int32_t>(mapped.size()), &status);
    if (U_FAILURE(status))
        return {};

    int32_t length8 = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length8, mapped.data(), mappedLength, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    std::string out(static_cast<size_t>(length8), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length8, nullptr, mapped.data(), mappedLength, &status);
    if (U_FAILURE(status))
        return {};
    return out;
}

// Copies other characters and holds back each digit run until its end is known, then flush pads
// it: with width 4, "a7b12" gives "a0007b0012". Longer runs are copied whole, so width must cover
// the longest run for keys to order by value.
template <class Char>
std::basic_string<Char> NaturalSortKey(const std::basic_string<Char>& text, unsigned width)
{
    std::basic_string<Char> out;
    out.reserve(text.size());
    size_t runStart = 0;
    bool inRun = false;
    auto flush = [&](size_t end) {
        const size_t runLength = end - runStart;
        if (width > runLength)
            out.append(width - runLength, static_cast<Char>('0'));
        out.append(text, runStart, runLength);
        inRun = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const Char c = text[i];
        if (c >= static_cast<Char>('0') && c <= static_cast<Char>('9')) {
            if (!inRun) {
                inRun = true;
                runStart = i;
            }
            continue;
        }
        if (inRun)
            flush(i);
        out.push_back(c);
    }
    if (inRun)
        flush(text.size());
    return out;
}

} // namespace

std::string MakeUppercase(const std::string& utf8) { return MapCase(utf8, CaseMap::Upper, ""); }

std::string MakeUppercaseWithLocale(const std::string& utf8, const char* localeId)
{
    // A null locale would make ICU use the process default; the empty id selects its root rules.
    return MapCase(utf8, CaseMap::Upper, localeId != nullptr ? localeId : "");
}

void MakeLower(std::wstring& text)
{
    if (text.empty())
        return;
    text = Utf8ToUtf16(MapCase(Utf16ToUtf8(text), CaseMap::Lower, ""));
}

int findAndReplace(std::string& text, const std::string& find, const std::string& replacement)
{
    // An empty search text would match at every position and the loop below would not end.
    if (find.empty())
        return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        // Skipping the inserted text lets "a" be replaced by "aa" without looping forever.
        pos += replacement.size();
        ++count;
    }
    return count;
}

int findAndReplace(std::string& text, const char* find, const char* replacement)
{
    return findAndReplace(text, std::string(find != nullptr ? find : ""),
                          std::string(replacement != nullptr ? replacement : ""));
}

std::string Escapize(const char* text, bool escapeLineBreaks)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    if (text == nullptr)
        return out;
    for (const char* p = text; *p != '\0'; ++p) {
        // Unsigned, since a negative char would index kHex out of range; byte 0xE9 gives digits 14
        // and 9, hence "e9".
        const auto b = static_cast<unsigned char>(*p);
        if (b >= ' ' && b <= '~') {
            out += static_cast<char>(b);
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == '\r' || b == '\n') {
            if (escapeLineBreaks)
                out += b == '\r' ? "\\r" : "\\n";
            else
                out += static_cast<char>(b);
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

std::wstring vswprintf_impl(const wchar_t* format, va_list args)
{
    constexpr size_t kBufferLength = 32768;
    if (format == nullptr)
        return {};
    std::vector<wchar_t> buffer(kBufferLength, L'\0');
    va_list copy;
    va_copy(copy, args);
    // Formatting consumes the copy, so the caller's args stays usable.
    std::vswprintf(buffer.data(), kBufferLength, format, copy);
    va_end(copy);
    // A failed or cut-off format may leave no terminator of its own.
    buffer[kBufferLength - 1] = L'\0';
    return std::wstring(buffer.data());
}

std::wstring WStrFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring out = vswprintf_impl(format, args);
    va_end(args);
    return out;
}

std::wstring AdjustedStringForNaturalSorting(const std::wstring& text, unsigned width)
{
    return NaturalSortKey(text, width);
}

std::string AdjustedStringForNaturalSorting(const std::string& text, unsigned width)
{
    return NaturalSortKey(text, width);
}

} // namespace QorSoftware
