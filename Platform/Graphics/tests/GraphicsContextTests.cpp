/*
 * Draws through GraphicsContext into pixel vectors owned by the tests and checks both the pixels
 * and the recorded operations. User space has y up from the bottom left, while the buffers hold
 * rows from the top, so expected rows are counted as height less y, times the backing scale. The
 * early tests probe single pixels for transforms, clips, text, images and shadows. The later ones
 * draw the same path with Stroke and with StrokeLineSegments on two equal canvases and take the
 * general stroke as the oracle, exactly where the thin raster steps aside and within limits where
 * it draws.
 */
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;

namespace {
// Column x and row y counted from the top left of the device, with w the buffer's width in pixels
// rather than points. Nothing is range checked, so the caller keeps x and y inside the surface.
uint32_t At(const std::vector<uint32_t>& px, int w, int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
// Alpha is in the top byte, then red, green and blue, premultiplied; an untouched pixel of a
// zeroed buffer reads as 0.
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
} // namespace

TEST(PixelGraphicsContext, DrawsUnderTransformAndClipAtTheBackingScale)
{
    std::vector<uint32_t> px(40 * 20, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 40, 20, 2.0); // 20 x 10 points
    ASSERT_TRUE(ctx);
    // Without antialiasing a pixel is either covered or not, so the probes below can ask for exact
    // colours right at the edges.
    ctx->SetAntialias(false);
    ctx->SaveState();
    ctx->ConcatTransform(AffineMatrix::Translation(10, 0));
    ctx->ClipToRect(RectF{0, 0, 5, 5});
    // Twice as wide and high as the clip, so that what stays empty to the right and above is the
    // clip's work and not the end of the path.
    ctx->Fill(BezierPath::WithRect(0, 0, 10, 10), Color{1, 0, 0, 1});
    ctx->RestoreState();
    // Points (10..15, 0..5) at scale 2, y up: device columns 20..29, rows 10..19.
    EXPECT_EQ(At(px, 40, 20, 19), kOpaqueRed);
    EXPECT_EQ(At(px, 40, 29, 10), kOpaqueRed);
    EXPECT_EQ(At(px, 40, 30, 10), 0u); // clipped
    // Row 9 is just above the clip's top, and the unclipped rectangle would have covered it.
    // Column 19 below is just left of the translated origin.
    EXPECT_EQ(At(px, 40, 20, 9), 0u);
    EXPECT_EQ(At(px, 40, 19, 19), 0u);
    // Restored: no transform and no clip.
    ctx->FillRect(RectF{0, 5, 1, 1}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver);
    // The rectangle (0, 5, 1, 1) in points is columns 0 and 1 and, from the bottom, pixels 10 and
    // 11, which are rows 9 and 8. The earlier clip began at column 20 and would have removed them.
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
    // The line lies at y 50 and is 4 wide, so it reaches 2 to either side: from 48 to 52 on the
    // device. The dashes do not narrow these bounds.
    EXPECT_DOUBLE_EQ(ops[1].deviceBounds.y, 48);
    EXPECT_DOUBLE_EQ(ops[1].deviceBounds.height, 4);
    EXPECT_NE(At(px, 100, 1, 50), 0u);  // first dash
    // The round caps have a radius of 2: the first dash ends at 5 and its cap at 7, the next
    // begins at 10 and its cap at 8. Column 7, spanning 7 to 8, is the one pixel left bare in the
    // gap.
    EXPECT_EQ(At(px, 100, 7, 50), 0u); // the gap 5..10 less the caps reaching 2 px into it
    EXPECT_EQ(ops[2].kind, DrawOperation::Kind::FillPath);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 4);
    EXPECT_EQ(ops[1].lineDash, (std::vector<double>{5, 5}));
    EXPECT_TRUE(ops[2].lineDash.empty());
}

TEST(PixelGraphicsContext, RecordOnlyKeepsTheSameRecordingAndDrawsNothing)
{
    // One sequence for both contexts, so that a difference in the recordings can come from the
    // mode alone. It calls four drawing methods, hence the four operations expected below; changes
    // of state, such as the transform and the shadow, add none.
    auto draw = [](GraphicsContext& ctx) {
        ctx.SaveState();
        ctx.ConcatTransform(AffineMatrix::Scaling(2, 1.5).Then(AffineMatrix::Translation(3, 4)));
        ctx.SetShadow(2, -2, 1, Color{0, 0, 0, 0.5});
        ctx.FillRect(RectF{1, 2, 10, 8}, Color{0, 0, 1, 1}, CompositingOperation::SourceOver);
        BezierPath line;
        line.MoveToPoint({0, 20});
        line.CurveToPoint({30, 25}, {10, 40}, {20, 0});
        line.SetLineWidth(3);
        line.SetLineDash({4, 2}, 1);
        ctx.Stroke(line, Color{0, 1, 0, 1});
        ctx.ClearShadow();
        ctx.Fill(BezierPath::WithOval(5, 5, 10, 6), Color{1, 0, 0, 0.5});
        BezierPath stitches;
        stitches.MoveToPoint({1, 1});
        stitches.LineToPoint({25, 9});
        stitches.LineToPoint({3, 20});
        stitches.SetLineWidth(0.5);
        ctx.StrokeLineSegments(stitches, Color{0, 0, 0, 1});
        ctx.RestoreState();
    };
    std::vector<uint32_t> drawn(60 * 60, 0), untouched(60 * 60, 0);
    auto both = GraphicsContext::WithPixels(drawn.data(), 60, 60, 1.0);
    auto only = GraphicsContext::WithPixels(untouched.data(), 60, 60, 1.0);
    both->SetRecording(true);
    only->SetRecordOnly(true);
    draw(*both);
    draw(*only);
    both->Flush();
    only->Flush();
    ASSERT_EQ(only->Recording().size(), 4u);
    ASSERT_EQ(both->Recording().size(), only->Recording().size());
    // Compared with plain equality, not a tolerance: the record-only mode must arrive at the same
    // numbers, even under the uneven scale of 2 by 1.5 and with a shadow set.
    for (size_t i = 0; i < both->Recording().size(); ++i) {
        const DrawOperation &a = both->Recording()[i], &b = only->Recording()[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.deviceBounds.x, b.deviceBounds.x);
        EXPECT_EQ(a.deviceBounds.y, b.deviceBounds.y);
        EXPECT_EQ(a.deviceBounds.width, b.deviceBounds.width);
        EXPECT_EQ(a.deviceBounds.height, b.deviceBounds.height);
        EXPECT_EQ(a.colour.red, b.colour.red);
        EXPECT_EQ(a.colour.alpha, b.colour.alpha);
        EXPECT_EQ(a.lineWidth, b.lineWidth);
        EXPECT_EQ(a.lineDash, b.lineDash);
        EXPECT_EQ(a.lineDashPhase, b.lineDashPhase);
    }
    // Fewer zeros than pixels means that the recording context did draw; the untouched buffer must
    // still be zero throughout.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0u), std::ptrdiff_t(drawn.size()));
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0u), std::ptrdiff_t(untouched.size()));
    // Turning recording off ends the record-only mode: the context draws again.
    only->SetRecording(false);
    only->FillRect(RectF{0, 0, 60, 60}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver);
    only->Flush();
    EXPECT_EQ(At(untouched, 60, 30, 30), kOpaqueRed);
}

