/*
 * Checks how one stitch design is put into another at a stitch index, and how CombineDesign
 * appends one. The tests build a target design and a separate sub-design, insert, and then read
 * back the stitches, threads, texts, visibility flags and draw range, which must all stay in step.
 * The central rule is that neighbouring blocks with equal threads join: the colour change between
 * them turns into a plain stitch and the thread is listed once. Input that can't be inserted is
 * refused with false, or with an exception by the lower-level InsertDesignAtIndex2.
 */
#include "StEdCommon/ModifyDesign/InsertDesign.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace QorSoftware::StEdTests {
namespace {

using namespace StEdAlgorithms;
using Range = std::pair<uint32_t, uint32_t>;

// Thread serial numbers in block order; the builder's colour n carries the serial "100n", so
// colour 2 reads "1002".
std::vector<std::string> InsertedSerials(const CZudizoRuzodeDesign& d)
{
    std::vector<std::string> out;
    for (const auto& t : Sub(d).threads)
        out.push_back(t.serialNumber);
    return out;
}

// Index 8 is the stitch count of the target, which means appending. The target ends with thread 2
// and the insert begins with it, so 8 + 6 stitches give 14 with three blocks instead of four.
TEST(InsertDesignAtIndex, AppendingJoinsEqualThreads)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(3, 0, 0).Design();
    d.colourVisibility[1] = false;
    auto other = DesignBuilder().Colour(2).Run(2, 0, 0).Colour(3).Run(2, 0, 0).Take();
    // Starts as true to prove that the call writes the flag even when no extra colour change was
    // needed.
    bool added = true;
    EXPECT_TRUE(InsertDesignAtIndex(d, other.get(), 8, &added));
    EXPECT_FALSE(added);
    EXPECT_EQ(InsertedSerials(d), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(CountOfType(d, EmbStitchType::ColourChange), 3u);
    // The insert's leading colour change, now an ordinary stitch of the joined block.
    EXPECT_EQ(Sub(d).stitches[8].stitchType, EmbStitchType::Stitch);
    // The block hidden before is shown again, so the inserted stitches can be seen.
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, true, true}));
    EXPECT_EQ(d.drawRange, Range(0, 13)); // ends on the last stitch
    EXPECT_TRUE(d.canObjectsOutOfDate);
}

