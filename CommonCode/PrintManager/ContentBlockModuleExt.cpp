/*
 * Adds scaling, a frame, a grid and text lines to the block placement. The estimate may shrink
 * m_scale, then lends the base class a scaled rectangle widened by the frame and puts the original
 * back. Printing depends on both: it strips the frame from each part, converts the rest to
 * unscaled coordinates for the subclass to draw, and lays grid and frame over the picture in page
 * coordinates.
 */
#include "PrintManager/ContentBlockModuleExt.h"

#include "Maths/Rounding.h"
#include "PrintManager/PrintHelperFunctions.h"
#include "PrintManager/PrintManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::PrintManager::PrintModule {

using Maths::RoundHalfAwayFromZero;

namespace {

constexpr uint32_t kGridColour = 0xC0C0C0;
constexpr Pen kBlackPen{1.0f, 0};

RectI Grown(RectI r, int by) { return RectI{r.left - by, r.top + by, r.right + by, r.bottom - by}; }

} // namespace

std::wstring CContentBlockModuleExt::ReadString(const char* id) const
{
    return ReadManagerString(m_printManager, id);
}

unsigned CContentBlockModuleExt::GetMinimumFirstPageHeight() const
{
    // The stored height starts at 0 and is set by an estimate that had to shrink the picture, so a
    // picture that fits unshrunk does not raise it.
    return m_fitToPage ? unsigned(std::max(m_minimumFirstPageHeight, 0)) : 0u;
}

void CContentBlockModuleExt::SetupFont(CDC& dc)
{
    CFontIdentifier font = DefaultPrintFont();
    font.SetFontFromStyleSheet(1);
    m_captionFont = font;
    m_lineHeight = dc.GetTextHeight(m_captionFont) + 6;
}

RectI CContentBlockModuleExt::ScaledBlock() const
{
    const RectI& b = m_blockRect;
    if (m_scale == 1.0)
        return b;
    const int cx = int((int64_t(b.left) + b.right) / 2), cy = int((int64_t(b.top) + b.bottom) / 2);
    // Working with halves keeps the picture centred but can lose a unit: a width of 1001 at scale
    // 0.5 rounds to 501, the half is 250, and the result is 500 wide.
    const int hw = RoundHalfAwayFromZero((double(b.right) - b.left) * m_scale) / 2;
    const int hh = RoundHalfAwayFromZero((double(b.top) - b.bottom) * m_scale) / 2;
    return RectI{cx - hw, cy + hh, cx + hw, cy - hh};
}

void CContentBlockModuleExt::OnPrintEstimate(CDC& dc, int& pos, unsigned& page, const RectI& P, bool last)
{
    m_pageRect = P;
    bool fontReady = false;
    if (m_showScale) {
        SetupFont(dc);
        fontReady = true;
        pos -= m_lineHeight;
    }
    const double pageW = double(P.right) - P.left, pageH = double(P.top) - P.bottom;
    if (m_fitToPage) {
        const double room = double(pos) - P.bottom;
        // With more than 80 percent of the page free the picture is fitted to what is left here,
        // otherwise to a fresh page less the scale line.
        const double s = room > 0.8 * pageH ? pos : double(P.top) - (m_showScale ? m_lineHeight : 0);
        const double blockW = double(m_blockRect.right) - m_blockRect.left;
        const double blockH = double(m_blockRect.top) - m_blockRect.bottom;
        const double hRatio = std::fabs(blockW * m_scale / (pageW - 2.0 * m_frameWidth));
        const double vRatio =
            std::fabs(blockH * m_scale / (std::fabs(double(P.bottom) - s) - 2.0 * m_frameWidth - m_lineHeight));
        // The tighter direction decides. Needing 3000 units where 1500 are free gives a ratio of 2
        // and halves the scale; a ratio of 1 or less changes nothing, so a picture is not
        // enlarged. The reduced scale stays in m_scale for printing and later estimates.
        const double ratio = std::max(hRatio, vRatio);
        // A page with no room for the frame gives no usable ratio; the scale is kept.
        if (ratio > 1.0 && std::isfinite(ratio)) {
            m_scale /= ratio;
            m_minimumFirstPageHeight = m_lineHeight + 2 * m_frameWidth + Maths::TruncateToInt(blockH * m_scale);
        }
    }
    // The base class places whatever m_blockRect holds. The original has to be back before
    // printing, because ScaledBlock and the conversion to unscaled coordinates start from it.
    const RectI kept = m_blockRect;
    m_blockRect = Grown(ScaledBlock(), m_frameWidth);
    CContentBlockModule::OnPrintEstimate(dc, pos, page, P, last);
    // A part at the very top of the page has no space above it for the scale line, so it moves
    // down by one line. destRect and contentRect move together to keep clip and picture aligned.
    if (m_showScale && !m_pageContents.empty() && m_pageContents.front().destRect.top == P.top) {
        PageContent& first = m_pageContents.front();
        first.destRect.top -= m_lineHeight;
        first.destRect.bottom -= m_lineHeight;
        first.contentRect.top -= m_lineHeight;
        first.contentRect.bottom -= m_lineHeight;
    }
    m_blockRect = kept;
    if (!m_captionBelow.empty()) {
        if (!fontReady)
            SetupFont(dc);
        if (int64_t(pos) - P.bottom < m_lineHeight)
            AutoFormFeed(P, page, pos);
        pos -= m_lineHeight;
    }
}

