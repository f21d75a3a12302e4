#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorPlatform::Graphics;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

struct Canvas {
    explicit Canvas(double scale) : pixels(4 * 2, 0), context(GraphicsContext::WithPixels(pixels.data(), 4, 2, scale)) {}
    std::vector<uint32_t> pixels;
    std::shared_ptr<GraphicsContext> context;
};

TEST(TileFill, DeviceTilesRepeatInDevicePixelsFromTheDeviceOrigin)
{
    Canvas canvas(2.0); // two device pixels a point: the cells stay one pixel
    canvas.context->FillWithDeviceTile(BezierPath::WithRect(0, 0, 2, 1), {kRed, kBlue}, 2, 1);
    canvas.context->Flush();
    EXPECT_EQ(canvas.pixels, (std::vector<uint32_t>{kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue}));
}

TEST(TileFill, PatternTilesArePlacedInBaseSpaceWithTheirRowsUpright)
{
    // Rows from the top: red over blue. The identity puts the tile's bottom left on the
    // base space's origin, so the bottom device row is blue; the user transform does not
    // move the pattern.
    const std::vector<uint32_t> tile{kRed, kRed, kBlue, kBlue};
    Canvas canvas(1.0);
    canvas.context->ConcatTransform(AffineMatrix::Translation(1, 0));
    canvas.context->FillWithDeviceTile(BezierPath::WithRect(-1, 0, 4, 2), tile, 2, 2, AffineMatrix{}, 1.0);
    canvas.context->Flush();
    EXPECT_EQ(canvas.pixels, (std::vector<uint32_t>{kRed, kRed, kRed, kRed, kBlue, kBlue, kBlue, kBlue}));

    // Moved up by one point: the rows exchange. Half opacity halves every premultiplied byte.
    Canvas moved(1.0);
    moved.context->FillWithDeviceTile(BezierPath::WithRect(0, 0, 4, 2), tile, 2, 2, AffineMatrix::Translation(0, 1), 0.5);
    moved.context->Flush();
    EXPECT_EQ(moved.pixels[0], 0x80000080u);
    EXPECT_EQ(moved.pixels[4], 0x80800000u);

    // A matrix that flattens the tile, or an opacity of nothing, draws nothing.
    Canvas none(1.0);
    none.context->FillWithDeviceTile(BezierPath::WithRect(0, 0, 4, 2), tile, 2, 2, AffineMatrix::Scaling(0, 1), 1.0);
    none.context->FillWithDeviceTile(BezierPath::WithRect(0, 0, 4, 2), tile, 2, 2, AffineMatrix{}, 0.0);
    none.context->FillWithDeviceTile(BezierPath::WithRect(0, 0, 4, 2), tile, 3, 2, AffineMatrix{}, 1.0);
    none.context->Flush();
    EXPECT_EQ(none.pixels, std::vector<uint32_t>(8, 0));
}

} // namespace
