// Editing a large stitch editor document: a checkpoint of 500,000 stitches (target under
// 30 ms), an undo of it (under 60 ms), one step of a slider drag over 500,000 stitches in
// 60 colours drawn headless at 1920 x 1080 (under 8 ms), and rebuilding the stitch
// coordinates table for 100,000 visible stitches (under 50 ms); the refresh after a
// stitch change and Rotate 45 from the Design menu.
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/Panels/StitchCoordinates.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"

#include "ModifyBench.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace Modify;
namespace AppKit = QorPlatform::AppKit;
using Modify::Bench::EditingBench;

namespace {

void BM_ModifyCheckpoint500k(benchmark::State& state)
{
    EditingBench bench(500000, 20);
    for (auto _ : state) {
        bench.doc->checkpointWithActionName(kUndoEditStitch);
        state.PauseTiming();
        bench.harness.RunUntilIdle();
        bench.doc->GetUndoManager()->RemoveAllActions();
        state.ResumeTiming();
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 500000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyCheckpoint500k)->Unit(benchmark::kMillisecond);

void BM_ModifyUndoRedo500k(benchmark::State& state)
{
    EditingBench bench(500000, 20);
    bench.doc->editStitchIndex(5, 1.0f, 1.0f, true);
    bench.harness.RunUntilIdle();
    auto undo = bench.doc->GetUndoManager();
    for (auto _ : state)
        undo->CanUndo() ? undo->Undo() : undo->Redo();
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 500000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyUndoRedo500k)->Unit(benchmark::kMillisecond);

void BM_ModifySliderDragStep500k(benchmark::State& state)
{
    EditingBench bench(500000, 60);
    bench.doc->MakeWindowControllers();
    auto window = bench.doc->WindowForSheet();
    window->SetFrame({{0, 0}, {1920, 1080}});
    bench.doc->setDrawMode(kDrawModeFlat);
    window->Display();
    int32_t hi = bench.doc->sliderRange() - 1;
    for (auto _ : state) {
        hi = hi > 1000 ? hi - 37 : bench.doc->sliderRange() - 1;
        bench.doc->setSliderHi(hi);
        // As the event loop does after a move: only what the move marked is drawn.
        window->DisplayIfNeeded();
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 500000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifySliderDragStep500k)->Unit(benchmark::kMillisecond);

void BM_ModifyCoordinatesTable100k(benchmark::State& state)
{
    EditingBench bench(100000, 20);
    auto sc = StitchCoordinates::Make();
    sc->GetWindow();
    sc->respondToNewDocument(bench.doc);
    for (auto _ : state) {
        sc->setupDesigns();
        benchmark::DoNotOptimize(sc->stitches().size());
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 100000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyCoordinatesTable100k)->Unit(benchmark::kMillisecond);

} // namespace

// The refresh after a stitch change over 500,000 stitches: the long-stitch pass, the
// sliders and the notice (target under 20 ms).
void BM_ModifyPostOp500k(benchmark::State& state)
{
    EditingBench bench(500000, 20);
    auto entry = bench.doc->designList().ActiveEntry();
    for (auto _ : state)
        bench.doc->PostOp(entry);
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 500000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyPostOp500k)->Unit(benchmark::kMillisecond);

// Design > Rotate 45 over 100,000 visible stitches with its checkpoint and the redraw of
// the areas it marked, at 1920 x 1080 (target under 30 ms).
void BM_ModifyRotate45With100kVisible(benchmark::State& state)
{
    EditingBench bench(100000, 20);
    bench.doc->MakeWindowControllers();
    auto window = bench.doc->WindowForSheet();
    window->SetFrame({{0, 0}, {1920, 1080}});
    bench.doc->setDrawMode(kDrawModeFlat);
    window->Display();
    for (auto _ : state) {
        bench.doc->modifyBlockWithRotateDegrees(45, 1, 1, 0, 0, false, kUndoRotate45);
        window->Display();
        state.PauseTiming();
        bench.harness.RunUntilIdle();
        bench.doc->GetUndoManager()->RemoveAllActions();
        state.ResumeTiming();
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 100000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyRotate45With100kVisible)->Unit(benchmark::kMillisecond);
