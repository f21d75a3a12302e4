// Timed view changes on the test clock: frames moved with easing, fades in and out
// drawn translucent, the next change ending the running one, and the end notices.
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/ViewAnimation.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <numbers>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;
using Foundation::Value;

namespace {

// Fills its whole bounds with opaque black, whatever part is asked for, so that one pixel inside
// the view shows how far a fade has come.
class Filled : public View {
    QOR_OBJECT(Filled, View)
public:
    using View::View;
    void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
    {
        const Rect b = Bounds();
        ctx.FillRect(Graphics::RectF{b.origin.x, b.origin.y, b.size.width, b.size.height}, Graphics::Color{0, 0, 0, 1},
                     Graphics::CompositingOperation::SourceOver);
    }
};

// Counts end notices. It is reached by the registered method name, so it needs no delegate base
// class.
class Watcher : public Foundation::Object {
    QOR_OBJECT(Watcher, Foundation::Object)
public:
    static void Describe(ClassBuilder<Watcher>& c)
    {
        c.Method(kAnimationDidEnd, [](Watcher& w, const Value&) { ++w.ends; });
    }
    int ends = 0;
};

class ViewAnimationTest : public Headless::HeadlessTest {
protected:
    // The view covers the lower left 100 by 50 points of a 300 by 200 window. The fade test relies
    // on this: (10, 10) lies on the view and (200, 150) on the bare background.
    ViewAnimationTest()
    {
        window = Make<Window>(MakeRect(100, 100, 300, 200));
        window->MakeKeyAndOrderFront();
        view = Make<Filled>(MakeRect(0, 0, 100, 50));
        window->ContentView()->AddSubview(view);
        watcher = Make<Watcher>();
    }
    // The pixel at a point of the window's content (top-left origin in the store).
    uint32_t PixelAt(int x, int y)
    {
        // Draws first, so that the store reflects the view's present state. The row is flipped
        // because y counts from the bottom: in a window 200 high, (10, 10) is row 189, index 189 *
        // 300 + 10 = 56710.
        window->Display();
        const auto& store = window->BackingStore();
        const int width = int(window->Frame().size.width);
        return store[std::size_t((int(window->Frame().size.height) - 1 - y) * width + x)];
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Filled> view;
    std::shared_ptr<Watcher> watcher;
};

TEST_F(ViewAnimationTest, FramesMoveEasedOnTheClockAndEndWhereAsked)
{
    // The missing first frame means that the move starts from wherever the view is, here (0, 0)
    // and 100 wide.
    auto move = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, MakeRect(100, 100, 200, 50)}}, 1.0);
    move->SetDelegate(watcher);
    move->StartAnimation();
    EXPECT_TRUE(move->IsAnimating());
    struct Step {
        double advance, x, width;
    };
    // Eased: a quarter of the time covers (1 - cos(pi / 4)) / 2 of the way.
    const double quarter = (1 - std::cos(std::numbers::pi / 4)) / 2;
    // The last step comes at most one frame after the end.
    const Step steps[] = {{0.25, 100 * quarter, 100 + 100 * quarter}, {0.25, 50, 150}, {0.5 + ViewAnimation::kFrameInterval, 100, 200}};
    for (const auto& s : steps) {
        harness.Advance(s.advance);
        EXPECT_NEAR(view->Frame().origin.x, s.x, 2.5); // within one frame interval of easing
        EXPECT_NEAR(view->Frame().size.width, s.width, 2.5);
    }
    // Once the animation has ended the frame must match exactly, without the tolerance allowed on
    // the way.
    EXPECT_EQ(view->Frame(), MakeRect(100, 100, 200, 50));
    EXPECT_FALSE(move->IsAnimating());
    EXPECT_EQ(watcher->ends, 1);
}

