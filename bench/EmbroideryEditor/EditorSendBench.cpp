// The send command's second stage for a machine: VP3 bytes of a 100,000-stitch design in
// a hoop that lies turned, so every call clones and turns the design (target under 50 ms);
// the name changer's preview of a design rendered at 1500 pixels (under 100 ms).
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Documents/SendDataCreator.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "Apps/Embroidery/NameChanger/NameChangerPreviewView.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Studio;

namespace {

constexpr size_t kSentStitches = 100000;

void BM_SendStageTwoVp3OfOneHundredThousandStitchesTurned(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    static bool started = false;
    if (!started) {
        RunStartupSteps();
        started = true;
    }
    auto delegate = PrepareEditorApplication({});
    auto doc = MakeEmbroideryDocument();
    auto element = std::make_shared<EmbroideryEditing::CEmbroidery>();
    element->SetSourceDesign(QorBench::ZigZag(kSentStitches));
    doc->getDesignsList()->Add(element);
    auto hoop = QORHoopIdentifier::enterSizeHoopWithWidth(3000, 3000)->copy();
    hoop->setDictionaryValue(QorPlatform::Foundation::Value(int64_t(1)), kHoopOrientationKey);
    doc->setHoopId(hoop);
    doc->updateInHoop();
    SendDataCreator creator(doc);
    if (!creator.SendExpressStage1()) {
        state.SkipWithError("the design was not prepared");
        return;
    }
    for (auto _ : state) {
        auto result = creator.SendDesignStage2(true);
        if (!result.vp3Bytes) {
            state.SkipWithError("no VP3 bytes");
            break;
        }
        benchmark::DoNotOptimize(result.vp3Bytes->data());
    }
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * kSentStitches, benchmark::Counter::kIsRate);
    doc->Close();
}
BENCHMARK(BM_SendStageTwoVp3OfOneHundredThousandStitchesTurned)->Unit(benchmark::kMillisecond);

// A 100,000-stitch design four times the zig-zag's size, so both sides reach the picture's
// 1500 pixels.
void BM_NameChangerPreviewAtFifteenHundredPixels(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto design = QorBench::ZigZag(kSentStitches);
    Qh4::StitchAlgorithms::Transform(*design, Maths::AffineTransform{4, 0, 0, 4, 0, 0});
    NameChangerPreviewView::DesignsForPreview preview;
    preview.designs = {design};
    auto view = NameChangerPreviewView::MakePreview(QorPlatform::Foundation::Rect{{0, 0}, {600, 400}});
    for (auto _ : state) {
        view->setDesignsForPreview(preview);
        if (view->imagePixelSize().width != kNameChangerPictureSideMax) {
            state.SkipWithError("the picture is not 1500 pixels wide");
            break;
        }
    }
    state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * kNameChangerPictureSideMax *
                                                        kNameChangerPictureSideMax,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NameChangerPreviewAtFifteenHundredPixels)->Unit(benchmark::kMillisecond);

} // namespace