void CContentBlockModuleExt::OnPrint(CDC& dc, CPrintInfo& info)
{
    for (size_t i = 0; i < m_pageContents.size(); ++i) {
        const PageContent& c = m_pageContents[i];
        if (int(c.page) != info.GetCurrentPage())
            continue;
        if (i == 0 && m_showScale) {
            // Without a formatter the percentage stands alone.
            std::wstring label = ReadString("IDS_SCALE");
            const int percent = RoundHalfAwayFromZero(m_scale * 100);
            const std::wstring number = m_printManager && m_printManager->m_formatter
                                            ? m_printManager->m_formatter->FormatInteger(percent)
                                            : std::to_wstring(percent);
            std::wstring text = (label.empty() ? std::wstring() : label + L" ") + number + L"%";
            RectI line{c.destRect.left, c.destRect.top + m_lineHeight, m_pageRect.right, c.destRect.top};
            if (line.top <= info.GetUseablePrintingArea().top)
                dc.DrawText(text, line, 0x8024, m_captionFont);
        }
        dc.SaveDC();
        // The outer state clips for the frame, the second for picture and grid, and the innermost
        // holds the drawing transformation. The extra unit leaves room for lines that lie on the
        // edge itself.
        dc.IntersectClipRect(Grown(c.destRect, 1));
        m_outerRect = c.contentRect;
        m_innerRect = Grown(c.contentRect, -m_frameWidth);
        dc.SaveDC();
        dc.IntersectClipRect(Grown(m_innerRect, 1));
        RectI part = c.partRect, dest = c.destRect;
        if (m_frameWidth != 0)
            ExcludeFrameWidth(part, dest);
        dc.SaveDC();
        // The part is still in scaled coordinates. For a block from 0 to 1000 at scale 0.5 the
        // scaled left edge is 250, and back gives 500 - 250 / 0.5 = 0, the unscaled edge.
        if (m_scale != 1.0) {
            const int64_t cx = (int64_t(m_blockRect.left) + m_blockRect.right) / 2;
            const int64_t cy = (int64_t(m_blockRect.top) + m_blockRect.bottom) / 2;
            const auto back = [&](int v, int64_t centre) {
                return int(centre + RoundHalfAwayFromZero((double(v) - double(centre)) / m_scale));
            };
            part = RectI{back(part.left, cx), back(part.top, cy), back(part.right, cx), back(part.bottom, cy)};
        }
        dc.ModifyDCForTrueCoordinatesPrinting(part, dest, m_rotated, m_scale, false);
        // Design coordinates have y growing downwards, hence the changed signs: a top of 300 is
        // passed as -300.
        PrintPartUsingTrueCoordinates(dc, RectI{part.left, -part.top, part.right, -part.bottom});
        dc.RestoreDC(-1);
        // The transformation has been undone by now, so the grid works in page units and has to
        // scale its own spacing.
        if (m_showGrid)
            PrintGrid(dc);
        dc.RestoreDC(-1);
        if (m_showFrame)
            PrintFrame(dc);
        dc.RestoreDC(-1);
        if (i + 1 == m_pageContents.size() && !m_captionBelow.empty()) {
            RectI line{c.destRect.left, m_outerRect.bottom, m_pageRect.right, m_outerRect.bottom - m_lineHeight};
            const int usableTop = info.GetUseablePrintingArea().top;
            if (m_outerRect.bottom > usableTop)
                line = RectI{line.left, usableTop, line.right, usableTop - m_lineHeight};
            dc.DrawText(m_captionBelow, line, 0x8024, m_captionFont);
        }
        info.SetContinuePrinting(true);
    }
}

void CContentBlockModuleExt::ExcludeFrameWidth(RectI& part, RectI& dest) const
{
    // An edge is trimmed when it lies at the border of the block; cuts between pages farther
    // inside stay as they are. With a frame of 50, a part starting 50 above the scaled block gives
    // up those 50, and dest loses as much on the matching side, which is the right one if turned.
    const RectI S = ScaledBlock();
    const int m = m_frameWidth;
    if (part.top > S.top - m) {
        part.top -= m;
        (m_rotated ? dest.right : dest.top) -= m;
    }
    if (part.bottom < S.bottom + m) {
        part.bottom += m;
        if (m_rotated)
            dest.left += m;
        else
            dest.bottom += m;
    }
    if (part.left < S.left + m) {
        part.left += m;
        if (m_rotated)
            dest.top -= m;
        else
            dest.left += m;
    }
    if (part.right > S.right - m) {
        part.right -= m;
        if (m_rotated)
            dest.bottom += m;
        else
            dest.right -= m;
    }
}

