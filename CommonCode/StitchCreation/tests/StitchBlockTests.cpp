/*
 * Checks the square, diamond and hexagon tiles against literal expected values for cell sizes,
 * outlines, pixel rows, stitching angles and satin rungs. Tests driven by a case table get their
 * shape from Make; the outline and pixel-row tests build shapes directly. Those two also hand the
 * same vectors from shape to shape, so a method that appended to old contents would fail.
 */
#include "StitchCreation/ColourTileZizidUzavev/StitchBlock.h"

#include <gtest/gtest.h>

#include <memory>

namespace QorSoftware::StitchCreation {
namespace {

// Whatever is neither Square nor Diamond becomes a hexagon, so a new type needs its own case here;
// otherwise its table rows would be run against the hexagon.
std::unique_ptr<CStitchBlock> Make(int type)
{
    switch (type) {
    case CStitchBlock::Square:
        return std::make_unique<CStitchBlockSquare>();
    case CStitchBlock::Diamond:
        return std::make_unique<CStitchBlockDiamond>();
    default:
        return std::make_unique<CStitchBlockHexagon>();
    }
}

TEST(TileShapes, TypesPitchesAndCellSizes)
{
    // cell10 and cell7 are the expected GetCellSize results for 10 and 7. The pair covers both
    // rounding directions: 5.77 must give 6 and 4.04 must give 4, so neither truncating nor
    // rounding up passes.
    struct Case {
        int type;
        double shift, rowPitch, columnPitch;
        SizeI cell10;
        SizeI cell7;
        int points;
    };
    const Case cases[] = {
        {CStitchBlock::Square, 0, 1.0, 1.0, {10, 10}, {7, 7}, 8},
        {CStitchBlock::Diamond, 0.5, 0.5, 1.0, {6, 10}, {4, 7}, 8},  // 10 / 1.732 = 5.77, 7 / 1.732 = 4.04
        {CStitchBlock::Hexagon, 0.75, 0.5, 1.5, {12, 10}, {8, 7}, 12}, // 20 / 1.732 = 11.5, 14 / 1.732 = 8.08
    };
    for (const Case& c : cases) {
        auto shape = Make(c.type);
        EXPECT_EQ(shape->GetStitchBlockType(), c.type);
        EXPECT_EQ(shape->m_oddRowShift, c.shift);
        EXPECT_EQ(shape->m_rowPitch, c.rowPitch);
        EXPECT_EQ(shape->m_columnPitch, c.columnPitch);
        EXPECT_EQ(shape->GetCellSize(10), c.cell10) << c.type;
        EXPECT_EQ(shape->GetCellSize(7), c.cell7) << c.type;
        EXPECT_EQ(shape->m_pointCount, c.points);
        EXPECT_FALSE(shape->m_diagonal);
    }
}

TEST(TileShapes, OutlinesScaleTheTemplate)
{
    std::vector<PointI> points;
    std::vector<int> types;
    int count = 0;
    CStitchBlockHexagon hexagon;
    hexagon.GetShapeInfo(points, types, count, SizeI{12, 10});
    ASSERT_EQ(count, 12);
    EXPECT_EQ(points[2], (PointI{10, 2})); // template (35, 5)
    EXPECT_EQ(points[0], (PointI{6, 0}));
    EXPECT_EQ(types, std::vector<int>(12, 1));
    CStitchBlockSquare square;
    square.GetShapeInfo(points, types, count, SizeI{30, 20});
    EXPECT_EQ(points, (std::vector<PointI>{{0, 0}, {15, 0}, {30, 0}, {30, 10}, {30, 20}, {15, 20}, {0, 20}, {0, 10}}));
    CStitchBlockDiamond diamond;
    diamond.GetShapeInfo(points, types, count, SizeI{6, 10});
    // Corners alternate with edge midpoints, and halves are cut off: for 6 by 10 the midpoint
    // (4.5, 7.5) is expected as (4, 7).
    EXPECT_EQ(points, (std::vector<PointI>{{3, 0}, {4, 2}, {6, 5}, {4, 7}, {3, 10}, {1, 7}, {0, 5}, {1, 2}}));
}

TEST(TileShapes, PixelRowsOfEachShape)
{
    std::vector<CStitchBlock::Sline> lines;
    CStitchBlockDiamond diamond;
    // The result counts pixels over all rows with both row ends included: 5 to 5 counts 1, and 0
    // to 10 counts 11 although the width is 10.
    EXPECT_EQ(diamond.GetShapeScanlines(lines, SizeI{10, 10}), 60); // 1 + 3 + 5 + 7 + 9 + 11 + 9 + 7 + 5 + 3
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], (CStitchBlock::Sline{5, 5, 0}));
    EXPECT_EQ(lines[5], (CStitchBlock::Sline{0, 10, 5}));
    EXPECT_EQ(lines[9], (CStitchBlock::Sline{4, 6, 9}));

