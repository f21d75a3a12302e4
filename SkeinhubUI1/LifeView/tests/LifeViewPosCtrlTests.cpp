// The camera pads: the limited position, redraws, the marker picture and headless clicks
// and drags reported to the delegate.
#include "SkeinhubUI1/LifeView/LifeViewPosCtrl.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorPlatform;
using AppKit::Window;
using Foundation::MakeRect;
using Foundation::Point;

namespace {

// Counts the draws and still performs the real one, so redraw tests exercise the pad's normal
// drawing.
class CountingPad : public LifeViewPosCtrl {
    QOR_OBJECT(CountingPad, LifeViewPosCtrl)
public:
    using LifeViewPosCtrl::LifeViewPosCtrl;
    void DrawRect(const Foundation::Rect& dirty, Graphics::GraphicsContext& context) override
    {
        ++draws;
        LifeViewPosCtrl::DrawRect(dirty, context);
    }
    int draws = 0;
};

class RecordingDelegate : public LifeViewPosCtrlDelegate {
public:
    // Reads the position during the call, which checks that the pad has already moved when it
    // tells its delegate.
    void PositionChanged(LifeViewPosCtrl& pad) override { positions.push_back(pad.Position()); }
    std::vector<Point> positions;
};

class LifeViewPosCtrlTest : public AppKit::Headless::HeadlessTest {
protected:
    // The pad has to be in a shown window to be drawn. Running until idle gets the first draw out
    // of the way, so later counts cover only what the test causes. The fixture keeps the window
    // for the rest of the test.
    std::shared_ptr<CountingPad> ShowPad(double w, double h)
    {
        window = Foundation::Make<Window>(MakeRect(100, 100, 400, 300));
        auto pad = Foundation::Make<CountingPad>(MakeRect(50, 40, w, h));
        window->ContentView()->AddSubview(pad);
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        return pad;
    }
    std::shared_ptr<Window> window;
};

} // namespace

TEST_F(LifeViewPosCtrlTest, APositionOutsideTheOpenLimitsKeepsThatCoordinate)
{
    auto pad = Foundation::Make<LifeViewPosCtrl>(MakeRect(0, 0, 200, 100));
    EXPECT_EQ(pad->Position(), (Point{0, 0}));
    ASSERT_TRUE(pad->MarkerImage());
    EXPECT_EQ(pad->MarkerImage()->Size().width, 32);
    struct Case {
        Point set, expected;
    };
    // Limits are half the size, ±100 and ±50, and exclude the ends. The rows run in order on one
    // pad, so a refused coordinate keeps the value of the row before: {100, 0} leaves x at -99.5
    // but takes y = 0.
    const Case cases[] = {
        {{120, 20}, {0, 20}},         // x beyond the half width, y taken
        {{-99.5, -49.9}, {-99.5, -49.9}},
        {{100, 0}, {-99.5, 0}},      // the limits are open
        {{0, -50}, {0, 0}},
        {{-150, 80}, {0, 0}},
    };
    for (const Case& c : cases) {
        pad->SetPosition(c.set);
        EXPECT_EQ(pad->Position(), c.expected) << c.set.x << ", " << c.set.y;
    }
}

TEST_F(LifeViewPosCtrlTest, SettingTheSamePositionTwiceRedrawsOnce)
{
    auto pad = ShowPad(200, 100);
    // Showing the pad may already have drawn it, so the count is compared with this value and not
    // with zero.
    const int before = pad->draws;
    pad->SetPosition({10, 10});
    harness.RunUntilIdle();
    EXPECT_EQ(pad->draws, before + 1);
    pad->SetPosition({10, 10});
    harness.RunUntilIdle();
    EXPECT_EQ(pad->draws, before + 1);
}

TEST_F(LifeViewPosCtrlTest, ClicksAndDragsMoveTheMarkerAndTellTheDelegate)
{
    auto pad = ShowPad(200, 100);
    auto delegate = std::make_shared<RecordingDelegate>();
    pad->SetDelegate(delegate);
    // Starting away from the centre makes the click on the centre a real change.
    pad->SetPosition({30, 30});

    // Clicks are in pad coordinates while positions count from the centre, so (100, 50) on a 200 ×
    // 100 pad becomes (0, 0).
    harness.ClickAt(pad, {100, 50});
    ASSERT_FALSE(delegate->positions.empty());
    EXPECT_EQ(delegate->positions.back(), (Point{0, 0}));
    EXPECT_EQ(pad->Position(), (Point{0, 0}));

    delegate->positions.clear();
    harness.Drag(pad, {100, 50}, {150, 80}, 4);
    // Two or more reports show that the delegate hears of the drag on its way and not just at its
    // end.
    ASSERT_GE(delegate->positions.size(), 2u);
    EXPECT_EQ(pad->Position(), (Point{50, 30}));
    EXPECT_EQ(delegate->positions.back(), (Point{50, 30}));

    // Dragged out of the pad: each coordinate stops at its last place inside.
    harness.Drag(pad, {150, 80}, {260, 70}, 1);
    // 260 − 100 = 160 lies past the half width, so x keeps 50, while y takes 70 − 50 = 20.
    EXPECT_EQ(pad->Position(), (Point{50, 20}));
}

// The pad must not own its delegate. The test's only reference ends with the inner block, so a pad
// holding a strong one would still return it from Delegate(). The click must move the marker all
// the same.
TEST_F(LifeViewPosCtrlTest, AGoneDelegateIsNotTold)
{
    auto pad = ShowPad(200, 100);
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        pad->SetDelegate(delegate);
    }
    harness.ClickAt(pad, {120, 60});
    EXPECT_EQ(pad->Position(), (Point{20, 10}));
    EXPECT_FALSE(pad->Delegate());
}