// Inserting inside a block cuts it in two. The rest needs a colour change back to its own thread,
// which makes 10 + 4 + 1 = 15 stitches, and the flag reports that extra one.
TEST(InsertDesignAtIndex, SplittingABlockGivesItsThreadBack)
{
    auto d = DesignBuilder().Colour(1).Run(9, 0, 0).Design();
    auto other = DesignBuilder().Colour(2).Run(3, 500, 0).Take();
    bool added = false;
    EXPECT_TRUE(InsertDesignAtIndex(d, other.get(), 5, &added));
    EXPECT_TRUE(added);
    EXPECT_EQ(InsertedSerials(d), (std::vector<std::string>{"1001", "1002", "1001"}));
    ASSERT_EQ(Sub(d).stitches.size(), 15u);
    EXPECT_EQ(CountOfType(d, EmbStitchType::ColourChange), 3u);
    // The insert takes indices 5 to 8; the added colour change follows at 9.
    EXPECT_EQ(Sub(d).stitches[5].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(Sub(d).stitches[9].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(Sub(d).stitches[9].pt, PointI(40, 0)); // on the stitch the rest continues from
    EXPECT_EQ(d.colourVisibility.size(), 3u);
    EXPECT_EQ(d.drawRange, Range(0, 14));

    // The same thread joins both sides: no block, no colour change.
    auto same = DesignBuilder().Colour(1).Run(9, 0, 0).Design();
    auto sameThread = DesignBuilder().Colour(1).Run(3, 500, 0).Take();
    added = true;
    EXPECT_TRUE(InsertDesignAtIndex(same, sameThread.get(), 5, &added));
    EXPECT_FALSE(added);
    EXPECT_EQ(InsertedSerials(same), std::vector<std::string>{"1001"});
    EXPECT_EQ(CountOfType(same, EmbStitchType::ColourChange), 1u);
    EXPECT_EQ(Sub(same).stitches.size(), 14u);
}

// Index 4 is the target's second colour change. The insert ends with the thread that block uses,
// so after the six inserted stitches the old colour change, now at index 10, becomes a plain
// stitch.
TEST(InsertDesignAtIndex, AtAColourChangeTheFollowingBlockJoinsAnEqualLastThread)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Colour(2).Run(3, 0, 0).Design();
    auto other = DesignBuilder().Colour(3).Run(2, 0, 0).Colour(2).Run(2, 0, 0).Take();
    EXPECT_TRUE(InsertDesignAtIndex(d, other.get(), 4));
    EXPECT_EQ(InsertedSerials(d), (std::vector<std::string>{"1001", "1003", "1002"}));
    EXPECT_EQ(CountOfType(d, EmbStitchType::ColourChange), 3u);
    EXPECT_EQ(Sub(d).stitches[10].stitchType, EmbStitchType::Stitch); // the old colour change
}

// The draw range ended on the last stitch and has to grow by the 50 inserted ones, to 150. A text
// that both designs have is joined with a line break, and one only the insert has is copied.
TEST(InsertDesignAtIndex, RangeTextsAndCommands)
{
    auto d = DesignBuilder().Colour(1).Run(100, 0, 0).Design();
    d.drawRange = {0, 100};
    Sub(d).texts[Qh4::EmbTextType::Notes] = "Old";
    DesignBuilder b;
    b.Colour(1);
    for (int i = 0; i < 49; ++i)
        b.Stitch(i, 7);
    auto other = b.Take();
    other->texts[Qh4::EmbTextType::Notes] = "New";
    other->texts[Qh4::EmbTextType::Settings] = "Set";
    // A trim away from the stitch before it is moved onto that stitch.
    other->stitches[10] = CEmbStitch({999, 999}, EmbStitchType::Trim, false, true);
    EXPECT_TRUE(InsertDesignAtIndex(d, other.get(), 10));
    EXPECT_EQ(d.drawRange, Range(0, 150));
    EXPECT_EQ(Sub(d).texts[Qh4::EmbTextType::Notes], "Old\r\nNew");
    EXPECT_EQ(Sub(d).texts[Qh4::EmbTextType::Settings], "Set");
    // Index 10 of the insert ends up at 10 + 10 = 20.
    EXPECT_EQ(Sub(d).stitches[20].stitchType, EmbStitchType::Trim);
    EXPECT_EQ(Sub(d).stitches[20].pt, Sub(d).stitches[19].pt);
}

TEST(InsertDesignAtIndex, EmptyDesignsAndBadIndices)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Design();
    Qh4::CEmbSubDesign empty;
    empty.texts[Qh4::EmbTextType::Notes] = "Only text";
    // False means that no stitches went in; the texts are taken over all the same.
    EXPECT_FALSE(InsertDesignAtIndex(d, &empty, 2));
    EXPECT_EQ(Sub(d).stitches.size(), 4u);
    EXPECT_EQ(Sub(d).texts[Qh4::EmbTextType::Notes], "Only text");

    auto other = DesignBuilder().Colour(2).Run(3, 0, 0).Take();
    const auto before = Positions(d);
    // The target has 4 stitches, so 4 is the last valid index and 5 is refused without any change.
    EXPECT_FALSE(InsertDesignAtIndex(d, other.get(), 5));
    EXPECT_FALSE(InsertDesignAtIndex(d, nullptr, 0));
    EXPECT_EQ(Positions(d), before);
    EXPECT_THROW(InsertDesignAtIndex2(*d.subDesign, d.drawRange, d.colourVisibility, *other, 99),
                 std::out_of_range);

    // Into a design without stitches: the index is 0 and the range the inserted stitches.
    CZudizoRuzodeDesign blank(std::make_unique<Qh4::CEmbSubDesign>());
    EXPECT_TRUE(InsertDesignAtIndex(blank, other.get(), 7));
    EXPECT_EQ(blank.drawRange, Range(0, 3));
    EXPECT_EQ(blank.colourVisibility.size(), 1u);
}

// With true the count stays at 4, so nothing is appended; with false the four stitches are added.
// The narrowed range and the hidden block set up here must not survive: afterwards the range spans
// all 8 stitches and both blocks are shown.
TEST(CombineDesign, AppendsAndShowsEverything)
{
    auto d = DesignBuilder().Colour(1).Run(3, 0, 0).Design();
    d.colourVisibility[0] = false;
    d.drawRange = {1, 2};
    auto other = DesignBuilder().Colour(2).Run(3, 0, 0).Take();
    CombineDesign(d, *other, true);
    EXPECT_EQ(Sub(d).stitches.size(), 4u);
    CombineDesign(d, *other, false);
    EXPECT_EQ(Sub(d).stitches.size(), 8u);
    EXPECT_EQ(d.drawRange, Range(0, 7));
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, true}));
}

} // namespace
} // namespace QorSoftware::StEdTests