TEST(PixelGraphicsContext, ClipBoundingBoxIsInUserSpace)
{
    std::vector<uint32_t> px(40 * 20, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 40, 20, 2.0);
    RectF all = ctx->ClipBoundingBox();
    EXPECT_DOUBLE_EQ(all.width, 20); // 40 device pixels at 2 per point
    EXPECT_DOUBLE_EQ(all.height, 10);
    ctx->SaveState();
    ctx->ConcatTransform(AffineMatrix::Translation(5, 1));
    ctx->ClipToRect(RectF{1, 2, 4, 3});
    // The answer comes back in the translated space and so repeats the rectangle given to
    // ClipToRect. On the device the clip runs from 12 to 20 across and from 6 to 12 up from the
    // bottom, whole pixels, so no rounding enters the comparison.
    const RectF clip = ctx->ClipBoundingBox();
    EXPECT_DOUBLE_EQ(clip.x, 1);
    EXPECT_DOUBLE_EQ(clip.y, 2);
    EXPECT_DOUBLE_EQ(clip.width, 4);
    EXPECT_DOUBLE_EQ(clip.height, 3);
    ctx->RestoreState();
    // The clip was set after SaveState, so restoring brings back the full 20 points.
    EXPECT_DOUBLE_EQ(ctx->ClipBoundingBox().width, 20);
}

TEST(PixelGraphicsContext, RecordingKeepsStrokeWidthAndDashInDevicePixels)
{
    std::vector<uint32_t> px(40 * 40, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 40, 40, 2.0);
    ctx->SetRecording(true);
    BezierPath line;
    line.MoveToPoint({0, 5});
    line.LineToPoint({20, 5});
    line.SetLineWidth(0.5);
    ctx->Stroke(line, Color{0, 0, 0, 1});
    line.SetLineDash({3, 1}, 3);
    ctx->Stroke(line, Color{0, 0, 0, 1});
    const auto& ops = ctx->Recording();
    ASSERT_EQ(ops.size(), 2u);
    // At a backing scale of 2 the width of 0.5 is recorded as 1. The second stroke's dash {3, 1}
    // becomes {6, 2} and its phase 3 becomes 6, so phase and lengths stay in the same unit.
    EXPECT_DOUBLE_EQ(ops[0].lineWidth, 1);
    EXPECT_TRUE(ops[0].lineDash.empty()); // a plain stroke and a dashed one record apart
    EXPECT_EQ(ops[1].lineDash, (std::vector<double>{6, 2}));
    EXPECT_DOUBLE_EQ(ops[1].lineDashPhase, 6);
}

TEST(AffineMatrix, InvertsAndRefusesSingular)
{
    // Then applies its argument after the matrix it is called on: (1.5, -2) is scaled to (3, -8)
    // and moved to (6, -9), and the inverse has to lead back.
    const AffineMatrix m = AffineMatrix::Scaling(2, 4).Then(AffineMatrix::Translation(3, -1));
    const PointD p = m.Inverted().Apply(m.Apply({1.5, -2}));
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, -2);
    // A scale of 0 in x flattens the plane and has no inverse. Inverted answers with the identity
    // instead of failing, so a caller that must know has to look for the singular case itself.
    EXPECT_TRUE(AffineMatrix::Scaling(0, 1).Inverted().IsIdentity());
}