TEST_F(ViewAnimationTest, FadesDrawTranslucentAndAFadeOutEndsHidden)
{
    // Both reference colours are taken before any fade. If they were equal the later comparisons
    // would prove nothing, so the test stops there.
    const uint32_t background = PixelAt(200, 150), black = PixelAt(10, 10);
    ASSERT_NE(background, black);
    auto fade = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, std::nullopt, ViewAnimationEffect::FadeOut}}, 0.5);
    fade->StartAnimation();
    harness.Advance(0.25);
    EXPECT_NEAR(view->AlphaValue(), 0.5, 0.05);
    const uint32_t half = PixelAt(10, 10);
    EXPECT_NE(half, black);
    EXPECT_NE(half, background);
    // Half way between black and the background, channel by channel.
    EXPECT_NEAR(double(half & 0xFF), double(background & 0xFF) / 2, 0.1 * 255);
    harness.Advance(0.5);
    EXPECT_TRUE(view->IsHidden());
    // A finished fade out hides the view and puts its opacity back to 1, so showing it again later
    // without a fade draws it fully.
    EXPECT_EQ(view->AlphaValue(), 1);
    EXPECT_EQ(PixelAt(10, 10), background);
    auto in = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, std::nullopt, ViewAnimationEffect::FadeIn}}, 0.5);
    in->StartAnimation();
    // Starting a fade in shows the view and sets its opacity to 0 in the same call, so it does not
    // flash at full strength before the first frame.
    EXPECT_FALSE(view->IsHidden());
    EXPECT_EQ(view->AlphaValue(), 0);
    EXPECT_EQ(PixelAt(10, 10), background);
    harness.Advance(1);
    EXPECT_EQ(view->AlphaValue(), 1);
    EXPECT_EQ(PixelAt(10, 10), black);
}

TEST_F(ViewAnimationTest, TheNextChangeEndsTheRunningOneFirst)
{
    std::vector<std::string> order;
    auto first = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, MakeRect(200, 0, 100, 50)}}, 1.0);
    first->SetCompletion([&] { order.push_back("first"); });
    first->StartAnimation();
    harness.Advance(0.3);
    auto second = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, MakeRect(0, 100, 100, 50)}}, 1.0);
    second->SetCompletion([&] { order.push_back("second"); });
    second->StartAnimation();
    // The first jumped to its end before the second began from there.
    EXPECT_FALSE(first->IsAnimating());
    // The clock has not moved since the second started, so the first one's completion ran inside
    // that call to StartAnimation.
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    harness.Advance(0.5);
    // Half way from (200, 0) to (0, 100) the view is near (100, 50), so both coordinates must have
    // left their starting values.
    EXPECT_GT(view->Frame().origin.y, 0);
    EXPECT_LT(view->Frame().origin.x, 200);
    harness.Advance(1);
    EXPECT_EQ(view->Frame(), MakeRect(0, 100, 100, 50));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // Stopping leaves the view where it is; a zero duration ends at once.
    auto third = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, MakeRect(0, 0, 100, 50)}}, 1.0);
    third->StartAnimation();
    harness.Advance(0.5);
    third->StopAnimation();
    const Rect stopped = view->Frame();
    harness.Advance(1);
    EXPECT_EQ(view->Frame(), stopped);
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    // The negative duration is reported once, during construction, as the sink is removed before
    // the start. From then on it acts like zero: StartAnimation sets the final frame itself, with
    // no advance of the clock.
    auto now = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, MakeRect(5, 5, 10, 10)}}, -1.0);
    Foundation::SetLogSinkForTesting(nullptr);
    EXPECT_EQ(logs.size(), 1u);
    now->StartAnimation();
    EXPECT_EQ(view->Frame(), MakeRect(5, 5, 10, 10));
    EXPECT_FALSE(now->IsAnimating());
}

TEST_F(ViewAnimationTest, AnAnimationRunsWhileItsTimerLivesAndLetsGoAfter)
{
    std::weak_ptr<ViewAnimation> weak;
    {
        auto move = Make<ViewAnimation>(std::vector<ViewAnimationTarget>{{view, std::nullopt, MakeRect(50, 0, 100, 50)}}, 1.0);
        move->StartAnimation();
        // After this block the test holds only the weak pointer, so whatever keeps the animation
        // alive is not the test.
        weak = move;
    }
    harness.Advance(0.5);
    ASSERT_FALSE(weak.expired()); // the running one holds itself through its timer
    EXPECT_GT(view->Frame().origin.x, 0);
    // The move is only half done, so it has not ended by itself; dropping the timer must release
    // the last reference to it.
    Foundation::RunLoop::Main().InvalidateAllTimers();
    EXPECT_TRUE(weak.expired());
}

} // namespace
