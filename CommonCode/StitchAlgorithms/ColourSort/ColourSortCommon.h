/*
 * Brings blocks of one colour together by moving them through a list, allowing a move only when no
 * block on the way must keep its order. SortCopiedDesign drives this: it has the sorter cut the
 * blocks, prepares the overlap matrix, runs the ordering passes and has the design rebuilt. The
 * passes ask the matrix about pairs, and the matrix calls back into the sorter for a pair it has
 * not decided. Blocks go by their index in the original order throughout, which is also the index
 * into m_blockColour. Colour ids and frequencies must be filled in before the driver runs.
 */
#pragma once
// What the two colour sorters share: the colour identities of the blocks, the lazily
// filled overlap matrix, the progress operations and the colour ordering. Owner is the
// sorter class, which supplies OverlapBlock(a, b); Index is the index type it asks
// the matrix with.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/SubThreadProgress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

// +1 when x lies on the positive side of a->b, -1 otherwise (on the line included).
inline int SegmentSide(CommonTypes::PointI a, CommonTypes::PointI b, CommonTypes::PointI x)
{
    // The differences are widened to 64 bits first, since their product can exceed an int. With a
    // = (0,0), b = (10,0) and x = (5,3), l is 30 and r is 0, giving +1; x = (5,0) gives 0 for both
    // and so -1.
    const int64_t l = (int64_t(x.y) - a.y) * (int64_t(b.x) - a.x);
    const int64_t r = (int64_t(x.x) - a.x) * (int64_t(b.y) - a.y);
    return l > r ? 1 : -1;
}

// Whether two sewn segments cross; touching or collinear ones only when an end point
// lies strictly on the positive side of the other.
inline bool SegmentsCross(CommonTypes::PointI p, CommonTypes::PointI q, CommonTypes::PointI r, CommonTypes::PointI s)
{
    // A side is +1 or -1, so a product is -1 when the two end points lie on different sides and 1
    // otherwise. Four collinear points give -1 * -1 = 1 and do not cross.
    return SegmentSide(p, q, r) * SegmentSide(p, q, s) <= 0 && SegmentSide(r, s, p) * SegmentSide(r, s, q) <= 0;
}

// Holds one cell per unordered pair of blocks, the diagonal included. The owner's overlap test
// runs at most once for a pair until SetSize clears the cells, and pairs settled by a pin or by
// inference never reach it.
template <class Owner, class Index, bool TraceInferred>
class COverlapArrayT {
public:
    using Counter = std::conditional_t<std::is_same_v<Index, int>, int32_t, size_t>;
    using PairQueue = std::deque<std::pair<size_t, size_t>>;

    explicit COverlapArrayT(Owner* owner) : m_owner(owner) {}
    virtual ~COverlapArrayT() { CleanUp(); }
    COverlapArrayT(const COverlapArrayT&) = delete;
    COverlapArrayT& operator=(const COverlapArrayT&) = delete;

    static size_t GetTriArraySize(size_t n) { return n * (n + 1) / 2; }
    // Rows follow the larger index, so the order of the arguments does not matter: (1, 3) and (3,
    // 1) both give 3 * 4 / 2 + 1 = 7. Four blocks take 10 cells, the last being (3, 3) at index 9.
    static size_t GetTriArrayIndex(size_t a, size_t b)
    {
        const size_t hi = std::max(a, b), lo = std::min(a, b);
        return hi * (hi + 1) / 2 + lo;
    }

    // Drops all decisions and sets the cells to 0, undecided. The counters are left alone, so a
    // new sort must also call SetOverlapCalculationCounters.
    void SetSize(size_t n)
    {
        m_cells.clear();
        m_cells.shrink_to_fit();
        m_size = 0;
        if (n > 0) {
            m_cells.assign(GetTriArraySize(n), 0);
            m_size = n;
        }
    }

    // The driver passes the length of the process range here, which can be less than the matrix
    // size. The total is therefore the measure for progress and for ending the spreading, not the
    // number of cells held.
    void SetOverlapCalculationCounters(size_t n)
    {
        m_decidedCells = 0;
        m_totalCells = Counter(GetTriArraySize(n));
    }

