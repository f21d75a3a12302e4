// The overview view: scale and centring, the registry's delegates (each added once,
// released ones skipped, each acting on its own context), a null context drawing nothing
// but the background, drags that scroll by the mouse's distance in canvas units and keep
// what the main view could not follow, and the view controller's layout.
#include "SkeinhubUI1/Pickers/SmallEditors/QOROverviewView.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Rect;
using QorPlatform::Foundation::Size;

// A canvas owner: draws and scrolls only for its own context; its main view shows a
// 400-unit square that cannot leave the canvas's x range [0, 1000].
class Canvas : public QorPlatform::Foundation::Object, public QOROverviewViewDelegate {
public:
    int draws = 0;
    float lastScale = 0;
    std::vector<Size> drags;
    void drawOverviewWndForView(QOROverviewView&, void* context, float scale, QorPlatform::Graphics::GraphicsContext&) override
    {
        if (context == this) {
            ++draws;
            lastScale = scale;
        }
    }
    void implementDragForView(QOROverviewView& view, void* context, Size d) override
    {
        if (context != this)
            return;
        drags.push_back(d);
        Rect v = view.viewport();
        v.origin.x = std::clamp(v.origin.x + d.width, 0.0, 600.0);
        v.origin.y += d.height;
        view.setViewport(v);
    }
};

class OverviewView : public Headless::HeadlessTest {
protected:
    ~OverviewView() override
    {
        for (const auto& d : registry->delegates())
            registry->removeDelegate(d);
    }
    std::shared_ptr<QOROverviewViewDelegates> registry = QOROverviewViewDelegates::sharedDelegates();
};

TEST_F(OverviewView, TheCanvasIsScaledToFitAndCentred)
{
    auto view = Make<QOROverviewView>(MakeRect(0, 0, 404, 404));
    EXPECT_EQ(view->canvas(), MakeRect(-2000, -1950, 4000, 3900));
    EXPECT_EQ(view->viewport(), MakeRect(-200, -200, 400, 400));
    EXPECT_EQ(view->context(), nullptr);
    view->setCanvas(MakeRect(0, 0, 800, 400)); // twice as wide as tall
    float s = 0;
    const auto t = view->transform(s);
    EXPECT_EQ(s, 0.5f); // 400 of 404 across, by the width
    const auto topLeft = t.Apply({0, 0}), bottomRight = t.Apply({800, 400});
    EXPECT_DOUBLE_EQ(topLeft.x, 2);
    EXPECT_DOUBLE_EQ(bottomRight.x, 402);
    EXPECT_DOUBLE_EQ(topLeft.y, 102); // 102 above and below
    EXPECT_DOUBLE_EQ(404 - bottomRight.y, 102);
    EXPECT_TRUE(view->IsFlipped());
}

TEST_F(OverviewView, TheRegistryHoldsEachDelegateOnceAndSkipsReleasedOnes)
{
    const uint32_t start = registry->incrementingState();
    auto a = Make<Canvas>();
    auto b = Make<Canvas>();
    registry->addDelegate(a);
    registry->addDelegate(a);
    registry->addDelegate(b);
    EXPECT_EQ(registry->delegates().size(), 2u);
    EXPECT_EQ(registry->incrementingState(), start + 3);
    b.reset(); // released without leaving
    ASSERT_EQ(registry->delegates().size(), 1u);
    EXPECT_EQ(registry->delegates()[0], a);
    registry->removeDelegate(Make<Canvas>()); // absent: nothing but the count
    EXPECT_EQ(registry->incrementingState(), start + 4);
    registry->removeDelegate(a);
    EXPECT_TRUE(registry->delegates().empty());
}

TEST_F(OverviewView, DrawingGoesToEveryDelegateAndOnlyTheOwnerOfTheContextActs)
{
    auto window = Make<Window>(MakeRect(0, 0, 404, 404));
    auto view = Make<QOROverviewView>(MakeRect(0, 0, 404, 404));
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    auto mine = Make<Canvas>(), other = Make<Canvas>();
    registry->addDelegate(mine);
    registry->addDelegate(other);
    view->setCanvas(MakeRect(0, 0, 800, 400));

    // No context: the background only, without the frame or any delegate.
    std::string drawn = harness.RecordingText(*window);
    EXPECT_EQ(drawn.find("stroke-path"), std::string::npos) << drawn;
    EXPECT_EQ(mine->draws + other->draws, 0);

    view->setContext(mine.get());
    drawn = harness.RecordingText(*window);
    EXPECT_EQ(mine->draws, 1);
    EXPECT_EQ(mine->lastScale, 0.5f);
    EXPECT_EQ(other->draws, 0);
    // The viewport, then the frame round the view.
    EXPECT_NE(drawn.find("stroke-path -98.5 1.5 201 201 rgba(0,0,0,1)"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("stroke-path -0.5 -0.5 405 405 rgba(0,0,0,1)"), std::string::npos) << drawn;

    // A delegate coming redraws the overview.
    auto third = Make<Canvas>();
    registry->addDelegate(third);
    harness.RunUntilIdle();
    EXPECT_EQ(mine->draws, 2);

    view->nilContextIfMe(other.get());
    EXPECT_EQ(view->context(), mine.get());
    view->nilContextIfMe(mine.get());
    EXPECT_EQ(view->context(), nullptr);
}

TEST_F(OverviewView, DragsScrollByTheMouseDistanceInCanvasUnitsAndKeepWhatCouldNotFollow)
{
    auto window = Make<Window>(MakeRect(0, 0, 404, 404));
    auto view = Make<QOROverviewView>(MakeRect(0, 0, 404, 404));
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    auto canvas = Make<Canvas>();
    registry->addDelegate(canvas);
    view->setCanvas(MakeRect(0, 0, 800, 400)); // scale 0.5
    view->setViewport(MakeRect(100, 0, 400, 400));
    view->setContext(canvas.get());

    harness.MouseDownAt(view, {100, 100});
    EXPECT_EQ(view->ptDown().x, 100);
    harness.MouseDragTo(view, {110, 105});
    ASSERT_EQ(canvas->drags.size(), 1u);
    EXPECT_DOUBLE_EQ(canvas->drags[0].width, 20); // 10 points at half scale
    EXPECT_DOUBLE_EQ(canvas->drags[0].height, 10);
    EXPECT_EQ(view->viewport().origin.x, 120);
    EXPECT_DOUBLE_EQ(view->ptDown().x, 110);

    // Past the scroll limit: the viewport stops, the reference point with it.
    harness.MouseDragTo(view, {400, 105});
    EXPECT_EQ(view->viewport().origin.x, 600);
    EXPECT_DOUBLE_EQ(view->ptDown().x, 110 + 240); // 480 canvas units moved
    harness.MouseDragTo(view, {402, 105});
    EXPECT_DOUBLE_EQ(canvas->drags.back().width, (402 - 350) * 2.0); // the full distance again
    EXPECT_DOUBLE_EQ(view->ptDown().x, 350);
    harness.MouseUpAt(view, {402, 105});
}

TEST_F(OverviewView, TheViewControllerLoadsTheOverviewFromItsLayout)
{
    auto vc = Make<QOROverviewVC>();
    auto view = vc->GetView();
    ASSERT_NE(vc->overviewView(), nullptr);
    EXPECT_EQ(vc->overviewView()->Superview(), view);
    EXPECT_EQ(vc->overviewView()->canvas(), QOROverviewView::DefaultCanvas());
}

} // namespace
