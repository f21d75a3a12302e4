/*
 * Checks the helpers that measure angles, walk a design by stitch and colour index, find what is
 * visible, run an operation over the visible stitches and isolate one zigzag object. Designs come
 * from DesignBuilder, where a colour change takes a stitch index of its own, so expected indices
 * count it; draw ranges include both ends. ProcessVisibleStitches gets fixed cases and then a
 * randomised comparison: ReferenceProcessVisibleStitches works on a clone with the same operation,
 * DesignAsText renders both results, and the recorded calls are compared too.
 */
#include "StEdCommon/Algorithms/StitchPositions.h"

#include "Qh4Values/EmbThread.h"
#include "StEdCommon/Algorithms/ColourLayers.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace QorSoftware::StEdTests {
namespace {

using namespace StEdAlgorithms;

TEST(StitchPositions, AnglesAtAVertex)
{
    struct Case {
        int x1, y1, x3, y3;
        int angle;
    };
    // The expected values are the integers the function returns, not ideal angles: the straight
    // line from (0, -10) to (0, 10) gives 179 while the horizontal one gives 180, and the
    // three-quarter turn gives 269.
    for (const Case& c : {Case{0, -10, 0, 10, 179}, Case{-10, 0, 10, 0, 180}, Case{10, 0, 0, 10, 269},
                          Case{0, 10, 10, 0, 90}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(GetAngle(c.x1, c.y1, 0, 0, c.x3, c.y3), c.angle);
    }
}

TEST(StitchPositions, SameLineAndGoodAngleLimits)
{
    // Sweep a ray around the vertex in tenths of a degree; the edges of the band.
    std::map<int, bool> sameLine;
    for (int t = 0; t < 3600; ++t) {
        const double a = t * 3.141592653589793 / 1800.0;
        // At a radius of 1000000 the rounding to integers shifts the ray by far less than the 0.1
        // degree step, so the sweep reaches the whole-degree values on both sides of each limit.
        const int x = int(std::lround(1000000 * std::sin(a))), y = int(std::lround(-1000000 * std::cos(a)));
        const int angle = GetAngle(0, -1000000, 0, 0, x, y);
        if (angle == 144 || angle == 145 || angle == 215 || angle == 216)
            sameLine[angle] = OnSameLine(0, -1000000, 0, 0, x, y);
    }
    // Comparing whole maps also fails if the sweep never produced one of the four angles, since
    // its key would then be absent.
    EXPECT_EQ(sameLine, (std::map<int, bool>{{144, false}, {145, true}, {215, true}, {216, false}}));
    EXPECT_EQ(GoodAngle(10, 0, 0, 0, 0, 10, 100), 2); // 269 > 260
    // The third result depends on the limit from both sides: with limit 10 the upper bound is 350,
    // so 269 lies between 10 and 350 and gives 0.
    EXPECT_EQ(GoodAngle(10, 0, 0, 0, 0, 10, 10), 0);
    EXPECT_EQ(GoodAngle(0, 10, 0, 0, 10, 0, 100), 1); // 90 < 100
    // The comparison is strict: an angle of 90 against a limit of 90 is not below it.
    EXPECT_EQ(GoodAngle(0, 10, 0, 0, 10, 0, 90), 0);
}

TEST(StitchPositions, WalkCountsBlocksFromStitchZero)
{
    // Stitch 0 is an ordinary stitch, so the block before the first colour change is number 0. The
    // changes sit at indices 1 and 3, which makes the last stitch, index 4, belong to colour 2.
    auto d = DesignBuilder().Stitch(0, 0).Colour(1).Stitch(1, 1).Colour(2).Stitch(2, 2).Design();
    auto it = d.subDesign->GetStitchReader();
    uint32_t reached = 0, colour = 0;
    EXPECT_TRUE(SetPositionToIndex(*it, 4, &reached, &colour));
    EXPECT_EQ(reached, 4u);
    EXPECT_EQ(colour, 2u);
    // Asking for an index past the end returns false but leaves the reader and the reported index
    // on the last stitch, 4.
    EXPECT_FALSE(SetPositionToIndex(*it, 9, &reached, &colour));
    EXPECT_EQ(reached, 4u);
    // Both start at 7 so that the zeros below can only come from GetStartPosition, which must also
    // rewind a reader left at the end.
    uint32_t i = 7, c = 7;
    GetStartPosition(*it, i, c);
    EXPECT_EQ(i, 0u);
    EXPECT_EQ(c, 0u);
    // This step lands on stitch 1, the first colour change, and the colour count rises on the
    // change itself, not on the stitch after it.
    GetNextPosition(*it, i, c);
    EXPECT_EQ(c, 1u);
}

TEST(StitchPositions, VisibleBoundsAndEnds)
{
    // Indices are 0 and 3 for the changes, 1, 2 and 4 for stitches and 5 for the trim. The changes
    // and the trim lie outside the stitches' bounds, so counting any of them would widen the
    // rectangle.
    auto d = DesignBuilder()
                 .Colour(1, {-50, -50})
                 .Stitch(0, 0)
                 .Stitch(10, 5)
                 .Colour(2, {100, 100})
                 .Stitch(200, 30)
                 .Command(EmbStitchType::Trim, 300, 300)
                 .Design();
    CommonTypes::RectI r;
    ASSERT_TRUE(GetVisibleStitchRectangle(d, r));
    EXPECT_EQ(r, (CommonTypes::RectI{0, 0, 200, 30}));
    d.colourVisibility[1] = false;
    ASSERT_TRUE(GetVisibleStitchRectangle(d, r));
    EXPECT_EQ(r, (CommonTypes::RectI{0, 0, 10, 5}));
    uint32_t colour = 9;
    // A colour change counts as visible for the index queries although it adds nothing to the
    // bounds, hence 0 and not 1.
    EXPECT_EQ(GetFirstVisibleStitchIndex(d), 0);
    EXPECT_EQ(GetLastVisibleStitchIndex(d, &colour), 2u);
    EXPECT_EQ(colour, 0u);
    // Stitches 3 to 5 belong to block 1, which is hidden at this point, so nothing is visible. The
    // rectangle then comes back inside out, with left and top above right and bottom, and the
    // index queries return -1 and its unsigned counterpart.
    d.drawRange = {3, 5};
    EXPECT_FALSE(GetVisibleStitchRectangle(d, r));
    EXPECT_EQ(r, (CommonTypes::RectI{536870911, 536870911, -536870912, -536870912}));
    EXPECT_EQ(GetFirstVisibleStitchIndex(d, &colour), -1);
    EXPECT_EQ(GetLastVisibleStitchIndex(d), 0xFFFFFFFFu);
    // Only commands visible.
    d.colourVisibility[1] = true;
    d.drawRange = {3, 3};
    EXPECT_FALSE(GetVisibleStitchRectangle(d, r));
}

TEST(ProcessVisibleStitches, AllHiddenChangesNothing)
{
    auto d = DesignBuilder().Colour(1).Run(5, 0, 0).Design();
    d.colourVisibility = {false};
    d.canObjectsOutOfDate = false;
    int calls = 0;
    // The operation must not run even once, and the flag must stay false, because nothing was
    // changed.
    ProcessVisibleStitches(d, [&](std::vector<CEmbStitch>&, bool) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(d.canObjectsOutOfDate);
    EXPECT_EQ(Sub(d).stitches.size(), 6u);
}

TEST(ProcessVisibleStitches, AddedStitchesMoveTheDrawRangeEnd)
{
    auto d = DesignBuilder().Colour(1).Run(10, 0, 0).Colour(2).Run(5, 0, 50).Design();
    // Both ends are included, so the run handed over is stitches 2 to 7, six of them. Block 1
    // starts at index 11, beyond the range, and causes no second call.
    d.drawRange = {2, 7};
    std::vector<size_t> runs;
    ProcessVisibleStitches(d, [&](std::vector<CEmbStitch>& run, bool) {
        runs.push_back(run.size());
        for (int k = 0; k < 10; ++k)
            run.push_back(CEmbStitch({-1, -1}, EmbStitchType::Stitch, false, true));
    });
    ASSERT_EQ(runs, std::vector<size_t>{6});
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{2, 17}));
    // Still ends on the stitch it ended on: (60, 0) was stitch 7, the run's last one,
    // now followed by the ten new ones; the stitch after it, (70, 0), is at 18.
    EXPECT_EQ(Sub(d).stitches[18].pt, (PointI{70, 0}));
    // One change and 10 stitches plus one change and 5 stitches make 17, and the ten added ones
    // make 27.
    EXPECT_EQ(Sub(d).stitches.size(), 27u);
    EXPECT_EQ(Sub(d).threads.size(), 2u);
    EXPECT_TRUE(d.canObjectsOutOfDate);
}

TEST(ProcessVisibleStitches, SkippedBlocks)
{
    CEmbThread cutwork = Thread(3);
    cutwork.manufacturerName = "Cutwork";
    // Block 1 starts at the draw range's last index; block 2 is sewn with a cutwork needle.
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(cutwork, {0, 0}).Run(3, 0, 0).Design();
    std::vector<size_t> runs;
    ProcessVisibleStitches(d, [&](std::vector<CEmbStitch>& run, bool) { runs.push_back(run.size()); });
    // The single run is block 0 with its colour change and three stitches; the cutwork block is
    // visible and in range but is left out because of its thread.
    EXPECT_EQ(runs, std::vector<size_t>{4});
    d.drawRange = {0, 4};
    auto e = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(3, 0, 0).Design();
    // Block 1 begins at stitch 4. That is inside the range, yet a block is taken only when it
    // starts before the last index, so no run of one colour change is handed over.
    e.drawRange = {0, 4};
    runs.clear();
    ProcessVisibleStitches(e, [&](std::vector<CEmbStitch>& run, bool) { runs.push_back(run.size()); });
    EXPECT_EQ(runs, std::vector<size_t>{4});
}

TEST(ProcessVisibleStitches, TellsOfAJumpIntoTheNextBlock)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Design();
    // The second block is appended by hand so that its colour change, stitch 4, is not visible;
    // that is what makes the step from block 0 a jump. Its visibility entry must be pushed as
    // well, or the block would count as hidden.
    Sub(d).AddColourStitch(Thread(2), {5, 5}, false, false);
    Sub(d).AddStitch(CEmbStitch({6, 6}, EmbStitchType::Stitch, false, true));
    d.colourVisibility.push_back(true);
    d.drawRange = {0, 5};
    std::vector<bool> jumps;
    ProcessVisibleStitches(d, [&](std::vector<CEmbStitch>&, bool jump) { jumps.push_back(jump); });
    // The first run reaches the end of its block and a visible block follows; the second run has
    // no block after it.
    EXPECT_EQ(jumps, (std::vector<bool>{true, false}));
}

