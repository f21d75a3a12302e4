#pragma once
// The small UTF-8 / wide-text conversions every module uses. Wide strings have
// 32-bit elements: either one code point each or UTF-16 code units, as each
// function says.
#include <cstddef>
#include <string>
#include <type_traits>

namespace QorSoftware {

// Appends the UTF-8 bytes of one code point; surrogates and values above
// 0x10FFFF are encoded as they are, never refused.
void AppendUtf8(unsigned int codePoint, std::string& out);

// UTF-16 code units (one per element) to UTF-8: surrogate pairs are joined,
// unpaired surrogates dropped. A one-element text is encoded as it is.
std::string Utf16ToUtf8(const std::wstring& text);

// The length of the well-formed UTF-8 sequence at `at` (1 to 4) and its code point;
// 0 when the bytes there are no such sequence: a stray continuation byte, 0xC0, 0xC1
// or 0xF5-0xFF, a bad or missing continuation byte, an overlong form, a surrogate or a
// value above 0x10FFFF.
// `surrogates` also takes the three-byte forms of U+D800-U+DFFF, for text whose
// UTF-16 units were encoded one by one (AppendUtf8 writes them) and are to be joined.
std::size_t DecodeUtf8Sequence(const std::string& text, std::size_t at, char32_t& codePoint,
                               bool surrogates = false);

// UTF-8 to one element per well-formed sequence. A byte that starts none (see
// DecodeUtf8Sequence) becomes one element of its own value and decoding goes on at
// the next byte, so Latin-1 text passes through and no ill-formed sequence can stand
// for a character ("\xC0\xAE" is never ".", "\xC0\x80" never a zero).
std::wstring ExpandUtf8(const std::string& text);
// The same with encoded surrogates decoded to their 16-bit values (see above).
std::wstring ExpandUtf8KeepingSurrogates(const std::string& text);

// A platform string (UTF-8 text, or null for "nil") to code-point wide text.
std::wstring makeWString(const char* platformString);
std::wstring makeWString(const std::string& platformString);

// Replaces every occurrence left to right, never searching inserted text again;
// returns the number of replacements. An empty search text replaces nothing.
int findAndReplace(std::wstring& text, const std::wstring& find, const std::wstring& replacement);

// Removes every character of `set` from the end, then from the start; a text made only
// of them becomes empty. An empty set changes nothing.
template <class Ch>
std::basic_string<Ch>& trim(std::basic_string<Ch>& text, const std::type_identity_t<std::basic_string<Ch>>& set)
{
    const auto last = text.find_last_not_of(set);
    if (last == std::basic_string<Ch>::npos) {
        text.clear();
        return text;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(set));
    return text;
}

} // namespace QorSoftware

// Windows-1252, the single-byte text of legacy colour records and machine files,
// and line-break normalisation.
#include <cstdint>

namespace QorSoftware {

// The character of one Windows-1252 byte; the five unassigned bytes give '?'.
char32_t Win1252ByteToCodePoint(unsigned char byte);
// The byte of one code point, or -1 when the code page has none (surrogates and
// C1 controls included).
int CodePointToWin1252Byte(uint32_t codePoint);

// Bytes up to the first zero byte, one code point each. Null gives empty.
template <class Out>
std::basic_string<Out> Win1252ToUnicode(const char* bytes)
{
    std::basic_string<Out> out;
    if (bytes == nullptr)
        return out;
    for (const char* p = bytes; *p != 0; ++p)
        out.push_back(static_cast<Out>(Win1252ByteToCodePoint(static_cast<unsigned char>(*p))));
    return out;
}

// The same over a fixed-size field: the bytes up to the first zero byte or the field's end.
template <class Out>
std::basic_string<Out> Win1252ToUnicode(const char* bytes, std::size_t fieldSize)
{
    std::basic_string<Out> out;
    for (std::size_t i = 0; bytes != nullptr && i < fieldSize && bytes[i] != 0; ++i)
        out.push_back(static_cast<Out>(Win1252ByteToCodePoint(static_cast<unsigned char>(bytes[i]))));
    return out;
}

// Code points up to the first zero. A high surrogate and any character outside the
// code page give the replacement's low byte (nothing when it is -1); a low surrogate
// gives nothing, so a pair makes one replacement. Null gives empty.
template <class In>
std::string UnicodeToWin1252(const In* text, int replacement)
{
    std::string out;
    if (text == nullptr)
        return out;
    for (const In* p = text; *p != 0; ++p) {
        const auto c = static_cast<uint32_t>(*p);
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue;
        const int b = (c >= 0xD800 && c <= 0xDBFF) ? -1 : CodePointToWin1252Byte(c);
        if (b >= 0)
            out.push_back(static_cast<char>(b));
        else if (replacement != -1)
            out.push_back(static_cast<char>(replacement & 0xFF));
    }
    return out;
}

// A byte string with no byte above 0x7F is returned as it is (zero bytes kept);
// otherwise it is decoded up to its first zero byte and encoded as UTF-8.
std::string Win1252ToUtf8(const std::string& bytes);

// Every line break replaced by `newLine`; tried in this order at each position:
// CR LF, LF CR, LF, VT, FF, CR, U+0085, U+2028, U+2029. Null text gives empty.
template <class Ch>
std::basic_string<Ch> ConvertNewLines(const Ch* text, const Ch* newLine)
{
    std::basic_string<Ch> out;
    if (text == nullptr)
        return out;
    const std::basic_string<Ch> replacement = newLine ? std::basic_string<Ch>(newLine) : std::basic_string<Ch>();
    for (const Ch* p = text; *p != 0;) {
        const auto c = static_cast<uint32_t>(*p);
        const auto next = static_cast<uint32_t>(p[1]);
        size_t breakLength = 0;
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r'))
            breakLength = 2;
        else if (c == '\n' || c == 0x0B || c == 0x0C || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029)
            breakLength = 1;
        if (breakLength) {
            out += replacement;
            p += breakLength;
        } else {
            out.push_back(*p++);
        }
    }
    return out;
}

// ConvertNewLines over UTF-8 text, through UTF-16 wide text and back.
std::string ConvertNewLinesUtf8(const std::string& text, const std::wstring& newLine);

} // namespace QorSoftware
