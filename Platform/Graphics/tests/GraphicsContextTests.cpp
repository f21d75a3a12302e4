#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;

namespace {
uint32_t At(const std::vector<uint32_t>& px, int w, int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
} // namespace

TEST(PixelGraphicsContext, DrawsUnderTransformAndClipAtTheBackingScale)
{
    std::vector<uint32_t> px(40 * 20, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 40, 20, 2.0); // 20 x 10 points
    ASSERT_TRUE(ctx);
    ctx->SetAntialias(false);
    ctx->SaveState();
    ctx->ConcatTransform(AffineMatrix::Translation(10, 0));
    ctx->ClipToRect(RectF{0, 0, 5, 5});
    ctx->Fill(BezierPath::WithRect(0, 0, 10, 10), Color{1, 0, 0, 1});
    ctx->RestoreState();
    // Points (10..15, 0..5) at scale 2, y up: device columns 20..29, rows 10..19.
    EXPECT_EQ(At(px, 40, 20, 19), kOpaqueRed);
    EXPECT_EQ(At(px, 40, 29, 10), kOpaqueRed);
    EXPECT_EQ(At(px, 40, 30, 10), 0u); // clipped
    EXPECT_EQ(At(px, 40, 20, 9), 0u);
    EXPECT_EQ(At(px, 40, 19, 19), 0u);
    // Restored: no transform and no clip.
    ctx->FillRect(RectF{0, 5, 1, 1}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver);
    EXPECT_EQ(At(px, 40, 0, 8), kOpaqueRed);
    EXPECT_EQ(At(px, 40, 1, 9), kOpaqueRed);
}

TEST(PixelGraphicsContext, RecordingKeepsOperationsWithDeviceBounds)
{
    std::vector<uint32_t> px(100 * 100, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 100, 100, 1.0);
    ctx->SetRecording(true);
    ctx->FillRect(RectF{10, 10, 20, 30}, Color{0, 0, 1, 1}, CompositingOperation::SourceOver);
    BezierPath line;
    line.MoveToPoint({0, 50});
    line.LineToPoint({100, 50});
    line.SetLineWidth(4);
    line.SetLineDash({5, 5}, 0);
    line.SetLineCap(LineCap::Round);
    ctx->Stroke(line, Color{0, 1, 0, 1});
    ctx->Fill(BezierPath::WithOval(0, 0, 10, 10), Color{});
    const auto& ops = ctx->Recording();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(DrawOperationName(ops[0].kind), "fill-rect");
    EXPECT_DOUBLE_EQ(ops[0].deviceBounds.x, 10);
    EXPECT_DOUBLE_EQ(ops[0].deviceBounds.y, 60); // y down: 100 - (10 + 30)
    EXPECT_DOUBLE_EQ(ops[0].deviceBounds.height, 30);
    EXPECT_EQ(ops[1].kind, DrawOperation::Kind::StrokePath);
    EXPECT_DOUBLE_EQ(ops[1].deviceBounds.y, 48);
    EXPECT_DOUBLE_EQ(ops[1].deviceBounds.height, 4);
    EXPECT_NE(At(px, 100, 1, 50), 0u);  // first dash
    EXPECT_EQ(At(px, 100, 7, 50), 0u); // the gap 5..10 less the caps reaching 2 px into it
    EXPECT_EQ(ops[2].kind, DrawOperation::Kind::FillPath);
}

TEST(AffineMatrix, InvertsAndRefusesSingular)
{
    const AffineMatrix m = AffineMatrix::Scaling(2, 4).Then(AffineMatrix::Translation(3, -1));
    const PointD p = m.Inverted().Apply(m.Apply({1.5, -2}));
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, -2);
    EXPECT_TRUE(AffineMatrix::Scaling(0, 1).Inverted().IsIdentity());
}

