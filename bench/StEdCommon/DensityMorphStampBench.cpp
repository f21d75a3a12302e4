// Density reduction, whole-design morphing with its purgers, the point twirl, stamping,
// embossing and deneedling over large fill-like designs built here.
#include "StEdCommon/Algorithms/GlobalMorphing.h"
#include "StEdCommon/Emboss/StitchStamping.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ModifyDesign/PointEffects.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

using namespace QorSoftware;
using CommonTypes::PointI;
using StitchEditing::CZudizoRuzodeDesign;

// Rows 0.1 mm apart of 1 mm stitches over 20 cm, back and forth: ten points per cell.
CZudizoRuzodeDesign DenseFill(int stitches)
{
    // Odd rows run backwards, so each row starts where the last one ended: stitch 199 is at x =
    // 990 in row 0 and stitch 200 at x = 990 in row 1. With 200,000 stitches there are 1,000 rows,
    // from y = -1000 to -1; y would wrap only after 400,000.
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->stitches.reserve(size_t(stitches) + 1);
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {-1000, -1000}, false, true);
    for (int i = 0; i < stitches; ++i) {
        const int row = i / 200, col = i % 200;
        const int x = (row % 2 ? 199 - col : col) * 10 - 1000;
        sub->AddStitch(Qh4::CEmbStitch({x, row % 2000 - 1000}, Qh4::EmbStitchType::Stitch, false, true));
    }
    std::unique_ptr<Qh4::IEmbSubDesign> owned = std::move(sub);
    return CZudizoRuzodeDesign(std::move(owned));
}

// A satin-like zigzag: columns of 4 mm legs with a stitch every 0.8 mm.
CZudizoRuzodeDesign Zigzags(int stitches)
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0}, false, true);
    for (int i = 0; i < stitches; ++i) {
        // Five stitches make one leg, and even and odd legs run in opposite directions. The first
        // leg has x = 0, 8, 16, 24, 32 and the next starts at 40. Multiplying before dividing
        // keeps these integer steps; y gives 0, 0, 0, 1, 1 and then 2 for the next leg.
        const int leg = i / 5, j = i % 5;
        const int x0 = leg % 2 ? 40 : 0, x1 = leg % 2 ? 0 : 40;
        sub->AddStitch(Qh4::CEmbStitch({x0 + (x1 - x0) * j / 5, leg * 2 + j * 2 / 5}, Qh4::EmbStitchType::Stitch,
                                       false, true));
    }
    std::unique_ptr<Qh4::IEmbSubDesign> owned = std::move(sub);
    return CZudizoRuzodeDesign(std::move(owned));
}

// The shared loop of the benchmarks below. The operation changes its design, so each pass works on
// a clone made with the clock stopped, and the source stays as built. Without that, the second
// pass would measure an already altered design. The items value only scales the reported rate and
// has to match the size of the design passed in.
void OnFreshCopies(benchmark::State& state, const CZudizoRuzodeDesign& design,
                   const std::function<void(CZudizoRuzodeDesign&)>& op, int64_t items)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = design.Clone();
        state.ResumeTiming();
        op(*copy);
        benchmark::DoNotOptimize(copy->subDesign->GetStitchCount());
    }
    state.SetItemsProcessed(state.iterations() * items);
}

void ReduceDensity200k(benchmark::State& state)
{
    const auto d = DenseFill(200000);
    OnFreshCopies(state, d, [](auto& c) { StitchEditing::ReduceDensity(c, 8, {}); }, 200000);
}
BENCHMARK(ReduceDensity200k)->Unit(benchmark::kMillisecond);