TEST(ProcessVisibleStitches, AFailingOperationLeavesTheDesignAsItWas)
{
    auto d = DesignBuilder().Colour(1).Run(5, 0, 0).Colour(2).Run(5, 0, 9).Design();
    d.canObjectsOutOfDate = false;
    int calls = 0;
    EXPECT_THROW(ProcessVisibleStitches(d,
                                        [&](std::vector<CEmbStitch>& run, bool) {
                                            // The first call already empties its run before the
                                            // second one throws. Results written back block by
                                            // block would therefore show up as lost stitches in
                                            // the checks below.
                                            run.clear();
                                            if (++calls == 2)
                                                throw std::runtime_error("operation failed");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(Sub(d).stitches.size(), 12u);
    EXPECT_EQ(Sub(d).threads.size(), 2u);
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 11}));
    EXPECT_FALSE(d.canObjectsOutOfDate);
}

// The rebuild as first written: a copy of the stitches, a new list built around the
// runs and swapped in. The kept form builds its list from the design itself.
void ReferenceProcessVisibleStitches(CZudizoRuzodeDesign& design, const VisibleRunOperation& operation)
{
    if (!design.subDesign)
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    const size_t n = sub.GetStitchCount();
    // With no stitches, no colours or no visible block the design is left as it is, including its
    // out-of-date flag.
    if (n == 0 || sub.GetColourCount() == 0 ||
        std::find(design.colourVisibility.begin(), design.colourVisibility.end(), true) ==
            design.colourVisibility.end())
        return;
    // Working on a copy means that an exception from the operation leaves before anything is
    // written to the design.
    std::vector<CEmbStitch> source = CopyStitches(sub);
    std::vector<CEmbThread> threads;
    for (size_t k = 0; k < sub.GetColourCount(); ++k)
        threads.push_back(sub.GetColour(k));
    const uint32_t first = design.drawRange.first, last = design.drawRange.second;
    CEmbSubDesign built;
    // Counts the colour changes met, while block counts blocks. They differ when stitches precede
    // the first change: that change then opens block 1, with visibility entry 1, but takes thread
    // 0.
    size_t ordinal = 0;
    const CEmbThread defaultThread;
    const CEmbThread* blockThread = &defaultThread;
    auto append = [&](CEmbStitch&& st) {
        // A thread is added for each colour change written, including one the operation inserted
        // in the middle of a run, which repeats the thread of its block. This keeps threads and
        // changes in step.
        if (IsColourChange(st))
            built.threads.push_back(*blockThread);
        built.stitches.push_back(std::move(st));
    };
    int64_t netChange = 0;
    uint32_t block = 0;
    for (size_t s = 0; s < n; ++block) {
        // The search begins after the head, so a block holds at least one stitch and the loop
        // always advances. Only the first block can have a head that is not a colour change.
        size_t e = s + 1;
        while (e < n && !IsColourChange(source[e]))
            ++e;
        const bool headIsChange = IsColourChange(source[s]);
        blockThread = headIsChange && ordinal < threads.size() ? &threads[ordinal] : &defaultThread;
        const bool cutwork = headIsChange && Qh4::HasThreadCutworkNeedle(*blockThread, nullptr);
        const bool processed = headIsChange && block < design.colourVisibility.size() &&
                               design.colourVisibility[block] && s < last && !cutwork;
        // The run is the overlap of the block [s, e) with the inclusive draw range: block [4, 8)
        // and range 2 to 5 give [4, 6). Widening last before adding 1 keeps the largest 32-bit
        // value from wrapping to 0.
        const size_t runStart = std::max<size_t>(s, first), runEnd = std::min<size_t>(e, size_t(last) + 1);
        if (!processed || runStart >= runEnd) {
            for (size_t i = s; i < e; ++i)
                append(std::move(source[i]));
        } else {
            for (size_t i = s; i < runStart; ++i)
                append(std::move(source[i]));
            // Stitches are moved out of the source. Later reads touch only indices from e on,
            // which have not been moved yet.
            std::vector<CEmbStitch> run(std::make_move_iterator(source.begin() + ptrdiff_t(runStart)),
                                        std::make_move_iterator(source.begin() + ptrdiff_t(runEnd)));
            const bool nextVisible = block + 1 < design.colourVisibility.size() && design.colourVisibility[block + 1];
            // A jump is reported only when the run reaches the end of its block, the next block is
            // visible and starts within the range, and its head is not visible.
            const bool jump = runEnd == e && e < n && e <= last && nextVisible && !source[e].visible;
            const size_t before = run.size();
            operation(run, jump);
            netChange += int64_t(run.size()) - int64_t(before);
            for (CEmbStitch& r : run)
                append(std::move(r));
            for (size_t i = runEnd; i < e; ++i)
                append(std::move(source[i]));
        }
        if (headIsChange)
            ++ordinal;
        s = e;
    }
    // Threads beyond the number of changes written are carried over: with three threads and two
    // changes, the one at index 2 is appended.
    for (size_t k = built.threads.size(); k < threads.size(); ++k)
        built.threads.push_back(threads[k]);
    ReplaceStitchesAndColours(sub, std::move(built));
    // Only the end of the range moves. The sum is signed and held at 0: emptying a run over the
    // range 0 to 5 gives 5 - 6 = -1, which would wrap as unsigned.
    if (netChange != 0)
        design.drawRange.second = uint32_t(std::max<int64_t>(0, int64_t(design.drawRange.second) + netChange));
    design.canObjectsOutOfDate = true;
}

