/*
 * Decides which pages a rectangular block lands on, then replays that layout when printing. The
 * estimate has to run first: it fills m_pageContents, sets m_rotated and advances the caller's
 * page and pos, and OnPrint then just looks up the parts recorded for the current page. In page
 * and block coordinates y grows upwards, so top is the larger value and pos falls towards the
 * bottom of the page.
 */
#include "PrintManager/ContentBlockModule.h"

#include "Maths/Rounding.h"
#include "PrintManager/PrintManager.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::PrintManager::PrintModule {

using Maths::RoundHalfAwayFromZero;

namespace {

// Placement stops on the page after the manager's last printed page, so the manager
// still sees that the block needs more pages than it prints.
constexpr unsigned kLastPlacedPage = kMaxPrintedPages + 1;

// Strip i of n cutting `total` into pieces of `unit`: the first and the last share what
// the middle ones leave; the last takes the odd unit, so the strips meet without a gap.
int StripSize(int64_t total, int64_t unit, int64_t n, int64_t i)
{
    if (n <= 1)
        return int(total);
    // With total 2500, unit 1000 and n 3 the edge is 750, so the strips are 750, 1000 and 750.
    // With total 1501 and n 2 they are 750 and 751.
    const int64_t edge = (total - (n - 2) * unit) / 2;
    if (i == 0)
        return int(edge);
    if (i + 1 == n)
        return int(total - edge - (n - 2) * unit);
    return int(unit);
}

int64_t CeilRatio(int64_t a, int64_t b) { return int64_t(std::ceil(double(a) / double(b))); }

} // namespace

void CContentBlockModule::OnPrintEstimate(CDC&, int& pos, unsigned& page, const RectI& pageRect, bool last)
{
    PrintEstimate_Begin(pageRect, page, pos);
    EstimatePageUsage(pageRect, m_blockRect, page, pos);
    PrintEstimate_End(pageRect, page, pos, last);
}

void CContentBlockModule::AutoFormFeed(const RectI& pageRect, unsigned& page, int& pos) const
{
    // A position already at the page top stays put, so a block that starts on a fresh page leaves
    // no empty page before it.
    if (pos != pageRect.top) {
        ++page;
        pos = pageRect.top;
    }
}

