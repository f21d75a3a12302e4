/*
 * Compares two ways of drawing the same shapes, pixel by pixel. The first test runs sets of
 * segments through LineRaster's plain and span forms on equally seeded surfaces, asks for
 * identical words, and checks that pixels outside the clip keep their old values. The second draws
 * rectangles with FillRects on one canvas and as path fills on another, allowing a small
 * difference for separate rectangles and none under a turn or a shadow.
 */
#include "Platform/Graphics/LineRaster.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;

namespace {

struct Segment {
    double ax, ay, bx, by;
};

struct RasterCase {
    const char* name;
    std::vector<Segment> segments;
};

// Segments of random direction and length (a fraction of a pixel to past the surface),
// some starting outside it.
std::vector<Segment> RandomSegments(std::mt19937& random, int count, double maxLength)
{
    // Places reach 20 beyond the 120 pixel width and 40 beyond the 100 pixel height, and the angle
    // covers a full turn.
    std::uniform_real_distribution<double> place(-20, 140), angle(0, 6.283185307179586), length(0, maxLength);
    std::vector<Segment> out;
    for (int i = 0; i < count; ++i) {
        // The four draws happen in this order for each segment, so reordering them changes the
        // pictures that a given seed produces.
        const double x = place(random), y = place(random), a = angle(random), l = length(random);
        out.push_back({x, y, x + l * std::cos(a), y + l * std::sin(a)});
    }
    return out;
}

// Chains of stitches as a design's rows and zigzags give them: long runs along x, steep
// runs along y, 45 degrees, on and between pixel centres.
std::vector<Segment> StitchRows()
{
    std::vector<Segment> out;
    for (int row = 0; row < 40; ++row) {
        const double y = 3 + row * 2.37;
        // Eight runs of 17 go from x = -5 to 131, past both sides of the surface. Each run falls
        // by 0, 0.25 or 0.5 depending on the row, and the next one starts again at the row's y.
        for (int i = 0; i < 8; ++i)
            out.push_back({-5 + i * 17.0, y, -5 + (i + 1) * 17.0, y + (row % 3) * 0.25});
    }
    out.push_back({0, 50.5, 119, 50.5}); // a run longer than one span
    out.push_back({60.25, -3, 60.25, 104});
    // Even steps go from y = 10 to 30 and odd ones back, each 3.1 further along x, so every step
    // starts where the last one ended.
    for (int i = 0; i < 30; ++i)
        out.push_back({10 + i * 3.1, 10 + (i % 2) * 20.0, 13.1 + i * 3.1, 10 + ((i + 1) % 2) * 20.0});
    out.push_back({5, 5, 95, 95});
    out.push_back({95.5, 5.5, 5.5, 95.5});
    return out;
}

// Two surfaces made with the same seed hold the same pixels, which lets the test draw on one with
// each form and compare them.
struct Surface {
    static constexpr int32_t kWide = 120, kHigh = 100;
    std::vector<uint32_t> pixels;
    explicit Surface(uint32_t seed) : pixels(size_t(kWide) * kHigh)
    {
        // Premultiplied pixels of every opacity, a few left empty.
        std::mt19937 random(seed);
        for (uint32_t& p : pixels) {
            // About a quarter of the pixels get alpha 0; the others get 1 to 255.
            const uint32_t a = random() % 4 == 0 ? 0 : 1 + random() % 255;
            uint32_t c = a << 24;
            // A premultiplied channel may not exceed its alpha, so each is drawn from 0 to a: with
            // alpha 128, from 0 to 128. Empty pixels stay zero throughout.
            for (int shift = 0; shift < 24; shift += 8)
                c |= (a ? random() % (a + 1) : 0) << shift;
            p = c;
        }
    }
};

} // namespace

