/*
 * Checks a stroker that collects a path's coverage in a mask and blends it once, at two levels.
 * Directly, Start() takes path, matrix, width and clip, then Paint() or PaintPlain() fills a
 * Surface; these results must match to the pixel. Through GraphicsContext, Drawn runs the same
 * drawing with and without a CoverageStrokeScope, and the general stroke is the reference, matched
 * closely where the mask draws and exactly where it must stand aside. Most tests share the paths
 * of Outlines(), and pictures are compared with others made in the same run, not with stored ones.
 */
#include "Platform/Graphics/CoverageStroke.h"

#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/LineRaster.h"
#include "PixelCompare.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;
using namespace QorPlatform::Graphics::Testing;

namespace CoverageStrokeTesting {

// Side of the square surfaces, and also their stride in pixels, so rows follow each other without
// padding.
constexpr int32_t kSide = 120;

// Outlines as the digitizer strokes them: curves round a blob, a zigzag of sharp turns,
// a figure eight crossing itself, an open wave, tiny and degenerate pieces, and a run
// leaving the surface.
std::vector<BezierPath> Outlines(std::mt19937& random)
{
    // The order matters: LooksAsTheGeneralStroke picks the blob, the eight and the wave by their
    // indices 0, 2 and 3. New outlines belong at the end, or those indices must change too.
    std::vector<BezierPath> out;
    BezierPath blob;
    blob.MoveToPoint({60, 20});
    blob.CurveToPoint({100, 60}, {90, 15}, {105, 35});
    blob.CurveToPoint({60, 100}, {95, 90}, {80, 105});
    blob.CurveToPoint({20, 60}, {35, 100}, {15, 85});
    blob.CurveToPoint({60, 20}, {25, 30}, {40, 18});
    blob.ClosePath();
    out.push_back(blob);
    BezierPath zigzag;
    zigzag.MoveToPoint({10.3, 10.7});
    // Odd steps go to y 50.7 and even ones back to 10.7 while x grows by only 3.3, so neighbouring
    // pieces nearly fold onto each other and their strokes overlap near the turns.
    for (int i = 1; i < 30; ++i)
        zigzag.LineToPoint({10.3 + i * 3.3, 10.7 + (i % 2) * 40.0});
    out.push_back(zigzag);
    BezierPath eight;
    eight.MoveToPoint({20, 20});
    eight.CurveToPoint({100, 100}, {60, 20}, {60, 100});
    eight.CurveToPoint({20, 20}, {20, 100}, {60, 60});
    // The curve already ends at the start point, so this line has no length and ClosePath() has no
    // distance left to cover.
    eight.LineToPoint({20, 20});
    eight.ClosePath();
    out.push_back(eight);
    BezierPath wave;
    // Starts at x = -10 and ends at 10 + 5 * 25 = 135, so both ends lie off the surface of 120.
    wave.MoveToPoint({-10, 60.25});
    for (int i = 0; i < 6; ++i)
        wave.CurveToPoint({10.0 + i * 25, 60.25}, {i * 25.0, 30}, {5.0 + i * 25, 90});
    out.push_back(wave);
    BezierPath odd;
    // Three subpaths: a line without length followed by one of about 0.2, a lone point that is
    // closed, and a sliver that turns back almost onto itself.
    odd.MoveToPoint({30, 30});
    odd.LineToPoint({30, 30});
    odd.LineToPoint({30.2, 30.1});
    odd.MoveToPoint({70, 70});
    odd.ClosePath();
    odd.MoveToPoint({80, 20});
    odd.LineToPoint({85, 21});
    odd.LineToPoint({80, 20.5});
    out.push_back(odd);
    // Reaches 30 units past each side, so the random paths can cross the edges. The values a
    // distribution draws from a given seed may differ between standard libraries, so expected
    // pixels cannot be written down as constants.
    std::uniform_real_distribution<double> place(-30, kSide + 30);
    for (int k = 0; k < 4; ++k) {
        BezierPath path;
        path.MoveToPoint({place(random), place(random)});
        for (int i = 0; i < 12; ++i) {
            if (i % 3 == 0)
                path.CurveToPoint({place(random), place(random)}, {place(random), place(random)}, {place(random), place(random)});
            else
                path.LineToPoint({place(random), place(random)});
        }
        if (k % 2)
            path.ClosePath();
        out.push_back(path);
    }
    return out;
}

// A noise picture with a raster set to paint into it. The noise comes out the same each time, so
// two surfaces differ only by what was painted on them. The raster points into this object's own
// pixels, so the Surface must stay alive and in place while it is painted on.
struct Surface {
    std::vector<uint32_t> pixels = PremultipliedNoise(size_t(kSide) * kSide, 5);
    LineRaster raster;
    Surface(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Color& colour)
    {
        raster.pixels = pixels.data();
        raster.stride = kSide;
        raster.x0 = x0, raster.y0 = y0, raster.x1 = x1, raster.y1 = y1;
        raster.SetColour(colour);
    }
};

TEST(CoverageStroke, PaintsThePixelsOfTheOneByOneCoverage)
{
    std::mt19937 random(11);
    const std::vector<BezierPath> outlines = Outlines(random);
    // The whole surface, an off-centre part, and a strip a single pixel wide.
    const struct {
        int32_t x0, y0, x1, y1;
    } clips[] = {{0, 0, kSide, kSide}, {17, 9, 83, 101}, {40, 40, 41, 120}};
    const Color colours[] = {{0, 0, 0, 0.4}, {1, 1, 1, 0.4}, {0.2, 0.6, 0.9, 1}};
    // 0.8 and 0.6 make a pure rotation (0.64 + 0.36 = 1), so the line width keeps its size; the
    // last two values move the path.
    const AffineMatrix turned{0.8, 0.6, -0.6, 0.8, 30, -20};
    // Both objects are reused for every combination, so anything left over from an earlier stroke
    // would show up as a difference too.
    CoverageStroke fast, plain;
    int painted = 0;
    for (double width : {1.0, 1.5, 2.7, 6.0})
        for (LineCap cap : {LineCap::Butt, LineCap::Round})
            for (const auto& clip : clips)
                for (const AffineMatrix& m : {AffineMatrix{}, turned})
                    for (size_t i = 0; i < outlines.size(); ++i) {
                        BezierPath path = outlines[i];
                        path.SetLineCap(cap);
                        const Color& colour = colours[i % 3];
                        Surface a(clip.x0, clip.y0, clip.x1, clip.y1, colour), b(clip.x0, clip.y0, clip.x1, clip.y1, colour);
                        // Start() has to succeed even when the stroke misses the clip: the
                        // unturned degenerate outline never touches the strip from x 40 to 41.
                        ASSERT_TRUE(fast.Start(path, m, width, clip.x0, clip.y0, clip.x1, clip.y1));
                        fast.Paint(a.raster);
                        ASSERT_TRUE(plain.Start(path, m, width, clip.x0, clip.y0, clip.x1, clip.y1));
                        plain.PaintPlain(b.raster);
                        const PictureDifference d = Compare(a.pixels, b.pixels);
                        ASSERT_EQ(d.pixels, 0u) << "outline " << i << " width " << width << " clip " << clip.x0;
                        // A clip only cuts: inside it the pixels of the whole stroke, outside none.
                        Surface whole(0, 0, kSide, kSide, colour);
                        ASSERT_TRUE(fast.Start(path, m, width, 0, 0, kSide, kSide));
                        fast.Paint(whole.raster);
                        const std::vector<uint32_t> noise = PremultipliedNoise(size_t(kSide) * kSide, 5);
                        for (int32_t y = 0; y < kSide; ++y)
                            for (int32_t x = 0; x < kSide; ++x) {
                                const size_t at = size_t(y) * kSide + size_t(x);
                                // The clip is half-open: x0 and y0 belong to it, x1 and y1 do not.
                                // Pixels outside must still hold the untouched noise.
                                const bool in = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
                                ASSERT_EQ(a.pixels[at], in ? whole.pixels[at] : noise[at]) << i << " at " << x << ", " << y;
                            }
                        // Adds 1 when the stroke changed anything. There are 4 * 2 * 3 * 2 * 9 =
                        // 432 combinations; without this count, two strokers that both draw
                        // nothing would pass.
                        painted += a.pixels != PremultipliedNoise(size_t(kSide) * kSide, 5);
                    }
    EXPECT_GT(painted, 300); // most draw something
}

// The context with and without the scope: the general stroke is the reference.
struct Drawn {
    // The picture, kept outside the context so that it can be read once the context is gone.
    // With() paints onto it in place and returns the object itself, which lets callers chain it
    // from a temporary and copy the result.
    std::vector<uint32_t> pixels;
    explicit Drawn(uint32_t background) : pixels(size_t(kSide) * kSide, background) {}
    template <class Draw>
    Drawn& With(bool coverage, Draw&& draw)
    {
        auto ctx = GraphicsContext::WithPixels(pixels.data(), kSide, kSide, 1.0);
        // Optional, so that the scope opens only on request yet lasts to the end of With(). The
        // flush therefore still happens inside it, and before the pixels are read.
        std::optional<CoverageStrokeScope> scope;
        if (coverage)
            scope.emplace();
        draw(*ctx);
        ctx->Flush();
        return *this;
    }
};

TEST(CoverageStroke, LooksAsTheGeneralStroke)
{
    std::mt19937 random(3);
    const std::vector<BezierPath> outlines = Outlines(random);
    // The blob, the figure eight and the wave: smooth but for the eight's one corner.
    for (size_t i : {0u, 2u, 3u})
        for (double width : {1.5, 2.7, 3.6}) {
            BezierPath path = outlines[i];
            path.SetLineWidth(width);
            for (const Color& colour : {Color{0, 0, 0, 0.4}, Color{1, 1, 0.4, 1}}) {
                const auto draw = [&](GraphicsContext& ctx) { ctx.Stroke(path, colour); };
                const Drawn general = Drawn(0xFF808080u).With(false, draw);
                const Drawn mask = Drawn(0xFF808080u).With(true, draw);
                // Guards the comparison below: two empty pictures would agree perfectly.
                ASSERT_NE(general.pixels, Drawn(0xFF808080u).pixels);
                ASSERT_NE(general.pixels, mask.pixels); // drawn through the mask, not handed back
                // Per pixel at most half the colour's step (but at the eight's corner, round
                // where the general stroke mitres it); in sum within 6 % of the ink.
                long ink = 0, off = 0;
                int largest = 0;
                for (size_t p = 0; p < general.pixels.size(); ++p) {
                    // The low byte is blue here, which is why the step below is taken from
                    // colour.blue. The grey background leaves room for both darker and lighter
                    // ink.
                    const int g = int(general.pixels[p] & 0xFF), m = int(mask.pixels[p] & 0xFF);
                    ink += std::abs(g - 0x80);
                    off += std::abs(g - m);
                    largest = std::max(largest, std::abs(g - m));
                }
                // The change a fully covered pixel should show. For black at 0.4 it is 0.5 * 0.4 *
                // 255 = 51, so a single pixel may be off by 51 / 2 + 2 = 27.
                const int step = int(std::lround(std::fabs(colour.blue - 0.5) * colour.alpha * 255));
                if (i != 2)
                    EXPECT_LE(largest, step / 2 + 2) << i << " at " << width;
                EXPECT_LE(off, ink / 16) << i << " at " << width;
            }
        }
}

TEST(CoverageStroke, BlendsOnceWhereAStrokeCrossesItself)
{
    // A cross of one translucent path: the middle is as dark as the arms.
    BezierPath cross;
    // The arms are built from pieces of 10, since long straight pieces are left to the general
    // stroke, as the frame in the next test shows.
    cross.MoveToPoint({20, 60.5});
    for (int i = 1; i <= 8; ++i)
        cross.LineToPoint({20 + i * 10.0, 60.5});
    cross.MoveToPoint({60.5, 20});
    for (int i = 1; i <= 8; ++i)
        cross.LineToPoint({60.5, 20 + i * 10.0});
    // Around 60.5 a width of 3 spans 59 to 62, so pixel 60 is fully covered and no partial edge
    // coverage enters the comparison.
    cross.SetLineWidth(3);
    const Drawn drawn = Drawn(0xFFFFFFFFu).With(true, [&](GraphicsContext& ctx) { ctx.Stroke(cross, Color{0, 0, 0, 0.5}); });
    // Rows are stored from the top, so y counted upwards becomes row 119 - yUp.
    const auto at = [&](int x, int yUp) { return drawn.pixels[size_t(kSide - 1 - yUp) * kSide + size_t(x)]; };
    EXPECT_EQ(at(60, 60), at(30, 60));
    EXPECT_EQ(at(60, 60), at(60, 30));
    // Half black over white gives 127.5, rounded to 0x80. A second blend at the crossing would
    // bring the middle down to about 0x40.
    EXPECT_EQ(at(30, 60) & 0xFF, 0x80u);
}

TEST(CoverageStroke, LeavesToTheGeneralStrokeWhatItDoesNotDraw)
{
    BezierPath base;
    base.MoveToPoint({10, 10});
    base.CurveToPoint({110, 50}, {40, 120}, {90, -10});
    base.LineToPoint({20, 100});
    // Each row below departs in one respect from a solid stroke of width 2 with butt ends.
    struct Case {
        const char* name;
        double width;
        LineCap cap;
        std::vector<double> dash;
        bool shadow;
        bool roundClip;
        double nan;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"thin", 0.5, LineCap::Butt, {}, false, false, 0},        {"wide", 8, LineCap::Butt, {}, false, false, 0},
        {"square ends", 2, LineCap::Square, {}, false, false, 0}, {"dashed", 2, LineCap::Butt, {3, 2}, false, false, 0},
        {"shadow", 2, LineCap::Butt, {}, true, false, 0},         {"oval clip", 2, LineCap::Butt, {}, false, true, 0},
        {"not a number", 2, LineCap::Butt, {}, false, false, nan},
    };
    for (const Case& c : cases) {
        BezierPath path = base;
        // NaN compares unequal to everything, so only the row that carries it gets the extra
        // point; the zeros of the others skip it.
        if (c.nan != 0)
            path.LineToPoint({c.nan, 40});
        path.SetLineWidth(c.width);
        path.SetLineCap(c.cap);
        path.SetLineDash(c.dash, 0);
        const auto draw = [&](GraphicsContext& ctx) {
            if (c.shadow)
                ctx.SetShadow(2, -2, 3, Color{0, 0, 0, 0.5});
            if (c.roundClip)
                ctx.ClipToPath(BezierPath::WithOval(10, 10, 100, 90));
            ctx.Stroke(path, Color{0.1, 0.2, 0.7, 0.6});
        };
        // Exact equality, unlike the tolerance in LooksAsTheGeneralStroke: with the scope open
        // these strokes must still come out as the general stroke draws them.
        EXPECT_EQ(Drawn(0xFFFFFFFFu).With(true, draw).pixels, Drawn(0xFFFFFFFFu).With(false, draw).pixels) << c.name;
    }
    // Long straight pieces (a frame of 100 x 80) are the general stroke's.
    BezierPath frame = BezierPath::WithRect(10, 10, 100, 80);
    frame.SetLineWidth(2);
    const auto draw = [&](GraphicsContext& ctx) { ctx.Stroke(frame, Color{0, 0, 0, 0.4}); };
    EXPECT_EQ(Drawn(0xFFFFFFFFu).With(true, draw).pixels, Drawn(0xFFFFFFFFu).With(false, draw).pixels);
    CoverageStroke stroke;
    // Start() accepts the frame, so it is Worthwhile(), asked afterwards, that turns it down. The
    // two answers are separate: whether the mask can draw a path, and whether it should.
    ASSERT_TRUE(stroke.Start(frame, AffineMatrix{}, 2, 0, 0, kSide, kSide));
    EXPECT_FALSE(stroke.Worthwhile());
}

