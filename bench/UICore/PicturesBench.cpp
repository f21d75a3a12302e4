// Fabric pictures: a 4096 x 4096 texture tinted in a colour (the largest texture the
// library reads), from its grey levels and from a PGM file; and a 1920 x 1080 view
// filled with a 128 x 128 fabric tile turned by 30 degrees.
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include "Platform/Graphics/BitmapImageRep.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace G = QorPlatform::Graphics;

namespace {

// Measures tinting alone on grey levels in memory, then the whole way from a texture file to a
// tinted image, then tiling a view. The first two use the same generated levels and the same rose
// colour, so the difference between their times is mainly the cost of reading the file and making
// the image.
constexpr int kTexture = 4096;
const G::Color kRose{200 / 255.0, 30 / 255.0, 60 / 255.0, 1};

std::vector<uint8_t> Levels(size_t count)
{
    // The fixed seed gives the same levels in each run, from 40 to 99, so that timings can be
    // compared.
    std::mt19937 random(7);
    std::vector<uint8_t> levels(count);
    for (auto& l : levels)
        l = uint8_t(40 + random() % 60);
    return levels;
}

void BM_TintTexture4096(benchmark::State& state)
{
    const auto levels = Levels(size_t(kTexture) * kTexture);
    const auto image = QorHelpers::ImageWithWidth(kTexture, kTexture, kRose, QorSoftware::nullopt);
    auto rep = std::dynamic_pointer_cast<G::BitmapImageRep>(image->Representations().back());
    for (auto _ : state) {
        // The same rose as kRose, packed with red in the lowest byte: 200 + 30 * 256 + 60 * 65536
        // = 0x3C1EC8. The bitmap is reused from round to round.
        QorHelpers::TintWithLevels(*rep, levels, 200 | 30 << 8 | 60 << 16);
        benchmark::DoNotOptimize(rep->BitmapData());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kTexture) * kTexture);
}
BENCHMARK(BM_TintTexture4096)->Unit(benchmark::kMillisecond);

void BM_TintedTextureFile4096(benchmark::State& state)
{
    // The process id keeps two runs at the same time from writing to the same file.
    const std::string path =
        std::filesystem::temp_directory_path() / ("bench-texture-" + std::to_string(::getpid()) + ".pgm");
    {
        // The inner block ends before the loop so that the stream is closed and its last bytes are
        // in the file when it is read.
        const auto levels = Levels(size_t(kTexture) * kTexture);
        std::ofstream out(path, std::ios::binary);
        out << "P5\n" << kTexture << ' ' << kTexture << "\n255\n";
        out.write(reinterpret_cast<const char*>(levels.data()), std::streamsize(levels.size()));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QorHelpers::ImageWithColoredTextureFile(path, kRose));
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * int64_t(kTexture) * kTexture);
}
BENCHMARK(BM_TintedTextureFile4096)->Unit(benchmark::kMillisecond);

void BM_TiledView1920x1080Turned(benchmark::State& state)
{
    const auto tile = QorHelpers::ImageWithColoredQorTexture("Silk", kRose);
    std::vector<uint32_t> pixels(1920 * 1080);
    const auto context = G::GraphicsContext::WithPixels(pixels.data(), 1920, 1080, 1.0);
    // DrawTiledInRect is given no context, so the target has to be made current first. It is reset
    // after the loop, before the pixels it draws into go out of scope.
    G::GraphicsContext::SetCurrentContext(context);
    for (auto _ : state) {
        QorHelpers::DrawTiledInRect(*tile, G::RectF{0, 0, 1920, 1080}, 30.0f);
        benchmark::DoNotOptimize(pixels.data());
    }
    G::GraphicsContext::SetCurrentContext(nullptr);
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_TiledView1920x1080Turned)->Unit(benchmark::kMillisecond);

} // namespace