    // Pins the pair: they keep their order. Pairs outside the matrix are ignored.
    void SetNoSwapable(size_t a, size_t b)
    {
        if (a >= m_size || b >= m_size)
            return;
        int32_t& cell = m_cells[GetTriArrayIndex(a, b)];
        // A decided cell is left as it is, so a pin has to be set before the pair is first asked
        // for.
        if (cell == 0) {
            cell = 1;
            ++m_decidedCells;
        }
    }

    // Whether the two blocks must keep their relative order; decided on first use.
    bool GetAt(Index a, Index b)
    {
        const size_t ua = size_t(a), ub = size_t(b);
        // Outside the matrix the answer is the cautious one: the blocks may not pass. A negative
        // Index turns into a huge size_t and is caught here too.
        if (ua >= m_size || ub >= m_size)
            return true;
        int32_t& cell = m_cells[GetTriArrayIndex(ua, ub)];
        if (cell != 0)
            return cell == 1;
        const bool overlap = m_owner->OverlapBlock(ua, ub);
        cell = overlap ? 1 : 2;
        ++m_decidedCells;
        // A pair that must keep its order can bind further pairs, so the consequences are worked
        // out at once; a pair that may pass implies nothing about others.
        if (overlap) {
            PairQueue queue;
            queue.emplace_back(ua, ub);
            SpreadOverlapRelations(queue);
        }
        if (m_totalCells >= 2) {
            // With 10 cells in total and 3 decided this is 300 / 9 = 33; subtracting one is why
            // the total must be at least 2. The cap is needed because pinned pairs outside the
            // process range are counted as decided as well.
            const auto p = int(std::min<Counter>(100, Counter(m_decidedCells * 100 / (m_totalCells - 1))));
            if (p != m_owner->m_lastProgress)
                m_owner->UpdateProgress(p);
        }
        return m_cells[GetTriArrayIndex(ua, ub)] == 1;
    }

    // Keep-order relations are transitive along the block order: a block that must
    // stay between two others forbids them to pass each other.
    void SpreadOverlapRelations(PairQueue& queue)
    {
        // Works breadth first: a pair newly tied is queued and later held against all other blocks
        // in its turn. It also ends once the decided count reaches the total.
        while (m_decidedCells < m_totalCells && !queue.empty()) {
            const auto [a, b] = queue.front();
            for (size_t k = 0; k < m_size; ++k) {
                if (k == a || k == b)
                    continue;
                int32_t& ak = m_cells[GetTriArrayIndex(a, k)];
                int32_t& bk = m_cells[GetTriArrayIndex(b, k)];
                if (ak == 1) {
                    // Here a lies between k and b. With a = 1 and b = 3, block 0 tied to 1 ties 0
                    // to 3 as well, while block 2 tied to 1 says nothing about 3. The test is for
                    // "not 1", so an earlier verdict of 2 is overridden.
                    if (bk != 1 && ((k < a && a < b) || (b < a && a < k))) {
                        bk = 1;
                        ++m_decidedCells;
                        queue.emplace_back(k, b);
                        ++m_inferredCount;
                    }
                } else if (bk == 1 && ((a < b && b < k) || (k < b && b < a))) {
                    // The mirrored case, with b between a and k: for a = 1 and b = 3, block 5 tied
                    // to 3 ties 1 to 5.
                    ak = 1;
                    ++m_decidedCells;
                    queue.emplace_back(k, a);
                    ++m_inferredCount;
                }
            }
            queue.pop_front();
        }
    }

    // Also runs from the destructor. The array belongs to the sorter's base class, so the derived
    // sorter is already destroyed by then and m_owner must not be called from here.
    void CleanUp()
    {
        m_cells.clear();
        m_size = 0;
        if constexpr (TraceInferred) {
            if (m_inferredCount != 0) {
                const std::string text = "\r\nOverlap relations set by other overlap relations: " +
                                         std::to_string(m_inferredCount) + " out of " +
                                         std::to_string(m_totalCells) + " .\r\n";
                Debugging::TraceAlways0(text.c_str());
            }
        }
    }

