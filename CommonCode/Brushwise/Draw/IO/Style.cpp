/*
 * Stores SVG presentation properties as text and converts colours, colour components and lengths
 * to numbers. The ProcessStyleInfo overloads end in SetStyleEntry, which finds the member for a
 * property name through StyleField and ignores names it does not know. Declaration lists are cut
 * up as views first, with the same templates serving narrow and wide text. The conversions are
 * separate static functions that work on a property's text, and ReadColour turns whatever it
 * cannot read into opaque black.
 */
#include "Brushwise/Draw/IO/Style.h"

#include "Brushwise/Draw/IO/SVGReaderException.h"
#include "Fundamentals/TextEncodings.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace QorSoftware::Brushwise {

// ReadColour scans this table from the front and cuts each value at fixed positions, so values
// must keep the "#rrggbb" form. The count must match as well: a short list would leave null names
// at the end, and comparing a string with a null pointer is undefined.
const SvgNamedColour kSvgNamedColours[kSvgNamedColourCount] = {
    {L"aliceblue", L"#f0f8ff"},
    {L"antiquewhite", L"#faebd7"},
    {L"aqua", L"#00ffff"},
    {L"aquamarine", L"#7fffd4"},
    {L"azure", L"#f0ffff"},
    {L"beige", L"#f5f5dc"},
    {L"bisque", L"#ffe4c4"},
    {L"black", L"#000000"},
    {L"blanchedalmond", L"#ffebcd"},
    {L"blue", L"#0000ff"},
    {L"blueviolet", L"#8a2be2"},
    {L"brown", L"#a52a2a"},
    {L"burlywood", L"#deb887"},
    {L"cadetblue", L"#5f9ea0"},
    {L"chartreuse", L"#7fff00"},
    {L"chocolate", L"#d2691e"},
    {L"coral", L"#ff7f50"},
    {L"cornflowerblue", L"#6495ed"},
    {L"cornsilk", L"#fff8dc"},
    {L"crimson", L"#dc143c"},
    {L"cyan", L"#00ffff"},
    {L"darkblue", L"#00008b"},
    {L"darkcyan", L"#008b8b"},
    {L"darkgoldenrod", L"#b8860b"},
    {L"darkgray", L"#a9a9a9"},
    {L"darkgreen", L"#006400"},
    {L"darkgrey", L"#a9a9a9"},
    {L"darkkhaki", L"#bdb76b"},
    {L"darkmagenta", L"#8b008b"},
    {L"darkolivegreen", L"#556b2f"},
    {L"darkorange", L"#ff8c00"},
    {L"darkorchid", L"#9932cc"},
    {L"darkred", L"#8b0000"},
    {L"darksalmon", L"#e9967a"},
    {L"darkseagreen", L"#8fbc8f"},
    {L"darkslateblue", L"#483d8b"},
    {L"darkslategray", L"#2f4f4f"},
    {L"darkslategrey", L"#2f4f4f"},
    {L"darkturquoise", L"#00ced1"},
    {L"darkviolet", L"#9400d3"},
    {L"deeppink", L"#ff1493"},
    {L"deepskyblue", L"#00bfff"},
    {L"dimgray", L"#696969"},
    {L"dimgrey", L"#696969"},
    {L"dodgerblue", L"#1e90ff"},
    {L"firebrick", L"#b22222"},
    {L"floralwhite", L"#fffaf0"},
    {L"forestgreen", L"#228b22"},
    {L"fuchsia", L"#ff00ff"},
    {L"gainsboro", L"#dcdcdc"},
    {L"ghostwhite", L"#f8f8ff"},
    {L"gold", L"#ffd700"},
    {L"goldenrod", L"#daa520"},
    {L"gray", L"#808080"},
    {L"green", L"#008000"},
    {L"greenyellow", L"#adff2f"},
    {L"grey", L"#808080"},
    {L"honeydew", L"#f0fff0"},
    {L"hotpink", L"#ff69b4"},
    {L"indianred", L"#cd5c5c"},
    {L"indigo", L"#4b0082"},
    {L"ivory", L"#fffff0"},
    {L"khaki", L"#f0e68c"},
    {L"lavender", L"#e6e6fa"},
    {L"lavenderblush", L"#fff0f5"},
    {L"lawngreen", L"#7cfc00"},
    {L"lemonchiffon", L"#fffacd"},
    {L"lightblue", L"#add8e6"},
    {L"lightcoral", L"#f08080"},
    {L"lightcyan", L"#e0ffff"},
    {L"lightgoldenrodyellow", L"#fafad2"},
    {L"lightgray", L"#d3d3d3"},
    {L"lightgreen", L"#90ee90"},
    {L"lightgrey", L"#d3d3d3"},
    {L"lightpink", L"#ffb6c1"},
    {L"lightsalmon", L"#ffa07a"},
    {L"lightseagreen", L"#20b2aa"},
    {L"lightskyblue", L"#87cefa"},
    {L"lightslategray", L"#778899"},
    {L"lightslategrey", L"#778899"},
    {L"lightsteelblue", L"#b0c4de"},
    {L"lightyellow", L"#ffffe0"},
    {L"lime", L"#00ff00"},
    {L"limegreen", L"#32cd32"},
    {L"linen", L"#faf0e6"},
    {L"magenta", L"#ff00ff"},
    {L"maroon", L"#800000"},
    {L"mediumaquamarine", L"#66cdaa"},
    {L"mediumblue", L"#0000cd"},
    {L"mediumorchid", L"#ba55d3"},
    {L"mediumpurple", L"#9370db"},
    {L"mediumseagreen", L"#3cb371"},
    {L"mediumslateblue", L"#7b68ee"},
    {L"mediumspringgreen", L"#00fa9a"},
    {L"mediumturquoise", L"#48d1cc"},
    {L"mediumvioletred", L"#c71585"},
    {L"midnightblue", L"#191970"},
    {L"mintcream", L"#f5fffa"},
    {L"mistyrose", L"#ffe4e1"},
    {L"moccasin", L"#ffe4b5"},
    {L"navajowhite", L"#ffdead"},
    {L"navy", L"#000080"},
    {L"oldlace", L"#fdf5e6"},
    {L"olive", L"#808000"},
    {L"olivedrab", L"#6b8e23"},
    {L"orange", L"#ffa500"},
    {L"orangered", L"#ff4500"},
    {L"orchid", L"#da70d6"},
    {L"palegoldenrod", L"#eee8aa"},
    {L"palegreen", L"#98fb98"},
    {L"paleturquoise", L"#afeeee"},
    {L"palevioletred", L"#db7093"},
    {L"papayawhip", L"#ffefd5"},
    {L"peachpuff", L"#ffdab9"},
    {L"peru", L"#cd853f"},
    {L"pink", L"#ffc0cb"},
    {L"plum", L"#dda0dd"},
    {L"powderblue", L"#b0e0e6"},
    {L"purple", L"#800080"},
    {L"red", L"#ff0000"},
    {L"rosybrown", L"#bc8f8f"},
    {L"royalblue", L"#4169e1"},
    {L"saddlebrown", L"#8b4513"},
    {L"salmon", L"#fa8072"},
    {L"sandybrown", L"#f4a460"},
    {L"seagreen", L"#2e8b57"},
    {L"seashell", L"#fff5ee"},
    {L"sienna", L"#a0522d"},
    {L"silver", L"#c0c0c0"},
    {L"skyblue", L"#87ceeb"},
    {L"slateblue", L"#6a5acd"},
    {L"slategray", L"#708090"},
    {L"slategrey", L"#708090"},
    {L"snow", L"#fffafa"},
    {L"springgreen", L"#00ff7f"},
    {L"steelblue", L"#4682b4"},
    {L"tan", L"#d2b48c"},
    {L"teal", L"#008080"},
    {L"thistle", L"#d8bfd8"},
    {L"tomato", L"#ff6347"},
    {L"turquoise", L"#40e0d0"},
    {L"violet", L"#ee82ee"},
    {L"wheat", L"#f5deb3"},
    {L"white", L"#ffffff"},
    {L"whitesmoke", L"#f5f5f5"},
    {L"yellow", L"#ffff00"},
    {L"yellowgreen", L"#9acd32"},
};

