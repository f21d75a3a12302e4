// The line and satin generators: running stitches along a 100,000-pixel line (target
// at least 20 M pixels/s), satin output of 10,000 sections of 40 pixels (under 50 ms,
// linear in the sections), and an echo fill of 200 x 200 mm with a gap of 20 and 50
// inward rings (under 200 ms).
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/StitchManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ShapeListObjects;

namespace {

// A wavy connected pixel line: mostly diagonal and straight steps, a few gentle turns.
std::vector<PointI> WavyLine(int n)
{
    std::vector<PointI> line{{0, 0}};
    for (int i = 1; i < n; ++i) {
        const PointI& p = line.back();
        const double phase = std::sin(i / 400.0);
        line.push_back({p.x + 1, p.y + (phase > 0.3 ? 1 : phase < -0.3 ? -1 : 0)});
    }
    return line;
}

void BM_RunningStitchFromPixelLine(benchmark::State& state)
{
    const auto line = WavyLine(int(state.range(0)));
    std::vector<PointI> out;
    for (auto _ : state) {
        out.clear();
        CStitchManager::RunningStitchFromPixelLine(line.data(), int32_t(line.size()), 25, out, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetLabel("pixels/s");
}
BENCHMARK(BM_RunningStitchFromPixelLine)->Arg(100000)->Unit(benchmark::kMillisecond);

// Sections of two parallel 40-pixel sides, each 4 units below the last, in one run.
void BM_SatinSections(benchmark::State& state)
{
    const int sections = int(state.range(0));
    std::vector<std::vector<PointI>> sides1, sides2;
    for (int s = 0; s < 16; ++s) {
        std::vector<PointI> a, b;
        for (int i = 0; i <= 40; ++i) {
            a.push_back({i, 0});
            b.push_back({i + s % 3, 40 + s});
        }
        sides1.push_back(a);
        sides2.push_back(b);
    }
    CStitchManagerContext record;
    CStitchManager::PatternInfo info{3, &record, &record.shortLengthIndex};
    std::vector<PointI> out;
    for (auto _ : state) {
        out.clear();
        for (int s = 0; s < sections; ++s) {
            const auto& a = sides1[size_t(s % 16)];
            const auto& b = sides2[size_t(s % 16)];
            const CStitchManager::TwoSidePixels sides{a.data(), 40, b.data(), 40};
            const size_t before = out.size();
            if (CStitchManager::SatinCurvedStitchOutput(out, sides, 4, &info, false))
                continue;
            out.resize(before);
            if (CStitchManager::SatinStitchOutput(out, sides, 4, &info, false))
                continue;
            out.resize(before);
            CStitchManager::SatinBadCurveStitchOutput(out, sides, 4, &info, false);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * sections);
    state.SetLabel("sections/s");
}
BENCHMARK(BM_SatinSections)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EchoFillInward(benchmark::State& state)
{
    const PointI square[4] = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
    const int32_t types[4] = {1, 1, 1, 1};
    const int32_t counts[1] = {4};
    QorSoftware::CEchoFill fill;
    fill.SetShapeInfo(square, types, counts, 1, 0, 0);
    fill.gap = 20;
    fill.echoDirection = 0;
    size_t rings = 0;
    for (auto _ : state) {
        std::vector<std::vector<PointI>> lines;
        QorSoftware::EchoFillPixelLines(fill, lines);
        rings = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["rings"] = double(rings);
}
BENCHMARK(BM_EchoFillInward)->Unit(benchmark::kMillisecond);

} // namespace
