// One drag step of the crop tool's corner over a 1,500 x 1,000 picture in a tool view of
// 800 x 600 points: the step alone (new rectangle at a fixed ratio, the page told, cursor
// rectangles and redraw asked for), and the step with the window's redraw that follows.
#include "SkeinhubUI1/Assistants/Crop/CropPageToolLogic.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace QorPlatform;

constexpr uint32_t kW = 1500, kH = 1000;

// Answers with a rectangular crop at a fixed 4:3 and leaves its other callbacks empty, so the cost
// measured is the tool's. The steps counter lets BM_CropDragStep check that its drags arrived.
struct Page : CropPageToolLogicDelegate {
    int steps = 0;
    Size imageSize() override { return {kW, kH}; }
    bool rectangularSelection() override { return true; }
    bool cropToFixedOrientation() override { return true; }
    std::pair<float, float> cropRatioWH() override { return {4, 3}; }
    void updateCrop() override { ++steps; }
    void updatePerspective() override {}
    void cropRectIsUpdated(Rect) override {}
    void perspectiveRectIsUpdated(Rect) override {}
    void performSelectAll(int) override {}
    void performSelectAutomatic(int) override {}
};

struct Scene {
    // The harness comes first because the initialisers below create a window and views; being
    // first, it is also destroyed last.
    AppKit::Headless::Harness harness;
    std::shared_ptr<AppKit::Window> window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 800, 600));
    std::shared_ptr<QorToolView> view = QORZoomView::Make<QorToolView>(Foundation::MakeRect(0, 0, 800, 600));
    std::shared_ptr<CropPageToolLogic> tool = Foundation::Make<CropPageToolLogic>();
    std::shared_ptr<Page> page = std::make_shared<Page>();

    Scene()
    {
        window->SetContentView(view);
        window->MakeKeyAndOrderFront();
        view->AwakeFromLayout();
        std::vector<uint32_t> pixels(size_t(kW) * kH, 0xFF4080C0u);
        auto picture = std::make_shared<Graphics::Image>();
        QorSoftware::Graphics::NSImageFromABGR(*picture, kW, kH, pixels.data(), true,
                                               QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                               QorSoftware::Graphics::eNSImageNotFlipped);
        tool->setDelegate(page);
        tool->setToolView(view);
        tool->setDataForNewSourceImage(picture);
        // The rectangle spans (300, 200) to (1100, 800). It is already 4:3, and it leaves 400
        // pixels to the right and 200 below for the corner to move.
        tool->setCropRect(Foundation::MakeRect(300, 200, 800, 600));
        // Draws what the setup has marked before the drag starts, so that it does not count
        // towards the first timed redraw.
        window->DisplayIfNeeded();
        // The bottom-right corner, in centred coordinates.
        tool->mouseDownFromView(*view, {{1100 - kW / 2.0, 800 - kH / 2.0}, {}});
    }
    void Step(int64_t i)
    {
        // The offset runs from 0 to 39 and starts again, so the corner stays inside the picture
        // however long the run. For i = 45, d is 5 and the corner is at (1105, 802.5), or (355,
        // 302.5) from the centre.
        const double d = double(i % 40);
        tool->mouseDraggedFromView(*view, {{1100 - kW / 2.0 + d, 800 - kH / 2.0 + d / 2}, {}});
    }
};

void BM_CropDragStep(benchmark::State& state)
{
    Scene scene;
    // The mouse press in the Scene constructor must have caught the corner, otherwise the steps
    // would not time a resize.
    if (!scene.tool->hitHandle())
        state.SkipWithError("no handle grabbed");
    int64_t i = 0;
    for (auto _ : state)
        scene.Step(i++);
    // Each step must lead to exactly one updateCrop call. The count starts with the page, so the
    // setup must not cause any either.
    if (scene.page->steps != i)
        state.SkipWithError("steps lost");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CropDragStep)->Unit(benchmark::kMicrosecond);

void BM_CropDragStepAndRedraw(benchmark::State& state)
{
    Scene scene;
    int64_t i = 0;
    for (auto _ : state) {
        scene.Step(i++);
        // Redrawing within the pass gives each step its own redraw; several steps are not merged
        // into one.
        scene.window->DisplayIfNeeded();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CropDragStepAndRedraw)->Unit(benchmark::kMillisecond);

} // namespace
