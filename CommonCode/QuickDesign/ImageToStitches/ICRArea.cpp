/*
 * Keeps an area as pixel runs and delays the costly work on them until they are read. Adding and
 * taking over areas update the box and pixel count at once, while copying and ordering wait:
 * Gather pulls in the runs of areas taken over, then Settle merges the unordered tail into the
 * ordered front. Both run inside const readers and change mutable state, so even reading one area
 * from two threads needs a lock. IsCloseArea compares two areas by their runs, and ConvertTo draws
 * the runs into a bitmap, in which CFindInBitmap looks for an interior pixel.
 */
#include "QuickDesign/ImageToStitches/ICRArea.h"

#include <algorithm>
#include <iterator>

namespace QorSoftware::Graphics {

namespace {

using Line = CICRArea::CICRHorizontalLine;
using Runs = CICRArea::Runs;

// Closed column ranges [column, column + length - 1] share a column.
bool ShareColumn(const Line& a, const Line& b)
{
    // An empty run covers no column, and at column 0 its end would wrap round to a huge value.
    if (a.length == 0 || b.length == 0)
        return false;
    // Widened to 64 bits so that column plus length cannot overflow. Column 2 with length 3 ends
    // at 4, so it meets a run starting at 4 but not one starting at 5.
    const uint64_t aEnd = uint64_t(a.column) + a.length - 1;
    const uint64_t bEnd = uint64_t(b.column) + b.length - 1;
    return a.column <= bEnd && b.column <= aEnd;
}

bool RowsAdjacent(const Line& a, const Line& b)
{
    // Signed, because row 3 minus row 4 would wrap in unsigned arithmetic.
    const int64_t d = int64_t(a.row) - int64_t(b.row);
    return d >= -1 && d <= 1;
}

// The runs of rows [from, to] of row-ordered runs.
std::pair<Runs::const_iterator, Runs::const_iterator> RowWindow(const Runs& runs, int64_t from, int64_t to)
{
    // Binary search, so the runs must be ordered by row. The limits are signed since a caller
    // asking for one row above row 0 passes -1.
    const auto first = std::partition_point(runs.begin(), runs.end(), [&](const Line& r) { return int64_t(r.row) < from; });
    const auto last = std::partition_point(first, runs.end(), [&](const Line& r) { return int64_t(r.row) <= to; });
    return {first, last};
}

// Both lists in row order: every pair of runs within one row of each other is met.
bool TouchOrdered(const Runs& t, const Runs& s)
{
    // Neither list may be empty, as front and back are read. Each list is cut down to the rows the
    // other can reach.
    const auto [tFirst, tLast] = RowWindow(t, int64_t(s.front().row) - 1, int64_t(s.back().row) + 1);
    const auto [sFirst, sLast] = RowWindow(s, int64_t(t.front().row) - 1, int64_t(t.back().row) + 1);
    auto sStart = sFirst;
    for (auto it = tFirst; it != tLast; ++it) {
        // Rows in t never decrease, so runs of s left behind here cannot touch a later run either.
        // For row 5 the start moves to row 4 and the scan below covers rows 4 to 6.
        while (sStart != sLast && int64_t(sStart->row) < int64_t(it->row) - 1)
            ++sStart;
        for (auto s2 = sStart; s2 != sLast && int64_t(s2->row) <= int64_t(it->row) + 1; ++s2)
            if (ShareColumn(*it, *s2))
                return true;
    }
    return false;
}

// Runs in no known order: every pair.
bool TouchUnordered(const Runs& t, const Runs& s)
{
    for (const Line& a : t)
        for (const Line& b : s)
            if (RowsAdjacent(a, b) && ShareColumn(a, b))
                return true;
    return false;
}

} // namespace

// Expects the run to be in m_runs already: a count of 1 marks the first run, which sets the box
// instead of widening it. Column 4, row 7, length 3 gives left 4, top 7, right 7, bottom 8.
void CICRArea::Grow(const CICRHorizontalLine& run)
{
    const int32_t column = int32_t(run.column), row = int32_t(run.row);
    const int32_t end = int32_t(run.column + run.length);
    if (m_runs.size() == 1) {
        left = column;
        top = row;
        right = end;
        bottom = row + 1;
    } else {
        left = std::min(left, column);
        right = std::max(right, end);
        top = std::min(top, row);
        bottom = std::max(bottom, row + 1);
    }
    pixelCount += run.length;
}

void CICRArea::InsertLine(const CICRHorizontalLine& run)
{
    // Runs taken over earlier must be stored first, or the new run would end up ahead of them.
    Gather();
    m_runs.push_back(run);
    inRowOrder = false;
    Grow(run);
}

void CICRArea::SortRuns()
{
    Gather();
    std::sort(m_runs.begin(), m_runs.end(), [](const Line& a, const Line& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    inRowOrder = true;
    m_settled = m_runs.size();
}

void CICRArea::Settle() const
{
    // Has to come before the test, since the runs it appends are what makes the stored count
    // exceed m_settled.
    Gather();
    if (!inRowOrder || m_settled >= m_runs.size())
        return;
    // Stable: runs of one row keep the order they arrived in, earlier ones first, as
    // one insertion after the last run of the row at a time would leave them.
    const auto middle = m_runs.begin() + std::ptrdiff_t(m_settled);
    // Runs taken over from one ordered area are in order already: sorting them again
    // would keep them as they are.
    if (!std::is_sorted(middle, m_runs.end()))
        std::stable_sort(middle, m_runs.end());
    // The merge is stable too: ordered rows 1, 3, 3 and a tail of 2, 3 become 1, 2, 3, 3, 3 with
    // the tail's 3 last.
    std::inplace_merge(m_runs.begin(), middle, m_runs.end());
    m_settled = m_runs.size();
}

void CICRArea::AddArea(const CICRArea& other)
{
    // Inserting a vector's own range into itself is not allowed, so an area is never added to
    // itself.
    if (&other == this)
        return;
    Gather();
    if (!inRowOrder) {
        // Everything so far waits to be ordered, by row only.
        inRowOrder = true;
        m_settled = 0;
    }
    const Runs& incoming = other.GetRuns();
    // Stored one at a time so that Grow sees a count of 1 at the first run and starts the box from
    // it.
    if (m_runs.empty()) {
        for (const Line& r : incoming) {
            m_runs.push_back(r);
            Grow(r);
        }
        return;
    }
    // One block copy: with runs already here, Grow only widens the box.
    const size_t before = m_runs.size();
    m_runs.insert(m_runs.end(), incoming.begin(), incoming.end());
    for (size_t k = before; k < m_runs.size(); ++k)
        Grow(m_runs[k]);
}

void CICRArea::TakeOver(const CICRArea& other)
{
    if (&other == this)
        return;
    // An empty area needs its box started from a first run, which the shortcut below cannot do, so
    // the runs are copied right away. An area with nothing to give goes the same way.
    if (m_runs.empty() || other.pixelCount == 0 || (other.m_runs.empty() && other.m_takenOver.empty())) {
        AddArea(other);
        return;
    }
    if (!inRowOrder) {
        inRowOrder = true;
        m_settled = 0;
    }
    // Only the pointer is kept, so the other area has to stay alive and in place until Gather has
    // run.
    m_takenOver.push_back(&other);
    // With runs here already, growing by each run widens the box to the other's box.
    left = std::min(left, other.left);
    right = std::max(right, other.right);
    top = std::min(top, other.top);
    bottom = std::max(bottom, other.bottom);
    pixelCount += other.pixelCount;
}

void CICRArea::Gather() const
{
    if (m_takenOver.empty())
        return;
    // An explicit stack: a chain of merges can be as long as there are areas.
    struct Visit {
        const CICRArea* area;
        size_t next;
    };
    // Starts at this area, whose own runs are already stored. If it took over B and then D, and B
    // had taken over C, the runs are appended as B, C, D.
    std::vector<Visit> stack{{this, 0}};
    while (!stack.empty()) {
        Visit& top = stack.back();
        if (top.next == top.area->m_takenOver.size()) {
            stack.pop_back();
            continue;
        }
        // The index is advanced before the push below, which may move the stack's storage and
        // leave top dangling.
        const CICRArea* child = top.area->m_takenOver[top.next++];
        m_runs.insert(m_runs.end(), child->m_runs.begin(), child->m_runs.end());
        stack.push_back({child, 0});
    }
    // Only this area's list is cleared; the areas visited are left as they were.
    m_takenOver.clear();
}

std::unique_ptr<CICRArea> CICRArea::Clone() const
{
    auto clone = std::make_unique<CICRArea>(colourLabel);
    clone->merged = merged;
    clone->background = background;
    // Adding to an empty area rebuilds the box and pixel count from the runs, so they need no
    // copying.
    clone->AddArea(*this);
    return clone;
}

void CICRArea::FindCloseTopBottomLine2(uint32_t topRow, uint32_t bottomRow, const Runs& list,
                                       Runs::const_iterator& first, Runs::const_iterator& last)
{
    // Leaves two rows of slack on both sides: top 10 and bottom 12 keep rows 8 to 14. The sums are
    // 64-bit so that they cannot wrap.
    while (first != last && uint64_t(first->row) + 2 < topRow)
        ++first;
    if (last == list.begin())
        return;
    // Stops with one run left at the front of the list, even if that run lies below the range.
    while (last - 1 != list.begin() && uint64_t((last - 1)->row) > uint64_t(bottomRow) + 2)
        --last;
}

void CICRArea::FindCloseTopBottomLine(uint32_t topRow, uint32_t bottomRow, const Runs& list,
                                      Runs::const_iterator& first, Runs::const_iterator& last) const
{
    first = list.begin();
    last = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        last = it + 1;
        // Settles on the first run of the nearest row at or above topRow, while last ends just
        // past the first run below bottomRow. For rows 1, 3, 3, 6, 8 with top 4 and bottom 5, the
        // range is 3, 3, 6.
        if (it->row <= topRow && it->row > first->row)
            first = it;
        if (it->row > bottomRow)
            break;
    }
}

bool CICRArea::IsCloseArea(const CICRArea& other) const
{
    const CICRArea& a = *this;
    const CICRArea& b = other;
    a.Gather();
    b.Gather();
    if (a.m_runs.empty() || b.m_runs.empty())
        return false;
    // Strict comparisons, because bottom is one past the last row: an area ending in row 4 has
    // bottom 5, and one starting at row 5 is still adjacent.
    if (b.right < a.left || b.bottom < a.top || a.right < b.left || a.bottom < b.top)
        return false;
    const bool otherTaller = (b.bottom - b.top) >= (a.bottom - a.top);
    const CICRArea& t = otherTaller ? b : a;
    const CICRArea& s = otherTaller ? a : b;
    // Narrowing by the first and last stored runs is exact only for row-ordered runs;
    // areas in discovery order are compared run by run.
    if (t.inRowOrder && s.inRowOrder)
        return TouchOrdered(t.GetRuns(), s.GetRuns());
    return TouchUnordered(t.m_runs, s.m_runs);
}

void CICRArea::ConvertTo(std::unique_ptr<BWMap>& bitmap, CImageArea* record) const
{
    auto map = std::make_unique<BWMap>(std::max(right - left, 0), std::max(bottom - top, 0));
    bool first = true;
    for (const Line& r : GetRuns()) {
        // An empty run would give an end pixel left of its start, and must not become the start
        // pixel.
        if (r.length == 0)
            continue;
        // Bitmap coordinates are relative to the box, so its top left corner is pixel 0, 0.
        const int x0 = int(r.column) - left;
        const int y = int(r.row) - top;
        map->SetLinePixels(x0, x0 + int(r.length) - 1, y, true);
        if (first && record) {
            record->startPixel = PointI{x0, y};
            first = false;
        }
    }
    if (record)
        record->pixelCount = uint32_t(pixelCount);
    bitmap = std::move(map);
}

bool CICRArea::ConvertTo(std::unique_ptr<CImageArea>& out) const
{
    auto record = std::make_unique<CImageArea>();
    std::unique_ptr<BWMap> map;
    ConvertTo(map, record.get());
    PointI interior;
    CFindInBitmap search(map.get());
    if (search.Run(interior)) {
        // Replaces the first drawn pixel, which remains the start pixel when the area is too thin
        // to have an interior one.
        record->startPixel = interior;
        record->noInteriorPixel = false;
    } else {
        record->noInteriorPixel = true;
    }
    record->bitmap = std::move(map);
    // Adding this offset to a bitmap position gives the picture position again.
    record->offset = PointI{left, top};
    if (background)
        record->flags |= CImageArea::kBackground;
    out = std::move(record);
    return true;
}

// The window is stored column by column, so one step to the right drops the first three cells and
// reads only three new pixels. Without reload, m_x must be one more than at the previous call in
// the same row. Pixels are read unchecked, so the centre must keep one pixel away from the edges.
void CFindInBitmap::ShiftWindow(bool reload)
{
    const auto at = [&](int x, int y) { return uint8_t(m_bitmap->GetPixelUnchecked(x, y) ? 1 : 0); };
    if (reload) {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                m_window[c * 3 + r] = at(m_x - 1 + c, m_y - 1 + r);
        return;
    }
    std::copy(m_window + 3, m_window + 9, m_window);
    for (int r = 0; r < 3; ++r)
        m_window[6 + r] = at(m_x + 1, m_y - 1 + r);
}

bool CFindInBitmap::Run(PointI& found)
{
    if (!m_bitmap)
        return false;
    const SizeI size = m_bitmap->GetSize();
    // Below 3 x 3 no pixel has a full neighbourhood. When nothing is found, the caller's point is
    // left unchanged.
    if (size.width < 3 || size.height < 3)
        return false;
    for (m_y = 1; m_y < size.height - 1; ++m_y) {
        for (m_x = 1; m_x < size.width - 1; ++m_x) {
            // The window is read in full at the start of a row, since its cells still belong to
            // the end of the row above.
            ShiftWindow(m_x == 1);
            if (std::all_of(m_window, m_window + 9, [](uint8_t c) { return c != 0; })) {
                found = PointI{m_x, m_y};
                return true;
            }
        }
    }
    return false;
}

} // namespace QorSoftware::Graphics
