/*
 * Times work on the objects of a design: recognising them from stitches, regenerating one, finding
 * a point of one under the pointer, and removing the stitches beneath one. An object pairs a shape
 * with the first and last index of its stitches, so the stitch list and the object list have to be
 * built to agree. The canObjectsOutOfDate flag tells whether the object list still matches the
 * stitches; the recognition loop sets it, while the design with handmade lines clears it. The
 * removal benchmark works on a new clone in each pass, and the others keep using one design.
 */
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4/Emb/EmbIO.h"
#include "StEdCommon/ModifyDesign/SeparateDesign.h"
#include "StEdCommon/Object/ObjectEditing.h"
#include "StEdCommon/Object/RecognisedObjects.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace QorSoftware;
using CommonTypes::PointI;
using StitchEditing::CZudizoRuzodeDesign;

// Passes the stitches on as the interface pointer that the design's constructor takes. The
// caller's pointer is empty afterwards.
std::unique_ptr<Qh4::IEmbSubDesign> Owned(std::unique_ptr<Qh4::CEmbSubDesign> sub)
{
    std::unique_ptr<Qh4::IEmbSubDesign> owned = std::move(sub);
    return owned;
}

std::shared_ptr<ShapeListObjects::SRunningStitch> BenchLine(PointI from, PointI to)
{
    const PointI points[2] = {from, to};
    const int32_t types[2] = {1, 1};
    return std::make_shared<ShapeListObjects::SRunningStitch>(points, types, 2);
}

// Six pairs of points, 20 units apart, alternate between the two sides of the column, so it is 100
// units long and 40 wide with its corner at (x, y). Each of the 12 points has its own type entry.
std::shared_ptr<ShapeListObjects::SContinuousSatin> BenchColumn(int x, int y)
{
    std::vector<PointI> points;
    for (int i = 0; i < 6; ++i) {
        points.push_back({x + 20 * i, y});
        points.push_back({x + 20 * i, y + 40});
    }
    const std::vector<int32_t> types(points.size(), 1);
    auto column = std::make_shared<ShapeListObjects::SContinuousSatin>();
    column->SetSatinPoints(points.data(), ShapeListObjects::PointTypeView(types.data()), int32_t(points.size()));
    return column;
}

// The sample's stitches repeated, shifted, until the design holds about that many.
void RecogniseRepeatedFlower(benchmark::State& state)
{
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> loaded;
    // A design that loads but holds no sub-design is refused as well, since the first entry is
    // read below.
    if (!Qh4::EmbIO::Load(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), loaded) || loaded.empty()) {
        state.SkipWithError("sample not readable");
        return;
    }
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    const Qh4::IEmbSubDesign& flower = *loaded[0];
    // The count is tested only between copies, so the design ends with a whole flower and usually
    // somewhat over 100,000 stitches.
    for (int copy = 0; sub->GetStitchCount() < 100000; ++copy) {
        for (unsigned i = 0; i < flower.GetStitchCount(); ++i) {
            Qh4::CEmbStitch s = flower.GetStitchAt(i);
            // Copies fill rows of 20 at a spacing of 600 units: copy 23 is shifted by (1800, 600).
            s.pt.x += (copy % 20) * 600;
            s.pt.y += (copy / 20) * 600;
            sub->stitches.push_back(s);
        }
        // The stitches were pushed straight into the list, so the threads of each copy have to be
        // added by hand to keep pace with its colour blocks.
        for (unsigned c = 0; c < flower.GetColourCount(); ++c)
            sub->threads.push_back(flower.GetColour(c));
    }
    // Read now because the next line moves sub away.
    const size_t n = sub->GetStitchCount();
    CZudizoRuzodeDesign d(Owned(std::move(sub)));
    for (auto _ : state) {
        // Marks the list from the previous pass as stale, so that every pass does the recognition
        // again.
        d.canObjectsOutOfDate = true;
        d.CreateCanObjectsFromDesign();
        benchmark::DoNotOptimize(d.canObjects.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(RecogniseRepeatedFlower)->Unit(benchmark::kMillisecond);

// 300 running lines of about 667 stitches each.
CZudizoRuzodeDesign LinesDesign(int stitches, int objects)
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0}, false, true);
    // Starts at 1 because the colour stitch already holds index 0, which makes the total exactly
    // the number asked for.
    for (int i = 1; i < stitches; ++i)
        sub->AddStitch(Qh4::CEmbStitch({(i * 10) % 2000, i / 200}, Qh4::EmbStitchType::Stitch, false, true));
    CZudizoRuzodeDesign d(Owned(std::move(sub)));
    // Both ends of a range are inclusive, and the last object also takes the remainder. For
    // 200,000 stitches and 300 objects, per is 666: object 0 has stitches 0 to 665, and object 299
    // has 199134 to 199999, which is 866.
    const int per = stitches / objects;
    for (int k = 0; k < objects; ++k) {
        const int y = k * 10;
        d.canObjects.push_back({k * per, k == objects - 1 ? stitches - 1 : (k + 1) * per - 1,
                                BenchLine({0, y}, {2000, y}), Qh4::MakeSoldierBlue(), true, ""});
    }
    // The list was filled by hand and matches the stitches, so it is marked as current.
    d.canObjectsOutOfDate = false;
    return d;
}