TEST(PixelGraphicsContext, TextIsDrawnUprightInsideItsRectangleAndMeasured)
{
    std::vector<uint32_t> px(120 * 40, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 120, 40, 1.0);
    const std::vector<TextRun> runs{TextRun{"Hoop", "", 5, true, false, 20, Rgba{0, 0, 0, 1}}};
    // Measured before the recording starts, so the one operation expected below is the drawn text.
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
    // Makes sure there is text at all, since an empty surface would also have no ink outside the
    // rectangle.
    EXPECT_GT(inked, 50);
    EXPECT_EQ(outside, 0);
    // Upright: the glyphs' ink starts near the top of the rectangle, not the bottom.
    int firstRow = 40;
    // The value 40, one past the last row, stands for no ink found yet; the outer loop ends as
    // soon as it is replaced. If no ink were found it would stay 40 and fail the check below.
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
    // Maps y to 40 - y. The rectangle from 5 to 35 lands on 35 to 5, the same stretch of the
    // device, because it sits centred in the height of 40; a rectangle off centre would not give
    // equal pictures.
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
    // The rectangle is centred on (20, 20), so the turn makes its 20 x 10 into 10 wide and 20
    // high: x from 15 to 25, y from 10 to 30. Its left end, x 10, goes to y 10, the bottom. Device
    // row 26 is then in the red half and row 13 in the blue one.
    ctx->DrawRep(*rep, RectF{10, 15, 20, 10}, CompositingOperation::SourceOver, 1.0);
    // Device y down: the red half lands low on the screen, the blue half high.
    EXPECT_EQ(At(px, 40, 20, 26) & 0x00FFFFFFu, 0xFF0000u);
    EXPECT_EQ(At(px, 40, 20, 13) & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_EQ(At(px, 40, 5, 20), 0u);
}

// A 2 x 1 picture (red, blue) drawn about 20 pixels wide, at the base and moved a pixel:
// nearest sampling gives only the two colours, smooth sampling blends them in the middle.
TEST(PixelGraphicsContext, ImageInterpolationNoneSamplesTheNearestPixelAndEndsWithTheState)
{
    auto rep = BitmapImageRep::Create(2, 1, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
    ASSERT_TRUE(rep);
    const uint32_t argb[2] = {0xFFFF0000u, 0xFF0000FFu};
    rep->FromPremultipliedARGB32(argb, 2);
    // Counts the pixels that are neither of the two source colours nor empty, which can only come
    // from mixing.
    const auto blends = [](const std::vector<uint32_t>& px) {
        return std::count_if(px.begin(), px.end(), [](uint32_t p) { return p != 0xFFFF0000u && p != 0xFF0000FFu && p != 0; });
    };
    const struct {
        ImageInterpolation interpolation;
        // Moves the drawing by one pixel with a translation. The rectangle is then 19 wide instead
        // of 20, so that it still ends at the surface's right edge, 1 + 19 = 20.
        bool transformed;
        bool blended;
    } cases[] = {{ImageInterpolation::Default, false, true}, {ImageInterpolation::None, false, false},
                 {ImageInterpolation::None, true, false},    {ImageInterpolation::High, true, true},
                 {ImageInterpolation::Low, false, true}};
    for (const auto& c : cases) {
        std::vector<uint32_t> px(20 * 4, 0);
        auto ctx = GraphicsContext::WithPixels(px.data(), 20, 4, 1.0);
        ctx->SaveState();
        ctx->SetImageInterpolation(c.interpolation);
        if (c.transformed)
            ctx->ConcatTransform(AffineMatrix::Translation(1, 0));
        ctx->DrawRep(*rep, RectF{0, 0, c.transformed ? 19.0 : 20.0, 4}, CompositingOperation::Copy, 1.0);
        ctx->RestoreState();
        ctx->Flush();
        EXPECT_EQ(blends(px) > 0, c.blended) << unsigned(c.interpolation) << " " << c.transformed;
        // The interpolation was set after SaveState, so it must be back at the default whichever
        // value the case used.
        EXPECT_EQ(ctx->GetImageInterpolation(), ImageInterpolation::Default);
    }
}

TEST(PixelGraphicsContext, ShadowsFallAtTheirOffsetBlurredAndEndWithTheState)
{
    std::vector<uint32_t> px(60 * 60, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 60, 60, 1.0);
    ctx->SaveState();
    ctx->SetShadow(10, -10, 0, Color{0, 0, 0, 1}); // right and down on screen
    // User y from 30 to 50 on a surface 60 high is device rows 10 to 30. The shadow's offset is in
    // y up as well, so -10 moves it down the screen.
    ctx->FillRect(RectF{10, 30, 20, 20}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver);
    ctx->RestoreState();
    // The square covers device x 10..30, y 10..30; its shadow x 20..40, y 20..40.
    EXPECT_EQ(At(px, 60, 15, 15), kOpaqueRed);
    // Inside the shadow and outside the square: with a blur of 0 the shadow has its full colour
    // here.
    EXPECT_EQ(At(px, 60, 35, 35), 0xFF000000u);
    EXPECT_EQ(At(px, 60, 45, 45), 0u);
    ctx->FillRect(RectF{40, 0, 10, 10}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver); // no shadow now
    EXPECT_EQ(At(px, 60, 55, 55), 0u);

    std::vector<uint32_t> soft(60 * 60, 0);
    auto blurred = GraphicsContext::WithPixels(soft.data(), 60, 60, 1.0);
    blurred->SetShadow(0, 0, 4, Color{0, 0, 0, 1});
    // The fill itself is fully transparent, so the alpha read below is the shadow's alone. A
    // shadow is expected all the same.
    blurred->Fill(BezierPath::WithRect(20, 20, 20, 20), Color{0, 0, 0, 0});
    // Three probes along row 30 of a square that covers columns 20 to 39: its middle, its first
    // column and five pixels outside. The blur must make the alpha fall from one to the next
    // without reaching zero at the last.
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
    // Looks at the top left and bottom right corners; the mirror comparison below carries the
    // result over to the other two.
    for (int corner : {0, 1})
        EXPECT_EQ(At(px, 20, corner * 19, corner * 19), 0u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(At(px, 20, x, y), At(px, 20, 19 - x, y)) << x << "," << y;
            EXPECT_EQ(At(px, 20, x, y), At(px, 20, x, 19 - y)) << x << "," << y;
        }
}

TEST(PixelGraphicsContext, TextLayoutsMapArialAlignCutAndNeverReadMarkup)
{
    std::vector<uint32_t> px(400 * 100, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 400, 100, 1.0);
    const auto run = [](std::string text, std::string family) {
        return std::vector<TextRun>{TextRun{std::move(text), std::move(family), 5, false, false, 20, Rgba{0, 0, 0, 1}}};
    };
    // Equal widths show that Arial is laid out with the metrics of Liberation Sans. The next line
    // expects the tags to be measured as ordinary characters: read as markup, they would leave
    // about the width of the bare word.
    EXPECT_EQ(ctx->MeasureText(run("Embroidery", "Arial"), 0).width, ctx->MeasureText(run("Embroidery", "Liberation Sans"), 0).width);
    EXPECT_GT(ctx->MeasureText(run("<b>Hoop</b>", ""), 0).width, 2 * ctx->MeasureText(run("Hoop", ""), 0).width);
    // The capital's ink is lower than the line.
    const SizeF ink = ctx->MeasureTextInk(run("A", "Arial"));
    EXPECT_GT(ink.height, 10);
    EXPECT_LT(ink.height, ctx->MeasureText(run("A", "Arial"), 0).height);
    // Wrapped at 60 the text takes several lines; only those within the height count.
    const auto words = run("one two three four five six", "Arial");
    // A width of 0 means unwrapped to MeasureText, so this is the height of one line.
    // VisibleTextBytes takes a width of 0 differently: below, nothing is visible in it.
    const double line = ctx->MeasureText(words, 0).height;
    // The text has 27 bytes, spaces included, and all of them fit on one line of 1000.
    EXPECT_EQ(ctx->VisibleTextBytes(words, 1000, line), 27u);
    // Half a pixel more than two lines, so that a rounding in the layout cannot push the second
    // line out. Some of the text must fit and some must not.
    const size_t twoLines = ctx->VisibleTextBytes(words, 60, 2 * line + 0.5);
    EXPECT_GT(twoLines, 0u);
    EXPECT_LT(twoLines, 27u);
    // Half a line's height shows nothing: a line that is cut through does not count as visible.
    EXPECT_EQ(ctx->VisibleTextBytes(words, 60, line / 2), 0u);
    EXPECT_EQ(ctx->VisibleTextBytes(words, 0, 100), 0u);
    // Right-aligned on one line: the ink ends at the rectangle's right edge.
    TextLayoutOptions right;
    right.alignment = TextAlignment::Right;
    right.wrap = false;
    ctx->DrawText(run("Hoop", "Arial"), RectF{0, 0, 390, 100}, right);
    int lastColumn = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            if (px[size_t(y) * 400 + size_t(x)] >> 24)
                lastColumn = std::max(lastColumn, x);
    // The range leaves a few pixels for the space beside the last glyph, while text aligned left
    // or centred would end far short of it.
    EXPECT_GT(lastColumn, 375);
    EXPECT_LT(lastColumn, 390);
    // A text measured once and shown as measured gives the same pixels.
    const std::vector<uint32_t> drawn = px;
    // The same buffer serves again, so the first text has to go before the second is drawn; drawn
    // keeps the copy to compare with.
    std::fill(px.begin(), px.end(), 0u);
    // Measured with a width of 0, which corresponds to the wrap = false of the text drawn before.
    // Alignment and colour are given when it is drawn, so they must match the first drawing for
    // the pixels to be equal.
    const auto measure = ctx->MeasureTextOnce(run("Hoop", "Arial"), 0);
    ctx->DrawText(*measure, RectF{0, 0, 390, 100}, TextAlignment::Right, Color{0, 0, 0, 1});
    EXPECT_EQ(px, drawn);
}

// A drawing handler draws into the context it is drawn in, in the image's own space:
// flipped puts the origin at the top left with y down, scaled onto the destination.
TEST(PixelGraphicsContext, DrawingHandlerImagesDrawOnDemandInTheirOwnSpace)
{
    std::vector<uint32_t> px(80 * 80, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 80, 80, 1.0);
    ASSERT_TRUE(ctx);
    ctx->SetAntialias(false);
    int runs = 0;
    RectF given;
    // Captures by reference, so runs, given and ctx have to outlive the images that hold it. It
    // runs inside DrawImage and finds its target through CurrentContext, which must be the very
    // context that the image is drawn into.
    const auto handler = [&](RectF rect) {
        ++runs;
        given = rect;
        EXPECT_EQ(GraphicsContext::CurrentContext(), ctx);
        GraphicsContext::CurrentContext()->FillRect(RectF{0, 0, 10, 10}, Color{1, 0, 0, 1},
                                                    CompositingOperation::SourceOver);
        return true;
    };
    const auto flipped = DrawingHandlerImageRep::ImageWithSize(SizeF{40, 40}, true, handler);
    EXPECT_EQ(runs, 0) << "nothing is drawn before the image is";
    ctx->DrawImage(*flipped, RectF{0, 0, 80, 80}, CompositingOperation::SourceOver, 1.0);
    EXPECT_EQ(runs, 1);
    // The handler is given the image's own size, not the 80 x 80 of the destination; the scale of
    // 2 is in the context's transform.
    EXPECT_EQ(given.width, 40);
    EXPECT_EQ(given.height, 40);
    // The image's (0..10, 0..10) at scale 2 from the top left: device (0..19, 0..19).
    EXPECT_EQ(At(px, 80, 0, 0), kOpaqueRed);
    EXPECT_EQ(At(px, 80, 19, 19), kOpaqueRed);
    EXPECT_EQ(At(px, 80, 20, 20), 0u);
    EXPECT_EQ(At(px, 80, 0, 79), 0u);
    EXPECT_FALSE(GraphicsContext::CurrentContext()) << "the current context is given back";

    std::fill(px.begin(), px.end(), 0u);
    const auto upright = DrawingHandlerImageRep::ImageWithSize(SizeF{40, 40}, false, handler);
    // Drawn at its own size at the bottom left of the surface. The handler's square at the origin
    // then covers device rows 70 to 79, where the flipped image left row 79 empty.
    ctx->DrawImage(*upright, RectF{0, 0, 40, 40}, CompositingOperation::SourceOver, 1.0);
    EXPECT_EQ(At(px, 80, 0, 79), kOpaqueRed) << "unflipped: the origin at the bottom left";
    EXPECT_EQ(runs, 2);
}

TEST(PixelGraphicsContext, ImagesGiveTheirTiffRepresentation)
{
    // Flipped, so the one filled point is the top left one. That is pixel (0, 0) of the bitmap
    // read back, as its rows count from the top.
    const auto image = DrawingHandlerImageRep::ImageWithSize(SizeF{12, 7}, true, [](RectF) {
        GraphicsContext::CurrentContext()->FillRect(RectF{0, 0, 1, 1}, Color{0, 0, 1, 1},
                                                    CompositingOperation::SourceOver);
        return true;
    });
    const auto tiff = image->TIFFRepresentation();
    const auto back = BitmapImageRep::ImageRepWithData(tiff.data(), tiff.size());
    ASSERT_TRUE(back);
    // The handler has no pixels of its own, and its image is rendered at one pixel a point: 12 x 7
    // points give 12 x 7 pixels.
    EXPECT_EQ(back->PixelsWide(), 12);
    EXPECT_EQ(back->PixelsHigh(), 7);
    uint8_t samples[4];
    back->GetSamples8(0, 0, samples);
    // The samples come as red, green, blue, alpha, so 2 is the blue that was filled and 3 the
    // alpha.
    EXPECT_EQ(samples[2], 255);
    EXPECT_EQ(samples[3], 255);
    back->GetSamples8(5, 5, samples);
    EXPECT_EQ(samples[3], 0) << "the rest stays transparent";
    // A size with no width has nothing to render, and the result is empty data rather than a file
    // without pixels.
    EXPECT_TRUE(Image(SizeF{0, 5}).TIFFRepresentation().empty());
}

namespace {

// A surface of 120 x 100 opaque dark grey pixels with its context. The order of the members
// matters: they are initialised as declared, and the context takes the address of the pixels. The
// vector must not be resized afterwards, and a copy of a Canvas would share the context that draws
// into the first one's pixels.
struct Canvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(120 * 100, 0xFF202020u);
    std::shared_ptr<GraphicsContext> context = GraphicsContext::WithPixels(pixels.data(), 120, 100, 1.0);
};

// Segments of every direction, from a fraction of a pixel to across the surface.
BezierPath Segments(double width)
{
    BezierPath path;
    path.SetLineWidth(width);
    const double pi = 3.141592653589793;
    // Places 24 segments on a grid of six columns and four rows, turned 15 degrees further each
    // time. The offset of 0.05 keeps them off the exact axes, and steps of 18.3 and 21.7 start
    // them at varying places within a pixel. MoveToPoint begins a new subpath each time, so there
    // are no joins between them.
    for (int i = 0; i < 24; ++i) {
        const double angle = i * pi / 12 + 0.05, length = 3 + (i * 7) % 40;
        const double cx = 15 + (i % 6) * 18.3, cy = 15 + (i / 6) * 21.7;
        path.MoveToPoint({cx, cy});
        path.LineToPoint({cx + length * std::cos(angle) / 2, cy + length * std::sin(angle) / 2});
    }
    path.MoveToPoint({-50, 50});
    path.LineToPoint({170, 52.5}); // runs off both sides
    return path;
}

} // namespace

TEST(PixelGraphicsContext, ThinLineSegmentsCoverWhatTheGeneralStrokeCovers)
{
    const Color colours[] = {{1, 0.5, 0, 1}, {0, 0.25, 1, 0.5}};
    for (const double width : {0.5, 1.0, 1.5}) {
        for (const Color& colour : colours) {
            // Fresh canvases for every width and colour; both paths come from the same call of
            // Segments, so they differ only in the method that draws them.
            Canvas general, thin;
            general.context->Stroke(Segments(width), colour);
            thin.context->StrokeLineSegments(Segments(width), colour);
            general.context->Flush();
            thin.context->Flush();
            // Each segment's area is the same; only its ends and crossings are shaped otherwise.
            double sumGeneral = 0, sumDifference = 0;
            int worst = 0;
            for (size_t i = 0; i < general.pixels.size(); ++i) {
                // Runs over blue, green and red. Alpha is checked by itself below, since drawing
                // on an opaque ground must leave it opaque.
                for (int shift = 0; shift < 24; shift += 8) {
                    const int a = int((general.pixels[i] >> shift) & 0xFF), b = int((thin.pixels[i] >> shift) & 0xFF);
                    // How far the general stroke moved the channel from the ground's 0x20. The sum
                    // measures the ink and gives the scale for the differences.
                    sumGeneral += std::abs(a - 0x20);
                    sumDifference += std::abs(a - b);
                    worst = std::max(worst, std::abs(a - b));
                }
                EXPECT_EQ(thin.pixels[i] >> 24, 0xFFu);
            }
            // The first limit bounds the total error to a fifth of the ink, the second bounds a
            // single channel. Together they let line ends and crossings differ but neither a
            // missing segment's worth of ink all over nor one pixel gone entirely wrong.
            EXPECT_LT(sumDifference, 0.2 * sumGeneral) << width << " " << colour.alpha;
            EXPECT_LT(worst, 160) << width << " " << colour.alpha;
        }
    }
}

TEST(PixelGraphicsContext, ThinLineSegmentsBlendTheirCoverageAsTheGeneralStrokeDoes)
{
    // Horizontal and vertical lines on a pixel row or between two, opaque and half
    // transparent: the same pixels within one level.
    struct Case {
        PointD from, to;
        Color colour;
    };
    const Case cases[] = {
        {{10, 20.5}, {60, 20.5}, {1, 1, 1, 0.5}},
        {{10, 20}, {60, 20}, {1, 1, 1, 0.5}},
        {{10, 20}, {60, 20}, {0.2, 0.9, 0.4, 1}},
        {{30.5, 5}, {30.5, 80}, {1, 0, 0, 0.75}},
        {{30.25, 5}, {30.25, 80}, {0, 0, 1, 1}},
        {{10.5, 10.5}, {80.5, 80.5}, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Canvas general, thin;
        BezierPath path;
        path.MoveToPoint(c.from);
        path.LineToPoint(c.to);
        general.context->Stroke(path, c.colour);
        thin.context->StrokeLineSegments(path, c.colour);
        general.context->Flush();
        thin.context->Flush();
        int worst = 0, changed = 0;
        for (size_t i = 0; i < general.pixels.size(); ++i) {
            // Counts what the general stroke changed, so that two blank canvases cannot pass as a
            // match.
            changed += general.pixels[i] != 0xFF202020u;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((general.pixels[i] >> shift) & 0xFF) - int((thin.pixels[i] >> shift) & 0xFF)));
        }
        EXPECT_GT(changed, 40) << c.from.x << "," << c.from.y;
        // The diagonal's ends are cut across its major axis rather than square to it.
        EXPECT_LE(worst, c.from.x == c.from.y ? 128 : 1) << c.from.x << "," << c.from.y;
    }
}

