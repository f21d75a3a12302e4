// Throughput of cutting pictures into colour areas, in pixels per second: the splitter
// on speckle (short runs of a few labels, merged at a design-sized threshold) and the
// whole conversion of a photo-like picture to 20 thread colours.
#include "QuickDesign/ImageToStitches/ICRImageToAreas.h"
#include "BenchPictures.h"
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

using DigitizingBench::Photo;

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
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    DigitizingBench::PhotoPalette(*picture, kPhotoColours, pairs, threads);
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
