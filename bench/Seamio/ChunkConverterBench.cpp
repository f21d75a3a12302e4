// The chunk converter over a 1 MB chunk as pattern files hold them (short
// stitches with an extended stitch, some with side steps, and a command now and
// then): common to SDC001 and back, target at least 200 MB/s of input each way.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Seamio/PatternModel/SDC_ChunkConverter.h"

namespace {
constexpr std::size_t kChunkBytes = 1 << 20;

std::vector<unsigned char> commonBytes()
{
    std::vector<unsigned char> out;
    // The size is tested before each append and the longest record is 8 bytes, so the output can
    // pass kChunkBytes by up to 7. The extra room avoids a reallocation at the end.
    out.reserve(kChunkBytes + 8);
    // A fixed seed and wrapping 32-bit arithmetic give the same bytes in every run, so results can
    // be compared.
    uint32_t seed = 11;
    for (std::size_t i = 0; out.size() < kChunkBytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const unsigned char x = static_cast<unsigned char>(static_cast<int>(seed >> 24) % 80 - 40);
        const unsigned char y = static_cast<unsigned char>((seed >> 16) % 20);
        // The order of the tests decides shared multiples: 850 divides by both 50 and 17 and takes
        // the first branch, while 333 reaches the third.
        if (i % 50 == 0) {
            out.insert(out.end(), {0x80, 0xD0, static_cast<unsigned char>(seed >> 8 & 0x3F), x, 0x01, y, 0x80, 0xC0});
        } else if (i % 17 == 0) {
            out.insert(out.end(), {0x80, 0xB0, static_cast<unsigned char>(x & 0x7F), y, 0x80, 0xA0});
        } else if (i % 333 == 0) {
            out.insert(out.end(), {0x80, 0x08});
        } else {
            // The longer records all begin with 0x80, so a plain stitch must not. With x from -40
            // to 39 that byte does not come up, but a wider range could reach it.
            out.insert(out.end(), {x == 0x80 ? static_cast<unsigned char>(0) : x, y});
        }
    }
    return out;
}

void Convert(benchmark::State& state)
{
    std::vector<unsigned char> common = commonBytes();
    SD_STITCH_DATA in;
    in.containerType = SD_STITCH_DATA_COMMON;
    in.resolutionX = in.resolutionY = in.resolutionZ = 100;
    // Borrowed from the vector, so it must not be deleted here, unlike the arrays the converter
    // puts in sdc and out.
    in.data = common.data();
    in.size = static_cast<unsigned>(common.size());
    SDC_ChunkConverter converter;
    SD_STITCH_DATA sdc;
    // Done once before timing, as the way back needs an SDC001 chunk to start from.
    if (!converter.copyCommonToSDC001(in, sdc)) {
        state.SkipWithError("conversion failed");
        return;
    }
    const bool toCommon = state.range(0) != 0;
    const SD_STITCH_DATA& source = toCommon ? sdc : in;
    for (auto _ : state) {
        SD_STITCH_DATA out;
        const bool ok = toCommon ? converter.copySDC001ToCommon(source, out) : converter.copyCommonToSDC001(source, out);
        benchmark::DoNotOptimize(ok);
        delete[] out.data;
    }
    // Counts input bytes, which may differ between the two directions.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size));
    state.SetLabel(toCommon ? "SDC001 to common" : "common to SDC001");
    delete[] sdc.data;
}
BENCHMARK(Convert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