void CContentBlockModule::EstimatePageUsage(RectI P, RectI B, unsigned& page, int& pos)
{
    // Old results go before the size check, so a page without area or a block of negative extent
    // ends with no parts. A block of zero extent still gets one.
    m_rotated = false;
    m_pageContents.clear();
    const int64_t pageW = int64_t(P.right) - P.left, pageH = int64_t(P.top) - P.bottom;
    const int64_t blockW = int64_t(B.right) - B.left, blockH = int64_t(B.top) - B.bottom;
    if (pageW <= 0 || pageH <= 0 || blockW < 0 || blockH < 0)
        return;
    const auto room = [&] { return int64_t(pos) - P.bottom; };
    const auto place = [&](RectI part, int64_t x, int64_t y) { AddNewPageContent(part, PointI{int(x), int(y)}, page, P); };

    if (blockW <= pageW && blockH <= pageH) {
        if (room() < blockH)
            AutoFormFeed(P, page, pos);
        place(B, 0, int64_t(pos) - P.top);
        pos -= int(blockH);
        return;
    }
    if (blockW <= pageW) {
        // Horizontal bands from the top; a band needs room, so a full page starts a new one.
        if (room() <= 0)
            AutoFormFeed(P, page, pos);
        int bandTop = B.top;
        // The first band takes just the room left on this page. A block 1500 high on pages of 1000
        // with 300 left becomes bands of 300, 1000 and 200, and pos ends 200 below the top of the
        // third page.
        int bandBottom = int(std::max<int64_t>(int64_t(B.top) - room(), B.bottom));
        place(RectI{B.left, bandTop, B.right, bandBottom}, 0, int64_t(pos) - P.top);
        pos -= bandTop - bandBottom;
        while (bandBottom > B.bottom && page < kLastPlacedPage) {
            ++page;
            pos = P.top;
            bandTop = bandBottom;
            bandBottom = int(std::max<int64_t>(int64_t(bandTop) - pageH, B.bottom));
            place(RectI{B.left, bandTop, B.right, bandBottom}, 0, 0);
            pos -= bandTop - bandBottom;
        }
        return;
    }
    // Too wide upright, but its height fits across the page, so the block is turned clockwise and
    // its width runs down the page. The x offset is blockH because a turned part is positioned by
    // its right edge.
    if (m_allowRotation && blockH <= pageW) {
        m_rotated = true;
        if (blockW <= pageH) {
            if (room() < blockW)
                AutoFormFeed(P, page, pos);
            place(B, blockH, int64_t(pos) - P.top);
            pos -= int(blockW);
            return;
        }
        if (room() <= 0)
            AutoFormFeed(P, page, pos);
        int bandLeft = B.left;
        int bandRight = int(std::min<int64_t>(int64_t(B.left) + room(), B.right));
        place(RectI{bandLeft, B.top, bandRight, B.bottom}, blockH, int64_t(pos) - P.top);
        pos -= bandRight - bandLeft;
        while (bandRight < B.right && page < kLastPlacedPage) {
            ++page;
            pos = P.top;
            bandLeft = bandRight;
            bandRight = int(std::min<int64_t>(int64_t(bandLeft) + pageH, B.right));
            place(RectI{bandLeft, B.top, bandRight, B.bottom}, blockH, 0);
            pos -= bandRight - bandLeft;
        }
        return;
    }

    const int64_t nx = CeilRatio(blockW, pageW), ny = CeilRatio(blockH, pageH);
    const int64_t nxR = CeilRatio(blockH, pageW), nyR = CeilRatio(blockW, pageH);
    // Turning has to save tiles; a tie stays upright. A block of 2800 by 4000 on pages of 2000 by
    // 2900 takes 2 by 2 tiles upright but 2 by 1 turned. Multiplying as double keeps huge counts
    // from overflowing.
    if (m_allowRotation && double(nxR) * double(nyR) < double(nx) * double(ny)) {
        m_rotated = true;
        if (room() < StripSize(blockW, pageH, nyR, 0))
            AutoFormFeed(P, page, pos);
        int stripBottom = B.bottom;
        for (int64_t s = 0; s < nxR; ++s) {
            const int strip = StripSize(blockH, pageW, nxR, s);
            const int stripTop = stripBottom + strip;
            // Tiles are pushed towards the neighbour they join: each strip but the last ends at
            // the right page edge, and the last begins at the left one.
            const int64_t x = s + 1 < nxR ? pageW : strip;
            int segLeft = B.left;
            for (int64_t g = 0; g < nyR; ++g) {
                const int segment = StripSize(blockW, pageH, nyR, g);
                const int segRight = segLeft + segment;
                place(RectI{segLeft, stripTop, segRight, stripBottom}, x, g == 0 ? segment - pageH : 0);
                segLeft = segRight;
                const bool lastTile = s + 1 == nxR && g + 1 == nyR;
                if (lastTile || page >= kLastPlacedPage) {
                    pos = m_pageContents.back().destRect.bottom;
                    return;
                }
                ++page;
            }
            stripBottom = stripTop;
        }
        return;
    }
    if (room() < StripSize(blockH, pageH, ny, 0))
        AutoFormFeed(P, page, pos);
    int rowTop = B.top;
    for (int64_t r = 0; r < ny; ++r) {
        const int row = StripSize(blockH, pageH, ny, r);
        const int rowBottom = rowTop - row;
        // The first row sits at the foot of its page, which is why the room test above asks only
        // for that row's height. Likewise a first column of 600 on a page 1000 wide starts at 400.
        const int64_t y = r == 0 ? -(pageH - row) : 0;
        int colLeft = B.left;
        for (int64_t c = 0; c < nx; ++c) {
            const int column = StripSize(blockW, pageW, nx, c);
            const int colRight = colLeft + column;
            place(RectI{colLeft, rowTop, colRight, rowBottom}, c == 0 ? pageW - column : 0, y);
            colLeft = colRight;
            const bool lastTile = r + 1 == ny && c + 1 == nx;
            if (lastTile || page >= kLastPlacedPage) {
                pos = m_pageContents.back().destRect.bottom;
                return;
            }
            ++page;
        }
        rowTop = rowBottom;
    }
}

