/*
 * Checks how views convert points, find the view under a point, resize their children, gather
 * dirty rectangles and announce changes of geometry. Apart from the trees built without a window,
 * each test puts views into a window of the headless harness and then draws with Display or by
 * letting the run loop go idle. The drawing views only note that they were called: DrawLog writes
 * its name into a list owned by the test, so one list shows both whether views drew and in which
 * order.
 */
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <limits>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Puts local y = 0 at the top edge, so the conversion tests have a y axis that runs against the
// superview's.
class FlippedView : public View {
public:
    using View::View;
    bool IsFlipped() const override { return true; }
};

// Several of these share one log, which is how the order of drawing between parent and child
// becomes visible.
class DrawLog : public View {
public:
    DrawLog(Rect frame, std::string name, std::vector<std::string>& log) : View(frame), m_name(std::move(name)), m_log(log) {}
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override
    {
        m_log.push_back(m_name);
        // Kept in this view's own bounds coordinates, so a scaled view can be checked for the
        // conversion back from window coordinates.
        lastDirty = dirty;
        ctx.FillRect(Graphics::RectF{0, 0, Bounds().size.width, Bounds().size.height}, Graphics::Color{1, 0, 0, 1},
                     Graphics::CompositingOperation::SourceOver);
    }
    Rect lastDirty;

private:
    std::string m_name;
    // A reference, not a copy: the test must declare the vector before the views and keep it alive
    // as long as any of them may draw.
    std::vector<std::string>& m_log;
};

using Views = Headless::HeadlessTest;

} // namespace

TEST_F(Views, TheDrawingContextIsCurrentOnlyInsideDrawRect)
{
    // Drawing code that draws into the thread's current context must find the view's.
    struct CurrentProbe : View {
        using View::View;
        void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
        {
            ++draws;
            // Compares addresses, so a second context onto the same pixels would not pass for the
            // view's own.
            sawOwnContext = Graphics::GraphicsContext::CurrentContext().get() == &ctx;
        }
        int draws = 0;
        bool sawOwnContext = false;
    };
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 100, 100));
    auto probe = Make<CurrentProbe>(Foundation::MakeRect(10, 10, 50, 50));
    window->ContentView()->AddSubview(probe);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    // Draws at once instead of waiting for another pass. The test asks only for more than zero
    // draws, because the idle run before it may have drawn the probe already.
    window->Display();
    EXPECT_GT(probe->draws, 0);
    EXPECT_TRUE(probe->sawOwnContext);
    // The current context must be gone after the pass, or later drawing code would paint into a
    // view that has finished.
    EXPECT_EQ(Graphics::GraphicsContext::CurrentContext(), nullptr);
}

TEST_F(Views, ConvertPointsThroughFlippedAndScaledViews)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    auto plain = Make<View>(Foundation::MakeRect(100, 50, 200, 100));
    // In the window this frame covers x 110 to 210 and y 60 to 110: the offsets 100 + 10 and 50 +
    // 10 add up, and the height is 50. The flipped view's local origin is therefore at (110, 110).
    auto flipped = Make<FlippedView>(Foundation::MakeRect(10, 10, 100, 50));
    window->ContentView()->AddSubview(plain);
    plain->AddSubview(flipped);
    struct Case {
        Rect bounds;
        Point local, inWindow;
    };
    // The second case goes down 50 from y 110 and right 10 from x 110, giving (120, 60). In the
    // third, 200 units share 100 points, so local x 20 lies 10 points in, at 120. In the fourth,
    // the bounds' own origin is what lands on the top left corner.
    const Case cases[] = {
        {Foundation::MakeRect(0, 0, 100, 50), {0, 0}, {110, 110}},      // flipped: local origin at the top left
        {Foundation::MakeRect(0, 0, 100, 50), {10, 50}, {120, 60}},
        {Foundation::MakeRect(0, 0, 200, 100), {20, 0}, {120, 110}},    // scaled by one half
        {Foundation::MakeRect(-50, -25, 100, 50), {-50, -25}, {110, 110}}, // moved origin
    };
    for (const auto& c : cases) {
        flipped->SetBounds(c.bounds);
        // A null view stands for the window's coordinates, here and in the way back.
        const Point w = flipped->ConvertPointToView(c.local, nullptr);
        EXPECT_DOUBLE_EQ(w.x, c.inWindow.x);
        EXPECT_DOUBLE_EQ(w.y, c.inWindow.y);
        const Point back = flipped->ConvertPointFromView(w, nullptr);
        EXPECT_DOUBLE_EQ(back.x, c.local.x);
        EXPECT_DOUBLE_EQ(back.y, c.local.y);
    }
    // Between views through the window.
    flipped->SetBounds(Foundation::MakeRect(0, 0, 100, 50));
    // The flipped view's top left corner is 10 from plain's left and 10 + 50 = 60 from its bottom.
    const Point inPlain = plain->ConvertPointFromView({0, 0}, flipped.get());
    EXPECT_DOUBLE_EQ(inPlain.x, 10);
    EXPECT_DOUBLE_EQ(inPlain.y, 60);
}

