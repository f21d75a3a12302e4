/*
 * Checks the search for a cutting line through a stitched zone, first on whole designs and then
 * step by step. The small builders lay threads into a sub-design, CreateStitchesBitmap turns the
 * zone into an intensity image split into sections, and GetOptimalRoute then reads the route from
 * that state, so the bitmap has to come first. The later tests call the static steps of the core
 * directly on hand-made images: banding, simplifying, greedy walking and line drawing. Faster
 * routines are compared with plain ones on random input from fixed seeds.
 */
#include "Maths/PixelLines.h"
#include "StitchAlgorithms/DesignCutter/CutRouteFinder.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"
#include "SplitTestDesigns.h"

#include <gtest/gtest.h>

#include <random>

namespace QorSoftware::SplitTests {
namespace {

using StitchAlgorithmsCommon::CCutRouteFinderCore;
using StitchAlgorithmsQh4::CCutRouteFinderFast;

// Vertical runs up and down at every `step` of x in [x0, x1], from y0 to y1.
void AddColumns(Qh4::CEmbSubDesign& d, int x0, int x1, int step, int y0, int y1, bool visible = true)
{
    // Consecutive positions are joined, so the way from the foot of one column to the head of the
    // next is a slanting stitch with the same visibility as the columns.
    for (int x = x0; x <= x1; x += step) {
        d.stitches.emplace_back(PointI{x, y0}, EmbStitchType::Stitch, false, visible);
        d.stitches.emplace_back(PointI{x, y1}, EmbStitchType::Stitch, false, visible);
    }
}

// Horizontal runs at every `step` of y in [y0, y1], from x0 to x1, reached by a hidden jump.
void AddRows(Qh4::CEmbSubDesign& d, int y0, int y1, int step, int x0, int x1)
{
    for (int y = y0; y <= y1; y += step) {
        // Only the way to the first row is hidden. Later row starts are visible, so a slanting
        // thread leads back from x1 to x0 between rows, but nothing visible joins this block to
        // what was laid before it.
        d.stitches.emplace_back(PointI{x0, y}, EmbStitchType::Stitch, false, y != y0);
        d.stitches.emplace_back(PointI{x1, y}, EmbStitchType::Stitch, false, true);
    }
}

std::unique_ptr<Qh4::CEmbSubDesign> Start(PointI at)
{
    // The colour change puts the needle at `at` and comes before any stitch, so the first run
    // added later starts from there.
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    d->threads.push_back(Thread(1));
    d->stitches.emplace_back(at, EmbStitchType::ColourChange, false, true);
    return d;
}

TEST(CutRouteFinder, ARouteRunsThroughAClearGapAndHiddenStitchesDoNotCloseIt)
{
    // The brush reaches 3 pixels to each side, so the columns ending at x = 80 cover up to 83 and
    // those starting at 120 cover from 117. That leaves 84 to 116 free.
    const RectI zone{0, 0, 200, 400};
    for (const bool crossingVisible : {false, true}) {
        auto d = Start({0, -20});
        AddColumns(*d, 0, 80, 4, -20, 420);
        // A hidden jump over the gap and on to the right-hand columns.
        d->stitches.emplace_back(PointI{120, -20}, EmbStitchType::Stitch, false, false);
        AddColumns(*d, 120, 200, 4, -20, 420);
        // The needle stands at (200, 420) after the last column, so this stitch slants back to (0,
        // 200) and crosses the gap between about y = 292 at x = 84 and y = 328 at x = 116. When
        // visible it closes the gap inside the zone.
        d->stitches.emplace_back(PointI{0, 200}, EmbStitchType::Stitch, false, crossingVisible);
        CCutRouteFinderFast finder;
        finder.CreateStitchesBitmap(zone, *d, true);
        std::vector<PointI> route;
        ASSERT_TRUE(finder.GetOptimalRoute(route));
        ASSERT_GE(route.size(), 2u);
        // The route has to reach past or onto the zone's first and last rows, or the cut would not
        // separate the two sides. The bottom edge is exclusive, so 399 is the last row here.
        EXPECT_LE(route.front().y, zone.top);
        EXPECT_GE(route.back().y, zone.bottom - 1);
        if (!crossingVisible) {
            // Smoothed toward the middle of the 84 ... 116 gap (the smoothing's integer
            // quarters settle on a multiple of 4) and thinned to its ends.
            EXPECT_EQ(route, (std::vector<PointI>{{96, -1}, {96, 400}}));
        } else {
            // Across the stitched rows it stays in the gap (the blank rows around them are free).
            for (const PointI& p : route)
                if (p.y >= 0 && p.y < 400) {
                    EXPECT_TRUE(p.x >= 84 && p.x <= 116) << p.x << "," << p.y;
                }
        }
    }
}

TEST(CutRouteFinder, AFullyCoveredZoneIsCrossedWhereTheStitchingIsThinnest)
{
    const RectI zone{0, 0, 100, 300};
    auto d = Start({-50, -20});
    // Rows 2 apart overlap under the brush and leave no blank row in the zone, which is why a
    // single section is expected below.
    AddRows(*d, -20, 320, 2, -50, 150);
    // Double density everywhere but the strip 40 ... 60.
    AddRows(*d, -20, 320, 2, -50, 35);
    AddRows(*d, -20, 320, 2, 65, 150);
    CCutRouteFinderFast finder;
    finder.CreateStitchesBitmap(zone, *d, true);
    ASSERT_EQ(finder.GetSections().size(), 1u);
    std::vector<PointI> route;
    ASSERT_TRUE(finder.GetOptimalRoute(route));
    EXPECT_LE(route.front().y, 0);
    EXPECT_GE(route.back().y, 299);
    // Along the blank rows above and below the stitches the walk may move freely.
    for (const PointI& p : route)
        if (p.y >= 0 && p.y < 300) {
            // The doubled rows end at 35 and start again at 65, so 36 to 64 are the columns
            // strictly between them, where only the first layer lies.
            EXPECT_TRUE(p.x >= 36 && p.x <= 64) << p.x << "," << p.y;
        }
}

TEST(CutRouteFinder, AWideZoneIsSearchedTurnedAndTheRouteRunsLeftToRight)
{
    const RectI zone{1000, 2000, 1300, 2100};
    auto d = Start({950, 2000});
    AddRows(*d, 1980, 2035, 3, 950, 1350);
    // This block opens with a hidden jump, so no visible thread crosses the free band between the
    // last upper row, 2034, and the first lower one, 2065.
    AddRows(*d, 2065, 2120, 3, 950, 1350);
    CCutRouteFinderFast finder;
    finder.CreateStitchesBitmap(zone, *d, false);
    // The list starts with a point of its own to show that the route is appended. The route proper
    // therefore begins at index 1, and the checks below skip index 0.
    std::vector<PointI> route{{7, 7}};
    ASSERT_TRUE(finder.GetOptimalRoute(route));
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.front(), (PointI{7, 7})) << "appended to what the list held";
    EXPECT_LE(route[1].x, zone.left);
    EXPECT_GE(route.back().x, zone.right - 1);
    for (size_t i = 1; i < route.size(); ++i)
        EXPECT_TRUE(route[i].y > 2038 && route[i].y < 2062) << route[i].x << "," << route[i].y;
}

TEST(CutRouteFinder, NoRouteWithoutStitchesInTheZoneOrForAZoneTooLargeToSearch)
{
    // The only thread is the diagonal from (0, 0) to (100, 100). The last zone below holds its
    // part from (50, 50) on, while the first zone holds none of it.
    auto d = Start({0, 0});
    d->stitches.emplace_back(PointI{100, 100}, EmbStitchType::Stitch, false, true);
    struct Case {
        RectI zone;
        bool found;
    };
    const Case cases[] = {
        {{500, 500, 600, 900}, false},         // stitches elsewhere
        {{0, 0, 0, 100}, false},               // no width
        {{-40000, -40000, 40000, 40000}, false}, // beyond the size limit
        {{50, 0, 150, 400}, true},
    };
    for (const Case& c : cases) {
        // A new finder for each case keeps the sections of one zone from reaching the next.
        CCutRouteFinderFast finder;
        finder.CreateStitchesBitmap(c.zone, *d, true);
        std::vector<PointI> route;
        EXPECT_EQ(finder.GetOptimalRoute(route), c.found) << c.zone.left;
        if (!c.found) {
            EXPECT_TRUE(route.empty());
        }
    }
    // Above the limit the splitter cuts straight through the zone's middle.
    std::vector<PointI> line;
    // The zone is 80000 by 80000, or 6.4 billion pixels. The splitter still has to give a line, so
    // it falls back to x = (-40000 + 40000) / 2 = 0 from top to bottom.
    StitchAlgorithmsQh4::CDesignSplitter::GetAutoSplitLine(*d, {-40000, -40000, 40000, 40000}, true, line, false);
    EXPECT_EQ(line, (std::vector<PointI>{{0, -40000}, {0, 40000}}));
}

TEST(CutRouteFinder, BandsKeepABlankRowAboveAndBelow)
{
    CCutRouteFinderCore::CIntensityImage image;
    image.width = 5;
    image.height = 10;
    image.pixels.assign(50, 0);
    // Rows 4, 7 and 8 are marked. Row 4 makes one band, and the neighbouring rows 7 and 8 make
    // another.
    image.at(2, 4) = 9;
    image.at(0, 7) = 1;
    image.at(4, 8) = 1;
    std::vector<std::shared_ptr<CCutRouteFinderCore::CStitchSection>> sections;
    CCutRouteFinderCore::SplitBitmapToSimplify(image, sections);
    ASSERT_EQ(sections.size(), 2u);
    // With its blank neighbours the first band covers rows 3 to 5, so image row 4 becomes row 1 of
    // the section. The second covers rows 6 to 9, giving offset 6 and height 4.
    EXPECT_EQ(sections[0]->rowOffset, 3);
    EXPECT_EQ(sections[0]->image->height, 3);
    EXPECT_EQ(sections[0]->image->at(2, 1), 9u);
    EXPECT_EQ(sections[1]->rowOffset, 6);
    EXPECT_EQ(sections[1]->image->height, 4);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(sections[1]->image->at(x, 0), 0u);
        EXPECT_EQ(sections[1]->image->at(x, 3), 0u);
    }
}

