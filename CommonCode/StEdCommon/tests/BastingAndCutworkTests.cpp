/*
 * Exercises basting round designs, cutwork lines with their stabilising outlines, expanded design
 * borders and splitting a design along a cut. Nearly everything starts from the same five-stitch
 * box, so expected rectangles and indices can be worked out by hand. Basting goes in front of the
 * old stitches, while a cutwork line goes after the last visible stitch, or at the end when
 * nothing is visible. Draw range and colour flags decide what counts as visible, so the tests set
 * them before the call. Refused input must leave the design unchanged or produce no result.
 */
#include "StEdCommon/ModifyDesign/BastingAndCutwork.h"

#include "Maths/PolygonMeasures.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using CommonTypes::RectI;

// A colour change, then stitches at the corners of (-100, -50, 100, 50) moved by dx.
CZudizoRuzodeDesign BoxDesign(int dx = 0)
{
    // The colour change sits on the first corner, so the design has five stitches, 0 to 4, and the
    // draw range set below covers all of them.
    DesignBuilder b;
    b.Colour(1, {dx - 100, -50});
    for (PointI p : {PointI{-100, -50}, PointI{100, -50}, PointI{100, 50}, PointI{-100, 50}})
        b.Stitch(p.x + dx, p.y);
    auto d = b.Design();
    d.drawRange = {0, 4};
    d.colourVisibility = {true};
    return d;
}

RectI BoundsOfPlainStitches(const std::vector<CEmbStitch>& stitches)
{
    // The rectangle starts inside out, so the first plain stitch sets all four sides. With no
    // plain stitch it is returned that way. Colour changes and other types are left out because
    // they may lie off the sewn line.
    RectI r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const CEmbStitch& s : stitches)
        if (s.stitchType == EmbStitchType::Stitch)
            r = {std::min(r.left, s.pt.x), std::min(r.top, s.pt.y), std::max(r.right, s.pt.x),
                 std::max(r.bottom, s.pt.y)};
    return r;
}

TEST(BastingAndCutwork, BastingGoesRoundTheVisibleStitchesBeforeThem)
{
    auto d = BoxDesign();
    BasteVisibleStitches(d, 30, 20, Thread(5));
    const auto& st = Sub(d).stitches;
    ASSERT_GT(st.size(), 5u);
    // The final pass puts the colour change (made at the centre) where the line starts.
    EXPECT_EQ(st[0].stitchType, EmbStitchType::ColourChange);
    // The box with its margin of 20 is (-120, -70, 120, 70), and the line starts at the middle of
    // its bottom edge, which is (0, 70).
    EXPECT_EQ(st[0].pt, (PointI{0, 70}));
    EXPECT_EQ(Sub(d).threads[0].serialNumber, "1005");
    // The basting block ends where the old colour change starts.
    size_t end = 1;
    while (end < st.size() && st[end].stitchType != EmbStitchType::ColourChange)
        ++end;
    ASSERT_LT(end, st.size());
    const std::vector<CEmbStitch> basting(st.begin() + 1, st.begin() + long(end));
    ASSERT_FALSE(basting.empty());
    EXPECT_EQ(BoundsOfPlainStitches(basting), (RectI{-120, -70, 120, 70}));
    EXPECT_EQ(basting.front().pt.y, 70); // along the bottom edge first
    // Searched from the back because the block may end with stitches of another type. The last
    // plain one must be back at the start point, which shows that the line closes.
    const auto lastPlain = std::find_if(basting.rbegin(), basting.rend(),
                                        [](const CEmbStitch& s) { return s.stitchType == EmbStitchType::Stitch; });
    EXPECT_EQ(lastPlain->pt, (PointI{0, 70}));
    // The five old stitches, colour change included, still follow the basting.
    EXPECT_EQ(st.size() - end, 5u);
    EXPECT_EQ(d.colourVisibility.size(), 2u);
    EXPECT_EQ(d.drawRange.second, uint32_t(st.size() - 1));
}

TEST(BastingAndCutwork, BastingAllDesignsHoldsTheOrigin)
{
    auto right = BoxDesign(1000), left = BoxDesign(-1000);
    auto made = BasteAllDesigns({&right, nullptr}, 30, 10, Thread(5));
    ASSERT_TRUE(made);
    const RectI box = BoundsOfPlainStitches(static_cast<CEmbSubDesign&>(*made).stitches);
    // The right box spans 900 to 1100, so a margin of 10 gives 890 to 1110. The origin is taken in
    // after the margin, which puts the left side at 0 and not at -10. The null entry in the list
    // is skipped.
    EXPECT_EQ(box, (RectI{0, -60, 1110, 60}));
    made = BasteAllDesigns({&right, &left}, 30, 10, Thread(5));
    ASSERT_TRUE(made);
    EXPECT_EQ(BoundsOfPlainStitches(static_cast<CEmbSubDesign&>(*made).stitches), (RectI{-1110, -60, 1110, 60}));

    // Nothing visible anywhere, no designs, a margin that empties the box, no stitch length.
    auto hidden = BoxDesign(1000);
    hidden.colourVisibility = {false};
    EXPECT_FALSE(BasteAllDesigns({&hidden}, 30, 10, Thread(5)));
    EXPECT_FALSE(BasteAllDesigns({}, 30, 10, Thread(5)));
    EXPECT_FALSE(BasteAllDesigns({&right}, 0, 10, Thread(5)));
    // A single point at the origin has an empty box: with margin 0 there is nothing to go round,
    // while margin 1 gives a box two units wide that can be sewn.
    DesignBuilder atOrigin;
    atOrigin.Colour(1).Stitch(0, 0);
    auto dot = atOrigin.Design();
    dot.drawRange = {0, 1};
    EXPECT_FALSE(BasteAllDesigns({&dot}, 30, 0, Thread(5)));
    EXPECT_TRUE(BasteAllDesigns({&dot}, 30, 1, Thread(5)));
}

