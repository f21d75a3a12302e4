#include "CanFileManager/FillShape.h"

#include <gtest/gtest.h>

#include <algorithm>

using QorSoftware::FillShape;
using QorSoftware::CommonTypes::PointI;
using Node = FillShape::PathNode;

namespace {

// A router over rows of spans (all inside its bitmap), grouped, every row kept, with
// either a fill pattern or none (no penetrations: each piece is one stitch).
std::unique_ptr<FillShape> Router(const std::vector<std::vector<std::pair<int, int>>>& rows, int pattern = 0)
{
    auto fs = std::make_unique<FillShape>();
    for (size_t y = 0; y < rows.size(); ++y)
        for (const auto& [a, b] : rows[y])
            fs->scanLines.push_back({a, b, int(y)});
    fs->boundingRect = {0, 0, 128, int(rows.size()) + 1};
    fs->shapeBitmap->Resize(128, int(rows.size()) + 1);
    for (int y = 0; y <= int(rows.size()); ++y)
        fs->shapeBitmap->SetLinePixels(0, 127, y, true);
    fs->GroupScanLines();
    fs->RemoveUnusedLineFromGroupsNormal(1);
    fs->gradientSwitch = false;
    if (pattern > 0)
        fs->SetUpPattern(pattern, 1);
    else
        fs->SetUpUserPattern(9999); // a user pattern that does not exist
    return fs;
}

std::vector<std::vector<std::pair<int, int>>> Block(int rows, int x1, int x2)
{
    return std::vector<std::vector<std::pair<int, int>>>(size_t(rows), {{x1, x2}});
}

bool Has(const std::vector<PointI>& points, PointI p) { return std::find(points.begin(), points.end(), p) != points.end(); }

size_t IndexOf(const std::vector<PointI>& points, PointI p)
{
    return size_t(std::find(points.begin(), points.end(), p) - points.begin());
}

} // namespace

TEST(FillShapeRoute, OneGroupIsSewnFromTheCornerThatEndsNearTheEndPoint)
{
    auto fs = Router(Block(9, 0, 100), 13); // penetrations at 0, 30, 60, 90
    fs->startPoint = {2, 0};
    fs->endPoint = {98, 8};
    fs->StitchGroups(0, 1, false);
    const auto& pts = fs->needlePoints;
    ASSERT_GT(pts.size(), 30u);
    EXPECT_EQ(pts.front(), (PointI{2, 0}));
    EXPECT_EQ(pts[1], (PointI{30, 0})); // the travel to the top row's centre, cut at a penetration
    EXPECT_EQ(pts[2], (PointI{50, 0}));
    // A tuck-in three rows deep, back to the top left corner, where the rows begin.
    EXPECT_LT(IndexOf(pts, {25, 3}), IndexOf(pts, {0, 0}));
    EXPECT_LT(IndexOf(pts, {0, 0}), IndexOf(pts, {30, 1}));
    EXPECT_EQ(pts.back(), (PointI{98, 8}));
    EXPECT_EQ(pts[pts.size() - 2], (PointI{100, 8})); // the bottom row ends at the right
    // Row y runs to the right when y is even.
    for (int y = 1; y < 9; ++y)
        EXPECT_LT(IndexOf(pts, {y % 2 ? 60 : 30, y}), IndexOf(pts, {y % 2 ? 30 : 60, y})) << y;
    EXPECT_EQ(pts.size(), fs->maxStitchLengths.size());
    EXPECT_TRUE(fs->route.empty());
}

TEST(FillShapeRoute, AnEndPointInsideTheGroupSplitsTheLastGroup)
{
    auto fs = Router(Block(9, 0, 100));
    fs->startPoint = {2, 0};
    fs->endPoint = {98, 4};
    fs->StitchGroups(0, 1, false);
    const auto& pts = fs->needlePoints;
    // Down the centres to the bottom row, rows 8 to 4 up to the centre of row 4, up the
    // centres to the top, rows 0 to 3 down toward the end point.
    EXPECT_EQ(pts.front(), (PointI{2, 0}));
    EXPECT_EQ(pts[1], (PointI{50, 3}));
    EXPECT_EQ(pts[2], (PointI{50, 8}));
    ASSERT_TRUE(Has(pts, {50, 4}));
    const size_t split = IndexOf(pts, {50, 4});
    EXPECT_TRUE(Has(pts, {100, 4}) && IndexOf(pts, {100, 4}) < split);
    EXPECT_EQ(pts[split + 1], (PointI{50, 3}));
    EXPECT_EQ(pts.back(), (PointI{98, 4}));
    EXPECT_EQ(pts[pts.size() - 2], (PointI{100, 3}));
}

