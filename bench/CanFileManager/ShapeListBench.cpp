// The shape list: bounds of a million points (half a million two-point stitches, the
// worst case, and 10,000 running lines of 100 points) and a version 2 payload of 10,000
// objects written and read back. Figures are points or objects per second.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"

#include <benchmark/benchmark.h>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;

namespace {

// Object 1234 runs from (234, 1) to (457, -124). The differing moduli spread the end points, and
// the negated y puts part of the design below zero, so the bounds don't simply start at the
// origin.
void Fill(CShapeList& list, int objects)
{
    for (int i = 0; i < objects; ++i)
        list.push_back(new SNormalStitch({i % 1000, i / 1000}, {i % 777, -(i % 555)}, 60));
}

void BM_BoundingRect(benchmark::State& state)
{
    CShapeList list;
    Fill(list, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Helpers::GetBoundingRect(list));
    // Each stitch has two points, so the larger argument, 500,000 objects, makes the million
    // points per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_BoundingRect)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

void BM_BoundingRectOfLines(benchmark::State& state)
{
    constexpr int kPointsPerLine = 100;
    CShapeList list;
    // One pair of buffers serves all lines: the points are overwritten for every line, while the
    // types stay the same throughout.
    std::vector<PointI> points(kPointsPerLine);
    std::vector<ECurvePointType> types(kPointsPerLine, ECurvePointType::CurvePoint);
    for (int i = 0; i < int(state.range(0)); ++i) {
        for (int p = 0; p < kPointsPerLine; ++p)
            points[p] = {i % 1000 + p * 7, i / 10 - p * 3};
        list.push_back(new SRunningStitch(points.data(), types.data(), kPointsPerLine));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Helpers::GetBoundingRect(list));
    state.SetItemsProcessed(state.iterations() * state.range(0) * kPointsPerLine);
}
BENCHMARK(BM_BoundingRectOfLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PayloadV2RoundTrip(benchmark::State& state)
{
    CShapeList list;
    Fill(list, int(state.range(0)));
    for (auto _ : state) {
        // Writer, reader and target list are new in each iteration, so nothing accumulates. The
        // reader is made only after the write has finished, and the writer outlives it. An object
        // written and read back counts as one item.
        QorSoftware::MemoryWriteArchiverT<CBaseArchiver> out;
        list.SerializeWriteV2(out, SchemaWriteVersion::Current);
        QorSoftware::MemoryReadArchiverT<CBaseArchiver> in(out.GetBytes());
        CShapeList back;
        back.SerializeReadV2(in);
        benchmark::DoNotOptimize(back.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PayloadV2RoundTrip)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