// The span form gives the plain form's pixels word for word: every direction and length,
// every width up to the thin-line limit, opaque and translucent colours, clipped or not,
// reading ahead or not.
TEST(LineRaster, SpansGiveThePixelsOfTheColumnByColumnForm)
{
    // One generator with a fixed seed feeds both random sets in turn, so a change to the first set
    // also changes the second.
    std::mt19937 random(20261230);
    const RasterCase cases[] = {
        {"short", RandomSegments(random, 300, 3)},
        {"long", RandomSegments(random, 120, 200)},
        {"stitch rows", StitchRows()},
    };
    const Color colours[] = {{1, 0.5, 0, 1}, {0.2, 0.7, 0.9, 0.35}, {1, 1, 1, 1}, {0, 0, 0, 0.02}, {0.3, 0.3, 0.8, 0.999}};
    struct Clip {
        int32_t x0, y0, x1, y1;
    };
    // The last clip has equal x0 and x1, so it is empty and nothing may be drawn through it.
    const Clip clips[] = {{0, 0, Surface::kWide, Surface::kHigh}, {13, 7, 101, 66}, {40, 40, 40, 90}};
    // Counts the runs that altered the surface. The expected total is 3 cases * 5 widths * 5
    // colours * 2 clips that are not empty * 2 prefetch settings = 300; the widths are a literal 5
    // there, to be kept in step with the list in the loop.
    size_t changed = 0;
    for (const RasterCase& c : cases)
        for (const double width : {0.2, 0.5, 1.0, 1.04, 1.5})
            for (const Color& colour : colours)
                for (const Clip& clip : clips)
                    for (const bool prefetch : {false, true}) {
                        Surface plain(7), spans(7);
                        const std::vector<uint32_t> before = plain.pixels;
                        LineRaster rasters[2];
                        Surface* surfaces[2] = {&plain, &spans};
                        for (int i = 0; i < 2; ++i) {
                            rasters[i].pixels = surfaces[i]->pixels.data();
                            // The stride counts pixels, not bytes.
                            rasters[i].stride = Surface::kWide;
                            rasters[i].prefetch = prefetch;
                            // The clip is half open, as the check below reads it: with x0 = 13 and
                            // x1 = 101, column 13 may change and column 101 may not.
                            rasters[i].x0 = clip.x0, rasters[i].y0 = clip.y0;
                            rasters[i].x1 = clip.x1, rasters[i].y1 = clip.y1;
                            rasters[i].SetColour(colour);
                        }
                        // The whole set is drawn before comparing, so later segments also blend
                        // over pixels that earlier ones have changed.
                        for (const Segment& s : c.segments) {
                            rasters[0].SegmentPlain(s.ax, s.ay, s.bx, s.by, width);
                            rasters[1].Segment(s.ax, s.ay, s.bx, s.by, width);
                        }
                        ASSERT_EQ(spans.pixels, plain.pixels) << c.name << " width " << width << " alpha "
                                                              << colour.alpha << " clip " << clip.x0 << " prefetch "
                                                              << prefetch;
                        changed += spans.pixels != before;
                        // Nothing outside the clip.
                        for (int32_t y = 0; y < Surface::kHigh; ++y)
                            for (int32_t x = 0; x < Surface::kWide; ++x) {
                                const size_t i = size_t(y) * Surface::kWide + size_t(x);
                                const bool outside = x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1;
                                ASSERT_TRUE(!outside || spans.pixels[i] == before[i]) << x << "," << y;
                            }
                    }
    // Every case draws something except under the empty clip.
    EXPECT_EQ(changed, std::size(cases) * 5 * std::size(colours) * 2 * 2);
}

namespace {

// The context draws into the vector's storage, so pixels must be declared first and never resized,
// and a copied canvas would still draw into the first one's pixels. There are two pixels to a
// unit: the 60 x 40 buffer spans 30 x 20 units, and a side of 0.5 is one whole pixel.
struct RectCanvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(60) * 40, 0xFF406080u);
    std::shared_ptr<GraphicsContext> context = GraphicsContext::WithPixels(pixels.data(), 60, 40, 2.0);
};

