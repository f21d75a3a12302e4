#include "CanFileManager/CreateStitches/SatinArea/SatinAreaDLG.h"
#include "CanFileManager/CreateStitches/SatinArea-Impl.h"
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Triangulate.h"
#include "SatinAreaShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ShapeListObjects;

namespace {

constexpr double kPi = 3.141592653589793;

// Angles of whole scale units, so smoothedAngles holds them unchanged outside the window.
CSatinAreaDLG WithAngles(const std::vector<int>& units)
{
    std::vector<double> angles;
    for (int u : units)
        angles.push_back(u / 15.0);
    CSatinAreaDLG dlg;
    dlg.SmoothPossibleAngles(angles, 0, 15.0);
    return dlg;
}

} // namespace

TEST(SatinAreaDLG, FanLineBisectsItsEdges)
{
    // Corner 0 with edges to 1 (along x) and to 2 (along y), both 100 long.
    const PointI p[] = {{0, 0}, {100, 0}, {0, 100}, {-100, 0}};
    const std::vector<std::pair<int, int>> edges{{0, 1}, {0, 2}, {0, 3}};
    PointI start, end;
    int first = 0, pivot = 0;
    const double angle = CSatinAreaDLG::HandleSwapSide(edges, p, first, 2, pivot, CSatinAreaDLG::kNoPreviousAngle,
                                                       start, end);
    EXPECT_EQ(start, (PointI{0, 0}));
    EXPECT_EQ(end, (PointI{71, 71}));
    EXPECT_NEAR(angle, kPi / 4, 1e-12);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(pivot, 2);

    // Opposite edges cancel: the previous angle carries over.
    first = 0;
    pivot = 0;
    const std::vector<std::pair<int, int>> opposite{{0, 1}, {0, 3}};
    EXPECT_EQ(CSatinAreaDLG::HandleSwapSide(opposite, p, first, 2, pivot, 0.5, start, end), 0.5);
    EXPECT_EQ(start, end);

    // Edges sharing their second corner: the line ends at that corner.
    first = 0;
    pivot = 0;
    const std::vector<std::pair<int, int>> shared{{1, 0}, {2, 0}};
    CSatinAreaDLG::HandleSwapSide(shared, p, first, 2, pivot, CSatinAreaDLG::kNoPreviousAngle, start, end);
    EXPECT_EQ(end, (PointI{0, 0}));
    EXPECT_EQ(start, (PointI{71, 71}));
}

TEST(SatinAreaDLG, AnglesUnwrapTowardThePreviousOne)
{
    // From (0,0) toward (-100, 14): atan2 about 3.0; after -3.0 it comes back as 3.0 - 2 pi.
    const PointI p[] = {{0, 0}, {-100, 14}, {-100, 14}};
    const std::vector<std::pair<int, int>> edges{{0, 1}, {0, 2}};
    PointI start, end;
    int first = 0, pivot = 0;
    const double angle = CSatinAreaDLG::HandleSwapSide(edges, p, first, 2, pivot, -3.0, start, end);
    EXPECT_NEAR(angle, std::atan2(14.0, -100.0) - 2 * kPi, 1e-12);
}

TEST(SatinAreaDLG, SmoothingKeepsTheEndsOfTheSequence)
{
    CSatinAreaDLG dlg;
    dlg.SmoothPossibleAngles({0, 0, 0, 1, 0, 0, 0}, 3, 15.0);
    const double w[] = {std::exp(-3.0), std::exp(-2.0), std::exp(-1.0), 1, std::exp(-1.0), std::exp(-2.0),
                        std::exp(-3.0)};
    double total = 0;
    for (double x : w)
        total += x;
    EXPECT_EQ(dlg.SmoothedAngles(), (std::vector<int>{0, 0, 0, int(std::lround(15 / total)), 0, 0, 0}));
    dlg.SmoothPossibleAngles({1, 1, 1, 1, 1, 1}, 3, 15.0);
    EXPECT_EQ(dlg.SmoothedAngles(), std::vector<int>(6, 15));
}