    // The raw cell (0 undecided, 1 keep order, 2 may pass), for inspection.
    int32_t Cell(size_t a, size_t b) const { return m_cells.at(GetTriArrayIndex(a, b)); }

    Owner* m_owner;
    std::vector<int32_t> m_cells;
    // Number of blocks, not cells. While it is 0, GetAt answers true for every pair.
    size_t m_size = 0;
    Counter m_totalCells = 0;
    Counter m_decidedCells = 0;
    Counter m_inferredCount = 0;
};

// Block identities, progress and ordering. Derived supplies OverlapBlock.
template <class Derived, class Index, bool TraceInferred>
class CColorSortCommon {
public:
    using COverlapArray = COverlapArrayT<Derived, Index, TraceInferred>;
    using OrderList = std::list<int>;
    using Pos = OrderList::iterator;

    // Passes of the ordering before it gives up; each pass is cheap but nothing proves
    // that passes cannot repeat a cycle of orders.
    static size_t DefaultMaxOrderingPasses(size_t blocks) { return std::max<size_t>(16, 2 * blocks + 2); }

    // The sorter class makes m_overlaps in its constructor, once it is an object of its own type.
    CColorSortCommon() = default;
    virtual ~CColorSortCommon() = default;
    // The overlap array keeps a raw pointer back to its sorter, which a copy of the sorter would
    // not redirect.
    CColorSortCommon(const CColorSortCommon&) = delete;
    CColorSortCommon& operator=(const CColorSortCommon&) = delete;

    // Ids must not be negative, as they index the table. Colours 0, 1, 0, 3 give the frequencies
    // 2, 1, 0, 1 and the used colours 0, 1, 3, in ascending order.
    void GetColourFrequencyData()
    {
        int32_t largest = 0;
        for (int32_t b = 0; b < m_blockCount; ++b)
            largest = std::max(largest, m_blockColour[size_t(b)]);
        m_colourFrequency.assign(size_t(largest) + 1, 0);
        for (int32_t b = 0; b < m_blockCount; ++b)
            ++m_colourFrequency[size_t(m_blockColour[size_t(b)])];
        m_usedColours.clear();
        for (size_t c = 0; c < m_colourFrequency.size(); ++c)
            if (m_colourFrequency[c] > 0)
                m_usedColours.push_back(int32_t(c));
        m_usedColourCount = int32_t(m_usedColours.size());
    }

    // Blocks before the first and after the last repeated colour have no partner to join. Colours
    // 0, 1, 2, 1, 3 give first = 1 and last = 3. With blocks but no repeat, first is m_blockCount
    // and last is 0, which the driver takes as an empty range.
    void FindProcessRange(int32_t& first, int32_t& last) const
    {
        auto repeated = [&](int32_t b) { return m_colourFrequency[size_t(m_blockColour[size_t(b)])] > 1; };
        first = m_blockCount;
        for (int32_t b = 0; b < m_blockCount; ++b)
            if (repeated(b)) {
                first = b;
                break;
            }
        last = 0;
        for (int32_t b = m_blockCount - 1; b >= 1; --b)
            if (repeated(b)) {
                last = b;
                break;
            }
    }

    // Progress.
    void ReportProgress(int p)
    {
        // The stored value is handed to the reporter first, because UpdateProgress and the driver
        // overwrite it between reports.
        m_reporter.ResetLast(m_lastProgress);
        m_reporter.Report(p);
        m_lastProgress = m_reporter.Last();
    }
    void AssignProgressPosition(const ProgressBlock* block, double f)
    {
        if (block != nullptr)
            ReportProgress(block->Percentage(f));
    }
    bool ToStop() const { return m_reporter.ToStop(); }
    // The matrix phase maps onto 30 % to 70 % of the sort.
    void UpdateProgress(int p)
    {
        if (p == m_lastProgress)
            return;
        // Inputs of 0, 50 and 100 become 30, 50 and 70, rounded half away from zero.
        const double x = (double(p) / 100.0 * 0.4 + 0.3) * 100.0;
        ReportProgress(x > 0 ? int(x + 0.5) : -int(0.5 - x));
        // ReportProgress has just stored the overall percentage; the matrix percentage is put back
        // because GetAt compares its next value with it.
        m_lastProgress = p;
    }