TEST(CutRouteFinder, SimplifyingKeepsCornersAndDropsCollinearPoints)
{
    std::vector<PointI> straight;
    for (int y = 0; y <= 100; ++y)
        straight.push_back({5, y});
    CCutRouteFinderCore::SimplifyRoute(straight, 1000, 10);
    EXPECT_EQ(straight, (std::vector<PointI>{{5, 0}, {5, 100}}));

    // A single point has no direction to cut along, so the route is emptied instead of being kept
    // as it is.
    std::vector<PointI> one{{3, 3}};
    CCutRouteFinderCore::SimplifyRoute(one, 1000, 10);
    EXPECT_TRUE(one.empty());

    std::vector<PointI> bent{{0, 0}, {0, 100}, {100, 200}};
    CCutRouteFinderCore::SimplifyRoute(bent, 1000, 10);
    ASSERT_GE(bent.size(), 3u);
    EXPECT_EQ(bent.front(), (PointI{0, 0}));
    EXPECT_EQ(bent.back(), (PointI{100, 200}));
    // The corner may shift by up to 2 units, so a point close to (0, 100) is looked for and not
    // the exact one. Only the two ends must stay exactly where they were.
    bool nearCorner = false;
    for (const PointI& p : bent)
        nearCorner = nearCorner || (std::abs(p.x) <= 2 && std::abs(p.y - 100) <= 2);
    EXPECT_TRUE(nearCorner);
}

