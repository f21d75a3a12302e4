#include "Platform/Graphics/LineRaster.h"

#include <cmath>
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
    std::uniform_real_distribution<double> place(-20, 140), angle(0, 6.283185307179586), length(0, maxLength);
    std::vector<Segment> out;
    for (int i = 0; i < count; ++i) {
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
        for (int i = 0; i < 8; ++i)
            out.push_back({-5 + i * 17.0, y, -5 + (i + 1) * 17.0, y + (row % 3) * 0.25});
    }
    out.push_back({0, 50.5, 119, 50.5}); // a run longer than one span
    out.push_back({60.25, -3, 60.25, 104});
    for (int i = 0; i < 30; ++i)
        out.push_back({10 + i * 3.1, 10 + (i % 2) * 20.0, 13.1 + i * 3.1, 10 + ((i + 1) % 2) * 20.0});
    out.push_back({5, 5, 95, 95});
    out.push_back({95.5, 5.5, 5.5, 95.5});
    return out;
}

struct Surface {
    static constexpr int32_t kWide = 120, kHigh = 100;
    std::vector<uint32_t> pixels;
    explicit Surface(uint32_t seed) : pixels(size_t(kWide) * kHigh)
    {
        // Premultiplied pixels of every opacity, a few left empty.
        std::mt19937 random(seed);
        for (uint32_t& p : pixels) {
            const uint32_t a = random() % 4 == 0 ? 0 : 1 + random() % 255;
            uint32_t c = a << 24;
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
    const Clip clips[] = {{0, 0, Surface::kWide, Surface::kHigh}, {13, 7, 101, 66}, {40, 40, 40, 90}};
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
                            rasters[i].stride = Surface::kWide;
                            rasters[i].prefetch = prefetch;
                            rasters[i].x0 = clip.x0, rasters[i].y0 = clip.y0;
                            rasters[i].x1 = clip.x1, rasters[i].y1 = clip.y1;
                            rasters[i].SetColour(colour);
                        }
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