TEST(CoverageStroke, KeepsNothingFromOneStrokeToTheNext)
{
    std::mt19937 random(8);
    const std::vector<BezierPath> outlines = Outlines(random);
    // Carries its state through all outlines, while a new object draws each one for comparison.
    CoverageStroke reused;
    for (size_t i = 0; i < outlines.size(); ++i) {
        Surface a(0, 0, kSide, kSide, Color{0, 0, 0, 0.4}), b(0, 0, kSide, kSide, Color{0, 0, 0, 0.4});
        ASSERT_TRUE(reused.Start(outlines[i], AffineMatrix{}, 2.7, 0, 0, kSide, kSide));
        reused.Paint(a.raster);
        CoverageStroke fresh;
        ASSERT_TRUE(fresh.Start(outlines[i], AffineMatrix{}, 2.7, 0, 0, kSide, kSide));
        fresh.Paint(b.raster);
        ASSERT_EQ(a.pixels, b.pixels) << i;
    }
    // Refused input leaves it as it was: points too far out or not numbers.
    BezierPath far;
    far.MoveToPoint({-1e30, 5});
    far.LineToPoint({1e30, 7});
    EXPECT_FALSE(reused.Start(far, AffineMatrix{}, 2, 0, 0, kSide, kSide));
    BezierPath bad;
    bad.MoveToPoint({1, 1});
    // Only a control point is infinite, so checking the end points alone would let this curve
    // through.
    bad.CurveToPoint({50, 50}, {std::numeric_limits<double>::infinity(), 0}, {3, 3});
    EXPECT_FALSE(reused.Start(bad, AffineMatrix{}, 2, 0, 0, kSide, kSide));
    // Far beyond the clip but within reach of the limit: drawn across, inside the clip only.
    BezierPath across;
    // At the surface the line runs at y = 6 almost exactly, so a width of 2 covers y 5 to 7 and
    // fills row 6. The colour is opaque, hence the alpha of 0xFF expected at column 50. The same
    // object has just refused two paths and must still work.
    across.MoveToPoint({-4e6, 5});
    across.LineToPoint({4e6, 7});
    Surface c(0, 0, kSide, kSide, Color{0, 0, 0, 1});
    ASSERT_TRUE(reused.Start(across, AffineMatrix{}, 2, 0, 0, kSide, kSide));
    reused.Paint(c.raster);
    EXPECT_EQ(c.pixels[size_t(6) * kSide + 50] >> 24, 0xFFu);
    Surface d(0, 0, kSide, kSide, Color{0, 0, 0, 1});
    ASSERT_TRUE(reused.Start(across, AffineMatrix{}, 2, 0, 0, kSide, kSide));
    reused.PaintPlain(d.raster);
    EXPECT_EQ(c.pixels, d.pixels);
    // A box past the mask's limit (5000 x 5000 pixels).
    EXPECT_FALSE(reused.Start(BezierPath::WithRect(0, 0, 4999, 4999), AffineMatrix{}, 2, 0, 0, 5000, 5000));
}