// Segments shorter than a pixel (stitches far zoomed out) that cross a column or row
// edge cover both pixels beside it, as the general stroke does.
TEST(PixelGraphicsContext, ThinSegmentsShorterThanAPixelCoverBothSidesOfAnEdge)
{
    // The first segment has 0.2 of its length in column 10 and 0.4 in column 11; the second is the
    // same one run backwards. The third crosses a row edge at y 41, the fourth is slightly
    // slanted, and the last crosses the column edge at 70.
    const std::pair<PointD, PointD> cases[] = {
        {{10.8, 20.5}, {11.4, 20.5}}, {{11.4, 20.5}, {10.8, 20.5}}, {{30.5, 40.7}, {30.5, 41.2}},
        {{50.9, 60.3}, {51.5, 60.45}}, {{69.7, 30.5}, {70.3, 30.5}},
    };
    for (const auto& [from, to] : cases) {
        Canvas general, thin;
        BezierPath path;
        path.SetLineWidth(1);
        path.MoveToPoint(from);
        path.LineToPoint(to);
        general.context->Stroke(path, Color{1, 1, 1, 1});
        thin.context->StrokeLineSegments(path, Color{1, 1, 1, 1});
        general.context->Flush();
        thin.context->Flush();
        int worst = 0, changed = 0;
        for (size_t i = 0; i < general.pixels.size(); ++i) {
            changed += general.pixels[i] != 0xFF202020u;
            // White on a grey ground keeps the three colour channels equal, so the lowest byte
            // stands for all of them.
            worst = std::max(worst, std::abs(int(general.pixels[i] & 0xFF) - int(thin.pixels[i] & 0xFF)));
        }
        EXPECT_GE(changed, 2) << from.x << "," << from.y;
        // A few levels: the ends are cut across the major axis, not square to a slanted line
        // (the part lost past an edge was a third of the ink and more).
        EXPECT_LE(worst, 6) << from.x << "," << from.y;
    }
}

