// Stitch optimisation throughput: colour sort, long-stitch hiding, short-stitch removal,
// design masks with border polygons. Figures are stitches (or design units) per second.
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"
#include "StitchAlgorithms/JumpStitchRemoverQh4.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitchesQh4.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {

CEmbThread MakeThread(int code)
{
    CEmbThread t;
    t.manufacturerName = "Bench Rayon";
    t.serialNumber = std::to_string(code);
    // Each code gets its own colour: code 0 gives 0x102030 and code 9 ten times that, 0xA141E0.
    // The mask keeps the value within 24 bits for larger codes.
    t.colours = {{uint32_t(0x102030 * (code + 1)) & 0xFFFFFF, 1}};
    return t;
}

// 100,000 stitches in 200 blocks of satin on a 20 x 10 grid of 6 mm cells, ten threads
// in turn, so that most blocks of one thread can be joined.
const CEmbSubDesign& SortDesign()
{
    // Built on the first call and kept for the rest of the process, so repeated calls by the
    // benchmark library cost nothing more. The result is const, and code that alters a design must
    // copy it first.
    static const CEmbSubDesign design = [] {
        CEmbSubDesign d;
        for (int b = 0; b < 200; ++b) {
            // A block is 50 units wide and 49 high in a cell of 60, so neighbours do not touch.
            // With 20 columns and ten threads, a thread comes back every ten cells and has 20
            // blocks in all.
            const int x0 = (b % 20) * 60, y0 = (b / 20) * 60;
            d.AddColourStitch(MakeThread(b % 10), {x0, y0}, true, true);
            // Starts at 1 because the colour stitch is the first of the 500 in a block; 200 * 500
            // gives the full 100,000.
            for (int k = 1; k < 500; ++k)
                d.AddStitch(CEmbStitch({x0 + (k % 2) * 50, y0 + (k * 50) / 500}, EmbStitchType::Stitch, true, true));
        }
        return d;
    }();
    return design;
}

// 1,000,000 stitches: satin bands of 4 mm joined by travels of 5 cm, with trims.
const CEmbSubDesign& LargeDesign()
{
    static const CEmbSubDesign design = [] {
        CEmbSubDesign d;
        d.stitches.reserve(1000000);
        d.AddColourStitch(MakeThread(0), {0, 0}, true, true);
        int x = 0, y = 0;
        while (d.stitches.size() < 1000000) {
            // The size is tested here as well as in the outer loop, so a band is cut short once
            // the target is reached and the design ends at exactly 1,000,000.
            for (int k = 0; k < 400 && d.stitches.size() < 1000000; ++k)
                d.AddStitch(CEmbStitch({x + (k % 2) * 40, y + k / 2}, EmbStitchType::Stitch, true, true));
            // This picks every second band: the size is 401 after the first, which leaves a
            // remainder of 2, and 801 after the next, which divides by three. The trim makes it
            // 802 and the pattern repeats.
            if (d.stitches.size() % 3 == 0)
                d.AddStitch(CEmbStitch({x, y + 200}, EmbStitchType::Trim, true, true));
            // The next band starts 500 units to the right. After 40 bands x is back at 0 while y
            // has moved on by 40 * 37 = 1480, so bands of later passes do not fall exactly on
            // earlier ones.
            x = (x + 500) % 20000;
            y = (y + 37) % 20000;
        }
        return d;
    }();
    return design;
}

// 1,000,000 stitches of fill: rows of 3.5 mm stitches whose turns end in a few short
// stitches, as digitised fills do.
const CEmbSubDesign& FillDesign()
{
    static const CEmbSubDesign design = [] {
        CEmbSubDesign d;
        d.stitches.reserve(1000000);
        d.AddColourStitch(MakeThread(0), {0, 0}, true, true);
        int row = 0;
        while (d.stitches.size() < 1000000) {
            // A full row adds 43 stitches, 40 along it and 3 in the turn. The height wraps after
            // 5,000 rows, or 215,000 stitches, so later rows are laid over the first ones.
            const int y = (row * 4) % 20000;
            const bool right = row % 2 == 0;
            for (int k = 0; k < 40 && d.stitches.size() < 1000000; ++k) {
                const int x = right ? k * 35 : (39 - k) * 35;
                // The shift of 0 to 6 units by row keeps the needle points of neighbouring rows
                // from lining up.
                d.AddStitch(CEmbStitch({x + (row % 7), y}, EmbStitchType::Stitch, true, true));
            }
            // The turn: three short stitches nearly in line.
            const int edge = right ? 39 * 35 + 3 : -3;
            // After a row to the right, edge is 1368 and the turn goes through x = 1369, 1370 and
            // 1371 while y rises by 1 each time. The next row then begins 4 units above the last
            // one, just past the turn.
            for (int k = 1; k <= 3 && d.stitches.size() < 1000000; ++k)
                d.AddStitch(CEmbStitch({edge + (right ? k : -k), y + k}, EmbStitchType::Stitch, true, true));
            ++row;
        }
        return d;
    }();
    return design;
}

