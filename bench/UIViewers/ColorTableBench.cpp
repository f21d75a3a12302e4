// The colour table: 500 threads given to the table and every row's cells filled, swatches
// drawn, as a window shows them.
#include "SkeinhubUI1/Viewers/ColorTableView.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The thread list and the table are built once, outside the timing; each iteration then hands the
// list over by pointer and asks the table for its cells directly, with no window or run loop. The
// list is declared before the table, so it is still there when the table goes.
constexpr int kThreads = 500;

void BM_ColorTableOf500Threads(benchmark::State& state)
{
    std::vector<QorSoftware::Qh4::CEmbThread> threads;
    // The first three arguments wrap at 256: thread 300 gets 44, 132 and 52.
    for (int i = 0; i < kThreads; ++i)
        threads.push_back(QorSoftware::Qh4::MakeEmbThread(uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), 40,
                                                          QorSoftware::Qh4::MaterialType::Rayon, "Maker",
                                                          std::to_string(i), "Thread"));
    auto table = QorPlatform::Foundation::Make<QorColorTableView>(QorPlatform::Foundation::MakeRect(0, 0, 220, 400));
    table->awakeFromNib();
    for (auto _ : state) {
        table->setColors(&threads);
        for (uint64_t r = 0; r < kThreads; ++r)
            for (uint64_t c = 0; c < table->TableColumns().size(); ++c)
                benchmark::DoNotOptimize(table->ObjectValueAt(c, r));
    }
    // An item is a row, not a cell.
    state.SetItemsProcessed(state.iterations() * kThreads);
}
BENCHMARK(BM_ColorTableOf500Threads)->Unit(benchmark::kMillisecond);

} // namespace
