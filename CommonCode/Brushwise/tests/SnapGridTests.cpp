/*
 * Checks how points snap to the document's grid and to the pixels of its drawn lines. Grid
 * settings become a list of points sorted by x, and an adjustor made from such a list maps a point
 * to a snapped one. Two levels of optional matter: there is no adjustor when the snapping is off
 * or the grid is hidden, and an adjustor can still answer nothing when it finds no point. Where
 * several candidates qualify, list order decides, so the indexed searches are compared with plain
 * scans over the same lists. One more test covers notifications for the trace tolerance.
 */
#include "Brushwise/Application/Document.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Application/SnapGrid.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using CommonTypes::PointF;

namespace {

// The set drops repeats, so its size counts distinct columns and its two ends are the outermost
// ones.
std::set<float> GridColumns(const std::vector<PointF>& points)
{
    std::set<float> out;
    for (const PointF p : points)
        out.insert(p.x);
    return out;
}

std::set<float> GridRows(const std::vector<PointF>& points)
{
    std::set<float> out;
    for (const PointF p : points)
        out.insert(p.y);
    return out;
}

} // namespace

TEST(GridPoints, ColumnsRowsOriginsAndEmptyGrids)
{
    // A size of 100 with 3 divisions gives a spacing of 100 / (3 + 1) = 25. A width of 1000 then
    // takes 40 steps and 41 columns, and a height of 600 takes 24 steps and 25 rows.
    const std::vector<PointF> centred = MakeGridPoints({true, {1000, 600}, 100, 0, 3});
    const std::set<float> columns = GridColumns(centred), rows = GridRows(centred);
    ASSERT_EQ(columns.size(), 41u);
    EXPECT_EQ(*columns.begin(), -500.0f);
    EXPECT_EQ(*columns.rbegin(), 500.0f);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(*rows.begin(), -300.0f);
    EXPECT_EQ(*rows.rbegin(), 300.0f);
    // The origin's row and column come twice; sorting by x alone leaves some twins apart.
    std::set<std::pair<float, float>> distinct;
    for (const PointF q : centred)
        distinct.insert({q.x, q.y});
    EXPECT_EQ(distinct.size(), 41u * 25u);
    // The bound is 1025 + 41 + 25 = 1091, while a full second copy of the origin's row and column
    // would make 42 * 26 = 1092 points. Some twins must therefore have been dropped.
    EXPECT_LT(centred.size(), 41u * 25u + 41u + 25u);
    EXPECT_TRUE(std::is_sorted(centred.begin(), centred.end(), [](PointF a, PointF b) { return a.x < b.x; }));

    // Origin 1 counts from the left edge instead of the centre: a width of 1010 starts at -505,
    // and 40 steps of 25 reach 495. The next column, 520, would lie past the right edge at 505.
    const std::set<float> topLeft = GridColumns(MakeGridPoints({true, {1010, 600}, 100, 1, 3}));
    EXPECT_EQ(*topLeft.begin(), -505.0f);
    EXPECT_EQ(*topLeft.rbegin(), 495.0f);
    EXPECT_EQ(topLeft.size(), 41u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        GridSettingsForPoints grid;
    };
    // Settings that cannot be used give an empty list, not an adjusted grid. In the first row the
    // spacing is 0.002 / (8 + 1), about 0.0002. In the last, 1,000,000 / 0.01 would mean 100
    // million columns and as many rows, so the size has to be judged before points are made.
    const Case none[] = {
        {"spacing below 0.001", {true, {1000, 600}, 0.002f, 0, 8}},
        {"divisions 9", {true, {1000, 600}, 100, 0, 9}},
        {"divisions 255", {true, {1000, 600}, 100, 0, 255}},
        {"hidden", {false, {1000, 600}, 100, 0, 3}},
        {"size 0", {true, {1000, 600}, 0, 0, 3}},
        {"negative size", {true, {1000, 600}, -100, 0, 3}},
        {"NaN size", {true, {1000, 600}, nan, 0, 3}},
        {"document 0 x 0", {true, {0, 0}, 100, 0, 3}},
        {"negative document", {true, {-1000, 600}, 100, 0, 3}},
        {"a document of 2^31 - 1 past the largest grid", {true, {2147483647, 2147483647}, 100, 0, 3}},
        {"a spacing too small for its document", {true, {1000000, 1000000}, 0.01f, 0, 0}},
    };
    for (const Case& c : none)
        EXPECT_TRUE(MakeGridPoints(c.grid).empty()) << c.what;
    // Size 1e30 leaves the origin's row and column alone.
    EXPECT_EQ(MakeGridPoints({true, {1000, 600}, 1e30f, 0, 3}), (std::vector<PointF>{{0, 0}}));
}