TEST_F(Views, UnusableFramesConvertUnchangedDrawAndHitNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    window->MakeKeyAndOrderFront();
    std::vector<std::string> log;
    // Zero and negative widths, a NaN width, an infinite height and a NaN origin are each tried
    // alone, since a conversion would otherwise divide by or spread such values.
    for (const Rect& frame : {Foundation::MakeRect(10, 10, 0, 20), Foundation::MakeRect(10, 10, -5, 20),
                              Foundation::MakeRect(10, 10, nan, 20), Foundation::MakeRect(10, 10, 20, inf),
                              Foundation::MakeRect(nan, 10, 20, 20)}) {
        auto v = Make<DrawLog>(frame, "bad", log);
        window->ContentView()->AddSubview(v);
        // Even the usable part of the frame is left out: with the origin (10, 10) applied, the
        // point would have become (13, 14).
        const Point p = v->ConvertPointToView({3, 4}, window->ContentView().get());
        EXPECT_EQ(p, (Point{3, 4}));
        EXPECT_FALSE(window->ContentView()->HitTest({15, 15}) == v);
        window->Display();
        // Takes the view out again so that the next frame is tested with no leftover sibling.
        v->RemoveFromSuperview();
    }
    EXPECT_TRUE(log.empty());
    // NaN and huge points hit nothing.
    EXPECT_FALSE(window->ContentView()->HitTest({nan, 1}));
    // These coordinates are finite but far outside the range of any integer type, so they must be
    // rejected before any narrowing.
    EXPECT_FALSE(window->ContentView()->HitTest({1e300, -1e300}));
}

TEST_F(Views, HitTestingTakesTheTopmostVisibleView)
{
    auto root = Make<View>(Foundation::MakeRect(0, 0, 100, 100));
    auto below = Make<View>(Foundation::MakeRect(0, 0, 50, 50));
    auto above = Make<View>(Foundation::MakeRect(25, 25, 50, 50));
    root->AddSubview(below);
    root->AddSubview(above);
    // Both children cover (30, 30), one reaching from 0 to 50 and the other from 25 to 75. The
    // sibling added last lies on top and wins.
    EXPECT_EQ(root->HitTest({30, 30}), above);
    EXPECT_EQ(root->HitTest({10, 10}), below);
    // Hiding takes the view out of hit testing without removing it, so the same point now falls
    // through to the sibling below.
    above->SetHidden(true);
    EXPECT_EQ(root->HitTest({30, 30}), below);
    EXPECT_EQ(root->HitTest({90, 90}), root);
    EXPECT_FALSE(root->HitTest({100, 50})); // the far edge is outside
    // root is already the superview of below, so this would close a cycle in the tree; it has to
    // throw instead.
    EXPECT_THROW(below->AddSubview(root), ObjectError);
}

