// Descriptor and catalogue documents are parsed on every listing; a 1 MB text must
// parse in well under 20 ms.
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Json/JsonWriter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 1 MB in the suite's own layout: objects of string members, some nesting.
std::string MakeMegabyteText()
{
    using namespace QorSoftware::Json;
    Writer w(2, "\r");
    w.OpenScope("");
    int i = 0;
    while (w.text().size() < (1u << 20)) {
        w.OpenScope("item" + std::to_string(i));
        w.WriteKeyValue("UUID", "5f0c1a2e-8d3b-4c7a-9e61-" + std::to_string(100000000 + i));
        w.WriteKeyValue("type", "font");
        w.OpenScope("displayName");
        w.WriteKeyValue("en", EscapizeForJson("Script \"Display\" " + std::to_string(i)));
        w.WriteKeyValue("de", "Schrift \\u00e4 " + std::to_string(i));
        w.CloseScope("displayName");
        w.WriteKeyValue("minimumSize", "10.5");
        w.CloseScope("item");
        ++i;
    }
    w.CloseScope("");
    return w.text();
}

void BM_JsonParseOneMegabyte(benchmark::State& state)
{
    const std::string text = MakeMegabyteText();
    for (auto _ : state)
        benchmark::DoNotOptimize(QorSoftware::Json::Parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseOneMegabyte)->Unit(benchmark::kMillisecond);

} // namespace