    // Ordering: list operations.
    int ColourOf(Pos x) const { return m_blockColour[size_t(*x)]; }
    Pos NextDiffColFromList(OrderList& list, Pos x) const
    {
        if (x == list.end())
            return x;
        const int c = ColourOf(x);
        Pos y = std::next(x);
        while (y != list.end() && ColourOf(y) == c)
            ++y;
        return y;
    }
    Pos ProceedToLastOfCurrentColourSequence(OrderList& list, Pos& x) const
    {
        Pos e = NextDiffColFromList(list, x);
        if (x != list.end())
            x = std::prev(e);
        return e;
    }
    bool ProceedToNextBlockInSameColour(OrderList& list, Pos& x) const
    {
        if (x == list.end())
            return false;
        Pos n = std::next(x);
        if (n != list.end() && ColourOf(n) == ColourOf(x)) {
            x = n;
            return true;
        }
        return false;
    }
    // Leaves the current run before looking for the colour again. In colours 0, 0, 1, 0 it goes
    // from the first block to the fourth, where NextColFromList goes to the second. x becomes the
    // end when the colour does not return.
    void NextColFromListLegacy(OrderList& list, Pos& x) const
    {
        if (x == list.end())
            return;
        const int c = ColourOf(x);
        x = NextDiffColFromList(list, x);
        while (x != list.end() && ColourOf(x) != c)
            ++x;
    }
    void NextColFromList(OrderList& list, Pos& x) const
    {
        if (!ProceedToNextBlockInSameColour(list, x))
            NextColFromListLegacy(list, x);
    }
    Pos GetFirstCol(OrderList& list, int c) const
    {
        for (Pos x = list.begin(); x != list.end(); ++x)
            if (ColourOf(x) == c)
                return x;
        return list.end();
    }
    Pos GetLastCol(OrderList& list, int c) const
    {
        for (Pos x = list.end(); x != list.begin();) {
            --x;
            if (ColourOf(x) == c)
                return x;
        }
        return list.end();
    }
    bool Overlaps(Pos x, Pos y) { return m_overlaps->GetAt(Index(*x), Index(*y)); }
    // Asks whether anything bars the blocks from x to the end of its run from moving right up to
    // y, by testing each against each block in between. In colours 0, 1, 0 with x on block 0 and y
    // on block 2, only the pair (0, 1) is asked. False means free to move.
    bool CheckOverlapLeft(OrderList& list, Pos x, Pos y)
    {
        if (x == list.end())
            return false;
        const Pos e = NextDiffColFromList(list, x);
        if (e == y || e == list.end())
            return false;
        for (Pos u = x; u != e; ++u)
            for (Pos v = e; v != y && v != list.end(); ++v)
                if (Overlaps(u, v))
                    return true;
        return false;
    }
    // The counterpart for moving y's run left to the end of x's run: each block w of it is tested
    // against everything from there up to w. In colours 0, 1, 0 that is the pair (2, 1), which may
    // be free when (0, 1) is not, so the passes try both directions.
    bool CheckOverlapRight(OrderList& list, Pos x, Pos y)
    {
        const Pos e = x == list.end() ? x : NextDiffColFromList(list, x);
        if (y == list.end() || e == list.end())
            return false;
        const int c = ColourOf(y);
        bool found = false;
        for (Pos w = y; w != list.end() && ColourOf(w) == c && !found; ++w) {
            if (e == w)
                continue;
            for (Pos v = e; v != w && v != list.end(); ++v)
                if (Overlaps(w, v)) {
                    found = true;
                    break;
                }
        }
        return found;
    }
    // Moves a single block by inserting a new node and erasing the old one. The caller's x is
    // invalid afterwards and must be set again, while y still points to its block.
    void JoinLeftToRight(OrderList& list, Pos x, Pos& y)
    {
        list.insert(y, *x);
        list.erase(x);
    }
    // Relinks the nodes from x to the end of its run, so iterators to them stay valid, unlike
    // after JoinLeftToRight.
    void JoinLeftToRightLegacy(OrderList& list, Pos x, Pos& y)
    {
        const Pos e = NextDiffColFromList(list, x);
        list.splice(y, list, x, e);
    }
    void JoinRightToLeft(OrderList& list, Pos x, Pos& y)
    {
        const Pos p = NextDiffColFromList(list, x);
        if (p == y)
            return; // already just after the run
        const int block = *y;
        // p is a different node from y here, so it survives the erase. y is renewed for the
        // caller, but another iterator to the old node is left invalid.
        list.erase(y);
        y = list.insert(p, block);
    }
    void JoinRightToLeftLegacy(OrderList& list, Pos x, Pos& y)
    {
        const Pos ey = NextDiffColFromList(list, y);
        const Pos p = NextDiffColFromList(list, x);
        // A splice may not have its target inside the moved range, so p is looked for there first.
        for (Pos k = y; k != ey; ++k)
            if (k == p)
                return; // already just after the run
        const Pos first = y;
        list.splice(p, list, first, ey);
        y = first;
    }
    static void GetIArrayFromIList(const OrderList& list, int* array)
    {
        std::copy(list.begin(), list.end(), array);
    }