// Everything of a design a run operation can change, as text.
std::string DesignAsText(const CZudizoRuzodeDesign& d)
{
    std::string out = std::to_string(d.drawRange.first) + "-" + std::to_string(d.drawRange.second) +
                      (d.canObjectsOutOfDate ? " changed\n" : "\n");
    for (const CEmbStitch& st : Sub(d).stitches) {
        // The cast gives null for a stitch without data as well as for other kinds of data, so
        // only stop texts are printed.
        const auto* stop = dynamic_cast<const Qh4::StopData*>(st.GetEmbStitchData());
        out += std::to_string(st.pt.x) + "," + std::to_string(st.pt.y) + " " + std::to_string(int(st.stitchType)) +
               (st.selected ? "s" : "") + (st.visible ? "v" : "") + (stop ? " [" + stop->text + "]" : "") + "\n";
    }
    for (const CEmbThread& t : Sub(d).threads)
        out += t.manufacturerName + "/" + t.serialNumber + "/" + t.nickName + "\n";
    return out;
}

TEST(ProcessVisibleStitches, RebuildsAsTheCopyAndSwapFormDid)
{
    // The fixed seed and wrapping 32-bit arithmetic give the same designs on every run, so a
    // reported round can be reproduced. The shift drops the low bits, which repeat quickly in such
    // a generator.
    uint32_t seed = 7;
    auto random = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 400; ++round) {
        DesignBuilder b;
        if (random(4) == 0) // stitches before the first colour change
            b.Stitch(1, 1).Stitch(2, 2, false);
        const uint32_t blocks = 1 + random(5);
        for (uint32_t k = 0; k < blocks; ++k) {
            if (random(6) == 0) {
                CEmbThread cutwork = Thread(int(k));
                cutwork.manufacturerName = "Cutwork";
                b.Colour(cutwork, {int(k), 0});
            } else {
                b.Colour(int(k) + 1, {int(k), 0});
            }
            // Zero is possible, which yields blocks made of a colour change alone.
            const uint32_t count = random(12);
            for (uint32_t i = 0; i < count; ++i) {
                if (random(7) == 0)
                    b.Command(random(2) ? EmbStitchType::Trim : EmbStitchType::Stop, int(i), int(k));
                else
                    b.Stitch(int(i * 10), int(k * 10), random(5) != 0);
            }
        }
        auto d = b.Design();
        auto& sub = Sub(d);
        for (size_t i = 0; i < sub.stitches.size(); ++i)
            if (random(9) == 0)
                sub.stitches[i].stitchData = std::make_unique<Qh4::StopData>("data " + std::to_string(i));
        if (random(8) == 0 && !sub.threads.empty())
            sub.threads.pop_back(); // a colour change without its thread
        if (random(8) == 0)
            sub.threads.push_back(Thread(9)); // a thread without its colour change
        d.colourVisibility.clear();
        // Gives 0 to blocks + 2 entries, so the visibility list may be empty, too short or longer
        // than the number of blocks.
        const uint32_t flags = random(blocks + 3);
        for (uint32_t k = 0; k < flags; ++k)
            d.colourVisibility.push_back(random(3) != 0);
        const uint32_t n = uint32_t(sub.stitches.size());
        // Both ends may lie past the last stitch, to cover ranges that miss the design partly or
        // wholly.
        d.drawRange.first = random(n + 2);
        d.drawRange.second = d.drawRange.first + random(n + 2);
        d.canObjectsOutOfDate = false;

        // Grow, shrink, move, open a colour change, empty: chosen from the run itself.
        const int kind = int(random(5));
        std::vector<std::pair<size_t, bool>> calls;
        // Depends on nothing but the run, the jump flag and kind, so both forms get the same edits
        // for the same calls.
        const VisibleRunOperation operation = [&calls, kind](std::vector<CEmbStitch>& run, bool jump) {
            calls.emplace_back(run.size(), jump);
            std::vector<CEmbStitch> out;
            for (size_t i = 0; i < run.size(); ++i) {
                CEmbStitch& st = run[i];
                if (kind == 1 && i % 2 == 1)
                    continue;
                if (kind == 2)
                    st.pt.x += int(i) + (jump ? 100 : 0);
                out.push_back(std::move(st));
                if (kind == 0 && i % 3 == 0)
                    out.emplace_back(PointI{-int(i), 5}, EmbStitchType::Stitch, true, jump);
                if (kind == 3 && i == 1)
                    out.emplace_back(PointI{7, 7}, EmbStitchType::ColourChange, false, true);
            }
            if (kind != 4)
                run = std::move(out);
            else
                run.clear();
        };
        // The clone must be taken before either form runs. It covers the stitches and threads
        // only, so the other fields are copied one by one.
        auto expected = CZudizoRuzodeDesign(std::unique_ptr<Qh4::IEmbSubDesign>(sub.Clone()));
        expected.colourVisibility = d.colourVisibility;
        expected.drawRange = d.drawRange;
        expected.canObjectsOutOfDate = false;
        ReferenceProcessVisibleStitches(expected, operation);
        // The shared list is copied and cleared here so that the second form records its calls
        // from empty.
        const auto expectedCalls = calls;
        calls.clear();
        ProcessVisibleStitches(d, operation);
        ASSERT_EQ(DesignAsText(d), DesignAsText(expected)) << "round " << round;
        EXPECT_EQ(calls, expectedCalls) << "round " << round;
    }
}

