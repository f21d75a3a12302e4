// The quilt block assistant's interactive steps: one drag step of a 20,000-stitch inner
// embroidery on the adjust page's editor view with its overlap test (target 5 ms), also
// with the view's redraw, and
// the fill pattern page's preview refresh after a fill change (target 500 ms).
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectFillPatternVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBShapeEditorView.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"

#include <benchmark/benchmark.h>

namespace {

using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using PointI = QorSoftware::CommonTypes::PointI;

constexpr int kStitches = 20000;

struct Setup {
    Setup() { QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain("com.skeinhub.dirozarida1.quiltblockbench"); }
    QorPlatform::AppKit::Headless::Harness harness;
};

// A 40 x 30 mm zigzag of kStitches stitches in one colour.
std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> LargeDesign()
{
    auto d = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), {0, 0});
    for (int i = 1; i < kStitches; ++i)
        d->AddStitch(QorSoftware::Qh4::CEmbStitch({(i * 13) % 400, (i / 40) % 300},
                                                  QorSoftware::Qh4::EmbStitchType::Stitch, false, true));
    return d;
}

void BM_QuiltBlockEmbroideryDragStep(benchmark::State& state)
{
    Setup setup;
    auto model = QBModel::Make();
    model->setStyle(1);
    model->setInnerDesigns({LargeDesign()});
    setup.harness.Advance(1);
    auto window = Make<QorPlatform::AppKit::Window>(MakeRect(40, 40, 600, 600));
    auto view = Make<QBShapeEditorView>(MakeRect(0, 0, 600, 600));
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    view->setModel(model);
    view->activate();
    const auto box = view->boundingBox();
    const PointI centre{int(box.origin.x + box.size.width / 2), int(box.origin.y + box.size.height / 2)};
    model->setInnerObjectInsertionPoint(centre);
    view->mouseDownAt(centre);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        view->mouseDraggedTo({centre.x + 10 * step, centre.y + 5 * step});
        benchmark::DoNotOptimize(model->innerIntersectWithQuiltBlock());
        if (state.range(0))
            window->DisplayIfNeeded();
    }
    view->mouseUpAt();
    state.counters["stitches"] = double(kStitches);
}
// 0: the move and the overlap test; 1: with the view redrawn as the run loop would.
BENCHMARK(BM_QuiltBlockEmbroideryDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class FillPageAssistant : public QorAssistantWindow {
    QOR_OBJECT(FillPageAssistant, QorAssistantWindow)
public:
    FillPageAssistant() : QorAssistantWindow("Quilt Block Assistant", true)
    {
        model = QBModel::Make();
        model->setStyle(4);
        page = Make<QBSelectFillPatternVC>(model);
        addPage(page);
    }
    std::shared_ptr<QBModel> model;
    std::shared_ptr<QBSelectFillPatternVC> page;
};

void BM_QuiltBlockFillPagePreviewRefresh(benchmark::State& state)
{
    Setup setup;
    auto document = Make<QorPlatform::AppKit::Window>(MakeRect(40, 40, 900, 700));
    document->MakeKeyAndOrderFront();
    auto assistant = Make<FillPageAssistant>();
    document->BeginSheet(assistant->GetWindow(), [](long) {});
    setup.harness.RunUntilIdle();
    int type = 2;
    for (auto _ : state) {
        type = type == 2 ? 3 : 2;
        // the fill controls write the model, then tell the page
        assistant->model->setFillType(type);
        assistant->page->onFillTypeChanged(nullptr);
        benchmark::DoNotOptimize(assistant->model->quiltBlockPreview());
    }
    state.counters["stitches"] = double(assistant->model->quiltBlockStitchCount());
}
BENCHMARK(BM_QuiltBlockFillPagePreviewRefresh)->Unit(benchmark::kMillisecond);

} // namespace