TEST(BastingAndCutwork, BastingRefusesWhatCannotBeSewn)
{
    struct Case {
        int length, margin;
        bool hidden;
    };
    // In turn: no stitch length, a negative one, a margin so negative that it turns the box inside
    // out, and a design with nothing visible. The call's result is not looked at, so positions
    // before and after are compared.
    for (const Case& c : {Case{0, 20, false}, Case{-5, 20, false}, Case{30, -1000000, false}, Case{30, 20, true}}) {
        auto d = BoxDesign();
        if (c.hidden)
            d.colourVisibility = {false};
        const auto before = Positions(d);
        BasteVisibleStitches(d, c.length, c.margin, Thread(5));
        EXPECT_EQ(Positions(d), before) << c.length << " " << c.margin;
    }
    // A huge margin is kept to design coordinates.
    auto d = BoxDesign();
    BasteVisibleStitches(d, 3000, 1000000, Thread(5));
    const RectI box = BoundsOfPlainStitches(Sub(d).stitches);
    // Each side stops at 32767 from the origin. The long stitch length keeps the count low, at
    // about 22 stitches a side.
    EXPECT_EQ(box, (RectI{-32767, -32767, 32767, 32767}));
}

// A closed rectangle, 100 by 30, with its first point repeated at the end. That makes five points,
// so the calls below pass five types.
std::vector<PointI> CutPoints() { return {{-50, 0}, {50, 0}, {50, 30}, {-50, 30}, {-50, 0}}; }