TEST(CutRouteFinder, GreedyWalksPreferTheLeftmostOfEqualStartsAndUpwardOnTies)
{
    CCutRouteFinderCore::CIntensityImage image;
    image.width = 4;
    image.height = 5;
    image.pixels.assign(20, 7);
    std::vector<PointI> route;
    // Any of the columns 0 to 3 may be the start, and in a flat image they all cost the same. Five
    // rows need four moves at 22 each, hence 88, and column 0 wins as the leftmost.
    const int cost = CCutRouteFinderCore::GetRouteByNearestNeighbour(0, 3, image, route, true,
                                                                     CCutRouteFinderCore::Down);
    EXPECT_EQ(cost, 4 * 22);
    ASSERT_EQ(route.size(), 5u);
    EXPECT_EQ(route.front(), (PointI{0, 0}));
    EXPECT_EQ(route.back(), (PointI{0, 4}));
    // A start range given backwards and an upward preference on a downward walk are both refused
    // with the largest int, so such a walk can never be picked as the cheapest.
    EXPECT_EQ(CCutRouteFinderCore::GetRouteByNearestNeighbour(3, 0, image, route, true, CCutRouteFinderCore::Down),
              2147483647);
    EXPECT_EQ(CCutRouteFinderCore::GetRouteByNearestNeighbour(0, 3, image, route, true, CCutRouteFinderCore::Up),
              2147483647);
    auto section = std::make_shared<CCutRouteFinderCore::CStitchSection>();
    // The section owns its image through a unique_ptr, so it gets a copy and the local image stays
    // usable.
    section->image = std::make_unique<CCutRouteFinderCore::CIntensityImage>(image);
    CCutRouteFinderCore::GetRouteWithCut(section, route);
    // Equal costs: the upward walk preferring the right wins, turned to run top to bottom.
    EXPECT_EQ(route, (std::vector<PointI>{{3, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}));
}

TEST(CutRouteFinder, LinesDrawTheSameBresenhamPointsWhereverTheyReach)
{
    // The fixed seed repeats the same trials on each run with the same standard library. The
    // braces around the point coordinates also fix the order in which the random numbers are
    // drawn.
    std::mt19937 rng(7);
    // The near range overshoots the 100 by 80 image on all sides, so lines fall inside it, across
    // its edges and wholly outside. Far ends are divided by 1000 and stay within two million,
    // because the reference below visits each point of the line.
    std::uniform_int_distribution<int> near(-60, 160), far(-2000000000, 2000000000);
    for (int trial = 0; trial < 300; ++trial) {
        PointI a{near(rng), near(rng)}, b{near(rng), near(rng)};
        if (trial % 3 == 1)
            b = {far(rng) / 1000, far(rng) / 1000};
        CCutRouteFinderCore::CIntensityImage fast, slow;
        fast.width = slow.width = 100;
        fast.height = slow.height = 80;
        fast.pixels.assign(8000, 0);
        slow.pixels.assign(8000, 0);
        CCutRouteFinderCore::AddLineToMap(a, b, fast);
        // GetPointsInLine writes through a bare pointer, so the buffer has to be sized by the
        // matching count first.
        std::vector<PointI> points(size_t(Maths::GetPointsInLineCount(a, b)));
        Maths::GetPointsInLine(a, b, points.data());
        for (const PointI& p : points)
            CCutRouteFinderCore::AddPointToMap(p, slow);
        ASSERT_EQ(fast.pixels, slow.pixels) << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
    // The brush added row by row inside the image, as pixel by pixel, edges included.
    std::uniform_int_distribution<int> around(-5, 105);
    CCutRouteFinderCore::CIntensityImage rows, pixels;
    rows.width = pixels.width = 100;
    rows.height = pixels.height = 80;
    rows.pixels.assign(8000, 0);
    pixels.pixels.assign(8000, 0);
    for (int k = 0; k < 3000; ++k) {
        // Scaling by 4 / 5 fits y to the lower height: -5 to 105 becomes -4 to 84, which puts the
        // brush across the top and bottom edges as well.
        const PointI p{around(rng), around(rng) * 4 / 5};
        CCutRouteFinderCore::AddPointToMap(p, rows);
        CCutRouteFinderCore::AddPointToMapPlain(p, pixels);
    }
    EXPECT_EQ(rows.pixels, pixels.pixels);
    // A line across the whole coordinate range is drawn without visiting every point.
    CCutRouteFinderCore::CIntensityImage image;
    image.width = image.height = 10;
    image.pixels.assign(100, 0);
    CCutRouteFinderCore::AddLineToMap({-2147483647, 5}, {2147483647, 5}, image);
    // Seven neighbouring points on the row, x = 2 to 8, reach this pixel and add up to 156. The
    // line has more than four billion points, so it has to be clipped to the image before drawing.
    EXPECT_EQ(image.at(5, 5), 17u + 20 + 25 + 32 + 25 + 20 + 17);
}

} // namespace
} // namespace QorSoftware::SplitTests

