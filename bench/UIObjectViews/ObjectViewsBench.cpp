// The property views' entry points: a view made from an object and written back into a
// copy for each registered type, the same with the view's layout loaded and bound as on
// screen, and the object menu of a shape list of 10,000 objects.
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Menu.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace ShapeListObjects;

namespace {

// One object per registered type, by the type's id.
std::unique_ptr<MyObject> ObjectOfType(int type)
{
    switch (type) {
    case 1: return std::make_unique<SNormalStitch>();
    case 2: return std::make_unique<SJumpStitch>();
    case 3: return std::make_unique<SRunningStitch>();
    case 4: return std::make_unique<SDoubleStitch>();
    case 5: return std::make_unique<STripleStitch>();
    case 38: return std::make_unique<SAlignment>();
    default: return std::make_unique<SDoubleStitchZZR>();
    }
}

void MakeAndChange(benchmark::State& state, bool loadView)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto object = ObjectOfType(int(state.range(0)));
    auto target = object->Clone();
    for (auto _ : state) {
        CanObjViewsData* box = nullptr;
        auto view = MakeFromCanObject(object.get(), true, 260, nullptr, {}, &box);
        if (loadView)
            view->GetView();
        benchmark::DoNotOptimize(ChangeCanObject(target.get(), box, 0));
        SetViewIsDoneWith(view);
        FreeCanObjViewsData(box);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MakeFromCanObjectThenChange(benchmark::State& state) { MakeAndChange(state, false); }
void BM_MakeLoadBindThenChange(benchmark::State& state) { MakeAndChange(state, true); }

void BM_MenuOf10000Objects(benchmark::State& state)
{
    CShapeList list;
    for (int i = 0; i < 10000; ++i) {
        if (i % 3 == 0)
            list.push_back(std::shared_ptr<MyObject>(std::make_unique<SRunningStitch>()));
        else if (i % 3 == 1)
            list.push_back(std::shared_ptr<MyObject>(std::make_unique<SFillStitch>()));
        else
            list.push_back(std::shared_ptr<MyObject>(std::make_unique<SJumpStitch>()));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MenuOfCanObjects(list));
    state.SetItemsProcessed(state.iterations() * int64_t(list.size()));
}

} // namespace

#define QOR_REGISTERED_TYPES Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(38)->Arg(39)
BENCHMARK(BM_MakeFromCanObjectThenChange)->QOR_REGISTERED_TYPES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeLoadBindThenChange)->QOR_REGISTERED_TYPES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuOf10000Objects)->Unit(benchmark::kMillisecond);
