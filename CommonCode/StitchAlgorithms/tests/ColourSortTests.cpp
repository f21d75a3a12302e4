// Colour sort on both stitch models: blocks, the overlap matrix, the ordering and the
// rebuilt design.
#include "StitchAlgorithms/ColourSort/ColourSort.h"
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"

#include "StitchAlgorithmsTestSupport.h"

#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <map>

using namespace StitchAlgorithmsTest;
using namespace QorSoftware;
using QorSoftware::StitchAlgorithms::CColorSort;
using QorSoftware::StitchAlgorithms::CColorSortQh4;

namespace {

// Keeps the reported percentages in call order, so a test can check both the values and their
// sequence. The answer to a stop request is fixed at construction: with true, the sort is told to
// stop the first time it asks.
class RecordingProgress : public ISubThreadProgress {
public:
    explicit RecordingProgress(bool stop = false) : m_stop(stop) {}
    void SetProgress(int p) override { values.push_back(p); }
    bool IsStopRequested() override { return m_stop; }
    std::vector<int> values;

private:
    bool m_stop;
};

// Block numbers in sewing order for blocks of the given colours (one letter per block)
// where only the listed pairs must keep their order.
struct OrderCase {
    // Block i has the thread named by letter i, so "ABA" means that blocks 0 and 2 share a thread.
    const char* colours;
    std::vector<std::pair<size_t, size_t>> keep;
    // Entry i is the original number of the block sewn in place i: {1, 0, 2} sews block 1 first,
    // then 0, then 2.
    std::vector<int> expected;
};

// Runs the ordering step alone. The colour numbers and the overlap matrix are filled in by hand,
// so no stitches are needed and a case can state freely which pairs are bound. The result is the
// block order, and passes, when given, receives the number of passes made.
std::vector<int> Order(const std::string& colours, const std::vector<std::pair<size_t, size_t>>& keep, bool legacy,
                       size_t maxPasses = 0, size_t* passes = nullptr)
{
    CColorSortQh4 sorter;
    std::map<char, int32_t> first;
    for (size_t i = 0; i < colours.size(); ++i) {
        // emplace does nothing for a letter already present, so each letter keeps the index of its
        // first block: "AABA" gives the colour numbers 0, 0, 2, 0. This is the numbering that
        // GetColourData yields for real designs, as the thread identity test below shows.
        first.emplace(colours[i], int32_t(i));
        sorter.m_blockColour.push_back(first[colours[i]]);
    }
    sorter.m_blockCount = int32_t(colours.size());
    sorter.GetColourFrequencyData();
    sorter.m_overlaps->SetOverlapCalculationCounters(colours.size());
    sorter.m_overlaps->SetSize(colours.size());
    // A cell of 2 is a decided pair that may change places, 1 is a pair that must keep its order,
    // and 0 is not yet decided. Filling with 2 first leaves no pair undecided, which matters
    // because this sorter has no blocks to compare.
    std::fill(sorter.m_overlaps->m_cells.begin(), sorter.m_overlaps->m_cells.end(), 2);
    for (auto [a, b] : keep)
        sorter.m_overlaps->m_cells[CColorSortQh4::COverlapArray::GetTriArrayIndex(a, b)] = 1;
    // A bound of 0 does not mean no passes: with it, the "AABA" runs below make two or three, up
    // to the pass that finds nothing more to move.
    sorter.m_maxOrderingPasses = maxPasses;
    // No block has the number -1, so a place that the ordering leaves unwritten shows up as a
    // mismatch.
    std::vector<int> order(colours.size(), -1);
    CColorSortQh4::OrderList list;
    sorter.RunOrderingPasses(list, order.data(), legacy);
    if (passes != nullptr)
        *passes = sorter.m_orderingPasses;
    return order;
}

// A block of two horizontal rows in the 20 x 20 square at (x, y), and one of two
// vertical rows that crosses it.
std::vector<S> Rows(int x, int y)
{
    // The block starts at (x, y + 5) and ends at (x + 20, y + 15). The joining tests depend on
    // that end: for Rows(0, 0) it is (20, 15), and the next block's distance is measured from
    // there.
    return {{'c', x, y + 5}, {'s', x + 20, y + 5}, {'s', x, y + 15}, {'s', x + 20, y + 15}};
}
std::vector<S> Columns(int x, int y)
{
    // With the same x and y, the column at x + 5 runs from y to y + 20 and so passes through both
    // rows, at y + 5 and y + 15.
    return {{'c', x + 5, y}, {'s', x + 5, y + 20}, {'s', x + 15, y}, {'s', x + 15, y + 20}};
}

// Builds a design for the current model from lettered stitches. Each 'c' takes the next entry of
// threads, so there must be at least as many threads as 'c' stitches. A 't' becomes a trim, an 'h'
// a hidden stitch, and other letters a visible stitch.
CEmbSubDesign Design(const std::vector<std::vector<S>>& blocks, const std::vector<CEmbThread>& threads)
{
    CEmbSubDesign d;
    size_t t = 0;
    for (const auto& block : blocks)
        for (const S& s : block) {
            if (s.kind == 'c')
                d.AddColourStitch(threads[t++], {s.x, s.y}, true, true);
            else
                d.AddStitch(CEmbStitch({s.x, s.y}, s.kind == 't' ? EmbStitchType::Trim : EmbStitchType::Stitch, true,
                                       s.kind != 'h'));
        }
    return d;
}

// The counterpart of Design for the older model, so that one set of blocks can be run through both
// sorters. It also knows 'j', a jump, which Design would turn into a plain visible stitch.
CSimpleDesign LegacyDesign(const std::vector<std::vector<S>>& blocks, const std::vector<ColourData>& colours)
{
    CSimpleDesign d;
    size_t t = 0;
    for (const auto& block : blocks)
        for (const S& s : block) {
            if (s.kind == 'c') {
                d.AddColourStitch(colours[t++], {s.x, s.y}, false);
                continue;
            }
            CAbsStitch a;
            a.position = {s.x, s.y};
            // t already points past the colour just added, hence the minus one. A block list must
            // therefore begin with a 'c': with t still 0 the subtraction would wrap to a huge
            // index.
            a.colourIndex = uint32_t(t - 1);
            a.command = s.kind == 'j' ? 1 : s.kind == 't' ? 4 : 0;
            a.visible = s.kind == 'h' ? 0 : 1;
            d.AddStitch(a);
        }
    return d;
}

// Turns the stitches back into letters so that a whole design can be compared as one string. The
// type is tested before visibility, so a hidden trim still reads 't' and 'h' is left for hidden
// stitches of the other types.
std::string Kinds(const CEmbSubDesign& d)
{
    std::string k;
    for (const auto& s : d.stitches)
        k += s.stitchType == EmbStitchType::ColourChange ? 'c'
             : s.stitchType == EmbStitchType::Trim       ? 't'
             : s.visible                                 ? 's'
                                                         : 'h';
    return k;
}

std::string Kinds(const CSimpleDesign& d)
{
    std::string k;
    // Command 2 is a colour change; 4 and 1 are the trim and jump values that LegacyDesign writes.
    // Visibility counts only for what remains, so a hidden jump still reads 'j'.
    for (const auto& s : d.GetStitches())
        k += s.command == 2 ? 'c' : s.command == 4 ? 't' : s.command == 1 ? 'j' : s.visible ? 's' : 'h';
    return k;
}

// Declared without a body: only the two pairings specialised below can be used, and another
// pairing of sorter and design would fail to link.
template <class Sorter, class Design>
void Prepare(Sorter& sorter, const Design& design);

// Brings a sorter to the point where OverlapBlock and the matrix can be asked about blocks,
// without running the sort itself.
template <>
void Prepare(CColorSortQh4& sorter, const CEmbSubDesign& design)
{
    sorter.GetColourData(design);
    sorter.GetColourFrequencyData();
    // The stitches and threads must be in the sorter before SplitColBlocks, which takes no
    // arguments and has only the sorter's own data to work on.
    sorter.m_stitches = design.stitches;
    sorter.m_threads = design.threads;
    sorter.SplitColBlocks();
}

template <>
void Prepare(CColorSort& sorter, const CSimpleDesign& design)
{
    sorter.GetColourData(design);
    sorter.GetColourFrequencyData();
    sorter.m_stitchList.Assign(design.GetStitchReader().release(), true);
    sorter.SplitColBlocks();
}

} // namespace

