// The paint engine's renderer: the line's box and mask with its ends and edges, and the
// inverse nearest-neighbour map that scales and turns bitmaps (its fast unturned form
// against the pixel-by-pixel one), with requests too large or not finite refused.
#include "Brushwise/Paint/Tools/Renderers/BitmapRenderer.h"

#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace BitmapRendererTests {

using namespace QorSoftware::Painter;
using Bitmap = QorSoftware::Graphics::CColourMap32bit;

// Every pixel a word of its own: its position.
std::unique_ptr<Bitmap> Numbered(std::uint32_t w, std::uint32_t h)
{
    auto b = std::make_unique<Bitmap>(w, h);
    for (std::uint32_t i = 0; i < w * h; ++i)
        b->GetData()[i] = i + 1;
    return b;
}
std::uint32_t At(const Bitmap& b, int x, int y) { return b.GetData()[std::size_t(y) * b.GetSize().width + x]; }
std::uint8_t MaskAt(const DrawLineResult& r, int x, int y) { return (*r.mask)[std::size_t(y - r.top) * r.width + (x - r.left)]; }

TEST(BitmapRenderer, ALineHasItsWidenedBoxAndCoversItsPixels)
{
    auto renderer = MakeBitmapRendererForOS();
    const DrawLineResult flat = renderer->DrawLine(10, 10, 20, 10, 2, ELineEnd::Flat, ELineAntiAliasing::NoAntiAlias);
    EXPECT_EQ(flat.left, 8);
    EXPECT_EQ(flat.top, 8);
    EXPECT_EQ(flat.width, 14);
    EXPECT_EQ(flat.height, 4);
    ASSERT_TRUE(flat.mask);
    ASSERT_EQ(flat.mask->size(), 14u * 4u);
    // The two rows the line covers, between its ends; nothing above, below or past them.
    EXPECT_EQ(MaskAt(flat, 15, 9), 255);
    EXPECT_EQ(MaskAt(flat, 15, 10), 255);
    EXPECT_EQ(MaskAt(flat, 15, 8), 0);
    EXPECT_EQ(MaskAt(flat, 15, 11), 0);
    EXPECT_EQ(MaskAt(flat, 9, 10), 0);
    EXPECT_EQ(MaskAt(flat, 20, 10), 0);
    // Hard edges hold only 0 and 255; a square end reaches half the width past the end.
    for (std::uint8_t v : *flat.mask)
        EXPECT_TRUE(v == 0 || v == 255);
    const DrawLineResult square = renderer->DrawLine(10, 10, 20, 10, 2, ELineEnd::Square, ELineAntiAliasing::NoAntiAlias);
    EXPECT_EQ(MaskAt(square, 9, 10), 255);
    EXPECT_EQ(MaskAt(square, 20, 10), 255);
    // A smoothed slanted line has partly covered pixels.
    const DrawLineResult smooth = renderer->DrawLine(0, 0, 30, 11, 3, ELineEnd::Round, ELineAntiAliasing::AntiAlias);
    ASSERT_TRUE(smooth.mask);
    bool partial = false;
    for (std::uint8_t v : *smooth.mask)
        partial = partial || (v > 0 && v < 255);
    EXPECT_TRUE(partial);
}

TEST(BitmapRenderer, LinesTooWideOrWithANegativeWidthGiveTheEmptyResult)
{
    auto renderer = MakeBitmapRendererForOS();
    for (const std::int32_t width : {-1, 1 << 30, std::numeric_limits<std::int32_t>::max()}) {
        const DrawLineResult r = renderer->DrawLine(0, 0, 10, 10, width, ELineEnd::Round, ELineAntiAliasing::AntiAlias);
        EXPECT_FALSE(r.mask) << width;
        EXPECT_EQ(r.width, 0) << width;
        EXPECT_EQ(r.height, 0) << width;
    }
    const auto far = renderer->DrawLine(std::numeric_limits<std::int32_t>::min(), 0,
                                        std::numeric_limits<std::int32_t>::max(), 0, 1, ELineEnd::Flat,
                                        ELineAntiAliasing::AntiAlias);
    EXPECT_FALSE(far.mask);
}

