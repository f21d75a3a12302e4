// The normal-pattern sewing chain with the prefetch decorator (prefetch ->
// tapering -> common -> normal) against the bare stitch iterator over 100,000
// stitches (target >= 3 M stitches/s, at most 5 x the bare walk), with the heap
// allocations per stitch of the steady walk counted (target 0). DefaultChain is
// the chain a normal pattern creates when thread portions are supported, its
// calculation on (without a calculator installed it reads the look-ahead only).
#include <benchmark/benchmark.h>

#include "AllocationCount.h"

#include <memory>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchDecorator.h"

namespace {
constexpr int kStitches = 100000;

// The constructor body runs after the members are built and the destructor body before they are
// destroyed, so the iterators are installed and uninstalled while the factories and machine
// settings exist. Declare it before any pattern or iterator, so that it outlives them.
struct Library {
    Library() { SDS_InstallIterators(); }
    ~Library() { SDS_UninstallIterators(); }
    SDC_StitchDataContainerFactory containers;
    SDS_MachineSettings machine;
    SDS_NormalPatternFactory normal;
};

// The caller owns the returned pattern; each benchmark wraps it in a unique_ptr straight away.
ifcSDNormalPatternCreate* zigzag(SDS_NormalPatternFactory& factory)
{
    ifcSDNormalPatternCreate* p = factory.Create();
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_SDC001;
    d.resolutionX = d.resolutionY = 100;
    // Two bytes per stitch, the x step and then the feed. The x step is a signed value held in an
    // unsigned byte: 10 stays 10, -10 becomes 246.
    d.size = 2 * kStitches;
    d.data = new unsigned char[d.size];
    for (int i = 0; i < kStitches; ++i) {
        d.data[2 * i] = static_cast<unsigned char>(i % 2 ? -10 : 10);
        d.data[2 * i + 1] = 10;
    }
    p->AddStitchdata(d);
    return p;
}

void BareStitchIterator(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<ifcSDNormalPatternCreate> p(zigzag(lib.normal));
    // Declared after the pattern, so the iterator is destroyed before the pattern it reads.
    std::unique_ptr<ifcSDStitchIterator> it(p->CreateStitchIterator(1));
    for (auto _ : state) {
        SD_STITCH_UM s;
        long sum = 0;
        for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD)) {
            it->GetCurrentStitch(s);
            // Adding up x gives every stitch that is read a use, so the compiler cannot drop the
            // walk.
            sum += static_cast<int>(s.x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BareStitchIterator)->Unit(benchmark::kMillisecond);

// One walk shared by both chains, so their figures compare directly. It works at two levels:
// NextStitch moves within an item, and when it returns false NextItem goes on to the next, until
// IsDoneItem ends the walk. FirstItem rewinds at the top of each pass, so a single iterator serves
// the whole run.
template <class Iterator>
void sewAll(benchmark::State& state, Iterator& it)
{
    long allocations = 0;
    for (auto _ : state) {
        SD_STITCH_UM s;
        long sum = 0;
        it.FirstItem(SD_DIRECTION_FORWARD);
        // Read after FirstItem, so allocations made while rewinding do not count; only the walk
        // itself does.
        long before = gAllocations;
        while (!it.IsDoneItem(SD_DIRECTION_FORWARD)) {
            it.GetCurrentStitch(s);
            sum += static_cast<int>(s.x);
            if (!it.NextStitch(SD_DIRECTION_FORWARD)) it.NextItem(SD_DIRECTION_FORWARD);
        }
        allocations += gAllocations - before;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
    // Averaged over all stitches, so a single allocation per pass shows as 0.00001 and not as 0.
    // Look for any value above zero, not for a large one.
    state.counters["allocations_per_stitch"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * kStitches);
}

void PrefetchChain(benchmark::State& state)
{
    Library lib;
    std::unique_ptr<ifcSDNormalPatternCreate> p(zigzag(lib.normal));
    auto* pattern = dynamic_cast<SDS_NormalPattern*>(p.get());
    SDS_IfcSewingIterator* inner = SDS_SewingIteratorOf(pattern->CreateSewingIterator(0x9));
    // The decorator is put around the inner chain by hand here, while DefaultChain takes whatever
    // the pattern builds. The inner iterator is passed on and not deleted in this function.
    SDS_SewingIteratorPrefetchDecorator it(inner, pattern, pattern->getM_mutex());
    sewAll(state, it);
}
BENCHMARK(PrefetchChain)->Unit(benchmark::kMillisecond);

void DefaultChain(benchmark::State& state)
{
    ServiceLayerLibCmp services;
    // The configuration is read, changed and written back, so the other settings survive. This has
    // to happen before the pattern creates its iterator, because the chain it builds depends on
    // the setting.
    SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
    cfg.threadPortionCalculation = 1;
    ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
    {
        // The inner scope destroys the iterator, then the pattern, then the library, so none of
        // them is left when the service layer is torn down below it.
        Library lib;
        std::unique_ptr<ifcSDNormalPatternCreate> p(zigzag(lib.normal));
        std::unique_ptr<SDS_IfcSewingIterator> made(dynamic_cast<SDS_NormalPattern*>(p.get())->CreateSewingIterator());
        // Gives null if the outermost iterator is of another type. The run then ends with an error
        // rather than reporting the speed of a different chain under this name.
        auto* it = dynamic_cast<SDS_SewingIteratorPrefetchDecorator*>(made.get());
        if (!it) {
            state.SkipWithError("no prefetch decorator in the default chain");
            return;
        }
        sewAll(state, *it);
    }
    ifcServiceLayerLib::TearDown();
}
BENCHMARK(DefaultChain)->Unit(benchmark::kMillisecond);
} // namespace