void Morphing200k(benchmark::State& state)
{
    // The benchmark argument is an index into this table, so the order decides which effect a
    // result belongs to: Morphing200k/0 is the pinch and Morphing200k/3 the vertical skew.
    static const std::function<void(CZudizoRuzodeDesign&)> effects[] = {
        [](auto& c) { StEdAlgorithms::MorphingPinch(c, 50); },
        [](auto& c) { StEdAlgorithms::MorphingRipple(c, 20, 50); },
        [](auto& c) { StEdAlgorithms::MorphingSkewHoriz(c, 20); },
        [](auto& c) { StEdAlgorithms::MorphingSkewVert(c, 20); },
        [](auto& c) { StEdAlgorithms::MorphingSpherize(c, 50); },
        [](auto& c) { StEdAlgorithms::MorphingTwirl(c, 50); },
        [](auto& c) { StEdAlgorithms::MorphingWaveHoriz(c, 20, 50); },
        [](auto& c) { StEdAlgorithms::MorphingWaveVert(c, 20, 50); },
    };
    const auto d = DenseFill(200000);
    OnFreshCopies(state, d, effects[state.range(0)], 200000);
}
// DenseRange includes both ends, so 0 to 7 covers the eight effects. The upper end must follow the
// size of the table, as a larger index would read past it.
BENCHMARK(Morphing200k)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void ApplyTwirl200k(benchmark::State& state)
{
    // These 1,000 rows end at y = -1, so the twirl point (0, 0) lies at the middle of the fill's
    // edge and not at its centre.
    const auto d = DenseFill(200000);
    OnFreshCopies(state, d, [](auto& c) { StEdAlgorithms::ApplyTwirl(c, {0, 0}, true); }, 200000);
}
BENCHMARK(ApplyTwirl200k)->Unit(benchmark::kMillisecond);

// 100 segments across the fill.
std::vector<PointI> StampSegments()
{
    // Segments are stored flat, two points each, so 100 segments give 200 entries. The first runs
    // from (-997, -1000) to (-987, -500). That height matches the 500 rows of a 100,000-stitch
    // DenseFill, and the slope makes each segment drift by one stitch length on the way.
    std::vector<PointI> lines;
    for (int i = 0; i < 100; ++i)
        lines.insert(lines.end(), {{-1000 + i * 20 + 3, -1000}, {-1000 + i * 20 + 13, -500}});
    return lines;
}

void LineStamp100k(benchmark::State& state)
{
    const auto d = DenseFill(100000);
    const auto lines = StampSegments();
    // The lambda holds the lines by reference, which works because OnFreshCopies has finished with
    // it before it returns.
    OnFreshCopies(state, d, [&](auto& c) { StitchEditing::LineStamp(c, lines, {0, 0}); }, 100000);
}
BENCHMARK(LineStamp100k)->Unit(benchmark::kMillisecond);

void RemoveStitchesNearLines100k(benchmark::State& state)
{
    const auto d = DenseFill(100000);
    const auto lines = StampSegments();
    // Takes the same fill and segments as LineStamp100k, so the two figures can be compared
    // directly.
    OnFreshCopies(state, d, [&](auto& c) { StitchEditing::RemoveStitchesNearLines(c, lines, {0, 0}, 1); }, 100000);
}
BENCHMARK(RemoveStitchesNearLines100k)->Unit(benchmark::kMillisecond);

void StampArea500(benchmark::State& state)
{
    const auto d = DenseFill(100000); // 2000 x 500 units: 25 x 20 placements of 8 x 2.5 mm
    // The pattern is a single segment that stays inside the 80 x 25 cell given below.
    const std::vector<PointI> lines = {{10, 0}, {70, 20}};
    OnFreshCopies(state, d, [&](auto& c) { StitchEditing::StampArea(c, lines, 0, 1, {0, 0, 80, 25}); }, 100000);
}
BENCHMARK(StampArea500)->Unit(benchmark::kMillisecond);

void DeneedleArea200k(benchmark::State& state)
{
    // Uses the zigzag rather than the fill; 200,000 stitches make 40,000 legs.
    const auto d = Zigzags(200000);
    OnFreshCopies(state, d, [](auto& c) { StitchEditing::DeneedleArea(c); }, 200000);
}
BENCHMARK(DeneedleArea200k)->Unit(benchmark::kMillisecond);

} // namespace