// Returns the largest gap in any 8-bit channel, alpha included, and 0 for equal pictures; b must
// be at least as long as a. For 0xFF406080 and 0xFF42607F the gaps are 0, 2, 0 and 1, so the
// result is 2.
int WorstChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return worst;
}

} // namespace

// Rectangles apart from each other: the raster's area coverage is cairo's fill within
// rounding; at whole pixels, word for word. Under a turn, or with a shadow, they are the
// fill of their path, exactly.
TEST(LineRaster, RectanglesCoverWhatTheFillCovers)
{
    struct Case {
        const char* name;
        std::vector<RectF> rects;
        Color colour;
        // The largest channel difference allowed, in steps of 255.
        int bound;
    };
    const Case cases[] = {
        {"whole pixels", {{1, 1, 3, 2}, {10, 5, 0.5, 0.5}, {20, 12, 6, 4}}, {0, 0, 0, 1}, 0},
        {"fractions", {{1.3, 2.1, 1.6, 1.6}, {7.77, 3.4, 0.3, 5}, {12.1, 10.6, 8.25, 0.2}, {25.9, 1, 1.6, 1.6}},
         {0, 0, 0, 1}, 2},
        {"translucent", {{2.2, 2.2, 4.1, 3.3}, {15.05, 8.5, 2.5, 2.5}}, {0.9, 0.2, 0.1, 0.6}, 2},
        {"across the edges", {{-1.2, 3, 2, 2}, {28.6, 18.7, 4, 4}, {10, -3, 1.6, 4}}, {1, 1, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        RectCanvas rects, fill;
        rects.context->FillRects(c.rects, c.colour);
        // Filling one rectangle at a time is a fair comparison because those within a case do not
        // overlap.
        for (const RectF& r : c.rects)
            fill.context->Fill(BezierPath::WithRect(r.x, r.y, r.width, r.height), c.colour);
        // Drawing has to be flushed before the pixels are read directly.
        rects.context->Flush();
        fill.context->Flush();
        EXPECT_LE(WorstChannelDifference(rects.pixels, fill.pixels), c.bound) << c.name;
        // Guards against a pass in which neither canvas was drawn on.
        EXPECT_NE(rects.pixels, RectCanvas().pixels) << c.name;
    }
    // The first two overlap from 4.1 to 4.9 in x and 3.9 to 4.9 in y, so the reference is one path
    // holding all three instead of separate fills.
    const std::vector<RectF> overlapping = {{3.3, 3.3, 1.6, 1.6}, {4.1, 3.9, 1.6, 1.6}, {20, 10, 4, 3}};
    BezierPath path;
    for (const RectF& r : overlapping)
        path.AppendRect(r.x, r.y, r.width, r.height);
    for (const bool shadow : {false, true}) {
        RectCanvas rects, fill;
        for (RectCanvas* canvas : {&rects, &fill}) {
            // Recording is switched on before the drawing, so that the single operation FillRects
            // makes can be examined afterwards.
            canvas->context->SetRecording(true);
            if (shadow)
                canvas->context->SetShadow(1, -1, 1, Color{0, 0, 0, 0.5});
            else
                canvas->context->ConcatTransform(AffineMatrix::Rotation(0.3));
        }
        rects.context->FillRects(overlapping, Color{0.1, 0.5, 0.2, 1});
        fill.context->Fill(path, Color{0.1, 0.5, 0.2, 1});
        rects.context->Flush();
        fill.context->Flush();
        EXPECT_EQ(rects.pixels, fill.pixels) << shadow;
        // Stops the test here if the count is wrong, because the next lines index the first entry.
        ASSERT_EQ(rects.context->Recording().size(), 1u);
        EXPECT_EQ(rects.context->Recording()[0].kind, DrawOperation::Kind::FillPath);
        EXPECT_DOUBLE_EQ(rects.context->Recording()[0].deviceBounds.x, fill.context->Recording()[0].deviceBounds.x);
    }
}