TEST(DeleteUnusedColourLayers, EmptyBlocksGoWithTheirEntries)
{
    // Blocks 2 and 4 are lone colour changes at stitches 4 and 26. Removing 4 shifts both range
    // ends, 5 and 20, down by one; removing 26 lies after them and shifts neither.
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Colour(3).Run(20, 0, 0).Colour(4).Design();
    d.drawRange = {5, 20};
    d.colourVisibility = {true, false, true, true};
    EXPECT_EQ(DeleteUnusedColourLayers(*d.subDesign, &d.drawRange, &d.colourVisibility), 2u);
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{4, 19}));
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, true}));
    ASSERT_EQ(Sub(d).threads.size(), 2u);
    EXPECT_EQ(Sub(d).threads[1].serialNumber, "1003");
    EXPECT_EQ(Sub(d).stitches.size(), 25u);
}

} // namespace
} // namespace QorSoftware::StEdTests

namespace QorSoftware::StEdTests {
namespace {

std::vector<CEmbStitch> Points(const std::vector<PointI>& points)
{
    std::vector<CEmbStitch> out;
    for (const auto& p : points)
        out.emplace_back(p, EmbStitchType::Stitch, false, true);
    return out;
}

TEST(IsolateNextObject, FindsTheTurningsOfAZigzagColumn)
{
    // A lead-in along y = 0, a sharp turn at stitch 2, a zigzag from 3 to 9, then a run
    // away from the column.
    std::vector<PointI> p{{0, 0}, {50, 0}, {100, 0}};
    for (int k = 0; k < 7; ++k)
        p.push_back({k % 2 ? 100 : 0, 4 + 4 * k});
    p.push_back({-100, 40});
    p.push_back({-200, 40});
    std::vector<uint32_t> turnings;
    uint32_t count = 0, first = 0, last = 0;
    ASSERT_TRUE(StEdAlgorithms::IsolateNextObject(0, turnings, count, first, last, Points(p)));
    // Stitch 9 is not listed: the thread arrives there from the right and goes on to the left, so
    // the direction does not reverse.
    EXPECT_EQ(turnings, (std::vector<uint32_t>{0, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 8u);
    // A command inside the column is stepped over.
    auto withTrim = Points(p);
    // Inserted right after stitch 5, the trim pushes the later stitches up by one, and the last
    // turning moves from 8 to 9.
    withTrim.insert(withTrim.begin() + 6, CEmbStitch(p[5], EmbStitchType::Trim, false, true));
    ASSERT_TRUE(StEdAlgorithms::IsolateNextObject(0, turnings, count, first, last, withTrim));
    EXPECT_EQ(last, 9u);
}

TEST(IsolateNextObject, NeedsSixStitchesAndASharpTurn)
{
    std::vector<uint32_t> turnings;
    uint32_t count = 0, first = 7, last = 7;
    // This path does turn sharply, but it has one stitch too few.
    const std::vector<PointI> five{{0, 0}, {50, 0}, {100, 0}, {0, 4}, {100, 8}};
    EXPECT_FALSE(StEdAlgorithms::IsolateNextObject(0, turnings, count, first, last, Points(five)));
    EXPECT_EQ(turnings, std::vector<uint32_t>{0});
    EXPECT_EQ(count, 1u);
    std::vector<PointI> line;
    for (int k = 0; k < 10; ++k)
        line.push_back({k * 10, 0});
    EXPECT_FALSE(StEdAlgorithms::IsolateNextObject(0, turnings, count, first, last, Points(line)));
    // A start index far beyond the list must be refused as well.
    EXPECT_FALSE(StEdAlgorithms::IsolateNextObject(0xFFFFFFF0u, turnings, count, first, last, Points(line)));
    // None of the three failed searches wrote to first; only turnings and count are reset on
    // failure.
    EXPECT_EQ(first, 7u);
}

} // namespace
} // namespace QorSoftware::StEdTests