namespace {

using StyleEntry = std::wstring Style::*;

// Names compare unit by unit, so ASCII bytes find the entries their widening would.
template <class Char>
StyleEntry StyleField(std::basic_string_view<Char> name)
{
    // Pointers to members let one table serve any Style object. A new property needs a member in
    // Style and a row here; without the row its declarations are dropped silently.
    static const struct {
        std::wstring_view name;
        StyleEntry field;
    } fields[] = {
        {L"stroke", &Style::stroke},
        {L"stroke-width", &Style::strokeWidth},
        {L"stroke-opacity", &Style::strokeOpacity},
        {L"stroke-dasharray", &Style::strokeDasharray},
        {L"stroke-linecap", &Style::strokeLinecap},
        {L"stroke-linejoin", &Style::strokeLinejoin},
        {L"stroke-miterlimit", &Style::strokeMiterlimit},
        {L"font-family", &Style::fontFamily},
        {L"font-size", &Style::fontSize},
        {L"fill", &Style::fill},
        {L"fill-opacity", &Style::fillOpacity},
        {L"fill-rule", &Style::fillRule},
        {L"text-anchor", &Style::textAnchor},
    };
    // The length is compared first because std::equal gets no end for the second range and would
    // otherwise read past a shorter name. The match is exact, so "Stroke" or a name with blanks
    // around it finds nothing.
    for (const auto& f : fields)
        if (f.name.size() == name.size() && std::equal(name.begin(), name.end(), f.name.begin()))
            return f.field;
    return nullptr;
}

// Hexadecimal as a formatted stream extraction reads it; no digit reads 0.
std::int32_t Hex2Dec(const std::wstring& text)
{
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // "1g" reads 1.
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    std::int64_t v = 0;
    bool any = false;
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        int d;
        if (c >= L'0' && c <= L'9')
            d = c - L'0';
        else if (c >= L'a' && c <= L'f')
            d = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            d = c - L'A' + 10;
        else
            break;
        any = true;
        // Limiting the value after each digit keeps the next multiplication by 16 far inside 64
        // bits, however long the text is.
        v = std::min<std::int64_t>(v * 16 + d, 0xFFFFFFFFll);
    }
    if (!any)
        return 0;
    return std::int32_t(negative ? -v : v);
}