void RegenerateOneObjectOf200k(benchmark::State& state)
{
    // Object 150 is in the middle of the list, with about half of the stitches after it. The
    // design is not reset, so each pass regenerates what the one before it left.
    CZudizoRuzodeDesign d = LinesDesign(200000, 300);
    for (auto _ : state)
        StitchEditing::RegenerateStitchesForModifiedObject(d, 150);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(d.subDesign->GetStitchCount()));
}
BENCHMARK(RegenerateOneObjectOf200k)->Unit(benchmark::kMillisecond);

void SelectObjectPointOver300(benchmark::State& state)
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0}, false, true);
    sub->AddStitch(Qh4::CEmbStitch({1, 1}, Qh4::EmbStitchType::Stitch, false, true));
    CZudizoRuzodeDesign d(Owned(std::move(sub)));
    // Picking is about the shapes, so all 300 objects share the same two stitches. They form 15
    // rows of 20 columns, the last at (2850, 840).
    for (int k = 0; k < 300; ++k)
        d.canObjects.push_back({0, 1, BenchColumn((k % 20) * 150, (k / 20) * 60), Qh4::MakeSoldierBlue(), true, ""});
    int x = 0;
    for (auto _ : state) {
        // At y = 400 the pointer moves along the upper points of row 6, which spans 360 to 400.
        // Steps of 7 take it over the columns and the 50-unit gaps between them, so hits and
        // misses are both timed.
        benchmark::DoNotOptimize(StitchEditing::SelectObjectPoint(d, {x % 3000, 400}, 2.5, 2));
        x += 7;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 300);
}
BENCHMARK(SelectObjectPointOver300)->Unit(benchmark::kMicrosecond);

// 100,000 earlier stitches in rows, a column over the middle sewn last.
void RemoveUnderlyingStitchesAfter100k(benchmark::State& state)
{
    auto sub = std::make_unique<Qh4::CEmbSubDesign>();
    sub->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0}, false, true);
    for (int i = 1; i < 100000; ++i) {
        const int row = i / 200;
        const int col = i % 200;
        sub->AddStitch(
            Qh4::CEmbStitch({(row % 2 ? 199 - col : col) * 10, row * 4}, Qh4::EmbStitchType::Stitch, false, true));
    }
    sub->AddColourStitch(Qh4::MakeEmbThread(10, 20, 30, 40, Qh4::MaterialType::Rayon, "B", "2", "B"), {900, 900}, false,
                         true);
    for (int i = 0; i < 100; ++i)
        sub->AddStitch(Qh4::CEmbStitch({900 + i, 900 + (i % 2) * 200}, Qh4::EmbStitchType::Stitch, false, true));
    const CZudizoRuzodeDesign source(Owned(std::move(sub)));
    // The rows fill indices 0 to 99999, the second colour stitch is 100000 and the 100 stitches
    // after it end at 100100. The range has to name exactly these, as it separates the column's
    // own stitches from the earlier ones.
    const CZudizoRuzodeDesign::canObject column{100000, 100100, BenchColumn(900, 900), Qh4::CEmbThread(), true, ""};
    for (auto _ : state) {
        // The removal changes the stitch list, so each pass needs a full copy, made with the clock
        // stopped.
        state.PauseTiming();
        auto d = source.Clone();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            StitchEditing::RemoveUnderlyingStitches(*d->subDesign, column, d->drawRange, d->colourVisibility));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(RemoveUnderlyingStitchesAfter100k)->Unit(benchmark::kMillisecond);

} // namespace
