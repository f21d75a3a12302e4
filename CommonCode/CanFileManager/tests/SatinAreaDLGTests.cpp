#include "CanFileManager/CreateStitches/SatinArea/SatinAreaDLG.h"

#include <gtest/gtest.h>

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
