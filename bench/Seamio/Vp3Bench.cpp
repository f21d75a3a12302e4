// ".vp3" designs of 500,000 stitches in 50 blocks through the file manager in
// memory: save and load, target < 50 ms each, GetFileSize no slower than the
// save; a load of a two-design root, which the PC-software fixer looks ahead
// into, at most 2.2 times the load of the same designs in one composite.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/tests/MemoryFile.h"

namespace {
// Builds designs in memory and times their save, size query and load through the file manager.
// design() makes a normal design of equal colour blocks, and saved() turns a design into the bytes
// that the load benchmarks start from. Each benchmark calls startLibrary() before anything else,
// since the factories and the file manager are used right after it. Every variant holds 500,000
// stitches in total, so the item rates can be compared with each other.
constexpr int kStitches = 500000;

// Started once for all the benchmarks.
void startLibrary()
{
    // A function-local static is initialised once, on the first call; later calls just check the
    // stored result. Nothing here tears the library down, so it stays up until the process ends.
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) std::abort();
}

// A normal design of blocks of short design-encoded zigzag stitches.
ifcSDDesignCreate* design(int blocks, int stitchesPerBlock, Coordinate_T<int> position)
{
    ifcSDDesignCreate* d = ifcSDNormalDesignFactory::Instance()->Create();
    // Works on a copy: the position is changed in it and the whole setting is written back, so the
    // other values stay as the factory set them.
    SD_DESIGN_SETTING s = d->GetSettings();
    s.Position = position;
    d->SetSetUp(s, AffineTransform());
    ifcSDNormalDesignCreate* normal = d->GetNormalDesignCreateIfc();
    for (int b = 0; b < blocks; ++b) {
        auto* block = dynamic_cast<ifcSDColourBlockCreate*>(normal->CreateColourBlock());
        std::unique_ptr<ifcSDThread> thread(ifcSDThreadFactory::Instance()->Create());
        // Clears the colours a new thread may come with, so that index 0 below is the one added
        // here.
        thread->DeleteAllThreadColours();
        thread->AddThreadColour();
        // The red value tells the blocks apart. With 50 blocks it reaches 49 * 5 = 245; from the
        // 53rd block on it would wrap round and repeat.
        thread->GetThreadColour(0)->SetColour(RGB_T{static_cast<unsigned char>(b * 5), 10, 20});
        thread->SetNickname("Thread");
        block->SetThread(thread.get());
        SD_STITCH_DATA chunk;
        chunk.containerType = SD_STITCH_DATA_DESIGN;
        chunk.version = 1;
        chunk.resolutionX = chunk.resolutionY = 100;
        // Two bytes a stitch, so 10,000 stitches take 20,000 bytes.
        chunk.size = static_cast<unsigned>(stitchesPerBlock) * 2;
        chunk.data = new unsigned char[chunk.size];
        for (int i = 0; i < stitchesPerBlock; ++i) {
            chunk.data[2 * i] = 2;
            // 0xE2 is -30 as a signed byte, so two neighbouring stitches cancel out in this
            // direction while the other byte moves on by 2 each time.
            chunk.data[2 * i + 1] = (i % 2) ? 30 : 0xE2;
        }
        block->AddStitchData(chunk, SD_STITCH_DATA_COMMON);
        // Places the blocks 10 units apart, from 0 to 490 for 50 of them.
        block->SetOffset(Coordinate_T<int>(b * 10, 0));
        normal->AddColourBlock(block);
    }
    return d;
}

// Aborts instead of skipping, because without these bytes a load benchmark has nothing to measure.
std::vector<unsigned char> saved(ifcSDDesign* d)
{
    MemoryFile file;
    if (ifcSDFileManager::Instance()->SaveDesign(&file, ".vp3", d) != 0) std::abort();
    return file.bytes();
}

void BM_Vp3Save(benchmark::State& state)
{
    startLibrary();
    std::unique_ptr<ifcSDDesignCreate> d(design(50, kStitches / 50, {0, 0}));
    for (auto _ : state) {
        // A new file for each save, so that it grows from empty every time; its allocations belong
        // to the measured cost.
        MemoryFile file;
        if (ifcSDFileManager::Instance()->SaveDesign(&file, ".vp3", d.get()) != 0) state.SkipWithError("save failed");
        benchmark::DoNotOptimize(&file);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_Vp3Save)->Unit(benchmark::kMillisecond);

void BM_Vp3GetFileSize(benchmark::State& state)
{
    startLibrary();
    std::unique_ptr<ifcSDDesignCreate> d(design(50, kStitches / 50, {0, 0}));
    for (auto _ : state) {
        unsigned int size = 0;
        // Takes a file name where SaveDesign takes the bare extension, and needs no file to write
        // to.
        if (ifcSDFileManager::Instance()->GetFileSize("design.vp3", d.get(), size) != 0) state.SkipWithError("size failed");
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_Vp3GetFileSize)->Unit(benchmark::kMillisecond);

void BM_Vp3Load(benchmark::State& state)
{
    startLibrary();
    std::unique_ptr<ifcSDDesignCreate> d(design(50, kStitches / 50, {0, 0}));
    const std::vector<unsigned char> bytes = saved(d.get());
    for (auto _ : state) {
        // Copying the bytes into the file is timed along with the load, and so is deleting the
        // loaded design at the end of the iteration.
        MemoryFile file(bytes);
        std::unique_ptr<ifcSDDesign> back(ifcSDFileManager::Instance()->LoadDesign(&file, ".vp3"));
        if (!back) state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_Vp3Load)->Unit(benchmark::kMillisecond);

// Two designs of 25 blocks: as the two children of the root (looked ahead into)
// or inside one composite (parsed once).
template <bool LookAhead>
void BM_Vp3LoadTwoDesigns(benchmark::State& state)
{
    startLibrary();
    std::unique_ptr<ifcSDDesignCreate> root(ifcSDCompositeDesignFactory::Instance()->Create());
    ifcSDDesignCreate* parent = root.get();
    // With LookAhead the root itself is the parent and gets two children. Without it an extra
    // composite goes in between, so the root has a single child and the two designs sit one level
    // deeper.
    if (!LookAhead) {
        parent = ifcSDCompositeDesignFactory::Instance()->Create();
        root->GetCompositeDesignIfc()->AddChildDesign(parent);
    }
    // The stitches per block stay at 500,000 / 50 = 10,000, because the two designs have 50 blocks
    // between them. The total matches the kStitches used in the item count below.
    parent->GetCompositeDesignIfc()->AddChildDesign(design(25, kStitches / 50, {500, 0}));
    parent->GetCompositeDesignIfc()->AddChildDesign(design(25, kStitches / 50, {700, 900}));
    const std::vector<unsigned char> bytes = saved(root.get());
    for (auto _ : state) {
        MemoryFile file(bytes);
        std::unique_ptr<ifcSDDesign> back(ifcSDFileManager::Instance()->LoadDesign(&file, ".vp3"));
        if (!back) state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
// Both variants are registered next to each other, since it is the ratio of their times that
// counts.
BENCHMARK_TEMPLATE(BM_Vp3LoadTwoDesigns, true)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Vp3LoadTwoDesigns, false)->Unit(benchmark::kMillisecond);
} // namespace