// 100,000 stitches of dense running stitch 2 to 3 units apart, nearly all removable:
// the hardest case for the thinning walk.
const CEmbSubDesign& DenseRunningDesign()
{
    static const CEmbSubDesign design = [] {
        CEmbSubDesign d;
        d.AddColourStitch(MakeThread(0), {0, 0}, true, true);
        // Together with the colour stitch the loop makes 100,000 stitches.
        for (int k = 1; k < 100000; ++k) {
            // One full wave of the sine takes about 628 stitches. In x the steps alternate between
            // 3 and 2 units, and the position wraps to 0 every 8,000 stitches, which leaves one
            // long stitch back across the design.
            const double t = k * 0.01;
            d.AddStitch(CEmbStitch({int(std::lround(k * 2.5)) % 20000, int(std::lround(1000 + 500 * std::sin(t)))},
                                   EmbStitchType::Stitch, true, true));
        }
        return d;
    }();
    return design;
}

// A 20 x 20 cm design: rows 3 units apart over a 2000-unit square with a round hole.
const CEmbSubDesign& MaskDesign()
{
    static const CEmbSubDesign design = [] {
        CEmbSubDesign d;
        d.AddColourStitch(MakeThread(0), {0, 0}, true, true);
        for (int y = 0; y <= 2000; y += 3) {
            const double dy = y - 1000.0;
            const bool hole = std::abs(dy) < 400;
            // Half the width of the hole at this height, from the circle of radius 400. Row 603
            // has dy = -397 and gives 48, while row 999 gives 399. The hole test keeps the root
            // from going negative.
            const int half = hole ? int(std::sqrt(400.0 * 400.0 - dy * dy)) : 0;
            // Rows alternate in direction, so each one starts on the side where the last one
            // ended.
            const bool right = (y / 3) % 2 == 0;
            if (hole) {
                d.AddStitch(CEmbStitch({right ? 0 : 2000, y}, EmbStitchType::Stitch, true, true));
                d.AddStitch(CEmbStitch({right ? 1000 - half : 1000 + half, y}, EmbStitchType::Stitch, true, true));
                // The trim lies on the same point as the stitch before it, at the near edge of the
                // hole. The next stitch is at the far edge, so the thread is cut before the move
                // across the gap.
                d.AddStitch(CEmbStitch({right ? 1000 - half : 1000 + half, y}, EmbStitchType::Trim, true, true));
                d.AddStitch(CEmbStitch({right ? 1000 + half : 1000 - half, y}, EmbStitchType::Stitch, true, true));
                d.AddStitch(CEmbStitch({right ? 2000 : 0, y}, EmbStitchType::Stitch, true, true));
            } else {
                d.AddStitch(CEmbStitch({right ? 0 : 2000, y}, EmbStitchType::Stitch, true, true));
                d.AddStitch(CEmbStitch({right ? 2000 : 0, y}, EmbStitchType::Stitch, true, true));
            }
        }
        return d;
    }();
    return design;
}

void BM_ColourSort(benchmark::State& state)
{
    const CEmbSubDesign& source = SortDesign();
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting works on the design it is given, so each iteration starts from an untimed copy.
        // Otherwise the second one would receive a design that is already sorted.
        CEmbSubDesign d = source;
        state.ResumeTiming();
        benchmark::DoNotOptimize(StitchAlgorithms::ColourSortDesign(d, nullptr));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.stitches.size()));
}
BENCHMARK(BM_ColourSort)->Unit(benchmark::kMillisecond);

void BM_LongStitchHiding(benchmark::State& state)
{
    // Hiding only fills flags and reads the design through a const reference, so the large design
    // is used directly without a copy.
    const CEmbSubDesign& d = LargeDesign();
    // Kept outside the loop so that later iterations can reuse its storage.
    std::vector<uint8_t> flags;
    for (auto _ : state) {
        StitchAlgorithms::HideIrrelevantLongStitches(static_cast<const IEmbSubDesign&>(d), flags);
        benchmark::DoNotOptimize(flags.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(d.stitches.size()));
}
BENCHMARK(BM_LongStitchHiding)->Unit(benchmark::kMillisecond);

void ShortStitchRemoval(benchmark::State& state, const CEmbSubDesign& source)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Removal thins the design it is given, so a new copy is needed each time, or later
        // iterations would find little left to remove.
        CEmbSubDesign d = source;
        state.ResumeTiming();
        benchmark::DoNotOptimize(StitchAlgorithms::RemoveShortStitches(&d, 160, 8, false));
    }
    // The rate is based on the stitches going in, taken from source, since d is shorter after the
    // removal.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.stitches.size()));
}

void BM_ShortStitchRemoval(benchmark::State& state)
{
    // This design and the dense one go through the same helper with the same limits, so the two
    // figures differ only through their stitches.
    ShortStitchRemoval(state, FillDesign());
}
BENCHMARK(BM_ShortStitchRemoval)->Unit(benchmark::kMillisecond);

void BM_ShortStitchRemovalDenseRunning(benchmark::State& state)
{
    ShortStitchRemoval(state, DenseRunningDesign());
}
BENCHMARK(BM_ShortStitchRemovalDenseRunning)->Unit(benchmark::kMillisecond);

void BM_DesignCutlines(benchmark::State& state)
{
    const CEmbSubDesign& d = MaskDesign();
    // The three output lists live outside the loop and are handed to each call again, so their
    // storage can be reused.
    std::vector<PointI> points;
    std::vector<int> sizes, outlines;
    for (auto _ : state) {
        StitchAlgorithmsQh4::GetDesignCutlines(d, points, sizes, outlines, 0, true);
        benchmark::DoNotOptimize(points.data());
    }
    // Design area in square units.
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000 * 2000);
}
BENCHMARK(BM_DesignCutlines)->Unit(benchmark::kMillisecond);

} // namespace
