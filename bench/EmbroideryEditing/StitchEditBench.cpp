// Stitch-edit mode on a design of 100,000 stitches: a history step and an undo, the
// command markers drawn, one frame drag step over 20,000 selected stitches, and the
// editing window's redraw in the mode.
#include "EmbroideryEditing/EditUndoRedoStack.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/StitchCommandTool.h"
#include "EmbroideryEditing/InterfaceTools/StitchSelectionTool.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/Window/StitchEditWindow.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Times stitch editing on one generated design at two levels. The lower level calls the undo
// history directly, or runs tools on a view without a window and with a draw context that paints
// nothing. The upper level opens a headless window, enters stitch-edit mode, selects part of the
// design and lets the harness go idle before it redraws or sends mouse events.
constexpr int kStitches = 100000;

// Rows of stitches with a colour change every 5,000 and a trim every 500.
std::unique_ptr<Qh4::IEmbSubDesign> BigDesign()
{
    // The stitches fill 250 rows of 400, 5 units apart in a row and 4 between rows, so x runs to
    // 1995 and y to 996. The colour test comes first, so a multiple of 5,000 is never a trim: 20
    // colour stitches and 180 trims.
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    for (int i = 0; i < kStitches; ++i) {
        const CommonTypes::PointI p{(i % 400) * 5, (i / 400) * 4};
        if (i % 5000 == 0)
            d->AddColourStitch(Qh4::MakeEmbThread(uint8_t(i / 5000), 0, 0, 40, Qh4::MaterialType::Rayon, "B", "1", "t"), p);
        else
            d->AddStitch(Qh4::CEmbStitch(p, i % 500 == 0 ? Qh4::EmbStitchType::Trim : Qh4::EmbStitchType::Stitch, false, true));
    }
    return d;
}

// Paints nothing, so that timings through it show the tools' own work and not the cost of pixels.
// Code run with it gets a null bitmap and default colours.
class MarkerContext : public IDrawContext {
public:
    std::unique_ptr<ICachedImage> GenerateDesignBitmap(const Qh4::IEmbSubDesign&, float, const Maths::AffineTransform&) override { return nullptr; }
    void DrawDesignBitmap(const Maths::AffineTransform&, const ICachedImage&) override {}
    void DrawRectTrackers(const Maths::AffineTransform&, const Maths::AffineTransform&, const CommonTypes::RectF&,
                          CommonTypes::PointF, float, bool, bool, TrackerParamsType, bool&) override {}
    void DrawRectangleTrackerLine(const CommonTypes::RectF&, const Maths::AffineTransform&, float, dcRGBA, float,
                                  optional<int32_t>, optional<dcRGBA>) override {}
    void DrawCircleCenteredOnPoint(CommonTypes::PointF, float, dcRGBA, dcRGBA, float, optional<dcRGBA>) override {}
    void DrawCircleAndCrossCenteredOnPoint(CommonTypes::PointF, float, dcRGBA, dcRGBA, float, optional<dcRGBA>) override {}
    void DrawStitchCommand(int32_t, const CommonTypes::RectF&) override { ++markers; }
    dcRGBA getLineColor(TrackerParamsType, bool) override { return {}; }
    dcRGBA getFillColor(TrackerParamsType, bool) override { return {}; }
    optional<dcRGBA> getUnderneathColor(TrackerParamsType, bool) override { return {}; }
    // Grows over the whole life of the context; nothing sets it back between draws.
    int64_t markers = 0;
};

// A view that works without a window: the constructor puts a fresh design where StitchDesign()
// keeps its own, and the zoom is fixed at 1.
class BenchView : public CEmbroideryStitchEditView {
public:
    BenchView() { StitchDesign() = std::make_unique<StitchEditing::CZudizoRuzodeDesign>(BigDesign()); }
    float GetCurrentZoom() override { return 1.0f; }
};

// Measures adding a step and undoing as a pair. The first step is added before the loop, so the
// history is not empty when the timed pairs begin.
void BM_StitchEditUndoStep(benchmark::State& state)
{
    auto design = std::make_unique<StitchEditing::CZudizoRuzodeDesign>(BigDesign());
    EditUndoRedoStack history;
    history.AddUndo(design, L"Initial");
    for (auto _ : state) {
        history.AddUndo(design, L"Step");
        benchmark::DoNotOptimize(history.GetUndo());
    }
    state.counters["stored MB"] = double(history.StoredBytes()) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_StitchEditUndoStep)->Unit(benchmark::kMillisecond);