TEST(PixelGraphicsContext, LineSegmentsTheThinRasterDoesNotDrawAreStrokedAsEver)
{
    auto dashed = Segments(1);
    dashed.SetLineDash({2, 2}, 0);
    BezierPath curve = Segments(1);
    // Continues from the end of the last long segment. A single curve among the lines is enough
    // for the whole path to be compared as a general stroke.
    curve.CurveToPoint({5, 5}, {50, 0}, {0, 50});
    struct Case {
        const char* name;
        BezierPath path;
        bool clipToTriangle;
    };
    const Case cases[] = {
        {"dashed", dashed, false},
        {"wide", Segments(2), false},
        {"with a curve", curve, false},
        {"clipped to a triangle", Segments(1), true},
    };
    for (const Case& c : cases) {
        Canvas general, thin;
        // Both canvases are set up through pointers, as the list would otherwise hold copies.
        // Recording starts and the clip is set before anything is drawn.
        for (Canvas* canvas : {&general, &thin}) {
            canvas->context->SetRecording(true);
            if (c.clipToTriangle) {
                BezierPath triangle;
                triangle.MoveToPoint({0, 0});
                // The slanted side cuts through pixels, so no rectangle of whole pixels can stand
                // for this clip.
                triangle.LineToPoint({120, 0});
                triangle.LineToPoint({0, 100});
                triangle.ClosePath();
                canvas->context->ClipToPath(triangle);
            }
        }
        general.context->Stroke(c.path, Color{0, 0, 1, 1});
        thin.context->StrokeLineSegments(c.path, Color{0, 0, 1, 1});
        general.context->Flush();
        thin.context->Flush();
        // Exact equality, unlike in the tests of the thin raster: when StrokeLineSegments falls
        // back, it must give the general stroke's pixels and record the same number of operations
        // with the same dash.
        EXPECT_EQ(general.pixels, thin.pixels) << c.name;
        ASSERT_EQ(thin.context->Recording().size(), general.context->Recording().size()) << c.name;
        EXPECT_EQ(thin.context->Recording().back().lineDash, general.context->Recording().back().lineDash) << c.name;
    }
}