    // One pass over the used colours. For each later block y of the colour it first tries to move
    // x right, then y left, and goes on to the next y if both are barred. With colours 0, 1, 0,
    // blocks 0 and 1 tied and 1 and 2 free, the order becomes 0, 2, 1 and three runs shrink to
    // two.
    void ImproveOrder(OrderList* order)
    {
        OrderList& list = *order;
        for (int32_t u = 0; u < m_usedColourCount; ++u) {
            const int c = m_usedColours[size_t(u)];
            Pos last = GetLastCol(list, c);
            Pos x = GetFirstCol(list, c);
            while (x != list.end() && x != last) {
                Pos y = x;
                NextColFromList(list, y);
                if (y != list.end() && y == std::next(x)) {
                    x = y;
                    continue;
                }
                while (y != list.end()) {
                    if (!CheckOverlapLeft(list, x, y)) {
                        JoinLeftToRight(list, x, y);
                        // The node x pointed to is gone, so work continues from y, the block it
                        // was put in front of.
                        x = y;
                        NextColFromList(list, y);
                    } else if (!CheckOverlapRight(list, x, y)) {
                        // Asked before the join, which erases the node that last may point to. The
                        // last block is then looked up again, since one skipped earlier may now
                        // stand furthest right.
                        const bool wasLast = y == last;
                        JoinRightToLeft(list, x, y);
                        if (wasLast)
                            last = GetLastCol(list, c);
                        NextColFromList(list, y);
                    } else {
                        NextColFromList(list, y);
                    }
                }
                ProceedToLastOfCurrentColourSequence(list, x);
                NextColFromList(list, x);
            }
        }
    }

    // The same search with whole runs moved as one, so a single tied block holds back its entire
    // run.
    void ImproveOrderLegacy(OrderList* order)
    {
        OrderList& list = *order;
        for (int32_t u = 0; u < m_usedColourCount; ++u) {
            const int c = m_usedColours[size_t(u)];
            Pos last = GetLastCol(list, c);
            Pos x = GetFirstCol(list, c);
            while (x != list.end() && x != last) {
                Pos y = x;
                NextColFromListLegacy(list, y);
                while (y != list.end()) {
                    if (!CheckOverlapLeft(list, x, y)) {
                        JoinLeftToRightLegacy(list, x, y);
                        x = y;
                        NextColFromListLegacy(list, y);
                    } else if (!CheckOverlapRight(list, x, y)) {
                        // The splice keeps last valid, but its run may move left past runs skipped
                        // earlier, so it may no longer be the last of its colour.
                        bool holdsLast = false;
                        for (Pos k = y; k != list.end() && ColourOf(k) == c; ++k)
                            holdsLast = holdsLast || k == last;
                        JoinRightToLeftLegacy(list, x, y);
                        if (holdsLast)
                            last = GetLastCol(list, c);
                        NextColFromListLegacy(list, y);
                    } else {
                        NextColFromListLegacy(list, y);
                    }
                }
                ProceedToLastOfCurrentColourSequence(list, x);
                NextColFromListLegacy(list, x);
            }
        }
    }