TEST(GridSnap, TheFacetsAdjustorsFollowTheSettingsWhenMade)
{
    const auto d = MakeDocument();
    IProperties& p = d->Properties();
    p.SetDocumentSize({1000, 600});
    p.SetGridSize(100);
    p.SetGridDivisions(3);
    p.SetGridOrigin(static_cast<IProperties::GridOrigin>(0));
    EXPECT_FALSE(p.MakeSnapToGridAdjustor());
    p.SetSnapToGrid(true);
    const optional<SnapAdjustor> snap = p.MakeSnapToGridAdjustor();
    ASSERT_TRUE(snap);
    // With a spacing of 25, 12 is just under half a step and goes to 0.
    EXPECT_EQ((*snap)({12, -10}), SnapResult(std::pair{PointF{0, 0}, ESnapType::GridPoint}));
    // Grid snapping has no reach limit: a point far outside the document goes to the nearest
    // corner of the grid.
    EXPECT_EQ((*snap)({1e6f, 1e6f}), SnapResult(std::pair{PointF{500, 300}, ESnapType::GridPoint}));
    // -488 is 12 from -500 and 13 from -475; 290 is 10 from 300 and 15 from 275.
    EXPECT_EQ((*snap)({-488, 290}), SnapResult(std::pair{PointF{-500, 300}, ESnapType::GridPoint}));

    // An adjustor keeps its points; a new one sees the new grid.
    p.SetGridSize(200);
    EXPECT_EQ((*snap)({40, 0})->first, (PointF{50, 0}));
    // The old spacing of 25 and the new one of 50 both take 40 to 50. The step to 0 divisions
    // below tells them apart: the spacing becomes 200, and 40 is then nearer to 0.
    EXPECT_EQ((*p.MakeSnapToGridAdjustor())({40, 0})->first, (PointF{50, 0}));
    p.SetGridDivisions(0);
    EXPECT_EQ((*p.MakeSnapToGridAdjustor())({40, 0})->first, (PointF{0, 0}));
    p.SetGridDivisions(9);
    // An unusable division count still yields an adjustor, but one over an empty grid that answers
    // nothing. Hiding the grid, further down, yields no adjustor at all.
    EXPECT_FALSE((*p.MakeSnapToGridAdjustor())({40, 0}));

    p.SetGridDivisions(3);
    p.SetGridSize(100);
    p.SetGridIsVisible(false);
    EXPECT_FALSE(p.MakeSnapToGridAdjustor());
    EXPECT_FALSE(p.MakeSnapToGridAlongLineAdjustor(0, 0, 10, 10));
}

TEST(GridSnap, AlongALineOnlyPixelsOnAColumnOrRow)
{
    const std::vector<PointF> grid = MakeGridPoints({true, {1000, 600}, 100, 0, 3});
    struct Case {
        std::int32_t x1, y1, x2, y2;
        std::size_t candidates;
    };
    // At y = 7, on no row, only the 9 columns from -100 to 100 count; at y = 0 the line runs along
    // a row and all 201 pixels do. The steep line has 17 pixels on column 0, one of them also on
    // row -25, and 3 more on rows 0, 25 and 50, which makes 20. The last line would have 2^32
    // pixels on row 0 and must give none.
    for (const Case& c : {Case{-100, 7, 100, 7, 9}, Case{-100, 0, 100, 0, 201}, Case{100, 7, -100, 7, 9},
                          Case{3, 3, 3, 3, 0}, Case{25, 3, 25, 3, 1}, Case{0, -40, 3, 60, 20},
                          Case{-2147483647 - 1, 0, 2147483647, 0, 0}}) {
        const std::vector<PointF> found = GridCandidatesAlongLine(grid, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(found.size(), c.candidates) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // Holds for the line drawn from right to left too, so the order of the end points does not
        // change the order of the list.
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](PointF a, PointF b) { return a.x < b.x; }));
    }
    EXPECT_EQ(GridCandidatesAlongLine(grid, -100, 7, 100, 7).front(), (PointF{-100, 7}));

    const auto d = MakeDocument();
    d->Properties().SetDocumentSize({1000, 600});
    d->Properties().SetSnapToGrid(true);
    d->Properties().SetGridDivisions(3);
    d->Properties().SetGridOrigin(static_cast<IProperties::GridOrigin>(0));
    const optional<SnapAdjustor> along = d->Properties().MakeSnapToGridAlongLineAdjustor(-100, 7, 100, 7);
    ASSERT_TRUE(along);
    // The answer stays on the line: y is 7, which is no grid row, even though the asked point is
    // at y = 40.
    EXPECT_EQ((*along)({-60, 40}), SnapResult(std::pair{PointF{-50, 7}, ESnapType::GridPoint}));
    EXPECT_FALSE((*d->Properties().MakeSnapToGridAlongLineAdjustor(3, 3, 3, 3))({0, 0}));
}

