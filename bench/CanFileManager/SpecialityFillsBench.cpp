// The stipple and contour fills of a 200 x 200 mm square (figures in shape pixels per
// second), and a robustness run of fuzzed settings over degenerate and ordinary shapes
// for both fills and both column decorations, reporting the slowest case.
#include "CanFileManager/RichelieuBars.h"
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/TaperedMotifs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>

namespace {

using QorSoftware::CommonTypes::PointI;

constexpr int32_t kSide = 2000; // 200 mm
// The square is closed by repeating its first point, which makes five entries. kCorners must hold
// one flag for each of them and kCount their number, so the three constants have to change
// together.
const std::vector<PointI> kSquare{{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}, {0, 0}};
const std::vector<int32_t> kCorners(5, 1);
const std::vector<int32_t> kCount{5};

void BM_StippleFill(benchmark::State& state)
{
    size_t needles = 0;
    for (auto _ : state) {
        QorSoftware::CVermicelliFill g;
        const int32_t s = int32_t(state.range(0));
        // The cells follow a triangular grid: rows lie at the cell width times half the root of 3,
        // rounded, and odd rows shift by half a cell. For a width of 50 that gives a row height of
        // 43, a shift of 25 and a full cell value of 4 * 21 * 25 = 2100. Halves are taken in whole
        // numbers before multiplying, so 43 / 2 counts as 21.
        g.cellWidth = s;
        g.rowHeight = int32_t(s * 1.7320508075688772 * 0.5 + 0.5);
        g.oddRowShift = s / 2;
        g.fullCellValue = 4 * int64_t(g.rowHeight / 2) * (s / 2);
        g.curveLine = true;
        g.stitchLength = 15;
        std::vector<PointI> out;
        g.MakeStitches(kSquare, kCorners, kCount, out);
        needles = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["needles"] = double(needles);
    // The area counted is that of the square, 4,000,000 per iteration, whatever the cell width, so
    // the rates for the two arguments compare directly. Multiplying from the 64-bit iteration
    // count onwards keeps the product from overflowing 32 bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_StippleFill)->Arg(50)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ContourFill(benchmark::State& state)
{
    size_t points = 0;
    for (auto _ : state) {
        QorSoftware::CContourSpiralFill g;
        g.density = int32_t(state.range(0));
        g.stitchLength = 15;
        std::deque<std::vector<PointI>> out;
        g.MakeStitches(kSquare, kCorners, kCount, out);
        // Only the last run of the output is counted, and an empty output gives 0 because back()
        // needs at least one element.
        points = out.empty() ? 0 : out.back().size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["points"] = double(points);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ContourFill)->Arg(20)->Arg(2)->Unit(benchmark::kMillisecond);

// A shape of a few random points within a random extent, or a degenerate one.
std::vector<PointI> RandomShape(std::mt19937& rng)
{
    // Kinds 3 to 5 all fall to the default case, so about half of the shapes are ordinary random
    // ones. Those get 3 to 11 points before closing. The extent is raised to at least 1, so the
    // two-point shape always has some length.
    std::uniform_int_distribution<int32_t> kind(0, 5), count(1, 9), extent(0, 3000);
    const int32_t e = std::max(1, extent(rng));
    std::uniform_int_distribution<int32_t> coordinate(-e, e);
    std::vector<PointI> p;
    switch (kind(rng)) {
    case 0: p.assign(size_t(count(rng)), PointI{5, 5}); break; // collapsed
    case 1: p = {{0, 0}, {e, 0}}; break;                      // two points
    case 2: p = {{0, 0}, {e, 0}, {e, 0}, {e, e}, {e, e}};     // zero-length segments
        break;
    default:
        for (int32_t i = count(rng) + 2; i > 0; --i)
            p.push_back({coordinate(rng), coordinate(rng)});
    }
    // Closing repeats the first point, so the collapsed kind ends up with 2 to 10 equal points.
    // The check keeps front() valid should a kind ever yield no points.
    if (!p.empty())
        p.push_back(p.front());
    return p;
}

int32_t RandomSetting(std::mt19937& rng)
{
    static const int32_t edges[] = {INT32_MIN, -1000, -1, 0, 1, 2, 3, 7, 15, 20, 50, 400, 100000, INT32_MAX};
    // The index runs from 0 to 17 and the table has 14 entries, so 14 draws in 18 give an edge
    // value and the other 4 an ordinary setting from 1 to 200.
    std::uniform_int_distribution<size_t> pick(0, std::size(edges) + 3);
    const size_t i = pick(rng);
    return i < std::size(edges) ? edges[i] : std::uniform_int_distribution<int32_t>(1, 200)(rng);
}

void BM_FuzzedSettingsRobustness(benchmark::State& state)
{
    double slowest = 0;
    int slowestRun = -1;
    const int runs = int(state.range(0));
    for (auto _ : state) {
        // Reseeding in every iteration replays the same cases. All runs draw from one generator,
        // so a case depends on every draw before it: reproducing slowest_run means replaying from
        // run 0, and an added or removed draw changes all later cases.
        std::mt19937 rng(20261227);
        for (int run = 0; run < runs; ++run) {
            const auto shape = RandomShape(rng);
            const std::vector<int32_t> types(shape.size(), 1), counts{int32_t(shape.size())};
            // The shape is made before the clock starts. Drawing the settings, making the stitches
            // and freeing the generator and its output all fall within the measured time.
            const auto start = std::chrono::steady_clock::now();
            switch (run % 4) {
            case 0: {
                QorSoftware::CVermicelliFill g;
                g.cellWidth = RandomSetting(rng);
                g.rowHeight = RandomSetting(rng);
                g.oddRowShift = RandomSetting(rng);
                g.fullCellValue = RandomSetting(rng);
                g.stitchLength = RandomSetting(rng);
                // Only multiples of 4 get here, so the test on 8 alternates between curved and
                // straight lines.
                g.curveLine = run % 8 == 0;
                g.startIndex = RandomSetting(rng);
                g.endIndex = RandomSetting(rng);
                std::vector<PointI> out;
                g.MakeStitches(shape, types, counts, out);
                benchmark::DoNotOptimize(out.data());
                break;
            }
            case 1: {
                QorSoftware::CContourSpiralFill g;
                g.density = RandomSetting(rng);
                g.stitchLength = RandomSetting(rng);
                // Runs 1, 5 and 9 give types 1, 2 and 0: as 3 and 4 share no factor, all three
                // values come up in turn.
                g.stitchType = run % 3;
                g.startIndex = RandomSetting(rng);
                g.endIndex = RandomSetting(rng);
                std::deque<std::vector<PointI>> out;
                g.MakeStitches(shape, types, counts, out);
                benchmark::DoNotOptimize(out);
                break;
            }
            case 2: {
                QorSoftware::CRichelieuBars g;
                g.shapePoints = shape;
                g.shapeFlags.assign(shape.size(), run % 3 == 0);
                g.travelStitchLength = RandomSetting(rng);
                std::vector<PointI> bars, travel;
                std::vector<int32_t> travelCounts;
                // Of the runs that come here, half pass a whole number and half a fraction. The
                // conversion to double comes before the division, so a setting of 15 arrives as
                // about 2.14 and not as 2. Each branch draws exactly once, which keeps the random
                // sequence the same either way.
                if (run % 8 == 2)
                    g.MakeRichelieuBars(RandomSetting(rng), bars, travel, travelCounts);
                else
                    g.MakeRichelieuBars(double(RandomSetting(rng)) / 7, bars, travel, travelCounts);
                benchmark::DoNotOptimize(bars.data());
                break;
            }
            default: {
                QorSoftware::CTaperedMotifs g;
                g.shapePoints = shape;
                g.shapeFlags.assign(shape.size(), run % 3 == 0);
                g.motifPoints = {{0, 10}, {10, 0}, {20, 20}, {30, 10}};
                g.motifFlags = {1, 0, 0, 1};
                // Runs with remainder 3 turn this off and those with remainder 7 turn it on. The
                // whole-number call below is also tied to remainder 7, so it is always tried with
                // proportional set and the fractional call always without.
                g.proportional = run % 8 != 3;
                g.fitToLine = run % 5 == 0;
                g.fixedWidth = RandomSetting(rng);
                g.stitchLength = RandomSetting(rng);
                // The motif is prepared once its points, flags and settings are in place, and
                // before either call that makes stitches from it.
                g.PrepareMotif();
                std::vector<PointI> out;
                if (run % 8 == 7)
                    g.MakeTaperedMotifs(RandomSetting(rng), out);
                else
                    g.MakeTaperedMotifs(double(RandomSetting(rng)) / 3, out);
                benchmark::DoNotOptimize(out.data());
            }
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // The strict comparison keeps the earliest run when two take equally long.
            if (took.count() > slowest) {
                slowest = took.count();
                slowestRun = run;
            }
        }
    }
    state.counters["slowest_s"] = slowest;
    state.counters["slowest_run"] = slowestRun;
    state.SetItemsProcessed(int64_t(state.iterations()) * runs);
}
// A single iteration is fixed because one pass already covers all cases and a repeat would only
// replay them. With the same seed, the first 1000 cases of the longer run are those of the shorter
// one.
BENCHMARK(BM_FuzzedSettingsRobustness)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