TEST_F(Views, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    auto parent = Make<View>(Foundation::MakeRect(0, 0, 100, 100));
    auto stretch = Make<View>(Foundation::MakeRect(10, 10, 80, 20));
    stretch->SetAutoresizingMask(kViewWidthSizable);
    auto pinnedRight = Make<View>(Foundation::MakeRect(70, 50, 20, 20));
    pinnedRight->SetAutoresizingMask(kViewMinXMargin | kViewMinYMargin);
    auto fixed = Make<View>(Foundation::MakeRect(5, 5, 5, 5));
    parent->AddSubview(stretch);
    parent->AddSubview(pinnedRight);
    parent->AddSubview(fixed);
    // The parent grows by 50 across and 20 up. The stretching view takes the 50 into its width, 80
    // to 130. The other one has flexible left and bottom margins, so its origin moves from (70,
    // 50) to (120, 70) at the same size. No mask means no change.
    parent->SetFrameSize({150, 120});
    EXPECT_EQ(stretch->Frame(), Foundation::MakeRect(10, 10, 130, 20));
    EXPECT_EQ(pinnedRight->Frame(), Foundation::MakeRect(120, 70, 20, 20));
    EXPECT_EQ(fixed->Frame(), Foundation::MakeRect(5, 5, 5, 5));
}

TEST_F(Views, DirtyRectanglesCoalesceAndDrawParentsFirstAtTheEndOfAPass)
{
    std::vector<std::string> log;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
    auto parent = Make<DrawLog>(Foundation::MakeRect(0, 0, 200, 100), "parent", log);
    auto child = Make<DrawLog>(Foundation::MakeRect(100, 0, 100, 100), "child", log);
    window->SetContentView(parent);
    parent->AddSubview(child);
    child->SetBoundsSize({50, 50}); // two points per unit
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    // Drops the first drawing of the new window, so that the log below holds just the pass caused
    // by the two requests.
    log.clear();
    child->SetNeedsDisplayInRect(Foundation::MakeRect(0, 0, 10, 10));
    // Doubled and moved by 100, the two requests are (100, 0, 20, 20) and (110, 10, 20, 20) in the
    // window. They overlap and become one rectangle of 30 by 30, which is 15 by 15 again in the
    // child's units.
    child->SetNeedsDisplayInRect(Foundation::MakeRect(5, 5, 10, 10));
    ASSERT_EQ(window->DirtyRects().size(), 1u);
    EXPECT_EQ(window->DirtyRects()[0], Foundation::MakeRect(100, 0, 30, 30));
    EXPECT_TRUE(log.empty()); // nothing drawn before the pass ends
    harness.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    EXPECT_EQ(child->lastDirty, Foundation::MakeRect(0, 0, 15, 15)); // in the child's bounds
    EXPECT_TRUE(window->DirtyRects().empty());
    // The squares are 2 wide and 5 apart, so none touch, and there are five more than the list may
    // hold. The list has to merge some, yet its union must still reach from 0 to the right edge of
    // the last square.
    for (int i = 0; i < int(kMaxDirtyRects) + 5; ++i)
        parent->SetNeedsDisplayInRect(Foundation::MakeRect(i * 5, 0, 2, 2));
    EXPECT_LE(window->DirtyRects().size(), kMaxDirtyRects);
    Rect all;
    for (const Rect& r : window->DirtyRects())
        all = Foundation::Union(all, r);
    EXPECT_EQ(all, Foundation::MakeRect(0, 0, (kMaxDirtyRects + 4) * 5 + 2, 2));
}

TEST_F(Views, FrameAndBoundsChangesPostNotices)
{
    auto v = Make<View>(Foundation::MakeRect(0, 0, 10, 10));
    std::vector<std::string> seen;
    auto token = Foundation::NotificationCenter::Default().AddObserver("", v, [&](const Foundation::Notification& n) { seen.push_back(n.name); });
    v->SetFrameOrigin({5, 5});
    v->SetBoundsOrigin({1, 1});
    // Silences the third change, so three changes leave two names in the list.
    v->SetPostsFrameChangedNotifications(false);
    v->SetFrameOrigin({6, 6});
    EXPECT_EQ(seen, (std::vector<std::string>{kViewFrameDidChangeNotification, kViewBoundsDidChangeNotification}));
    v->ScaleUnitSquareToSize({0, 1}); // unusable: ignored
    EXPECT_EQ(v->Bounds(), Foundation::MakeRect(1, 1, 10, 10));
}
