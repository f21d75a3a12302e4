/*
 * Checks the stitches made for alignment marks, namely the centre cross, the corner marks and the
 * basting rectangle, and how stitches and threads are put into a design. The tests compare exact
 * points, so a change to the sewing order, the hidden moves or the inset shows up at once. Tests
 * on hoop marks share one hoop of 2000 by 1600 units centred on the origin.
 */
#include "StitchAlgorithms/Splitting/AlignmentMarks.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <vector>

using namespace QorSoftware::StitchAlgorithms::Splitting;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::EmbSubDesignType;
using QorSoftware::Qh4::IEmbSubDesign;
using QorSoftware::Qh4::MakeSoldierBlue;

namespace {

// The default count is the largest size_t, so it sets no limit and the loop ends at the last
// stitch.
std::vector<PointI> Points(const IEmbSubDesign& d, size_t from = 0, size_t count = size_t(-1))
{
    std::vector<PointI> out;
    for (size_t i = from; i < d.GetStitchCount() && out.size() < count; ++i)
        out.push_back(d.GetStitchAt(unsigned(i)).pt);
    return out;
}

const RectI kHoop{-1000, -800, 1000, 800};

} // namespace

TEST(AlignmentMarks, CrossIsSewnAroundTheCentre)
{
    const auto cross = MakeCrossDesign(MakeSoldierBlue(), {0, 0}, 100);
    // The colour change sits at the centre, then each arm is sewn across and back to it.
    EXPECT_EQ(Points(*cross), (std::vector<PointI>{{0, 0}, {100, 0}, {-100, 0}, {0, 0}, {0, 100}, {0, -100}, {0, 0}}));
    EXPECT_EQ(cross->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(cross->GetColourCount(), 1u);
    EXPECT_EQ(cross->GetStitchAt(1).stitchType, EmbStitchType::Stitch);
    EXPECT_TRUE(cross->GetStitchAt(1).visible);
}

TEST(AlignmentMarks, CornerMarksVisitTheCornersFirst)
{
    const auto [before, after] = MakeAlignmentDesigns(MakeSoldierBlue(), kHoop, AlignCorners, 200);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->GetType(), EmbSubDesignType::AlignmentFirst);
    EXPECT_EQ(after->GetType(), EmbSubDesignType::AlignmentLast);
    // Half the overlap of 200 is the inset, so (-1000,-800) becomes (-900,-700). That point
    // appears twice: as the colour change and as the first hidden stitch.
    EXPECT_EQ(Points(*before), (std::vector<PointI>{{-900, -700}, {-900, -700}, {900, -700}, {900, 700}, {-900, 700}}));
    for (size_t i = 1; i < before->GetStitchCount(); ++i)
        EXPECT_FALSE(before->GetStitchAt(unsigned(i)).visible);
    // One colour change, then per corner a move to it and four leg stitches of 40 units, out and
    // back twice.
    ASSERT_EQ(after->GetStitchCount(), 1u + 4 * 5);
    EXPECT_EQ(after->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(Points(*after, 0, 6),
              (std::vector<PointI>{{-900, -700}, {-900, -700}, {-900, -660}, {-900, -700}, {-860, -700}, {-900, -700}}));
    EXPECT_FALSE(after->GetStitchAt(1).visible);
    EXPECT_TRUE(after->GetStitchAt(2).visible);
    // The other corners' legs point into the hoop.
    EXPECT_EQ(Points(*after, 6, 5),
              (std::vector<PointI>{{900, -700}, {860, -700}, {900, -700}, {900, -660}, {900, -700}}));
    EXPECT_EQ(Points(*after, 16, 5), (std::vector<PointI>{{-900, 700}, {-860, 700}, {-900, 700}, {-900, 660}, {-900, 700}}));
}

TEST(AlignmentMarks, BastingRectangleStartsBottomLeft)
{
    const auto [before, after] = MakeAlignmentDesigns(MakeSoldierBlue(), kHoop, AlignBaste, 200);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->GetStitchCount(), 5u);
    // Colour change, then per side a hidden start and the basting stitches.
    const auto pts = Points(*after);
    // The inset sides are 1400 and 1800 units long, which at 100 units per stitch gives 14 and 18.
    ASSERT_EQ(pts.size(), 1u + (1 + 14) + (1 + 18) + (1 + 14) + (1 + 18));
    EXPECT_EQ(pts[0], (PointI{-900, 700}));
    EXPECT_EQ(pts[1], (PointI{-900, 700}));
    EXPECT_FALSE(after->GetStitchAt(1).visible);
    EXPECT_EQ(pts[2], (PointI{-900, 600}));
    // Entry 2 is at y = 600, so 13 stitches further y is 600 - 1300 = -700, the top left corner.
    EXPECT_EQ(pts[15], (PointI{-900, -700}));
    EXPECT_TRUE(after->GetStitchAt(15).visible);
    EXPECT_EQ(pts.back(), (PointI{-900, 700}));
}

