// The embellishment selection and appliqué piece tools: what runs on every mouse move
// of a handle drag and of a hover over selected lines.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/AppliqueTools.h"
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestApplique.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;

namespace {

// One drag step of a middle handle of a selected bead line of 2,000 handles, through
// the view (cursor, move), then the view's drawing: the designs and the tool's handles.
void BeadHandleDragStep2000Handles(benchmark::State& state)
{
    QorTest::Editing e;
    auto beads = std::shared_ptr<CBeads>(CBeads::CreateElement());
    // A wave across a large hoop (400 mm), about 0.8 m of beads: every step places the
    // beads of the whole line again.
    std::vector<PointI> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back({i * 2 - 2000, int(std::lround(300.0 * std::sin(i * 0.02)))});
    beads->AddBeadsLine(QorTest::TestBeadSettings(), points, std::vector<int>(points.size(), 1));
    e.List()->Add(std::shared_ptr<IBaseElement>(beads));
    e.view->SetCurrentTool(CEmbroideryView::kEmbellishmentToolId, std::make_shared<EmbellishmentSelectionTool>(e.view.get()));
    e.List()->SelectLineInEmbellishment(beads.get(), 0, false);
    const PointI handle = points[1000];
    const ModifiersFlag none;
    e.view->OnMouseMove(none, handle);
    e.view->OnLButtonDown(none, handle);
    auto* tool = dynamic_cast<EmbellishmentSelectionTool*>(e.view->GetCurrentTool().get());
    if (!tool || !tool->IsDragging()) {
        state.SkipWithError("the press started no drag");
        return;
    }
    QorTest::CRecordingDrawContext context;
    int step = 0;
    for (auto _ : state) {
        ++step;
        e.view->OnMouseMove(none, {handle.x + step % 40, handle.y + step % 30});
        context.calls.clear();
        e.view->OnDraw(context);
        benchmark::DoNotOptimize(context.calls.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000);
}
BENCHMARK(BeadHandleDragStep2000Handles)->Unit(benchmark::kMillisecond);

// The cursor's hit test of one mouse move over 50 selected yarn lines of 500 handles,
// away from all of them so that every line is tried.
void HoverOver50SelectedLines500Handles(benchmark::State& state)
{
    QorTest::Editing e;
    std::vector<std::shared_ptr<CYarnElement>> yarns;
    for (int k = 0; k < 5; ++k) {
        auto yarn = std::make_shared<CYarnElement>();
        for (int l = 0; l < 10; ++l) {
            std::vector<PointI> points;
            for (int i = 0; i < 500; ++i)
                points.push_back({i * 10, (k * 10 + l) * 100 + (i % 2) * 30});
            yarn->AddLine(CYarnPearlProperties{1, 2, 3, 40}, points, std::vector<int>(points.size(), 0));
        }
        e.List()->Add(std::shared_ptr<IBaseElement>(yarn));
        yarns.push_back(yarn);
    }
    e.view->SetCurrentTool(CEmbroideryView::kEmbellishmentToolId, std::make_shared<EmbellishmentSelectionTool>(e.view.get()));
    e.List()->SetAllYarnsSelected(true);
    if (e.List()->GetCountOfSelectedYarnLines() != 50) {
        state.SkipWithError("the lines are not selected");
        return;
    }
    const ModifiersFlag none;
    int step = 0;
    for (auto _ : state) {
        ++step;
        e.view->OnMouseMove(none, {-500 - step % 7, -500});
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 50 * 500);
}
BENCHMARK(HoverOver50SelectedLines500Handles)->Unit(benchmark::kMillisecond);

// One drag step of an outline point of a piece whose outline has 5,000 points, with the
// view's drawing.
void AppliqueOutlineDragStep5000Points(benchmark::State& state)
{
    std::vector<Qh4::AppliqueData::Point_Corner> outline;
    for (int i = 0; i < 5000; ++i) {
        const double a = i * 2.0 * 3.14159265358979 / 5000.0;
        outline.push_back({{float(1000.0 * std::cos(a)), float(800.0 * std::sin(a))}, i % 5 == 0});
    }
    outline.push_back(outline.front());
    QorTest::Editing e;
    e.List()->Add(QorTest::PieceDesign({outline}, Qh4::AppliqueType::CutOutApplique));
    e.view->SetCurrentTool(CEmbroideryView::kAppliqueToolId, std::make_shared<CAppliqueEditPieceTool>(e.view.get(), 0, 4));
    auto* tool = dynamic_cast<CAppliqueEditPieceTool*>(e.view->GetCurrentTool().get());
    const PointI at{int(std::lround(outline[1250].point.x)), int(std::lround(outline[1250].point.y))};
    const ModifiersFlag none;
    e.view->OnMouseMove(none, at);
    e.view->OnLButtonDown(none, at);
    if (!tool || !tool->IsDragging()) {
        state.SkipWithError("the press started no drag");
        return;
    }
    QorTest::CRecordingDrawContext context;
    int step = 0;
    for (auto _ : state) {
        ++step;
        e.view->OnMouseMove(none, {at.x + step % 40, at.y + step % 30});
        context.calls.clear();
        e.view->OnDraw(context);
        benchmark::DoNotOptimize(context.calls.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 5000);
}
BENCHMARK(AppliqueOutlineDragStep5000Points)->Unit(benchmark::kMillisecond);

} // namespace
