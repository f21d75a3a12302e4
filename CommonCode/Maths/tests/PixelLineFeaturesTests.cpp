/*
 * Checks two tools for pixel lines. The first works on arrays of angles: it writes tangent angles
 * into an array the caller has sized, and removes jumps of a whole turn, smooths, or turns angles
 * into curvature in place. The second finds the point nearest to a query under an approximate
 * integer distance, and is compared with plain full scans. Which of several equally near points is
 * returned is part of what the lookup tests fix. Random data comes from generators with fixed
 * seeds.
 */
#include "Maths/FastPixelLookup.h"
#include "Maths/PixelLineFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;

TEST(PixelLineFeatures, TangentAnglesOfShortAndStraightLines)
{
    CArray_MFC<double> out;
    // The caller has to size the output; the function refuses an array shorter than the line.
    out.SetSize(3);
    // The steps point at 0 and at pi/4 = 0.78539..., which is cut to 7853 ten-thousandths. The
    // mean is 0.39265.
    const PointI corner[] = {{0, 0}, {1, 0}, {2, 1}};
    ASSERT_TRUE(PixelLineFeatures::GetCurveTangentAngles(corner, 3, out));
    // Middle point: mean of 0 and pi/4, each quantised to 1/10000 rad first.
    EXPECT_DOUBLE_EQ(out[1], (0 + 7853) / 2.0 / 10000.0);

    const PointI single[] = {{4, 4}};
    // A single point has no direction, so this fails, while a count of 0 asks for nothing and
    // succeeds.
    EXPECT_FALSE(PixelLineFeatures::GetCurveTangentAngles(single, 1, out));
    EXPECT_TRUE(PixelLineFeatures::GetCurveTangentAngles(single, 0, out));

    std::vector<PointI> right, left;
    for (int i = 0; i < 30; ++i) {
        right.push_back({i, 5});
        left.push_back({-i, 5});
    }
    out.SetSize(30);
    ASSERT_TRUE(PixelLineFeatures::GetCurveTangentAngles(right.data(), 30, out));
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(out[i], 0.0) << i;
    // Leftward steps have the angle pi, which is cut to 3.1415 and not rounded to 3.1416.
    ASSERT_TRUE(PixelLineFeatures::GetCurveTangentAngles(left.data(), 30, out));
    for (int i = 0; i < 30; ++i)
        EXPECT_DOUBLE_EQ(out[i], 3.1415) << i;
}

TEST(PixelLineFeatures, TangentAnglesRefuseTooSmallOutput)
{
    CArray_MFC<double> out;
    out.SetSize(2);
    const PointI line[] = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(PixelLineFeatures::GetCurveTangentAngles(line, 3, out));
}

