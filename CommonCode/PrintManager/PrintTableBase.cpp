/*
 * Splits a table into pages by whole rows and draws the part that belongs to the current page.
 * OnPrintEstimate stores the area and, for each page, the start position and the row numbers;
 * OnPrint and OnPrintBoundary replay that record through WalkCells, so the estimate must run first
 * and the row heights must not change in between. Derived tables supply the table size, row
 * heights, column edges and cell drawing. Sizes may be absolute or relative to the area, and y
 * decreases down the page.
 */
#include "PrintManager/PrintTableBase.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>

namespace QorSoftware::PrintManager::PrintModule {

// Bodies of the abstract slots, for derived classes that want them.
SizeI CPrintTableBase::GetTableSize() const { return {0, 0}; }
CPrintTableBase::SizeElement CPrintTableBase::GetRowHeight(unsigned) const { return {}; }
void CPrintTableBase::GetCellX(unsigned, unsigned, SizeElement&, SizeElement&) const {}
void CPrintTableBase::DrawCell(CDC&, unsigned, unsigned, const RectI&) const {}

void SetupTableFonts(CDC& dc, CFontIdentifier& heading, CFontIdentifier& body, int& headingHeight, int& bodyHeight,
                     int bodyStyle)
{
    heading = DefaultPrintFont();
    heading.SetFontFromStyleSheet(0);
    body = DefaultPrintFont();
    body.SetFontFromStyleSheet(bodyStyle);
    headingHeight = dc.GetTextHeight(heading) + 12;
    bodyHeight = dc.GetTextHeight(body) + 6;
}

void DeflateSwatchCell(RectI& cell, int rowHeight)
{
    const int top = cell.top;
    cell.left += 4;
    cell.right -= 4;
    cell.top -= 2;
    // The bottom is measured from the original top, so the swatch is one row high even in a taller
    // cell: top 100 and row height 50 give 98 to 54.
    cell.bottom = top - rowHeight + 4;
}

void DeflateTextCell(RectI& cell)
{
    cell.left += 5;
    cell.top += 3;
    cell.right -= 5;
    cell.bottom -= 3;
}

int64_t ResolveSize(const CPrintTableBase::SizeElement& size, int64_t reference)
{
    // Relative sizes are thousandths of the reference: 250 of 1900 gives 475. The product is
    // formed in 64 bits to avoid overflow.
    return size.relative ? int64_t(size.value) * reference / 1000 : int64_t(size.value);
}

namespace {
int32_t Clamped(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
int64_t Span(int32_t a, int32_t b) { return std::abs(int64_t(a) - int64_t(b)); }
} // namespace

CPrintTableBase::~CPrintTableBase() { ClearPageContents(); }

void CPrintTableBase::ClearPageContents() { m_pageContents.clear(); }

// By default no row is repeated on later pages.
void CPrintTableBase::GetHeaderRows(std::vector<unsigned>& rows) const { rows.clear(); }

void CPrintTableBase::DeflateCellForBoundary(CDC&, unsigned, unsigned, RectI& cell) const
{
    // Contents stay one unit inside the cell, clear of its boundary line.
    cell.left = Clamped(int64_t(cell.left) + 1);
    cell.top = Clamped(int64_t(cell.top) - 1);
    cell.right = Clamped(int64_t(cell.right) - 1);
    cell.bottom = Clamped(int64_t(cell.bottom) + 1);
}

void CPrintTableBase::DrawCellBoundary(CDC& dc, unsigned, unsigned, const RectI& cell) const
{
    dc.StrokeRectangle(cell, Pen{1.0f, 0});
}

unsigned CPrintTableBase::GetRowHeight(unsigned row, int referenceHeight) const
{
    return unsigned(ResolveSize(GetRowHeight(row), referenceHeight));
}

void CPrintTableBase::GetCellX(unsigned column, unsigned row, unsigned& left, unsigned& right, int referenceWidth) const
{
    SizeElement l, r;
    GetCellX(column, row, l, r);
    // Unlike the edges from the derived table, these include the left edge of the area and are
    // page coordinates.
    left = unsigned(ResolveSize(l, referenceWidth) + m_area.left);
    right = unsigned(ResolveSize(r, referenceWidth) + m_area.left);
}

unsigned CPrintTableBase::GetTableHeight() const
{
    // Relative rows depend on m_area, so the result is meaningful once the area has been set by an
    // estimate.
    const int64_t H = Span(m_area.bottom, m_area.top);
    const int32_t rows = GetTableSize().height;
    unsigned total = 0;
    for (int32_t r = 0; r < rows; ++r)
        total += unsigned(ResolveSize(GetRowHeight(unsigned(r)), H));
    return total;
}

int CPrintTableBase::GetFirstPageIndex() const
{
    // Before the first estimate there is no page, and the answer is 0.
    return m_pageContents.empty() ? 0 : int(std::min(m_pageContents.front()->page, unsigned(INT_MAX)));
}

int CPrintTableBase::GetLastPageIndex() const
{
    return m_pageContents.empty() ? 0 : int(std::min(m_pageContents.back()->page, unsigned(INT_MAX)));
}

void CPrintTableBase::OnPrintEstimate(CDC&, int& yRef, unsigned& page, const RectI& area, bool lastModule)
{
    // The estimate may run repeatedly, so the former pagination is dropped first.
    ClearPageContents();
    m_area = area;
    PrintEstimate_Begin(area, page, yRef);
    const int32_t rowCount = std::max(GetTableSize().height, 0);
    const int64_t H = Span(area.bottom, area.top);
    std::deque<unsigned> queue;
    for (int32_t r = 0; r < rowCount; ++r)
        queue.push_back(unsigned(r));
    std::vector<unsigned> headers;
    GetHeaderRows(headers);
    // Row heights as unsigned numbers, as the tables state them.
    const auto height = [&](unsigned r) { return int64_t(uint32_t(ResolveSize(GetRowHeight(r), H))); };
    const int64_t top = area.top, bottom = area.bottom, P = top - bottom;
    int64_t y = yRef;
    // This entry is made even for a table without rows, which therefore still reports the page it
    // was laid out on.
    m_pageContents.push_back(std::make_unique<TablePageContent>());
    m_pageContents.back()->startY = Clamped(y);
    m_pageContents.back()->page = page;
    // Set when a page was begun for the row waiting behind the repeated header rows: until
    // that row is placed, a row that does not fit is placed all the same, so that every
    // row begins at most one page and the pagination ends.
    bool forced = false;
    unsigned waiting = 0;
    while (!queue.empty()) {
        const unsigned r = queue.front();
        const int64_t h = height(r);
        bool place;
        // A row taller than the page can start only at the very top. The exception is a table of
        // two rows: its second row may also follow directly below the first at the top of a page,
        // so that a heading is not parted from its oversized body.
        if (h > P) {
            if (r == 1 && rowCount == 2)
                place = y == top - height(0) || y - P >= bottom;
            else
                place = y - P >= bottom;
        } else {
            place = y - h >= bottom;
        }
        TablePageContent& content = *m_pageContents.back();
        // Take a page of 1000, a header of 100 and a row of 950. On the new page only 900 are left
        // below the header, so the row is placed anyway and the page is marked for clipping.
        // Another page would bring the header back and leave the same 900 for ever.
        if (!place && forced) {
            place = true;
            content.clipped = true;
        }
        if (place) {
            queue.pop_front();
            content.page = page;
            y -= h;
            content.endY = Clamped(y);
            content.rows.push_back(r);
            // Placing a repeated header must not end the forced state; only the row that caused
            // the page break does.
            if (r == waiting)
                forced = false;
            continue;
        }
        ++page;
        y = top;
        auto next = std::make_unique<TablePageContent>();
        next->startY = Clamped(y);
        next->page = page;
        m_pageContents.push_back(std::move(next));
        // Pushing to the front in reverse keeps the headers in order: headers 0 and 1 before row 5
        // give 0, 1, 5. A header that is itself at the front is not pushed again, so a single
        // header that moved to the new page is not doubled.
        for (auto it = headers.rbegin(); it != headers.rend(); ++it)
            if (*it != queue.front())
                queue.push_front(*it);
        forced = true;
        waiting = r;
    }
    int yOut = Clamped(y);
    // The break after the table may still move position and page, so yRef is written last.
    PrintEstimate_End(area, page, yOut, lastModule);
    yRef = yOut;
}

// Visits the cells of the current page with their rectangles, so that contents and boundaries are
// drawn from identical geometry.
template <class Visit>
void CPrintTableBase::WalkCells(CPrintInfo& info, Visit&& visit)
{
    const int64_t L = m_area.left, Rt = m_area.right;
    const int64_t W = Span(Rt, L), H = Span(m_area.bottom, m_area.top);
    const int32_t C = GetTableSize().width;
    const unsigned current = unsigned(std::max(info.GetCurrentPage(), 0));
    for (const auto& content : m_pageContents) {
        if (content->page != current)
            continue;
        // A page recorded for this table counts as printed, which tells the manager's caller that
        // there was output.
        info.SetContinuePrinting(true);
        int64_t y = content->startY;
        for (const unsigned r : content->rows) {
            // The height is converted exactly as in the estimate; otherwise the rows would drift
            // from their planned positions.
            const int64_t h = int64_t(uint32_t(ResolveSize(GetRowHeight(r), H)));
            if (h == 0)
                continue;
            for (int32_t i = 0; i < C; ++i) {
                SizeElement le, re;
                GetCellX(unsigned(i), r, le, re);
                const int64_t left = ResolveSize(le, W), right = ResolveSize(re, W);
                // Columns without width are skipped, as are those that begin beyond the right edge
                // of the area.
                if (left == right || L + left > Rt)
                    continue;
                const RectI cell{Clamped(L + left), Clamped(y), Clamped(L + right), Clamped(y - h)};
                // Clipping is asked for only when the cell crosses the right edge or its page
                // holds a row that was forced in.
                visit(unsigned(i), r, cell, L + right > Rt || content->clipped);
            }
            y -= h;
        }
    }
}

void CPrintTableBase::OnPrint(CDC& dc, CPrintInfo& info)
{
    WalkCells(info, [&](unsigned column, unsigned row, RectI cell, bool clip) {
        DeflateCellForBoundary(dc, column, row, cell);
        if (!clip)
            return DrawCell(dc, column, row, cell);
        // Saving and restoring around each cell keeps the clip region from affecting the cells
        // after it.
        dc.SaveDC();
        dc.IntersectClipRect(m_area);
        DrawCell(dc, column, row, cell);
        dc.RestoreDC(-1);
    });
    // The boundaries come in a second pass, after all contents, so the lines lie on top of what
    // the cells have drawn.
    OnPrintBoundary(dc, info);
}

void CPrintTableBase::OnPrintBoundary(CDC& dc, CPrintInfo& info)
{
    // The cell arrives here undeflated, so neighbouring cells share their boundary line.
    WalkCells(info, [&](unsigned column, unsigned row, const RectI& cell, bool clip) {
        if (!clip)
            return DrawCellBoundary(dc, column, row, cell);
        dc.SaveDC();
        dc.IntersectClipRect(m_area);
        DrawCellBoundary(dc, column, row, cell);
        dc.RestoreDC(-1);
    });
}

} // namespace QorSoftware::PrintManager::PrintModule