TEST(BitmapRenderer, ResizeByTwoRepeatsEachColumnAndRowAndLeavesTheLastEmpty)
{
    auto renderer = MakeBitmapRendererForOS();
    const auto source = Numbered(100, 50);
    const auto big = renderer->Resize(*source, 2, 2);
    ASSERT_EQ(big->GetSize().width, 200);
    ASSERT_EQ(big->GetSize().height, 100);
    // Target column x shows source column x / 2 rounded half away from zero.
    for (int x = 0; x < 199; ++x)
        EXPECT_EQ(At(*big, x, 10), At(*source, int(std::floor(x / 2.0 + 0.5)), 5)) << x;
    for (int y = 0; y < 99; ++y)
        EXPECT_EQ(At(*big, 10, y), At(*source, 5, int(std::floor(y / 2.0 + 0.5)))) << y;
    EXPECT_EQ(At(*big, 199, 10), 0u);
    EXPECT_EQ(At(*big, 10, 99), 0u);
}

TEST(BitmapRenderer, RotateTurnsTheSidesAndByZeroCopies)
{
    auto renderer = MakeBitmapRendererForOS();
    const auto source = Numbered(100, 50);
    const auto turned = renderer->Rotate(*source, 90);
    EXPECT_EQ(turned->GetSize().width, 50);
    EXPECT_EQ(turned->GetSize().height, 100);
    // Clockwise with y down, each target pixel's corner mapped back: the source's first
    // column lies down the right edge from its second row, and the first target column
    // maps past the source's last row.
    EXPECT_EQ(At(*turned, 49, 0), At(*source, 0, 1));
    EXPECT_EQ(At(*turned, 49, 99), At(*source, 99, 1));
    EXPECT_EQ(At(*turned, 0, 0), 0u);
    const auto same = renderer->Rotate(*source, 0);
    ASSERT_EQ(same->GetSize(), source->GetSize());
    EXPECT_TRUE(std::equal(same->GetData(), same->GetData() + 5000, source->GetData()));
}

TEST(BitmapRenderer, TheFastMapsEqualThePixelByPixelMap)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> factor(0.05f, 4.0f);
    std::uniform_int_distribution<int> side(1, 60);
    // Unturned, then turned (quarter and eighth turns hit exact halves).
    const float angles[] = {0, 0, 90, 45, -30, 180, 7.5f, 270};
    for (int i = 0; i < 120; ++i) {
        const auto source = Numbered(std::uint32_t(side(random)), std::uint32_t(side(random)));
        const float fx = i % 8 == 0 ? 1.5f : factor(random), fy = i % 8 == 0 ? 0.5f : factor(random);
        const float angle = i < 60 ? 0 : angles[i % 8];
        const auto fast = ResizeRotate(*source, fx, fy, angle);
        const auto plain = ResizeRotatePlain(*source, fx, fy, angle);
        ASSERT_EQ(fast->GetSize(), plain->GetSize()) << fx << " " << fy;
        const std::size_t n = std::size_t(fast->GetSize().width) * fast->GetSize().height;
        EXPECT_TRUE(std::equal(fast->GetData(), fast->GetData() + n, plain->GetData())) << fx << " " << fy << " " << angle;
    }
}

TEST(BitmapRenderer, RequestsThatAreNotFiniteOrTooLargeGiveAnEmptyPicture)
{
    auto renderer = MakeBitmapRendererForOS();
    const auto source = Numbered(20, 10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& made : {renderer->Resize(*source, 1e30f, 1e30f), renderer->Resize(*source, nan, 1),
                             renderer->Rotate(*source, nan), renderer->Resize(*source, 0, 1),
                             renderer->Resize(Bitmap(0, 0), 2, 2)}) {
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetSize().width * made->GetSize().height, 0);
    }
    // A turn by a billion degrees is still a turn.
    const auto spun = renderer->Rotate(*source, 1e9f);
    EXPECT_GT(spun->GetSize().width, 0);
}

} // namespace BitmapRendererTests
