// The thin-line raster over 1920 x 1080 pixels, 100,000 stitches a line 1.04 pixels wide
// as designs give them: rows of 24-pixel stitches along x, a zigzag of steep 20-pixel
// stitches, the same zigzag turned by 45 degrees; opaque and translucent. Argument 0 is
// the column-by-column form, 1 the span form. Figures in stitches/s.
#include "Platform/Graphics/LineRaster.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using QorPlatform::Graphics::Color;
using QorPlatform::Graphics::LineRaster;

namespace {

// Draws the same polylines with SegmentPlain and with Segment so that the two can be compared.
// Rows and ZigZag return kStitches + 1 points, and Draw joins each point to the next, which gives
// exactly kStitches segments a pass. The pixels are not cleared between passes, so later passes
// blend over earlier ones.
constexpr int32_t kWide = 1920, kHigh = 1080;
constexpr int kStitches = 100000;

struct Point {
    double x, y;
};

std::vector<Point> Rows()
{
    std::vector<Point> points;
    double x = 400, y = 100;
    int dir = 1;
    for (int i = 0; i <= kStitches; ++i) {
        points.push_back({x, y});
        x += 24 * dir;
        // Turns at the edge: from 1384 the next x is 1408, so the direction flips, x returns to
        // 1384 and y moves 2.9 down. The fmod keeps y between 100 and 640.
        if (x > 1400 || x < 400) {
            dir = -dir;
            x += 24 * dir;
            y = 100 + std::fmod(y - 100 + 2.9, 540);
        }
    }
    return points;
}

std::vector<Point> ZigZag(double turn)
{
    const double c = std::cos(turn), s = std::sin(turn);
    std::vector<Point> points;
    for (int i = 0; i <= kStitches; ++i) {
        // Point 401 is column 1 of row 1: x = -199 and y = 3 - 450 + 20 = -427. Odd points sit 20
        // further along y, which makes the zigzag.
        const double x = (i % 400) - 200.0, y = ((i / 400) % 300) * 3 - 450.0 + (i % 2) * 20;
        // Rotates about the origin, enlarges by 1.1 and moves the result to the middle of the
        // picture.
        points.push_back({960 + (x * c - y * s) * 1.1, 540 + (x * s + y * c) * 1.1});
    }
    return points;
}

void Draw(benchmark::State& state, const std::vector<Point>& points, Color colour)
{
    std::vector<uint32_t> pixels(size_t(kWide) * kHigh, 0xFFF0F0F0u);
    LineRaster raster;
    // The raster holds a plain pointer, so the vector must outlive it and must not be resized. The
    // stride counts pixels, not bytes.
    raster.pixels = pixels.data();
    raster.stride = kWide;
    raster.x1 = kWide;
    raster.y1 = kHigh;
    raster.SetColour(colour);
    const bool plain = state.range(0) == 0;
    for (auto _ : state) {
        for (size_t i = 1; i < points.size(); ++i) {
            const Point a = points[i - 1], b = points[i];
            if (plain)
                raster.SegmentPlain(a.x, a.y, b.x, b.y, 1.04);
            else
                raster.Segment(a.x, a.y, b.x, b.y, 1.04);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}

void BM_LineRasterRows(benchmark::State& state) { Draw(state, Rows(), Color{0.1, 0.4, 0.7, 1}); }
void BM_LineRasterZigZag(benchmark::State& state) { Draw(state, ZigZag(0), Color{0.1, 0.4, 0.7, 1}); }
// The angle is pi / 4 in radians.
void BM_LineRasterZigZag45(benchmark::State& state) { Draw(state, ZigZag(0.7853981633974483), Color{0.1, 0.4, 0.7, 1}); }
void BM_LineRasterZigZag45Translucent(benchmark::State& state)
{
    Draw(state, ZigZag(0.7853981633974483), Color{0.1, 0.4, 0.7, 0.35});
}
BENCHMARK(BM_LineRasterRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRasterZigZag)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRasterZigZag45)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRasterZigZag45Translucent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
