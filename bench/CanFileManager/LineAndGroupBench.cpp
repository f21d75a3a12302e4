// Line objects and groups: a running line of a million points written as an object
// record and read back (target under 50 ms), and a walk over groups of up to 100,000
// elements, which should grow linearly with the element count.
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/MyObjectRW.h"
#include "Qh4/IO/BaseArchiver.h"

#include <benchmark/benchmark.h>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;

namespace {

constexpr int kMillion = 1000000;

std::unique_ptr<SRunningStitch> MillionPointLine()
{
    auto line = std::make_unique<SRunningStitch>();
    auto& s = line->Store();
    s.points.reserve(kMillion);
    for (int i = 0; i < kMillion; ++i) {
        s.points.push_back({i % 4000 - 2000, (i * 7) % 3000 - 1500});
        s.types.push_back(i % 5 ? ECurvePointType::CurvePoint : ECurvePointType::CornerPoint);
    }
    return line;
}

void BM_RunningLineWriteAndRead(benchmark::State& state)
{
    const auto line = MillionPointLine();
    for (auto _ : state) {
        QorSoftware::MemoryWriteArchiverT<CBaseArchiver> out;
        WriteObject(out, line.get(), SchemaTriple{});
        QorSoftware::MemoryReadArchiverT<CBaseArchiver> in(out.GetBytes());
        auto back = ReadObject(in);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMillion);
}
BENCHMARK(BM_RunningLineWriteAndRead)->Unit(benchmark::kMillisecond);

// Elements in nested groups of ten, so the walk meets groups as well as objects.
void BM_IterateGroup(benchmark::State& state)
{
    const int n = int(state.range(0));
    _SGroup_ top;
    for (int i = 0; i < n; i += 10) {
        auto inner = std::make_unique<_SGroup_>();
        for (int k = 0; k < 10 && i + k < n; ++k)
            inner->Add(std::make_unique<SJumpStitch>(PointI{i + k, 0}, PointI{0, 0}));
        top.Add(std::move(inner));
    }
    for (auto _ : state) {
        int64_t seen = 0;
        IterateGroup(top, true, [&](const std::shared_ptr<MyObjectWrapper>&, _SGroup_*) { ++seen; });
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_IterateGroup)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

} // namespace
