// Every operation over odd designs and indices: nothing may crash, and the colour
// changes, threads and visibility flags stay in step.
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "StEdCommon/Display/ColourVisibility.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ModifyDesign/InsertDesign.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"
#include "StEdCommon/ModifyStitch/StitchCommands.h"
#include "StEdCommon/Selection/SelectionTransforms.h"
#include "StEdCommon/Selection/StitchSelection.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <functional>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Operation = std::function<void(CZudizoRuzodeDesign&, uint32_t)>;

// The design is made by a function, not stored, because each operation changes what it is given
// and the next one needs a fresh copy. The name appears in the trace when a check fails.
struct OddDesign {
    const char* name;
    std::function<CZudizoRuzodeDesign()> make;
};

// Covers the shapes that break index arithmetic: a null sub-design, an empty one, a single entry
// with and without a colour, and draw ranges that do not fit the stitches.
std::vector<OddDesign> OddDesigns()
{
    return {
        {"no sub-design", [] { return CZudizoRuzodeDesign(); }},
        {"no stitches", [] { return DesignBuilder().Design(); }},
        {"one colour change", [] { return DesignBuilder().Colour(1).Design(); }},
        {"one plain stitch", [] { return DesignBuilder().Stitch(3, 3).Design(); }},
        {"all commands",
         [] {
             // There is no plain stitch here, so a search for one has to end without a result.
             // Both blocks consist of commands alone.
             return DesignBuilder()
                 .Colour(1)
                 .Command(EmbStitchType::Stop, 1, 1)
                 .Command(EmbStitchType::Trim, 2, 2)
                 .Colour(2, {5, 5})
                 .Command(EmbStitchType::Trim, 2, 2)
                 .Design();
         }},
        {"all hidden",
         [] {
             auto d = DesignBuilder().Colour(1).Run(4, 0, 0).Colour(2).Run(4, 0, 9).Design();
             // Two blocks of five stitches, none of them visible, so operations on visible
             // stitches have nothing to work on.
             d.colourVisibility = {false, false};
             return d;
         }},
        {"draw range past the end",
         [] {
             auto d = DesignBuilder().Colour(1).Run(4, 0, 0).Colour(2).Run(4, 0, 9).Design();
             // The ten stitches have indices 0 ... 9, so a loop that trusts the end of the range
             // would read far outside the list.
             d.drawRange = {0, 1000};
             return d;
         }},
        {"reversed draw range",
         [] {
             auto d = DesignBuilder().Colour(1).Run(4, 0, 0).Colour(2).Run(4, 0, 9).Design();
             // The start lies after the end, so an unsigned end minus start would wrap to a huge
             // length.
             d.drawRange = {6, 2};
             return d;
         }},
    };
}

