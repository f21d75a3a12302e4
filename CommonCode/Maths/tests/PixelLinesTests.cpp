/*
 * Checks the pixels of straight lines, stitch points along a line and the outlines of ellipses.
 * The functions treat their output differently: the line writer fills a buffer the caller has
 * sized with the matching count, LineToPointsArray and GetPointsOfEllipse append, and
 * GetStitchPointsAlongLine replaces what was there. Several tests start from a vector with a point
 * in it to tell appending from replacing.
 */
#include "Maths/PixelLines.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

using QorSoftware::CommonTypes::PointI;
using namespace QorSoftware::Maths;
using Points = std::vector<PointI>;

namespace {

// Sizes the buffer from the count before anything is written, then checks that the writer reports
// the same number. EXPECT is needed because ASSERT cannot be used in a function that returns a
// value.
Points Line(PointI a, PointI b)
{
    Points out(static_cast<size_t>(GetPointsInLineCount(a, b)));
    const int n = GetPointsInLine(a, b, out.data());
    EXPECT_EQ(n, static_cast<int>(out.size()));
    return out;
}

} // namespace

TEST(BresenhamLine, WritesTheDocumentedPixels)
{
    // The longer axis decides: 5 steps and the starting pixel.
    EXPECT_EQ(GetPointsInLineCount({0, 0}, {5, 2}), 6);
    // Across the whole int range the count saturates instead of wrapping to 0.
    EXPECT_EQ(GetPointsInLineCount({INT32_MIN, 0}, {INT32_MAX, 0}), INT32_MAX);
    // The exact heights are 0.4, 0.8, 1.2 and 1.6 between the ends, and each pixel takes the
    // nearest row.
    EXPECT_EQ(Line({0, 0}, {5, 2}), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    EXPECT_EQ(Line({0, 0}, {3, 3}), (Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(Line({2, 2}, {2, 2}), (Points{{2, 2}}));
    // y-major and negative directions.
    EXPECT_EQ(Line({0, 0}, {-1, -3}), (Points{{0, 0}, {0, -1}, {-1, -2}, {-1, -3}}));
}

TEST(BresenhamLine, IsConnectedAndEndsAtTheEndPoint)
{
    const PointI cases[][2] = {{{0, 0}, {17, -5}}, {{-3, 9}, {4, -20}}, {{100, 100}, {-50, 60}}, {{7, 7}, {7, -7}}};
    for (const auto& c : cases) {
        const Points pts = Line(c[0], c[1]);
        ASSERT_EQ(pts.front(), c[0]);
        ASSERT_EQ(pts.back(), c[1]);
        for (size_t i = 1; i < pts.size(); ++i) {
            EXPECT_LE(std::abs(pts[i].x - pts[i - 1].x), 1);
            EXPECT_LE(std::abs(pts[i].y - pts[i - 1].y), 1);
            // Each step has to move, so no pixel is written twice in a row.
            EXPECT_FALSE(pts[i] == pts[i - 1]);
        }
    }
}

TEST(BresenhamLine, PointAtIndexMatchesTheWrittenLine)
{
    for (int bx = -9; bx <= 9; ++bx)
        for (int by = -9; by <= 9; ++by) {
            // Covers all directions, horizontal and vertical lines, and the line of one pixel
            // where both ends are equal.
            const PointI a{3, -2}, b{3 + bx, -2 + by * 2};
            const Points pts = Line(a, b);
            for (size_t k = 0; k < pts.size(); ++k)
                ASSERT_EQ(GetPointInLine(a, b, int64_t(k)), pts[k]) << bx << "," << by << " k=" << k;
            // An index past the end gives the end point.
            EXPECT_EQ(GetPointInLine(a, b, int64_t(pts.size()) + 5), b);
        }
    // Across the whole coordinate range nothing overflows.
    const PointI lo{INT32_MIN, INT32_MIN}, hi{INT32_MAX, INT32_MAX - 7};
    // x spans 2^32 - 1 steps, so UINT32_MAX is exactly the index of the last pixel.
    EXPECT_EQ(GetPointInLine(lo, hi, int64_t(UINT32_MAX)), hi);
    EXPECT_EQ(GetPointInLine(lo, hi, 0), lo);
}

TEST(LineToPointsArray, AppendsAllButTheEndPoint)
{
    Points pts{{9, 9}};
    LineToPointsArray(&pts, {0, 0}, {5, 2});
    EXPECT_EQ(pts, (Points{{9, 9}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    // The only pixel of this line is its end point, so nothing is added.
    LineToPointsArray(&pts, {1, 1}, {1, 1});
    EXPECT_EQ(pts.size(), 6u);
    // A null vector is accepted and ignored.
    LineToPointsArray(nullptr, {0, 0}, {1, 1});
}

TEST(StitchPointsAlongLine, MergesShortRemainderIntoLastStitch)
{
    Points pts{{1, 1}};
    // After 90 a remainder of 10 is left and becomes a stitch of its own. For the length of 92
    // below only 2 would remain, so the last stitch runs from 60 to 92 instead.
    GetStitchPointsAlongLine({0, 0}, {100, 0}, pts, 30.0);
    EXPECT_EQ(pts, (Points{{30, 0}, {60, 0}, {90, 0}, {100, 0}}));
    GetStitchPointsAlongLine({0, 0}, {92, 0}, pts, 30.0);
    EXPECT_EQ(pts, (Points{{30, 0}, {60, 0}, {92, 0}}));
    GetStitchPointsAlongLine({0, 0}, {100, 0}, pts, 200.0);
    EXPECT_EQ(pts, (Points{{100, 0}}));
    // A line without length has no stitches, and the points of the previous call are removed.
    GetStitchPointsAlongLine({4, 4}, {4, 4}, pts, 30.0);
    EXPECT_TRUE(pts.empty());
}

TEST(StitchPointsAlongLine, NonPositiveOrNaNLengthGivesOneStitch)
{
    Points pts;
    // NaN compares false with every number, so a test for len <= 0 alone would let it through.
    for (double len : {0.0, -5.0, std::nan("")}) {
        GetStitchPointsAlongLine({0, 0}, {100, 0}, pts, len);
        EXPECT_EQ(pts, (Points{{100, 0}}));
    }
}

TEST(EllipseRing, SmallRingsInDocumentedOrder)
{
    Points pts{{-1, -1}};
    // The ring starts at the centre's x with y + b, moves towards larger x first, and does not
    // repeat its first pixel.
    GetPointsOfEllipse(&pts, 10, 20, 2, 1);
    EXPECT_EQ(pts, (Points{{-1, -1}, {10, 21}, {11, 21}, {12, 20}, {11, 19}, {10, 19}, {9, 19}, {8, 20}, {9, 21}}));

    Points single;
    GetPointsOfEllipse(&single, 3, 4, 0, 0);
    EXPECT_EQ(single, (Points{{3, 4}}));

    Points none;
    // One negative radius is enough for nothing to be added.
    GetPointsOfEllipse(&none, 3, 4, -1, 5);
    GetPointsOfEllipse(&none, 3, 4, 5, -1);
    EXPECT_TRUE(none.empty());
}

TEST(EllipseRing, LargerRingsAreClosedAndConnected)
{
    // The second radius pair squares past 64 bits in the error terms.
    for (auto [a, b] : {std::pair{40, 25}, std::pair{100000, 60000}}) {
        Points pts;
        GetPointsOfEllipse(&pts, 0, 0, a, b);
        ASSERT_GT(pts.size(), 8u);
        EXPECT_EQ(pts.front(), (PointI{0, b}));
        size_t gaps = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            // The index wraps round, so the step from the last pixel back to the first is checked
            // as well.
            const PointI p = pts[i], n = pts[(i + 1) % pts.size()];
            // Gaps are counted and checked once, so a broken large ring gives one failure and not
            // one for each pixel.
            gaps += std::abs(p.x - n.x) > 1 || std::abs(p.y - n.y) > 1;
        }
        EXPECT_EQ(gaps, 0u) << a << "x" << b;
    }
}