TEST(PixelGraphicsContext, TextIsDrawnUprightInsideItsRectangleAndMeasured)
{
    std::vector<uint32_t> px(120 * 40, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 120, 40, 1.0);
    const std::vector<TextRun> runs{TextRun{"Hoop", "", 5, true, false, 20, Rgba{0, 0, 0, 1}}};
    const SizeF size = ctx->MeasureText(runs, 0);
    EXPECT_GT(size.width, 20);
    EXPECT_GT(size.height, 15);
    ctx->SetRecording(true);
    ctx->DrawText(runs, RectF{10, 5, 100, 30}); // y up: device rows 5 ... 35
    ASSERT_EQ(ctx->Recording().size(), 1u);
    EXPECT_EQ(ctx->Recording()[0].kind, DrawOperation::Kind::Text);
    int inked = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (px[size_t(y) * 120 + size_t(x)] >> 24) {
                ++inked;
                outside += (x < 10 || y < 5 || y >= 35);
            }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(outside, 0);
    // Upright: the glyphs' ink starts near the top of the rectangle, not the bottom.
    int firstRow = 40;
    for (int y = 0; y < 40 && firstRow == 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (px[size_t(y) * 120 + size_t(x)] >> 24) {
                firstRow = y;
                break;
            }
    EXPECT_LT(firstRow, 15);
}

TEST(PixelGraphicsContext, TextInAFlippedUserSpaceIsTheSamePicture)
{
    // A flipped view's space runs down from its top: the same rectangle on the device
    // shows the same upright glyphs (they came out upside down from its bottom).
    const std::vector<TextRun> runs{TextRun{"Hoop", "", 5, true, false, 20, Rgba{0, 0, 0, 1}}};
    std::vector<uint32_t> plain(120 * 40, 0), flipped(120 * 40, 0);
    GraphicsContext::WithPixels(plain.data(), 120, 40, 1.0)->DrawText(runs, RectF{10, 5, 100, 30});
    auto ctx = GraphicsContext::WithPixels(flipped.data(), 120, 40, 1.0);
    ctx->ConcatTransform(AffineMatrix{1, 0, 0, -1, 0, 40});
    ctx->DrawText(runs, RectF{10, 5, 100, 30}); // rows 5 ... 35 from the top: the same device rows
    EXPECT_EQ(plain, flipped);
}

TEST(PixelGraphicsContext, ImagesFollowTheTransformIncludingRotation)
{
    auto rep = BitmapImageRep::Create(2, 1, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
    ASSERT_TRUE(rep);
    const uint32_t argb[2] = {0xFFFF0000u, 0xFF0000FFu}; // red left, blue right
    rep->FromPremultipliedARGB32(argb, 2);
    std::vector<uint32_t> px(40 * 40, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 40, 40, 1.0);
    // A quarter turn about (20, 20): the picture's left-to-right runs bottom to top.
    ctx->ConcatTransform(AffineMatrix::Translation(-20, -20).Then(AffineMatrix::Rotation(1.5707963267948966)).Then(AffineMatrix::Translation(20, 20)));
    ctx->DrawRep(*rep, RectF{10, 15, 20, 10}, CompositingOperation::SourceOver, 1.0);
    // Device y down: the red half lands low on the screen, the blue half high.
    EXPECT_EQ(At(px, 40, 20, 26) & 0x00FFFFFFu, 0xFF0000u);
    EXPECT_EQ(At(px, 40, 20, 13) & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_EQ(At(px, 40, 5, 20), 0u);
}

TEST(PixelGraphicsContext, ShadowsFallAtTheirOffsetBlurredAndEndWithTheState)
{
    std::vector<uint32_t> px(60 * 60, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 60, 60, 1.0);
    ctx->SaveState();
    ctx->SetShadow(10, -10, 0, Color{0, 0, 0, 1}); // right and down on screen
    ctx->FillRect(RectF{10, 30, 20, 20}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver);
    ctx->RestoreState();
    // The square covers device x 10..30, y 10..30; its shadow x 20..40, y 20..40.
    EXPECT_EQ(At(px, 60, 15, 15), kOpaqueRed);
    EXPECT_EQ(At(px, 60, 35, 35), 0xFF000000u);
    EXPECT_EQ(At(px, 60, 45, 45), 0u);
    ctx->FillRect(RectF{40, 0, 10, 10}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver); // no shadow now
    EXPECT_EQ(At(px, 60, 55, 55), 0u);

    std::vector<uint32_t> soft(60 * 60, 0);
    auto blurred = GraphicsContext::WithPixels(soft.data(), 60, 60, 1.0);
    blurred->SetShadow(0, 0, 4, Color{0, 0, 0, 1});
    blurred->Fill(BezierPath::WithRect(20, 20, 20, 20), Color{0, 0, 0, 0});
    const uint32_t inside = At(soft, 60, 30, 30) >> 24, edge = At(soft, 60, 20, 30) >> 24, outside = At(soft, 60, 15, 30) >> 24;
    EXPECT_GT(inside, edge);
    EXPECT_GT(edge, outside);
    EXPECT_GT(outside, 0u);
}

TEST(PixelGraphicsContext, CurvesRunThroughTheirControlPointsToTheirEnd)
{
    // A filled circle of diameter 20: covered through its middle, empty in the corners of
    // its box, and the same mirrored both ways.
    std::vector<uint32_t> px(20 * 20, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 20, 20, 1.0);
    ctx->SetAntialias(false);
    ctx->Fill(BezierPath::WithOval(0, 0, 20, 20), Color{1, 0, 0, 1});
    EXPECT_EQ(At(px, 20, 0, 10), kOpaqueRed);
    EXPECT_EQ(At(px, 20, 10, 0), kOpaqueRed);
    EXPECT_EQ(At(px, 20, 19, 9), kOpaqueRed);
    for (int corner : {0, 1})
        EXPECT_EQ(At(px, 20, corner * 19, corner * 19), 0u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(At(px, 20, x, y), At(px, 20, 19 - x, y)) << x << "," << y;
            EXPECT_EQ(At(px, 20, x, y), At(px, 20, x, 19 - y)) << x << "," << y;
        }
}