namespace QorSoftware::SplitTests {
namespace {

// The cheapest of all greedy walks, found at once, is the one found by walking from
// every column in turn.
TEST(CutRouteFinder, TheCheapestWalkIsTheOneOfWalkingFromEveryColumn)
{
    std::mt19937 rng(17);
    using D = CCutRouteFinderCore::Direction;
    for (int trial = 0; trial < 60; ++trial) {
        CCutRouteFinderCore::CIntensityImage image;
        // A width of 1 leaves no sideways move, and a height of 2 is the shortest walk with a step
        // in it.
        image.width = std::uniform_int_distribution<int>(1, 30)(rng);
        image.height = std::uniform_int_distribution<int>(2, 30)(rng);
        image.pixels.resize(size_t(image.width) * size_t(image.height));
        const int zeros = std::uniform_int_distribution<int>(0, 80)(rng);
        for (uint32_t& v : image.pixels)
            v = std::uniform_int_distribution<int>(0, 99)(rng) < zeros ? 0u : uint32_t(std::uniform_int_distribution<int>(1, 9)(rng));
        // The inner loop stops before the last column, so that pixel keeps its value, and an image
        // one column wide is not blanked at all.
        for (int y = 0; y < image.height; y += 3) // whole empty rows to slide along
            if (trial % 2 == 0)
                for (int x = 0; x + 1 < image.width; ++x)
                    image.at(x, y) = 0;
        // The straight preference has to match the walking direction, Down for downward walks and
        // Up for upward ones. Right and Left are tried with both.
        for (const bool down : {true, false})
            for (const D pref : {down ? D::Down : D::Up, D::Right, D::Left}) {
                int best = -1, bestCost = 0;
                std::vector<PointI> bestRoute;
                for (int x0 = 0; x0 < image.width; ++x0) {
                    std::vector<PointI> walk;
                    const int cost = CCutRouteFinderCore::GetRouteByNearestNeighbour(x0, x0, image, walk, down, pref);
                    // The strict comparison keeps the earlier column on equal cost, which is the
                    // same leftmost rule the joint search follows. With <= the routes could differ
                    // while the costs agree.
                    if (best < 0 || cost < bestCost) {
                        best = x0;
                        bestCost = cost;
                        bestRoute = walk;
                    }
                }
                std::vector<PointI> route;
                const int cost =
                    CCutRouteFinderCore::GetRouteByNearestNeighbour(0, image.width - 1, image, route, down, pref);
                // Comparing the cost alone would miss a different choice among equally cheap
                // walks, so the route is compared point by point too.
                ASSERT_EQ(cost, bestCost) << "trial " << trial;
                ASSERT_EQ(route, bestRoute) << "trial " << trial;
            }
    }
}

} // namespace
} // namespace QorSoftware::SplitTests
