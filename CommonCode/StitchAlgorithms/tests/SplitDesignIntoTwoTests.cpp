/*
 * Splits designs in two along a zone and cuts parts out with a polygon, using both the Qh4 and the
 * legacy entry points. Most tests sew a zigzag, run a splitter and judge the parts by their
 * bounds; others compare the cut line point by point. The Qh4 calls return null when there is
 * nothing to split, whereas the legacy split returns a bool and fills two designs owned by the
 * caller.
 */
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "StitchAlgorithms/DesignCutter/SplitLines.h"
#include "SplitTestDesigns.h"

#include <gtest/gtest.h>

namespace QorSoftware::SplitTests {
namespace {

using StitchAlgorithmsQh4::eSplitBoth;

// A zigzag filling the rectangle, so that every part of it holds stitches.
std::vector<PointI> Zigzag(int x0, int y0, int x1, int y1, int step)
{
    std::vector<PointI> points;
    // The step must be positive for the loop to end, and y1 gets a row of its own only when the
    // height is a multiple of the step.
    for (int y = y0; y <= y1; y += step) {
        points.push_back({x0, y});
        points.push_back({x1, y});
        // Swapping makes the next row start on the side where this one ended: (0, 0), (2000, 0),
        // (2000, 50), (0, 50).
        std::swap(x0, x1);
    }
    return points;
}

// Measures the stitches alone, so the checks compare needle positions.
RectI Bounds(const Qh4::IEmbSubDesign& d) { return Qh4::GetBounds(d, Qh4::EGetBounds::Stitches); }

TEST(SplitDesignIntoTwo, TheZoneOrientationChoosesTheCutAndTheFirstPart)
{
    const auto design = Qh4Run(Zigzag(0, 0, 2000, 1000, 50));
    struct Case {
        RectI zone;
        bool vertical;
    };
    // The first zone is 200 wide and 1200 high and gives a vertical cut; the second is 2200 by 200
    // and gives a horizontal one. The first part is then the left or the upper one.
    const Case cases[] = {{{900, -100, 1100, 1100}, true}, {{-100, 400, 2100, 600}, false}};
    for (const Case& c : cases)
        for (const int method : {0, 1}) {
            const auto parts = StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, c.zone, method, 0, 0, eSplitBoth);
            ASSERT_TRUE(parts && parts->first && parts->second);
            const RectI a = Bounds(*parts->first), b = Bounds(*parts->second);
            if (c.vertical) {
                EXPECT_EQ(a.left, 0);
                EXPECT_EQ(b.right, 2000);
                // The cut may run anywhere inside the zone, so the inner edge of a part is bounded
                // only by the far side of the zone. The outer edges are exact.
                EXPECT_LE(a.right, c.zone.right);
                EXPECT_GE(b.left, c.zone.left);
            } else {
                EXPECT_EQ(a.top, 0);
                EXPECT_EQ(b.bottom, 1000);
                EXPECT_LE(a.bottom, c.zone.bottom);
                EXPECT_GE(b.top, c.zone.top);
            }
        }
}

TEST(SplitDesignIntoTwo, CompensationStretchesBothPartsTowardTheCut)
{
    const auto design = Qh4Run(Zigzag(0, 0, 2000, 1000, 50));
    const RectI zone{998, -100, 1002, 1100}; // straight line at x = 1000 after the 1-unit shrink
    const auto parts = StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, zone, 1, 0, 20, eSplitBoth);
    ASSERT_TRUE(parts && parts->first && parts->second);
    const RectI a = Bounds(*parts->first), b = Bounds(*parts->second);
    EXPECT_EQ(a.left, 0);
    // Each half is 1000 wide and grows by twice the compensation of 20. The outer edge stays
    // fixed, so the left part ends at 1040 and the right part starts at 960, and the two overlap
    // by 80.
    EXPECT_EQ(a.right - a.left, 1040);
    EXPECT_EQ(b.right, 2000);
    EXPECT_EQ(b.right - b.left, 1040);
    // Method 2 cuts straight but does not compensate.
    const auto plain = StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, zone, 2, 0, 20, eSplitBoth);
    ASSERT_TRUE(plain);
    EXPECT_EQ(Bounds(*plain->first).right, 1000);

    // The legacy splitter has to reach the same edges as the Qh4 one for the same design and zone.
    auto legacy = LegacyRun(Zigzag(0, 0, 2000, 1000, 50));
    CSimpleDesign first, second;
    ASSERT_TRUE(StitchAlgorithms::SplitDesignIntoTwo(*legacy, zone, 1, 0, 20, first, second));
    EXPECT_EQ(first.GetDesignRectangle().left, 0);
    EXPECT_EQ(first.GetDesignRectangle().right, 1040);
    EXPECT_EQ(second.GetDesignRectangle().left, 960);
    EXPECT_EQ(second.GetDesignRectangle().right, 2000);
}

