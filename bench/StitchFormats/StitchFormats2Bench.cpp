// Read and write of a 1,000,000-stitch design in HUS, VIP, SHV and PES (PES with its
// stitch segments and trailer; read as PEC too), PCS at its 65,535-stitch limit, and the HUS/VIP codec
// over 1 MB of incompressible bytes; figures are stitches or bytes per second (files
// per second for the hostile PCS file).
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/SaveInformation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

namespace {

class OneStreamRetriever : public IArchiverRetriever {
public:
    IArchiverStream* GetArchiver() override { return &stream; }
    void CreateAnotherArchiver(bool) override {}
    bool IsArchiverValid() override { return true; }
    Archivers::MemoryStreamRW stream;
};

// Satin-like rows of short stitches inside a 90 x 90 mm area, eight colours.
std::shared_ptr<CSimpleDesign> MakeRows(int stitches)
{
    auto d = std::make_shared<CSimpleDesign>();
    std::mt19937 rng(11);
    const int perColour = stitches / 8;
    for (int c = 0; c < 8; ++c) {
        ColourData colour;
        colour.colours[0] = static_cast<std::uint32_t>(rng()) & 0xFFFFFF;
        d->AddColourStitch(colour, {-450, -450}, false);
        for (int i = 0; i < perColour - 1; ++i) {
            CAbsStitch s;
            const int row = (i / 30) % 300;
            s.position = {-450 + (i % 30) * 30 + static_cast<int>(rng() % 7), -450 + 3 * row};
            d->AddStitch(s);
        }
    }
    return d;
}

const std::shared_ptr<CSimpleDesign>& Million()
{
    static const auto d = MakeRows(1000000);
    return d;
}

const std::shared_ptr<CSimpleDesign>& PcsSized()
{
    static const auto d = MakeRows(64000);
    return d;
}

const IDesign& DesignFor(Format f)
{
    return f == Molne ? *PcsSized() : *Million();
}

std::int64_t StitchesOf(Format f)
{
    return f == Molne ? 64000 : 1000000;
}

std::unique_ptr<ISaveInformation> ShvName()
{
    auto o = MakeSaveInformation(false);
    o->SetS("Filename", "bench.shv");
    return o;
}

void WriteStore(benchmark::State& state, Format format)
{
    auto codec = MakeHusVipCodec();
    const auto options = ShvName();
    for (auto _ : state) {
        OneStreamRetriever r;
        if (Save(DesignFor(format), r, format, options.get(), codec.get()) != SaveOk)
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(r.stream.GetBytes().data());
    }
    state.SetItemsProcessed(state.iterations() * StitchesOf(format));
}

void ReadStore(benchmark::State& state, Format format)
{
    auto codec = MakeHusVipCodec();
    const auto options = ShvName();
    OneStreamRetriever r;
    if (Save(DesignFor(format), r, format, options.get(), codec.get()) != SaveOk) {
        state.SkipWithError("save failed");
        return;
    }
    const std::vector<std::uint8_t> bytes = r.stream.GetBytes();
    DesignDecodingSupport support{nullptr, codec.get(), nullptr};
    for (auto _ : state) {
        Archivers::MemoryStreamRW in(bytes);
        CSimpleDesign d;
        DesignInfo info;
        if (Load(d, in, 0, format, support, info) != LoadOk)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations() * StitchesOf(format));
}

void WritePes(benchmark::State& state)
{
    for (auto _ : state) {
        CPESReadWrite writer{std::shared_ptr<IDesign>(Million())};
        OneStreamRetriever r;
        if (writer.Save(r, nullptr, nullptr) != SaveOk)
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(r.stream.GetBytes().data());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void ReadPes(benchmark::State& state)
{
    CPESReadWrite writer{std::shared_ptr<IDesign>(Million())};
    OneStreamRetriever r;
    if (writer.Save(r, nullptr, nullptr) != SaveOk) {
        state.SkipWithError("save failed");
        return;
    }
    const std::vector<std::uint8_t> bytes = r.stream.GetBytes();
    for (auto _ : state) {
        Archivers::MemoryStreamRW in(bytes);
        CPESReadWrite reader;
        DesignDecodingSupport support;
        DesignInfo info;
        if (reader.Load(in, support, info) != LoadOk)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(reader);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

// A PCS file of about a hundred bytes whose stitches lie hundreds of metres apart, as
// a fuzzer makes them: refused before any move is split, so a reader answers at once.
void ReadPcsFarCoordinates(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes{'2', 3, 1, 0, 0xFF, 0, 0, 0, 8, 0};
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t x = i % 2 ? 0x7FFFFF00u : 0x80000100u;
        for (std::uint32_t v : {x, 0x40000000u})
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        bytes.push_back(0);
    }
    for (auto _ : state) {
        DesignList designs;
        DesignInfo info;
        benchmark::DoNotOptimize(Load(bytes, L"far.pcs", designs, 0, info));
    }
    state.SetItemsProcessed(state.iterations());
}

// Random bytes give the coder nothing to match: its slowest input.
void CodecCompressRandom(benchmark::State& state)
{
    std::vector<std::uint8_t> plain(1 << 20);
    std::mt19937 rng(3);
    for (auto& b : plain)
        b = static_cast<std::uint8_t>(rng());
    auto codec = MakeHusVipCodec();
    std::vector<std::uint8_t> packed;
    for (auto _ : state) {
        codec->Compress("X data", plain.data(), plain.size(), packed);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
}

} // namespace

BENCHMARK_CAPTURE(WriteStore, Hus, Hus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadStore, Hus, Hus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteStore, Vip, Vip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadStore, Vip, Vip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteStore, Shv, Shv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadStore, Shv, Shv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteStore, Pcs, Molne)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadStore, Pcs, Molne)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePes)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPes)->Unit(benchmark::kMillisecond);
// The same stitches as a PEC file: its reader decodes the same stitch block.
BENCHMARK_CAPTURE(ReadStore, Pec, Pec)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPcsFarCoordinates);
BENCHMARK(CodecCompressRandom)->Unit(benchmark::kMillisecond);
