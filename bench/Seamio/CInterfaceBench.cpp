// The C entry points over streams in memory: loading a pattern of 100,000
// stitches as points, sewn (QorSpxLoad) and stitch by stitch (LoadSpxInVp3),
// target < 30 ms each; saving 100,000 points as a pattern (QorSpxSave), target
// < 50 ms, and ten times the points in at most twelve times the time (10,000
// against 100,000: a million points need more than one stitch chunk holds).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Seamio/CInterface/SeamioCInterface.h"
#include "Seamio/tests/MemoryStream.h"

namespace {
// A zigzag along the seam that stays within the needle band.
std::vector<Seamio_PointI> zigzag(int count)
{
    std::vector<Seamio_PointI> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points.push_back({i * 2, (i % 2) ? 70 : 20});
    return points;
}

std::vector<unsigned char> savedPattern(int count)
{
    const std::vector<Seamio_PointI> points = zigzag(count);
    MemoryStream stream;
    const Seamio_Stream record = stream.record();
    if (QorSpxSave(&record, true, 1, points.data(), static_cast<std::uint32_t>(points.size()), L"1A", 30) != 0)
        std::abort();
    return stream.bytes;
}

void BM_QorSpxSave(benchmark::State& state)
{
    const std::vector<Seamio_PointI> points = zigzag(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MemoryStream stream;
        stream.bytes.reserve(points.size() * 10);
        const Seamio_Stream record = stream.record();
        if (QorSpxSave(&record, true, 1, points.data(), static_cast<std::uint32_t>(points.size()), L"1A", 30) != 0)
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(stream.bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QorSpxSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

template <bool Sewn>
void BM_Load(benchmark::State& state)
{
    const std::vector<unsigned char> file = savedPattern(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MemoryStream stream{file};
        const Seamio_Stream record = stream.record();
        Seamio_PointI* points = nullptr;
        int count = 0;
        const int result = Sewn ? QorSpxLoad(&record, &points, &count, 3, false) : LoadSpxInVp3(&record, &points, &count);
        if (result != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(points);
        QorSpxDeletePoints(points);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_Load, true)->Name("BM_QorSpxLoad")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Load, false)->Name("BM_LoadSpxInVp3")->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
