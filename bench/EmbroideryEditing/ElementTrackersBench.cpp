// Object elements that move and turn without restitching, the tracker hit test over
// many elements, and drawing plain elements with their trackers, on designs built here.
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// 1,000 moves and turns, then one scale change: the stitch generations each causes.
void VodMovesAndTurnsWithoutRestitching(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CVodElement e;
        e.Base().InitializeFromVodFileBytes(QorTest::TwoColourVod());
        // Asking for the count makes the stitches before the starting total is read; otherwise
        // this first generation would be counted among those caused by the moves.
        e.GetStitchCount();
        e.ResetRotationPoint(true);
        state.ResumeTiming();
        // The total is static and keeps growing across iterations, so only differences between
        // readings are meaningful.
        const uint64_t start = CVodElementBase::StitchGenerationCount();
        for (int i = 0; i < 1000; ++i) {
            e.Offset(1.0f, -1.0f, false);
            e.CalculateRotation(0.001f, nullptr);
        }
        // Stitches are made on demand, so the count is asked for again here: a restitch caused by
        // the moves then shows up in moved and not in scaled.
        e.GetStitchCount();
        const uint64_t moved = CVodElementBase::StitchGenerationCount() - start;
        e.SetScale(1.5f, 1.5f);
        e.GetStitchCount();
        // With a start of 5 and no restitching by the moves, a total of 6 here gives 6 - 5 - 0 =
        // 1.
        const uint64_t scaled = CVodElementBase::StitchGenerationCount() - start - moved;
        state.counters["stitchings_per_1000_moves"] = double(moved);
        state.counters["stitchings_per_scale_change"] = double(scaled);
        if (moved != 0 || scaled != 1)
            state.SkipWithError("moves restitched, or a scale change did not restitch once");
    }
}
BENCHMARK(VodMovesAndTurnsWithoutRestitching)->Unit(benchmark::kMillisecond);

// One click tested against the trackers of 1,000 elements, as the selection tool does.
void TrackerHitTestOver1000Elements(benchmark::State& state)
{
    std::vector<std::shared_ptr<CEmbroidery>> elements;
    QorTest::CRecordingDrawContext dc;
    for (int i = 0; i < 1000; ++i) {
        // 40 columns and 25 rows, the last element at (9750, 2880), so the tested point (5000,
        // 1500) falls well inside the grid.
        auto e = QorTest::TestEmbroidery(CommonTypes::PointF{float(i % 40) * 250.0f, float(i / 40) * 120.0f});
        // Seven angles from 0 to 1.8 take turns, so the hit test meets turned trackers as well as
        // upright ones.
        e->SetRotateAngle(float(i % 7) * 0.3f, nullptr);
        e->Draw(dc);
        e->DrawTracker(dc, 1.0f);
        elements.push_back(e);
    }
    int hits = 0;
    for (auto _ : state) {
        for (auto& e : elements)
            hits += e->GetTrackerPoints(CommonTypes::PointI{5000, 1500}, 1.0f, true).As<eEditingTools>() !=
                    eEditingTools::Nothing;
    }
    // Using the sum keeps the compiler from dropping the hit tests as unused work.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(TrackerHitTestOver1000Elements)->Unit(benchmark::kMicrosecond);

// 200 plain elements drawn with their trackers; the images exist already.
void Draw200ElementsWithTrackers(benchmark::State& state)
{
    std::vector<std::shared_ptr<CEmbroidery>> elements;
    QorTest::CRecordingDrawContext warm;
    for (int i = 0; i < 200; ++i) {
        auto e = QorTest::TestEmbroidery(CommonTypes::PointF{float(i % 20) * 250.0f, float(i / 20) * 120.0f});
        // This first drawing goes to a context of its own, so the cost of making the images stays
        // out of the timed loop.
        e->Draw(warm);
        elements.push_back(e);
    }
    for (auto _ : state) {
        // A new context for each pass keeps the recorded calls from piling up; the reserve leaves
        // room for four calls per element (200 * 4 = 800) before the vector has to grow.
        QorTest::CRecordingDrawContext dc;
        dc.calls.reserve(800);
        for (auto& e : elements) {
            e->Draw(dc);
            e->DrawTracker(dc, 1.0f);
            e->DrawRotateTracker(dc, 1.0f);
        }
        benchmark::DoNotOptimize(dc.calls.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(Draw200ElementsWithTrackers)->Unit(benchmark::kMicrosecond);

} // namespace
