// A tree of 1,000 normal designs of 5 colour blocks each (10 groups of 100 under
// the root): the root's properties after one leaf moved (target < 2 ms), a
// clone of the whole tree sharing the stitch data (< 10 ms) and its destruction
// (< 10 ms). Beside it a chain of composites with a normal design at depth 8 and
// 10 observers on every level: one change of the leaf heard by all (< 20 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesignFactory.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Interfaces/ifcSDDesignObserver.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

namespace {
constexpr int kGroups = 10;
constexpr int kLeavesPerGroup = 100;
constexpr int kBlocks = 5;
constexpr int kStitchesPerBlock = 40;

// The turn changes the y step, so the five blocks of a design get different data: turn 0 steps by
// 20, turn 4 by 24.
SD_STITCH_DATA stitches(int turn)
{
    std::deque<SD_STITCH_UM> moves;
    for (int i = 0; i < kStitchesPerBlock; ++i) {
        SD_STITCH_UM s;
        s.x = VFIXED(i % 2 ? 300 : -300);
        s.y = VFIXED(20 + turn);
        moves.push_back(s);
    }
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(moves, SD_DATA_FORMAT_SDC001, d, 1);
    return d;
}

// Root, groups and leaves form three levels with 10 x 100 x 5 = 5,000 colour blocks, or 200,000
// stitches. Groups and designs are handed over as raw pointers and only the root is deleted here.
// The factories are members, so they are still alive while the destructor body deletes the root.
struct Tree {
    SDC_StitchDataContainerFactory containers;
    SDE_CompositeDesignFactory composites;
    SDE_CompositeDesign* root = nullptr;
    SDE_NormalDesign* leaf = nullptr;

    Tree()
    {
        // The static_cast is unchecked: it relies on this factory producing SDE_CompositeDesign
        // objects. Another kind of composite here would need another cast.
        root = static_cast<SDE_CompositeDesign*>(SDE_Design::FromInterface(composites.Create()));
        for (int g = 0; g < kGroups; ++g) {
            auto* group = static_cast<SDE_CompositeDesign*>(SDE_Design::FromInterface(composites.Create()));
            for (int l = 0; l < kLeavesPerGroup; ++l) {
                auto* design = new SDE_NormalDesign(SDE_Factory::m_theSharedMutex);
                for (int b = 0; b < kBlocks; ++b) {
                    ifcSDColourBlock* block = design->CreateColourBlock();
                    block->AddStitchData(stitches(b), SD_STITCH_DATA_DESIGN);
                    block->SetOffset(Coordinate_T<int>(b * 1000, 0));
                    design->AddColourBlock(block);
                }
                design->SetPosition(Coordinate_T<int>(l * 7000, g * 9000));
                group->AddChildDesign(design);
                // Overwritten on each pass, so it ends as the last design of the last group, at
                // (693000, 81000). The pointer is only borrowed and is valid as long as the root
                // is.
                leaf = design;
            }
            root->AddChildDesign(group);
        }
        root->CalculateStaticWindow();
        // Asks for the properties once before any timing, so the first timed read is not also the
        // first read of a newly built tree.
        root->GetProperties();
    }
    ~Tree() { delete root; }
};

void RootPropertiesAfterLeafTranslate(benchmark::State& state)
{
    Tree tree;
    int step = 1;
    for (auto _ : state) {
        // The move comes before each read, so no pass reads the properties of an unchanged tree.
        // The leaf sits two levels below the root, and the alternating step keeps it within one
        // unit of its place.
        tree.leaf->Translate(step, 0);
        step = -step;
        benchmark::DoNotOptimize(tree.root->GetProperties());
    }
}
BENCHMARK(RootPropertiesAfterLeafTranslate)->Unit(benchmark::kMicrosecond);

void CloneTree(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state) {
        std::unique_ptr<ifcSDDesign> clone(tree.root->Clone());
        // Only Clone is timed here; the copy is destroyed while the clock stands still.
        // DestroyTree does the reverse.
        state.PauseTiming();
        clone.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CloneTree)->Unit(benchmark::kMillisecond);

void DestroyTree(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state) {
        state.PauseTiming();
        // A new clone per pass, since a tree can be destroyed only once. The original stays alive
        // through the loop, so whatever the clone shares with it remains in use when the clone
        // goes.
        std::unique_ptr<ifcSDDesign> clone(tree.root->Clone());
        state.ResumeTiming();
        clone.reset();
    }
}
BENCHMARK(DestroyTree)->Unit(benchmark::kMillisecond);

constexpr int kDepth = 8;
constexpr int kObserversPerLevel = 10;

// Counts status changes only; a delete notice is accepted and ignored. The counts are added up
// after the timed loop.
class CountingObserver : public ifcSDDesignObserver {
public:
    void NotifyDelete() override {}
    void NotifyPropertyStatusChanged(unsigned int, unsigned short) override { ++heard; }
    long heard = 0;
};

void ChangeAtDepth8HeardBy10ObserversPerLevel(benchmark::State& state)
{
    SDE_CompositeDesignFactory composites;
    std::unique_ptr<ifcSDDesign> root(composites.Create());
    // Index equals depth: the root is 0, the loop adds composites 1 to 7, and the normal design
    // goes in last as 8. The pointers are borrowed; the unique_ptr on the root holds the chain.
    std::vector<ifcSDDesign*> levels {root.get()};
    for (int depth = 1; depth < kDepth; ++depth) {
        ifcSDDesign* inner = composites.Create();
        levels.back()->GetCompositeDesignIfc()->AddChildDesign(inner);
        levels.push_back(inner);
    }
    auto* leaf = new SDE_NormalDesign(SDE_Factory::m_theSharedMutex);
    ifcSDColourBlock* block = leaf->CreateColourBlock();
    block->AddStitchData(stitches(0), SD_STITCH_DATA_DESIGN);
    leaf->AddColourBlock(block);
    levels.back()->GetCompositeDesignIfc()->AddChildDesign(leaf);
    levels.push_back(leaf);
    // Sized once for 9 levels x 10 = 90 observers and never resized, because Attach is given the
    // addresses of the elements and a reallocation would move them.
    std::vector<CountingObserver> observers(levels.size() * kObserversPerLevel);
    // The division deals out ten observers per level: 0 to 9 go to the root, 80 to 89 to the leaf.
    // The Detach loop must use the same mapping.
    for (std::size_t i = 0; i < observers.size(); ++i) levels[i / kObserversPerLevel]->Attach(&observers[i]);
    root->GetProperties();

    int step = 1;
    for (auto _ : state) {
        leaf->Translate(step, 0);
        step = -step;
    }
    long heard = 0;
    for (CountingObserver const& o : observers) heard += o.heard;
    // Comes to 90 if every observer hears each move exactly once. A lower figure means that some
    // level was not told, a higher one that changes are announced more than once.
    state.counters["heard per change"] = static_cast<double>(heard) / static_cast<double>(state.iterations());
    // The observers are declared after the root and so are destroyed before it. Without this loop
    // the designs would still have been given pointers to dead observers when they are destroyed.
    for (std::size_t i = 0; i < observers.size(); ++i) levels[i / kObserversPerLevel]->Detach(&observers[i]);
}
BENCHMARK(ChangeAtDepth8HeardBy10ObserversPerLevel)->Unit(benchmark::kMicrosecond);
} // namespace
