/*
 * Works out which part of a text is drawn in a rectangle and where, using only the measures passed
 * in. DrawTextFrame moves a frame according to the alignment flags and leaves the text whole. The
 * two DrawTextEx variants share Fit, which shortens a wrapping text until it fits, then either
 * reports the size used or fills the cell to draw. The vertical axis points up, so a height is top
 * minus bottom.
 */
#include "PrintManager/TextFitting.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::PrintManager::OSX {

namespace {

// Rounded half away from zero.
int64_t Rounded(double v) { return int64_t(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// The padding of every fitting measure.
constexpr double kPadding = 10;

ECellAlignment AlignmentOf(DT_FLAGS flags)
{
    // Right wins when both flags are set.
    if (flags & DT_RIGHT)
        return ECellAlignment::Right;
    return (flags & DT_CENTER) ? ECellAlignment::Centre : ECellAlignment::Left;
}

// The shortening of case A: until the wrapped text fits the height or nothing is left.
// The text is cut in proportion of the height it has to the height it needs (padding
// included, so that every turn cuts at least in proportion).
double Shorten(ITextCellMeasures& measures, std::wstring& cell, const CFontIdentifier& font, double w, double h,
               double wrapped)
{
    while (wrapped + kPadding > h && !cell.empty()) {
        const int64_t c = int64_t(wrapped + kPadding);
        const int64_t n = int64_t(cell.size());
        // A cell without height cannot be scaled from: drop everything.
        const int64_t m = c > 0 ? std::max<int64_t>(Rounded(double(n) * h / double(c)), 0) : 0;
        // Keeping at most n - 1 characters guarantees progress when rounding would keep them all.
        // For 100 characters needing 110 + 10 in a height of 90, 100 * 90 / 120 leaves 75.
        cell.resize(size_t(std::min(m, n - 1)));
        wrapped = measures.WrappedHeight(cell, font, w);
    }
    return wrapped + kPadding;
}

DrawTextExFit Fit(ITextCellMeasures& measures, const std::wstring& text, RectI& rect, DT_FLAGS flags,
                  const CFontIdentifier& font, bool visiblePrefixFirst)
{
    DrawTextExFit fit;
    const double w = double(rect.right) - rect.left, h = double(rect.top) - rect.bottom;
    const double x = rect.left, y = rect.bottom;
    double naturalWidth = 0, naturalHeight = 0;
    const bool wraps = measures.Wraps(text, font, w, h, naturalWidth, naturalHeight);
    TextCell& cell = fit.cell;
    cell.alignment = AlignmentOf(flags);
    double widthUsed = 0, heightUsed = 0;
    if (wraps) {
        cell.wrap = true;
        cell.text = text;
        double wrapped = 0;
        // Starting from the visible prefix spares Shorten most of the work on a long text; the
        // padding can still force further cuts.
        if (visiblePrefixFirst)
            cell.text.resize(std::min(text.size(), measures.VisibleLength(text, font, w, h, wrapped)));
        else
            wrapped = measures.WrappedHeight(text, font, w);
        const double needed = Shorten(measures, cell.text, font, w, h, wrapped);
        heightUsed = std::min(h, needed);
        widthUsed = w;
    } else {
        cell.text = text;
        // Centred and right-aligned text needs the whole box to align within, whereas left-aligned
        // text takes its natural size plus padding, limited to the box.
        if (flags & (DT_CENTER | DT_RIGHT)) {
            widthUsed = w;
            heightUsed = h;
        } else {
            widthUsed = std::min(w, naturalWidth + kPadding);
            heightUsed = std::min(h, naturalHeight + kPadding);
        }
    }
    // The clamp comes before the cast because converting an out-of-range double to int is
    // undefined.
    fit.heightUsed = int(std::clamp<double>(std::trunc(heightUsed), INT32_MIN, INT32_MAX));
    // Measuring returns early: the caller reads the rectangle and heightUsed, while draw stays
    // false and the cell keeps no position or size.
    if (flags & DT_CALCRECT) {
        rect = RectI{int32_t(x), int32_t(y), int32_t(std::clamp<double>(std::trunc(x + widthUsed), INT32_MIN, INT32_MAX)),
                     int32_t(std::clamp<double>(std::trunc(y + heightUsed), INT32_MIN, INT32_MAX))};
        return fit;
    }
    cell.x = x;
    cell.y = y;
    cell.width = widthUsed;
    cell.height = heightUsed;
    fit.draw = !cell.text.empty() && widthUsed > 0 && heightUsed > 0;
    return fit;
}

} // namespace

TextCell DrawTextFrame(ITextCellMeasures& measures, const std::wstring& text, const RectI& rect, DT_FLAGS flags,
                       const CFontIdentifier& font)
{
    TextCell cell;
    cell.text = text;
    cell.x = rect.left;
    cell.y = rect.bottom;
    cell.width = double(rect.right) - rect.left;
    cell.height = double(rect.top) - rect.bottom;
    cell.endEllipsis = (flags & DT_END_ELLIPSIS) != 0;
    double naturalWidth = 0, naturalHeight = 0;
    measures.NaturalSize(text, font, naturalWidth, naturalHeight);
    if (flags & DT_VCENTER) {
        // Half the spare height goes to each side: a text of 40 in a cell of 100 moves up by 30.
        // For a taller text d is negative, and the frame grows beyond the cell equally above and
        // below.
        const double d = (cell.height - double(float(naturalHeight))) / 2;
        cell.y += d;
        cell.height -= 2 * d;
    }
    if (flags & DT_RIGHT) {
        const float cellWidth = float(naturalWidth);
        cell.x += cell.width - cellWidth;
        cell.width = cellWidth;
    }
    if (flags & DT_CENTER) {
        // The frame starts where centred text begins and runs to the cell's right edge, so the
        // cell's alignment stays Left. A text of 80 in a cell of 200 starts at 60 with a width of
        // 140.
        const float d = 0.5f * float(cell.width) - 0.5f * float(naturalWidth);
        cell.x += d;
        cell.width -= d;
    }
    return cell;
}

DrawTextExFit DrawTextEx_Algorithm2(ITextCellMeasures& measures, const std::wstring& text, RectI& rect,
                                    DT_FLAGS flags, const CFontIdentifier& font)
{
    return Fit(measures, text, rect, flags, font, true);
}

DrawTextExFit DrawTextEx_Algorithm1(ITextCellMeasures& measures, const std::wstring& text, RectI& rect,
                                    DT_FLAGS flags, const CFontIdentifier& font)
{
    return Fit(measures, text, rect, flags, font, false);
}

} // namespace QorSoftware::PrintManager::OSX
