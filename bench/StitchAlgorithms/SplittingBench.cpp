// Splitting a large design over a multi-hoop layout, and filling a hoop with endless repeats.
#include "StitchAlgorithms/Endless/Endless.h"
#include "StitchAlgorithms/Splitting/SplittingQh4.h"

#include "FillRun.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;

// A fill-like run of count stitches over width x height.
std::unique_ptr<CEmbSubDesign> Fill(size_t count, int width, int height)
{
    auto d = std::make_unique<CEmbSubDesign>();
    d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), {-width / 2, -height / 2});
    // The colour stitch above already counts as one, so the run supplies the remaining count - 1.
    // A count of zero would wrap round and must not be passed.
    QorSoftware::BenchFill::FillRun(count - 1, width, height,
                                    [&](PointI p) { d->stitches.emplace_back(p, EmbStitchType::Stitch, true, true); });
    return d;
}

void BM_DesignSplitThreeByTwoAutomatic(benchmark::State& state)
{
    using namespace QorSoftware::StitchAlgorithms::Splitting;
    const auto design = Fill(size_t(state.range(0)), 4000, 2600);
    for (auto _ : state) {
        // Unlike the legacy benchmark, this one makes no copy: each iteration gets a new splitter
        // over the same design. Building the splitter is part of the time.
        CSplittingQh4 splitter(*design);
        std::vector<CSplitDesignQh4> out;
        const int ok = splitter.DesignSplit({1600, 1500}, 3, 2, 200, SplitAutomatic, AlignCorners, CompensationLow,
                                            ConnectAlongCut, out);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DesignSplitThreeByTwoAutomatic)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_EndlessFillFourHundredMillimetreHoop(benchmark::State& state)
{
    using QorSoftware::StitchAlgorithmsQh4::Endless::CEndless;
    // The unique pointer from Fill becomes a shared one here, and the list keeps the pattern of
    // 600 x 300 units alive for the whole run.
    const QorSoftware::StitchAlgorithmsQh4::Endless::SubDesigns source{
        std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>(Fill(size_t(state.range(0)), 600, 300))};
    const CEndless endless(source, QorSoftware::Qh4::MakeSoldierBlue(), {1500, 4000});
    size_t made = 0;
    for (auto _ : state) {
        std::vector<PointI> start, end;
        const auto out = endless.GetDesign(CEndless::Down, CEndless::Corner, CEndless::BothSides, 20, true, start, end);
        // Reset in each iteration, so after the loop made holds the output of one run and not a
        // sum over all of them.
        made = 0;
        for (const auto& d : out)
            made += d->GetStitchCount();
        benchmark::DoNotOptimize(made);
    }
    // The complexity fit uses the stitches produced, not the argument, because repeats of the
    // pattern make the output larger than the source.
    state.SetComplexityN(int64_t(made));
    // Here the output of one run is multiplied by the iterations, which relies on each run giving
    // the same number of stitches.
    state.SetItemsProcessed(state.iterations() * int64_t(made));
}
BENCHMARK(BM_EndlessFillFourHundredMillimetreHoop)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
