/*
 * Checks how a stitch design is divided over a grid of overlapping hoops, using small synthetic
 * designs whose coordinates can be worked out by hand. Most tests build a run of stitches, hand it
 * to a splitter with hoop size, grid and overlap, then compare the sections' stitches, rectangles
 * and edges. DesignSplit does the whole job in one call and sizes the output itself, whereas
 * SplitDesignForAligner and AdjustSplits are called after Setup on a vector already holding one
 * entry per hoop. Layouts are centred on the origin, so 2 hoops of 1000 with overlap 200 span 2 *
 * 1000 - 200 = 1800, from -900 to 900.
 */
#include "StitchAlgorithms/Splitting/SplittingQh4.h"

#include "SplitTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::StitchAlgorithms::Splitting;
using namespace QorSoftware::SplitTests;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbTextType;
using QorSoftware::Qh4::IEmbSubDesign;

namespace {

// Two blobs, one in each hoop of a 2 x 1 layout of 1000 x 1000 hoops (cut at x = 0).
std::vector<PointI> TwoBlobs()
{
    // The blobs leave x -300 to 300 free of points. The hoops overlap from -100 to 100, so the
    // sign of x alone tells which section must own a point.
    auto pts = Zigzag(-600, -200, -300, 200);
    const auto right = Zigzag(300, -200, 600, 200);
    pts.insert(pts.end(), right.begin(), right.end());
    return pts;
}

// Tests membership, not equality of the whole list, so extra stitches in a section do not fail the
// check; a point stored twice goes unnoticed as well.
bool Holds(const IEmbSubDesign& d, PointI p)
{
    const auto pos = Positions(d);
    return std::find(pos.begin(), pos.end(), p) != pos.end();
}

int MaxX(const IEmbSubDesign& d)
{
    // A design without positions gives INT32_MIN, which passes an upper-limit check, so callers
    // must prove separately that the section has stitches.
    int m = INT32_MIN;
    for (const PointI& p : Positions(d))
        m = std::max(m, p.x);
    return m;
}

} // namespace

TEST(HoopSections, LayoutsWithoutCutsOrDesignsOutsideTheLayoutFail)
{
    // The design fits inside the hoop, so the 0 returned below comes from the 1 x 1 layout, which
    // has no cut.
    const auto design = Qh4Run(Zigzag(-300, -300, 300, 300));
    CSplittingQh4 one(*design);
    std::vector<CSplitDesignQh4> out;
    EXPECT_EQ(one.DesignSplit({1000, 1000}, 1, 1, 200, SplitStraight, AlignNone, CompensationNone,
                              ConnectByJump, out),
              0);

    // 2 x 1 of 1000 x 1000 spans x -900 ... 900, y -500 ... 500.
    const auto wide = Qh4Run({{-901, 0}, {0, 0}, {500, 0}});
    CSplittingQh4 outside(*wide);
    // Starts with one default entry so that a failing call that cleared, resized or filled the
    // vector would show up.
    std::vector<CSplitDesignQh4> untouched(1);
    EXPECT_EQ(outside.DesignSplit({1000, 1000}, 2, 1, 200, SplitStraight, AlignNone, CompensationNone,
                                  ConnectByJump, untouched),
              0);
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_FALSE(untouched[0].design);
}

TEST(HoopSections, TwoByOneSplitGivesEachHoopItsPartUnscaled)
{
    const auto pts = TwoBlobs();
    auto design = Qh4Run(pts);
    // Set before the splitter is built, because the splitter works on its own copy of the design.
    design->SetDesignText(EmbTextType::Notes, std::string("notes"));
    // No point lies near the cut, so both methods must assign the points alike.
    for (SplitMethod method : {SplitAutomatic, SplitStraight}) {
        CSplittingQh4 splitter(*design);
        std::vector<CSplitDesignQh4> out;
        ASSERT_EQ(splitter.DesignSplit({1000, 1000}, 2, 1, 200, method, AlignNone, CompensationNone,
                                       ConnectByJump, out),
                  1);
        ASSERT_EQ(out.size(), 2u);
        ASSERT_TRUE(out[0].design && out[1].design);
        for (const PointI& p : pts)
            EXPECT_TRUE(Holds(*out[p.x < 0 ? 0 : 1].design, p)) << p.x << "," << p.y;
        // 100 is the right side of the left hoop: stitches may reach into the overlap beyond the
        // cut at 0, but not past the hoop.
        EXPECT_LE(MaxX(*out[0].design), 100);
        EXPECT_EQ(out[0].hoopRect, (RectI{-900, -500, 100, 500}));
        EXPECT_EQ(out[1].hoopRect, (RectI{-100, -500, 900, 500}));
        EXPECT_EQ(out[1].design->GetDesignText(EmbTextType::Notes, {}), "notes");
        // The edges meet at the cut.
        EXPECT_EQ(out[0].leftEdge, (std::vector<PointI>{{-900, -500}, {-900, 500}}));
        EXPECT_EQ(out[0].rightEdge.front().y, -500);
        // Comparing the full lists makes neighbours share each point of the cut, in the same
        // top-to-bottom order.
        EXPECT_EQ(out[0].rightEdge, out[1].leftEdge);
        EXPECT_FALSE(splitter.Cuts().IsCustom());
        EXPECT_EQ(splitter.Design().GetStitchCount(), design->GetStitchCount()); // the copy is not cut
    }
}

