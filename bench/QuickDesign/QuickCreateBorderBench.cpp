// The quick create helper's border design of a two-colour picture 1,500 pixels wide
// (a running-stitch border without appliqué), in pixels per second; every round is a
// new request, so nothing comes from the cache.
#include "CanFileManager/LineObjects.h"
#include "QuickDesign/UILogic/ZadurUvoduzHelper.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;

namespace {

// A black ring and a black block on white.
std::unique_ptr<Graphics::CColourMap32bit> TwoColours(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> px(size_t(w) * h, 0xFFFFFFFFu);
    const double cx = w * 0.3, cy = h * 0.5, outer = h * 0.35, inner = h * 0.25;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            const bool ring = d2 < outer * outer && d2 > inner * inner;
            const bool block = x > w * 0.6 && x < w * 0.9 && y > h * 0.2 && y < h * 0.8;
            if (ring || block)
                px[size_t(y) * w + x] = 0xFF000000u;
        }
    auto m = std::make_unique<Graphics::CColourMap32bit>();
    m->SetData(px.data(), w, h);
    return m;
}

void BM_QuickCreateBorderDesign(benchmark::State& state)
{
    const uint32_t w = 1500, h = 1000;
    CZadurUvoduzHelper helper;
    helper.SetSourceImage(TwoColours(w, h).get(), CommonTypes::SizeI{1500, 1000});
    helper.SetBorderApplique(false, Qh4::AppliqueData());
    const Qh4::CEmbThread thread = Qh4::MakeSoldierBlue();
    uint32_t length = 20;
    size_t stitches = 0;
    for (auto _ : state) {
        auto line = std::make_shared<ShapeListObjects::SRunningStitch>();
        line->stitchLength = 20 + (length++ % 10); // a new request each round
        const auto design = helper.ZadurUvoduzDesign(CZadurUvoduzHelper::Border, 3, thread, 1, line);
        stitches = design ? design->GetStitchCount() : 0;
        benchmark::DoNotOptimize(design);
    }
    state.counters["stitches"] = double(stitches);
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}
BENCHMARK(BM_QuickCreateBorderDesign)->Unit(benchmark::kMillisecond);

} // namespace