TEST(TraceTolerance, ExactlyOneNotificationForANewValue)
{
    const auto d = MakeDocument();
    int sender = 0;
    std::vector<std::pair<DocumentChangeFlags, void*>> seen;
    // The observer list is global and the lambda refers to locals of this test, so it has to be
    // removed before they go out of scope.
    const int id = g_ntfyDocumentDidChange.AddObserver(
        [&](IDocument*, const DocumentChangeFlags& f, void* s) { seen.emplace_back(f, s); });
    // Setting the value already held must stay silent, as must the second 25 below; only the first
    // 25 is a change.
    d->Properties().SetTraceTolerance(d->Properties().GetTraceTolerance(), &sender);
    d->Properties().SetTraceTolerance(25, &sender);
    d->Properties().SetTraceTolerance(25, &sender);
    g_ntfyDocumentDidChange.RemoveObserver(id);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, DocumentChangeFlags({EDocumentChangeFlag::TraceTolerance}));
    EXPECT_EQ(seen[0].second, &sender);
    EXPECT_EQ(d->Properties().GetTraceTolerance(), 25);
}

TEST(LineSnap, PixelsOfTheDrawingLeftOutNodesAndFarPaths)
{
    const auto d = MakeDocument();
    d->RootNode().Set(TestSupport::DrawTreeParser("{ c(0,0 10,0) G { c(0,20 0,30) } }").Root());
    IProperties& p = d->Properties();
    EXPECT_FALSE(p.MakeSnapToLineAdjustor(2, {}));
    p.SetSnapToLine(true);
    const optional<SnapAdjustor> line = p.MakeSnapToLineAdjustor(2, {});
    ASSERT_TRUE(line);
    // The first pixel in list order within reach, not the nearest.
    EXPECT_EQ((*line)({4.4f, 1.5f}), SnapResult(std::pair{PointF{4, 0}, ESnapType::Line}));
    // With a reach of 2, (0, 24) is about 2.24 away and out. (0, 25), at about 1.41, comes first
    // in the list and wins over (0, 26), which is nearer at a distance of 1.
    EXPECT_EQ((*line)({1, 26}), SnapResult(std::pair{PointF{0, 25}, ESnapType::Line}));
    EXPECT_FALSE((*line)({5, 10}));

    // The node being drawn never attracts, nor do the other 10,000 left out.
    CNode& inner = *d->RootNode().GetAsNode()->Children()[1]->Children()[0];
    std::set<const CNode*> leaveOut{&inner};
    // These groups are not in the tree. Owning them here keeps their addresses valid and distinct
    // while the set holds them.
    std::vector<std::unique_ptr<CGroup>> strangers(10000);
    for (auto& s : strangers) {
        s = std::make_unique<CGroup>();
        leaveOut.insert(s.get());
    }
    // With the inner path left out, the nearest remaining line is the one at y = 0, 26 units away,
    // so the same point that snapped before now gets no answer.
    EXPECT_FALSE((*p.MakeSnapToLineAdjustor(2, leaveOut))({1, 26}));

    // A line within reach wins over the grid; without one the grid answers.
    p.SetSnapToGrid(true);
    const optional<SnapAdjustor> both = p.MakeSnapToLineOrGridAdjustor(2, {});
    EXPECT_EQ((*both)({4.4f, 1.5f})->second, ESnapType::Line);
    EXPECT_EQ((*both)({60, 60}), SnapResult(std::pair{PointF{50, 50}, ESnapType::GridPoint}));
    p.SetSnapToLine(false);
    // The same point that went to the line now goes to the grid, because turning line snapping off
    // removes the lines from the combined adjustor.
    EXPECT_EQ((*p.MakeSnapToLineOrGridAdjustor(2, {}))({4.4f, 1.5f})->second, ESnapType::GridPoint);
}

TEST(LineSnap, PathsAtHugeOrNaNCoordinatesGiveNoPixels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float far : {1e30f, nan, -1e30f}) {
        auto root = TestSupport::DrawTreeParser("{ c(0,0 10,0) c(0,50 10,50) }").Root();
        auto& wild = static_cast<CQorCurvePath&>(*root->GetChild(1));
        const PointF pts[] = {{0, 50}, {far, 50}};
        const int corners[] = {1, 1};
        wild.AddCurve(pts, corners, 2);
        // The wild path still has its ordinary curve from (0, 50) to (10, 50), but one bad curve
        // drops the whole path. What remains is the first path's 11 pixels, x from 0 to 10 at y =
        // 0.
        const std::vector<PointF> pixels = CollectLinePixels(*root, {});
        EXPECT_EQ(pixels.size(), 11u) << far;
        for (const PointF q : pixels)
            EXPECT_EQ(q.y, 0.0f) << far;
    }
}

