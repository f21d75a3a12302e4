// The base text source's lookups: 1,000,000 GetString calls over every summary
// identifier and a few unknown ones, reported as lookups/s.
#include "ObjectSummary/SummaryStringIds.h"
#include "ObjectSummary/SummaryTextBase.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace QorSoftware::CanFileManager::SummaryText;

namespace {

// Times text lookup by identifier through a small concrete text source. The identifiers are
// gathered before the timed loop, two extra ones are appended, and each pass walks the list round
// and round by index modulo its size.
constexpr int kLookups = 1000000;

class EnglishText : public SummaryTextBase {
public:
    bool IsMetric() const override { return true; }
};

void BM_SummaryTextBaseGetString(benchmark::State& state)
{
    std::vector<StringId> ids;
    for (const CatalogueEntry& e : SummaryStringCatalogue())
        ids.push_back(e.accessor());
    ids.emplace_back("IDS_SUMMARY_NOT_THERE", "Not there");
    ids.emplace_back("ids_summary_generic_yn_yes", "fall back");
    EnglishText text;
    for (auto _ : state) {
        // The summed lengths feed every returned text into a used result, so the compiler cannot
        // drop the lookups.
        size_t characters = 0;
        for (int i = 0; i < kLookups; ++i)
            characters += text.GetString(ids[size_t(i) % ids.size()]).size();
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

} // namespace

BENCHMARK(BM_SummaryTextBaseGetString)->Unit(benchmark::kMillisecond);