TEST(HoopSections, CompensationGrowsSectionsAwayFromTheOuterEdges)
{
    auto design = Qh4Run({{0, 0}});
    CSplittingQh4 splitter(*design);
    splitter.Setup({1000, 1000}, 3, 1, 200, AlignNone, CompensationHigh, ConnectByJump);
    std::vector<CSplitDesignQh4> out(3);
    const PointI probes[3][2] = {{{-1300, 0}, {-800, 100}}, {{250, 100}, {-500, -500}}, {{1300, 0}, {800, 0}}};
    // The sections are filled by hand, without a split, so the scaling is tested alone.
    for (int i = 0; i < 3; ++i)
        out[size_t(i)].design = Qh4Run({probes[i][0], probes[i][0], probes[i][1]});
    splitter.AdjustSplits(out);
    // Left: 1004 / 1000 about the left edge; middle: 1008 / 1000 about the centre;
    // right: 1004 / 1000 about the right edge. y is not scaled in one row.
    EXPECT_EQ(Positions(*out[0].design), (std::vector<PointI>{{-1300, 0}, {-1300, 0}, {-798, 100}}));
    EXPECT_EQ(Positions(*out[1].design), (std::vector<PointI>{{252, 100}, {252, 100}, {-504, -500}}));
    EXPECT_EQ(Positions(*out[2].design), (std::vector<PointI>{{1300, 0}, {1300, 0}, {798, 0}}));
    // The hoop rectangle keeps its nominal size although the stitches in it grew.
    EXPECT_EQ(out[1].hoopRect, (RectI{-500, -500, 500, 500}));
}

TEST(HoopSections, EmptySectionCarriesTheCrossAndTheMarks)
{
    const auto design = Qh4Run(Zigzag(-600, -200, -300, 200));
    // Mode 1 keeps the alignment marks in separate before and after designs; mode 0 merges them
    // into the section's own design.
    for (int aligner : {1, 0}) {
        CSplittingQh4 splitter(*design);
        splitter.SetAlignerMode(aligner);
        std::vector<CSplitDesignQh4> out;
        ASSERT_EQ(splitter.DesignSplit({1000, 1000}, 2, 1, 200, SplitStraight, AlignCorners, CompensationNone,
                                       ConnectByJump, out),
                  1);
        const CSplitDesignQh4& empty = out[1];
        ASSERT_TRUE(empty.crossDesign);
        EXPECT_EQ(empty.crossDesign->GetStitchCount(), 7u);
        // The cross starts at the centre of the right hoop: x (-100 + 900) / 2 = 400, y 0.
        EXPECT_EQ(empty.crossDesign->GetStitchAt(0).pt, (PointI{400, 0}));
        if (aligner == 1) {
            EXPECT_FALSE(empty.design);
            ASSERT_TRUE(empty.beforeDesign && empty.afterDesign);
            EXPECT_EQ(empty.beforeDesign->GetStitchCount(), 5u);
            EXPECT_EQ(empty.afterDesign->GetStitchCount(), 21u);
            EXPECT_EQ(out[0].design->GetStitchCount(), design->GetStitchCount());
        } else {
            ASSERT_TRUE(empty.design);
            EXPECT_EQ(empty.design->GetStitchCount(), 5u + 21u); // only the marks
            EXPECT_EQ(empty.design->GetColourCount(), 2u);
            EXPECT_FALSE(empty.beforeDesign);
            // The full section starts with the corner visits and ends with the marks.
            EXPECT_EQ(out[0].design->GetStitchCount(), 5u + design->GetStitchCount() + 21u);
            // The first corner visit sits 100 inside both sides of the hoop corner at (-900,
            // -500).
            EXPECT_EQ(out[0].design->GetStitchAt(1).pt, (PointI{-800, -400}));
        }
    }
}

