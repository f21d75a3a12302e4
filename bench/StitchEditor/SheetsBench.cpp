// The stitch editor's sheets: the density advisor's preview of a 500,000-stitch design
// (copy, measure, statistics, cell list; target 100 ms) and its redraw at 1920 x 1080
// (30 ms), one morphing of a 100,000-stitch design with the preview redraw (100 ms), and
// making and showing the preferences window (50 ms).
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/Panels/Preferences/Preferences.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Sheets/DensityAdvisor.h"
#include "Apps/Modify/Sheets/GlobalMorphing.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace QorSoftware;
using namespace Modify;
namespace PlatformGraphics = QorPlatform::Graphics;

namespace {

// Rows of 2.5 mm stitches 0.4 mm apart over 200 x 150 mm, wrapping in height so that the
// later rows fall between the earlier ones: light cells with dense and super-dense
// spots where the turns pile up; colour blocks of 5,000 stitches.
std::shared_ptr<StitchEditing::CZudizoRuzodeDesign> SheetsBenchRows(size_t stitches)
{
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    int32_t x = -1000, y = -750, dir = 1;
    for (size_t i = 0; i < stitches; ++i) {
        if (i % 5000 == 0) {
            auto thread = Qh4::MakeSoldierBlue();
            thread.colours = {{uint32_t(0x203040 * (i / 5000 + 1)) & 0xFFFFFF, 1}};
            d->AddColourStitch(thread, CommonTypes::PointI{x, y}, false, true);
            continue;
        }
        x += 25 * dir;
        if (x > 1000 || x < -1000) {
            dir = -dir;
            x += 25 * dir;
            y = -750 + (y + 750 + 4) % 1501;
        }
        d->AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{x, y}, Qh4::EmbStitchType::Stitch, false, true));
    }
    return std::make_shared<StitchEditing::CZudizoRuzodeDesign>(std::move(d));
}

struct SheetsBenchProgram {
    QorPlatform::AppKit::Headless::Harness harness;
    SheetsBenchProgram()
    {
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareModifyApplication({});
    }
};

std::shared_ptr<PlatformGraphics::GraphicsContext> SheetsBenchTarget(int32_t wide, int32_t high)
{
    auto rep = PlatformGraphics::BitmapImageRep::Create(wide, high, 8, 4, true, false, PlatformGraphics::ColorSpaceName::SRGB, 0, 0, 0);
    return PlatformGraphics::GraphicsContext::WithBitmapImageRep(rep);
}

// As the window draws the view: its bounds mapped onto its frame.
void SheetsBenchDisplay(QorPlatform::AppKit::View& view, PlatformGraphics::GraphicsContext& context)
{
    PlatformGraphics::AffineMatrix local;
    if (!view.LocalToSuperview(local))
        return;
    const auto frame = view.Frame();
    context.SaveState();
    context.ConcatTransform(local.Then(PlatformGraphics::AffineMatrix::Translation(-frame.origin.x, -frame.origin.y)));
    view.DrawRect(view.Bounds(), context);
    context.RestoreState();
}

void BM_DensityAdvisorPreviewDesign(benchmark::State& state)
{
    SheetsBenchProgram program;
    auto design = SheetsBenchRows(500000);
    auto advisor = QorPlatform::Foundation::Make<DensityAdvisor>();
    for (auto _ : state) {
        advisor->setPreviewDesign(*design);
        benchmark::DoNotOptimize(advisor->densityImage().data());
    }
    state.counters["cells"] = double(advisor->densityImage().size());
    state.SetItemsProcessed(int64_t(state.iterations()) * 500000);
}
BENCHMARK(BM_DensityAdvisorPreviewDesign)->Unit(benchmark::kMillisecond);

// The map alone (opacity 0) and with the design laid over it (opacity 0.5), through the
// design's picture (second argument 0) or rendering the design at every redraw (1).
void BM_DensityAdvisorRedraw(benchmark::State& state)
{
    SheetsBenchProgram program;
    auto design = SheetsBenchRows(500000);
    auto advisor = QorPlatform::Foundation::Make<DensityAdvisor>();
    advisor->setPreviewDesign(*design);
    auto view = QORZoomView::Make<DensityAdvisorView>(QorPlatform::Foundation::MakeRect(0, 0, 1920, 1080));
    view->setController(advisor);
    view->clearImageAllowingDocumentSizeChange(true);
    view->setDrawsDesignDirectly(state.range(1) != 0);
    advisor->setEmbroideryOpacity(float(state.range(0)) / 100);
    auto context = SheetsBenchTarget(1920, 1080);
    SheetsBenchDisplay(*view, *context); // the picture is made once per design
    for (auto _ : state)
        SheetsBenchDisplay(*view, *context);
    view->setController(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DensityAdvisorRedraw)->Args({0, 0})->Args({50, 0})->Args({50, 1})->Unit(benchmark::kMillisecond);

// Twirls of 30 and 40 in turn, so that every step computes the preview anew; the
// realistic preview at the screen's resolution (argument 0) or the design drawing's (1).
void BM_GlobalMorphingStepWithRedraw(benchmark::State& state)
{
    SheetsBenchProgram program;
    auto morphing = QorPlatform::Foundation::Make<GlobalMorphing>();
    morphing->setMorphingType(5);
    morphing->setTextureImage(SharedData::configureSettings().TextureImage());
    morphing->setPreviewDesign(SheetsBenchRows(100000));
    morphing->GetWindow();
    auto view = morphing->morphingView();
    if (!view) {
        state.SkipWithError("no preview view");
        return;
    }
    view->setDrawsAtDesignResolution(state.range(0) != 0);
    const auto frame = view->Frame();
    auto context = SheetsBenchTarget(int32_t(frame.size.width), int32_t(frame.size.height));
    int32_t twirl = 30;
    for (auto _ : state) {
        twirl = twirl == 30 ? 40 : 30;
        morphing->setParameter("twirl", twirl);
        morphing->morphDesign();
        SheetsBenchDisplay(*view, *context);
    }
    state.counters["previews"] = double(morphing->previewsMade());
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_GlobalMorphingStepWithRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreferencesWindowMadeAndShown(benchmark::State& state)
{
    SheetsBenchProgram program;
    for (auto _ : state) {
        auto prefs = QorPlatform::Foundation::Make<Preferences>();
        prefs->ShowWindow();
        prefs->GetWindow()->Display();
        state.PauseTiming();
        prefs->Close();
        program.harness.RunUntilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PreferencesWindowMadeAndShown)->Unit(benchmark::kMillisecond);

} // namespace
