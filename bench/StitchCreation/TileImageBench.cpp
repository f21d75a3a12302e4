// Colour tiles, picture side: the mosaic preview of a 4,000 x 3,000 photo-like picture
// under 4 mm tiles, over design areas of 150 and 300 mm. Figures in picture pixels per
// second; the time grows with the area.
#include "StitchCreation/ColourTileZizidUzavev/BlockEffects.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::StitchCreation;

namespace {

const Graphics::CColourMap32bit& Photo()
{
    static const auto picture = [] {
        constexpr int w = 4000, h = 3000;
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
        p->SetData(px.data(), w, h);
        return p;
    }();
    return *picture;
}

void BM_GetTileImage(benchmark::State& state)
{
    const Graphics::CColourMap32bit& picture = Photo();
    const int millimetres = int(state.range(0));
    const int tileType = int(state.range(1));
    std::vector<ColourData> palette;
    for (const uint32_t c : {0x000000u, 0xFFFFFFu, 0x2020E0u, 0x20C020u, 0xE02020u, 0x20E0E0u, 0xE020E0u, 0x808080u}) {
        ColourData t;
        t.colours[0] = c;
        palette.push_back(t);
    }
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

} // namespace

BENCHMARK(BM_GetTileImage)->Args({150, 1})->Args({300, 1})->Args({300, 0})->Args({300, 2})->Unit(benchmark::kMillisecond);
