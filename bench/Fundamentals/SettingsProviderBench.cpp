// Key lookups run on every file open; the cache must make repeats cheap.
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/SettingsProvider/Singleton.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::SettingsProvider;

static void BM_CachedKeyLookupUnderLock(benchmark::State& state)
{
    const auto keys = ListOfQorSettingsProviderKeys();
    for (auto _ : state) {
        for (const auto& key : keys) {
            Singleton::Lock lock;
            benchmark::DoNotOptimize(lock.get()->GetSystemFilePathW(key.c_str()));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_CachedKeyLookupUnderLock);