// A shadow's mask covers only the device part the blurred shape can reach; the oracle
// is the mask of the whole surface. Shapes in the middle, across edges and corners,
// with blurs that spread several pixels, on a surface of two pixels a point.
TEST(PixelGraphicsContext, ShadowMasksCutToTheShapesReachGiveTheWholeSurfacesPixels)
{
    BezierPath zigzag;
    // A thin zigzag from x -3 to 57.9 on a surface 64 points wide, so it begins outside the left
    // edge.
    zigzag.SetLineWidth(0.7);
    zigzag.MoveToPoint({-3, 20});
    for (int i = 0; i < 30; ++i)
        zigzag.LineToPoint({-3 + i * 2.1, (i % 2) ? 34.5 : 21.25});
    BezierPath curve;
    curve.SetLineWidth(2.5);
    curve.MoveToPoint({40, -4});
    curve.CurveToPoint({70, 20}, {50, 10}, {55, 44});
    struct Case {
        const char* name;
        double blur, dx, dy, scale;
        // Some of these lambdas hold zigzag and curve by reference; both are declared before the
        // table and live as long as it does.
        std::function<void(GraphicsContext&)> draw;
    };
    const Case cases[] = {
        {"square inside", 4, 0, 0, 1,
         [](GraphicsContext& c) { c.FillRect(RectF{22, 14, 12, 9}, Color{1, 0, 0, 1}, CompositingOperation::SourceOver); }},
        {"oval across the corner", 3, 5, -4, 1,
         [](GraphicsContext& c) { c.Fill(BezierPath::WithOval(48, -6, 20, 14), Color{0, 1, 0, 0.6}); }},
        {"curve across two edges", 1.5, -2, 3, 2, [&](GraphicsContext& c) { c.Stroke(curve, Color{0, 0, 1, 1}); }},
        {"stitch lines off the left", 1.5, 0, 0, 1,
         [&](GraphicsContext& c) { c.StrokeLineSegments(zigzag, Color{0.1, 0.1, 0.1, 1}); }},
        {"stitch lines scaled", 2, 1, -1, 2,
         [&](GraphicsContext& c) { c.StrokeLineSegments(zigzag, Color{0.6, 0.2, 0.1, 0.8}); }},
        {"hairline not blurred", 0, 3, 3, 1, [&](GraphicsContext& c) { c.Stroke(zigzag, Color{0, 0, 0, 1}); }},
    };
    for (const Case& c : cases) {
        // Indexed by the flag of the loop below: 0 holds the picture with cut masks, 1 the one
        // with masks of the whole surface.
        std::vector<uint32_t> pixels[2];
        for (const bool whole : {false, true}) {
            // A static switch that affects every context, not a property of one. It is therefore
            // set before drawing and put back to false after both pictures, or later tests would
            // go on with whole masks.
            GraphicsContext::SetWholeSurfaceShadowMasksForTesting(whole);
            // The surface is 64 x 40 points in every case; at a scale of 2 that makes 128 x 80
            // pixels.
            const int32_t w = int32_t(64 * c.scale), h = int32_t(40 * c.scale);
            auto& px = pixels[whole];
            px.assign(size_t(w) * size_t(h), 0xFF808080u);
            auto context = GraphicsContext::WithPixels(px.data(), w, h, c.scale);
            ASSERT_TRUE(context);
            context->SetShadow(c.dx, c.dy, c.blur, Color{1, 1, 1, 0.9});
            c.draw(*context);
            context->Flush();
        }
        GraphicsContext::SetWholeSurfaceShadowMasksForTesting(false);
        EXPECT_EQ(pixels[0], pixels[1]) << c.name;
        // Two equal pictures prove little if both are bare ground, so at least one pixel must have
        // changed.
        EXPECT_NE(std::count(pixels[0].begin(), pixels[0].end(), 0xFF808080u), std::ptrdiff_t(pixels[0].size())) << c.name;
    }
}