TEST(HoopSections, UserCutsDecideTheEdges)
{
    const auto pts = TwoBlobs();
    const auto design = Qh4Run(pts);
    CSplittingQh4 splitter(*design);
    splitter.Setup({1000, 1000}, 2, 1, 200, AlignNone, CompensationNone, ConnectByJump);
    CCuts cuts;
    // Each cut is given as a pair of end points, top first, with one strip rectangle per cut.
    // Moving it from 0 to -50 changes the edges but still passes between the blobs, so the points
    // keep their sections.
    const PointI ends[2] = {{-50, -500}, {-50, 500}};
    const RectI strip{-100, -500, 100, 500};
    cuts.Create(1, ends, &strip, 0);
    std::vector<CSplitDesignQh4> out(2);
    ASSERT_TRUE(splitter.SplitDesignForAligner(out, cuts));
    EXPECT_EQ(out[0].rightEdge.front().x, -50);
    EXPECT_EQ(out[1].leftEdge.back().x, -50);
    for (const PointI& p : pts)
        EXPECT_TRUE(Holds(*out[p.x < 0 ? 0 : 1].design, p));
}

TEST(HoopSections, AFailedCutFailsTheRunAndKeepsTheSections)
{
    // Three blobs in a 3 x 1 layout (x -1300 ... 1300); the second cut is too long for
    // the cut-line splitter, so the middle and right blobs cannot be placed.
    auto pts = Zigzag(-1100, -200, -800, 200);
    for (int x0 : {-150, 800}) {
        const auto more = Zigzag(x0, -200, x0 + 300, 200);
        pts.insert(pts.end(), more.begin(), more.end());
    }
    const auto design = Qh4Run(pts);
    CSplittingQh4 splitter(*design);
    splitter.Setup({1000, 1000}, 3, 1, 200, AlignNone, CompensationNone, ConnectByJump);
    CCuts cuts;
    const PointI ends[4] = {{-433, -500}, {-433, 500}, {433, -3000000}, {433, 3000000}};
    const RectI strips[2] = {{-533, -500, -333, 500}, {333, -500, 533, 500}};
    cuts.Create(2, ends, strips, 0);
    std::vector<CSplitDesignQh4> out(3);
    EXPECT_FALSE(splitter.SplitDesignForAligner(out, cuts));
    // The left blob lies wholly before the valid first cut, yet its section stays empty too: a run
    // delivers no partial result.
    for (const CSplitDesignQh4& s : out)
        EXPECT_FALSE(s.design);

    // With a usable second cut every blob lands in its section.
    const PointI good[4] = {{-433, -500}, {-433, 500}, {433, -500}, {433, 500}};
    // The same splitter, cuts and output are used again, so the failed run must leave them fit for
    // another try.
    cuts.Create(2, good, strips, 0);
    ASSERT_TRUE(splitter.SplitDesignForAligner(out, cuts));
    for (const CSplitDesignQh4& s : out)
        EXPECT_GT(s.design->GetStitchCount(), 1u);
}

TEST(HoopSections, TopLeftEdgesOfATwoByTwoLayoutLieOnTheLayoutSides)
{
    const auto design = Qh4Run(Zigzag(-600, -600, 600, 600));
    CSplittingQh4 splitter(*design);
    std::vector<CSplitDesignQh4> out;
    ASSERT_EQ(splitter.DesignSplit({1000, 1000}, 2, 2, 200, SplitStraight, AlignNone, CompensationNone,
                                   ConnectByJump, out),
              1);
    // Layout -900 ... 900 both ways; cuts at 0.
    EXPECT_EQ(out[0].leftEdge, (std::vector<PointI>{{-900, -900}, {-900, 0}}));
    EXPECT_EQ(out[0].topEdge, (std::vector<PointI>{{-900, -900}, {0, -900}}));
    // Just the ends of a cut edge are fixed here, while the outer sides are compared as complete
    // two-point lists.
    EXPECT_EQ(out[0].rightEdge.front(), (PointI{0, -900}));
    EXPECT_EQ(out[0].rightEdge.back(), (PointI{0, 0}));
    // Section 3 is the bottom right one.
    EXPECT_EQ(out[3].bottomEdge, (std::vector<PointI>{{0, 900}, {900, 900}}));
    for (const CSplitDesignQh4& s : out)
        EXPECT_GT(s.design->GetStitchCount(), 1u);
}

TEST(HoopSections, HoopsRequiredIsTheLayoutCount)
{
    int a = 0, d = 0, at = 0, dt = 0;
    // The rectangle is exactly as wide as the hoop, 1000, and still takes 2 hoops; its height of
    // 500 against 800 takes 1. The last two results are not checked.
    CSplittingQh4::GetHoopsRequired({1000, 800}, {0, 0, 1000, 500}, 200, a, d, at, dt);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(d, 1);
}
