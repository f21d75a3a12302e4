/*
 * Shows one small text window once the mouse has rested on a spot for the delay. Window events
 * enter through ToolTipsHandleEvent, which looks up the spot under the pointer and starts a
 * one-shot timer; when it fires, Show fetches the text and opens the window. HideToolTip cancels
 * both the timer and the window. All of this shares a single State, so at most one tip is pending
 * or showing in the whole program. The rectangles themselves hang on their view as an attachment.
 */
#include "Platform/AppKit/ToolTip.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"

#include <cmath>
#include <vector>

namespace QorPlatform::AppKit {

namespace {

// The owner is held weakly: a rectangle does not keep it alive, and once it is gone the text stays
// empty and no tip shows.
struct ToolTipRect {
    int64_t tag;
    Rect rect;
    std::weak_ptr<ToolTipOwner> owner;
    Value userData;
};
// Tags start at 1 because a Spot uses tag 0 for the view's own text. Removing a rectangle does not
// free its tag for reuse.
struct ToolTipRects {
    std::vector<ToolTipRect> rects;
    int64_t nextTag = 1;
};

ToolTipRects* RectsOf(View& view, bool make)
{
    // The slot is a reference into the view, so assigning to it stores the new record there. With
    // `make` false a view without rectangles gives null.
    auto& slot = view.Attachment("toolTipRects");
    if (!slot && make)
        slot = std::make_shared<ToolTipRects>();
    return static_cast<ToolTipRects*>(slot.get());
}

// What the mouse rests on: a view and one of its rectangles (tag 0: the view's own tip).
struct Spot {
    std::weak_ptr<View> view;
    int64_t tag = 0;
    Rect inWindow;
    // An expired view locks to null, so it cannot equal a spot just found on a live view.
    bool operator==(const Spot& o) const { return view.lock() == o.view.lock() && tag == o.tag; }
};

struct State {
    std::weak_ptr<Window> window;
    std::optional<Spot> spot;
    Point mouse;
    std::shared_ptr<Foundation::Timer> timer;
    std::shared_ptr<Window> tipWindow;
    std::string text;
};

State& Tips()
{
    static State state;
    return state;
}

std::optional<Spot> SpotAt(Window& window, Point inWindow)
{
    auto content = window.ContentView();
    if (!content)
        return std::nullopt;
    // Walks from the deepest view outwards, so a child without a tip shows its parent's. In one
    // view the rectangles come before its own text, and the first added wins where they overlap.
    for (auto v = content->HitTest(inWindow); v; v = v->Superview()) {
        const Point local = v->ConvertPointFromView(inWindow, nullptr);
        if (ToolTipRects* r = RectsOf(*v, false)) {
            for (const ToolTipRect& t : r->rects)
                if (Foundation::Contains(t.rect, local))
                    return Spot{v, t.tag, v->ConvertRectToView(t.rect, nullptr)};
        }
        if (!v->ToolTip().empty())
            return Spot{v, 0, v->ConvertRectToView(v->Bounds(), nullptr)};
    }
    return std::nullopt;
}

double Delay()
{
    if (auto app = Application::Shared(); app && app->Defaults()) {
        const Value v = app->Defaults()->ObjectForKey(kInitialToolTipDelayKey);
        // Milliseconds to seconds: 500 gives 0.5, and 90000 is capped at 60. A negative,
        // non-finite or non-numeric value falls back to the default.
        if (v.IsNumber() && std::isfinite(v.AsDouble()) && v.AsDouble() >= 0)
            return std::min(v.AsDouble(), 60'000.0) / 1000;
    }
    return kDefaultToolTipDelay;
}

void Show()
{
    State& s = Tips();
    auto window = s.window.lock();
    auto view = s.spot ? s.spot->view.lock() : nullptr;
    if (!window || !view)
        return;
    std::string text;
    if (s.spot->tag == 0) {
        text = view->ToolTip();
    } else if (ToolTipRects* r = RectsOf(*view, false)) {
        for (const ToolTipRect& t : r->rects)
            if (t.tag == s.spot->tag)
                if (auto owner = t.owner.lock())
                    text = owner->StringForToolTip(*view, t.tag, view->ConvertPointFromView(s.mouse, nullptr), t.userData);
    }
    // The spot stays recorded, so the owner is not asked again while the mouse remains inside it.
    if (text.empty())
        return;
    const Size size = ToolTipView::SizeForText(text);
    // Below and right of the pointer, as the desktop places tips.
    const Rect frame = window->Frame();
    // Y grows upwards. With the window at (100, 200), the mouse at (50, 80) and a height of 20,
    // the origin is (158, 244), which puts the tip's top 16 below the pointer.
    const Rect tip = Foundation::MakeRect(std::round(frame.origin.x + s.mouse.x + 8), std::round(frame.origin.y + s.mouse.y - size.height - 16),
                                          size.width, size.height);
    s.tipWindow = Make<Window>(tip, kBorderlessWindowMask);
    s.tipWindow->SetLevel(kToolTipWindowLevel);
    s.tipWindow->SetContentView(Make<ToolTipView>(Foundation::MakeRect(0, 0, size.width, size.height), text));
    s.tipWindow->OrderFront();
    s.text = std::move(text);
}

} // namespace

int64_t AddToolTipRect(View& view, Rect rect, const std::shared_ptr<ToolTipOwner>& owner, Value userData)
{
    ToolTipRects* r = RectsOf(view, true);
    const int64_t tag = r->nextTag++;
    r->rects.push_back({tag, rect, owner, std::move(userData)});
    return tag;
}

void RemoveToolTip(View& view, int64_t tag)
{
    if (ToolTipRects* r = RectsOf(view, false))
        std::erase_if(r->rects, [&](const ToolTipRect& t) { return t.tag == tag; });
}

void RemoveAllToolTips(View& view) { view.Attachment("toolTipRects").reset(); }

void HideToolTip()
{
    State& s = Tips();
    if (s.timer)
        s.timer->Invalidate();
    s.timer.reset();
    if (s.tipWindow)
        s.tipWindow->Close();
    // The spot is kept: after a call from elsewhere, moving within the same spot does not bring
    // the tip back.
    s.tipWindow.reset();
    s.text.clear();
}

std::string VisibleToolTip() { return Tips().text; }
std::shared_ptr<Window> ToolTipWindow() { return Tips().tipWindow; }

void ToolTipsHandleEvent(Window& window, const Event& e)
{
    // Otherwise a tip under the pointer would count as a new spot and hide itself.
    if (window.Level() == kToolTipWindowLevel)
        return;
    State& s = Tips();
    switch (e.type) {
    case EventType::MouseMoved:
    case EventType::MouseEntered: {
        auto spot = SpotAt(window, e.locationInWindow);
        const bool same = spot && s.spot && *spot == *s.spot && s.window.lock().get() == &window;
        // Updated even within the same spot, so the tip opens where the pointer is when the timer
        // fires.
        s.mouse = e.locationInWindow;
        if (same)
            return; // resting inside the same tip: a showing tip stays, a pending one keeps its time
        HideToolTip();
        s.spot = spot;
        s.window = std::static_pointer_cast<Window>(window.shared_from_this());
        if (spot)
            s.timer = Foundation::Timer::Scheduled(Delay(), false, [](Foundation::Timer&) { Show(); });
        return;
    }
    case EventType::MouseExited:
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
    case EventType::OtherMouseDown:
    case EventType::KeyDown:
    case EventType::ScrollWheel:
        HideToolTip();
        // Forgetting the spot makes the next move start a full new delay, even at the same place.
        s.spot.reset();
        return;
    default: return;
    }
}

Size ToolTipView::SizeForText(const std::string& text)
{
    // Wraps at 300 points and rounds up before padding: 120.3 wide becomes 121 + 8 = 129.
    const Size t = Theme::MeasureText(text, TextStyle{Theme::kFontFamily, Theme::kSmallFontSize}, 300);
    return {std::ceil(t.width) + 2 * kPadding, std::ceil(t.height) + 2 * kPadding};
}

void ToolTipView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx) { Theme::DrawToolTip(ctx, Bounds(), m_text); }

} // namespace QorPlatform::AppKit
