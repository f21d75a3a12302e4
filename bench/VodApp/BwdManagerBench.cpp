// The background picture manager: quick-digitizing renders of a picture-only
// document, placing a 4000 x 3000 picture, and the BWD container written and read
// with a 2,000 x 2,000 picture. Figures are pixels per second.
#include "Brushwise/Application/BwdFormat.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "VodApp/bwd/BwdManager.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::VodApp;

namespace {

// Measures the work on background pictures: rendering a placed one, placing one from its PNG
// bytes, and saving and loading a document that contains one. This helper supplies the PNG bytes
// for all three, made from a generated picture whose neighbouring pixels differ strongly. It runs
// before the timed loops, so making and encoding the picture is not measured. Rates count the
// pixels of the source picture.
std::vector<std::uint8_t> BenchPng(std::uint32_t w, std::uint32_t h)
{
    Graphics::CColourMap32bit picture(w, h);
    // The product wraps at 32 bits and its upper 24 bits become the colour under an opaque alpha.
    // Pixel 0 is 0xFF000000 and pixel 1 is 0xFF9E3779.
    for (std::uint32_t i = 0; i < w * h; ++i)
        picture.GetData()[i] = 0xFF000000u | (i * 2654435761u >> 8);
    Archivers::MemoryStreamRW png;
    Graphics::SaveAsPng(picture, png, {});
    return png.Bytes();
}

void BM_QuickDigitizingPictureOnly(benchmark::State& state)
{
    // The identity transform and a size of 1500 x 1500 place the picture at its own scale. The
    // manager is built once, so the loop times just the rendering.
    const CBwdManager m = CBwdManager::FromPngFileBytesAndTransform(BenchPng(1500, 1500), {1, 0, 0, 1, 0, 0}, 72, 72,
                                                                    {1500, 1500});
    for (auto _ : state)
        benchmark::DoNotOptimize(m.GetBitmapForQuickDigitizing(true, 1500));
    state.SetItemsProcessed(state.iterations() * 1500 * 1500);
}
BENCHMARK(BM_QuickDigitizingPictureOnly)->Unit(benchmark::kMillisecond);

void BM_PlaceLargePicture(benchmark::State& state)
{
    const auto png = BenchPng(4000, 3000);
    // A scale of 0.2 brings 4000 x 3000 down to 800 x 600, within the 1000 x 800 document.
    for (auto _ : state)
        benchmark::DoNotOptimize(CBwdManager::FromPngFileBytesAndTransform(png, {0.2f, 0, 0, 0.2f, 0, 0}, 72, 72, {1000, 800}));
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_PlaceLargePicture)->Unit(benchmark::kMillisecond);

void BM_BwdSaveAndLoad(benchmark::State& state)
{
    // The drawing is left empty, so the picture makes up nearly all the content. source keeps a
    // pointer to root, which must therefore outlive it.
    const Brushwise::CRoot root;
    Brushwise::SavePFFFSource source;
    source.root = &root;
    source.documentSize = CommonTypes::SizeI{2000, 2000};
    source.backgroundFileBytes = std::make_shared<const std::vector<std::uint8_t>>(BenchPng(2000, 2000));
    source.backgroundSize = {2000, 2000};
    // Argument 0 times saving and 1 times loading.
    const bool load = state.range(0) != 0;
    Archivers::MemoryStreamRW saved;
    // Written once before the loop, so that loading has a finished container to read.
    Brushwise::SavePFFFV1(saved, source);
    for (auto _ : state) {
        if (load) {
            // A new reader per iteration starts at the first byte again; the saved bytes stay
            // unchanged beneath it.
            Archivers::BufferStreamRO in(saved.Bytes().data(), saved.Bytes().size());
            benchmark::DoNotOptimize(Brushwise::LoadPFFF(in, {true, true, static_cast<Brushwise::EFixUnexpectedStyles>(2)}));
        } else {
            Archivers::MemoryStreamRW out;
            benchmark::DoNotOptimize(Brushwise::SavePFFFV1(out, source));
        }
    }
    state.SetItemsProcessed(state.iterations() * 2000 * 2000);
}
BENCHMARK(BM_BwdSaveAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