TEST(SatinAreaDLG, TurningPointsMergeByAngleAndDistance)
{
    struct Case {
        std::vector<int> units; // smoothed angle per candidate line
        std::vector<int> turning, expected;
    };
    std::vector<int> flat(40, 0);
    auto with = [&](std::vector<std::pair<int, int>> set) {
        auto u = flat;
        for (auto [i, v] : set)
            u[size_t(i)] = v;
        return u;
    };
    const Case cases[] = {
        // Equal angles merge at once into the middle: 10 and 15 give 13 (whose angle is kept equal).
        {with({{10, 20}, {13, 20}, {15, 20}, {30, 40}}), {0, 10, 15, 30}, {0, 13, 30}},
        // 4 units apart merge only within 11 lines.
        {with({{10, 20}, {12, 22}, {14, 24}, {35, 40}}), {0, 10, 14, 35}, {0, 12, 35}},
        {with({{0, 0}, {10, 20}, {22, 24}, {35, 40}}), {0, 10, 22, 35}, {0, 10, 22, 35}},
        // 5 units never merge.
        {with({{0, 0}, {10, 20}, {11, 25}, {35, 40}}), {0, 10, 11, 35}, {0, 10, 11, 35}},
        // Two points stay however close.
        {with({{0, 0}, {1, 0}}), {0, 1}, {0, 1}},
        // Repeated merging stops at two points.
        {flat, {0, 5, 10, 15}, {6, 15}},
    };
    for (const Case& c : cases) {
        const CSatinAreaDLG dlg = WithAngles(c.units);
        auto turning = c.turning;
        dlg.RemoveInsignificantTurningPoints(turning);
        EXPECT_EQ(turning, c.expected) << testing::PrintToString(c.turning);
    }
}

namespace {

// 5 mm wide along a sine wave.
std::vector<PointI> Wave() { return SatinAreaShapes::Wave(800, 200, 25, 25); }

std::unique_ptr<SSatinArea> AreaOf(const std::vector<PointI>& pts)
{
    const std::vector<ECurvePointType> types(pts.size(), ECurvePointType::CornerPoint);
    return std::make_unique<SSatinArea>(pts.data(), types.data(), int32_t(pts.size()));
}

} // namespace

TEST(SatinAreaDLG, TrianglesLinkedAndRoutedThroughABand)
{
    // A 2 x 1 grid of squares, each cut in two: a strip of four triangles.
    const PointI p[] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}};
    std::vector<CSatinAreaDLG::CTriangleEx> t(4);
    const int corners[4][3] = {{0, 1, 5}, {1, 4, 5}, {1, 2, 4}, {2, 3, 4}};
    for (int i = 0; i < 4; ++i)
        std::copy(corners[i], corners[i] + 3, t[size_t(i)].corner);
    CSatinAreaDLG::GetTriangleDivivirivity(t);
    EXPECT_EQ(t[0].neighbourCount, 1);
    EXPECT_EQ(t[1].neighbourCount, 2);
    EXPECT_EQ(t[3].neighbourCount, 1);
    EXPECT_EQ(CSatinAreaDLG::GetLargestUnconnectedChunk(t), 0);
    std::vector<int> route;
    CSatinAreaDLG::GetLongestRoute(t, route);
    ASSERT_EQ(route.size(), 4u);
    EXPECT_TRUE((route == std::vector<int>{0, 1, 2, 3}) || (route == std::vector<int>{3, 2, 1, 0}));
    (void)p;

    // Cut apart into two parts of two triangles: the second part counts.
    CSatinAreaDLG::RemoveTriangleDivivirion(t, 1, 2);
    CSatinAreaDLG::RemoveTriangleDivivirion(t, 2, 1);
    EXPECT_EQ(CSatinAreaDLG::GetLargestUnconnectedChunk(t), 2);

    std::pair<int, int> shared;
    EXPECT_TRUE(CSatinAreaDLG::ShareAnEdge(t[0], t[1], shared));
    EXPECT_EQ(shared, (std::pair<int, int>{1, 5}));
    EXPECT_FALSE(CSatinAreaDLG::ShareAnEdge(t[0], t[3], shared));
    EXPECT_TRUE(CSatinAreaDLG::PtInCircle(0, 0, 5, {3, 4}));
    EXPECT_FALSE(CSatinAreaDLG::PtInCircle(0, 0, 5, {4, 4}));
}

