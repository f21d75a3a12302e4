// Splitting large designs along a polygon, and finding a cut route through a dense zone.
#include "StitchAlgorithms/DesignCutter/CutRouteFinder.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitter.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

// A fill-like run of 2.5 mm stitches in rows 0.4 mm apart over a square that grows
// with the count (200 x 200 mm at 100,000 stitches), and a 100-corner circle over
// its middle, so that the work per stitch stays the same as designs grow.
int Side(size_t count) { return int(std::lround(2000.0 * std::sqrt(double(count) / 100000.0))); }

std::vector<PointI> FillPoints(size_t count)
{
    std::vector<PointI> points;
    points.reserve(count);
    // The fixed seed gives the same points on every run, so timings can be compared.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> jitter(-3, 3);
    // At 100,000 points Side is 2000 and half is 1000. A row then holds 81 points, from -1000 to
    // 1000 in steps of 25.
    const int half = Side(count) / 2;
    int x = -half, y = -half, dx = 25;
    while (points.size() < count) {
        // Jitter is added to the stored point only, never to x, so it does not build up along a
        // row. A point may lie up to 3 units outside the square.
        points.push_back({x + jitter(rng), y});
        x += dx;
        // On overshoot the direction flips and x steps back: 1025 becomes 1000 with dx at -25, so
        // the next row starts above or below the last point of this one.
        if (x > half || x < -half) {
            dx = -dx;
            x += dx;
            y += 4;
            // Past the far edge the fill starts over at the first row. One pass at 100,000 points
            // is 501 rows of 81, or 40,581 points, so the square is covered about two and a half
            // times.
            if (y > half)
                y = -half;
        }
    }
    return points;
}

std::vector<PointI> Polygon(size_t count)
{
    // The radius follows the side of the fill, 600 units for 2000, so the circle takes in the same
    // share of the design at each size.
    const double radius = 0.3 * Side(count);
    std::vector<PointI> p;
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * 3.141592653589793 * i / 100;
        p.push_back({int(std::lround(radius * std::cos(a))), int(std::lround(radius * std::sin(a)))});
    }
    // The first corner is repeated to close the outline, so callers pass 101 points for 100
    // corners.
    p.push_back(p.front());
    return p;
}

void BM_SplitDesignQh4(benchmark::State& state)
{
    const std::vector<PointI> points = FillPoints(size_t(state.range(0)));
    QorSoftware::Qh4::CEmbSubDesign design;
    // One thread goes with the single colour change that stitch 0 carries.
    design.threads.resize(1);
    design.stitches.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        design.stitches.emplace_back(points[i], i == 0 ? EmbStitchType::ColourChange : EmbStitchType::Stitch, false,
                                     true);
    const std::vector<PointI> polygon = Polygon(size_t(state.range(0)));
    const int count = int(polygon.size());
    for (auto _ : state) {
        // A new splitter for each iteration keeps results of an earlier split out of the next.
        QorSoftware::StitchAlgorithmsQh4::CDesignSplitter splitter;
        auto parts = splitter.SplitDesign(design, polygon.data(), count, QorSoftware::StitchAlgorithmsQh4::eSplitBoth);
        benchmark::DoNotOptimize(parts);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SplitDesignQh4)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SplitDesignLegacy(benchmark::State& state)
{
    const std::vector<PointI> points = FillPoints(size_t(state.range(0)));
    QorSoftware::CSimpleDesign design;
    design.Reserve(points.size());
    design.AddColourStitch(QorSoftware::ColourData{}, points.front(), false);
    // Starts at 1 because the first point went in with the colour stitch, which keeps the total
    // equal to the requested count.
    for (size_t i = 1; i < points.size(); ++i) {
        QorSoftware::CAbsStitch s;
        s.position = points[i];
        design.AddStitch(s);
    }
    const std::vector<PointI> polygon = Polygon(size_t(state.range(0)));
    const int count = int(polygon.size());
    for (auto _ : state) {
        QorSoftware::StitchAlgorithms::CDesignSplitter splitter;
        // The two output designs are made anew inside the loop, so parts from one iteration cannot
        // pile up in the next. Their construction is included in the time.
        QorSoftware::CSimpleDesign inside, outside;
        benchmark::DoNotOptimize(splitter.SplitDesign(&design, &inside, &outside, polygon.data(), count));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SplitDesignLegacy)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A 40 x 400 mm zone covered by rows 0.3 mm apart.
void BM_CutRouteFinderDenseZone(benchmark::State& state)
{
    QorSoftware::Qh4::CEmbSubDesign design;
    design.threads.resize(1);
    design.stitches.emplace_back(PointI{-50, -50}, EmbStitchType::ColourChange, false, true);
    for (int y = -50; y <= 4050; y += 3) {
        // Even rows end at x = 450 and odd ones at -50. The second stitch of a pair steps 3 units
        // up the same side, so the path goes (450, -50), (450, -47), (-50, -47), (-50, -44) and so
        // on without a break.
        const bool even = ((y + 50) / 3) % 2 == 0;
        design.stitches.emplace_back(PointI{even ? 450 : -50, y}, EmbStitchType::Stitch, false, true);
        design.stitches.emplace_back(PointI{even ? 450 : -50, y + 3}, EmbStitchType::Stitch, false, true);
    }
    // The stitches reach about 50 units beyond the zone on each side, so turns and row ends lie
    // outside it and the zone itself is crossed by full rows.
    const QorSoftware::CommonTypes::RectI zone{0, 0, 400, 4000};
    for (auto _ : state) {
        // The finder and its bitmap are made again in each iteration, so the time covers both the
        // drawing of the stitches and the search for the route.
        QorSoftware::StitchAlgorithmsQh4::CCutRouteFinderFast finder;
        finder.CreateStitchesBitmap(zone, design, true);
        std::vector<PointI> route;
        benchmark::DoNotOptimize(finder.GetOptimalRoute(route));
    }
    // The items are the unit squares of the zone, 400 * 4000 = 1,600,000 per iteration, and not
    // stitches.
    state.SetItemsProcessed(int64_t(state.iterations()) * 400 * 4000);
    state.SetLabel("pixels/s");
}
BENCHMARK(BM_CutRouteFinderDenseZone)->Unit(benchmark::kMillisecond);

} // namespace
