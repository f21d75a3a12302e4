// Area selection over a large project and the deferred drawing of a list of many
// elements into the recording draw context, on designs built here.
#include "BenchDesigns.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Elements of the zig-zag side by side, moved and one turned so that their finished
// designs are really made.
void Fill(CDesignElementList& list, int elements, size_t stitches)
{
    const auto design = QorBench::ZigZag(stitches);
    for (int i = 0; i < elements; ++i) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        e->SetPosition(float(i % 20) * 450.0f, float(i / 20) * 1000.0f);
        if (i == 0)
            e->SetRotateAngle(0.25f, nullptr);
        list.Add(e);
    }
}

// 10 elements of 100,000 stitches inside the rectangle: every stitch is read.
void SelectDesignsWithRectangle(benchmark::State& state)
{
    CDesignElementList list;
    Fill(list, 10, 100000);
    const CommonTypes::RectI area{-1000, -1000, 10000, 2000};
    for (auto _ : state) {
        list.SelectDesignsWithRectangle(area);
        benchmark::DoNotOptimize(list.DesignsSelected());
    }
    if (list.DesignsSelected() != 10)
        state.SkipWithError("not every design was selected");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(SelectDesignsWithRectangle)->Unit(benchmark::kMillisecond);

// 200 elements of 2,000 stitches whose pictures exist: the list's step is made and
// run into the recording context.
void DeferredDrawing(benchmark::State& state)
{
    CDesignElementList list;
    Fill(list, 200, 2000);
    QorTest::CRecordingDrawContext dc;
    list.DrawDesign(dc);
    const Maths::AffineTransform view{2, 0, 0, 2, 100, 100};
    for (auto _ : state) {
        dc.calls.clear();
        const BaseElementDrawFunction step = list.MakeDrawDesignFn(dc);
        step.draw(dc, view);
        benchmark::DoNotOptimize(step.rectangle);
    }
    if (dc.calls.size() != 200)
        state.SkipWithError("not every element was drawn");
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(DeferredDrawing)->Unit(benchmark::kMicrosecond);

} // namespace
