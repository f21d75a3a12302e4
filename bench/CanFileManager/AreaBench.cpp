// Composite areas: writing and reading an area whose fill has a 100,000-point outline
// and 100 holes (target under 30 ms for both), and building the break-apart list of
// an area with up to 500 holes, which should grow linearly with the hole count.
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsAreaBreakApart.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "Qh4/IO/BaseArchiver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ShapeListObjects;

namespace {

// A ring of points around a circle of the given radius.
MyObjPtsWithCorners Ring(int32_t cx, int32_t cy, double radius, int count)
{
    // The ring is left open: the last point is one step short of the first, which is not repeated.
    // With a count of 4 and a radius of 30 around the origin it gives (30,0), (0,30), (-30,0) and
    // (0,-30).
    MyObjPtsWithCorners r;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * 3.141592653589793 * i / count;
        r.points.push_back({cx + int32_t(std::lround(radius * std::cos(a))), cy + int32_t(std::lround(radius * std::sin(a)))});
        r.types.push_back(ECurvePointType::CornerPoint);
    }
    return r;
}

std::unique_ptr<SArea> AreaWith(int outlinePoints, int holes)
{
    auto fill = std::make_unique<SFillStitch>();
    const MyObjPtsWithCorners outline = Ring(0, 0, 20000, outlinePoints);
    fill->ModifyPointGroup("outline", outline.points.data(), outline.types.data(), int32_t(outline.points.size()),
                           EModifyPointGroupOperation::Add);
    // The holes go on a square grid with room for all of them. 100 holes give a side of 10 and
    // centres 2000 apart, from -10000 to 8000 on both axes, well inside the outline radius of
    // 20000. With no holes the side is 0, but the loop that divides by it does not run.
    const int side = int(std::ceil(std::sqrt(double(holes))));
    for (int h = 0; h < holes; ++h) {
        const MyObjPtsWithCorners hole = Ring(-10000 + 20000 * (h % side) / side, -10000 + 20000 * (h / side) / side,
                                              30, 12);
        // The 12 here must match the number of points asked of Ring above.
        fill->ModifyPointGroup("hole", hole.points.data(), hole.types.data(), 12, EModifyPointGroupOperation::Add);
    }
    return std::make_unique<SArea>(std::move(fill), true, std::make_unique<SRunningStitch>(), true);
}

void BM_AreaWriteRead(benchmark::State& state)
{
    const auto area = AreaWith(100000, 100);
    for (auto _ : state) {
        QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> w;
        WriteObject(w, area.get(), SchemaTriple{});
        // The reader works on the bytes written just before, so one figure covers both directions.
        QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(w.GetBytes());
        auto back = ReadObject(r);
        benchmark::DoNotOptimize(back.get());
    }
}
BENCHMARK(BM_AreaWriteRead)->Unit(benchmark::kMillisecond);

void BM_InitializeTmpObjs(benchmark::State& state)
{
    const auto area = AreaWith(400, int(state.range(0)));
    const QorSoftware::Qh4::CEmbThread thread;
    for (auto _ : state) {
        // A new list for each pass, so every pass starts from the same empty state.
        SArea_TmpObjs list;
        list.addJumps = true;
        SArea_TmpObjs::InitializeTmpObjs(*area, list, area->Applique(), &thread, 1);
        benchmark::DoNotOptimize(list.objs.data());
    }
    // The hole count is the N against which the linear fit is made.
    state.SetComplexityN(state.range(0));
}
// The range expands to 4, 5, 25, 125 and 500 holes.
BENCHMARK(BM_InitializeTmpObjs)->RangeMultiplier(5)->Range(4, 500)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace
