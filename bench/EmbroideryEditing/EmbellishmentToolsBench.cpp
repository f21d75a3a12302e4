// The embellishment add tools and the pearl collision marks: what runs on every draw,
// on every release of a freehand stroke and on every drag step of a placed shape.
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/BeadTools.h"
#include "EmbroideryEditing/PearlsCollisions.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

// 50 pearl elements of one line each: 25 across and 25 down a 2500-unit square, so
// that every line crosses many others.
void DrawPearlsCollisions50Lines(benchmark::State& state)
{
    CDesignElementList list;
    for (int i = 0; i < 50; ++i) {
        auto pearls = std::make_shared<CPearlElement>();
        const int offset = (i / 2) * 100;
        const std::vector<PointI> line = i % 2 ? std::vector<PointI>{{offset, 0}, {offset, 2500}}
                                               : std::vector<PointI>{{0, offset}, {2500, offset}};
        pearls->AddLine(CYarnPearlProperties{200, 0, 0, 40}, line, {1, 1});
        list.Add(std::shared_ptr<IBaseElement>(pearls));
    }
    size_t drawn = 0;
    const PearlLineDrawFn count = [&](const PointF*, unsigned long, uint8_t, uint8_t, uint8_t, uint8_t, float) {
        ++drawn;
    };
    for (auto _ : state)
        DrawPearlsCollisions(count, list, 2.0f);
    if (drawn == 0)
        state.SkipWithError("no collision was drawn");
    state.SetItemsProcessed(int64_t(state.iterations()) * 50);
}
BENCHMARK(DrawPearlsCollisions50Lines)->Unit(benchmark::kMillisecond);

// One freehand stroke of 10,000 points, thinned and committed as a bead line.
void FreehandStroke10000Points(benchmark::State& state)
{
    std::vector<PointI> stroke;
    for (int i = 0; i < 10000; ++i)
        stroke.push_back({i / 4, int(std::lround(200.0 * std::sin(i * 0.002)))});
    const ModifiersFlag none;
    for (auto _ : state) {
        state.PauseTiming();
        QorTest::Editing e;
        e.view->SetDecorationTool(CEmbroideryView::eDecorationFreehand, {}, {}, {});
        auto tool = e.view->GetCurrentTool();
        tool->OnLButtonDown(none, stroke.front());
        for (size_t i = 1; i + 1 < stroke.size(); ++i)
            tool->OnMouseMove(none, stroke[i]);
        state.ResumeTiming();
        tool->OnLButtonUp(none, stroke.back());
        if (e.document->undoNames.size() != 1)
            state.SkipWithError("the stroke was not committed");
        state.PauseTiming();
        tool.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(stroke.size()));
}
BENCHMARK(FreehandStroke10000Points)->Unit(benchmark::kMillisecond);

// One corner drag step of a placed 2,000-point library shape, with the tool's drawing.
void ShapeDragStep2000Points(benchmark::State& state)
{
    std::vector<PointI> shape;
    std::vector<int> kinds;
    for (int i = 0; i < 2000; ++i) {
        const double a = i * 2.0 * 3.14159265358979 / 2000.0;
        shape.push_back({int(std::lround(500.0 * std::cos(a))), int(std::lround(300.0 * std::sin(a)))});
        kinds.push_back(i % 3 == 0);
    }
    QorTest::Editing e;
    Hoops::HoopRef hoop;
    hoop.width = hoop.height = 3000;
    e.document->SetHoop(hoop);
    e.view->SetDecorationTool(CEmbroideryView::eDecorationShape, {}, shape, kinds);
    auto tool = std::dynamic_pointer_cast<CAddBeadsShapeTool>(e.view->GetCurrentTool());
    if (!tool) {
        state.SkipWithError("no shape tool");
        return;
    }
    const ModifiersFlag none;
    const auto& b = tool->Bounds();
    tool->OnLButtonDown(none, {b.right, b.bottom});
    QorTest::CRecordingDrawContext context;
    int step = 0;
    for (auto _ : state) {
        ++step;
        tool->OnMouseMove(none, {b.right + step % 100, b.bottom + step % 50});
        context.calls.clear();
        tool->Draw(context);
        benchmark::DoNotOptimize(context.calls.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000);
}
BENCHMARK(ShapeDragStep2000Points)->Unit(benchmark::kMillisecond);

} // namespace
