// The library's start-up, every component in its order (target < 2 ms), and a
// start with its tear-down; the file manager's dispatch of a pattern file's header.
#include <benchmark/benchmark.h>

#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/tests/MemoryFile.h"

namespace {
void InitializeSDLibraryStart(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(InitializeSDLibrary());
        state.PauseTiming();
        TearDownSDLibrary();
        state.ResumeTiming();
    }
}
BENCHMARK(InitializeSDLibraryStart)->Unit(benchmark::kMicrosecond);

void StartAndTearDown(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(InitializeSDLibrary());
        TearDownSDLibrary();
    }
}
BENCHMARK(StartAndTearDown)->Unit(benchmark::kMicrosecond);

void LoadPatternFileHeader(benchmark::State& state)
{
    InitializeSDLibrary();
    const std::vector<unsigned char> bytes = {'%', 's', 'p', 'x', '%', 1, 2, 1, 0, 0, 0, 9, 0, 2, 0, 'P', 7, 6, 1, 0, 0, 0, 0};
    for (auto _ : state) {
        MemoryFile file(bytes);
        benchmark::DoNotOptimize(ifcSDFileManager::Instance()->LoadPattern(&file, ".spx"));
    }
    TearDownSDLibrary();
}
BENCHMARK(LoadPatternFileHeader)->Unit(benchmark::kMicrosecond);
} // namespace