TEST(SatinAreaDLG, PicksWithoutCornersOrTurningPointsAndMerging)
{
    // A steady angle: no corner, no turning point; the picks are 1 and n - 2.
    CSatinAreaDLG dlg = WithAngles(std::vector<int>(20, 3));
    std::vector<int> picks;
    dlg.ExtractLinesForSharpCorners(picks);
    dlg.ExtractLinesForTurningPoints(picks);
    EXPECT_TRUE(picks.empty());
    // A turn of 30 units over 7 lines is a sharp corner.
    std::vector<int> turn(30, 0);
    for (int i = 10; i < 30; ++i)
        turn[size_t(i)] = std::min(5 * (i - 9), 35);
    CSatinAreaDLG corner = WithAngles(turn);
    corner.ExtractLinesForSharpCorners(picks);
    EXPECT_EQ(picks, (std::vector<int>{10, 17}));
    EXPECT_EQ(CSatinAreaDLG::GetClosestDistance({{0, 0}, {10, 0}}, {{13, 4}, {50, 50}}), 5.0);
}

// The generator on real outlines: every line it keeps crosses the area from one side
// of the outline to the other, and the area then stitches.
TEST(SatinAreaDLG, GeneratedLinesCrossTheOutlineTwice)
{
    const std::vector<PointI> rectangle{{0, 0}, {600, 0}, {600, 60}, {0, 60}};
    const std::vector<PointI> ell = SatinAreaShapes::LShape();
    for (const auto& outline : {rectangle, ell, Wave()}) {
        SCOPED_TRACE(outline.size());
        auto area = AreaOf(outline);
        EXPECT_TRUE(area->GenerateDirectionLines());
        const auto& lines = area->State().Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(area->State().AreDirectionLinesOK());
        CSatinArea_Data* data = area->State().PixelLine();
        ASSERT_NE(data, nullptr);
        size_t across = 0;
        for (const auto& l : lines) {
            const PointI a = data->GetEdgePoint(l.index1, l.fraction1), b = data->GetEdgePoint(l.index2, l.fraction2);
            int32_t pixel = 0;
            EXPECT_EQ(data->GetClosestPointToPixelLine(a, pixel), 0);
            EXPECT_EQ(data->GetClosestPointToPixelLine(b, pixel), 0);
            // A candidate hugging the outline at a tip is walked onto the outline beside
            // it: a short line along the cap, which the stitcher takes as a cap rung.
            if (std::hypot(double(a.x) - b.x, double(a.y) - b.y) < 10)
                continue;
            ++across;
            // Pulled 5 % past both ends, the line meets the outline near each end only.
            const PointI pa{a.x + (a.x - b.x) / 20, a.y + (a.y - b.y) / 20};
            const PointI pb{b.x + (b.x - a.x) / 20, b.y + (b.y - a.y) / 20};
            std::vector<PointI> crossings;
            EXPECT_EQ(data->GetPolygonIntersects(pa, pb, crossings), 2) << a.x << ',' << a.y << ' ' << b.x << ',' << b.y;
        }
        EXPECT_GE(across + 1, lines.size());
        std::vector<std::vector<PointI>> runs;
        const std::vector<int32_t> types(outline.size(), 1);
        CSatinArea_StitchShape(runs, outline.data(), types.data(), int32_t(outline.size()), *area, lines, {}, false);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_GT(runs.back().size(), 100u);
    }
}

TEST(SatinAreaDLG, UnusableOutlinesLeaveTheLinesAndTheFallbacksFindOne)
{
    auto area = AreaOf({{0, 0}, {600, 0}, {600, 60}, {0, 60}});
    area->AddDirectionLine(0.5, 2.5);
    const std::vector<PointI> bad{{0, 0}, {10, 0}, {10, 10}};
    const std::vector<ECurvePointType> unsupported(3, ECurvePointType(6));
    MyObjPtsWithCorners store;
    store.points = bad;
    store.types = unsupported;
    area->Shape()->SetOutline(store);
    EXPECT_FALSE(area->GenerateDirectionLines());
    EXPECT_EQ(area->State().Lines().size(), 1u);

    // A Bézier outline (in, node, out triples) is flattened first.
    const std::vector<PointI> triples{{0, 0},   {0, 0},   {300, 0},  {300, 0},  {600, 0},  {600, 30},
                                      {600, 30}, {600, 60}, {300, 60}, {300, 60}, {0, 60},   {0, 30}};
    const std::vector<ECurvePointType> bezierTypes(triples.size(), ECurvePointType(2));
    SSatinArea bezier(triples.data(), bezierTypes.data(), int32_t(triples.size()));
    EXPECT_TRUE(bezier.GenerateDirectionLines());
    EXPECT_GE(bezier.State().Lines().size(), 2u);

    // A figure of eight touches itself: the triangulation refuses it and the tracing
    // path or the fallbacks still lay lines.
    auto eight = AreaOf({{0, 0}, {100, 100}, {200, 0}, {200, 100}, {100, 0}, {0, 100}});
    eight->GenerateDirectionLines();
    EXPECT_GE(eight->State().Lines().size(), 1u);
}