    // Repeats passes until one changes nothing, a stop is asked for or the pass bound
    // is reached; writes the order reached into `order`.
    void RunOrderingPasses(OrderList& list, int* order, bool legacy)
    {
        const size_t n = size_t(std::max(m_blockCount, 0));
        std::vector<int> previous(n), current(n, 0);
        // Starting from the original order lets a first pass that moves nothing end the loop.
        for (size_t i = 0; i < n; ++i)
            previous[i] = int(i);
        list.clear();
        for (size_t i = 0; i < n; ++i)
            list.push_back(int(i));
        const size_t maxPasses = m_maxOrderingPasses != 0 ? m_maxOrderingPasses : DefaultMaxOrderingPasses(n);
        size_t passes = 0;
        for (;;) {
            // A stop leaves an older array in current, or zeros before the first pass; the driver
            // asks ToStop again before it uses the order.
            if (ToStop())
                break;
            if (passes == maxPasses) {
                // The swap left the older order in current, so it is read from the list again.
                GetIArrayFromIList(list, current.data());
                break;
            }
            if (legacy)
                ImproveOrderLegacy(&list);
            else
                ImproveOrder(&list);
            ++passes;
            GetIArrayFromIList(list, current.data());
            if (n == 0 || current == previous)
                break;
            std::swap(previous, current);
        }
        m_orderingPasses = passes;
        std::copy(current.begin(), current.end(), order);
    }

    // The driver from the copied design on: blocks, matrix, pins, ordering and the
    // rebuilt design, with the sort's progress and its two stop checks.
    template <class Design>
    bool SortCopiedDesign(Design* design)
    {
        // The range search needs the results of GetColourFrequencyData. The design is handed only
        // to RecombineDesignBlocks, after both stop checks, so a return of false comes before
        // anything is written to it.
        Derived& self = static_cast<Derived&>(*this);
        ReportProgress(20);
        self.SplitColBlocks();
        int32_t first = 0, last = 0;
        FindProcessRange(first, last);
        const size_t n = last >= first ? size_t(last - first + 1) : 0;
        m_lastProgress = -1;
        m_overlaps->CleanUp();
        m_overlaps->SetOverlapCalculationCounters(n);
        m_overlaps->SetSize(size_t(m_blockCount));
        // Must follow SetSize, which clears the cells, and precede the ordering, whose first
        // question about a pair fixes its cell.
        self.PinBlocks();
        if (ToStop()) {
            m_reporter.MarkStopped();
            return false;
        }
        ReportProgress(30);
        std::vector<int> order(size_t(m_blockCount), 0);
        self.GetOptimalColourOrdering(order.data());
        if (ToStop()) {
            m_reporter.MarkStopped();
            return false;
        }
        ReportProgress(70);
        const ProgressBlock stage{0.7, 0.3};
        self.RecombineDesignBlocks(design, order.data(), m_blockCount, &stage);
        ReportProgress(100);
        return true;
    }

    // order holds block indices, not colours. Colours 0, 1, 0 in the order 0, 2, 1 read 0, 0, 1
    // and make two runs.
    int32_t CountColourRuns(const int* order) const
    {
        int32_t runs = 0;
        for (int32_t i = 0; i < m_blockCount; ++i)
            if (i == 0 || m_blockColour[size_t(order[i])] != m_blockColour[size_t(order[i - 1])])
                ++runs;
        return runs;
    }

    int32_t m_lastProgress = -1;
    ProgressReporter m_reporter;
    std::vector<int32_t> m_blockColour;
    int32_t m_blockCount = 0;
    std::vector<int32_t> m_colourFrequency;
    std::vector<int32_t> m_usedColours;
    int32_t m_usedColourCount = 0;
    std::unique_ptr<COverlapArray> m_overlaps;
    // 0: DefaultMaxOrderingPasses.
    size_t m_maxOrderingPasses = 0;
    // Includes the final pass that changed nothing, if the ordering settled.
    size_t m_orderingPasses = 0;
};

} // namespace QorSoftware::StitchAlgorithms
