// Monogram envelopes: building the table of the 500 built-in envelopes, and parsing
// the script lines of the whole catalogue (lines/s).
#include "Fundamentals/Tokenize.h"
#include "Monogramming/Envelopes/Envelopes.h"
#include "Monogramming/Transforms/ScriptSequence.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::Lettering::Monogramming;

static void MakeEnvelopeTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeEnvelopeData());
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(MakeEnvelopeTable)->Unit(benchmark::kMillisecond);

static void ParseTenThousandScriptLines(benchmark::State& state)
{
    std::vector<std::wstring> lines;
    const auto table = MakeEnvelopeData();
    while (lines.size() < 10000)
        for (const auto& e : table->envelopes)
            for (auto& line : QorSoftware::Tokenize(e->script, std::wstring(L"\n"), false))
                if (lines.size() < 10000)
                    lines.push_back(std::move(line));
    for (auto _ : state) {
        MonoTransforms::Scripting::ScriptSequence sequence;
        for (const auto& line : lines)
            benchmark::DoNotOptimize(sequence.Read(line));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}
BENCHMARK(ParseTenThousandScriptLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
