#pragma once
// The presentation properties of one SVG element as written in the file, and their
// conversion to line colour, fill colour and line width.
#include "Brushwise/Draw/PathBase.h"

#include <cstdint>
#include <string>

namespace QorSoftware::Brushwise {

struct Style {
    std::wstring stroke;
    std::wstring strokeWidth;
    std::wstring strokeOpacity;
    std::wstring strokeDasharray;
    std::wstring strokeLinecap;
    std::wstring strokeLinejoin;
    std::wstring strokeMiterlimit;
    std::wstring fontFamily;
    std::wstring fontSize;
    std::wstring fill;
    std::wstring fillOpacity;
    std::wstring fillRule;
    std::wstring textAnchor;

    // One property; an entry already set is kept unless overwrite.
    void ProcessStyleInfo(const std::wstring& name, const std::wstring& value, bool overwrite);
    void ProcessStyleInfo(const std::string& name, const std::string& value, bool overwrite);
    // A declaration list: split at ";", each at its first ":", both sides trimmed.
    void ProcessStyleInfo(const std::wstring& declarations, bool overwrite);
    void ProcessStyleInfo(const std::string& declarations, bool overwrite);

    static Color ReadColour(const std::wstring& text);
    static std::uint8_t ReadColourValue(const std::wstring& text);
    static float ReadLength(const std::wstring& text);
};

inline constexpr Color kSvgColourNone = 0x00000000;
inline constexpr std::size_t kSvgNamedColourCount = 147;
struct SvgNamedColour {
    const wchar_t* name;
    const wchar_t* value; // "#rrggbb"
};
// In strict alphabetical order of the keyword.
extern const SvgNamedColour kSvgNamedColours[kSvgNamedColourCount];

} // namespace QorSoftware::Brushwise
