// A sequence of 1,000 patterns: PushBack of all with 3 live pattern iterators
// (target < 20 ms), the property update (< 2 ms), Clone (< 50 ms) and 1,000
// GetItemWith lookups (< 5 ms), reported as items per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"

namespace {
constexpr int kItems = 1000;
constexpr int kLiveIterators = 3;

// The smallest zigzag: four bytes for two stitches, (10, 10) and (-10, 10). With so little in each
// pattern, the figures mostly show the cost per item and not per stitch.
ifcSDNormalPatternCreate* zigzag(SDS_NormalPatternFactory& factory)
{
    ifcSDNormalPatternCreate* p = factory.Create();
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_SDC001;
    d.resolutionX = d.resolutionY = 100;
    d.size = 4;
    d.data = new unsigned char[4] {10, 10, static_cast<unsigned char>(-10), 10};
    p->AddStitchdata(d);
    return p;
}

// Each benchmark declares this first, so the factories and machine settings outlive the sequences
// and patterns made with them.
struct Library {
    SDC_StitchDataContainerFactory containers;
    SDS_MachineSettings machine;
    SDS_NormalPatternFactory normal;
    SDS_PatternSequenceFactory sequences;
};

// The patterns go into the sequence as raw pointers and are not deleted here; the caller owns the
// sequence alone.
std::unique_ptr<SDS_PatternSequence> filled(Library& lib)
{
    std::unique_ptr<SDS_PatternSequence> s(dynamic_cast<SDS_PatternSequence*>(lib.sequences.Create()));
    for (int i = 0; i < kItems; ++i) s->PushBack(zigzag(lib.normal));
    return s;
}

void SequencePushBack(benchmark::State& state)
{
    Library lib;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SDS_PatternSequence> s(dynamic_cast<SDS_PatternSequence*>(lib.sequences.Create()));
        std::vector<std::unique_ptr<ifcSDPatternIterator>> live;
        // The iterators are created on the still empty sequence and stay alive during the pushes,
        // so each PushBack has to cope with three of them.
        for (int i = 0; i < kLiveIterators; ++i) live.emplace_back(s->CreatePatternIterator(0));
        std::vector<ifcSDPattern*> patterns;
        // The patterns are made ahead while the clock is stopped, so creating them and their
        // stitch data does not count towards PushBack.
        for (int i = 0; i < kItems; ++i) patterns.push_back(zigzag(lib.normal));
        state.ResumeTiming();
        for (ifcSDPattern* p : patterns) s->PushBack(p);
        state.PauseTiming();
        // The iterators go before the sequence they were created from, and both go untimed.
        live.clear();
        s.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(SequencePushBack)->Unit(benchmark::kMillisecond);

void SequenceUpdateProperties(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<SDS_PatternSequence> s = filled(lib);
    // Calls the update itself instead of reading a property, so the work is asked for in every
    // pass although the sequence does not change.
    for (auto _ : state) s->updateProperties();
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(SequenceUpdateProperties)->Unit(benchmark::kMillisecond);

void SequenceClone(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<SDS_PatternSequence> s = filled(lib);
    for (auto _ : state) {
        // The cast to the creating interface selects which Clone is called. The copy is destroyed
        // at the end of the loop body with the clock running, so the figure covers copying and
        // deleting 1,000 items.
        std::unique_ptr<ifcSDPattern> copy(static_cast<ifcSDPatternCreate*>(s.get())->Clone());
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(SequenceClone)->Unit(benchmark::kMillisecond);

void SequenceGetItemWith(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<SDS_PatternSequence> s = filled(lib);
    std::vector<unsigned short> ids;
    // The ids are gathered in sequence order before the timing starts. Each pass then looks up
    // every one once, so the time averages over items at the front, in the middle and at the end.
    for (unsigned int i = 0; i < s->GetNumberOfItems(); ++i) ids.push_back(s->GetItemAt(i)->GetNodeId());
    for (auto _ : state) {
        for (unsigned short id : ids) benchmark::DoNotOptimize(s->GetItemWith(id));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(SequenceGetItemWith)->Unit(benchmark::kMillisecond);
} // namespace
