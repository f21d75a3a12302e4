// Photo-stitch generation throughput: the colour photo stitch over a full-hoop grid,
// route improvement, the linear effect and the scanned effects.
#include "Graphics/ColourMap32bit.h"
#include "StitchCreation/BmpStCreator.h"
#include "StitchCreation/LinearZizidUzavev/CutToHoop.h"
#include "StitchCreation/LinearZizidUzavev/MonoPictureStitchMaker.h"
#include "StitchCreation/ZizidUzavev.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::StitchCreation;
using CommonTypes::PointI;
using CommonTypes::SizeI;

namespace {

// A photo-like picture: smooth colour waves with a dark disc and a light band.
std::unique_ptr<Graphics::CColourMap32bit> Picture(int w, int h)
{
    auto image = std::make_unique<Graphics::CColourMap32bit>(uint32_t(w), uint32_t(h));
    uint32_t* px = image->GetData();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            int r = int(127 + 120 * std::sin(6 * u + 2 * v));
            int g = int(127 + 120 * std::sin(4 * v - 3 * u));
            int b = int(127 + 120 * std::cos(5 * (u + v)));
            if ((u - 0.4) * (u - 0.4) + (v - 0.5) * (v - 0.5) < 0.04)
                r = g = b = 20;
            px[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
        }
    }
    return image;
}

ColourData Thread(uint32_t colour)
{
    ColourData c;
    c.colours[0] = colour;
    return c;
}

// Stand-in for the design cutter: the scan as made (the rectangle cut is not measured).
std::unique_ptr<IDesign> KeepAll(const IDesign* design, const PointI*, int, bool, bool, bool, bool, const PointI*,
                                 const PointI*)
{
    return design && design->GetStitchCount() ? design->Clone() : nullptr;
}

// 300 x 300 mm at cell 4: 750 x 750 cells, six threads (target under 2 s).
void BM_ColourPhotoStitch(benchmark::State& state)
{
    auto picture = Picture(600, 600);
    const std::vector<ColourData> palette{Thread(0x101010), Thread(0x2020C0), Thread(0x20A020),
                                          Thread(0xC04020), Thread(0x40C0E0), Thread(0xF0F0F0)};
    for (auto _ : state) {
        CSimpleDesign d;
        benchmark::DoNotOptimize(ZizidUzavevColour(&d, true, 4, 10, 40, picture.get(), SizeI{3000, 3000}, true,
                                                   palette.data(), int(palette.size()), nullptr, nullptr));
        state.counters["stitches"] = double(d.GetStitchCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 750 * 750);
    state.SetLabel("items = cells");
}
BENCHMARK(BM_ColourPhotoStitch)->Unit(benchmark::kMillisecond);

// About 100,000 needle points of a dithered grey map chained into one route, as the
// photo stitch hands them over (target under 1 s).
void BM_BasicLK(benchmark::State& state)
{
    auto picture = Picture(608, 608);
    const SizeI grid = picture->GetSize();
    std::vector<int> grey(size_t(grid.width) * size_t(grid.height));
    CBmpStCreator::GetGrayScaleBitmap(picture.get(), grey.data());
    CBmpStCreator::EnhanceGrayBitmap(grey, grid);
    std::vector<int> dots;
    CBmpStCreator::GrayErrorDiffusion(grey.data(), grid, dots);
    CBmpStCreator creator;
    std::vector<CBmpStCreator::Cell> cells(dots.size());
    CBmpStCreator::UnitList units;
    CBmpStCreator::Route route;
    creator.CreateInitialCellRoute(grid, dots, route, cells.data(), units);
    std::vector<PointI> points;
    CBmpStCreator::GetRandomizedNeedlePoints(route, points, 4.0, 4.0);
    for (auto _ : state) {
        std::vector<PointI> p = points;
        CBmpStCreator::BasicLK(p, 40);
        benchmark::DoNotOptimize(p.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
    state.counters["points"] = double(points.size());
}
BENCHMARK(BM_BasicLK)->Unit(benchmark::kMillisecond);

// 1500 x 1500 units at pixel size 3: a 500 x 500 grid (target under 100 ms).
void BM_LinearPhotoStitch(benchmark::State& state)
{
    auto picture = Picture(500, 500);
    const ColourData thread = Thread(0x101010);
    for (auto _ : state) {
        CSimpleDesign d;
        benchmark::DoNotOptimize(ZizidUzavevMonoLinear(&d, picture.get(), 30, SizeI{1500, 1500}, false, &thread, 3,
                                                       4, false, nullptr));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 500 * 500);
    state.SetLabel("items = grid pixels");
}
BENCHMARK(BM_LinearPhotoStitch)->Unit(benchmark::kMillisecond);

// 3000 x 3000 units at map pitch 4: a 750 x 750 map; the spiral, then the grammars, the
// largest (type 4, about 16 times longer every generation) among them (target under 500 ms).
void BM_ScannedPhotoStitch(benchmark::State& state)
{
    auto previous = SetCutOutDesignWithPolygon(&KeepAll);
    auto picture = Picture(600, 600);
    const ColourData thread = Thread(0x101010);
    const int effect = int(state.range(0)), grammar = int(state.range(1));
    for (auto _ : state) {
        auto d = CreateMonoZiziduzavevRest(picture.get(), effect, 0, &thread, 4, grammar, 4, SizeI{3000, 3000},
                                           false);
        benchmark::DoNotOptimize(d.get());
    }
    SetCutOutDesignWithPolygon(previous);
    state.SetItemsProcessed(int64_t(state.iterations()) * 750 * 750);
    state.SetLabel("items = map pixels");
}
BENCHMARK(BM_ScannedPhotoStitch)
    ->Args({MCPSParam::Spiral, 0})
    ->Args({MCPSParam::FractalFass1, 3})
    ->Args({MCPSParam::FractalFass1, 4})
    ->Args({MCPSParam::FractalPeanoGosper, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
