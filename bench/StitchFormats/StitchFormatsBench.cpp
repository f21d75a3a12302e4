// Read and write of a 1,000,000-stitch design in every machine format and VP3, and the HUS/VIP
// codec over 1 MB; figures are stitches or bytes per second.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/Stitches.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

namespace {

// MakeDesign splits this over ten colours, so it must stay divisible by 10. Each colour makes one
// AddColourStitch call and 99,999 AddStitch calls, 1,000,000 in all, which is the count the rates
// use.
constexpr int kStitches = 1000000;

using MemoryRetriever = CMemoryArchiverRetriever;

// A fill-like design: rows of 3.5 mm stitches sewn back and forth over 90 x 40 mm,
// ten colours.
CSimpleDesign MakeDesign()
{
    CSimpleDesign d;
    // The fixed seed gives the same design on every run, so figures from different runs can be
    // compared.
    std::mt19937 rng(5);
    int x = -450, y = -200, dir = 1;
    for (int c = 0; c < 10; ++c) {
        ColourData colour;
        colour.colours[0] = static_cast<std::uint32_t>(rng()) & 0xFFFFFF;
        // The colour starts where the last stitch ended, so a colour change adds no move of its
        // own.
        d.AddColourStitch(colour, {x, y}, false);
        for (int i = 0; i < kStitches / 10 - 1; ++i) {
            // One unit is 0.1 mm, so a step is 33 to 37 units. From x = 440 a step of 35 gives
            // 475, which is cut to 450; the direction then flips and y goes from -200 to -196.
            x += dir * (33 + static_cast<int>(rng() % 5));
            if (x > 450 || x < -450) {
                x = dir > 0 ? 450 : -450;
                dir = -dir;
                // The 101 rows run from -200 to 200 and then start again at the bottom, a move of
                // 400 units in y; the other moves are at most 37 by 4.
                y = y >= 200 ? -200 : y + 4;
            }
            CAbsStitch s;
            s.position = {x, y};
            d.AddStitch(s);
        }
    }
    return d;
}

const CSimpleDesign& Design()
{
    // Built on the first call and then shared by reference, so the million stitches are neither
    // rebuilt nor copied for each benchmark.
    static const CSimpleDesign d = MakeDesign();
    return d;
}

void Write(benchmark::State& state, Format format)
{
    for (auto _ : state) {
        // A new retriever for each pass, so no save meets the output of the one before.
        MemoryRetriever r;
        if (Save(Design(), r, format, nullptr, nullptr) != SaveOk)
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(r.Count());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}

void Read(benchmark::State& state, Format format)
{
    MemoryRetriever r;
    // Saved once ahead of the loop, so the timing covers loading alone; if the save fails there is
    // nothing to load.
    if (Save(Design(), r, format, nullptr, nullptr) != SaveOk) {
        state.SkipWithError("save failed");
        return;
    }
    const std::vector<std::uint8_t> bytes = r.Bytes();
    auto codec = MakeHusVipCodec();
    // The support borrows the codec through a raw pointer, so the codec has to outlive it.
    DesignDecodingSupport support{nullptr, codec.get(), nullptr};
    for (auto _ : state) {
        Archivers::MemoryStreamRW stream(bytes);
        CSimpleDesign d;
        DesignInfo info;
        if (Load(d, stream, 0, format, support, info) != LoadOk)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}

std::vector<std::uint8_t> SectionBytes()
{
    std::vector<std::uint8_t> b(1 << 20);
    std::mt19937 rng(9);
    // In each block of 64 bytes the first 40 hold values 0 to 6 and the last 24 hold 0 to 39. This
    // uneven spread gives the coder something to gain, unlike evenly random bytes.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>((i % 64 < 40) ? (rng() % 7) : (rng() % 40));
    return b;
}

void CodecCompress(benchmark::State& state)
{
    const auto plain = SectionBytes();
    auto codec = MakeHusVipCodec();
    std::vector<std::uint8_t> packed;
    for (auto _ : state) {
        codec->Compress("X data", plain.data(), plain.size(), packed);
        benchmark::DoNotOptimize(packed);
    }
    // The rate counts plain bytes, 1,048,576 a pass, not packed ones. CodecDecompress counts the
    // same way, so the two can be compared.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
}

void CodecDecompress(benchmark::State& state)
{
    const auto plain = SectionBytes();
    auto codec = MakeHusVipCodec();
    std::vector<std::uint8_t> packed;
    codec->Compress("X data", plain.data(), plain.size(), packed);
    // Decompress writes into a buffer of the caller's, so it is given the full plain length before
    // the loop.
    std::vector<std::uint8_t> out(plain.size());
    for (auto _ : state) {
        if (!codec->Decompress("X data", packed.data(), packed.size(), out.data(), out.size()))
            state.SkipWithError("decompress failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
}

// VP3 has its own reader and writer object.
void BM_Vp3Write(benchmark::State& state)
{
    for (auto _ : state) {
        Vp3Lib::CVP3ReadWrite writer;
        std::vector<std::uint8_t> bytes;
        if (writer.WriteToBytes(Vp3Lib::CDesignHolder(Design()), bytes, PointI{0, 0}, true) != Vp3Lib::Vp3Ok)
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}

void BM_Vp3Read(benchmark::State& state)
{
    Vp3Lib::CVP3ReadWrite writer;
    std::vector<std::uint8_t> bytes;
    writer.WriteToBytes(Vp3Lib::CDesignHolder(Design()), bytes, PointI{0, 0}, true);
    for (auto _ : state) {
        Vp3Lib::CVP3ReadWrite reader;
        CSimpleDesign d;
        // The reader fills d through a temporary holder that lives until the call returns; d
        // itself stays for the count below.
        if (reader.ReadFromMemory(Vp3Lib::CDesignHolder(static_cast<IDesign&>(d)), bytes.data(), bytes.size(), PointI{0, 0},
                                  true) != Vp3Lib::Vp3Ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(d.GetStitchCount());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}

} // namespace

// The second argument is only the label in the report, here Write/Dst; the third is the format
// passed to the function.
BENCHMARK_CAPTURE(Write, Dst, Tajima)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Dst, Tajima)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, Exp, Melco)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Exp, Melco)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, Toyota10o, Toyota)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Toyota10o, Toyota)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, Xxx, Xxx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Xxx, Xxx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, Jef, Jef)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Jef, Jef)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, Pec, Pec)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Pec, Pec)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, Sew, Sew)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, Sew, Sew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vp3Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vp3Read)->Unit(benchmark::kMillisecond);
BENCHMARK(CodecCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(CodecDecompress)->Unit(benchmark::kMillisecond);