TEST(PixelLineFeatures, MakeAngleContinuousRemovesWholeTurns)
{
    // Four values come back unchanged even though they jump by about a whole turn; the same start
    // with a fifth value is corrected below.
    double four[] = {3.0, -3.0, 3.1, -3.1};
    PixelLineFeatures::MakeAngleContinuous(four, 4);
    EXPECT_EQ(four[1], -3.0);

    double five[] = {3.0, -3.0, 3.1, -3.1, 3.0};
    PixelLineFeatures::MakeAngleContinuous(five, 5);
    // -3.0 and -3.1 each gain 2 pi, giving 3.2832 and 3.1832, so no neighbours differ by more than
    // half a turn.
    const double expected[] = {3.0, 3.2832, 3.1, 3.1832, 3.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(five[i], expected[i], 5e-5) << i;

    // These values have no jumps but lie more than a turn from 0, so the whole run moves down by 2
    // pi and keeps its steps.
    double wrapped[] = {7.0, 7.1, 7.2, 7.3, 7.4};
    PixelLineFeatures::MakeAngleContinuous(wrapped, 5);
    EXPECT_NEAR(wrapped[0], 7.0 - 6.283185307179586, 1e-12);
    EXPECT_NEAR(wrapped[4], 7.4 - 6.283185307179586, 1e-12);
}

TEST(PixelLineFeatures, FilterAveragesNeighboursOnly)
{
    // Both end values stay as they are. Each inner value becomes the mean of its neighbours and
    // does not count itself.
    double four[] = {0.0, 4.0, 8.0, 12.0};
    PixelLineFeatures::ApplyFilter(four, 4, 1);
    EXPECT_EQ(four[0], 0.0);
    EXPECT_EQ(four[1], 4.0);  // (0 + 8) / 2
    EXPECT_EQ(four[2], 8.0);  // (12 + 4) / 2
    EXPECT_EQ(four[3], 12.0);

    // The middle element has two neighbours on each side, so it becomes (1 + 2 + 3 + 6) / 4 = 3
    // and the 100 drops out. Elements 1 and 3 use one neighbour on each side: (1 + 100) / 2 and
    // (100 + 6) / 2.
    double five[] = {1.0, 2.0, 100.0, 3.0, 6.0};
    PixelLineFeatures::ApplyFilter(five, 5, 1);
    EXPECT_EQ(five[2], 3.0);
    EXPECT_EQ(five[1], 50.5);
    EXPECT_EQ(five[3], 53.0);

    // Passes read the values of the pass before.
    double twice[] = {0.0, 0.0, 10.0, 0.0, 0.0};
    // The first pass gives 0, 5, 0, 5, 0, and the second starts from those values.
    PixelLineFeatures::ApplyFilter(twice, 5, 2);
    EXPECT_EQ(twice[1], 0.0); // (0 + 0) / 2 after the first pass set element 2 to 0
    EXPECT_EQ(twice[2], 2.5); // (0 + 5 + 5 + 0) / 4
}

TEST(PixelLineFeatures, CurvatureIsAbsoluteChange)
{
    // Each element becomes the absolute difference from the one before it, taken from the old
    // values. The first has no predecessor and receives the same value as the second.
    double v[] = {0.0, 0.5, 0.5, 1.5};
    PixelLineFeatures::ConvertAnglesToCurvature(v, 4);
    EXPECT_EQ(v[0], 0.5);
    EXPECT_EQ(v[1], 0.5);
    EXPECT_EQ(v[2], 0.0);
    EXPECT_EQ(v[3], 1.0);
    double one[] = {2.0};
    PixelLineFeatures::ConvertAnglesToCurvature(one, 1);
    // With a single angle there is no change to measure, so the angle is replaced by 0.
    EXPECT_EQ(one[0], 0.0);
}

TEST(FastPixelLookup, EmptyAndTies)
{
    CFastPixelLookup lookup;
    // An empty lookup also answers 0, so this index alone does not prove that a point exists; the
    // slow search reports that separately.
    EXPECT_EQ(lookup.GetNearestPoint({5, 5}), 0);
    EXPECT_FALSE(lookup.GetNearestPointSlow({5, 5}).found);

    // Both at distance 2; the one below the query's row comes first in the upward scan.
    const PointI pts[] = {{0, 3}, {0, 7}};
    lookup.SetPoints(pts, 2);
    // The two searches settle ties differently: this one starts with the rows at or above the
    // query's y value and finds index 1, while the slow one returns the lower index.
    EXPECT_EQ(lookup.GetNearestPoint({0, 5}), 1);
    EXPECT_EQ(lookup.GetNearestPointSlow({0, 5}).index, 0);
    lookup.ResetLookup();
    // After the reset the same query gives 0, the index an empty lookup gives.
    EXPECT_EQ(lookup.GetNearestPoint({0, 5}), 0);
}

TEST(FastPixelLookup, ApproxDistanceBoundsTheTrueOne)
{
    // The larger difference plus the smaller one minus half of it, in integer division: 4 + 3 - 1
    // = 6, where the true distance is 5.
    EXPECT_EQ(CFastPixelLookup::ApproxDistance(3, -4), 3 + 4 - 1);
    EXPECT_EQ(CFastPixelLookup::ApproxDistance(-5, 0), 5);
    // The sum would not fit an int, so it stops at the largest value.
    EXPECT_EQ(CFastPixelLookup::ApproxDistance(0x7FFFFFFF, 0x7FFFFFFF), 0x7FFFFFFF);
}

namespace {

// Gives 1 to most points, never none. The generator is passed by reference, so successive calls
// return different sets.
std::vector<PointI> RandomPoints(std::mt19937& rng, std::uniform_int_distribution<int>& coord, unsigned most)
{
    std::vector<PointI> pts(1 + rng() % most);
    for (auto& p : pts)
        p = {coord(rng), coord(rng)};
    return pts;
}

} // namespace

TEST(FastPixelLookup, MatchesFullScanOnRandomSets)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-200, 200);
    for (int round = 0; round < 20; ++round) {
        const std::vector<PointI> pts = RandomPoints(rng, coord, 300);
        CFastPixelLookup lookup;
        lookup.SetPoints(pts.data(), int(pts.size()));
        for (int q = 0; q < 50; ++q) {
            const PointI query{coord(rng), coord(rng)};
            const int fast = lookup.GetNearestPoint(query);
            const int slow = lookup.GetNearestPointSlow(query).index;
            auto dist = [&](int i) {
                return CFastPixelLookup::ApproxDistance(pts[i].x - query.x, pts[i].y - query.y);
            };
            // Only the distances have to agree, because the two searches may pick different points
            // in a tie.
            ASSERT_EQ(dist(fast), dist(slow));
        }
    }
}

