// The design view's tools over many designs: selecting with a rectangle, and the cursor
// search of the selection tool on every mouse move.
#include "EmbroideryEditing/InterfaceTools/SelectionTool.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// A zig-zag of the given stitches filling a 200 x 100 box at the origin.
std::shared_ptr<Qh4::CEmbSubDesign> Filled(CommonTypes::PointI origin, size_t stitches)
{
    std::vector<CommonTypes::PointI> points;
    points.reserve(stitches);
    for (size_t i = 0; i < stitches; ++i)
        points.push_back({origin.x + int32_t(i % 2) * 200, origin.y + int32_t((i * 100) / stitches)});
    return QorTest::TestDesign(points);
}

// Designs on a grid of 20 columns, 300 x 200 units apart.
void AddGrid(QorTest::Editing& e, size_t designs, size_t stitchesEach)
{
    for (size_t i = 0; i < designs; ++i) {
        auto element = std::make_shared<CEmbroidery>();
        element->SetSourceDesign(Filled({int32_t(i % 20) * 300, int32_t(i / 20) * 200}, stitchesEach));
        e.List()->Add(element);
    }
}

// 200 designs of 2,500 stitches; the rectangle holds them all, so every stitch is tested.
void SelectWithRectangle(benchmark::State& state)
{
    QorTest::Editing e;
    AddGrid(e, 200, 2500);
    const CommonTypes::RectI all{-10, -10, 20 * 300, 10 * 200};
    for (auto _ : state) {
        e.view->SelectWithRectangle(all);
        benchmark::DoNotOptimize(e.List()->DesignsSelected());
    }
    if (e.List()->DesignsSelected() != 200)
        state.SkipWithError("not every design was selected");
    state.SetItemsProcessed(int64_t(state.iterations()) * 500000);
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 500000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SelectWithRectangle)->Unit(benchmark::kMillisecond);

// Mouse moves over 1,000 designs with the selection tool current, the pointer going
// between a selected design's body and empty space so that the cursor changes every
// time. range(0): 1 one design selected, 0 all selected (carried by the selection element).
void MouseMoveWithHoverCursor(benchmark::State& state)
{
    QorTest::Editing e;
    AddGrid(e, 1000, 50);
    const bool one = state.range(0) == 1;
    if (one)
        e.List()->CShDesignAt(999)->SetSelected(true);
    else
        e.List()->SetAllDesignsSelected(true);
    e.view->SetCurrentTool(0, std::make_shared<SelectionTool>(e.view.get()));
    const CommonTypes::PointI body{19 * 300 + 100, 49 * 200 + 50}, outside{-500, -500};
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        e.view->OnMouseMove(ModifiersFlag{}, toggle ? body : outside);
    }
    if (e.view->cursors.size() < size_t(state.iterations()))
        state.SkipWithError("the cursor did not change with every move");
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(MouseMoveWithHoverCursor)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A freehand lasso of 100,000 points round 200 designs of 2,500 stitches: every stitch
// is tested against the lasso.
void SelectWithLargeLasso(benchmark::State& state)
{
    QorTest::Editing e;
    AddGrid(e, 200, 2500);
    std::vector<CommonTypes::PointI> lasso;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * 3.141592653589793 * double(i) / double(count);
        lasso.push_back({3000 + int32_t(5000.0 * std::cos(a)), 1000 + int32_t(3000.0 * std::sin(a))});
    }
    for (auto _ : state) {
        e.view->SelectWithPolygon(lasso.data(), int(lasso.size()));
        benchmark::DoNotOptimize(e.List()->DesignsSelected());
    }
    if (e.List()->DesignsSelected() != 200)
        state.SkipWithError("not every design was selected");
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 500000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SelectWithLargeLasso)->Unit(benchmark::kMillisecond);

} // namespace