Color LongHexColour(const std::wstring& text)
{
    // Needs the seven characters of "#rrggbb", since substr throws when it starts beyond the end;
    // callers see to that. "#4682b4" gives 0x46, 0x82 and 0xb4, hence 0xFF4682B4. The masks keep a
    // pair with a sign, such as "-1", from spilling into the neighbouring components.
    const auto r = std::uint32_t(Hex2Dec(text.substr(1, 2))) & 0xFF;
    const auto g = std::uint32_t(Hex2Dec(text.substr(3, 2))) & 0xFF;
    const auto b = std::uint32_t(Hex2Dec(text.substr(5, 2))) & 0xFF;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

template <class Char>
bool IsStyleBlank(Char c)
{
    return c == Char(' ') || (c >= Char('\t') && c <= Char('\r')); // tab, LF, VT, FF, CR
}

template <class Char>
std::basic_string_view<Char> TrimStyleText(std::basic_string_view<Char> text)
{
    // The result is a view into the caller's text, valid as long as that text is. For blank text
    // the second loop stops at first, and the view is empty.
    std::size_t first = 0, last = text.size();
    while (first < last && IsStyleBlank(text[first]))
        ++first;
    while (last > first && IsStyleBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

template <class Char>
void SetStyleEntry(Style& style, std::basic_string_view<Char> name, std::basic_string_view<Char> value,
                   bool overwrite)
{
    // Unknown properties are ignored, so style text may carry declarations that have no member
    // here.
    const auto field = StyleField(name);
    if (!field)
        return;
    std::wstring& entry = style.*field;
    // Empty stands for not set. An entry that was given an empty value can therefore still be
    // filled by a later call without overwrite, and with overwrite an empty value clears the
    // entry.
    if (!entry.empty() && !overwrite)
        return;
    // In place, keeping the entry's buffer (assigning from other iterators builds a copy first).
    entry.resize(value.size());
    std::copy(value.begin(), value.end(), entry.begin());
}

// Declarations split at ";", each at its first ":"; ASCII bytes read as their widening.
template <class Char>
void ProcessStyleDeclarations(Style& style, std::basic_string_view<Char> declarations, bool overwrite)
{
    // The bound includes size() itself: after a closing ";" one more round sees an empty piece,
    // finds no colon and ends. The last piece moves at to size() + 1, which stops the loop.
    for (std::size_t at = 0; at <= declarations.size();) {
        std::size_t end = at, colon = std::basic_string_view<Char>::npos;
        // Only the first colon separates name and value, so that a value may contain more. In
        // "fill:url(a:b);stroke:red" the first piece ends at 13 with its colon at 4, giving fill
        // and url(a:b); the next piece starts at 14.
        for (; end < declarations.size() && declarations[end] != Char(';'); ++end)
            if (declarations[end] == Char(':') && colon == std::basic_string_view<Char>::npos)
                colon = end;
        if (colon != std::basic_string_view<Char>::npos) {
            const auto name = TrimStyleText(declarations.substr(at, colon - at));
            // A piece such as ":red" has no name and is dropped, as is one without a colon.
            if (!name.empty())
                SetStyleEntry(style, name, TrimStyleText(declarations.substr(colon + 1, end - colon - 1)), overwrite);
        }
        at = end + 1;
    }
}

} // namespace

void Style::ProcessStyleInfo(const std::wstring& name, const std::wstring& value, bool overwrite)
{
    // Nothing is trimmed on this path: the name must match exactly, and the value is stored with
    // any blanks it has.
    SetStyleEntry(*this, std::wstring_view(name), std::wstring_view(value), overwrite);
}

void Style::ProcessStyleInfo(const std::string& name, const std::string& value, bool overwrite)
{
    // Widening both strings leads to the wide overload, so the same overwrite rule applies.
    ProcessStyleInfo(Utf8ToUtf16(name), Utf8ToUtf16(value), overwrite);
}

void Style::ProcessStyleInfo(const std::wstring& declarations, bool overwrite)
{
    ProcessStyleDeclarations(*this, std::wstring_view(declarations), overwrite);
}

void Style::ProcessStyleInfo(const std::string& declarations, bool overwrite)
{
    // ASCII widens byte by byte to what the UTF-8 conversion gives; style text nearly
    // always is.
    if (std::all_of(declarations.begin(), declarations.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        // Parsing the bytes directly saves a converted copy of the whole list. The test above
        // casts to unsigned char because a plain char may be signed, and bytes from 0x80 up would
        // then be negative and pass as ASCII.
        ProcessStyleDeclarations(*this, std::string_view(declarations), overwrite);
        return;
    }
    ProcessStyleInfo(Utf8ToUtf16(declarations), overwrite);
}

std::uint8_t Style::ReadColourValue(const std::wstring& text)
{
    if (text.empty())
        return 0;
    const bool percent = text.back() == L'%';
    long long n = 0;
    if (!ReadSvgInteger(percent ? std::wstring_view(text).substr(0, text.size() - 1) : std::wstring_view(text), n)) {
        // No leading number reads 0; a number beyond 64 bits is clamped by its sign.
        std::size_t at = 0;
        while (at < text.size() && std::iswspace(text[at]))
            ++at;
        n = at < text.size() && text[at] == L'-' ? -1 : (at < text.size() && std::iswdigit(text[at]) ? 256 : 0);
        // A plus sign is not a digit, so the line above gave 0 for it; a digit behind it marks a
        // large positive number.
        if (at + 1 < text.size() && text[at] == L'+' && std::iswdigit(text[at + 1]))
            n = 256;
    }
    if (percent)
        n = std::clamp<long long>(n, -1000, 1000) * 255 / 100;
    return std::uint8_t(std::clamp<long long>(n, 0, 255));
}

float Style::ReadLength(const std::wstring& text)
{
    // The result is in tenths of a millimetre.
    return float(SVG_GetMeasurementAsTenthMM(text));
}

Color Style::ReadColour(const std::wstring& text)
{
    if (text.empty())
        return 0xFF000000u;
    // "none" gives zero, alpha included, which sets it apart from black at 0xFF000000. Empty text
    // counts as black, not as none.
    if (text == L"none")
        return kSvgColourNone;
    if (text[0] == L'#' && text.size() == 4) {
        // Multiplying by 17 doubles a hexadecimal digit: "#f80" gives 15 * 17 = 255, 8 * 17 = 136
        // and 0, so 0xFFFF8800, the same as "#ff8800".
        const auto r = std::uint32_t(Hex2Dec(text.substr(1, 1)) * 17) & 0xFF;
        const auto g = std::uint32_t(Hex2Dec(text.substr(2, 1)) * 17) & 0xFF;
        const auto b = std::uint32_t(Hex2Dec(text.substr(3, 1)) * 17) & 0xFF;
        return 0xFF000000u | r << 16 | g << 8 | b;
    }
    if (text[0] == L'#' && text.size() == 7)
        return LongHexColour(text);
    if (text.compare(0, 4, L"rgb(") == 0 && text.size() >= 5) {
        // The last character is taken to be the closing bracket and cut off unseen. The size test
        // above keeps size() - 5 from wrapping around.
        const std::wstring inner = text.substr(4, text.size() - 5);
        std::wstring pieces[3];
        int count = 0;
        // Separators in a row make empty pieces that are not counted, so "rgb(10, 20, 30)" yields
        // three pieces and 0xFF0A141E. Counting goes one past three to notice a fourth piece; with
        // any count but three the text falls through to the checks below.
        for (std::size_t at = 0; at < inner.size() && count <= 3;) {
            const std::size_t end = std::min(inner.find_first_of(L" \t\n,", at), inner.size());
            if (end > at) {
                if (count < 3)
                    pieces[count] = inner.substr(at, end - at);
                ++count;
            }
            at = end + 1;
        }
        if (count == 3)
            return 0xFF000000u | std::uint32_t(ReadColourValue(pieces[0])) << 16 |
                   std::uint32_t(ReadColourValue(pieces[1])) << 8 | ReadColourValue(pieces[2]);
    }
    if (text.compare(0, 3, L"url") == 0)
        return 0xFFCCCCCCu;
    for (const auto& named : kSvgNamedColours)
        if (text == named.name)
            return LongHexColour(named.value);
    return 0xFF000000u;
}

} // namespace QorSoftware::Brushwise
