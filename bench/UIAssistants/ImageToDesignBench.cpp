// Pictures into designs on a photo-sized picture of 1,500 x 1,000 pixels: the automatic
// palette (one sampling of the picture), the preview remapped by error diffusion to the
// palette and its threads, 64 colours matched to a chart of 300 threads, and a whole
// quick-create design.
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"

#include "CanFileManager/ShapeList.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "ThreadLookup/ThreadLookup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace ImageToDesignTest;
using QorSoftware::Graphics::CColourMap32bit;

constexpr uint32_t kW = 1500, kH = 1000;

// Smooth colour fields, as a photo of soft light has.
std::unique_ptr<CColourMap32bit> Photo(uint32_t w, uint32_t h)
{
    auto p = std::make_unique<CColourMap32bit>(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            const auto r = uint8_t(127 + 120 * std::sin(fx * 6.1 + fy * 2.3));
            const auto g = uint8_t(127 + 120 * std::sin(fy * 5.3 + 1.0));
            const auto b = uint8_t(127 + 120 * std::cos((fx - fy) * 4.7));
            p->GetData()[size_t(y) * w + x] = PictureWord({r, g, b});
        }
    return p;
}

struct Setting {
    Setting()
    {
        std::vector<Rgb> colours;
        for (int i = 0; i < 300; ++i)
            colours.push_back({uint8_t(i * 37 % 256), uint8_t(i * 91 % 256), uint8_t(i * 53 % 256)});
        PickersTest::WriteThreadDatabases(folder, {{kImageToDesignDefaultChart, false, ChartThreads(kImageToDesignDefaultChart, colours)}});
        QorSoftware::Data::InstallThreadLookup();
    }
    ~Setting()
    {
        QorSoftware::Data::SetThreadLookupFactory({});
        QorTest::InstallSettings({});
    }
    QorPlatform::AppKit::Headless::Harness harness;
    QorTest::ScratchFolder folder;
};

std::shared_ptr<ImageToDesignHelper> HelperOver(const CColourMap32bit& picture, int mode)
{
    auto helper = QorPlatform::Foundation::Make<ImageToDesignHelper>(mode, 1);
    helper->setSourceImage(ImageOf(picture));
    return helper;
}

void BM_AutomaticPalette(benchmark::State& state)
{
    Setting setting;
    const auto photo = Photo(kW, kH);
    const auto helper = HelperOver(*photo, ImageToDesignHelper::kPhotoStitch);
    ImageToDesignHelper::ColorRange range;
    for (auto _ : state) {
        helper->setColorCount(ImageToDesignHelper::kAutomaticColourCount);
        benchmark::DoNotOptimize(helper->findColorRangeDefault(range, false));
    }
    state.counters["colours"] = double(range.size());
    state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
BENCHMARK(BM_AutomaticPalette)->Unit(benchmark::kMillisecond);

void BM_ErrorDiffusionPreview(benchmark::State& state)
{
    Setting setting;
    const auto photo = Photo(kW, kH);
    const auto helper = HelperOver(*photo, ImageToDesignHelper::kPhotoStitch);
    helper->resetThreads();
    if (state.range(0) > 0) {
        helper->setColorCount(int(state.range(0)));
        helper->updateThreads();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(helper->remapColorsFromBitmap(helper->sourceBitmap(), true));
    state.counters["colours"] = double(helper->colorCount());
    state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
}
// The count the automatic palette chose, and the dozen colours of a typical design.
BENCHMARK(BM_ErrorDiffusionPreview)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_Match64Colours(benchmark::State& state)
{
    Setting setting;
    const auto photo = Photo(kW, kH);
    const auto helper = HelperOver(*photo, ImageToDesignHelper::kPhotoStitch);
    ImageToDesignHelper::ColorRange palette;
    for (uint32_t i = 0; i < 64; ++i)
        palette.emplace_back(0xFF000000u | (i * 0x3F1D27u & 0xFFFFFFu), 1u);
    helper->setColorsRange(palette);
    helper->createThreadList(false); // the lookup opened and the chart read once
    for (auto _ : state)
        helper->createThreadList(false);
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_Match64Colours)->Unit(benchmark::kMillisecond);

// Clip art, the pictures quick create is for: seven flat colours inside a clear border.
void BM_QuickCreateDesign(benchmark::State& state)
{
    Setting setting;
    const auto photo = Stripes(SevenColours(), kW, kH, 60);
    const auto helper = HelperOver(*photo, ImageToDesignHelper::kQuickCreate);
    helper->setOutputSize({150, 100});
    helper->resetThreads();
    size_t stitches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        helper->setSourceImage(ImageOf(*photo)); // the design call resizes the picture in place
        helper->setOutputSize({150, 100});
        ShapeListObjects::CShapeList shapes;
        state.ResumeTiming();
        const auto design = helper->createZadurUvoduzDesignWithOutputShapes(&shapes, true);
        stitches = design ? design->GetStitchCount() : 0;
    }
    state.counters["stitches"] = double(stitches);
    state.counters["colours"] = double(helper->colorCount());
}
BENCHMARK(BM_QuickCreateDesign)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
