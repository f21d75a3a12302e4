// Selection, adding and hit testing on the digitizer's object list: a 200-point polygon
// over 1,000 objects, 1,000 objects added into a list of 5,000, and the nearest point
// among 1,000 objects of 100 points each (entries or points per second).
#include "VodApp/CanObj/HitTester.h"
#include "VodApp/VodListAdd.h"
#include "VodApp/VodListSelection.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware::VodApp;
using namespace ShapeListObjects;

namespace {

// Lines of the given number of points on rows 40 units apart, a colour change every tenth entry.
std::shared_ptr<MyObject> EditsBenchLine(int row, int points)
{
    std::vector<PointI> p;
    std::vector<ECurvePointType> t;
    for (int k = 0; k < points; ++k) {
        p.push_back({10 * k, 40 * row + (k % 2) * 30});
        t.push_back(k % 5 == 0 ? ECurvePointType::CornerPoint : ECurvePointType::CurvePoint);
    }
    return std::make_shared<SRunningStitch>(p.data(), t.data(), int32_t(p.size()));
}

CVodList EditsBenchList(int entries, int points)
{
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    for (int i = 0; i < entries; ++i) {
        if (i % 10 == 0)
            list.push_back(new SColourStitch(PointI{0, 40 * i}, QorSoftware::Qh4::MakeSoldierBlue()));
        else
            list.push_back(VodListObj{0, EditsBenchLine(i, points), i % 20 < 4 ? "g" + std::to_string(i / 20) : ""});
    }
    list.SetAllVisible(true);
    return list;
}

void BM_SelectUsingPolygon(benchmark::State& state)
{
    CVodList list = EditsBenchList(1000, 20);
    std::vector<QorSoftware::CommonTypes::PointF> polygon;
    for (int i = 0; i < 200; ++i) {
        const double a = 2 * M_PI * i / 200;
        polygon.push_back({float(100 + 20000 * std::cos(a)), float(20000 + 20000 * std::sin(a))});
    }
    for (auto _ : state) {
        Selection::DeselectAll(list);
        benchmark::DoNotOptimize(
            Selection::SelectUsingPolygon(list, polygon.data(), uint32_t(polygon.size()), Selection::SelectModeType::Replace));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SelectUsingPolygon)->Unit(benchmark::kMillisecond);

void BM_AddCanObjectsWithObjects(benchmark::State& state)
{
    const CVodList start = EditsBenchList(5000, 20);
    VodItems added;
    for (int i = 0; i < 1000; ++i)
        added.push_back({0, EditsBenchLine(i, 20), {}});
    for (auto _ : state) {
        state.PauseTiming();
        CVodList list = start;
        list.items[2500].flags |= SelectedBit;
        list.SetCheckpointer(NoCheckpointer);
        state.ResumeTiming();
        AddCanObjectsWithObjects(list, added, AddCanGrouping::NewGroup, true);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AddCanObjectsWithObjects)->Unit(benchmark::kMillisecond);

void BM_HitTesterBase(benchmark::State& state)
{
    std::vector<std::shared_ptr<MyObject>> objects;
    for (int i = 0; i < 1000; ++i)
        objects.push_back(EditsBenchLine(i, 100));
    for (auto _ : state) {
        HitTester2 tester;
        tester.ResetTarget(500, 20000);
        for (const auto& o : objects)
            o->EnumPointData(tester, "", EnumPointParameters{});
        benchmark::DoNotOptimize(tester.hitIndex);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_HitTesterBase)->Unit(benchmark::kMillisecond);

} // namespace
