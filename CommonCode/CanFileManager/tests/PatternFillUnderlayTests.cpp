#include "CanFileManager/PatternFillUnderlay.h"

#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <random>

using namespace ShapeListObjects;

namespace {

std::vector<PointI> Rect(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}

bool Inside(const std::vector<std::vector<PointI>>& piece, PointI p)
{
    bool in = QorSoftware::Maths::CheckPointInPolygon(piece[0].data(), int(piece[0].size()), p);
    for (size_t h = 1; h < piece.size(); ++h)
        in = in && !QorSoftware::Maths::CheckPointInPolygon(piece[h].data(), int(piece[h].size()), p);
    return in;
}

} // namespace

TEST(UnderlayPixels, PolylinesBecomeBresenhamLines)
{
    EXPECT_EQ(Helpers::PolylineToPixels({{0, 0}, {5, 2}}),
              (std::vector<PointI>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    // Equal differences step both axes; coincident points add nothing.
    EXPECT_EQ(Helpers::PolylineToPixels({{0, 0}, {0, 0}, {-2, 2}, {-2, 2}}),
              (std::vector<PointI>{{0, 0}, {-1, 1}, {-2, 2}}));
    EXPECT_EQ(Helpers::PolylineToPixels({{3, 3}}), (std::vector<PointI>{{3, 3}}));
    EXPECT_TRUE(Helpers::PolylineToPixels({}).empty());
}

TEST(UnderlayPixels, DistanceGridsAndSkeletons)
{
    const std::vector<PointI> square = Helpers::PolylineToPixels(Rect(0, 0, 8, 8));
    const std::vector<int> counts{int(square.size())};
    const ShapeBitmapData all = GetShapeBitmapData(square, counts, 0);
    ASSERT_EQ(all.Size(), (SizeI{9, 9}));
    EXPECT_EQ(all.grid[4 * 9 + 4], 4); // the centre is four steps from the border
    EXPECT_EQ(all.grid[0], 0);
    const ShapeBitmapData inside = GetShapeBitmapData(square, counts, 2);
    EXPECT_EQ(inside.grid[4 * 9 + 4], 4);
    const ShapeBitmapData outside = GetShapeBitmapData(square, counts, 1);
    EXPECT_EQ(outside.grid[4 * 9 + 4], 0);
    // The diagonals are the ridge of the distance map; a strict peak has no equal neighbour.
    const std::vector<PointI> ridge = ExtractSkeletonPoints(inside.grid, inside.Size(), true);
    EXPECT_EQ(std::find(ridge.begin(), ridge.end(), PointI{4, 4}), ridge.end());
    EXPECT_NE(std::find(ridge.begin(), ridge.end(), PointI{2, 2}), ridge.end());
    EXPECT_EQ(std::find(ridge.begin(), ridge.end(), PointI{2, 4}), ridge.end());
    EXPECT_TRUE(ExtractSkeletonPtIndexes(inside.grid, {9, 8}, true).empty()); // a size that does not match
    EXPECT_EQ(GetMaxOfNearestPoints({1, 2, 3, 4}, {2, 2}, 0), 3);
    EXPECT_EQ(GetMaxOfNearestDiagonaalPoints({1, 2, 3, 4}, {2, 2}, 0), 4);
    EXPECT_EQ(GetMaxOfNearestPoints({5}, {1, 1}, 0), -1);
    std::vector<int> grid{0, 1, 0, 2, 3, 4, 0, 5, 0};
    PromoteSkeletonPoint(grid, {3, 3}, 4, 9);
    EXPECT_EQ(grid, (std::vector<int>{0, 9, 0, 9, 9, 9, 0, 9, 0}));
    EXPECT_EQ(Helpers::GetRepresentingString({1, 2, 3, 4}, {2, 2}), "1, 2, \n3, 4, \n");
    EXPECT_EQ(Helpers::GetRepresentingString({1, 2, 3}, {2, 2}), "");
}

TEST(UnderlayShrink, WideShapesShrinkAndNarrowOnesKeepTheirRidge)
{
    EXPECT_TRUE(ShrinkShapeForUnderlay({Rect(0, 0, 100, 100)}, 0).empty());
    // A square: its inner square joined to the diagonal ridges.
    const UnderlayPieces square = ShrinkShapeForUnderlay({Rect(0, 0, 100, 100)}, 15);
    ASSERT_EQ(square.size(), 1u);
    EXPECT_TRUE(Inside(square[0], {50, 50}));
    EXPECT_TRUE(Inside(square[0], {20, 80}));
    EXPECT_FALSE(Inside(square[0], {5, 50}));
    EXPECT_TRUE(Inside(square[0], {8, 8})); // on the diagonal ridge toward a corner
    // A strip no pixel of which is 15 away from the outline: the ridge alone.
    const UnderlayPieces strip = ShrinkShapeForUnderlay({Rect(0, 0, 100, 20)}, 15);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_TRUE(Inside(strip[0], {50, 10}));
    EXPECT_FALSE(Inside(strip[0], {50, 3}));
    // A ring keeps its hole; the contour need not repeat its first point.
    const UnderlayPieces ring = ShrinkShapeForUnderlay(
        {Rect(0, 0, 200, 200), {{70, 70}, {130, 70}, {130, 130}, {70, 130}}}, 15);
    ASSERT_EQ(ring.size(), 1u);
    ASSERT_EQ(ring[0].size(), 2u);
    EXPECT_FALSE(Inside(ring[0], {100, 100}));
    EXPECT_TRUE(Inside(ring[0], {35, 100}));
}

// The whole-grid extraction skips the per-pixel checks inside the grid; the per-pixel
// test stays the oracle, on random grids with plateaus, zeros and one-row or
// one-column sizes.
TEST(UnderlayPixels, SkeletonOfAGridIsEveryPixelThatIsASkeletonPoint)
{
    std::mt19937 random(57);
    for (int round = 0; round < 300; ++round) {
        const SizeI size{1 + int(random() % 30), 1 + int(random() % 30)};
        std::vector<int> grid(size_t(size.width) * size_t(size.height));
        const unsigned levels = 1 + random() % 5;
        for (int& v : grid)
            v = int(random() % (levels + 1)) - (random() % 7 == 0 ? 1 : 0);
        for (bool diagonals : {false, true}) {
            std::vector<int> expected;
            for (size_t i = 0; i < grid.size(); ++i)
                if (grid[i] > 0 && IsSkeletonPoint(grid, size, int(i), diagonals))
                    expected.push_back(int(i));
            EXPECT_EQ(ExtractSkeletonPtIndexes(grid, size, diagonals), expected) << round << diagonals;
        }
    }
}