// m_outerRect is the whole block mapped to the page, so on a split picture the clip shows just the
// pieces of outline that belong to this part.
void CContentBlockModuleExt::PrintFrame(CDC& dc) { dc.StrokeRectangle(m_outerRect, kBlackPen); }

void CContentBlockModuleExt::PrintGrid(CDC& dc)
{
    DrawGrid(dc, SizeI{m_innerRect.right - m_innerRect.left, m_innerRect.bottom - m_innerRect.top},
             RoundHalfAwayFromZero(m_gridSpacing * m_scale), kGridColour, PointI{m_innerRect.left, m_innerRect.top});
}

void CContentBlockModuleExt::DrawGrid(CDC& dc, SizeI size, int spacing, uint32_t colour, PointI origin) const
{
    const int x0 = origin.x, x1 = origin.x + size.width;
    // PrintGrid passes a negative height, since bottom lies under top, so the limits are sorted
    // before anything is compared with them.
    const int y0 = origin.y, y1 = origin.y + size.height;
    const int xMin = std::min(x0, x1), xMax = std::max(x0, x1);
    const int yMin = std::min(y0, y1), yMax = std::max(y0, y1);
    PointI offset{RoundHalfAwayFromZero(m_gridOffset.x * m_scale), RoundHalfAwayFromZero(m_gridOffset.y * m_scale)};
    if (m_rotated)
        PrintHelperFunctions::PointRotate90(offset);
    const int xc = origin.x + (size.width >> 1) + offset.x;
    const int yc = origin.y + (size.height >> 1) + offset.y;
    const bool printing = dc.IsPrinting();
    const auto gridLine = [&](int ax, int ay, int bx, int by) {
        if (printing)
            dc.DrawLine(ax, ay, bx, by, Pen{2.0f, kGridColour}, PenStyle::Solid);
        else
            dc.DrawDashLine(ax, ay, bx, by, Pen{1.0f, kGridColour});
    };
    // A spacing that rounds to zero or less draws no grid lines.
    if (spacing > 0) {
        // An offset centre makes one side longer. From origin 0, width 1000, offset 100 and
        // spacing 200 give (500 + 100) / 200 = 3 steps around x 600, enough to reach 0 on the
        // longer side.
        const int64_t nx = (std::abs(int64_t(size.width / 2)) + std::abs(int64_t(offset.x))) / spacing;
        for (int64_t k = 1; k <= nx; ++k) {
            const int64_t a = int64_t(xc) - k * spacing, b = int64_t(xc) + k * spacing;
            if (a <= xMin && b >= xMax)
                break;
            if (a > xMin && a < xMax)
                gridLine(int(a), yMin, int(a), yMax);
            if (b > xMin && b < xMax)
                gridLine(int(b), yMin, int(b), yMax);
        }
        const int64_t ny = (std::abs(int64_t(size.height / 2)) + std::abs(int64_t(offset.y))) / spacing;
        for (int64_t k = 1; k <= ny; ++k) {
            const int64_t a = int64_t(yc) - k * spacing, b = int64_t(yc) + k * spacing;
            if (a <= yMin && b >= yMax)
                break;
            if (a > yMin && a < yMax)
                gridLine(xMin, int(a), xMax, int(a));
            if (b > yMin && b < yMax)
                gridLine(xMin, int(b), xMax, int(b));
        }
    }
    const Pen pen{1.0f, printing ? 0u : colour};
    dc.DrawLine(xc, yMin, xc, yMax, pen, PenStyle::Solid);
    dc.DrawLine(xMin, yc, xMax, yc, pen, PenStyle::Solid);
    dc.DrawLine(xMin, yMin, xMax, yMin, pen, PenStyle::Solid);
    dc.DrawLine(xMax, yMin, xMax, yMax, pen, PenStyle::Solid);
    dc.DrawLine(xMin, yMax, xMax, yMax, pen, PenStyle::Solid);
    dc.DrawLine(xMin, yMin, xMin, yMax, pen, PenStyle::Solid);
    // On paper a thick line marks the picture's left side, which in a turned picture lies at the
    // top of the page, at yMax.
    if (printing) {
        const Pen thick{4.0f, 0};
        if (m_rotated)
            dc.DrawLine(xMin, yMax, xMax, yMax, thick, PenStyle::Solid);
        else
            dc.DrawLine(xMin, yMin, xMin, yMax, thick, PenStyle::Solid);
    }
}

} // namespace QorSoftware::PrintManager::PrintModule
