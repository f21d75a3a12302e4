// One copy of a built-in character set, as the font creation program asks for them.
#include "Lettering/GXCharsets/GXCharsets.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GetGXCharsetCopy(benchmark::State& state)
{
    using namespace QorSoftware::Lettering;
    benchmark::DoNotOptimize(GetGXCharset_Latin1()); // the one reading of the document
    for (auto _ : state)
        benchmark::DoNotOptimize(GetGXCharset("Latin 1"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetGXCharsetCopy);

} // namespace
