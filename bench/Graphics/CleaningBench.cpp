// Throughput of the cleaning filters on a 4 MP line drawing, and of the flood fill and
// the round distance dilation on 16 MP; figures in pixels per second.
#include "Graphics/BitmapFilters/FiltersHandler.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::Graphics;

namespace {

// Pictures are computed from fixed seeds, so every run works on the same pixels. The filters, the
// flood fill and the dilation all change their input in place, so each pass first restores the
// source with the clock stopped and then times only the operation. RunFilter holds that loop for
// the three line drawing filters, and the other two benchmarks have their own. The registrations
// stand together at the end, after the unnamed namespace.
constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// Black strokes three pixels wide on white, in a grid and along diagonals, with a
// sprinkle of one-pixel specks of other colours.
std::unique_ptr<CColourMap32bit> LineDrawing(uint32_t w, uint32_t h)
{
    auto p = std::make_unique<CColourMap32bit>(w, h);
    uint32_t* px = p->GetData();
    uint32_t seed = 987;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Adding 2 * w keeps the last term from going below zero, where an unsigned value
            // would wrap and break the spacing of the diagonals. At x 0 and y 2047 of a 2048
            // picture it is 2049, not a number near four thousand million. This holds while h is
            // not above twice w.
            const bool stroke = x % 64 < 3 || y % 48 < 3 || (x + y) % 97 < 3 || (x + 2 * w - y) % 131 < 3;
            // Unsigned overflow is intended and well defined here. The seed moves on for every
            // pixel, whether or not it becomes a speck.
            seed = seed * 1664525u + 1013904223u;
            uint32_t c = stroke ? kBlack : kWhite;
            // The top byte equals one given value about once in 256 pixels, or some 16,000 specks
            // in 4 MP. The lower 24 bits then supply the colour. Specks can fall on strokes as
            // well as on white.
            if ((seed >> 24) == 7)
                c = 0xFF000000u | (seed & 0x00FFFFFFu);
            px[size_t(y) * w + x] = c;
        }
    return p;
}

void RunFilter(benchmark::State& state, uint32_t type, int parameter)
{
    const auto source = LineDrawing(2048, 2048);
    CColourMap32bit picture;
    for (auto _ : state) {
        state.PauseTiming();
        // Without the fresh copy, the second pass would filter a picture that had already been
        // cleaned.
        picture.SetData(source->GetData(), 2048, 2048);
        state.ResumeTiming();
        CFiltersHandler handler;
        handler.type = type;
        handler.parameter = parameter;
        handler.ApplyFilter(&picture, kBlack, kWhite, kWhite);
        benchmark::DoNotOptimize(picture.GetData());
    }
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}

void BM_ThinOutlines4MP(benchmark::State& state) { RunFilter(state, FILTER_THIN_OUTLINES, 0); }
void BM_FindOutlines4MP(benchmark::State& state) { RunFilter(state, FILTER_FIND_OUTLINES, 0); }
// The filter behind this name is FILTER_DESPECKLE, and it is the only one of the three given a
// parameter other than 0.
void BM_Depixelate4MP(benchmark::State& state) { RunFilter(state, FILTER_DESPECKLE, 20); }

void BM_FloodFillTolerance10_16MP(benchmark::State& state)
{
    const uint32_t w = 4096, h = 4096;
    std::vector<uint32_t> words(size_t(w) * h);
    uint32_t seed = 5;
    for (auto& word : words) {
        seed = seed * 1664525u + 1013904223u;
        // The top three bits add 0 to 7, so the grey lies between 120 and 127. Two pixels differ
        // by at most 7 in a channel, against the tolerance of 10 used below.
        const uint32_t v = 120 + (seed >> 29); // small variations around grey
        word = 0xFF000000u | v | v << 8 | v << 16;
    }
    CColourMap32bit picture;
    for (auto _ : state) {
        state.PauseTiming();
        // The fill replaces the varied greys, so a second pass without this would start from
        // another picture.
        picture.SetData(words.data(), w, h);
        state.ResumeTiming();
        RGBA fill;
        fill.red = 255;
        fill.alpha = 255;
        CImageEnhance::FloodFill(&picture, w / 2, h / 2, fill, 10);
        benchmark::DoNotOptimize(picture.GetData());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_RoundDilateN15_16MP(benchmark::State& state)
{
    const uint32_t w = 4096, h = 4096;
    std::vector<int32_t> source(size_t(w) * h, 0);
    // Marks two columns out of every 200, which makes 21 bands across 4096, and scattered single
    // cells between them. Cell 143, 4 is one of these, as 1001 + 12 is 1013.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            source[size_t(y) * w + x] = (x % 200 < 2 || (x * 7 + y * 3) % 1013 == 0) ? 1 : 0;
    std::vector<int32_t> grid;
    for (auto _ : state) {
        state.PauseTiming();
        // The dilation writes into the grid, so the source is kept apart and copied back. After
        // the first pass the copy reuses the memory the grid already has.
        grid = source;
        state.ResumeTiming();
        CImageEnhance::DilateBWBitmapByN(grid, w, h, 15, CImageEnhance::DilateRound);
        benchmark::DoNotOptimize(grid.data());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

} // namespace

// Benchmarks run in the order they are registered, so the dilation comes first.
BENCHMARK(BM_RoundDilateN15_16MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinOutlines4MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindOutlines4MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Depixelate4MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillTolerance10_16MP)->Unit(benchmark::kMillisecond);
