#pragma once
// The text fitting rules of the platform drawing context, written over the three text
// measures so that any context (the page context, the fixed-metrics recording context)
// fits texts the same way. Lengths in page units (0.1 mm).
#include "PrintManager/PrintTypes.h"

#include <cstddef>
#include <string>

namespace QorSoftware::PrintManager::OSX {

// The measures of a text cell in one font. An empty text measures 0.
class ITextCellMeasures {
public:
    virtual ~ITextCellMeasures() = default;
    // Width and height of the text set on one line.
    virtual void NaturalSize(const std::wstring& text, const CFontIdentifier& font, double& width, double& height) = 0;
    // Whether the text is wider than the width, so that it wraps there; when it is not,
    // its natural size. The height is the box's: a measure may lay out no more of a long
    // text than the box can show (and a little beyond) to answer this and VisibleLength.
    virtual bool Wraps(const std::wstring& text, const CFontIdentifier& font, double width, double height,
                       double& naturalWidth, double& naturalHeight) = 0;
    // The height the text needs wrapped within the width.
    virtual double WrappedHeight(const std::wstring& text, const CFontIdentifier& font, double width) = 0;
    // The wide characters of the text on the lines that, wrapped within the width, end
    // within the height (0 for a box without width or height), and the height they need.
    virtual std::size_t VisibleLength(const std::wstring& text, const CFontIdentifier& font, double width, double height,
                                      double& visibleHeight) = 0;
};

enum class ECellAlignment { Left, Centre, Right };

// What is drawn: the text laid out from the top-left corner of the frame whose bottom-
// left corner is (x, y).
struct TextCell {
    std::wstring text;
    double x = 0, y = 0, width = 0, height = 0;
    ECellAlignment alignment = ECellAlignment::Left;
    bool wrap = false;
    bool endEllipsis = false;
};

// DrawText's frame for a non-empty text.
TextCell DrawTextFrame(ITextCellMeasures& measures, const std::wstring& text, const RectI& rect, DT_FLAGS flags,
                       const CFontIdentifier& font);

struct DrawTextExFit {
    bool draw = false; // false with DT_CALCRECT, for an empty text and when nothing fits
    TextCell cell;
    int heightUsed = 0;
};

// DrawTextEx's fitting for a non-empty text; with DT_CALCRECT the rectangle takes the
// size used. The shortening loop always ends: every turn drops at least one character.
DrawTextExFit DrawTextEx_Algorithm2(ITextCellMeasures& measures, const std::wstring& text, RectI& rect,
                                    DT_FLAGS flags, const CFontIdentifier& font);
// The earlier variant, kept beside it: it shortens the whole text without first cutting
// it to the visible part of a layout.
DrawTextExFit DrawTextEx_Algorithm1(ITextCellMeasures& measures, const std::wstring& text, RectI& rect,
                                    DT_FLAGS flags, const CFontIdentifier& font);

} // namespace QorSoftware::PrintManager::OSX
