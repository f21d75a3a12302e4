// Sewing a sequence of 200 items of 100 stitches: building the sewing iterator
// with its per-item cache (target < 2 ms), a full walk (< 10 ms) and going to
// stitch 20,000 (< 5 ms), reported as stitches per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPatternSequence.h"

namespace {
// 200 items of 100 stitches make 20,000 in all, the same number as the literal in
// SequenceSewingGoToStitch. Change them together.
constexpr int kItems = 200;
constexpr int kStitches = 100;

ifcSDNormalPatternCreate* zigzag(SDS_NormalPatternFactory& factory)
{
    ifcSDNormalPatternCreate* p = factory.Create();
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_SDC001;
    d.resolutionX = d.resolutionY = 100;
    d.size = 2 * kStitches;
    d.data = new unsigned char[d.size];
    for (int i = 0; i < kStitches; ++i) {
        d.data[2 * i] = static_cast<unsigned char>(i % 2 ? -10 : 10);
        d.data[2 * i + 1] = 10;
    }
    p->AddStitchdata(d);
    return p;
}

// Install runs once the factories exist and uninstall while they still do, as the constructor body
// follows the members and the destructor body precedes their destruction. A benchmark must declare
// it before its sequence and iterator.
struct Library {
    Library() { SDS_InstallIterators(); }
    ~Library() { SDS_UninstallIterators(); }
    SDC_StitchDataContainerFactory containers;
    SDS_MachineSettings machine;
    SDS_NormalPatternFactory normal;
    SDS_PatternSequenceFactory sequences;
};

// Every item is a separate pattern with its own stitch buffer, so the sewing iterator meets 200
// different patterns, not one repeated.
std::unique_ptr<SDS_PatternSequence> filled(Library& lib)
{
    std::unique_ptr<SDS_PatternSequence> s(dynamic_cast<SDS_PatternSequence*>(lib.sequences.Create()));
    for (int i = 0; i < kItems; ++i) s->PushBack(zigzag(lib.normal));
    return s;
}

// Each sewing iterator gets a newly created pattern iterator of its own, so two of them never
// share a position. It also takes a plain pointer to the sequence, which must therefore live
// longer than the result.
std::unique_ptr<SDS_SewingIteratorPatternSequence> sewing(SDS_PatternSequence& s)
{
    return std::make_unique<SDS_SewingIteratorPatternSequence>(&s, s.CreateSDS_IfcPatternIterator(0), s.getM_mutex(), 1);
}

void SequenceSewingConstruction(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<SDS_PatternSequence> s = filled(lib);
    // The temporary dies at the end of the statement, so each pass times building the iterator and
    // destroying it again.
    for (auto _ : state) benchmark::DoNotOptimize(sewing(*s).get());
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(SequenceSewingConstruction)->Unit(benchmark::kMillisecond);

void SequenceSewingFullWalk(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<SDS_PatternSequence> s = filled(lib);
    // Declared after the sequence and so destroyed before it. It is built once, outside the
    // timing, so the walk does not include the cost measured by SequenceSewingConstruction.
    auto it = sewing(*s);
    for (auto _ : state) {
        SD_STITCH_UM st;
        long sum = 0;
        // Rewinds the same iterator for each pass; without it, the second pass would find the walk
        // already done and measure nothing.
        it->FirstItem(SD_DIRECTION_FORWARD);
        while (!it->IsDoneItem(SD_DIRECTION_FORWARD)) {
            it->GetCurrentStitch(st);
            sum += static_cast<int>(st.x);
            // NextStitch returns false when the current item has no further stitch; only then does
            // the walk move to the next item. IsDoneItem ends it after the last one.
            if (!it->NextStitch(SD_DIRECTION_FORWARD)) it->NextItem(SD_DIRECTION_FORWARD);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kItems * kStitches);
}
BENCHMARK(SequenceSewingFullWalk)->Unit(benchmark::kMillisecond);

void SequenceSewingGoToStitch(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<SDS_PatternSequence> s = filled(lib);
    auto it = sewing(*s);
    // The iterator is not rewound between passes, so from the second pass on each call begins
    // where the previous one left it. The rate below still credits 20,000 stitches to every call.
    for (auto _ : state) benchmark::DoNotOptimize(it->GoToStitchInSewing(20000));
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(SequenceSewingGoToStitch)->Unit(benchmark::kMillisecond);
} // namespace