TEST(FillShapeRoute, StartAndEndAtTheTopTravelDownFirst)
{
    auto fs = Router(Block(9, 0, 100));
    fs->startPoint = {2, 0};
    fs->endPoint = {90, 0};
    fs->StitchGroups(0, 1, false);
    const auto& pts = fs->needlePoints;
    EXPECT_EQ(pts[1], (PointI{50, 3}));
    EXPECT_EQ(pts[2], (PointI{50, 8}));
    EXPECT_EQ(pts.back(), (PointI{90, 0}));
    EXPECT_EQ(pts[pts.size() - 2], (PointI{100, 0}));
}

TEST(FillShapeRoute, AForkIsTouredBranchByBranch)
{
    auto rows = Block(4, 0, 40);
    for (int i = 0; i < 4; ++i)
        rows.push_back({{0, 15}, {25, 40}});
    auto fs = Router(rows);
    ASSERT_EQ(fs->groupCount, 3);
    fs->GetInitialRoute(0, 1);
    EXPECT_EQ(fs->route, (std::vector<Node>{{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0},
                                            {2, 1, 0}, {2, 0, 1}, {2, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}}));
    auto sewn = Router(rows);
    sewn->startPoint = {1, 0};
    sewn->endPoint = {39, 0};
    sewn->StitchGroups(0, 1, false);
    const auto& pts = sewn->needlePoints;
    EXPECT_EQ(pts.back(), (PointI{39, 0}));
    for (int y = 0; y < 8; ++y)
        EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [&](PointI p) { return p.y == y; })) << y;
    // The left branch is sewn before the right one, the upper group last.
    EXPECT_LT(IndexOf(pts, {15, 4}), IndexOf(pts, {25, 7}));
    EXPECT_LT(IndexOf(pts, {25, 4}), IndexOf(pts, {40, 0}));
}

TEST(FillShapeRoute, StartElsewhereTurnsTheTourAndCutsItsLoops)
{
    auto rows = Block(4, 0, 40);
    for (int i = 0; i < 4; ++i)
        rows.push_back({{0, 15}, {25, 40}});
    auto fs = Router(rows);
    fs->GetInitialRoute(0, 1);
    fs->AdjustRouteForStartEndPosition(2, 0);
    // The way back from the right branch's bottom to the first sewn group, with the loop
    // through the upper group's bottom cut out, then the rest of the tour.
    EXPECT_EQ(fs->route, (std::vector<Node>{{2, 0, 0}, {2, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0},
                                            {2, 1, 0}, {2, 0, 1}, {2, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}}));
    int sewn = 0;
    for (const Node& n : fs->route)
        sewn += n.sew;
    EXPECT_EQ(sewn, 3);
}

TEST(FillShapeRoute, TravelAlongAGroupVisitsEveryStepRow)
{
    auto fs = Router(Block(10, 0, 20));
    fs->travelStep = 3;
    fs->StitchDown(fs->groups[0]);
    EXPECT_EQ(fs->needlePoints, (std::vector<PointI>{{10, 0}, {10, 3}, {10, 6}, {10, 9}}));
    fs->needlePoints.clear();
    fs->StitchUp(fs->groups[0]);
    EXPECT_EQ(fs->needlePoints, (std::vector<PointI>{{10, 9}, {10, 6}, {10, 3}, {10, 0}}));
    ScanLineGroup g;
    const int depths[] = {0, 0, 1, 2, 2, 3};
    for (int n = 1; n <= 6; ++n) {
        g.AddScanLine(ScanLineCenter::Of(0, 10, n));
        EXPECT_EQ(FillShape::TuckDepth(g), depths[n - 1]) << n;
    }
}

