#pragma once
// The path element: its path data as tokens, interpreted command by command into
// outline records in the cardinal or the Bézier form, in the path's own coordinates.
#include "Brushwise/Draw/IO/ObjSVG.h"

#include <cstddef>
#include <string>
#include <vector>

namespace QorSoftware::Brushwise {

// Points one load may collect (path data and use copies together): a small file must not
// make the collector allocate gigabytes.
inline constexpr std::size_t kSvgMaxPointsPerLoad = 10'000'000;

// Tokens of one "d": the list takes some 40 bytes a token, so a 64 MB attribute must
// not become gigabytes.
inline constexpr std::size_t kSvgMaxPathTokens = 10'000'000;

class PathObjSVG final : public CObjSVG {
public:
    bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) override;
    // Throws SVGReaderException when "fill-opacity" holds no number.
    void ApplyDefaultStyleIfNotPresent() override;
    // A path is extracted through the two forms below only.
    std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() override { return nullptr; }
    std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() override { return nullptr; }
    using CObjSVG::AssignObjSpecificAttribute;

    // splitFlag is only ever set: an open filled sub-path became a fill and an outline.
    // Both throw SVGReaderException on an unreadable argument, a point beyond the
    // coordinate limit or more points than pointBudget.
    std::vector<CCardinalPathData> ExtractCardinalPathData(bool& splitFlag) const;
    std::vector<CQorBezierPathData> ExtractBezierPathData(bool& splitFlag) const;

    // The cardinal points of an arc on whole tenths of a millimetre; out is replaced.
    static void MakeArcPoints(PointF start, PointF end, double rx, double ry, int rotation, int largeArc, int sweep,
                              std::vector<PointF>& out);
    static std::string itoa(int value, int base);

    std::vector<std::wstring> tokens;
    std::size_t pointBudget = kSvgMaxPointsPerLoad;
};

// Reads one number of the path data grammar at position; false (position unchanged)
// when there is none. No backtracking inside a number: "5e" is no number.
bool TrySlurpNumber(const std::wstring& text, unsigned& position);

// Whether c is one of the twenty path command letters.
inline bool IsSvgPathCommandLetter(wchar_t c)
{
    // Bit i of the mask for the letter 'A' + i, upper and lower case alike.
    constexpr unsigned kLetters = (1u << ('M' - 'A')) | (1u << ('L' - 'A')) | (1u << ('H' - 'A')) |
                                  (1u << ('V' - 'A')) | (1u << ('C' - 'A')) | (1u << ('S' - 'A')) |
                                  (1u << ('Q' - 'A')) | (1u << ('T' - 'A')) | (1u << ('Z' - 'A')) | (1u << 0);
    const wchar_t upper = c >= L'a' && c <= L'z' ? wchar_t(c - (L'a' - L'A')) : c;
    return upper >= L'A' && upper <= L'Z' && ((kLetters >> (upper - L'A')) & 1u) != 0;
}

// Command letters and number texts; separators are space, comma, tab and line feed.
// Beyond kSvgMaxPathTokens it throws as for a bad character.
template <class Exception>
std::vector<std::wstring> TokenizeSVGPath(const std::wstring& text)
{
    const auto separator = [](wchar_t c) { return c == L' ' || c == L',' || c == L'\t' || c == L'\n'; };
    // At most this many tokens: one per command letter, sign or point, and one per other
    // run start. Reserving it spares a long "d" the copies of a growing list.
    std::size_t most = 0;
    bool runStart = true;
    for (wchar_t c : text) {
        const bool command = IsSvgPathCommandLetter(c);
        most += command || c == L'.' || c == L'-' || c == L'+' || (runStart && !separator(c));
        runStart = command || separator(c);
    }
    std::vector<std::wstring> tokens;
    tokens.reserve(most < kSvgMaxPathTokens ? most : kSvgMaxPathTokens);
    unsigned i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (separator(c)) {
            while (i < text.size() && separator(text[i]))
                ++i;
        } else if (tokens.size() == kSvgMaxPathTokens) {
            throw Exception{"TokenizeSVGPath", "More than 10,000,000 tokens in the path data"};
        } else if (IsSvgPathCommandLetter(c)) {
            tokens.emplace_back(1, c);
            ++i;
        } else {
            const unsigned start = i;
            if (!TrySlurpNumber(text, i))
                throw Exception{"TokenizeSVGPath", "Failed in read xml/svg path data"};
            tokens.emplace_back(text, start, i - start);
        }
    }
    return tokens;
}

} // namespace QorSoftware::Brushwise
