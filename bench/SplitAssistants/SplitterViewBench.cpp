// The splitter view: a full redraw at 1920 x 1080 over a 500,000-stitch design picture
// with 10 cuts and their handles, and one drag step of a cut point (capture, move and
// the redraw of the changed area).
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterAssistant.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterView.h"

#include "SplitBenchDesigns.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

namespace Qh4 = QorSoftware::Qh4;
constexpr int kBenchWidth = 1920, kBenchHeight = 1080;

// Six by six 100 mm hoopings (10 cuts) over the design, the view fitted at full HD.
struct SplitterBench {
    SplitterBench()
    {
        record->setHoop(QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000));
        assistant->setSplitterProperties(record);
        const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs{SplitBenchDesign(4900, 4900, 500000)};
        assistant->setDesign(&designs);
        assistant->setupCutsAcross(6, 6, 200, 1);
        const auto size = record->multiHoops.GetMultiHoopSize();
        view->SetDocumentSize({size.width * 1.04, size.height * 1.04}, false);
        view->setSplitterAssistant(assistant);
        view->ZoomSet(float(kBenchHeight) / float(size.height * 1.04), true);
        context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), kBenchWidth, kBenchHeight, 1);
        Draw(); // the design picture is made once, at the first drawing
    }
    // In view units scaled to the pixels, as the window's backing store draws it; a clip
    // in view units when given.
    void Draw(const QorPlatform::Foundation::Rect* clip = nullptr)
    {
        const double z = view->CurrentZoom();
        context->SaveState();
        context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Scaling(z, z));
        if (clip)
            context->ClipToRect({clip->origin.x, clip->origin.y, clip->size.width, clip->size.height});
        view->DrawRect(clip ? *clip : view->Bounds(), *context);
        context->RestoreState();
    }

    QorPlatform::AppKit::Headless::Harness harness;
    std::shared_ptr<QorSoftware::SplitAssistants::CSplitterProperties> record =
        std::make_shared<QorSoftware::SplitAssistants::CSplitterProperties>();
    std::shared_ptr<QORSplitterAssistant> assistant = QorPlatform::Foundation::Make<QORSplitterAssistant>();
    std::shared_ptr<QORSplitterView> view =
        QORZoomView::Make<QORSplitterView>(QorPlatform::Foundation::MakeRect(0, 0, kBenchWidth, kBenchHeight));
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kBenchWidth) * kBenchHeight);
    std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context;
};

} // namespace

static void BM_SplitterViewRedrawFullHdWithTenCuts(benchmark::State& state)
{
    SplitterBench bench;
    if (bench.record->cuts.Count() != 10 || !bench.view->image())
        state.SkipWithError("no layout of 10 cuts over a picture");
    for (auto _ : state)
        bench.Draw();
}
BENCHMARK(BM_SplitterViewRedrawFullHdWithTenCuts)->Unit(benchmark::kMillisecond);

static void BM_SplitterViewDragStepOfACutPoint(benchmark::State& state)
{
    SplitterBench bench;
    const auto p = bench.record->cuts.Cut(0).Points()[1];
    const auto b = bench.view->Bounds().size;
    QorPlatform::AppKit::Event e;
    e.type = QorPlatform::AppKit::EventType::LeftMouseDown;
    const auto toWindow = [&](double x, double y) {
        return bench.view->ConvertPointToView({x + b.width / 2, b.height / 2 - y}, nullptr);
    };
    e.locationInWindow = toWindow(p.x, p.y);
    bench.view->MouseDown(e);
    e.type = QorPlatform::AppKit::EventType::LeftMouseDragged;
    int step = 0;
    for (auto _ : state) {
        e.locationInWindow = toWindow(p.x + (step++ % 2 ? 40 : -40), p.y);
        bench.view->MouseDragged(e);
        // The changed area: the cut's band.
        const auto& r = bench.record->cuts.Cut(0).GetLimitRect();
        const QorPlatform::Foundation::Rect band{{r.left + b.width / 2, b.height / 2 - r.bottom},
                                                {double(r.right) - r.left, double(r.bottom) - r.top}};
        bench.Draw(&band);
    }
}
BENCHMARK(BM_SplitterViewDragStepOfACutPoint)->Unit(benchmark::kMillisecond);
