// Walks over a 1 MB stitch chunk (about 500,000 stitches): the property update and
// the quick covered area (targets < 5 ms each), the thread feed (< 25 ms, at least
// 20 M stitches/s); SDC001 decoding forward (< 3 ms) and backward (< 5 ms); and
// encoding 500,000 stitches into SDC001 (< 15 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainerCommon.h"
#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"

namespace {
// Times walks over two shared stitch containers and the encoding of a stitch list. One container
// is filled with raw pseudo-random bytes, the other with what the chunk writer makes of
// stitchList. Each is built on first use and kept for the rest of the process, so the set-up is
// paid once, outside the timed loops. Both generators start from fixed seeds, which keeps the data
// equal from run to run and the timings comparable.
constexpr std::size_t kChunkBytes = 1 << 20;
constexpr std::size_t kStitches = 500000;

// Satin-like columns with a long stitch now and then, as pattern files hold them.
std::deque<SD_STITCH_UM> stitchList(std::size_t n)
{
    std::deque<SD_STITCH_UM> list;
    uint32_t seed = 99;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined and the same on
        // each platform.
        seed = seed * 1664525u + 1013904223u;
        SD_STITCH_UM s;
        int width = (i % 64 == 0) ? 20000 : 4000;
        // The remainder is taken unsigned and cast before the sign is applied, giving 0 to 3999,
        // or 0 to 19999 for one stitch in 64. Multiples of 64 are even, so the long stitches all
        // go to the positive side.
        s.x = VFIXED((i % 2 ? -1 : 1) * static_cast<int>(seed % width));
        // The top 12 bits give 0 to 4095, the remainder 0 to 599, and the result lies between -100
        // and 499, so some stitches go backwards.
        s.y = VFIXED(static_cast<int>(seed >> 20) % 600 - 100);
        s.command = (i % 1000 == 0) ? 8 : 0;
        list.push_back(s);
    }
    return list;
}

SD_STITCH_DATA commonChunk()
{
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_COMMON;
    d.resolutionX = d.resolutionY = 100;
    d.size = kChunkBytes;
    d.data = new unsigned char[kChunkBytes];
    uint32_t seed = 7;
    // The chunk size is even, so i + 1 stays inside the buffer; 1,048,576 bytes make 524,288
    // pairs.
    for (std::size_t i = 0; i < kChunkBytes; i += 2) {
        seed = seed * 1664525u + 1013904223u;
        // The cast to int comes before the subtraction so that the value can go below zero: -40 to
        // 39, with -40 stored as the byte 0xD8.
        d.data[i] = static_cast<unsigned char>(static_cast<int>(seed >> 24) % 80 - 40);
        d.data[i + 1] = static_cast<unsigned char>(static_cast<int>(seed >> 16 & 0xFF) % 20);
    }
    return d;
}

SDC_StitchDataContainerCommon& common()
{
    // The lambda runs on the first call only. The reference it adds is not released in this file,
    // so the container stays valid for each benchmark that asks for it.
    static SDC_StitchDataContainerCommon* c = [] {
        auto* made = new SDC_StitchDataContainerCommon(commonChunk());
        made->addReference();
        made->PostInitialize();
        return made;
    }();
    return *c;
}

// About 1 MB of SDC001 from the writer.
SDC_StitchDataContainerSDC001& sdc001()
{
    static SDC_StitchDataContainerSDC001* c = [] {
        SD_STITCH_DATA d;
        // The writer fills d, including its data pointer, and the container is then made from that
        // chunk.
        SDC_DesignChunkWriter::Instance()->GenerateFromStitches(stitchList(kStitches), SD_DATA_FORMAT_SDC001, d);
        auto* made = new SDC_StitchDataContainerSDC001(d);
        made->addReference();
        made->PostInitialize();
        return made;
    }();
    return *c;
}

void UpdateProperties(benchmark::State& state)
{
    SDC_StitchDataContainerCommon& c = common();
    for (auto _ : state) {
        c.updateProperties();
        benchmark::DoNotOptimize(c.GetGeometricProperties().stitchCount);
    }
    // Stitches in the chunk times iterations, so the report gives stitches per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.GetGeometricProperties().stitchCount));
}
BENCHMARK(UpdateProperties)->Unit(benchmark::kMillisecond);

void QuickCoveredArea(benchmark::State& state)
{
    SDC_StitchDataContainerCommon& c = common();
    AffineTransform t;
    // The transform is set up before the loop, so only the area calculation is timed.
    t.Scale(1.25f, 0.75f);
    t.SetUseQuickTransform(1);
    Rect_T<int> area;
    for (auto _ : state) {
        c.GetCoveredArea(t, area);
        benchmark::DoNotOptimize(area.x2);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.GetGeometricProperties().stitchCount));
}
BENCHMARK(QuickCoveredArea)->Unit(benchmark::kMillisecond);

void ThreadFeed(benchmark::State& state)
{
    SDC_StitchDataContainerCommon& c = common();
    ThreadPortionCalculatorEmb calc;
    calc.Init();
    AffineTransform t;
    int feed = 0;
    for (auto _ : state) {
        c.GetThreadFeed(t, &calc, feed, nullptr);
        benchmark::DoNotOptimize(feed);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.GetGeometricProperties().stitchCount));
}
BENCHMARK(ThreadFeed)->Unit(benchmark::kMillisecond);

void DecodeSDC001(benchmark::State& state)
{
    SDC_StitchDataContainerSDC001& c = sdc001();
    SD_DIRECTION direction = state.range(0) ? SD_DIRECTION_BACKWARD : SD_DIRECTION_FORWARD;
    int64_t records = 0;
    for (auto _ : state) {
        unsigned char* p = const_cast<unsigned char*>(c.getData());
        // Backward decoding starts one past the last byte and works down towards the start.
        if (direction == SD_DIRECTION_BACKWARD) p += c.getSize();
        int isStitch, sum = 0;
        short dx, dy, dz;
        SD_COMMAND command;
        // Any result other than kDecodeOk ends the walk, the end of the data included. Summing dx
        // gives the decoded values a use, so the compiler cannot drop the work.
        while (c.getStitchCoord(p, direction, isStitch, dx, dy, dz, command) == SDC_StitchDataContainer::kDecodeOk) {
            sum += dx;
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts the records decoded, whether or not isStitch was set for them.
    state.SetItemsProcessed(records);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(c.getSize()));
}
BENCHMARK(DecodeSDC001)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void GenerateSDC001(benchmark::State& state)
{
    std::deque<SD_STITCH_UM> list = stitchList(kStitches);
    for (auto _ : state) {
        SD_STITCH_DATA d;
        SDC_DesignChunkWriter::Instance()->GenerateFromStitches(list, SD_DATA_FORMAT_SDC001, d);
        benchmark::DoNotOptimize(d.data);
        // The writer allocates a new buffer per call and the caller frees it; both costs are
        // inside the measured time.
        delete[] d.data;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kStitches));
}
BENCHMARK(GenerateSDC001)->Unit(benchmark::kMillisecond);
} // namespace
