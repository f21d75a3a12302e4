/*
 * Times the basic stitch commands on large designs: copying, selecting by rectangle and by lasso,
 * finding the nearest stitch, and deleting a selection. All of them take their stitches from one
 * generator and build the design before the loop. The selection benchmarks reuse one design and
 * switch between selecting and deselecting, while deletion needs a new copy in each pass.
 */
#include "StEdCommon/ModifyStitch/StitchCommands.h"
#include "StEdCommon/Selection/StitchSelection.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace QorSoftware;
using CommonTypes::PointI;
using StitchEditing::CZudizoRuzodeDesign;

// A fill-like design: rows of 1 mm stitches over 20 cm, ten colour blocks.
CZudizoRuzodeDesign MakeDesign(int stitches)
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->stitches.reserve(size_t(stitches));
    // Stitch 0 and each later multiple of perBlock start a colour, so 100,000 stitches give blocks
    // of 10,000. With fewer than 10 stitches perBlock would be 0 and the remainder below
    // undefined.
    const int perBlock = stitches / 10;
    for (int i = 0; i < stitches; ++i) {
        // Each row of 200 runs from x = -1000 to 990 and the next starts at the left again. y
        // wraps after 2,000 rows, so a million stitches, or 5,000 rows, cover the area two and a
        // half times.
        const PointI p{(i * 10) % 2000 - 1000, (i / 200) % 2000 - 1000};
        if (i % perBlock == 0)
            sub->AddColourStitch(Qh4::MakeSoldierBlue(), p, false, true);
        else
            sub->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, false, true));
    }
    std::unique_ptr<Qh4::IEmbSubDesign> owned = std::move(sub);
    return CZudizoRuzodeDesign(std::move(owned));
}

void Clone100k(benchmark::State& state)
{
    const CZudizoRuzodeDesign d = MakeDesign(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.Clone());
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(Clone100k)->Unit(benchmark::kMillisecond);

void RectSelect1M(benchmark::State& state)
{
    CZudizoRuzodeDesign d = MakeDesign(1000000);
    bool select = true;
    for (auto _ : state) {
        StitchEditing::RectSelectVisibleStitches(d, {-500, -500, 500, 500}, select);
        // Flipping the mode makes each pass change the stitches in the rectangle instead of
        // selecting what is already selected.
        select = !select;
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(RectSelect1M)->Unit(benchmark::kMillisecond);

void LassoSelect1M(benchmark::State& state)
{
    CZudizoRuzodeDesign d = MakeDesign(1000000);
    std::vector<PointI> lasso;
    // The radius alternates between 400 and 600, which gives a star with 50 corners, so the
    // polygon test has to cope with a concave outline.
    for (int k = 0; k < 50; ++k) {
        const double a = k * 2 * 3.141592653589793 / 50;
        const double r = k % 2 ? 600 : 400;
        lasso.push_back({int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))});
    }
    bool select = true;
    for (auto _ : state) {
        StitchEditing::PolygonSelectVisibleStitches(d, lasso.data(), int(lasso.size()), select);
        select = !select;
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(LassoSelect1M)->Unit(benchmark::kMillisecond);

void NearestStitchPoint1M(benchmark::State& state)
{
    const CZudizoRuzodeDesign d = MakeDesign(1000000);
    uint32_t index = 0, colour = 0;
    // The closest stitch is at (0, 7), 3 units away. As y wraps, that place occurs in rows 1007
    // and 3007, so two stitches tie.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StitchEditing::FindNearestStitchPoint(d, {3, 7}, 0.0, index, colour, 2147483647.0));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(NearestStitchPoint1M)->Unit(benchmark::kMillisecond);

void DeleteHalfOf1M(benchmark::State& state)
{
    const CZudizoRuzodeDesign source = MakeDesign(1000000);
    for (auto _ : state) {
        state.PauseTiming();
        auto d = source.Clone();
        // The cast relies on the clone holding the same concrete type that MakeDesign put in.
        auto& stitches = static_cast<Qh4::CEmbSubDesign&>(*d->subDesign).stitches;
        // Marking every second stitch leaves no long runs to keep or drop, and 500,000 stitches
        // remain.
        for (size_t i = 0; i < stitches.size(); i += 2)
            stitches[i].selected = true;
        state.ResumeTiming();
        StitchEditing::DeleteSelectedStitches(*d);
        benchmark::DoNotOptimize(d->subDesign->GetStitchCount());
        // The remaining stitches are freed with the clock stopped; otherwise d would be destroyed
        // at the end of the body and count as deletion time.
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(DeleteHalfOf1M)->Unit(benchmark::kMillisecond);

} // namespace