// Each entry takes a design and an index, and leaves the index unnamed where it has no use for it.
// Where an entry makes several calls, the later ones work on what the earlier ones left, so the
// order is part of the case. Results are ignored; the test looks only at the design afterwards.
std::vector<std::pair<const char*, Operation>> Operations()
{
    // Captured by value in the lambdas below, since they run after this function has returned and
    // a reference would dangle.
    const std::vector<PointI> square{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    return {
        {"select", [](auto& d, uint32_t i) { SelectVisibleStitch(d, i, true); }},
        {"step", [](auto& d, uint32_t) { SelectNextVisibleStitch(d); SelectPreviousVisibleStitch(d); }},
        {"range", [](auto& d, uint32_t i) { SelectVisibleStitch(d, 0, false); RangeSelectVisibleStitches(d, i); }},
        {"rect", [](auto& d, uint32_t) { RectSelectVisibleStitches(d, {100, 100, -100, -100}, true); }},
        {"lasso", [square](auto& d, uint32_t) { PolygonSelectVisibleStitches(d, square.data(), 4, true); }},
        {"block", [](auto& d, uint32_t i) { ColourBlockSelectStitches(d, i, true); }},
        {"all", [](auto& d, uint32_t) { SelectAllVisibleStitches(d); ContainSelectedToVisibleStitches(d); }},
        {"delete", [](auto& d, uint32_t) { DeleteSelectedStitches(d); DeleteUnusedColours(d); }},
        {"copy out", [](auto& d, uint32_t) { MakeDesignFromSelection(d); MakeDesignFromVisible(d); }},
        {"transform", [](auto& d, uint32_t) { TransformSelection(d, {0, 1, -1, 0, 3, 4}); }},
        {"move flip", [](auto& d, uint32_t) { MoveSelection(d, {3, 4}); FlipSelection(d, {1, 1}, 1); }},
        {"scale", [](auto& d, uint32_t) { RescaleSelection(d, 2, 3, {0, 0}); }},
        {"resize", [](auto& d, uint32_t) { ResizeSelection(d, 1.5, 1.5, {0, 0}, 5, 20, 150, 50, 0); }},
        {"rotate skew", [](auto& d, uint32_t) { RotateSelection(d, {0, 0}, 1); SkewSelection(d, 5, 5); }},
        {"reverse", [](auto& d, uint32_t) { ReverseSelectedStitches(d); }},
        {"colour", [](auto& d, uint32_t i) { InsertColour(d, Thread(8), i); }},
        {"stop", [](auto& d, uint32_t i) { InsertStop(d, i, "stop"); SetStopMessage(d, i, "x"); }},
        {"trim", [](auto& d, uint32_t i) { InsertTrim(d, i, true); }},
        {"delete command", [](auto& d, uint32_t i) { DeleteCommand(d, i); }},
        {"stitch", [](auto& d, uint32_t i) { InsertStitch(d, i, {1, 2}); MoveStitch(d, i, {2, 3}); }},
        {"offset", [](auto& d, uint32_t i) { OffsetStitchesFromIndex(d, i, {1, 1}); }},
        {"delete stitch", [](auto& d, uint32_t i) { DeleteStitch(d, i); }},
        {"ties", [](auto& d, uint32_t i) { if (CanAddTie(d, i)) AddTieOn(d, i); AddTieOff(d, i); }},
        {"queries",
         [](auto& d, uint32_t i) {
             // Gathers the searches and look-ups in one entry. Their outputs are thrown away, as
             // the point is only that they return for any index and for designs with nothing to
             // find.
             uint32_t a = 0, b = 0;
             std::string m;
             std::vector<uint32_t> list;
             FindNearestStitch(d, {0, 0}, 100, a, b);
             FindNearestStitchPoint(d, {0, 0}, 0, a, b, 100);
             FindNearestCommand(d, {0, 0}, 100, a);
             FindNearestColourCommand(d, {0, 0}, 100, a);
             FindNearestStopCommand(d, {0, 0}, 100, a);
             FindStopsNearPoint(d, {0, 0}, 100, list);
             GetStopIndex(d, i);
             GetStopMessage(d, i, m);
             CommonTypes::RectI r;
             StEdAlgorithms::GetVisibleStitchRectangle(d, r);
             StEdAlgorithms::GetFirstVisibleStitchIndex(d);
             StEdAlgorithms::GetLastVisibleStitchIndex(d);
             GetSelectionRectangle(d);
         }},
        {"move colours", [](auto& d, uint32_t i) { MoveColourDown(d, i); MoveColourUp(d, i); }},
        {"merge colours", [](auto& d, uint32_t i) { MergeColourIntoNextColour(d, i); MergeColourIntoPreviousColour(d, i); }},
        {"one colour", [](auto& d, uint32_t) { ChangeVisibleStitchesToOneColour(d, Thread(9)); }},
        {"sort centre", [](auto& d, uint32_t) { ColorSortDesign(d); CenterDesign(d); }},
        {"visibility",
         [](auto& d, uint32_t i) {
             // These calls run one after another on the same flags, so each starts from the
             // visibility that the previous one left, including none or all shown.
             SetColourVisibility(d, i, false);
             SetNextColourVisible(d);
             SetPreviousColourVisible(d);
             SetOneColourVisible(d, i);
             InvertVisibleColours(d);
             // For the largest index, i + 5 wraps round to 4, which makes a range whose start lies
             // far above its end.
             SetColoursInRangeVisible(d, {i, i + 5});
             SetDrawRangesToContainVisibleColours(d);
             SetDrawRangesToFitVisibleColours(d);
             SetNextStopVisible(d);
             SetPreviousStopVisible(d);
             AreAllStitchesVisible(d);
         }},
        {"clean up",
         [](auto& d, uint32_t i) {
             // The index doubles as a length: 0, 1, 3 and 9 are used as they are, and the largest
             // value gives 45. A length of 0 must neither divide by zero nor loop for ever.
             BreakUpStitches(d, int32_t(i % 50), true);
             // The largest index turns into -1 here, so a negative amount is tried as well.
             CompensateStitches(d, int32_t(i));
             AutoAddTrimInDesign(d);
             RemoveAllTrims(d);
             StEdAlgorithms::StitchOptimizerWithSensitivity(d, int32_t(i), 8, StitchAlgorithms::ProcessingScope(i % 3));
         }},
        {"insert",
         [](auto& d, uint32_t i) {
             // The inserted design has two colours and lives in a local owner, which must outlast
             // both calls. The second call runs on a design that may already contain its stitches.
             auto other = DesignBuilder().Colour(2).Run(4, 0, 0).Colour(9).Run(2, 5, 5).Take();
             StEdAlgorithms::InsertDesignAtIndex(d, other.get(), i);
             StEdAlgorithms::CombineDesign(d, *other, false);
         }},
        {"applique",
         [square](auto& d, uint32_t) {
             AddApplique(d, square, std::vector<int32_t>(4, 1), Thread(7), 0, 10, false, {}, {},
                         std::make_shared<Qh4::AppliqueData>());
         }},
    };
}

// Runs every operation on every odd design with five indices. 0, 1 and 3 lie inside the larger
// designs, 9 is the last stitch of the ten-stitch ones and past the end of the others, and the
// last value is the largest a uint32_t holds, which overflows if 1 is added.
TEST(StitchEditingRobustness, OddDesignsAndIndices)
{
    for (const OddDesign& odd : OddDesigns())
        for (const auto& [name, operation] : Operations())
            for (uint32_t index : {0u, 1u, 3u, 9u, uint32_t(-1)}) {
                // With this many combinations a bare failure would say nothing; the trace names
                // the design, the operation and the index.
                SCOPED_TRACE(std::string(odd.name) + " / " + name + " / " + std::to_string(index));
                CZudizoRuzodeDesign d = odd.make();
                // A throw ends the whole test here, while the checks below only record a failure
                // and let the loop go on.
                ASSERT_NO_THROW(operation(d, index));
                // Without a sub-design there are no stitches or threads to compare; returning
                // without a crash is all that is asked.
                if (!d.subDesign)
                    continue;
                // The rule every edit has to keep: one thread for each colour change and one
                // visibility flag for each thread. An operation that adds or drops a block in only
                // one of the three lists fails here.
                EXPECT_EQ(CountOfType(d, EmbStitchType::ColourChange), Sub(d).threads.size());
                EXPECT_EQ(d.colourVisibility.size(), Sub(d).threads.size());
            }
}

TEST(StitchEditingRobustness, AMillionStitches)
{
    DesignBuilder b;
    // Each block is one colour change and 249999 stitches, 250000 together, which makes exactly a
    // million. The inner loop starts at 1 to leave room for the colour change.
    for (int k = 0; k < 4; ++k) {
        b.Colour(k + 1, {0, 0});
        for (int i = 1; i < 250000; ++i)
            b.Stitch((i * 7) % 2000 - 1000, (i / 100) % 2000 - 1000);
    }
    CZudizoRuzodeDesign d = b.Design();
    ASSERT_EQ(Sub(d).stitches.size(), 1000000u);
    auto copy = d.Clone();
    EXPECT_EQ(Sub(*copy).stitches.size(), 1000000u);

    // x is spread evenly over -1000 ... 999, so the left half holds about 500000 stitches; the
    // bounds below leave a wide margin.
    RectSelectVisibleStitches(d, {-1000, -1000, 0, 1000}, true);
    const size_t left = SelectedIndices(d).size();
    EXPECT_GT(left, 400000u);
    EXPECT_LT(left, 600000u);
    std::vector<PointI> lasso;
    // A zigzag edge of 40 points between x = 700 and x = 900, closed by two corners at x = 1001.
    // It encloses a strip on the right that does not meet the rectangle above.
    for (int k = 0; k < 40; ++k)
        lasso.push_back({k % 2 ? 900 : 700, -1000 + 50 * k});
    lasso.push_back({1001, 1001});
    lasso.push_back({1001, -1001});
    PolygonSelectVisibleStitches(d, lasso.data(), int(lasso.size()), true);
    // The strip alone holds far fewer stitches than the rectangle, so the total can only exceed
    // left if the lasso adds to the selection instead of replacing it.
    EXPECT_GT(SelectedIndices(d).size(), left);
    // The copy has to be taken before the deletion, which removes the stitches it is made from.
    auto out = MakeDesignFromSelection(d);
    ASSERT_TRUE(out);
    DeleteSelectedStitches(d);
    // The copy has its own colour changes while the originals stay in the design, so they are
    // subtracted to avoid counting them twice.
    EXPECT_EQ(Sub(d).stitches.size() + out->GetStitchCount() - out->GetColourCount(), 1000000u);
    EXPECT_EQ(d.drawRange.second, uint32_t(Sub(d).stitches.size() - 1));
    d.colourVisibility[2] = false;
    ChangeVisibleStitchesToOneColour(d, Thread(9));
    EXPECT_EQ(CountOfType(d, EmbStitchType::ColourChange), Sub(d).threads.size());
    // Blocks 0 and 1 are visible neighbours and become one, block 2 is hidden and stays as it is,
    // and block 3 cannot join across it: four blocks become three.
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, false, true}));
}

} // namespace
} // namespace QorSoftware::StEdTests
