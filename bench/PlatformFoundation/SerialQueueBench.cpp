// 1,000 interleaved requests on a serial queue of which only the newest does its work, as
// a renderer keeping up with a moving slider does (requests/s).
#include "Platform/Foundation/SerialQueue.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

constexpr int kRequests = 1000;

void BM_SerialQueueKeepsOnlyTheNewest(benchmark::State& state)
{
    QorPlatform::Foundation::SerialQueue queue("bench");
    std::atomic<int> counter{0};
    std::atomic<int> carried{0};
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            const int mine = ++counter;
            queue.Async([&, mine] {
                if (mine == counter.load())
                    ++carried;
            });
        }
        queue.Drain();
    }
    benchmark::DoNotOptimize(carried.load());
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_SerialQueueKeepsOnlyTheNewest)->Unit(benchmark::kMicrosecond);

} // namespace
