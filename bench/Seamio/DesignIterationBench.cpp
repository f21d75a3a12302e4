// Design iteration over a composite of 1,000 normal designs of 5 colour blocks of
// 200 stitches each (1,000,000 stitches): the embroidery iterator's full walk,
// reading every stitch through its facades and locks (target >= 20 M stitches/s),
// going to a random stitch of the embroidery (< 20 us), and one call through a
// design facade, uncontended (< 100 ns).
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>

#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignIteration/SDE_DesignIterationMakers.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXy.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

namespace {
// The product is 1,000,000 stitches. kStitches is also the upper bound of the random index further
// down, so the sizes can be changed here alone.
constexpr int kDesigns = 1000;
constexpr int kBlocks = 5;
constexpr int kStitchesPerBlock = 200;
constexpr unsigned int kStitches = kDesigns * kBlocks * kStitchesPerBlock;

SD_STITCH_DATA stitches(int turn)
{
    std::deque<SD_STITCH_UM> moves;
    for (int i = 0; i < kStitchesPerBlock; ++i) {
        SD_STITCH_UM s;
        // Moves swing 300 to either side, with a y of 20 + turn. The builder passes the block
        // number as turn, so the five blocks of a design get 20 to 24 and differ from one another.
        s.x = VFIXED(i % 2 ? 300 : -300);
        s.y = VFIXED(20 + turn);
        moves.push_back(s);
    }
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(moves, SD_DATA_FORMAT_SDC001, d, 1);
    return d;
}

// Members are destroyed in reverse order, so the composite goes while this struct still holds the
// mutex and the containers it was built with.
struct Embroidery {
    SDC_StitchDataContainerFactory containers;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    std::unique_ptr<SDE_CompositeDesign> root;

    Embroidery()
    {
        // Comes first, so it is in place before any design or iterator is made here.
        SDE_InstallDesignIteration();
        root = std::make_unique<SDE_CompositeDesign>(mutex);
        root->SetAutoPosition(0);
        for (int d = 0; d < kDesigns; ++d) {
            // Designs and blocks are passed on as bare pointers and are not deleted here: a block
            // is created by its design, filled, then added to that same design, and the finished
            // design goes to the root.
            auto* design = new SDE_NormalDesign(mutex);
            for (int b = 0; b < kBlocks; ++b) {
                ifcSDColourBlock* block = design->CreateColourBlock();
                block->AddStitchData(stitches(b), SD_STITCH_DATA_DESIGN);
                block->SetOffset(Coordinate_T<int>(b * 1000, 0));
                design->AddColourBlock(block);
            }
            // A grid 40 designs wide and 25 rows high. Design 41 is in column 1 of row 1, at
            // (7000, 9000), and the last, 999, is at (273000, 216000).
            design->SetPosition(Coordinate_T<int>((d % 40) * 7000, (d / 40) * 9000));
            root->AddChildDesign(design);
        }
        // The result is dropped. Asking here means that work set off by the first request falls
        // into the set-up and not into a timed loop.
        root->GetProperties();
    }
};

Embroidery& embroidery()
{
    // Built on the first call and shared by the three benchmarks, since making a million stitches
    // for each would take long. They only read it, so their order does not matter.
    static Embroidery made;
    return made;
}

void EmbroideryIteratorFullWalk(benchmark::State& state)
{
    std::unique_ptr<ifcSDEmbroideryIterator> it(embroidery().root->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    ifcSDStitchXy stitch, jump;
    long read = 0;
    for (auto _ : state) {
        // The three levels depend on each other: the blocks are restarted for each design and the
        // stitches for each block, so the First calls must run from the outside in.
        for (it->FirstDesign(SD_DIRECTION_FORWARD); !it->IsDoneDesign(SD_DIRECTION_FORWARD); it->NextDesign(SD_DIRECTION_FORWARD)) {
            for (it->FirstColourBlock(SD_DIRECTION_FORWARD); !it->IsDoneColourBlock(SD_DIRECTION_FORWARD);
                 it->NextColourBlock(SD_DIRECTION_FORWARD)) {
                for (it->FirstStitch(SD_DIRECTION_FORWARD); !it->IsDoneStitch(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD)) {
                    it->GetCurrentStitch(stitch);
                    ++read;
                }
                // Read once after the stitches of each block, and again below after the blocks of
                // each design. These reads cost time but are not counted in read.
                it->GetJumpStitch(jump);
            }
            it->GetJumpStitch(jump);
        }
        benchmark::DoNotOptimize(stitch);
    }
    state.SetItemsProcessed(read);
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
}
BENCHMARK(EmbroideryIteratorFullWalk)->Unit(benchmark::kMillisecond);

void GoToRandomStitchInEmbroidery(benchmark::State& state)
{
    std::unique_ptr<ifcSDEmbroideryIterator> it(embroidery().root->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    it->FirstDesign(SD_DIRECTION_FORWARD);
    // The fixed seed gives the same sequence of targets in every run. Stitches are numbered from
    // 1, and the distribution includes both ends, so 1 and 1,000,000 can both come up. Drawing the
    // number is inside the timed loop.
    std::mt19937 random(173);
    std::uniform_int_distribution<unsigned int> index(1, kStitches);
    for (auto _ : state) benchmark::DoNotOptimize(it->GoToStitchInEmbroidery(index(random)));
}
BENCHMARK(GoToRandomStitchInEmbroidery)->Unit(benchmark::kMicrosecond);

void DesignFacadeCall(benchmark::State& state)
{
    std::unique_ptr<SDE_IfcDesignIterator> it(embroidery().root->CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    it->First(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    // Fetched once, after the iterator has been moved on from its first position, so the loop
    // times the call through the facade and not the way to it. The iterator is kept until after
    // the loop.
    ifcSDDesign* facade = it->GetDesignIfc();
    for (auto _ : state) benchmark::DoNotOptimize(facade->GetNodeId());
}
BENCHMARK(DesignFacadeCall)->Unit(benchmark::kNanosecond);
} // namespace