TEST(BastingAndCutwork, CutworkLineWithoutStabilisingFollowsTheLastVisibleStitch)
{
    auto d = BoxDesign();
    // Stitch 2 at (100, -50) is now the last visible one, so the cut line has to start at index 3
    // and push the last two corners behind it.
    d.drawRange = {0, 2};
    CutWorkParams params;
    params.stabiliseBefore = params.stabiliseAfter = false;
    ASSERT_TRUE(CutworkLine(d, CutPoints(), std::vector<int32_t>(5, 1), params));
    const auto& st = Sub(d).stitches;
    ASSERT_GT(st.size(), 6u);
    EXPECT_EQ(st[2].pt, (PointI{100, -50}));
    EXPECT_EQ(st[3].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(st[3].pt, (PointI{-50, 0}));
    // Sewn with the cutwork needles (the line's own colour changes) in short stitches.
    EXPECT_TRUE(Qh4::HasThreadCutworkNeedle(Sub(d).threads[1], nullptr));
    EXPECT_LE(std::abs(st[4].pt.x - st[3].pt.x), 8);
    // The last generated stitch is gone: the old stitches follow the cut line's last but one.
    EXPECT_EQ(st[st.size() - 2].pt, (PointI{100, 50}));
    EXPECT_EQ(st.back().pt, (PointI{-100, 50}));

    // With nothing visible the line goes after the last stitch.
    auto hidden = BoxDesign();
    hidden.colourVisibility = {false};
    ASSERT_TRUE(CutworkLine(hidden, CutPoints(), std::vector<int32_t>(5, 1), params));
    // The five old stitches keep 0 to 4, so the line's colour change is stitch 5.
    EXPECT_EQ(Sub(hidden).stitches[5].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(Sub(hidden).stitches[5].pt, (PointI{-50, 0}));
}

TEST(BastingAndCutwork, StabilisingOutlinesGoRoundTheCutLine)
{
    const auto points = CutPoints();
    std::vector<PointI> outer;
    std::vector<int32_t> types;
    std::vector<uint64_t> counts;
    // The temporary list of types lives until the end of this statement, so its pointer is valid
    // for the call but must not be kept. At a distance of 10, the cut line's bounds (-50, 0, 50,
    // 30) grow to about (-60, -10, 60, 40).
    GetOuterPoints(points.data(), std::vector<int32_t>(5, 1).data(), 5, outer, types, counts, 10);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(types.size(), outer.size());
    // The first count equals the whole number of points, so there is one outline with nothing
    // after it.
    EXPECT_EQ(counts[0], outer.size());
    const RectI around = Maths::GetBoundingRectangle(outer.data(), int(outer.size()));
    EXPECT_NEAR(around.left, -60, 2);
    EXPECT_NEAR(around.right, 60, 2);
    EXPECT_NEAR(around.top, -10, 2);
    EXPECT_NEAR(around.bottom, 40, 2);

    auto plain = BoxDesign(), stabilised = BoxDesign();
    CutWorkParams none;
    none.stabiliseBefore = none.stabiliseAfter = false;
    ASSERT_TRUE(CutworkLine(plain, points, std::vector<int32_t>(5, 1), none));
    ASSERT_TRUE(CutworkLine(stabilised, points, std::vector<int32_t>(5, 1), CutWorkParams{}));
    EXPECT_GT(Sub(stabilised).stitches.size(), Sub(plain).stitches.size() + 20);
    // All five stitches are visible, so the first outline starts at index 5. This match needs the
    // default parameters to give the same outline as the distance of 10 used above.
    EXPECT_EQ(Sub(stabilised).stitches[5].pt, outer.front());
    // The outline before joins the block it follows (the same thread); the cut line's two
    // needles, then the outline after in that thread again.
    EXPECT_EQ(CountOfType(stabilised, EmbStitchType::ColourChange), 4u);
    EXPECT_EQ(Sub(stabilised).threads.back().serialNumber, "1001");

    // A stabilising outline filtered away as tiny: the colour change takes the first point.
    const std::vector<PointI> tiny{{0, 0}, {2, 0}};
    auto small = BoxDesign();
    CutWorkParams shrink;
    // A negative distance moves the outline inwards, and a line just two units long has no room
    // for 20.
    shrink.stabilisingDistance = -20;
    ASSERT_TRUE(CutworkLine(small, tiny, {1, 1}, shrink));
    EXPECT_EQ(Sub(small).stitches[5].pt, (PointI{0, 0}));
}

TEST(BastingAndCutwork, CutworkRefusesBadLines)
{
    struct Case {
        std::vector<PointI> points;
        std::vector<int32_t> types;
        int32_t stabilisingLength;
    };
    // In turn: no points, a single point, two types for five points, and a good line whose
    // stabilising stitch length is 0.
    for (const Case& c : {Case{{}, {}, 15}, Case{{{1, 1}}, {1}, 15}, Case{CutPoints(), {1, 1}, 15},
                          Case{CutPoints(), std::vector<int32_t>(5, 1), 0}}) {
        auto d = BoxDesign();
        CutWorkParams params;
        params.stabilisingStitchLength = c.stabilisingLength;
        EXPECT_FALSE(CutworkLine(d, c.points, c.types, params));
        EXPECT_EQ(Sub(d).stitches.size(), 5u);
    }
    CZudizoRuzodeDesign none;
    EXPECT_FALSE(CutworkLine(none, CutPoints(), std::vector<int32_t>(5, 1), {}));
}

TEST(BastingAndCutwork, ExpandedBorderGrowsByAtLeastOne)
{
    auto d = BoxDesign();
    std::vector<PointI> zero, one, ten;
    std::vector<int> sizes, outlines;
    ASSERT_TRUE(GetDesignExpandedBorderPolygons(*d.subDesign, 0, zero, sizes, outlines));
    ASSERT_TRUE(GetDesignExpandedBorderPolygons(*d.subDesign, 1, one, sizes, outlines));
    // A distance of 0 is raised to 1, so both calls must give exactly the same polygons.
    EXPECT_EQ(zero, one);
    ASSERT_TRUE(GetDesignExpandedBorderPolygons(*d.subDesign, 10, ten, sizes, outlines));
    const RectI r1 = Maths::GetBoundingRectangle(one.data(), int(one.size()));
    const RectI r10 = Maths::GetBoundingRectangle(ten.data(), int(ten.size()));
    EXPECT_LT(r10.left, r1.left);
    EXPECT_GT(r10.right, r1.right);
    CEmbSubDesign empty;
    EXPECT_FALSE(GetDesignExpandedBorderPolygons(empty, 5, ten, sizes, outlines));
}

TEST(BastingAndCutwork, SeparatingChecksItsLists)
{
    auto d = BoxDesign();
    CEmbSubDesign inside, outside;
    // The cut covers x from 0 to 200, so it splits the box down the middle: the corners at x = 100
    // fall inside and those at x = -100 outside.
    const std::vector<PointI> cut{{0, -100}, {200, -100}, {200, 100}, {0, 100}, {0, -100}};
    // The refused calls come first because the same two results are used again below. The check
    // for 0 stitches shows that a refusal leaves the first of them empty.
    EXPECT_FALSE(SeparateDesign(d, cut, {1, 1}, inside, outside));
    EXPECT_EQ(inside.GetStitchCount(), 0u);
    CZudizoRuzodeDesign none;
    EXPECT_FALSE(SeparateDesign(none, cut, std::vector<int32_t>(5, 1), inside, outside));
    ASSERT_TRUE(SeparateDesign(d, cut, std::vector<int32_t>(5, 1), inside, outside));
    EXPECT_GT(inside.GetStitchCount(), 0u);
    EXPECT_GT(outside.GetStitchCount(), 0u);
}

} // namespace
} // namespace QorSoftware::StEdTests