// The thin-line raster casts the shadow of its own coverage; the general stroke's shadow
// is the oracle: the same area within the blur, shaped otherwise only at joins and ends.
TEST(PixelGraphicsContext, ThinLineSegmentsCastTheShadowTheGeneralStrokeCasts)
{
    struct Case {
        double width, blur, dx, dy;
        Color shadow;
    };
    const Case cases[] = {
        {0.2, 1.5, 0, 0, {1, 1, 1, 1}},    // the object strip's white halo under hairlines
        {1.0, 1.5, 0, 0, {1, 1, 1, 1}},
        {0.5, 3, 6, -6, {0, 0, 0, 0.7}},   // a dark shadow apart from its lines
        {1.5, 0, 4, 4, {0, 0, 0.5, 1}},
    };
    for (const Case& c : cases) {
        Canvas general, thin;
        for (Canvas* canvas : {&general, &thin})
            canvas->context->SetShadow(c.dx, c.dy, c.blur, c.shadow);
        general.context->Stroke(Segments(c.width), Color{0.9, 0.3, 0.1, 1});
        thin.context->StrokeLineSegments(Segments(c.width), Color{0.9, 0.3, 0.1, 1});
        general.context->Flush();
        thin.context->Flush();
        double sumGeneral = 0, sumDifference = 0;
        int worst = 0;
        for (size_t i = 0; i < general.pixels.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = int((general.pixels[i] >> shift) & 0xFF), b = int((thin.pixels[i] >> shift) & 0xFF);
                sumGeneral += std::abs(a - 0x20);
                sumDifference += std::abs(a - b);
                worst = std::max(worst, std::abs(a - b));
            }
        SCOPED_TRACE(testing::Message() << c.width << " " << c.blur << " " << c.dx);
        EXPECT_GT(sumGeneral, 0);
        // The same limits as for lines without a shadow: a fifth of the total change, and 160
        // levels on a single channel.
        EXPECT_LT(sumDifference, 0.2 * sumGeneral);
        EXPECT_LT(worst, 160);
    }
    // The shadow is there: apart from its lines, where a plain stroke leaves the ground.
    Canvas shadowed;
    shadowed.context->SetShadow(6, -6, 3, Color{1, 1, 1, 1});
    BezierPath line;
    line.SetLineWidth(1);
    line.MoveToPoint({20, 50});
    line.LineToPoint({90, 50});
    shadowed.context->StrokeLineSegments(line, Color{0, 0, 0, 1});
    shadowed.context->Flush();
    // The line's centre is at device row 50. An offset of -6 in y up puts the shadow's centre at
    // row 56, clear of the line, so whatever is lighter than 0x20 there is shadow.
    EXPECT_GT(At(shadowed.pixels, 120, 50, 56) & 0xFF, 0x20u);  // 6 below, 6 right on screen
    EXPECT_EQ(At(shadowed.pixels, 120, 50, 40), 0xFF202020u);   // above the line: nothing
}

TEST(PixelGraphicsContext, ThinLineSegmentsDrawTheSameInAPictureLargerThanTheCaches)
{
    // The large surface asks for pixels ahead of the raster; what it draws in its top
    // left corner is the small canvas's picture, and nothing elsewhere.
    const int32_t side = 3000;
    std::vector<uint32_t> large(size_t(side) * side, 0xFF202020u);
    auto context = GraphicsContext::WithPixels(large.data(), side, side, 1.0);
    ASSERT_TRUE(context);
    // Moves user y 0 to 100 up to the top 100 rows of the 3000, so that the first 120 columns and
    // 100 rows can be compared index for index with the small canvas.
    context->ConcatTransform(AffineMatrix{1, 0, 0, 1, 0, double(side - 100)});
    // Set after the move, so it is in the moved space. Without it the long segment from x -50 to
    // 170 would go on past column 120, where the small surface ends.
    context->ClipToRect(RectF{0, 0, 120, 100}); // the small canvas's edges
    Canvas small;
    // The three widths are drawn over one another with an alpha of 0.7, so an error in blending
    // over earlier lines would show as well.
    for (const double width : {0.5, 1.0, 1.5}) {
        context->StrokeLineSegments(Segments(width), Color{0.3, 0.6, 1, 0.7});
        small.context->StrokeLineSegments(Segments(width), Color{0.3, 0.6, 1, 0.7});
    }
    context->Flush();
    small.context->Flush();
    // Counted and checked once at the end, rather than with an expectation for each of nine
    // million pixels.
    size_t differing = 0, drawnOutside = 0;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const uint32_t p = large[size_t(y) * side + size_t(x)];
            if (x < 120 && y < 100)
                differing += p != At(small.pixels, 120, x, y);
            else
                drawnOutside += p != 0xFF202020u;
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(drawnOutside, 0u);
}

