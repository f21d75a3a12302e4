// Bead rows: placement along a long curved row, and the stitches of that row.
// Target: a 10 m row of about 3,000 beads placed in under 100 ms.
#include "StitchCreation/Beads/BeadStitches.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware;
using Qh4::RecreationParams::BeadsElement;

namespace {

// A 10 m row (about 100,000 units) zigzagging over a hoop in 200 control points.
BeadsElement LongRow()
{
    BeadsElement e;
    e.ElemType = 1;
    e.Size = 25;
    e.Spacing = 33;
    e.FollowLine = true;
    for (int i = 0; i < 200; ++i) {
        const int along = (i / 20) % 2 ? 19 - i % 20 : i % 20;
        e.points.push_back({{float(along * 500), float(i / 20) * 300 + 40 * std::sin(float(i))}, 0});
    }
    return e;
}

void BM_PlaceBeadsAlongTenMetres(benchmark::State& state)
{
    const BeadsElement row = LongRow();
    unsigned beads = 0;
    for (auto _ : state) {
        StitchCreation::Beads::PerformOpForEachBead(row, [&](const auto&, unsigned, unsigned n) { beads = n; });
        benchmark::ClobberMemory();
    }
    state.counters["beads"] = beads;
    state.SetItemsProcessed(int64_t(state.iterations()) * beads);
}
BENCHMARK(BM_PlaceBeadsAlongTenMetres)->Unit(benchmark::kMillisecond);

void BM_StitchesForTenMetresOfBeads(benchmark::State& state)
{
    Qh4::RecreationParams::CEmbBeadParam record;
    record.elements = {LongRow()};
    size_t stitches = 0;
    for (auto _ : state) {
        const auto design = StitchCreation::Beads::StitchesForBeads(record, state.range(0) != 0, 300u);
        stitches = design->GetStitchCount();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * stitches));
}
BENCHMARK(BM_StitchesForTenMetresOfBeads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
