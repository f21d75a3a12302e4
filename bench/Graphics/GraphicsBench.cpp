// Throughput of the heavy picture work: colour reduction, error diffusion, resampling,
// Gaussian blur and the picture codec against the bare libraries.
#include "Graphics/ColourReduction.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/OSX/ImageIO.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <jpeglib.h>

using namespace QorSoftware::Graphics;

namespace {

// A photo-like picture: smooth gradients with a little noise (many distinct colours).
std::unique_ptr<CColourMap32bit> Photo(uint32_t w, uint32_t h)
{
    auto p = std::make_unique<CColourMap32bit>(w, h);
    // A fixed seed gives the same picture on every call, so benchmarks that ask for the same size
    // work on the same pixels.
    uint32_t seed = 12345;
    uint32_t* px = p->GetData();
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t noise = seed >> 29;
            // The gradient reaches 254 and the noise adds up to 7, so the mask makes the brightest
            // edge wrap: 254 + 7 is 261 and becomes 5. Blue, below, stays between 64 and 197 and
            // never wraps.
            const uint32_t r = (x * 255 / w + noise) & 0xFF, g = (y * 255 / h + noise) & 0xFF;
            const uint32_t b = ((x + y) * 127 / (w + h) + 64 + noise) & 0xFF;
            // Red sits in the low byte and blue in the third, with full alpha on top. EncodedPng
            // has to swap the two for this reason.
            px[size_t(y) * w + x] = 0xFF000000u | r | g << 8 | b << 16;
        }
    return p;
}

// Called after the loop, when the iteration count is final. The items give the rate in pixels per
// second, while the extra counter is the plain size of one picture.
void SetPixels(benchmark::State& state, uint64_t pixels)
{
    state.SetItemsProcessed(int64_t(state.iterations() * pixels));
    state.counters["pixels"] = double(pixels);
}

void BM_PhotoColourRange12MP(benchmark::State& state)
{
    auto photo = Photo(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetRecommendedColourRangeOfPhoto(*photo, true));
    SetPixels(state, 4000ull * 3000);
}
BENCHMARK(BM_PhotoColourRange12MP)->Unit(benchmark::kMillisecond);

void BM_ErrorDiffusion2MPTo64Colours(benchmark::State& state)
{
    auto photo = Photo(1600, 1250);
    std::vector<uint32_t> palette;
    // Two bits of the index for each channel, times 85, give the levels 0, 85, 170 and 255, so the
    // 64 entries are all different. Index 27 gives red 255, green 170 and blue 85.
    for (uint32_t i = 0; i < 64; ++i)
        palette.push_back((i & 3) * 85 | ((i >> 2) & 3) * 85 << 8 | ((i >> 4) & 3) * 85 << 16);
    for (auto _ : state) {
        // The diffusion works in place, so each pass needs its own copy. The clock is not stopped,
        // so the cloning counts in the figure.
        auto work = photo->Clone();
        CImageEnhance::ColourErrorDiffusion(work.get(), palette.data(), 64, true, nullptr);
        benchmark::DoNotOptimize(work->GetData());
    }
    SetPixels(state, 1600ull * 1250);
}
BENCHMARK(BM_ErrorDiffusion2MPTo64Colours)->Unit(benchmark::kMillisecond);