TEST(CoverageStroke, RecordsAsTheGeneralStroke)
{
    std::mt19937 random(1);
    const std::vector<BezierPath> outlines = Outlines(random);
    // Index 0 holds the recording without the scope, index 1 the one with it.
    std::vector<DrawOperation> recorded[2];
    for (int coverage = 0; coverage < 2; ++coverage) {
        std::vector<uint32_t> pixels(size_t(kSide) * kSide);
        auto ctx = GraphicsContext::WithPixels(pixels.data(), kSide, kSide, 2.0);
        // Has to be on before the first stroke, so that both runs record the whole list.
        ctx->SetRecording(true);
        std::optional<CoverageStrokeScope> scope;
        if (coverage)
            scope.emplace();
        for (BezierPath path : outlines) {
            path.SetLineWidth(1.2);
            ctx->Stroke(path, Color{0, 0, 0, 0.4});
        }
        recorded[coverage] = ctx->Recording();
    }
    // Must stop the test on a mismatch, because the loop uses the first list's size to index the
    // second.
    ASSERT_EQ(recorded[0].size(), recorded[1].size());
    for (size_t i = 0; i < recorded[0].size(); ++i) {
        EXPECT_EQ(recorded[0][i].kind, recorded[1][i].kind);
        EXPECT_EQ(recorded[0][i].lineWidth, recorded[1][i].lineWidth);
        EXPECT_EQ(recorded[0][i].deviceBounds.x, recorded[1][i].deviceBounds.x);
    }
}

} // namespace CoverageStrokeTesting