TEST(FillShapeRoute, RowsTurnIntoTheNextRow)
{
    auto fs = Router(Block(3, 0, 127), 13); // penetrations at 0, 30, 60, 90, 120
    // One density: straight from the last penetration to the next row's start.
    fs->AddStitchesWithPatternBetweenTwoPointsAndTurn(0, 0, 97, 0, 97, 1);
    EXPECT_EQ(fs->needlePoints, (std::vector<PointI>{{0, 0}, {0, 0}, {30, 0}, {60, 0}, {90, 0}, {97, 1}}));
    // Gradient: the row is finished at its end when the next start is far,
    fs->gradientSwitch = true;
    fs->needlePoints.clear();
    fs->AddStitchesWithPatternBetweenTwoPointsAndTurn(0, 0, 97, 0, 60, 1);
    EXPECT_EQ(fs->needlePoints.back(), (PointI{60, 1}));
    EXPECT_EQ(fs->needlePoints[fs->needlePoints.size() - 2], (PointI{97, 0}));
    // and at the row point 10 from the next start when that start is near.
    fs->needlePoints.clear();
    fs->AddStitchesWithPatternBetweenTwoPointsAndTurn(0, 0, 119, 0, 117, 1);
    EXPECT_EQ(fs->needlePoints.back(), (PointI{117, 1}));
    EXPECT_EQ(fs->needlePoints[fs->needlePoints.size() - 2], (PointI{107, 0}));
    fs->needlePoints.clear();
    fs->AddStitchesWithPatternBetweenTwoPointsAndTurn(0, 0, 97, 0, 97, 1); // both ends near
    EXPECT_EQ(fs->needlePoints.back(), (PointI{97, 1}));
    EXPECT_EQ(fs->needlePoints[fs->needlePoints.size() - 2], (PointI{90, 0}));
}

TEST(FillShapeRoute, AOneLineGroupIsOneRow)
{
    auto fs = Router({{{10, 50}}});
    fs->StitchOneGroup(fs->groups[0], {60, 0}, 1);
    EXPECT_EQ(fs->needlePoints, (std::vector<PointI>{{30, 0}, {20, 0}, {10, 0}, {50, 0}, {60, 0}}));
}

TEST(FillShapeRoute, EndPointFarFromEveryRowStitchesNothingWithTheFlag)
{
    auto fs = Router(Block(5, 0, 40));
    fs->startPoint = {0, 0};
    fs->endPoint = {40, 60};
    fs->StitchGroups(0, 4, true);
    EXPECT_TRUE(fs->needlePoints.empty());
    fs->StitchGroups(0, 4, false);
    EXPECT_FALSE(fs->needlePoints.empty());
    FillShape empty;
    empty.StitchGroups(0, 4, false);
    EXPECT_TRUE(empty.needlePoints.empty());
}

// A chain of many groups is toured without recursion.
TEST(FillShapeRoute, LongChainsOfGroupsAreToured)
{
    FillShape fs;
    constexpr int kGroups = 5000;
    fs.groups.resize(kGroups + 1);
    fs.groupCount = kGroups;
    for (int i = 0; i < kGroups; ++i) {
        fs.groups[size_t(i)].AddScanLine(ScanLineCenter::Of(0, 10, i));
        if (i + 1 < kGroups) {
            fs.groups[size_t(i)].AddConnection(i + 1, ScanLineGroup::kBottom);
            fs.groups[size_t(i + 1)].AddConnection(i, ScanLineGroup::kTop);
        }
    }
    fs.GetInitialRoute(0, 1);
    int sewn = 0;
    for (const Node& n : fs.route)
        sewn += n.sew;
    EXPECT_EQ(sewn, kGroups);
    EXPECT_EQ(fs.route[fs.route.size() - 2], (Node{0, 0, 1}));
}

TEST(FillShapeGradientRoute, TieKindFollowsTheFillAngle)
{
    EXPECT_EQ(FillShape::DecideTieStitchType(360 - 315), 6);
    EXPECT_EQ(FillShape::DecideTieStitchType(360 - 270), 3);
    EXPECT_EQ(FillShape::DecideTieStitchType(360 - 360), 2);
    const std::pair<double, int> table[] = {{10, 2},  {22.5, 6}, {67.4, 6}, {67.5, 3}, {120, 5}, {180, 1},
                                            {210, 7}, {250, 4},  {300, 8},  {337.5, 2}, {360, 2}, {-45, 8},
                                            {765, 6}, {1e9, 4}};
    for (const auto& [angle, kind] : table)
        EXPECT_EQ(FillShape::DecideTieStitchType(angle), kind) << angle;
}