TEST(SplitDesignIntoTwo, ADesignThatDoesNotReachBeyondTheZoneIsNotSplit)
{
    const auto design = Qh4Run(Zigzag(0, 0, 200, 1000, 50));
    // The zone spans exactly the design's width of 0 to 200, so no stitch lies outside it on
    // either side.
    EXPECT_EQ(StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, {0, -10, 200, 1010}, 1, 0, 0, eSplitBoth), nullptr);
    // Here the design passes the right side at 150 but starts at 0, inside the left side at -50.
    // Both sides must be passed for a split.
    EXPECT_EQ(StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, {-50, -10, 150, 1010}, 1, 0, 0, eSplitBoth), nullptr);
    auto legacy = LegacyRun(Zigzag(0, 0, 200, 1000, 50));
    CSimpleDesign first, second;
    // The legacy check is on the working zone, one unit inside: as wide as the design splits.
    EXPECT_TRUE(StitchAlgorithms::SplitDesignIntoTwo(*legacy, {-1, -10, 201, 1010}, 1, 0, 0, first, second));
    EXPECT_FALSE(StitchAlgorithms::SplitDesignIntoTwo(*legacy, {-50, -10, 150, 1010}, 1, 0, 0, first, second));
}

TEST(SplitDesignIntoTwo, StitchesBeyondTheOldClosingFrameGoToTheirOwnSide)
{
    // Rows far below and to the sides of the 600 mm frame.
    const auto design = Qh4Run(Zigzag(-9000, 6500, 9000, 8000, 500));
    const RectI zone{-100, 6000, 100, 9000};
    for (const int method : {0, 1}) {
        const auto parts = StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, zone, method, 0, 0, eSplitBoth);
        ASSERT_TRUE(parts && parts->first && parts->second);
        // The outer edges at -9000 and 9000 prove that no far stitch was dropped or given to the
        // other part, which the inner edges alone would not show.
        EXPECT_EQ(Bounds(*parts->first).left, -9000);
        EXPECT_LE(Bounds(*parts->first).right, 100);
        EXPECT_EQ(Bounds(*parts->second).right, 9000);
        EXPECT_GE(Bounds(*parts->second).left, -100);
    }
    // Within the frame the closing line is the one of old.
    std::vector<PointI> line;
    // The line runs down the middle at x = 50, on to the frame, round the left side and back to
    // its start. The closed outline therefore encloses whatever lies left of the cut.
    StitchAlgorithmsQh4::CDesignSplitter::GetStraightSplitLine({0, 0, 100, 1000}, true, line);
    EXPECT_EQ(line, (std::vector<PointI>{{50, 0}, {50, 1000}, {50, 6000}, {-6000, 6000}, {-6000, -6000}, {50, -6000},
                                         {50, 0}}));
    line.clear();
    // For a horizontal cut the frame closes through negative y, so the outline holds the upper
    // part.
    StitchAlgorithms::CDesignSplitter::GetStraightSplitLine({0, 0, 1000, 100}, false, line);
    EXPECT_EQ(line, (std::vector<PointI>{{0, 50}, {1000, 50}, {6000, 50}, {6000, -6000}, {-6000, -6000}, {-6000, 50},
                                         {0, 50}}));
}

