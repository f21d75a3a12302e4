// Throughput of cutting pictures into colour areas, in pixels per second: the splitter
// on speckle (short runs of a few labels, merged at a design-sized threshold) and the
// whole conversion of a photo-like picture to 20 thread colours.
#include "QuickDesign/ImageToStitches/ICRImageToAreas.h"
#include "QuickDesign/ImageToStitches/PictureToAreas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace QorSoftware;
using Graphics::CColourMap32bit;

namespace {

constexpr uint32_t kSpeckleLabels = 3;
constexpr size_t kPhotoColours = 20;

std::unique_ptr<CColourMap32bit> Speckle(uint32_t side)
{
    std::vector<uint32_t> px(size_t(side) * side);
    std::mt19937 random(11);
    for (uint32_t& v : px)
        v = 1 + random() % kSpeckleLabels;
    auto m = std::make_unique<CColourMap32bit>();
    m->SetData(px.data(), side, side);
    return m;
}

// Smooth colour fields with noise, like a photo.
std::unique_ptr<CColourMap32bit> Photo(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> px(size_t(w) * h);
    std::mt19937 random(5);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const auto channel = [&](double s) {
                const double c = 127.5 + 100.0 * std::sin(s) + double(random() % 24) - 12.0;
                return uint32_t(std::clamp(c, 0.0, 255.0));
            };
            const uint32_t r = channel(6.0 * u + 2.0 * v), g = channel(4.0 * v - 3.0 * u), b = channel(9.0 * u * v);
            px[size_t(y) * w + x] = 0xFF000000u | (b << 16) | (g << 8) | r;
        }
    auto m = std::make_unique<CColourMap32bit>();
    m->SetData(px.data(), w, h);
    return m;
}

void BM_ImageToAreasSpeckle(benchmark::State& state)
{
    const auto side = uint32_t(state.range(0));
    const auto picture = Speckle(side);
    size_t areas = 0;
    for (auto _ : state) {
        Graphics::CICRImageToAreas splitter(picture.get());
        // A 150 mm design: 10 pixels a millimetre, areas under 1 mm² merge.
        const size_t threshold = splitter.ConvertThresholdBaseOnHoopSize(side / 10.0, side / 10.0, 1.0f);
        benchmark::DoNotOptimize(splitter.FindAreas(threshold, Graphics::CICRImageToAreas::kLayerMode));
        areas = splitter.Areas().size();
    }
    state.counters["areas"] = double(areas);
    state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
}
BENCHMARK(BM_ImageToAreasSpeckle)->Arg(750)->Arg(1500)->Unit(benchmark::kMillisecond);

void BM_ConvertPhotoToAreas(benchmark::State& state)
{
    const auto w = uint32_t(state.range(0)), h = w * 2 / 3;
    const auto picture = Photo(w, h);
    Graphics::CICRMedianQuant quantizer(picture.get(), Graphics::eAllPixels);
    quantizer.RunMedianQ(256);
    Graphics::ColorRange range;
    quantizer.GetAutoColorRange(range, kPhotoColours, false);
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    for (size_t i = 0; i < range.size(); ++i) {
        const uint32_t engine = Graphics::SwapRedBlue(range[i].first) | 0xFF000000u;
        pairs.emplace_back(engine, uint32_t(i + 1));
        ColourData c;
        c.colours[0] = engine & 0x00FFFFFFu;
        threads.push_back(c);
    }
    CITCParameters p;
    p.designHeight = 1000u;
    size_t areas = 0;
    for (auto _ : state) {
        ImageAreaList out;
        benchmark::DoNotOptimize(QuickDesignCreation::ConvertImageToAreas(*picture, {}, nullopt, pairs, threads, p, out));
        areas = out.size();
    }
    state.counters["areas"] = double(areas);
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}
BENCHMARK(BM_ConvertPhotoToAreas)->Arg(750)->Arg(1500)->Unit(benchmark::kMillisecond);

} // namespace