TEST(AlignmentMarks, OverlapSetsTheInsetAndKindZeroMakesNothing)
{
    struct Case {
        int overlap;
        PointI first;
    } cases[] = {{201, {-899, -699}}, {0, {-1000, -800}}, {1, {-999, -799}}};
    // The inset is (overlap + 1) / 2: 201 gives 101 and turns -1000 into -899, while 0 keeps the
    // hoop corner.
    for (const Case& c : cases) {
        const auto [before, after] = MakeAlignmentDesigns(MakeSoldierBlue(), kHoop, AlignCorners, c.overlap);
        ASSERT_TRUE(before);
        EXPECT_EQ(before->GetStitchAt(1).pt, c.first) << c.overlap;
    }
    // Like 0, the out-of-range values 3 and -1 give two null designs.
    for (int kind : {0, 3, -1}) {
        const auto [before, after] = MakeAlignmentDesigns(MakeSoldierBlue(), kHoop, SplitAlignment(kind), 200);
        EXPECT_FALSE(before) << kind;
        EXPECT_FALSE(after) << kind;
    }
}

TEST(AlignmentMarks, CornerAndBasteEdgeCases)
{
    CEmbSubDesign d;
    AddCorner(d, {0, 0}, 4);
    AddCorner(d, {0, 0}, -1);
    EXPECT_EQ(d.GetStitchCount(), 0u);
    // 99 units are less than one 100-unit basting stitch, which leaves just the hidden start.
    AddBaste(d, {0, 0}, {99, 0});
    ASSERT_EQ(d.GetStitchCount(), 1u);
    EXPECT_FALSE(d.GetStitchAt(0).visible);
    AddStitch(d, {5, 5}, NeedleDefault, DrawVisible);
    EXPECT_TRUE(d.GetStitchAt(1).visible);
    EXPECT_TRUE(d.GetStitchAt(1).selected);
}

TEST(AlignmentMarks, AssignStitchesAndColoursGivesEachColourChangeItsThread)
{
    // The design starts with other stitches, so the count of 3 below shows that they are replaced,
    // not added to.
    CEmbSubDesign d;
    d.AddColourStitch(MakeSoldierBlue(), {9, 9});
    d.AddStitch(CEmbStitch({9, 10}, EmbStitchType::Stitch, true, true));
    const QorSoftware::Qh4::CEmbThread red = QorSoftware::Qh4::MakeCrimson();
    // The flags are selected first, then visible, and the checks show that both are carried over.
    const std::vector<CEmbStitch> stitches{CEmbStitch({0, 0}, EmbStitchType::ColourChange, false, true),
                                           CEmbStitch({1, 0}, EmbStitchType::Stitch, true, false),
                                           CEmbStitch({2, 0}, EmbStitchType::ColourChange, true, false)};
    QorSoftware::Qh4::StitchAlgorithms::AssignStitchesAndColours(d, stitches, {MakeSoldierBlue(), red});
    ASSERT_EQ(d.GetStitchCount(), 3u);
    ASSERT_EQ(d.GetColourCount(), 2u);
    EXPECT_EQ(d.GetColour(1).serialNumber, red.serialNumber);
    EXPECT_FALSE(d.GetStitchAt(0).selected);
    EXPECT_FALSE(d.GetStitchAt(1).visible);
    EXPECT_FALSE(d.GetStitchAt(2).visible);
    EXPECT_EQ(d.GetStitchAt(2).stitchType, EmbStitchType::ColourChange);
    // Two colour changes need two threads, so a single one throws.
    EXPECT_THROW(QorSoftware::Qh4::StitchAlgorithms::AssignStitchesAndColours(d, stitches, {red}), std::out_of_range);
}