TEST(SplitDesignIntoTwo, TheClosingFrameGrowsOnlyPastTheOldOne)
{
    struct Case {
        RectI bounds;
        int frame;
    };
    // Bounds up to exactly 6000 keep the old frame. Past it the frame is the largest magnitude
    // plus one, so -9000 gives 9001 and outweighs the 7000. The last two cases stop at the largest
    // int, because adding one to it, or negating the smallest int, would overflow.
    const Case cases[] = {
        {{-5000, -100, 5000, 100}, 6000},
        {{-6000, -6000, 6000, 6000}, 6000},
        {{-9000, 0, 100, 7000}, 9001},
        {{0, 0, 100, 2147483647}, 2147483647},
        {{-2147483647 - 1, 0, 0, 0}, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StitchAlgorithmsCommon::ClosingFrameFor(c.bounds, {0, 0, 10, 10}, 6000), c.frame) << c.frame;
}

TEST(SplitDesignIntoTwo, APartWithoutExtentAcrossTheCutIsLeftUnscaled)
{
    // Left of the cut only a vertical line at x = -100; a trim separates the right part.
    auto design = Qh4Run({{-100, 0}, {-100, 500}});
    // The trim repeats the needle position, so the thread is cut at x = -100 and no sewn stitch
    // crosses the zone.
    design->stitches.emplace_back(PointI{-100, 500}, EmbStitchType::Trim, false, true);
    design->stitches.emplace_back(PointI{100, 0}, EmbStitchType::Stitch, false, true);
    design->stitches.emplace_back(PointI{300, 500}, EmbStitchType::Stitch, false, true);
    // The left part has zero width, so there is no extent from which to derive a scale for the
    // compensation of 20. Its points have to stay at x = -100.
    const auto parts = StitchAlgorithmsQh4::SplitDesignIntoTwo(*design, {-10, -10, 10, 510}, 1, 0, 20, eSplitBoth);
    ASSERT_TRUE(parts && parts->first);
    for (const PointI& p : Positions(*parts->first))
        EXPECT_EQ(p.x, -100);
}

TEST(SplitDesignIntoTwo, AnEmptyZoneOrAnOpenLineFallsBackToTheMiddle)
{
    const auto design = Qh4Run({{0, 0}, {10, 0}});
    std::vector<PointI> line;
    // The stitches end at x = 10, well outside the zone, so nothing in it can guide the line and
    // it falls back to x = 550.
    StitchAlgorithmsQh4::CDesignSplitter::GetAutoSplitLine(*design, {500, 0, 600, 1000}, true, line, false);
    EXPECT_EQ(line, (std::vector<PointI>{{550, 0}, {550, 1000}}));
    line.clear();
    // Closing adds the way round the frame: two points of the cut, four on the frame and the start
    // repeated make 7.
    StitchAlgorithmsQh4::CDesignSplitter::GetAutoSplitLine(*design, {500, 0, 600, 1000}, true, line, true);
    ASSERT_EQ(line.size(), 7u);
    EXPECT_EQ(line.front(), line.back());
}

TEST(CutOutDesignWithPolygon, ReturnsThePartInsideOrOutside)
{
    const auto design = Qh4Run(Zigzag(0, 0, 1000, 1000, 20));
    const std::vector<PointI> square = Square(200, 200, 800, 800);
    const auto inside = StitchAlgorithmsQh4::CutOutDesignWithPolygon(*design, square.data(), int(square.size()), true,
                                                                     true, false, false, nullptr, nullptr);
    ASSERT_TRUE(inside);
    const RectI in = Bounds(*inside);
    EXPECT_TRUE(in.left >= 200 && in.right <= 800 && in.top >= 200 && in.bottom <= 800);
    const auto outside = StitchAlgorithmsQh4::CutOutDesignWithPolygon(*design, square.data(), int(square.size()),
                                                                      false, true, true, false, nullptr, nullptr);
    ASSERT_TRUE(outside);
    // The square removes only the middle, so the outermost rows and row ends remain and the bounds
    // are still those of the whole design.
    EXPECT_EQ(Bounds(*outside), (RectI{0, 0, 1000, 1000}));
    // A design without stitches gives null even though the polygon is usable.
    Qh4::CEmbSubDesign empty;
    EXPECT_EQ(StitchAlgorithmsQh4::CutOutDesignWithPolygon(empty, square.data(), int(square.size()), true, true, false,
                                                           false, nullptr, nullptr),
              nullptr);

    const auto legacy = LegacyRun(Zigzag(0, 0, 1000, 1000, 20));
    const auto legacyInside = StitchAlgorithms::CutOutDesignWithPolygon(legacy.get(), square.data(), int(square.size()),
                                                                        true, true, true, false, nullptr, nullptr);
    ASSERT_TRUE(legacyInside);
    const RectI li = legacyInside->GetDesignRectangle();
    EXPECT_TRUE(li.left >= 200 && li.right <= 800 && li.top >= 200 && li.bottom <= 800);
    EXPECT_EQ(StitchAlgorithms::CutOutDesignWithPolygon(nullptr, square.data(), int(square.size()), true, true, true,
                                                        false, nullptr, nullptr),
              nullptr);
    // A count of 1 leaves a single corner, which encloses nothing, so null is returned here as it
    // is for a missing design.
    EXPECT_EQ(StitchAlgorithms::CutOutDesignWithPolygon(legacy.get(), square.data(), 1, true, true, true, false,
                                                        nullptr, nullptr),
              nullptr);
}

} // namespace
} // namespace QorSoftware::SplitTests
