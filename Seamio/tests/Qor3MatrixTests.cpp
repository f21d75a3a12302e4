/*
 * Checks fixed-point products and the matrix built on them: rounding, element order, arithmetic,
 * and resizing. The filled helper builds a matrix from values listed column by column, and results
 * are compared as whole matrices or element by element through getParam.
 */
#include <gtest/gtest.h>

#include "Seamio/Qor3/Matrix_T.h"

namespace {
using M = Matrix_T<VFIXED>;
VFIXED fx(double v) { return VFIXED(v); }

M filled(std::uint16_t columns, std::uint16_t rows, std::initializer_list<double> byColumn)
{
    M m(columns, rows);
    std::vector<VFIXED> values;
    for (double v : byColumn) values.push_back(fx(v));
    // Only a pointer is passed, so the list must hold columns times rows values.
    m.setMatrix(values.data());
    return m;
}
} // namespace

TEST(FixedPointMatrix, FixedPointProductsRoundTowardMinusInfinity)
{
    // The numbers are raw: a product is a times b divided by 4096, rounded down. 2048 x 2048 gives
    // 1024, and -1 x 1 gives -1, not 0.
    struct Case {
        std::int32_t a, b, product;
    } cases[] = {{2048, 2048, 1024}, {-4096, -4096, 4096}, {-1, 1, -1}, {1, 1, 0}};
    for (const Case& c : cases) {
        VFIXED a = VFIXED::fromRaw(c.a);
        a *= VFIXED::fromRaw(c.b);
        EXPECT_EQ(a.raw(), c.product) << c.a << " x " << c.b;
    }
    EXPECT_EQ((VFIXED(2) * 0.25f).raw(), fx(0.5).raw());
}

TEST(FixedPointMatrix, FillsColumnByColumnAndReadsZeroOutOfRange)
{
    const M m = filled(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(m.getParam(0, 0), fx(1));
    EXPECT_EQ(m.getParam(0, 1), fx(2));
    EXPECT_EQ(m.getParam(1, 0), fx(3));
    EXPECT_EQ(m.getParam(1, 1), fx(4));
    EXPECT_EQ(m.getParam(2, 0), fx(0));
    M copy = m;
    copy.setMatrix(5, 5, fx(9)); // out of range: nothing
    EXPECT_TRUE(copy == m);
}

TEST(FixedPointMatrix, MagnitudeStepMovesAwayFromZero)
{
    M m = filled(4, 1, {-0.5, 0, 0.25, 2.0});
    m ^= fx(1.0);
    // Zero has no sign and moves up, to 1.0.
    EXPECT_TRUE(m == filled(4, 1, {-1.5, 1.0, 1.25, 3.0}));
}

TEST(FixedPointMatrix, ProductNeedsMatchingInnerSizeAndDivisionByZeroChangesNothing)
{
    const M a = filled(2, 3, {1, 2, 3, 4, 5, 6}); // rows (1,4) (2,5) (3,6)
    const M b = filled(2, 2, {1, 0, 0, 2});       // diag(1, 2)
    const M p = a * b;
    EXPECT_EQ(p.getColumns(), 2);
    EXPECT_EQ(p.getRows(), 3);
    EXPECT_TRUE(p == filled(2, 3, {1, 2, 3, 8, 10, 12}));
    // Two columns do not match three rows, so the left operand comes back unchanged.
    EXPECT_TRUE(a * M(2, 3) == a);
    EXPECT_TRUE(a / fx(0) == a);
    EXPECT_TRUE((a + fx(1)) - fx(1) == a);
    EXPECT_TRUE(a + b == a); // sizes differ
    EXPECT_TRUE(a != b);
}

TEST(FixedPointMatrix, SizingCopyingAndClearing)
{
    M m;
    m.SetSize(5, 0);
    EXPECT_EQ(m.getRows(), 0);
    // Zero rows also drop the columns, while zero columns below keep the 3 rows.
    EXPECT_EQ(m.getColumns(), 0);
    m.SetSize(0, 3);
    EXPECT_EQ(m.getRows(), 3);
    EXPECT_EQ(m.getColumns(), 0);

    M source = filled(3, 2, {1, 2, 3, 4, 5, 6});
    M copy(source);
    EXPECT_EQ(copy.getColumns(), 3);
    EXPECT_EQ(copy.getRows(), 2);
    EXPECT_TRUE(copy == source);
    copy.setMatrix(0, 0, fx(7));
    EXPECT_EQ(source.getParam(0, 0), fx(1));
    copy = copy;
    EXPECT_EQ(copy.getParam(0, 0), fx(7));

    source.SetSize(3, 2);
    // Setting the same size again still discards the old values.
    EXPECT_TRUE(source == M(3, 2));
    source.clear();
    EXPECT_EQ(source.getRows(), 0);
}
