// The paint-and-draw editing facet through a document: the knife at a click and along
// a line over 1,000 paths of 100 anchors (all but one turned away by their boxes), and
// a transform of 10,000 paths with its undo snapshot.
#include "Brushwise/Application/Editing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Paths in a grid of 100-unit cells, each a wave of 100 smooth anchors across its cell.
std::unique_ptr<CRoot> EditingBenchDrawing(int paths)
{
    auto root = std::make_unique<CRoot>();
    const int across = 40;
    std::vector<PointF> points;
    std::vector<StatesBezierPoint> states;
    for (int p = 0; p < paths; ++p) {
        const float x0 = float(p % across) * 100.0f, y0 = float(p / across) * 100.0f;
        points.clear();
        states.clear();
        for (int a = 0; a < 100; ++a) {
            const float x = x0 + 10.0f + float(a) * 0.8f, y = y0 + 50.0f + ((a % 2) ? 20.0f : -20.0f);
            points.insert(points.end(), {PointF{x - 0.3f, y}, PointF{x, y}, PointF{x + 0.3f, y}});
            states.insert(states.end(), {ControlPoint, SmoothAnchor, ControlPoint});
        }
        auto path = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
        path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
        root->ChildAdd(path);
    }
    return root;
}

template <class Cut>
void RunKnifeBench(benchmark::State& state, Cut cut)
{
    const std::unique_ptr<CRoot> drawing = EditingBenchDrawing(1000);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<IDocument> d = MakeDocument();
        d->RootNode().Set(drawing->CloneRoot());
        state.ResumeTiming();
        if (!cut(d->Editing()))
            state.SkipWithError("nothing was cut");
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}

void BM_KnifeCutPathsByPoint(benchmark::State& state)
{
    // Halfway between two anchors of the path in the cell at (1000, 500).
    RunKnifeBench(state, [](IEditing& e) { return e.CutPathsByPoint({1050.2f, 550.0f}, 3.0f); });
}

void BM_KnifeCutPathsByLine(benchmark::State& state)
{
    RunKnifeBench(state, [](IEditing& e) { return e.CutPathsByLine({1050.2f, 520.0f}, {1050.2f, 580.0f}); });
}

void BM_ApplyTransformToSelectedOrAll(benchmark::State& state)
{
    const std::unique_ptr<IDocument> d = MakeDocument();
    d->RootNode().Set(EditingBenchDrawing(10000));
    const CMatrix3x3 move = CMatrix3x3::Translation(1, 0);
    for (auto _ : state) {
        if (!d->Editing().ApplyTransformToSelectedOrAll(move, nullptr, nullopt, EDryRun::No))
            state.SkipWithError("nothing was moved");
        state.PauseTiming();
        d->UndoRedo().Clear();
        state.ResumeTiming();
    }
}

// The undo snapshot the transform takes first, alone: the transform's own share is the
// difference.
void BM_UndoSnapshotOf10000Paths(benchmark::State& state)
{
    const std::unique_ptr<IDocument> d = MakeDocument();
    d->RootNode().Set(EditingBenchDrawing(10000));
    for (auto _ : state) {
        UndoRecorder record = d->UndoRedo().MakeBackdatedStorePreUndoFn({"undo.transform", "Transform"}, true);
        benchmark::DoNotOptimize(record);
    }
}

} // namespace

BENCHMARK(BM_KnifeCutPathsByPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnifeCutPathsByLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyTransformToSelectedOrAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshotOf10000Paths)->Unit(benchmark::kMillisecond);
