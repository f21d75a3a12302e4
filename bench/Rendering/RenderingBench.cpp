// Stitch rendering throughput: realistic thread, texture channels, flat lines, swatches.
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4/Drawing/SatinSwatch.h"
#include "Qh4/Drawing/SinglePixelBitmap.h"
#include "Qh4/Drawing/tests/PinnedDesigns.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::Drawing;
using CommonTypes::PointI;

namespace {

// 50,000 stitches of 3 mm as satin bands over a 100 x 100 mm field, four colours.
const CEmbSubDesign& BigDesign()
{
    // Built once by the lambda on the first call and shared by the benchmarks that ask for it.
    // They fetch it ahead of their timed loops, so making the 50,000 stitches is not part of a
    // measurement.
    static const CEmbSubDesign design = [] {
        CEmbSubDesign d;
        const uint32_t colours[4] = {0x2040C0, 0x20C040, 0xC04020, 0x808080};
        constexpr int kStitches = 50000, kPerBand = 1000;
        for (int i = 0; i < kStitches; ++i) {
            const int band = i / kPerBand, along = i % kPerBand;
            // Bands start 20 units apart but are 30 high, so each overlaps the one before by 10.
            // Stitch 1001, for example, is in band 1 at along 1, so it lies at (1, 50), and stitch
            // 1000 at (0, 20). A stitch moves 1 across and 30 up or down, about 30 units long.
            const int top = band * 20;
            const PointI p{along, (along % 2) ? top + 30 : top};
            // True at 0, 12500, 25000 and 37500, which index colours 0 to 3. The later changes
            // fall where 12500 / 1000 puts them, so the second colour begins in the middle of band
            // 12. Both branches are handed p, so the zigzag loses no point at a colour change.
            if (i % (kStitches / 4) == 0) {
                CEmbThread t;
                t.colours = {{colours[i / (kStitches / 4)], 1}};
                d.AddColourStitch(t, p, true, true);
            } else {
                d.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
            }
        }
        return d;
    }();
    return design;
}

// threads 0: every core, in bands; 1: the calling thread alone.
void RenderMode(benchmark::State& state, int mode, int32_t threads = 0)
{
    const CEmbSubDesign& d = BigDesign();
    // Everything but the render mode and the thread limit is the same for each caller, so the
    // figures of two modes can be compared directly.
    auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    params.renderMode = mode;
    params.maxThreads = threads;
    // Kept outside the loop, so the storage can serve again in the next iteration instead of being
    // allocated anew.
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        Make3dBitmapFromDesigns(COneOrManyDesigns(d), params, 1024, 1024, pixels, 0u, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    // The count is for all iterations together; kIsRate then divides it by the measured time. It
    // has to be set after the loop, when iterations() is final.
    state.counters["stitches/s"] =
        benchmark::Counter(double(d.GetStitchCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
    // For the reader of the results only; it does not steer the rendering. hardware_concurrency()
    // may give 0 where the number cannot be found.
    state.counters["cores"] = double(threads == 1 ? 1 : std::thread::hardware_concurrency());
}

void BM_Shaded50kStitches1024(benchmark::State& state)
{
    RenderMode(state, Shaded);
}
// Wall-clock time is used because the rendering may spread over several threads, and the CPU time
// of the calling thread alone would leave out the work of the others.
BENCHMARK(BM_Shaded50kStitches1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Shaded50kStitches1024OneCore(benchmark::State& state)
{
    RenderMode(state, Shaded, 1);
}
// With one thread the default CPU time covers the whole work, so UseRealTime is not needed as it
// is for the run on every core.
BENCHMARK(BM_Shaded50kStitches1024OneCore)->Unit(benchmark::kMillisecond);

// The drawing of a 256-pixel thumbnail of the thumbnail benchmark's million stitches:
// 496 pixels a side, shown halved; range(0) 1 at the level of detail of the halved
// picture, 0 every section shaded. One core, so the figure is the work.
void BM_Shaded1MStitchesThumbnail496(benchmark::State& state)
{
    // Static, so the million stitches are made once and serve both arguments.
    static const auto design = QorTest::ZigzagDesign(1000000);
    auto params = EmbStitchDrawingParams::Make3D(CutOutFill(), -1, NoFlags, {});
    params.maxThreads = 1;
    params.levelOfDetailPixels = state.range(0) ? 2.0f : 0.0f;
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        Make3dBitmapFromDesigns(COneOrManyDesigns(*design), params, 496, 496, pixels, 0u, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["stitches/s"] = benchmark::Counter(double(design->GetStitchCount()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Shaded1MStitchesThumbnail496)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextureMode50kStitches1024(benchmark::State& state)
{
    RenderMode(state, int(state.range(0)));
}
// DenseRange includes both ends, so this is six runs, with the argument passed on as the render
// mode itself. Renumbering the modes would change what is measured under the same benchmark name.
BENCHMARK(BM_TextureMode50kStitches1024)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextureMode50kStitches1024OneCore(benchmark::State& state)
{
    RenderMode(state, int(state.range(0)), 1);
}
// The same six modes on the calling thread, to be set against the runs above to see what the bands
// gain.
BENCHMARK(BM_TextureMode50kStitches1024OneCore)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

void BM_FlatOnePixel(benchmark::State& state)
{
    const CEmbSubDesign& d = BigDesign();
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        MakeSinglePixel2dBitmapFromDesign(d, 1024, 1024, false, pixels, 0u, nullptr, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Counts the whole canvas, 1,048,576 pixels an iteration, whether or not a stitch covers them,
    // while the second rate counts stitches of the same renders.
    state.counters["pixels/s"] =
        benchmark::Counter(1024.0 * 1024.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["stitches/s"] =
        benchmark::Counter(double(d.GetStitchCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlatOnePixel)->Unit(benchmark::kMillisecond);

// The zoom form, sized from the bounds (1001 x 1012 here), into a vector passed back.
void BM_FlatOnePixelAtZoom(benchmark::State& state)
{
    const CEmbSubDesign& d = BigDesign();
    std::vector<uint32_t> pixels;
    // Filled in by the call and read after the loop for the pixel rate. The design and zoom do not
    // change, so the size of the last iteration holds for all of them.
    CommonTypes::SizeI size{};
    for (auto _ : state) {
        MakeSinglePixel2dBitmapFromDesign(d, 1.0f, false, pixels, size, 0u, nullptr, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pixels/s"] = benchmark::Counter(double(size.width) * double(size.height) *
                                                        double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlatOnePixelAtZoom)->Unit(benchmark::kMillisecond);

void BM_SatinSwatch125x25(benchmark::State& state)
{
    CEmbThread t;
    t.colours = {{0x2040C0, 1}};
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        MakeSatinBmp(125, 25, t, pixels, 0u, 250.0f / 36.0f);
        benchmark::DoNotOptimize(pixels.data());
    }
    // One swatch is made per iteration, so the iteration count is the swatch count. The thread is
    // set up before the loop and is not timed.
    state.counters["swatches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SatinSwatch125x25)->Unit(benchmark::kMicrosecond);

void BM_SatinThreadBitmap100x25(benchmark::State& state)
{
    CEmbThread t;
    t.colours = {{0x2040C0, 1}};
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        MakeSatinThreadBitmap(100, 25, t, 1, 1, pixels, EBitmapFormat::ABGR);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["swatches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SatinThreadBitmap100x25)->Unit(benchmark::kMicrosecond);

} // namespace
