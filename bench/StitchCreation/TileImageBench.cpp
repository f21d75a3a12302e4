// Colour tiles: the mosaic preview of a 4,000 x 3,000 photo-like picture under 4 mm
// tiles, over design areas of 150 and 300 mm (figures in picture pixels per second; the
// time grows with the area), and whole tile designs of 200 x 200 tiles in satin and in
// fill from a 1,000 x 1,000 picture (figures in tiles per second).
#include "StitchCreation/ColourTileZizidUzavev/BlockEffects.h"
#include "StitchCreation/ZizidUzavev.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::StitchCreation;

namespace {

std::unique_ptr<Graphics::CColourMap32bit> MakePhoto(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = x / double(w), v = y / double(h);
            const auto r = uint32_t(127.5 + 127.5 * std::sin(9 * u + 3 * v));
            const auto g = uint32_t(127.5 + 127.5 * std::sin(5 * v - 2 * u));
            const auto b = uint32_t(127.5 + 127.5 * std::cos(7 * u * v + 1));
            px[size_t(y) * w + x] = 0xFF000000u | (b << 16) | (g << 8) | r;
        }
    auto p = std::make_unique<Graphics::CColourMap32bit>();
    p->SetData(px.data(), uint32_t(w), uint32_t(h));
    return p;
}

const Graphics::CColourMap32bit& Photo()
{
    static const auto picture = MakePhoto(4000, 3000);
    return *picture;
}

std::vector<ColourData> EightThreads()
{
    std::vector<ColourData> palette;
    for (const uint32_t c : {0x000000u, 0xFFFFFFu, 0x2020E0u, 0x20C020u, 0xE02020u, 0x20E0E0u, 0xE020E0u, 0x808080u}) {
        ColourData t;
        t.colours[0] = c;
        palette.push_back(t);
    }
    return palette;
}

void BM_GetTileImage(benchmark::State& state)
{
    const Graphics::CColourMap32bit& picture = Photo();
    const int millimetres = int(state.range(0));
    const int tileType = int(state.range(1));
    std::vector<ColourData> palette = EightThreads();
    for (auto _ : state) {
        CBlockEffects effects;
        Graphics::ColorRange range;
        auto preview = GetTileImage(effects, &picture, tileType, SizeI{millimetres * 10, millimetres * 10}, 40,
                                    palette, 0, range);
        benchmark::DoNotOptimize(preview);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 4000 * 3000);
    state.SetLabel(tileType == 1 ? "squares" : tileType == 0 ? "diamonds" : "hexagons");
}

// 4 mm squares over an 800 mm area: 200 x 200 tiles, the whole entry (tile map, colour
// reduction, objects, stitching by the engine's fill and satin generators).
void BM_ZizidUzavevTile(benchmark::State& state)
{
    constexpr int kTiles = 200, kTileSize = 40;
    static const auto picture = MakePhoto(1000, 1000);
    const auto stitch = TPSParam::StitchType(state.range(0));
    size_t stitches = 0;
    for (auto _ : state) {
        Block block;
        block.palette = EightThreads();
        CSimpleDesign design;
        const bool made = ZizidUzavevTile(&design, picture.get(), SizeI{kTiles * kTileSize + 10, kTiles * kTileSize + 10},
                                          TPSParam::Square, kTileSize, stitch, 4, 4, TPSParam::Straight, block, nullptr);
        if (!made)
            state.SkipWithError("no design");
        stitches = design.GetStitchCount();
        benchmark::DoNotOptimize(design);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTiles * kTiles);
    state.SetLabel(std::string(stitch == TPSParam::Satin ? "satin" : "fill") + ", " + std::to_string(stitches) +
                   " stitches");
}

} // namespace

BENCHMARK(BM_ZizidUzavevTile)->Arg(TPSParam::Satin)->Arg(TPSParam::Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetTileImage)->Args({150, 1})->Args({300, 1})->Args({300, 0})->Args({300, 2})->Unit(benchmark::kMillisecond);
