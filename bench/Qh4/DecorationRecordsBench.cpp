// Recreation records and decorations at interactive sizes: transform, bounds and merge
// of a million stitches, the pearl error overlay and the ribbon hit test.
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/DrawYarnAndPearls.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/RibbonHitTest.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::RecreationParams;

namespace {

// Times stitch algorithms and decoration geometry, one library call a pass, on inputs built before
// the loop. Stitches serves the first three benchmarks: it lays points on a grid 2,000 wide, opens
// a new colour every count / blocks stitches (5,000 for a million in 200 blocks) and attaches 20
// beads, so that the design carries a recreation record too. It needs blocks between 1 and count,
// or the remainder would divide by zero. PearlStrings and the ribbon loop make wavy lines instead.
std::shared_ptr<CEmbSubDesign> Stitches(size_t count, int blocks)
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->stitches.reserve(count);
    const size_t perBlock = count / size_t(blocks);
    for (size_t i = 0; i < count; ++i) {
        // Stitch 4001 lands at x = 1, y = 2. Consecutive stitches are one unit apart, except for
        // the jump back at each row's end.
        const CommonTypes::PointI p{int32_t(i % 2000), int32_t((i / 2000) % 2000)};
        if (i % perBlock == 0)
            d->AddColourStitch(MakeSoldierBlue(), p);
        else
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
    auto beads = std::make_shared<CEmbBeadParam>();
    beads->elements.resize(20);
    d->SetRecreationParams(beads);
    return d;
}

void TransformMillionStitches(benchmark::State& state)
{
    auto d = Stitches(1000000, 200);
    // Each pass transforms the design left by the one before. The matrix turns slightly and scales
    // by about 0.99, so the coordinates stay bounded however many passes run; a scale above 1
    // would let them grow.
    const Maths::AffineTransform t{0.99f, 0.01f, -0.01f, 0.99f, 3, 4};
    for (auto _ : state)
        StitchAlgorithms::Transform(*d, t);
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000000);
}
BENCHMARK(TransformMillionStitches)->Unit(benchmark::kMillisecond);

void BoundsOfMillionStitches(benchmark::State& state)
{
    const auto d = Stitches(1000000, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetBoundsIncludingOtherDrawables(*d, 0));
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000000);
}
BENCHMARK(BoundsOfMillionStitches)->Unit(benchmark::kMillisecond);

void MergeMillionStitches(benchmark::State& state)
{
    // Two halves of 500,000 stitches, which is why a pass counts as a million. Both are const, so
    // each pass merges the same input.
    const auto a = Stitches(500000, 100), b = Stitches(500000, 100);
    for (auto _ : state) {
        const auto out = StitchAlgorithms::MergeMultipleDesigns({a, b}, true, true,
                                                                StitchAlgorithms::AlignmentBehaviour::KeepAlignment);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000000);
}
BENCHMARK(MergeMillionStitches)->Unit(benchmark::kMillisecond);

// 20 wavy strings of about 150 pearls of 2 mm, close enough that neighbours collide.
std::vector<YarnOrPearlObject> PearlStrings()
{
    std::vector<YarnOrPearlObject> strings;
    for (int s = 0; s < 20; ++s) {
        YarnOrPearlObject o;
        o.size = 20;
        // All strings share the same wave and lie 30 apart. For string 2, point 1 is x = 250, y =
        // 60 + 12.9.
        for (int k = 0; k <= 15; ++k)
            o.points.push_back({float(k * 250), float(s * 30 + 20 * std::sin(k * 0.7)), 0});
        strings.push_back(o);
    }
    return strings;
}

void PearlCollisionOverlay(benchmark::State& state)
{
    const auto strings = PearlStrings();
    DrawRibbonParams params;
    params.mode = 1;
    size_t drawn = 0;
    // The callback only counts points, so the figure covers working out the overlay and not
    // painting it. Curves go through the same counter.
    params.line = [&drawn](const std::vector<CommonTypes::PointF>& p, const uint8_t&, const uint8_t&, const uint8_t&,
                           const uint8_t&, const DrawLineStyle&) { drawn += p.size(); };
    params.curve = params.line;
    DecorationRenderers none;
    for (auto _ : state)
        DrawPearlElement(strings, params, none);
    benchmark::DoNotOptimize(drawn);
    // A nominal 3,000 pearls a pass, from the layout above; the code does not count them.
    state.SetItemsProcessed(int64_t(state.iterations()) * 20 * 150);
}
BENCHMARK(PearlCollisionOverlay)->Unit(benchmark::kMillisecond);

void RibbonHitTestTenRibbons(benchmark::State& state)
{
    CEmbRibbonParam rec;
    // Ribbons lie 200 apart and sway by up to 60, so the first never goes above y = -60. The
    // tested point at y = -500 is far outside its width of 40.
    for (int r = 0; r < 10; ++r) {
        RibbonObject o;
        o.Width = 40;
        for (int k = 0; k <= 10; ++k)
            o.points.push_back({libQh4::Qh4PointF{float(k * 500), float(r * 200 + 60 * std::sin(k))}, 0});
        rec.ribbons.push_back(o);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RibbonsLineHitTest({2500, -500}, rec, {}, 1)); // a miss tests every band
    state.SetItemsProcessed(int64_t(state.iterations()) * 10);
}
BENCHMARK(RibbonHitTestTenRibbons)->Unit(benchmark::kMillisecond);

} // namespace
