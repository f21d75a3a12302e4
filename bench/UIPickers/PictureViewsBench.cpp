// The tool view's design picture at 1,500 pixels from a 100,000-stitch design, the
// photo view redrawing a 1,500 x 1,500 picture at zoom 4, and 1,000 Shift drags of a
// crop rectangle's corner.
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/PictureViews/ViewRotateCrop.h"
#include "SkeinhubUI1/Pickers/ToolView/QorToolView.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace QorSoftware::Qh4;
using QorSoftware::CommonTypes::PointI;

// A spiral of stitches about 2 mm long over a 20 cm square.
std::shared_ptr<IEmbSubDesign> Spiral(int stitches)
{
    auto d = std::make_shared<CEmbSubDesign>();
    CEmbThread t;
    t.colours = {CEmbThread::RGB_Length{0x3080C0, 1}};
    // The first stitch goes in with the thread and opens the colour, which is why the loop starts
    // at 1 and the total still equals the number asked for.
    d->AddColourStitch(t, PointI{0, 0}, true, true);
    for (int i = 1; i < stitches; ++i) {
        // Each stitch turns by 0.02 radians, so its length grows with the radius: near the rim it
        // is about 1000 * 0.02 = 20 units, which is 2 mm in tenths of a millimetre.
        const double a = i * 0.02, r = 1000.0 * i / stitches;
        d->AddStitch(CEmbStitch(PointI{int(r * std::cos(a)), int(r * std::sin(a))}, EmbStitchType::Stitch, true, true));
    }
    return d;
}

void BM_ToolViewDesignPicture(benchmark::State& state)
{
    // The design is built once, before the loop, so only the making of its picture is timed.
    const QorToolView::Designs designs{Spiral(100000)};
    for (auto _ : state) {
        auto drawing = QorToolView::makeImageOfDesign(designs, {});
        benchmark::DoNotOptimize(drawing.first);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ToolViewDesignPicture)->Unit(benchmark::kMillisecond);

void BM_PhotoViewRedrawAtZoom4(benchmark::State& state)
{
    const uint32_t side = 1500;
    // In ABGR order the top byte is alpha, and 0x80 makes every pixel about half transparent.
    std::vector<uint32_t> pixels(size_t(side) * side, 0x80C08040u);
    auto picture = std::make_shared<QorPlatform::Graphics::Image>();
    QorSoftware::Graphics::NSImageFromABGR(*picture, side, side, pixels.data(), true,
                                           QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                           QorSoftware::Graphics::eNSImageNotFlipped);
    auto view = QORZoomView::Make<QorViewPhoto>(QorPlatform::Foundation::MakeRect(0, 0, 800, 600));
    view->setPhotoInput(picture);
    view->SetZoomViewMode(QORZoomView::kZoomFree);
    view->ZoomSet(4, true);
    std::vector<uint32_t> screen(800 * 600);
    // The context draws into the screen vector's own memory at one pixel to the point. The vector
    // therefore has exactly 800 * 600 entries, is declared first, and must not be resized while
    // the context is in use.
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(screen.data(), 800, 600, 1.0);
    for (auto _ : state) {
        // Called directly with the full bounds, so each pass redraws the whole view and does not
        // depend on which parts are marked as needing display.
        view->DrawRect(view->Bounds(), *context);
        context->Flush();
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_PhotoViewRedrawAtZoom4)->Unit(benchmark::kMillisecond);

// Stands in for the crop view's owner and only counts the rectangle reports. The count is divided
// by the number of drags after the loop, which shows whether drags were dropped.
struct CropOwner : ViewRotateCropDelegate {
    int reports = 0;
    void updateCRectWithPointTL(Point, Point, Point, Point) override { ++reports; }
    void getModifiedImage() override {}
};

void BM_CropDrags(benchmark::State& state)
{
    constexpr int kDrags = 1000;
    std::vector<uint32_t> pixels(size_t(1000) * 600, 0xFF8040C0u);
    // The picture has the same size as the view made below, 1000 x 600, so picture and view
    // coordinates match and the corner can be given in plain numbers.
    auto picture = std::make_shared<QorPlatform::Graphics::Image>();
    QorSoftware::Graphics::NSImageFromABGR(*picture, 1000, 600, pixels.data(), true,
                                           QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                           QorSoftware::Graphics::eNSImageNotFlipped);
    auto view = QORZoomView::Make<ViewRotateCrop>(QorPlatform::Foundation::MakeRect(0, 0, 1000, 600));
    // The view is made in code and not loaded from a layout, so the call that follows loading is
    // made by hand, before the view is given its owner and picture.
    view->AwakeFromLayout();
    // Held here for the whole run, so the count can still be read once the loop is done.
    auto owner = std::make_shared<CropOwner>();
    view->setViewContorller(owner);
    view->setPhotoInput(picture);
    QorPlatform::AppKit::Event e;
    // One event is reused for the press, the drags and the release, so Shift stays down through
    // all of them.
    e.modifierFlags = QorPlatform::AppKit::kShiftKeyMask;
    for (auto _ : state) {
        // Set again on each pass, because the drags of the pass before have changed it. Its far
        // corner is (300 + 400, 100 + 300) = (700, 400), the point pressed next; a press elsewhere
        // would not take hold of that corner.
        view->setCropRect(QorPlatform::Foundation::MakeRect(300, 100, 400, 300));
        // The top-right corner, in view points (the picture fills the view).
        e.type = QorPlatform::AppKit::EventType::LeftMouseDown;
        e.locationInWindow = {700, 400};
        view->MouseDown(e);
        e.type = QorPlatform::AppKit::EventType::LeftMouseDragged;
        for (int i = 0; i < kDrags; ++i) {
            // The pointer sweeps x from 600 to 799 and y from 325 to 474, starting at (600, 325).
            // It stays inside the view and never crosses the opposite corner at (300, 100), so the
            // rectangle is not turned inside out. The two periods, 200 and 150, differ, so a
            // position returns only after 600 drags.
            e.locationInWindow = {700 + (i % 200) - 100.0, 400 + (i % 150) - 75.0};
            view->MouseDragged(e);
        }
        e.type = QorPlatform::AppKit::EventType::LeftMouseUp;
        // The release ends the drag, so the next pass begins with a fresh press.
        view->MouseUp(e);
    }
    // Every drag edits and reports the rectangle (with the press's report).
    state.counters["reports per drag"] = double(owner->reports) / double(state.iterations() * kDrags);
    state.SetItemsProcessed(state.iterations() * kDrags);
}
BENCHMARK(BM_CropDrags)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