// 200 steps of the design: the history stays within its budget.
void BM_StitchEditTwoHundredSteps(benchmark::State& state)
{
    auto design = std::make_unique<StitchEditing::CZudizoRuzodeDesign>(BigDesign());
    for (auto _ : state) {
        EditUndoRedoStack history;
        for (int i = 0; i < 200; ++i)
            history.AddUndo(design, L"Step");
        // Both counters are read while the history is still alive, as each iteration makes a new
        // one.
        state.counters["stored MB"] = double(history.StoredBytes()) / (1 << 20);
        state.counters["dropped"] = double(history.DroppedSteps());
    }
}
// One iteration already copes with 200 steps of the big design, so the count is fixed instead of
// left to the library.
BENCHMARK(BM_StitchEditTwoHundredSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StitchEditCommandMarkers(benchmark::State& state)
{
    BenchView view;
    StitchCommandTool tool(&view, StitchCommandTool::eDeleteCommand);
    MarkerContext dc;
    for (auto _ : state)
        tool.Draw(dc);
    // The rate counts the design's stitches for each draw, not the markers drawn.
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_StitchEditCommandMarkers)->Unit(benchmark::kMillisecond);

void BM_StitchEditFrameDragStep(benchmark::State& state)
{
    BenchView view;
    // Rows lie 4 apart, so y from 0 to 200 takes in 51 of them with both edges: 51 x 400 = 20,400.
    view.SelectWithRectangle(CommonTypes::RectI{0, 0, 2000, 200}); // 20,400 stitches
    view.UpdateSelectionData(true);
    StitchSelectionTool& frame = *view.GetSelectedStitches();
    // The press falls in the middle of the selected rectangle, away from its edges.
    frame.OnLButtonDown({}, {1000, 100});
    int x = 1000;
    MarkerContext dc;
    for (auto _ : state) {
        // The pointer moves one unit further each time, so no step repeats the position before it.
        frame.OnMouseMove({}, {++x, 100});
        frame.Draw(dc);
    }
    frame.OnLButtonUp({}, {x, 100});
}
BENCHMARK(BM_StitchEditFrameDragStep)->Unit(benchmark::kMicrosecond);

// A 1920 x 1080 editing window in the mode on the big design, its top fifth (20,000
// stitches) selected.
struct BenchWindow {
    // If the mode does not start, the state is marked as skipped, which keeps the caller's timing
    // loop from running, and the constructor returns with nothing selected. The window has been
    // made by then, so the destructor can still close it.
    explicit BenchWindow(benchmark::State& state)
        : harness(QorPlatform::AppKit::Headless::Harness::Options{{1920, 1080}, 1})
    {
        document = std::make_shared<CEditingWindowDocument>();
        document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
        auto element = std::make_shared<CEmbroidery>();
        element->SetSourceDesign(std::shared_ptr<Qh4::IEmbSubDesign>(BigDesign()));
        element->SetSelected(true);
        document->GetDesignList()->Add(element);
        w = MakeEditingWindow(document, QorPlatform::Foundation::MakeRect(0, 0, 1920, 1080));
        w.window->MakeKeyAndOrderFront();
        view = std::make_shared<CEmbroideryStEditViewOSX>(document, w.view);
        if (!EnterStitchEditMode(*document, view)) {
            state.SkipWithError("stitch-edit mode did not start");
            return;
        }
        all = element->GetDisplayRectangle();
        // Integer division gives the fifth: a height of 996 adds 199 to the top, which takes in
        // the 50 rows from 0 to 196, or 20,000 stitches.
        view->SelectWithRectangle(CommonTypes::RectI{all.left, all.top, all.right, all.top + (all.bottom - all.top) / 5});
        // Work still pending from the set-up is done here, so that it does not fall into the first
        // timed frame.
        harness.RunUntilIdle();
    }
    ~BenchWindow() { w.window->Close(); }
    // Takes a point in the view's own coordinates. The event needs it in the window's, which the
    // null target view stands for.
    QorPlatform::AppKit::Event Mouse(QorPlatform::AppKit::EventType type, CommonTypes::PointI p) const
    {
        QorPlatform::AppKit::Event e;
        e.type = type;
        e.clickCount = 1;
        e.locationInWindow = w.view->ConvertPointToView({double(p.x), double(p.y)}, nullptr);
        return e;
    }

    // Declared first, so it is made before the document, window and view and destroyed after them.
    QorPlatform::AppKit::Headless::Harness harness;
    std::shared_ptr<CEditingWindowDocument> document;
    EditingWindow w;
    std::shared_ptr<CEmbroideryStEditViewOSX> view;
    CommonTypes::RectI all{};
};

// A full redraw: the design's picture (made once), the frame and the delete-commands
// tool's markers.
void BM_StitchEditWindowRedraw(benchmark::State& state)
{
    BenchWindow b(state);
    b.view->SetCurrentTool(23);
    b.harness.RunUntilIdle();
    for (auto _ : state) {
        b.w.view->SetNeedsDisplay(true);
        b.w.window->Display();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // A total over the view's life, not a figure per frame: if it grows with the iterations, the
    // picture is being made again for redraws.
    state.counters["pictures"] = double(b.view->PicturesMade());
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_StitchEditWindowRedraw)->Unit(benchmark::kMillisecond);

// One step of dragging the frame in the window: the drag event and the redraw it asks for.
void BM_StitchEditWindowFrameDragStep(benchmark::State& state)
{
    using QorPlatform::AppKit::EventType;
    BenchWindow b(state);
    // Half of the width and a tenth of the height: the middle of the selected top fifth, so the
    // press lands inside the frame.
    const CommonTypes::PointI press{(b.all.left + b.all.right) / 2, b.all.top + (b.all.bottom - b.all.top) / 10};
    b.w.view->MouseDown(b.Mouse(EventType::LeftMouseDown, press));
    int dx = 0;
    for (auto _ : state) {
        // The offset runs from 1 to 49, drops to 0 and starts again. Each event thus has a new
        // position, while the frame stays near the press however many iterations run.
        b.w.view->MouseDragged(b.Mouse(EventType::LeftMouseDragged, {press.x + (++dx % 50), press.y}));
        // Draws only if the drag has asked for it, so the time includes just the redraw that the
        // event causes.
        b.w.window->DisplayIfNeeded();
    }
    // Uses the same offset as the last drag event, so the release adds no further movement.
    b.w.view->MouseUp(b.Mouse(EventType::LeftMouseUp, {press.x + dx % 50, press.y}));
    state.counters["pictures"] = double(b.view->PicturesMade());
}
BENCHMARK(BM_StitchEditWindowFrameDragStep)->Unit(benchmark::kMillisecond);

} // namespace
