// The container end to end: save and load of a design of 1,000,000 stitches in 10
// sub-designs and 200 colour blocks through a byte vector, the stitch byte code on
// its own, and the JSON dump of 100,000 stitches. Figures are stitches per second.
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/IO/StitchReadWrite.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;

namespace {

// Integer division sets the layout: 1,000,000 stitches in 10 sub-designs and 200 blocks give
// 100,000 stitches and 20 blocks per sub-design, so a colour stitch falls on every 5,000th index.
// Index 0 is one of them, so each sub-design opens with its thread. There must be at least as many
// blocks as sub-designs and as many stitches as blocks, or a divisor becomes zero; remainders are
// dropped.
Qh4DesignData MakeDesign(int stitches, int subDesigns, int blocks)
{
    Qh4DesignData d;
    const int perSub = stitches / subDesigns;
    const int blocksPerSub = blocks / subDesigns;
    uint32_t seed = 12345;
    for (int s = 0; s < subDesigns; ++s) {
        auto sub = std::make_shared<CEmbSubDesign>();
        int x = 0, y = 0;
        for (int i = 0; i < perSub; ++i) {
            if (i % (perSub / blocksPerSub) == 0) {
                sub->AddColourStitch(MakeEmbThread(uint8_t(i), 2, 3, 40, MaterialType::Rayon, "M", "1", "n"), {x, y});
                continue;
            }
            // The unsigned product wraps modulo 2^32, which the generator relies on. The fixed
            // start makes every call with the same arguments build the same design.
            seed = seed * 1103515245u + 12345u;
            const int step = (seed >> 16) % 64 == 0 ? 400 : 40; // now and then a long move
            // The cast to int comes before step / 2 is taken off, as the difference must be able
            // to go negative: a step of 40 moves by -20 to 19, one of 400 by -200 to 199. The
            // remainder keeps its sign, so x and y stay between -29,999 and 29,999.
            x = (x + int((seed >> 8) % step) - step / 2) % 30000;
            y = (y + int((seed >> 20) % step) - step / 2) % 30000;
            sub->AddStitch(CEmbStitch(CommonTypes::PointI{x, y}, EmbStitchType::Stitch, true, true));
        }
        d.subDesigns.push_back(sub);
    }
    return d;
}

void BM_SaveToBytes(benchmark::State& state)
{
    const Qh4DesignData d = MakeDesign(1000000, 10, 200);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        // The vector outlives the loop, so its size after the last save can be reported as
        // file_bytes.
        EmbIO::Save(bytes, d, EmbIO::OverwriteCountsAndBounds);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveToBytes)->Unit(benchmark::kMillisecond);

void BM_LoadFromBytes(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    EmbIO::Save(bytes, MakeDesign(1000000, 10, 200), EmbIO::OverwriteCountsAndBounds);
    for (auto _ : state) {
        // Each round loads into an empty design; freeing it at the end of the round is timed as
        // well.
        Qh4DesignData d;
        EmbIO::Load(bytes, d);
        benchmark::DoNotOptimize(d.subDesigns.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_LoadFromBytes)->Unit(benchmark::kMillisecond);

// Adding up x gives the decoder's output a use, so the decoding can't be optimised away.
class CountingReader final : public libQh4::IStitchReader {
public:
    void OnCmdStitch(int16_t x, int16_t) override { sum += x; }
    void OnCmdTrim(int16_t, int16_t) override {}
    void OnCmdStop(int16_t, int16_t, std::string) override {}
    void OnCmdApplique(int16_t, int16_t, const libQh4::Applique&) override {}
    int64_t sum = 0;
};

void BM_StitchByteCode(benchmark::State& state)
{
    const int n = 100000;
    const bool decode = state.range(0) != 0;
    std::vector<uint8_t> bytes;
    auto encode = [&] {
        // clear() keeps the capacity, so later passes can write into memory the first one
        // obtained.
        bytes.clear();
        libQh4::StitchReadWrite w(bytes);
        for (int i = 0; i < n; ++i)
            w.WriteStitch(int16_t((i * 37) % 3000), int16_t((i % 97 == 0 ? 500 : 0) + (i * 11) % 3000));
    };
    // This untimed pass supplies the bytes that the decode case (argument 1) reads.
    encode();
    for (auto _ : state) {
        if (decode) {
            CountingReader r;
            libQh4::StitchReadWrite(bytes).ReadStitches(&r);
            benchmark::DoNotOptimize(r.sum);
        } else {
            encode();
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StitchByteCode)->Arg(0)->Arg(1)->ArgNames({"decode"});

void BM_JsonDump(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    EmbIO::Save(bytes, MakeDesign(100000, 10, 200), EmbIO::OverwriteCountsAndBounds);
    for (auto _ : state) {
        std::string json;
        // A new stream each round starts reading at the first byte again.
        libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
        EmbIO::DumpToJson(stream, json);
        benchmark::DoNotOptimize(json.data());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_JsonDump)->Unit(benchmark::kMillisecond);

} // namespace
