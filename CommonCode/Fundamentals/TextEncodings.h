#pragma once
// Conversions between the engine's three text forms: UTF-8 narrow strings, wide
// strings of one code point per element ("UTF-32 wide") and wide strings of UTF-16
// code units ("UTF-16 wide", the form of localized texts and of paths given to the
// platform); case mapping; and the small string helpers built on them.
#include "Fundamentals/TextConversions.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace QorSoftware {

// UTF-8 decoding as ExpandUtf8 of TextConversions.h (ill-formed bytes stand for
// themselves), each code point stored in one element of Out; 16-bit elements keep
// only the low 16 bits and form no surrogate pairs.
template <class Out, class In>
std::basic_string<Out> ExpandUtf8(const std::basic_string<In>& text)
{
    static_assert(std::is_same_v<In, char>, "ExpandUtf8 decodes narrow UTF-8 text");
    const std::wstring decoded = ExpandUtf8(text);
    std::basic_string<Out> out;
    out.reserve(decoded.size());
    for (wchar_t c : decoded)
        out.push_back(static_cast<Out>(static_cast<std::uint32_t>(c)));
    return out;
}

// Code points to UTF-16 units. Values above 0xFFFF become a pair (values past
// 0x10FFFF are not refused and give what the same arithmetic yields).
template <class In>
std::basic_string<unsigned short> MakeUtf16(const std::basic_string<In>& codePoints)
{
    std::basic_string<unsigned short> out;
    out.reserve(codePoints.size());
    for (In element : codePoints) {
        const auto cp = static_cast<std::uint32_t>(element);
        if (cp < 0x10000) {
            out.push_back(static_cast<unsigned short>(cp));
        } else {
            out.push_back(static_cast<unsigned short>((cp >> 10) + 0xD7C0));
            out.push_back(static_cast<unsigned short>(0xDC00 | (cp & 0x3FF)));
        }
    }
    return out;
}

// UTF-8 to UTF-16 wide text (one unit per element).
std::wstring Utf8ToUtf16(const char* text);
std::wstring Utf8ToUtf16(const std::string& text);

// A zero-terminated text of 16-bit units (or of wide elements) to code points: a high
// surrogate followed by a low one is joined, any other surrogate is dropped, every
// other element kept. A text of zero or one element comes back unchanged, so a lone
// surrogate on its own survives. Null reads as empty.
template <class Out, class In>
std::basic_string<Out> ExpandUtf16(const In* text)
{
    std::basic_string<Out> units;
    if (text == nullptr)
        return units;
    for (const In* p = text; *p != 0; ++p)
        units.push_back(static_cast<Out>(static_cast<std::uint32_t>(*p)));
    if (units.size() < 2)
        return units;
    std::basic_string<Out> out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(units[i]);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < units.size()) {
                const auto low = static_cast<std::uint32_t>(units[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    out.push_back(static_cast<Out>((((c << 10) & 0xFFFFF) | (low & 0x3FF)) + 0x10000));
                    ++i;
                }
            }
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue;
        out.push_back(units[i]);
    }
    return out;
}

// UTF-16 wide C string to UTF-8 (pairs joined as ExpandUtf16 does). Null reads as empty.
std::string Utf16ToUtf8(const wchar_t* text);

// Every element encoded as one code point with AppendUtf8; surrogate units are not
// joined. Null reads as empty.
template <class Out, class In>
std::basic_string<Out> MakeUtf8(const In* text)
{
    static_assert(std::is_same_v<Out, char>, "MakeUtf8 produces narrow UTF-8 text");
    std::string out;
    if (text == nullptr)
        return out;
    for (const In* p = text; *p != 0; ++p)
        AppendUtf8(static_cast<unsigned int>(static_cast<std::uint32_t>(*p)), out);
    return out;
}

// The platform string (UTF-8 on this platform) of UTF-32 wide text; null gives empty.
std::string makeNSString(const wchar_t* text);

// Case mapping by the Unicode library. Text that is not valid UTF-8 gives an empty result.
std::string MakeUppercase(const std::string& utf8);
// With the casing rules of a locale ("tr", "de_DE", ...).
std::string MakeUppercaseWithLocale(const std::string& utf8, const char* localeId);
// In place; the text is read as UTF-16 wide and written back as UTF-16 wide.
void MakeLower(std::wstring& text);

// Narrow forms of findAndReplace; same rules as the wide one.
int findAndReplace(std::string& text, const std::string& find, const std::string& replacement);
int findAndReplace(std::string& text, const char* find, const char* replacement);

// A byte text made safe for logs: printable ASCII as is, tab as \t, CR/LF as \r and \n
// when escapeLineBreaks is set (copied otherwise), any other byte as \xHH.
std::string Escapize(const char* text, bool escapeLineBreaks);

// Wide printf into a bounded buffer: the result holds at most 32,767 characters.
std::wstring WStrFormat(const wchar_t* format, ...);
std::wstring vswprintf_impl(const wchar_t* format, va_list args);

// A key that orders embedded ASCII numbers by value: every run of digits is padded
// with leading '0's to the given width.
std::wstring AdjustedStringForNaturalSorting(const std::wstring& text, unsigned width);
std::string AdjustedStringForNaturalSorting(const std::string& text, unsigned width);

namespace Unicode {
// The letter-case table: bit 31 uppercase, bit 30 lowercase, bits 0-20 the code
// point, ascending. Returns (first word, one past the last).
std::pair<const std::uint32_t*, const std::uint32_t*> lcuc_map();
} // namespace Unicode

} // namespace QorSoftware
