// Edit selections over a composite of 1,000 normal designs of one colour block of
// 50 stitches: grouping every second child (500 of 1,000, target < 50 ms) and
// moving the 500 selected designs as one through the selection's design facade.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesignFactory.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignIteration/SDE_DesignIterationMakers.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDEditSelection.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

namespace {
constexpr int kDesigns = 1000;
constexpr int kStitches = 50;

// Each move steps 20 along y and swings x between the two sides: i = 0 gives -300, i = 1 gives
// 300. The chunk writer encodes the whole list into one stitch data record, so the caller gets
// finished data rather than moves.
SD_STITCH_DATA stitches()
{
    std::deque<SD_STITCH_UM> moves;
    for (int i = 0; i < kStitches; ++i) {
        SD_STITCH_UM s;
        s.x = VFIXED(i % 2 ? 300 : -300);
        s.y = VFIXED(20);
        moves.push_back(s);
    }
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(moves, SD_DATA_FORMAT_SDC001, d, 1);
    return d;
}

// Only root and selection are owned here. The factories and the mutex are declared before them,
// and members are destroyed in reverse order, so they outlive the designs.
struct Tree {
    SDC_StitchDataContainerFactory containers;
    SDE_CompositeDesignFactory composites;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    std::unique_ptr<SDE_CompositeDesign> root;
    std::unique_ptr<ifcSDEditSelection> selection;

    Tree()
    {
        SDE_InstallDesignIteration();
        root = std::make_unique<SDE_CompositeDesign>(mutex);
        root->SetAutoPosition(0);
        std::list<unsigned short> every2nd;
        for (int d = 0; d < kDesigns; ++d) {
            auto* design = new SDE_NormalDesign(mutex);
            ifcSDColourBlock* block = design->CreateColourBlock();
            block->AddStitchData(stitches(), SD_STITCH_DATA_DESIGN);
            design->AddColourBlock(block);
            // Lays the designs out in 40 columns and 25 rows: d = 41 lands at (7000, 9000), d =
            // 999 at (273000, 216000).
            design->SetPosition(Coordinate_T<int>((d % 40) * 7000, (d / 40) * 9000));
            // Odd d only, so 1, 3, up to 999: exactly the 500 ids that the item counts below rely
            // on as kDesigns / 2.
            if (d % 2) every2nd.push_back(design->GetNodeId());
            root->AddChildDesign(design);
        }
        // Created once all children are in the root, so every id in the list already belongs to a
        // child when SelectNodes gets it.
        selection.reset(root->CreateEditSelection(SD_ITERATOR_MODE_FLAT));
        selection->SelectNodes(every2nd);
    }
    ~Tree()
    {
        // The selection was made by the root and works on its children, so it has to go first.
        selection.reset();
        root.reset();
    }
};

void BM_GroupHalfOfTheChildren(benchmark::State& state)
{
    for (auto _ : state) {
        // Grouping changes the tree, so a second pass on the same one would measure something
        // else. Each pass gets a new tree, and building and destroying it stay outside the timing.
        state.PauseTiming();
        auto tree = std::make_unique<Tree>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree->selection->Group());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kDesigns / 2));
}
BENCHMARK(BM_GroupHalfOfTheChildren)->Unit(benchmark::kMillisecond);

void BM_MoveHalfOfTheChildrenAsOne(benchmark::State& state)
{
    Tree tree;
    ifcSDDesign* frame = tree.selection->GetDesignIfc();
    int step = 1;
    for (auto _ : state) {
        frame->Translate(step, 0);
        // Alternates +1 and -1: every pass is a real move, yet the designs are never more than one
        // unit from where they started, however many passes run.
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * (kDesigns / 2));
}
BENCHMARK(BM_MoveHalfOfTheChildrenAsOne)->Unit(benchmark::kMicrosecond);
} // namespace