    CStitchBlockSquare square;
    EXPECT_EQ(square.GetShapeScanlines(lines, SizeI{7, 4}), 4 * 8);
    EXPECT_EQ(lines[3], (CStitchBlock::Sline{0, 7, 3}));

    CStitchBlockHexagon hexagon;
    hexagon.GetShapeScanlines(lines, SizeI{12, 10});
    EXPECT_EQ(lines[0], (CStitchBlock::Sline{3, 9, 0}));  // 12 x 0.25
    EXPECT_EQ(lines[5], (CStitchBlock::Sline{0, 12, 5}));
    EXPECT_EQ(lines[9], (CStitchBlock::Sline{2, 10, 9})); // 12 x 0.2 = 2.4

    // Zero height must also empty the vector, which still holds the hexagon's rows here.
    EXPECT_EQ(diamond.GetShapeScanlines(lines, SizeI{10, 0}), 0);
    EXPECT_TRUE(lines.empty());
}

TEST(TileShapes, StitchingAnglesByGridPosition)
{
    // Four rows show the repeat: square and diamond alternate over two rows, the hexagon is back
    // at its first angle in row 3. row0column1 shows whether the column matters: the plain square
    // turns from 90 to 0, the diamond and hexagon keep their angle.
    struct Case {
        int type;
        bool diagonal;
        std::vector<int> byRow; // rows 0, 1, 2, 3 at column 0
        int row0column1;
    };
    const Case cases[] = {
        {CStitchBlock::Square, false, {90, 0, 90, 0}, 0},
        {CStitchBlock::Square, true, {135, 45, 135, 45}, 45},
        {CStitchBlock::Diamond, false, {90, 0, 90, 0}, 90},
        {CStitchBlock::Diamond, true, {120, 60, 120, 60}, 120},
        {CStitchBlock::Hexagon, false, {120, 60, 0, 120}, 120},
        {CStitchBlock::Hexagon, true, {150, 90, 30, 150}, 150},
    };
    for (const Case& c : cases) {
        auto shape = Make(c.type);
        shape->m_diagonal = c.diagonal;
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(shape->GetStitchingAngle(row, 0), c.byRow[size_t(row)]) << c.type << " " << row;
        EXPECT_EQ(shape->GetStitchingAngle(0, 1), c.row0column1) << c.type;
    }
}

TEST(TileShapes, SatinRungs)
{
    struct Case {
        int type;
        bool diagonal;
        SizeI size;
        std::vector<PointI> points;
    };
    // Points form pairs, one pair to a rung, and coordinates end at size - 1. The diagonal 11 by
    // 11 square has the rungs (0, 0)-(0, 0), (0, 10)-(10, 0) and (10, 10)-(10, 10): at a corner
    // the rung shrinks to a repeated point.
    const Case cases[] = {
        {CStitchBlock::Square, false, {11, 11}, {{0, 0}, {10, 0}, {0, 10}, {10, 10}}},
        {CStitchBlock::Square, true, {11, 11}, {{0, 0}, {0, 0}, {0, 10}, {10, 0}, {10, 10}, {10, 10}}},
        {CStitchBlock::Diamond, false, {6, 10}, {{3, 0}, {3, 0}, {0, 5}, {5, 5}, {3, 9}, {3, 9}}},
        {CStitchBlock::Diamond, true, {6, 10}, {{3, 0}, {5, 5}, {0, 5}, {3, 9}}},
        {CStitchBlock::Hexagon, false, {13, 10}, {{3, 0}, {9, 0}, {0, 5}, {12, 5}, {3, 9}, {9, 9}}},
        {CStitchBlock::Hexagon,
         true,
         {13, 10},
         {{3, 0}, {3, 0}, {0, 5}, {9, 0}, {3, 9}, {12, 5}, {9, 9}, {9, 9}}},
    };
    for (const Case& c : cases) {
        auto shape = Make(c.type);
        std::vector<PointI> points;
        std::vector<int> types;
        int count = 0;
        shape->GetSatinShapeInfo(points, types, count, c.size, 0, c.diagonal);
        EXPECT_EQ(count, int(c.points.size()));
        EXPECT_EQ(points, c.points) << c.type << " " << c.diagonal;
        EXPECT_EQ(types, std::vector<int>(c.points.size(), 1));
    }
}

} // namespace
} // namespace QorSoftware::StitchCreation
