// Monogram envelopes: building the table of the 500 built-in envelopes, parsing the
// script lines of the whole catalogue (lines/s), and the border around three letter
// outlines 50 mm tall in working units (with the process's peak memory).
#include "Fundamentals/Tokenize.h"
#include "Monogramming/Envelopes/Envelopes.h"
#include "Monogramming/Transforms/ScriptSequence.h"

#include "Monogramming/Transforms/BorderFinder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sys/resource.h>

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

static void BorderAroundThreeLetters(benchmark::State& state)
{
    using namespace MonoTransforms::Maths;
    // Three letters with a counter each, 2500 units (50 mm) tall, 6 mm apart.
    PolygonList letters;
    for (int letter = 0; letter < 3; ++letter)
        for (int r : {1, 0}) {
            Polygon p;
            for (int k = 0; k <= 360; ++k) {
                const double a = k * 3.14159265358979 / 180;
                p.push_back({int(std::lround(letter * 2100 + 900 + (r ? 900 : 500) * std::cos(a))),
                             int(std::lround(1250 + (r ? 1250 : 800) * std::sin(a)))});
            }
            letters.push_back(std::move(p));
        }
    BorderingParameters bp;
    bp.distance = 300;
    bp.roundCorners = 1;
    size_t borders = 0;
    for (auto _ : state) {
        PolygonList out;
        PointTypeLists types;
        GetPointsAroundPolygons(letters, out, types, 32768, bp);
        borders = out.size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["borders"] = double(borders);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BorderAroundThreeLetters)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