TEST(SnapSearch, IndexedSearchesAnswerAsThePlainScans)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The fixed seed repeats the same points on each run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937 random(267);
    std::uniform_int_distribution<int> coordinate(-300, 300);
    std::uniform_real_distribution<float> offset(-40.0f, 40.0f);
    // Repeated pixels, as the lines' joints give them, and whole-unit pixels far out.
    std::vector<PointF> pixels;
    for (int i = 0; i < 3000; ++i)
        pixels.push_back({float(coordinate(random)), float(coordinate(random))});
    pixels.insert(pixels.end(), pixels.begin(), pixels.begin() + 500);
    pixels.push_back({999999, -999999});
    // (999990, -999990) is about 12.7 from the lone far pixel, so a reach of 37.5 finds it and one
    // of 5 does not. The NaN and infinite points must get the plain scan's answer as well.
    std::vector<PointF> asks = {{0, 0}, {999990, -999990}, {nan, 0}, {0, inf}, {-1e30f, 5}, {0.5f, 0.5f}};
    for (int i = 0; i < 400; ++i)
        asks.push_back({float(coordinate(random)) + offset(random) * 0.1f, float(coordinate(random)) + offset(random)});
    for (const float threshold : {0.0f, 0.5f, 1.0f, 2.0f, 5.0f, 37.5f, 1e30f, inf, nan, -1.0f}) {
        // The index is built for one reach, so each threshold needs its own, and the plain scan
        // must be given the same value. A reach of 0, NaN or below 0 is held to the scan's result
        // too.
        const LinePixelIndex index(pixels, threshold);
        for (const PointF p : asks)
            ASSERT_EQ(index.FirstWithin(p), FirstLinePixelWithin(pixels, p, threshold))
                << threshold << " at " << p.x << "," << p.y;
    }

    for (const std::uint32_t origin : {0u, 1u}) {
        GridSettingsForPoints g;
        g.documentSize = {1000, 600};
        g.gridSize = 30;
        g.origin = origin;
        // The spacing is 30 / (2 + 1) = 10, so (5, 5) is equally far from four grid points.
        g.divisions = 2;
        const std::vector<PointF> grid = MakeGridPoints(g);
        ASSERT_FALSE(grid.empty());
        // Halfway between grid points ties; the first in list order must win in both.
        std::vector<PointF> gridAsks = {{5, 5}, {7.5f, 7.5f}, {-2.5f, 0}, {1e9f, -1e9f}, {nan, nan}, {inf, 0}};
        for (int i = 0; i < 400; ++i)
            gridAsks.push_back({offset(random) * 15, offset(random) * 10});
        // A slanted line gives an uneven list, unlike the full grid, so the index is also tried on
        // points without regular spacing.
        const std::vector<PointF> alongLine = GridCandidatesAlongLine(grid, -400, -250, 380, 290);
        ASSERT_FALSE(alongLine.empty());
        for (const std::vector<PointF>* list : {&grid, &alongLine}) {
            const GridPointIndex index(*list);
            for (const PointF p : gridAsks)
                ASSERT_EQ(index.Nearest(p), NearestGridPoint(*list, p)) << p.x << "," << p.y;
        }
    }
    EXPECT_FALSE(GridPointIndex({}).Nearest({0, 0}));
}

TEST(LineSnap, StraightPiecesAndABoundedPixelCount)
{
    // A corner Bezier path is straight pieces.
    auto root = std::make_unique<CRoot>();
    auto polyline = std::shared_ptr<CBezierPath>(MakeBezierPath());
    // All three points are corners, so the path must run straight through (5, 0) and (10, 5); a
    // rounded curve would miss these pixels.
    polyline->AddSplitUpCurve(std::vector<PointF>{{0, 0}, {10, 0}, {10, 10}},
                              std::vector<StatesCornerNonCorner>{Corner, Corner, Corner});
    root->ChildAdd(polyline);
    const std::vector<PointF> pixels = CollectLinePixels(*root, {});
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), PointF{10, 5}), pixels.end());
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), PointF{5, 0}), pixels.end());

    // Lines across the whole coordinate range: the first are kept, the list stays bounded.
    auto wide = std::make_unique<CRoot>();
    // Each line covers 1,999,999 pixels, from -999999 to 999999, so twelve would come to nearly 24
    // million without a limit.
    for (int i = 0; i < 12; ++i) {
        auto line = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
        const PointF ends[] = {{-999999, float(i)}, {999999, float(i)}};
        const int corners[] = {1, 1};
        line->AddCurve(ends, corners, 2);
        wide->ChildAdd(line);
    }
    const std::vector<PointF> many = CollectLinePixels(*wide, {});
    EXPECT_LE(many.size(), kLineSnapLargestPixelCount);
    // The limit must leave room for at least one full line, and the check on the first pixel shows
    // that the list starts with the first line added.
    ASSERT_GE(many.size(), 1999999u);
    EXPECT_EQ(many.front(), (PointF{-999999, 0}));
}