// The generator's triangulation of an outline's pixel polygon covers it exactly.
TEST(SatinAreaDLG, TriangulatedPixelPolygonKeepsItsArea)
{
    for (const auto& outline : {Wave(), SatinAreaShapes::LShape()}) {
        const std::vector<int32_t> types(outline.size(), 1);
        const std::vector<PointI> polygon =
            QorSoftware::Maths::QorCurveToPixels(outline.data(), types.data(), int(outline.size()));
        QorSoftware::Maths::CTriangulate t;
        const int n = int(polygon.size());
        ASSERT_TRUE(t.InitializePoints(1, &n, polygon.data(), false));
        ASSERT_TRUE(t.Triangulate());
        t.FilterTriangulation();
        ASSERT_NE(t.CheckAndFixTriangulation(2), 0);
        double sum = 0;
        for (int i = 0; i < t.GetNumberOfTriangles(); ++i) {
            const auto& tri = t.GetTriangles()[i];
            const PointI a = polygon[size_t(tri.v[0])], b = polygon[size_t(tri.v[1])], c = polygon[size_t(tri.v[2])];
            sum += std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2;
        }
        EXPECT_NEAR(sum, QorSoftware::Maths::AreaOfPolygon(polygon.data(), unsigned(n), true), 1.0);
    }
}

// A straight strip of squares, each cut in two: the lines across it stand upright about
// 1.5 units apart, and with no corner or turning point the picks are the second, the
// last but one and, for the long stretch between, one in the middle.
TEST(SatinAreaDLG, LinesAcrossAStraightRoute)
{
    constexpr int kSquares = 20;
    std::vector<PointI> points;
    for (int i = 0; i <= kSquares; ++i) {
        points.push_back({10 * i, 0});
        points.push_back({10 * i, 30});
    }
    std::vector<CSatinAreaDLG::CTriangleEx> triangles;
    for (int i = 0; i < kSquares; ++i) {
        const int a = 2 * i, d = 2 * i + 1, b = 2 * i + 2, c = 2 * i + 3;
        CSatinAreaDLG::CTriangleEx lower, upper;
        const int first[3] = {a, b, d}, second[3] = {b, c, d};
        std::copy(first, first + 3, lower.corner);
        std::copy(second, second + 3, upper.corner);
        triangles.push_back(lower);
        triangles.push_back(upper);
    }
    std::vector<const CSatinAreaDLG::CTriangleEx*> route;
    for (const auto& t : triangles)
        route.push_back(&t);
    CSatinAreaDLG dlg;
    dlg.GetAnglesAndLinesFromTriangulateRoute(route, points.data());
    const auto& lines = dlg.CandidateLines();
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines.size(), dlg.SmoothedAngles().size());
    for (size_t i = 1; i < lines.size(); ++i) {
        const double step = std::min(std::hypot(double(lines[i].first.x) - lines[i - 1].first.x,
                                                double(lines[i].first.y) - lines[i - 1].first.y),
                                     std::hypot(double(lines[i].second.x) - lines[i - 1].second.x,
                                                double(lines[i].second.y) - lines[i - 1].second.y));
        EXPECT_LE(step, 2.0) << i; // 1.5 apart, rounded to whole units
    }
    std::vector<int> picks;
    dlg.GetSignificantDirectionLines(picks);
    const int n = int(lines.size());
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks.front(), 1);
    EXPECT_EQ(picks.back(), n - 2);
    EXPECT_NEAR(picks[1], n / 2, 2);

    // Picks at most 4 lines apart on parallel lines merge: into the first pick, into
    // their middle, into the last pick.
    std::vector<int> close{10, 12, 40, 43, 46, 80, 82};
    dlg.MergeCloseIndices(close);
    EXPECT_EQ(close, (std::vector<int>{10, 41, 46, 82}));
}
