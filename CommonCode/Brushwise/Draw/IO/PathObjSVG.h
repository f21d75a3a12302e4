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

// Command letters and number texts; separators are space, comma, tab and line feed.
template <class Exception>
std::vector<std::wstring> TokenizeSVGPath(const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    unsigned i = 0;
    const auto separator = [](wchar_t c) { return c == L' ' || c == L',' || c == L'\t' || c == L'\n'; };
    static constexpr wchar_t kCommands[] = L"mMlLHhVvCcSsQqTtZzAa";
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (separator(c)) {
            while (i < text.size() && separator(text[i]))
                ++i;
        } else if (std::wstring_view(kCommands).find(c) != std::wstring_view::npos) {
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
