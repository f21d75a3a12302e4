/*
 * Converts text between UTF-8, wide strings and Windows-1252. AppendUtf8 is the encoder behind the
 * conversions to UTF-8, and DecodeUtf8Sequence is the strict decoder behind the expansion to wide
 * text. The strictness stays in the decoder: Expand keeps bytes it refuses as single characters
 * instead of failing. The Windows-1252 functions share one table for the bytes 0x80 to 0x9F, read
 * by index in one direction and searched in the other.
 */
#include "Fundamentals/TextConversions.h"

namespace QorSoftware {

// Surrogate values are not refused but written as three bytes. U+20AC becomes E2 82 AC.
void AppendUtf8(unsigned int cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Values past 0x1FFFFF keep only what fits the four-byte pattern.
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::wstring& text)
{
    std::string out;
    // A single unit skips the pairing below, so a lone surrogate is encoded here, while in longer
    // text it is dropped.
    if (text.size() < 2) {
        for (wchar_t c : text)
            AppendUtf8(static_cast<unsigned int>(c), out);
        return out;
    }
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned int>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < text.size()) {
                const auto low = static_cast<unsigned int>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // The pair D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
                    AppendUtf8(0x10000 + (c - 0xD800) * 0x400 + (low - 0xDC00), out);
                    ++i;
                }
            }
            // Reached with or without a partner: a pair has been written and its low half skipped,
            // while an unpaired high surrogate is dropped and the next unit is looked at on its
            // own.
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue;
        AppendUtf8(c, out);
    }
    return out;
}

// Returns the number of bytes used, or 0 at the end of the text and for a malformed sequence, in
// which case codePoint is left alone. E2 82 AC builds up 0x2, 0x82 and then 0x20AC.
std::size_t DecodeUtf8Sequence(const std::string& text, std::size_t at, char32_t& codePoint, bool surrogates)
{
    const std::size_t n = text.size();
    if (at >= n)
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(at);
    if (b < 0x80) {
        codePoint = b;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the first continuation byte
    unsigned int value = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        value = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        value = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (b == 0xED && !surrogates)
            high = 0x9F; // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        value = b & 0x07;
        if (b == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (b == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        // Not a lead byte: a continuation byte, C0 or C1 (overlong below U+0080), or F5 and above
        // (past U+10FFFF).
        return 0;
    }
    // Since at is below n, the subtraction cannot wrap, and the loop below stays inside the text.
    if (length > n - at)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(at + k);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    codePoint = value;
    return length;
}

namespace {
// With surrogates set, ED A0 80 becomes the one character U+D800; otherwise each of the three
// bytes becomes a character of its own value.
std::wstring Expand(const std::string& text, bool surrogates)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t value = 0;
        const std::size_t length = DecodeUtf8Sequence(text, i, value, surrogates);
        if (length == 0) {
            out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(value);
        i += length;
    }
    return out;
}
} // namespace

std::wstring ExpandUtf8(const std::string& text) { return Expand(text, false); }
std::wstring ExpandUtf8KeepingSurrogates(const std::string& text) { return Expand(text, true); }

std::wstring makeWString(const char* platformString)
{
    if (platformString == nullptr)
        return {};
    return ExpandUtf8(platformString);
}

std::wstring makeWString(const std::string& platformString) { return ExpandUtf8(platformString); }

int findAndReplace(std::wstring& text, const std::wstring& find, const std::wstring& replacement)
{
    // An empty pattern matches at every position, so the loop would never end.
    if (find.empty())
        return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::wstring::npos) {
        text.replace(pos, find.size(), replacement);
        // Continues behind the inserted text, so a replacement that contains the pattern cannot
        // loop. It also means that "////" with "//" replaced by "/" ends as "//", not "/".
        pos += replacement.size();
        ++count;
    }
    return count;
}

} // namespace QorSoftware

// Windows-1252 and line breaks.
#include "Fundamentals/TextEncodings.h"

namespace QorSoftware {

namespace {
// Code page characters of the bytes 0x80-0x9F; 0 marks the five unassigned bytes.
constexpr char32_t kWin1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

char32_t Win1252ByteToCodePoint(unsigned char byte)
{
    if (byte < 0x80 || byte > 0x9F)
        return byte;
    const char32_t c = kWin1252High[byte - 0x80];
    return c ? c : U'?';
}

// The reverse mapping, or -1 when the character has no byte: U+20AC gives 0x80.
int CodePointToWin1252Byte(uint32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // U+0080 to U+009F have no byte here. Zero was already returned above, so the search cannot
    // match the table's zero gaps.
    if (c <= 0xFF)
        return -1;
    for (int i = 0; i < 32; ++i)
        if (kWin1252High[i] == c)
            return 0x80 + i;
    return -1;
}

std::string Win1252ToUtf8(const std::string& bytes)
{
    bool high = false;
    for (char b : bytes)
        high = high || (static_cast<unsigned char>(b) & 0x80);
    // Pure ASCII is the same in both encodings and is returned unchanged.
    if (!high)
        return bytes;
    std::string out;
    for (char32_t c : Win1252ToUnicode<char32_t>(bytes.c_str()))
        AppendUtf8(static_cast<unsigned int>(c), out);
    return out;
}

std::string ConvertNewLinesUtf8(const std::string& text, const std::wstring& newLine)
{
    const std::wstring wide = Utf8ToUtf16(text);
    return Utf16ToUtf8(ConvertNewLines<wchar_t>(wide.c_str(), newLine.c_str()));
}

} // namespace QorSoftware