void CContentBlockModule::AddNewPageContent(RectI part, PointI offset, unsigned page, const RectI& P)
{
    // h comes out negative because bottom lies under top. For a turned part P.left + offset.x is
    // therefore the right edge, adding h gives the left one, and the part's width runs downwards.
    const int w = part.right - part.left;
    const int h = part.bottom - part.top;
    PageContent c;
    c.partRect = part;
    if (!m_rotated)
        c.destRect = RectI{P.left + offset.x, P.top + offset.y, P.left + offset.x + w, P.top + offset.y + h};
    else
        c.destRect = RectI{P.left + offset.x + h, P.top + offset.y, P.left + offset.x, P.top + offset.y - w};
    c.contentRect = RecalculateContentRectangle(part, c.destRect);
    c.page = page;
    m_pageContents.push_back(c);
}

RectI CContentBlockModule::RecalculateContentRectangle(const RectI& part, const RectI& dest) const
{
    // Extends dest by what the block has beyond the part on each side. With a block from 0 down to
    // -1500 and its part from -1000 to -1500 placed at 0 to -500, the result runs from 1000 to
    // -500, and the clip hides the overhang.
    const RectI& B = m_blockRect;
    // A part without extent keeps the unit ratio.
    const auto ratio = [](double a, double b) { return b != 0 ? a / b : 1.0; };
    RectI r;
    if (!m_rotated) {
        const double sx = ratio(double(dest.right) - dest.left, double(part.right) - part.left);
        const double sy = ratio(double(dest.bottom) - dest.top, double(part.bottom) - part.top);
        r.left = dest.left + RoundHalfAwayFromZero((double(B.left) - part.left) * sx);
        r.top = dest.top + RoundHalfAwayFromZero((double(B.top) - part.top) * sy);
        r.right = dest.right + RoundHalfAwayFromZero((double(B.right) - part.right) * sx);
        r.bottom = dest.bottom + RoundHalfAwayFromZero((double(B.bottom) - part.bottom) * sy);
    } else {
        // In a turned part the top maps to the right of dest, the bottom to its left, the left
        // side to its top and the right side to its bottom.
        const double kx = ratio(double(dest.left) - dest.right, double(part.bottom) - part.top);
        const double ky = ratio(double(dest.top) - dest.bottom, double(part.right) - part.left);
        r.left = dest.left + RoundHalfAwayFromZero((double(B.bottom) - part.bottom) * kx);
        r.top = dest.top - RoundHalfAwayFromZero((double(B.left) - part.left) * ky);
        r.right = dest.right + RoundHalfAwayFromZero((double(B.top) - part.top) * kx);
        r.bottom = dest.bottom - RoundHalfAwayFromZero((double(B.right) - part.right) * ky);
    }
    return r;
}

int CContentBlockModule::GetFirstPageIndex() const
{
    return m_pageContents.empty() ? 0 : int(m_pageContents.front().page);
}

int CContentBlockModule::GetLastPageIndex() const
{
    return m_pageContents.empty() ? 0 : int(m_pageContents.back().page);
}

void CContentBlockModule::OnPrint(CDC& dc, CPrintInfo& info)
{
    for (const PageContent& c : m_pageContents) {
        if (int(c.page) != info.GetCurrentPage())
            continue;
        // Intersecting can only shrink a clip, so without the saved state a second part on the
        // same page would be cut by the first one's rectangle.
        dc.SaveDC();
        dc.IntersectClipRect(c.destRect);
        PrintPart(dc, c.contentRect);
        dc.RestoreDC(-1);
        info.SetContinuePrinting(true);
    }
    OnPrintBoundary(dc, info);
}

} // namespace QorSoftware::PrintManager::PrintModule
