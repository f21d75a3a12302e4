/*
 * Checks region membership and the red-eye correction, which can work on a rectangle or on the
 * ellipse inside it. Regions are built from an ellipse or a polygon and then asked about single
 * points. The correction tests start from pictures of one colour, so a look at one or two pixels
 * shows whether the area was changed.
 */
#include "Graphics/BitmapFilters/Effects.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/Region.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

std::unique_ptr<CColourMap32bit> Filled(int w, int h, uint32_t word)
{
    std::vector<uint32_t> words(size_t(w) * h, word);
    auto p = std::make_unique<CColourMap32bit>();
    p->SetData(words.data(), w, h);
    return p;
}

} // namespace

TEST(Region, EllipseAndPolygonMembership)
{
    CRgn ellipse;
    // Centre (10, 10) with radii 5 and 3, so the bounding box runs from (5, 7) to (15, 13). The
    // point (5, 7) is a corner of that box and lies outside the curve.
    EXPECT_EQ(ellipse.CreateEllipseRgnWinding(10, 10, 5, 3), 1);
    EXPECT_TRUE(ellipse.Contains(10, 10));
    EXPECT_TRUE(ellipse.Contains(6, 10));
    EXPECT_FALSE(ellipse.Contains(15, 10)); // the largest x counts as outside
    EXPECT_FALSE(ellipse.Contains(5, 7));

    CRgn square;
    const PointI open[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(square.CreatePolygonRgnWinding(open, 4), 1);
    EXPECT_TRUE(square.Contains(0, 0));
    EXPECT_TRUE(square.Contains(9, 9));
    // The right and bottom edges are outside, as with rectangles: columns and rows 0 to 9 belong
    // to the square, 10 does not.
    EXPECT_FALSE(square.Contains(10, 5));
    EXPECT_FALSE(square.Contains(5, 10));
    CRgn closed;
    const PointI again[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    closed.CreatePolygonRgnWinding(again, 5);
    // Repeating the first point at the end must not alter the shape, so callers may pass open or
    // closed outlines.
    EXPECT_EQ(closed.spans, square.spans);
    CRgn none;
    EXPECT_EQ(none.CreatePolygonRgnWinding(open, 0), 0);
    EXPECT_FALSE(none.Contains(0, 0));
}

TEST(RedEye, RedBecomesDarkGreyStaysAndBoundsAreChecked)
{
    auto red = Filled(6, 6, 0xFF0000FFu);
    CImageEnhance::ApplyRedEyeCorrection(*red, RectI{0, 0, 6, 6}, nullptr); // right = width is accepted
    EXPECT_EQ(red->GetData()[14], 0xFF000000u);                              // full strength: black

    auto grey = Filled(4, 4, 0xFF808080u);
    CImageEnhance::ApplyRedEyeCorrection(*grey, RectI{0, 0, 4, 4}, nullptr);
    EXPECT_EQ(grey->GetData()[5], 0xFF808080u);

    auto outside = Filled(4, 4, 0xFF0000FFu);
    // The right edge 5 is beyond the width 4. Such a rectangle is rejected whole and not clipped,
    // which is why pixel 0, although inside it, stays red.
    CImageEnhance::ApplyRedEyeCorrection(*outside, RectI{0, 0, 5, 4}, nullptr);
    CImageEnhance::ApplyRedEyeCorrection(*outside, RectI{2, 2, 2, 4}, nullptr);
    EXPECT_EQ(outside->GetData()[0], 0xFF0000FFu);

    // The ellipse leaves the far corners of its rectangle alone.
    auto eye = Filled(21, 21, 0xFF0000FFu);
    CImageEnhance::RemoveRedEyeEllipseSelection(*eye, RectI{0, 0, 21, 21});
    EXPECT_EQ(eye->GetData()[0], 0xFF0000FFu);
    // Row 10, column 10 is the centre of the 21 x 21 picture, well inside the ellipse.
    EXPECT_EQ(eye->GetData()[10 * 21 + 10], 0xFF000000u);

    const auto removed = ApplyRedEyeRemoval(*Filled(3, 3, 0xFF0000FFu), {});
    EXPECT_EQ(removed->GetData()[4], 0xFF000000u);
}
