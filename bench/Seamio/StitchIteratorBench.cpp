// A normal-pattern stitch iterator over 500,000 stitches with GetCurrentStitch:
// static (targets >= 30 M stitches/s) and dynamic with its own lock (>= 15 M/s);
// one run-time monitor scope outside an open caller (< 20 ns); a part pattern of
// 7 parts of 100 repetitions walked whole (< 5 ms) and cloned (< 50 us); a normal
// pattern's sewing chain made and deleted (< 20 us).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/StitchIterators/SDS_PartIterator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorPartPattern.h"
#include "Seamio/tests/IteratorTestSupport.h"
#include "Seamio/tests/PatternTestSupport.h"
#include "Seamio/tests/SeamioTestLibrary.h"

namespace {
// Times stitch iterators over patterns built in memory: a full walk, a clone, and the making and
// deleting of a sewing chain, besides the cost of one monitor scope. The two normal-pattern
// benchmarks share walk() and differ only in the mode they pass. The part-pattern ones share
// fillParts() and partWalker(). The iterators hold pointers to their pattern and its mutex, so the
// pattern is declared first and destroyed last.
constexpr std::size_t kStitches = 500000;

// A zigzag of short SDC001 stitches as a satin column holds them.
RCPtr<SDC_StitchDataContainer> zigzag()
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < kStitches; ++i) {
        // Even stitches go to -40 and odd ones to +40, so the needle swings between two positions.
        // The feed cycles through 3, 4, 5, 6 and 7, on average 5 units a stitch, and does not go
        // backwards.
        bytes.push_back(static_cast<unsigned char>(i % 2 ? 40 : -40));
        bytes.push_back(static_cast<unsigned char>(3 + i % 5));
    }
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_SDC001;
    d.resolutionX = d.resolutionY = d.resolutionZ = 10;
    d.size = static_cast<unsigned int>(bytes.size());
    // The chunk needs a heap buffer of its own, because the vector is gone when the function
    // returns.
    d.data = new unsigned char[bytes.size()];
    std::memcpy(d.data, bytes.data(), bytes.size());
    RCPtr<SDC_StitchDataContainer> c(new SDC_StitchDataContainerSDC001(d));
    c->PostInitialize();
    return c;
}

void walk(benchmark::State& state, unsigned int mode)
{
    // One and a half times as wide as stored.
    FakePattern pattern(zigzag());
    // Multiplying before dividing matters in integers: width * (3 / 2) would leave the width as it
    // was. The new width is set before the iterator is made.
    pattern.width = pattern.width * 3 / 2;
    SDS_StitchIteratorNormalPattern it(&pattern, pattern.mutex, 0, mode);
    for (auto _ : state) {
        int sum = 0;
        // Rewinds for this iteration; without it the walks after the first would find the iterator
        // done and measure nothing.
        it.First(SD_DIRECTION_FORWARD);
        while (!it.IsDone(SD_DIRECTION_FORWARD)) {
            SD_STITCH_UM s;
            it.GetCurrentStitch(s);
            sum += s.x.raw();
            it.NextStitch(SD_DIRECTION_FORWARD);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kStitches));
}

void BM_NormalIteratorStatic(benchmark::State& state) { walk(state, 0); }
void BM_NormalIteratorDynamic(benchmark::State& state) { walk(state, SDS_ITERATOR_DYNAMIC); }

void BM_RunTimeMonitorScope(benchmark::State& state)
{
    unsigned int id = RunTimeMonitor::Instance()->RegisterFunction("BenchScope");
    for (auto _ : state) {
        // Constructor and destructor both fall inside the iteration, so the time covers entering
        // and leaving the scope. The function is registered once, before the loop.
        RunTimeMonitor::Function scope(id);
        benchmark::ClobberMemory();
    }
}

constexpr int kParts = 7;
constexpr unsigned int kRepetitions = 100;

// Seven parts of a zigzag of 20 stitches, each repeated 100 times.
void fillParts(TestPartPattern& p)
{
    std::vector<unsigned char> zig;
    for (int i = 0; i < 20; ++i) {
        zig.push_back(static_cast<unsigned char>(i % 2 ? 20 : -20));
        zig.push_back(3);
    }
    for (int i = 0; i < kParts; ++i) {
        p.AddPartStitchdata(PartStitches(zig));
        p.AddPartdata(PartRecord(static_cast<unsigned int>(i + 1), kRepetitions, 1));
    }
    // Comes after the last part, so that the properties take in all seven.
    p.updateProperties();
}

// The part iterator is passed on as a raw pointer and not deleted here. Both iterators work on the
// same pattern and take the same mutex.
std::unique_ptr<SDS_StitchIteratorPartPattern> partWalker(TestPartPattern& p)
{
    auto* parts = new SDS_PartIterator(&p, p.getM_mutex(), 0, SDS_ITERATOR_DYNAMIC);
    return std::make_unique<SDS_StitchIteratorPartPattern>(&p, parts, p.getM_mutex(), 0, SDS_ITERATOR_DYNAMIC);
}

void BM_PartPatternWalk(benchmark::State& state)
{
    SeamioTestLibrary library;
    TestPartPattern p;
    fillParts(p);
    auto it = partWalker(p);
    std::size_t stitches = 0;
    for (auto _ : state) {
        // Starts again from zero in each pass, so after the loop it holds the length of one walk:
        // 7 * 100 * 20 = 14,000 if each repetition gives its 20 stitches.
        stitches = 0;
        it->First(SD_DIRECTION_FORWARD);
        while (!it->IsDone(SD_DIRECTION_FORWARD)) {
            SD_STITCH_UM s;
            it->GetCurrentStitch(s);
            ++stitches;
            it->NextStitch(SD_DIRECTION_FORWARD);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stitches));
}

void BM_PartPatternClone(benchmark::State& state)
{
    SeamioTestLibrary library;
    TestPartPattern p;
    fillParts(p);
    auto it = partWalker(p);
    // Moves away from the start so that the clone is taken in the middle of a walk. At 2,000
    // stitches a part, 5000 lies halfway through the third one.
    it->GoToStitch(5000);
    for (auto _ : state) {
        // The copy is deleted at the end of the iteration, so its destruction is timed as well.
        std::unique_ptr<SDS_IfcStitchIterator> copy(it->Clone());
        benchmark::DoNotOptimize(copy.get());
    }
}

void BM_SewingChainMakeAndDelete(benchmark::State& state)
{
    SeamioTestLibrary library(true);
    SDS_InstallIterators();
    std::unique_ptr<ifcSDNormalPatternCreate> p(library.normal->Create());
    // Three stitches only, moving 10, -20 and 10 sideways, so the time goes to building the chain
    // and not to the stitch data.
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, {0x0A, 0x02, 0xEC, 0x03, 0x0A, 0x05}));
    for (auto _ : state) {
        std::unique_ptr<ifcSDSewingIterator> chain(p->CreateSewingIterator());
        benchmark::DoNotOptimize(chain.get());
    }
    // The chains made in the loop are already deleted at this point.
    SDS_UninstallIterators();
}
} // namespace

BENCHMARK(BM_PartPatternWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartPatternClone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SewingChainMakeAndDelete)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NormalIteratorStatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalIteratorDynamic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunTimeMonitorScope);
