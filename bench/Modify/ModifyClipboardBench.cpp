// Designs in and out of a stitch editor document: an edit-session update of 100,000
// stitches (the container bytes made and handed to the session, target under 50 ms),
// copying 100,000 visible stitches to the clipboard (under 30 ms), and pasting a design of
// 100,000 stitches into an active design of 100,000 (under 60 ms).
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/tests/FakeInstigator.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/UndoManager.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"

#include "ModifyBench.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace Modify;
namespace AppKit = QorPlatform::AppKit;

namespace {

constexpr size_t kStitches = 100000;

// The clipboard is the desktop's: nothing of a run stays on it.
struct DocumentBench : Modify::Bench::EditingBench {
    DocumentBench() : EditingBench(kStitches, 1) {}
    ~DocumentBench() { AppKit::Pasteboard::General().ClearContents(); }
};

void BM_ModifySessionUpdate100k(benchmark::State& state)
{
    Modify::Testing::FakeInstigator instigator;
    DocumentBench bench;
    bench.doc->beginEditEmbInZudizoRuzodeSession();
    instigator.Deliver("InstigatorRequestEditorAck");
    bench.harness.RunUntilIdle();
    // The design arrives as the session's own bytes.
    std::string error;
    auto bytes = bench.doc->DataOfType(kQh4DocumentType, error);
    instigator.Deliver("InstgStartSession", *bytes);
    if (!bench.doc->isInEditSession()) {
        state.SkipWithError("no session");
        return;
    }
    for (auto _ : state) {
        bench.doc->sendEditUpdate();
        state.PauseTiming();
        instigator.sent.clear();
        state.ResumeTiming();
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifySessionUpdate100k)->Unit(benchmark::kMillisecond);

void BM_ModifyCopyVisible100k(benchmark::State& state)
{
    DocumentBench bench;
    for (auto _ : state)
        bench.doc->copy();
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyCopyVisible100k)->Unit(benchmark::kMillisecond);

void BM_ModifyPaste100kInto100k(benchmark::State& state)
{
    DocumentBench bench;
    bench.doc->copy();
    auto undo = bench.doc->GetUndoManager();
    for (auto _ : state) {
        bench.doc->paste();
        state.PauseTiming();
        bench.harness.RunUntilIdle();
        undo->Undo();
        undo->RemoveAllActions();
        state.ResumeTiming();
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyPaste100kInto100k)->Unit(benchmark::kMillisecond);

} // namespace