// The index is the first point at the least distance in the scan order callers have
// always had: rows at or below the query's y ascending, each by index, then the rows
// above it descending, each from its highest index; none below the saturated distance gives 0.
TEST(FastPixelLookup, ChoosesAmongTiesInRowScanOrder)
{
    // Builds the whole scan order by sorting the indices and then takes the first point at the
    // least distance, a slow but direct form of the rule above.
    const auto reference = [](const std::vector<PointI>& pts, PointI q) {
        std::vector<int> order(pts.size());
        for (size_t i = 0; i < pts.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const bool fa = pts[size_t(a)].y >= q.y, fb = pts[size_t(b)].y >= q.y;
            if (fa != fb)
                return fa;
            if (pts[size_t(a)].y != pts[size_t(b)].y)
                return fa ? pts[size_t(a)].y < pts[size_t(b)].y : pts[size_t(a)].y > pts[size_t(b)].y;
            return fa ? a < b : a > b;
        });
        // Starting at the saturated distance and accepting only smaller ones keeps the first of
        // equal points, and leaves index 0 when all distances are saturated.
        int best = 0x7FFFFFFF, index = 0;
        for (int i : order) {
            // The differences are taken in 64 bits because two int coordinates can be further
            // apart than an int can hold.
            const int64_t ax = std::abs(int64_t(pts[size_t(i)].x) - q.x), ay = std::abs(int64_t(pts[size_t(i)].y) - q.y);
            const int d = int(std::min<int64_t>(ax + ay - std::min(ax, ay) / 2, 0x7FFFFFFF));
            if (d < best) {
                best = d;
                index = i;
            }
        }
        return index;
    };
    std::mt19937 rng(11);
    // Few rows and few columns: many equal distances, duplicates among them.
    for (const int spread : {2, 5, 40}) {
        std::uniform_int_distribution<int> coord(-spread, spread);
        for (int round = 0; round < 30; ++round) {
            std::vector<PointI> pts(1 + rng() % 200);
            // With a spread of 2, x is one of -6, -3, 0, 3 and 6 and y is 0 after the division, so
            // up to 200 points share five places.
            for (auto& p : pts)
                p = {coord(rng) * 3, coord(rng) / 4};
            CFastPixelLookup lookup;
            lookup.SetPoints(pts.data(), int(pts.size()));
            for (int q = 0; q < 40; ++q) {
                // Adding 0 to 2 moves the query's x off the multiples of 3 on which the points
                // lie.
                const PointI query{coord(rng) * 3 + int(rng() % 3), coord(rng) / 3};
                ASSERT_EQ(lookup.GetNearestPoint(query), reference(pts, query)) << spread << " " << round;
            }
        }
    }
    // A long straight line and far-off queries, distances saturating among them.
    std::vector<PointI> line;
    for (int x = 0; x < 3000; ++x)
        line.push_back({x, x % 7 == 0 ? 1 : 0});
    line.push_back({0x7FFFFFFF, 0});
    CFastPixelLookup lookup;
    lookup.SetPoints(line.data(), int(line.size()));
    // From x = -0x7FFFFFFF every point of the line is at the saturated distance, so the expected
    // index is 0.
    for (const PointI q : {PointI{1500, 0}, PointI{1500, 1}, PointI{-40, 3}, PointI{5000, -2}, PointI{-0x7FFFFFFF, 0}})
        EXPECT_EQ(lookup.GetNearestPoint(q), reference(line, q)) << q.x << "," << q.y;
}

// A search bounded by a distance finds exactly the point the full search finds when
// that lies within it, else none, and looks at fewer rows.
TEST(FastPixelLookup, BoundedSearchAgreesWithTheFullOneWithinItsDistance)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-60, 60);
    for (int round = 0; round < 20; ++round) {
        const std::vector<PointI> pts = RandomPoints(rng, coord, 200);
        CFastPixelLookup lookup;
        lookup.SetPoints(pts.data(), int(pts.size()));
        for (int q = 0; q < 50; ++q) {
            const PointI query{coord(rng), coord(rng)};
            int64_t fullRows = 0, boundedRows = 0;
            const int full = lookup.GetNearestPoint(query, &fullRows);
            const int d = CFastPixelLookup::ApproxDistance(pts[size_t(full)].x - query.x, pts[size_t(full)].y - query.y);
            for (const int limit : {0, 1, 2, 5, 20}) {
                const int bounded = lookup.GetNearestPointWithin(query, limit, &boundedRows);
                // If the nearest point is at distance 3, the limits 0, 1 and 2 must give -1, and 5
                // and 20 must give the same index as the full search.
                ASSERT_EQ(bounded, d <= limit ? full : -1) << limit;
            }
            // One counter serves all five limits, so it is held against five full searches.
            EXPECT_LE(boundedRows, 5 * fullRows);
        }
    }
    CFastPixelLookup empty;
    // Unlike the full search, which answers 0 here, the bounded one reports an empty set as -1.
    EXPECT_EQ(empty.GetNearestPointWithin({0, 0}, 5), -1);
}