TEST(FillShapeGradientRoute, RoutesDropTripsIntoPointGroupsAndBack)
{
    FillShape fs;
    fs.groups.resize(4);
    fs.groupCount = 3;
    fs.groups[0].AddScanLine(ScanLineCenter::Of(0, 20, 0));
    fs.groups[0].AddScanLine(ScanLineCenter::Of(0, 20, 1));
    fs.groups[1].AddScanLine(ScanLineCenter::Point(10, 4)); // a transit group
    fs.groups[2].AddScanLine(ScanLineCenter::Of(0, 20, 8));
    EXPECT_TRUE(fs.IsTransitGroup(1));
    EXPECT_FALSE(fs.IsTransitGroup(0));
    EXPECT_FALSE(fs.IsTransitGroup(7));
    fs.route = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}};
    EXPECT_EQ(fs.OptimizeRouteGradientFill(), 2);
    EXPECT_EQ(fs.route, (std::vector<Node>{{0, 0, 0}}));
    fs.route = {{2, 1, 1}, {2, 0, 0}, {2, 1, 0}};
    fs.OptimizeRouteGradientFill();
    EXPECT_EQ(fs.route, (std::vector<Node>{{2, 1, 1}}));
    fs.route = {{2, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    fs.OptimizeRouteGradientFill();
    EXPECT_EQ(fs.route, (std::vector<Node>{{2, 1, 0}}));
    // The tour of a lone group that starts and ends at one end keeps its sewing.
    fs.route = {{2, 0, 0}, {2, 1, 1}, {2, 0, 0}};
    EXPECT_EQ(fs.OptimizeRouteGradientFill(), 0);
    // A transit node between two different groups stays, and is never sewn.
    fs.route = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 1, 1}};
    fs.OptimizeRouteGradientFill();
    EXPECT_EQ(fs.route, (std::vector<Node>{{0, 0, 0}, {1, 1, 0}, {2, 1, 1}}));
}

TEST(FillShapeGradientRoute, TheLastGroupFinishesOnThePreferredSide)
{
    // Three rows, the end point near the left end of the last row: sewing starts right.
    auto fs = Router(Block(3, 0, 40));
    fs->gradientSwitch = true;
    fs->needlePoints = {{41, 0}};
    fs->maxStitchLengths = {40};
    const PointI end = fs->StitchOneGroupNoTuckInPreferedFinish(fs->groups[0], {1, 2}, 1, {41, 0});
    EXPECT_EQ(end, (PointI{0, 2}));
    EXPECT_EQ(fs->needlePoints[1], (PointI{40, 0})); // straight from the needle to the corner
    EXPECT_EQ(fs->needlePoints.back(), (PointI{0, 2}));
    // Arriving nearer the left corner, the first row is sewn from left to right first.
    auto extra = Router(Block(3, 0, 40));
    extra->gradientSwitch = true;
    extra->StitchOneGroupNoTuckInPreferedFinish(extra->groups[0], {1, 2}, 1, {-1, 0});
    const auto& pts = extra->needlePoints;
    ASSERT_GE(pts.size(), 4u);
    EXPECT_EQ(pts[0], (PointI{-1, 0}));
    EXPECT_EQ(pts[1], (PointI{0, 0}));
    EXPECT_EQ(pts[2], (PointI{40, 0}));
    EXPECT_EQ(pts.back(), (PointI{0, 2}));
}

TEST(FillShapeGradientRoute, AColourPassStartsAtTheFirstSewnRowsLeftEnd)
{
    auto fs = Router(Block(6, 10, 60), 13);
    fs->gradientSwitch = true;
    fs->startPoint = {58, 0};
    fs->endPoint = {58, 5};
    fs->centre = {35, 3};
    PointI first{};
    int tie = 0;
    ASSERT_TRUE(fs->StitchGroupsOutside(90, first, tie));
    EXPECT_EQ(tie, 4); // the kind follows 360 - stitch angle: 270
    EXPECT_EQ(fs->needlePoints.front(), first);
    EXPECT_EQ(first, (PointI{38, -22})); // (10, 0) turned by 90 degrees about the centre
    for (double m : fs->maxStitchLengths)
        EXPECT_LE(m, 120);
    FillShape empty;
    PointI untouched{7, 7};
    int kind = 5;
    EXPECT_FALSE(empty.StitchGroupsOutside(0, untouched, kind));
    EXPECT_EQ(untouched, (PointI{7, 7}));
    EXPECT_EQ(kind, 5);
}

TEST(FillShapeGradientRoute, ADensityPassTravelsAlongTheEdges)
{
    auto fs = Router(Block(9, 0, 100), 13);
    fs->gradientSwitch = true;
    fs->travelStep = 2;
    fs->startPoint = {2, 8};
    fs->endPoint = {98, 8};
    fs->StitchGroupsOutside(0);
    const auto& pts = fs->needlePoints;
    ASSERT_GT(pts.size(), 10u);
    EXPECT_EQ(pts.front(), (PointI{2, 8}));
    EXPECT_EQ(pts.back().y, 8);
    EXPECT_TRUE(std::count(fs->maxStitchLengths.begin(), fs->maxStitchLengths.end(), 40.0) > 0);
}