void BM_TentResample12MPTo075MP(benchmark::State& state)
{
    auto photo = Photo(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(CImageEnhance::ResampleBitmap(photo.get(), {1000, 750}, false, true));
    // The rate counts the 12 million source pixels, not the 750,000 that come out.
    SetPixels(state, 4000ull * 3000);
}
BENCHMARK(BM_TentResample12MPTo075MP)->Unit(benchmark::kMillisecond);

void BM_GaussianBlurSigma5_4MP(benchmark::State& state)
{
    auto photo = Photo(2400, 1700);
    for (auto _ : state) {
        // As with the diffusion, the blur changes its input and the copy is part of the measured
        // time.
        auto work = photo->Clone();
        CImageEnhance::GaussianBlur(*work, 5.0f);
        benchmark::DoNotOptimize(work->GetData());
    }
    SetPixels(state, 2400ull * 1700);
}
BENCHMARK(BM_GaussianBlurSigma5_4MP)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> EncodedPng(const CColourMap32bit& pic)
{
    // The swap is done on a copy, so the caller's picture keeps its own channel order.
    std::vector<uint32_t> argb(pic.GetData(), pic.GetData() + size_t(pic.GetSize().width) * pic.GetSize().height);
    // The encoder takes words with blue in the low byte. A pure red 0xFF0000FF becomes 0xFFFF0000.
    for (auto& w : argb)
        w = SwapRedBlue(w);
    return MakeImageIO()->EncodedPngBytesFromARGB(uint32_t(pic.GetSize().width), uint32_t(pic.GetSize().height),
                                                  reinterpret_cast<const uint8_t*>(argb.data()),
                                                  uint32_t(pic.GetSize().width) * 4, false, {});
}

void BM_PngDecodeWrapper(benchmark::State& state)
{
    auto photo = Photo(1000, 1000);
    // Encoded once before the loop. The bare libpng benchmark builds its input in the same way, so
    // the two times can be compared.
    const auto png = EncodedPng(*photo);
    auto io = MakeImageIO();
    for (auto _ : state) {
        // The result object lives for one pass, so making and releasing it belongs to the
        // wrapper's time.
        DIB_ARGB dib;
        benchmark::DoNotOptimize(io->CreateDIBFromImageFileBytes(png.data(), uint32_t(png.size()), dib));
    }
    SetPixels(state, 1000ull * 1000);
}
BENCHMARK(BM_PngDecodeWrapper)->Unit(benchmark::kMillisecond);

void BM_PngDecodeBareLibpng(benchmark::State& state)
{
    auto photo = Photo(1000, 1000);
    const auto png = EncodedPng(*photo);
    // Reused by all passes, so unlike the wrapper's figure this one holds no allocation of an
    // output picture.
    std::vector<uint8_t> out(1000 * 1000 * 4);
    for (auto _ : state) {
        png_image image{};
        // libpng checks the version at the start of reading, so it must be set on the zeroed
        // structure first.
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        // Must stand between the two calls: the first one fills in the format found in the file,
        // and the second converts to whatever is set here. The row stride of 0 then means rows
        // without padding.
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    SetPixels(state, 1000ull * 1000);
}
BENCHMARK(BM_PngDecodeBareLibpng)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeWrapper(benchmark::State& state)
{
    auto photo = Photo(2000, 1500);
    QorSoftware::Archivers::MemoryStreamRW stream;
    SaveAsJpg(*photo, stream, {});
    const auto& jpg = stream.GetBytes();
    // One reader serves all passes, so its creation is not timed.
    auto io = MakeImageIO();
    for (auto _ : state) {
        DIB_ARGB dib;
        benchmark::DoNotOptimize(io->CreateDIBFromImageFileBytes(jpg.data(), uint32_t(jpg.size()), dib));
    }
    SetPixels(state, 2000ull * 1500);
}
BENCHMARK(BM_JpegDecodeWrapper)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeBareLibjpeg(benchmark::State& state)
{
    auto photo = Photo(2000, 1500);
    QorSoftware::Archivers::MemoryStreamRW stream;
    SaveAsJpg(*photo, stream, {});
    const auto& jpg = stream.GetBytes();
    // Decoded to 32-bit ARGB words, as the wrapper hands them out.
    std::vector<uint8_t> out(2000 * 1500 * 4);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The error handler has to be in place before the decompressor is created, because
        // creation already reports through it. The standard handler ends the process on a fatal
        // error.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpg.data(), jpg.size());
        jpeg_read_header(&cinfo, TRUE);
        // Reading the header sets a default colour space, so the choice must come after it and
        // before decompression starts. Bytes in the order blue, green, red, alpha make ARGB words
        // on a little-endian machine. This colour space is an extension of libjpeg-turbo.
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = out.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        // Releases what the decompressor allocated; each pass creates a new one.
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(out.data());
    }
    SetPixels(state, 2000ull * 1500);
}
BENCHMARK(BM_JpegDecodeBareLibjpeg)->Unit(benchmark::kMillisecond);

} // namespace
