// The document window's work area: a full redraw at 1920 x 1080 of 20 designs of 25,000
// stitches each in the standard mode, their pictures cached (target under 16 ms); the
// fabric texture over the hoop and its margin alone, at the zoom that fits the hoop
// (under 2 ms).
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Apps/Embroidery/Windows/WorkAreaDrawing.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;

namespace {

constexpr size_t kWorkAreaDesigns = 20, kStitchesPerDesign = 25000;

std::vector<uint8_t> TwentyDesignContainer()
{
    EmbroideryEditing::CEditingWindowDocument core;
    core.SetEmbroiderySettings(std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
    for (size_t i = 0; i < kWorkAreaDesigns; ++i) {
        auto e = std::make_shared<EmbroideryEditing::CEmbroidery>();
        e->SetSourceDesign(QorBench::ZigZag(kStitchesPerDesign));
        // Five across, four down, side by side.
        e->Offset(float(int(i % 5) - 2) * 420.0f, float(int(i / 5) - 2) * 480.0f + 240.0f, false);
        core.GetDesignList()->Add(e);
    }
    std::vector<unsigned char> bytes;
    core.Save(bytes);
    return {bytes.begin(), bytes.end()};
}

struct WorkAreaBench {
    AppKit::Headless::Harness harness;
    std::shared_ptr<AppDelegate> delegate;
    WorkAreaBench()
    {
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        delegate = PrepareEditorApplication({});
    }
};

void BM_WorkAreaFullRedraw1920x1080(benchmark::State& state)
{
    WorkAreaBench bench;
    SharedData::Shared().configureSettings().setViewMode(1);
    auto doc = MakeEmbroideryDocument();
    std::string error;
    if (!doc->ReadFromData(TwentyDesignContainer(), kQh4DocumentType, error))
        return state.SkipWithError(error.c_str());
    doc->MakeWindowControllers();
    auto wc = doc->mainWindowController();
    auto window = doc->WindowForSheet();
    if (!wc || !window || !wc->EditingView())
        return state.SkipWithError("no window");
    window->SetFrame(Foundation::MakeRect(0, 0, 1920 + 410, 1080 + kEmbroideryControlBarHeight));
    window->Display(); // the design pictures are made once here
    const auto shown = wc->EditingView()->Frame().size;
    for (auto _ : state) {
        wc->EditingView()->SetNeedsDisplay(true);
        window->Display();
    }
    state.counters["work area px"] = shown.width * shown.height;
    doc->Close();
    SharedData::Shared().configureSettings().setViewMode(kDefaultViewMode);
}
BENCHMARK(BM_WorkAreaFullRedraw1920x1080)->Unit(benchmark::kMillisecond);

void BM_FabricTextureFill1920x1080(benchmark::State& state)
{
    WorkAreaBench bench;
    auto settings = Foundation::Make<QORConfigureSettingsBase>();
    auto texture = settings->TextureImage();
    if (!texture || !(texture->Size().width > 0))
        return state.SkipWithError("no texture");
    auto hoop = SharedData::Shared().configureSettings().defaultHoop();
    const Graphics::RectF fabric = FabricArea(hoop ? hoop->hoopSize() : Graphics::SizeF{1000, 1000});
    // The zoom that fits the fabric into the work area.
    const float zoom = float(std::min(1920.0 / fabric.width, 1080.0 / fabric.height));
    std::vector<uint32_t> pixels(size_t(1920) * 1080);
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), 1920, 1080, 1);
    context->ConcatTransform({zoom, 0, 0, zoom, 960, 540});
    const Graphics::CurrentContextScope current(context);
    FabricTextureTile tile;
    for (auto _ : state)
        DrawFabricTexture(*context, texture, fabric, tile);
    state.counters["fabric px"] = fabric.width * fabric.height * double(zoom) * double(zoom);
}
BENCHMARK(BM_FabricTextureFill1920x1080)->Unit(benchmark::kMillisecond);

} // namespace