TEST(PixelGraphicsContext, ThinLineSegmentsKeepToAWholePixelClipAndAreRecordedAsStrokes)
{
    Canvas canvas;
    canvas.context->SetRecording(true);
    canvas.context->ClipToRect(RectF{10, 10, 30, 20});
    BezierPath path;
    path.SetLineWidth(1);
    path.MoveToPoint({0, 20.5});
    path.LineToPoint({120, 20.5});
    canvas.context->StrokeLineSegments(path, Color{1, 1, 1, 1});
    canvas.context->Flush();
    const auto& op = canvas.context->Recording().back();
    EXPECT_EQ(op.kind, DrawOperation::Kind::StrokePath);
    EXPECT_DOUBLE_EQ(op.lineWidth, 1);
    // The length of 120 plus half the line width at either end. The clip is 30 wide, so the
    // recorded bounds are those of the stroke before clipping.
    EXPECT_DOUBLE_EQ(op.deviceBounds.width, 121);
    // Device row 100 - 20.5 = 79.5 is the line's centre: row 79 only, columns 10 ... 39.
    for (int x = 0; x < 120; ++x) {
        const bool inside = x >= 10 && x < 40;
        EXPECT_EQ(canvas.pixels[size_t(79) * 120 + size_t(x)], inside ? 0xFFFFFFFFu : 0xFF202020u) << x;
        // The line fills user y 20 to 21 exactly, which is the whole of row 79, so the row above
        // it must keep the ground's colour.
        EXPECT_EQ(canvas.pixels[size_t(78) * 120 + size_t(x)], 0xFF202020u) << x;
    }
    // Coordinates that are no numbers draw nothing; far ones only what falls inside.
    BezierPath bad;
    bad.MoveToPoint({std::nan(""), 0});
    bad.LineToPoint({5, 5});
    // Its y of 25 is inside the clip, so an infinite x cut back to the surface's edge instead of
    // being refused would leave a visible line.
    bad.MoveToPoint({std::numeric_limits<double>::infinity(), 25});
    bad.LineToPoint({5, 25});
    bad.MoveToPoint({-1e12, 1e12}); // passes the clip by
    bad.LineToPoint({1e12, -1e12});
    const auto before = canvas.pixels;
    canvas.context->StrokeLineSegments(bad, Color{1, 0, 0, 1});
    canvas.context->Flush();
    EXPECT_EQ(canvas.pixels, before);
    BezierPath far;
    far.MoveToPoint({-1e300, 15.5});
    // Far beyond the range of any integer type, yet the part inside the clip has to be drawn. User
    // y 15.5 in a height of 100 is device row 84.
    far.LineToPoint({1e300, 15.5});
    canvas.context->StrokeLineSegments(far, Color{1, 0, 0, 1});
    canvas.context->Flush();
    EXPECT_EQ(canvas.pixels[size_t(84) * 120 + 20], 0xFFFF0000u);
    EXPECT_EQ(canvas.pixels[size_t(84) * 120 + 5], 0xFF202020u); // outside the clip
}

TEST(PixelGraphicsContext, CompositingOperationIsStateForFillsAndStrokes)
{
    std::vector<uint32_t> px(4 * 4, 0xFF0000FFu); // opaque blue
    auto ctx = GraphicsContext::WithPixels(px.data(), 4, 4, 1.0);
    ASSERT_TRUE(ctx);
    ctx->SetAntialias(false);
    EXPECT_EQ(ctx->GetCompositingOperation(), CompositingOperation::SourceOver);
    // An alpha of exactly 128 in 255, so that the premultiplied value is a whole number: alpha
    // 0x80 and red 0x80.
    const Color halfRed{1, 0, 0, 128.0 / 255};
    ctx->Fill(BezierPath::WithRect(0, 0, 1, 4), halfRed); // column 0, blended over blue
    ctx->SaveState();
    // Set between SaveState and RestoreState, so it applies to the fill and the stroke that follow
    // and ends with the restore.
    ctx->SetCompositingOperation(CompositingOperation::Copy);
    EXPECT_EQ(ctx->GetCompositingOperation(), CompositingOperation::Copy);
    ctx->Fill(BezierPath::WithRect(1, 0, 1, 4), halfRed); // column 1, replaced
    BezierPath line;
    line.MoveToPoint({2.5, 0});
    line.LineToPoint({2.5, 4});
    ctx->Stroke(line, halfRed); // column 2, replaced
    ctx->RestoreState();
    EXPECT_EQ(ctx->GetCompositingOperation(), CompositingOperation::SourceOver);
    ctx->Fill(BezierPath::WithRect(3, 0, 1, 4), halfRed); // column 3, blended again
    ctx->Flush();
    // The first column is taken as the reference for blending: still opaque, with some blue left.
    // The last column must equal it, which shows that SourceOver is in force again after the
    // restore.
    const uint32_t blended = At(px, 4, 0, 1);
    EXPECT_EQ(blended >> 24, 0xFFu);
    EXPECT_GT(blended & 0xFFu, 0u); // blue shows through
    EXPECT_EQ(At(px, 4, 1, 1), 0x80800000u); // premultiplied half red, nothing of the blue
    EXPECT_EQ(At(px, 4, 2, 1), 0x80800000u);
    EXPECT_EQ(At(px, 4, 3, 1), blended);
}
