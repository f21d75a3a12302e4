// A colour block's stitch iterator walking a 1 MB chunk forward (target >= 50 M
// stitches/s, no allocation per stitch), going to stitches of a 500,000-stitch
// block (< 5 ms each) and a transform of that block (< 50 ms).
#include <benchmark/benchmark.h>

#include "AllocationCount.h"

#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

namespace {
// At two bytes a stitch, the 1 MB chunk holds 524,288 stitches.
constexpr unsigned int kChunkBytes = 1 << 20;
constexpr unsigned int kBlockStitches = 500000;

// 2-byte SDC001 stitches in micrometres, a zigzag climbing slowly.
SD_STITCH_DATA zigzag(unsigned int stitches)
{
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_SDC001;
    d.resolutionX = d.resolutionY = 1;
    d.size = stitches * 2;
    d.data = new unsigned char[d.size];
    for (unsigned int i = 0; i < stitches; ++i) {
        // Even stitches go to -90 and odd ones to 90, and y runs through 3 to 7. These values must
        // stay within a signed byte to fit the two-byte form.
        d.data[2 * i] = static_cast<unsigned char>(i % 2 ? 90 : -90);
        d.data[2 * i + 1] = static_cast<unsigned char>(3 + i % 5);
    }
    return d;
}

// The member order matters: block is built from mutex, so mutex has to be declared before it.
// Destruction runs the other way, and the block goes first.
struct Block {
    SDC_StitchDataContainerFactory factory;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    SDE_ColourBlockDesign block {nullptr, mutex};
    explicit Block(unsigned int stitches) { block.AddStitchData(zigzag(stitches), SD_STITCH_DATA_DESIGN); }
};

// Arg 0: the block placed by translation alone; 1: a user space that scales.
void IteratorForward(benchmark::State& state)
{
    Block b(kChunkBytes / 2);
    b.block.SetOffset(Coordinate_T<int>(2000, -500));
    // The iterator belongs to the caller and is deleted after the loop, while the block it walks
    // is still alive.
    SDE_StitchIteratorColourBlock* it = b.block.CreateStitchIterator();
    AffineTransform user;
    // With argument 0 the user space stays the default transform, so the two runs differ in the
    // scaling alone.
    if (state.range(0)) user.Scale(1.5f, 1.5f);
    it->SetUserSpace(user);
    long stitches = 0, allocations = 0;
    for (auto _ : state) {
        int sum = 0;
        // The counter covers the whole program, so it is read right around the walk. One
        // allocation in First would show as about 0.000002 per stitch, while one in every step
        // would show as 1 or more.
        long before = gAllocations.load();
        it->First(SD_DIRECTION_FORWARD);
        while (!it->IsDone(SD_DIRECTION_FORWARD)) {
            SD_STITCH_UM s;
            it->GetCurrentStitch(s);
            sum += s.x.raw();
            it->NextStitch(SD_DIRECTION_FORWARD);
            ++stitches;
        }
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(sum);
    }
    delete it;
    // The count already runs over all iterations, so it is not multiplied by them.
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(stitches), benchmark::Counter::kIsRate);
    state.counters["allocations/stitch"] = static_cast<double>(allocations) / static_cast<double>(stitches);
}
BENCHMARK(IteratorForward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void GoToStitch(benchmark::State& state)
{
    Block b(kBlockStitches);
    SDE_StitchIteratorColourBlock* it = b.block.CreateStitchIterator();
    unsigned int target = kBlockStitches;
    for (auto _ : state) {
        benchmark::DoNotOptimize(it->GoToStitch(target));
        // Alternates between stitch 500,000 and stitch 250,000, so no call asks for the stitch the
        // one before it went to.
        target = target == kBlockStitches ? kBlockStitches / 2 : kBlockStitches;
    }
    delete it;
}
BENCHMARK(GoToStitch)->Unit(benchmark::kMillisecond);

void ApplyTransform(benchmark::State& state)
{
    Block b(kBlockStitches);
    // The constructor filled the design form. The common form gets the same zigzag, then the empty
    // pointer takes the place of the design form, so the rate can count 500,000 stitches per
    // transform.
    b.block.AddStitchData(zigzag(kBlockStitches), SD_STITCH_DATA_COMMON);
    RCPtr<SDC_StitchDataContainer> none;
    b.block.SetStitchData(none, SD_STITCH_DATA_DESIGN); // one form, as the target counts it
    AffineTransform turn;
    turn.Rotate(30);
    // The same block is turned again in each iteration; it is not put back in between.
    for (auto _ : state) b.block.ApplyTransform(turn);
    state.counters["stitches/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlockStitches,
        benchmark::Counter::kIsRate);
}
BENCHMARK(ApplyTransform)->Unit(benchmark::kMillisecond);
} // namespace
