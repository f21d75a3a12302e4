// A background picture is decoded and encoded again whenever one is chosen: a
// 3000 x 1500 PNG, the size of a large garment photo, under 300 ms.
#include "EmbroideryEditing/DocumentBackground.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/OSX/ImageIO.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

// A photo-like picture: smooth gradients with some noise, so the encoder works as on
// a real one.
std::vector<uint8_t> PhotoPng(uint32_t width, uint32_t height)
{
    std::vector<uint32_t> px(size_t(width) * height);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t n = seed >> 29;
            px[size_t(y) * width + x] = 0xFF000000u | ((x * 255 / width + n) & 0xFF) << 16 |
                                        ((y * 255 / height + n) & 0xFF) << 8 | ((x + y) & 0xFF);
        }
    Graphics::ImageIOParameters p;
    p.resolution = 300.0f;
    return Graphics::MakeImageIO()->EncodedPngBytesFromARGB(width, height, reinterpret_cast<const uint8_t*>(px.data()),
                                                            width * 4, false, p);
}

void BM_BackgroundFromPng3000x1500(benchmark::State& state)
{
    constexpr uint32_t kWidth = 3000, kHeight = 1500;
    QorTest::ScratchFolder dir;
    const std::vector<uint8_t> png = PhotoPng(kWidth, kHeight);
    dir.write("garment/image.png", std::string(png.begin(), png.end()));
    dir.write("garment/item.qorres",
              QorTest::Descriptor("garmentBackground", "bench-garment", "Garment", {{"image", "image.png"}}));
    const std::wstring item = dir.wpath("garment/item.qorres");
    for (auto _ : state) {
        CDocumentBackground bg;
        if (bg.SetBackgroundFromQorResPath(item) != EBackgroundStatus::Ok)
            state.SkipWithError("the background was not made");
        benchmark::DoNotOptimize(bg);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.counters["png_bytes"] = double(png.size());
}
BENCHMARK(BM_BackgroundFromPng3000x1500)->Unit(benchmark::kMillisecond);

// The decoding share of the above, to tell it from the encoding.
void BM_BackgroundPng3000x1500DecodeOnly(benchmark::State& state)
{
    constexpr uint32_t kWidth = 3000, kHeight = 1500;
    const std::vector<uint8_t> png = PhotoPng(kWidth, kHeight);
    const auto io = Graphics::MakeImageIO();
    for (auto _ : state) {
        Graphics::DIB_ARGB dib;
        if (!io->CreateDIBFromImageFileBytes(png.data(), uint32_t(png.size()), dib))
            state.SkipWithError("the picture was not decoded");
        benchmark::DoNotOptimize(dib);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BackgroundPng3000x1500DecodeOnly)->Unit(benchmark::kMillisecond);

} // namespace
