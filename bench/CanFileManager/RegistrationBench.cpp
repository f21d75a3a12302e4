// The object factory: one empty object of every registered type id, round after
// round, as readers of object records ask for them. Figures are objects per second.
#include "CanFileManager/DesignObjectsFactory.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ShapeListObjects;

namespace {

void BM_FactoryCreateEveryType(benchmark::State& state)
{
    auto& f = Factory::FactorySingleton::instance();
    const auto registered = f.RegisteredTypes();
    const std::vector<uint32_t> ids(registered.begin(), registered.end());
    for (auto _ : state)
        for (uint32_t id : ids)
            benchmark::DoNotOptimize(f.Create(id));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ids.size()));
}
BENCHMARK(BM_FactoryCreateEveryType);

} // namespace
