// Clicking into one of 500 appliqué pieces, the nearest point of a 5,000-point piece
// under the pointer, a 2,000-point cutwork line with both stabilising outlines, and
// basting round 50 designs of 10,000 stitches each.
#include "StEdCommon/Applique/AppliquePieces.h"
#include "StEdCommon/ModifyDesign/BastingAndCutwork.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace QorSoftware;
using CommonTypes::PointI;
using Qh4::AppliqueData;
using StitchEditing::CZudizoRuzodeDesign;

// Turns the concrete pointer into the interface pointer before handing it to the design. The
// design then owns the stitches and the caller's pointer is empty, so anything needed from it must
// be read first.
CZudizoRuzodeDesign Owned(std::unique_ptr<Qh4::CEmbSubDesign> sub)
{
    std::unique_ptr<Qh4::IEmbSubDesign> owned = std::move(sub);
    return CZudizoRuzodeDesign(std::move(owned));
}

// A ring of n points round (cx, cy), closed.
std::vector<AppliqueData::Point_Corner> Ring(float cx, float cy, float r, int n)
{
    std::vector<AppliqueData::Point_Corner> shape;
    // Runs to n inclusive and so gives n + 1 points. Taking k % n makes the last angle exactly 0
    // again, so the last point equals the first with no rounding gap. For n = 24 that is 25
    // points. n must not be 0.
    for (int k = 0; k <= n; ++k) {
        const double a = 2 * 3.14159265358979 * (k % n) / n;
        shape.push_back({{cx + float(r * std::cos(a)), cy + float(r * std::sin(a))}, k % 4 == 0});
    }
    return shape;
}

// Pieces of 24 points in a 25 x 20 grid, 10 stitches between them.
CZudizoRuzodeDesign FiveHundredPieces()
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0}, false, true);
    for (int p = 0; p < 500; ++p) {
        // Centres lie 120 units apart and the rings have a radius of 50, so neighbouring pieces
        // keep a gap of 20 units and a click can fall inside one ring at most.
        const float cx = float(p % 25) * 120, cy = float(p / 25) * 120;
        for (int k = 0; k < 10; ++k)
            sub->AddStitch(Qh4::CEmbStitch({int(cx) + k * 5, int(cy)}, Qh4::EmbStitchType::Stitch, false, true));
        Qh4::CEmbStitch piece({int(cx), int(cy)}, Qh4::EmbStitchType::Applique, false, true);
        auto data = std::make_unique<AppliqueData>();
        data->shapes = {Ring(cx, cy, 50, 24)};
        // The piece takes over the shape data here, and the stitch itself is moved into the design
        // next, so neither may be used after that.
        piece.stitchData = std::move(data);
        sub->AddStitch(std::move(piece));
    }
    auto d = Owned(std::move(sub));
    return d;
}

void BM_SelectAppliquePiece500(benchmark::State& state)
{
    auto d = FiveHundredPieces();
    for (auto _ : state) {
        // The point lies in column 10, row 10 of the grid, which is piece 10 * 25 + 10 = 260 with
        // its centre at (1200, 1200). It is about 14 units from that centre, well inside the ring,
        // and about half the pieces come before it.
        StitchEditing::SelectAppliquePiece(d, {1210, 1210});
        benchmark::DoNotOptimize(d.subDesign.get());
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SelectAppliquePiece500)->Unit(benchmark::kMillisecond);

void BM_NearestPointOfSelectedApplique5000(benchmark::State& state)
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0}, false, true);
    // The first flag is true here, unlike for the other stitches in these designs, because the
    // query below looks at a selected piece.
    Qh4::CEmbStitch piece({0, 0}, Qh4::EmbStitchType::Applique, true, true);
    auto data = std::make_unique<AppliqueData>();
    // Ring adds a closing point, so 4999 gives the 5,000 points that the item count below assumes.
    data->shapes = {Ring(0, 0, 1500, 4999)};
    piece.stitchData = std::move(data);
    sub->AddStitch(std::move(piece));
    auto d = Owned(std::move(sub));
    StitchEditing::AppliquePointAddress at;
    // The pointer is about 762 units from the centre of a ring of radius 1500, so it is far from
    // every point. The unlimited distance keeps the search from rejecting them all.
    for (auto _ : state)
        benchmark::DoNotOptimize(StitchEditing::GetNearestPointOfSelectedApplique(
            d, {700, 300}, StitchEditing::kUnlimitedAppliquePointDistance, at));
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_NearestPointOfSelectedApplique5000)->Unit(benchmark::kMillisecond);

void BM_CutworkLine2000(benchmark::State& state)
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0}, false, true);
    for (int k = 0; k < 1000; ++k)
        sub->AddStitch(Qh4::CEmbStitch({k % 100 * 10, k / 100 * 10}, Qh4::EmbStitchType::Stitch, false, true));
    const auto base = Owned(std::move(sub));
    std::vector<PointI> line;
    // An ellipse whose x is rippled by the 9 * a term, reaching from -860 to 860. The last point
    // stops one step short of the first, so the line is not closed by a repeated point.
    for (int k = 0; k < 2000; ++k) {
        const double a = 2 * 3.14159265358979 * k / 2000;
        line.push_back({int(800 * std::cos(a) + 60 * std::cos(9 * a)), int(500 * std::sin(a))});
    }
    // One type entry for each point; the two lists must stay the same length.
    const std::vector<int32_t> types(line.size(), 1);
    for (auto _ : state) {
        // CutworkLine works on the design it is given, so each pass starts from a new copy of the
        // base, made with the clock stopped.
        state.PauseTiming();
        auto d = base.Clone();
        state.ResumeTiming();
        benchmark::DoNotOptimize(StitchEditing::CutworkLine(*d, line, types, StitchEditing::CutWorkParams{}));
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_CutworkLine2000)->Unit(benchmark::kMillisecond);

void BM_BasteAllDesigns50(benchmark::State& state)
{
    std::vector<CZudizoRuzodeDesign> designs;
    for (int n = 0; n < 50; ++n) {
        auto sub = std::make_unique<Qh4::CEmbSubDesign>();
        sub->stitches.reserve(10001);
        sub->AddColourStitch(Qh4::MakeSoldierBlue(), {n * 100, 0}, false, true);
        // Since 7 and 1000 share no factor, y runs through all values from -500 to 499. x covers
        // 97 units from n * 100, so design 1 spans 100 to 196 and neighbours do not overlap.
        for (int k = 0; k < 10000; ++k)
            sub->AddStitch(
                Qh4::CEmbStitch({n * 100 + k % 97, (k * 7) % 1000 - 500}, Qh4::EmbStitchType::Stitch, false, true));
        designs.push_back(Owned(std::move(sub)));
    }
    // These pointers point into the vector above, so they are collected only after it is full; a
    // later push_back could move the designs and leave them dangling.
    std::vector<const CZudizoRuzodeDesign*> list;
    for (const auto& d : designs)
        list.push_back(&d);
    for (auto _ : state)
        benchmark::DoNotOptimize(StitchEditing::BasteAllDesigns(list, 30, 20, Qh4::MakeSoldierBlue()));
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BM_BasteAllDesigns50)->Unit(benchmark::kMillisecond);

} // namespace