TEST(ColourOrdering, BlocksOfOneThreadComeTogetherUnlessAKeptPairLiesBetween)
{
    // In "ABA" with no kept pair, B moves to the front and blocks 0 and 2 meet. Keeping 0 before 1
    // bars that, so block 2 moves ahead of B instead: 0, 2, 1. Keeping 1 before 2 as well closes
    // both ways and the order stays. "AAAA", "A" and the empty string have nothing to gain and
    // must come back unchanged.
    const OrderCase cases[] = {
        {"ABA", {}, {1, 0, 2}},
        {"ABA", {{0, 1}}, {0, 2, 1}},
        {"ABA", {{0, 1}, {1, 2}}, {0, 1, 2}},
        {"ABAB", {}, {0, 2, 1, 3}},
        {"AABA", {}, {2, 0, 1, 3}},
        {"AAAA", {}, {0, 1, 2, 3}},
        {"A", {}, {0}},
        {"", {}, {}},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(Order(c.colours, c.keep, false), c.expected) << c.colours << " current";
        EXPECT_EQ(Order(c.colours, c.keep, true), c.expected) << c.colours << " legacy";
    }
}

TEST(ColourOrdering, OlderMethodMovesRunsAndPassesAreBounded)
{
    size_t passes = 0;
    // The older method moves the run 0, 1 at once: one pass and one that confirms it.
    EXPECT_EQ(Order("AABA", {}, true, 0, &passes), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(passes, 2u);
    // The current method moves block 1 first and needs a second pass.
    EXPECT_EQ(Order("AABA", {}, false, 0, &passes), (std::vector<int>{2, 0, 1, 3}));
    // Two passes move a block and the third confirms: 0, 1, 2, 3 becomes 0, 2, 1, 3 and then 2, 0,
    // 1, 3. The bounded run below stops at the first of these orders.
    EXPECT_EQ(passes, 3u);
    // A bound of one pass stops after the first move and still returns that order.
    EXPECT_EQ(Order("AABA", {}, false, 1, &passes), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(passes, 1u);
}

TEST(ColourOverlapMatrix, KeepOrderSpreadsAlongTheBlockOrder)
{
    CColorSortQh4 sorter;
    auto& m = *sorter.m_overlaps;
    m.SetOverlapCalculationCounters(5);
    m.SetSize(5);
    m.SetNoSwapable(1, 2);
    m.SetNoSwapable(2, 3);
    // The queue lists the pairs just set by hand; spreading starts from these and adds what
    // follows from them.
    CColorSortQh4::COverlapArray::PairQueue queue{{1, 2}, {2, 3}};
    m.SpreadOverlapRelations(queue);
    // If 1 must stay before 2, and 2 before 3, then 1 must stay before 3 although the two need not
    // overlap. That is the one inferred cell counted on the next line.
    EXPECT_EQ(m.Cell(1, 3), 1);
    EXPECT_EQ(m.m_inferredCount, 1u);

    CColorSortQh4 other;
    auto& n = *other.m_overlaps;
    n.SetOverlapCalculationCounters(5);
    n.SetSize(5);
    n.SetNoSwapable(1, 2);
    n.SetNoSwapable(1, 3);
    CColorSortQh4::COverlapArray::PairQueue q2{{1, 2}, {1, 3}};
    n.SpreadOverlapRelations(q2);
    // Blocks 2 and 3 both follow 1, which says nothing about their order to each other. The cell
    // must stay 0, still undecided, or the sort would lose a move it may make.
    EXPECT_EQ(n.Cell(2, 3), 0);
    EXPECT_EQ(n.m_inferredCount, 0u);
    // Pairs outside the matrix are ignored.
    n.SetNoSwapable(1, 9);
}

TEST(ColourOverlapMatrix, ThreadIdentitiesAndTheMatrixDecideEachPairOnce)
{
    const CEmbThread a = Thread("A"), b = Thread("B");
    // Same serial number as a, but another colour value and nickname. The current model must still
    // treat it as the same thread.
    CEmbThread aRenamed = Thread("A", 0x00FF0000);
    aRenamed.nickName = "Other name";
    const auto design = Design({Rows(0, 0), Columns(0, 0), Rows(100, 0)}, {a, b, aRenamed});
    CColorSortQh4 sorter;
    Prepare(sorter, design);
    // The numbers are those of the first block with each thread, so block 2 gets 0 from block 0 in
    // spite of its other colour and nickname.
    EXPECT_EQ(sorter.m_blockColour, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(sorter.m_usedColours, (std::vector<int32_t>{0, 1}));
    // Runs parallel to the used colours: thread 0 has two blocks, thread 1 has one.
    EXPECT_EQ(sorter.m_colourFrequency, (std::vector<int32_t>{2, 1}));
    sorter.m_overlaps->SetOverlapCalculationCounters(3);
    sorter.m_overlaps->SetSize(3);
    EXPECT_TRUE(sorter.m_overlaps->GetAt(0, 1));
    EXPECT_EQ(sorter.m_overlaps->m_decidedCells, 1u);
    // The reversed pair reads the same cell, so the count of decided cells stays at 1 and the
    // stitches are not compared again.
    EXPECT_TRUE(sorter.m_overlaps->GetAt(1, 0));
    EXPECT_EQ(sorter.m_overlaps->m_decidedCells, 1u);
    EXPECT_FALSE(sorter.m_overlaps->GetAt(2, 1));
    // A negative answer is stored too, as 2. Were it left at 0, it could not be told from a pair
    // not yet looked at.
    EXPECT_EQ(sorter.m_overlaps->Cell(1, 2), 2);

    // The older model compares colours too: the same texts with another colour differ.
    ColourData c = Colour("A"), cOther = Colour("A", 0x00FF0000);
    // The third argument says whether the thread code takes part. The checks below show that a
    // different code matters only when it is true, that a different colour is refused even when it
    // is false, and that the name does not matter.
    EXPECT_TRUE(IsThreadMatch(c, c, true));
    EXPECT_FALSE(IsThreadMatch(c, cOther, false));
    ColourData renamed = c;
    std::strncpy(renamed.name, "Other name", sizeof renamed.name - 1);
    EXPECT_TRUE(IsThreadMatch(c, renamed, true));
    ColourData otherCode = c;
    otherCode.code[0] = 'Z';
    EXPECT_FALSE(IsThreadMatch(c, otherCode, true));
    EXPECT_TRUE(IsThreadMatch(c, otherCode, false));
}

TEST(ColourOverlapMatrix, SewnSegmentsCrossOnlyStrictly)
{
    struct Case {
        const char* what;
        std::vector<S> a, b;
        bool overlap;
    };
    // The touching cases fit a test in which a point exactly on the other segment's line counts
    // with the - side. From (10, 0) on the row y = 0, going to (10, 10) changes side and overlaps,
    // while going to (10, -10) does not. Collinear segments have no change of side at all. In the
    // case after the hidden stitch, (0, 5) to (10, 0) meets the diagonal near (3.3, 3.3), so it
    // overlaps although the hidden move before it is ignored.
    const Case cases[] = {
        {"crossing", {{'c', 0, 0}, {'s', 10, 10}}, {{'c', 0, 10}, {'s', 10, 0}}, true},
        {"touching end, other end on the + side", {{'c', 0, 0}, {'s', 10, 0}}, {{'c', 10, 0}, {'s', 10, 10}}, true},
        {"touching end, other end on the - side", {{'c', 0, 0}, {'s', 10, 0}}, {{'c', 10, 0}, {'s', 10, -10}}, false},
        {"collinear on one line", {{'c', 0, 0}, {'s', 10, 0}}, {{'c', 5, 0}, {'s', 15, 0}}, false},
        {"boxes that only touch are still tested", {{'c', 0, 0}, {'s', 10, 10}}, {{'c', 10, 10}, {'s', 0, 20}}, true},
        {"hidden connecting stitch", {{'c', 0, 0}, {'s', 10, 10}}, {{'c', 0, 10}, {'h', 10, 0}}, false},
        {"the move into a trim", {{'c', 0, 0}, {'s', 10, 10}}, {{'c', 0, 10}, {'t', 10, 0}}, false},
        {"a stitch after a hidden one is sewn", {{'c', 0, 0}, {'s', 10, 10}},
         {{'c', 0, 10}, {'h', 0, 5}, {'s', 10, 0}}, true},
        {"apart", {{'c', 0, 0}, {'s', 10, 10}}, {{'c', 50, 50}, {'s', 60, 60}}, false},
        {"colour change only", {{'c', 0, 0}, {'s', 10, 10}}, {{'c', 5, 5}}, false},
    };
    for (const Case& c : cases) {
        CColorSortQh4 sorter;
        Prepare(sorter, Design({c.a, c.b}, {Thread("A"), Thread("B")}));
        // Both argument orders are checked because the matrix keeps one cell per pair: an answer
        // that depended on the order would make the result depend on who asked first.
        EXPECT_EQ(sorter.OverlapBlock(0, 1), c.overlap) << c.what;
        EXPECT_EQ(sorter.OverlapBlock(1, 0), c.overlap) << c.what;
        CColorSort legacy;
        Prepare(legacy, LegacyDesign({c.a, c.b}, {Colour("A"), Colour("B")}));
        EXPECT_EQ(legacy.OverlapBlock(0, 1), c.overlap) << c.what << " (legacy)";
    }
}

TEST(ColourSortDesign, JoinsBlocksOfOneThreadWithAPlainStitchOrATrim)
{
    const CEmbThread a = Thread("A"), b = Thread("B");
    struct Case {
        int secondX;
        const char* kinds;
    };
    // The second A block starts 4 units (a plain stitch) or 5 units (a trim and a
    // hidden stitch) from where the first one ends.
    const Case cases[] = {{24, "csssc" "sss" "s" "sss"}, {25, "csssc" "sss" "th" "sss"}};
    // The expected block order is 1, 0, 2: B comes first, then the two A blocks under a single
    // colour change. The second A block's own colour change becomes the join, a plain stitch at 24
    // - 20 = 4 units and a trim with a hidden stitch at 5.
    for (const Case& c : cases) {
        const std::vector<S> second{{'c', c.secondX, 15}, {'s', c.secondX + 20, 15}, {'s', c.secondX, 25},
                                    {'s', c.secondX + 20, 25}};
        CEmbSubDesign d = Design({Rows(0, 0), Rows(100, 0), second}, {a, b, a});
        // The stitches and threads are rebuilt, so this text shows that the rest of the design
        // survives.
        d.SetDesignText(Qh4::EmbTextType::Notes, std::string("kept"));
        RecordingProgress progress;
        ASSERT_TRUE(StitchAlgorithms::ColourSortDesign(d, &progress));
        EXPECT_EQ(Kinds(d), c.kinds) << c.secondX;
        ASSERT_EQ(d.threads.size(), 2u);
        EXPECT_EQ(d.threads[0].serialNumber, "B");
        EXPECT_EQ(d.threads[1].serialNumber, "A");
        // B's block fills stitches 0 to 3, so stitch 4 is A's colour change, still at the start of
        // the first A block.
        EXPECT_EQ(d.stitches[4].pt, (PointI{0, 5}));
        EXPECT_EQ(d.stitches.back().pt, (PointI{c.secondX + 20, 25}));
        EXPECT_EQ(d.GetDesignText(Qh4::EmbTextType::Notes, {}), "kept");
        ASSERT_FALSE(progress.values.empty());
        EXPECT_EQ(progress.values.front(), 10);
        EXPECT_EQ(progress.values.back(), 100);
        // adjacent_find returns the end when no two neighbours are equal, so this demands that a
        // percentage is not reported twice in a row.
        EXPECT_TRUE(std::adjacent_find(progress.values.begin(), progress.values.end()) == progress.values.end());
        // The state is 2 after a finished sort and 1 after a stopped one, as the stop test below
        // expects.
        EXPECT_EQ(progress.m_state, 2);
    }
}

TEST(ColourSortDesign, LeavesDesignsAloneWhereNothingMayMove)
{
    const CEmbThread a = Thread("A"), b = Thread("B");
    CEmbThread twin = Thread("T");
    twin.colourEffect = std::make_shared<Qh4::CE_TwinNeedle>();
    CEmbThread cutwork = Thread("1");
    // Here the manufacturer name alone marks the needle; no colour effect is set. An ordinary
    // thread in this place would let the two A blocks join.
    cutwork.manufacturerName = "Cutwork Needle";
    const struct {
        const char* what;
        CEmbSubDesign design;
        size_t colours;
    } cases[] = {
        {"every thread once", Design({Rows(0, 0), Rows(100, 0)}, {a, b}), 2},
        {"both A blocks overlap B", Design({Rows(0, 0), Columns(0, 0), Rows(0, 0)}, {a, b, a}), 3},
        {"a twin-needle block between", Design({Rows(0, 0), Rows(100, 0), Rows(200, 0)}, {a, twin, a}), 3},
        {"a cutwork block between", Design({Rows(0, 0), Rows(100, 0), Rows(200, 0)}, {a, cutwork, a}), 3},
        {"more colour changes than threads", [&] {
             auto d = Design({Rows(0, 0), Rows(100, 0), Rows(200, 0)}, {a, b, a});
             // Leaves three colour changes but two threads, so a colour number taken from the
             // stitches could point past the thread list. The sort must report success and change
             // nothing.
             d.threads.pop_back();
             return d;
         }(), 2},
    };
    for (const auto& c : cases) {
        CEmbSubDesign d = c.design;
        // True does not mean that something moved, only that the sort was not stopped.
        EXPECT_TRUE(StitchAlgorithms::ColourSortDesign(d, nullptr)) << c.what;
        EXPECT_EQ(d.threads.size(), c.colours) << c.what;
        EXPECT_EQ(Kinds(d), Kinds(c.design)) << c.what;
    }
    // A block of its colour change alone adds nothing, not even its thread.
    CEmbSubDesign lone = Design({Rows(0, 0), {{'c', 50, 50}}, Rows(100, 0), Rows(200, 0)}, {a, Thread("L"), b, a});
    ASSERT_TRUE(StitchAlgorithms::ColourSortDesign(lone, nullptr));
    // Four threads go in and two come out: L disappears with its empty block, and the two A blocks
    // share one entry after B.
    ASSERT_EQ(lone.threads.size(), 2u);
    EXPECT_EQ(lone.threads[0].serialNumber, "B");
}

TEST(ColourSortDesign, StopRequestLeavesTheDesignUnchanged)
{
    const CEmbThread a = Thread("A"), b = Thread("B");
    CEmbSubDesign d = Design({Rows(0, 0), Rows(100, 0), Rows(200, 0)}, {a, b, a});
    const std::string before = Kinds(d);
    RecordingProgress stop(true);
    EXPECT_FALSE(StitchAlgorithms::ColourSortDesign(d, &stop));
    // The sort reports 10 and 20 before it gives up, so a stop takes effect between steps and
    // before the design is written.
    EXPECT_EQ(stop.values, (std::vector<int>{10, 20}));
    EXPECT_EQ(stop.m_state, 1);
    EXPECT_EQ(Kinds(d), before);
    EXPECT_EQ(d.threads.size(), 3u);

    CSimpleDesign legacy = LegacyDesign({Rows(0, 0), Rows(100, 0), Rows(200, 0)},
                                        {Colour("A"), Colour("B"), Colour("A")});
    RecordingProgress stopLegacy(true);
    EXPECT_FALSE(StitchAlgorithms::ColourSortDesign(&legacy, &stopLegacy));
    EXPECT_EQ(stopLegacy.m_state, 1);
    EXPECT_EQ(legacy.GetColourCount(), 3u);
}

TEST(ColourSortDesign, LegacyListJoinsBlocksAndHidesTheMoveIntoEachBlock)
{
    // Starts at (25, 15), 5 units from the end of the first A block at (20, 15), which calls for a
    // trim.
    const std::vector<S> second{{'c', 25, 15}, {'s', 45, 15}, {'s', 25, 25}, {'s', 45, 25}};
    CSimpleDesign d = LegacyDesign({Rows(0, 0), Rows(100, 0), second}, {Colour("A"), Colour("B"), Colour("A")});
    CColorSort sorter;
    ASSERT_TRUE(sorter.ColourSortDesign(&d, nullptr));
    // The first stitch of each block moves away from its colour change or its joining
    // stitch and is written hidden; the join itself is a trim and a hidden stitch.
    EXPECT_EQ(Kinds(d), "chss" "chss" "th" "hss");
    ASSERT_EQ(d.GetColourCount(), 2u);
    EXPECT_STREQ(d.GetColour(0).code, "B");
    EXPECT_STREQ(d.GetColour(1).code, "A");
    // The order B, A, A has two runs of one thread, and both counts must agree on that.
    EXPECT_EQ(sorter.m_currentRunCount, 2);
    EXPECT_EQ(sorter.m_legacyRunCount, 2);
    // B's block is stitches 0 to 3; the trim and the hidden stitch of the join must carry A's
    // index like the blocks around them.
    for (size_t i = 0; i < d.GetStitches().size(); ++i)
        EXPECT_EQ(d.GetStitches()[i].colourIndex, i < 4 ? 0u : 1u) << i;

    // After jumps the trim goes after the last sewn stitch before them.
    const std::vector<S> withJumps{{'c', 0, 5}, {'s', 20, 5}, {'s', 0, 15}, {'j', 60, 15}};
    CSimpleDesign j = LegacyDesign({withJumps, Rows(100, 0), second}, {Colour("A"), Colour("B"), Colour("A")});
    ASSERT_TRUE(StitchAlgorithms::ColourSortDesign(&j, nullptr));
    // Block A sews up to (0, 15) and then jumps to (60, 15). The trim stands before the jump, and
    // the joining stitch after it is visible, unlike the hidden one above.
    EXPECT_EQ(Kinds(j), "chss" "chs" "t" "j" "shss");
}

namespace {

// A block whose appliqué piece is the square (x, y) to (x + 100, y + 100), tacked down
// along its edge.
std::vector<CEmbStitch> AppliqueBlock(int x, int y)
{
    auto data = std::make_unique<Qh4::AppliqueData>();
    std::vector<Qh4::AppliqueData::Point_Corner> square;
    // The first corner is repeated at the end to close the outline.
    for (auto [px, py] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})
        square.push_back({CommonTypes::PointF{float(x + px), float(y + py)}, true});
    data->shapes.push_back(square);
    data->type = Qh4::AppliqueType::CutOutApplique; // drawn with the cut-out fill the sort asks for
    std::vector<CEmbStitch> v;
    v.emplace_back(PointI{x, y}, EmbStitchType::ColourChange, true, true);
    CEmbStitch applique(PointI{x, y}, EmbStitchType::Applique, true, true);
    // The stitch takes over the appliqué data, so the shapes and type must be filled in before
    // this move.
    applique.stitchData = std::move(data);
    v.push_back(std::move(applique));
    for (auto [px, py] : {std::pair{100, 0}, {100, 100}, {0, 100}, {0, 0}})
        v.emplace_back(PointI{x + px, y + py}, EmbStitchType::Stitch, true, true);
    return v;
}

} // namespace

TEST(ColourOverlapMatrix, AppliquePiecesUnderAnotherBlockOverlapIt)
{
    // Block 1 is sewn inside the piece without crossing its tacking stitches.
    const std::vector<S> inside{{'c', 30, 30}, {'s', 70, 30}, {'s', 30, 50}, {'s', 70, 50}};
    const std::vector<S> away{{'c', 300, 300}, {'s', 340, 300}, {'s', 300, 320}, {'s', 340, 320}};
    for (const auto& [other, overlap] : {std::pair{inside, true}, std::pair{away, false}}) {
        CEmbSubDesign d;
        // Colour changes go through AddColourStitch so that the thread list grows with them; the
        // other stitches are added as they are, which keeps the appliqué data.
        for (auto& s : AppliqueBlock(0, 0)) {
            if (s.stitchType == EmbStitchType::ColourChange)
                d.AddColourStitch(Thread("A"), s.pt, true, true);
            else
                d.AddStitch(s);
        }
        const auto tail = Design({other}, {Thread("B")});
        for (const auto& s : tail.stitches) {
            if (s.stitchType == EmbStitchType::ColourChange)
                d.AddColourStitch(Thread("B"), s.pt, true, true);
            else
                d.AddStitch(s);
        }
        CColorSortQh4 sorter;
        Prepare(sorter, d);
        // Without this check, the case that expects no overlap could pass simply because the piece
        // had not been noticed.
        ASSERT_TRUE(sorter.m_blocks[0].hasApplique);
        EXPECT_EQ(sorter.OverlapBlock(0, 1), overlap);
        // The piece must count whether its block is named first or second.
        EXPECT_EQ(sorter.OverlapBlock(1, 0), overlap);
    }
}
