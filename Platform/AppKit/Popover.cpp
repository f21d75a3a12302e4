/*
 * Works out where a popover goes beside its anchor, builds a window around the content view there,
 * and takes that window apart again on closing. Requests to show, resize or close go through
 * PerformContainerChange holding only weak references, so their conditions are tested again when
 * the work runs. ShowNow and CloseNow do that work, while Detach swaps the window at once. The
 * flags m_shown, m_detached and m_closing decide which of these may act. A shared list of weak
 * pointers records the shown popovers, and the event handler walks a snapshot of it to find those
 * a click or Escape should close.
 */
#include "Platform/AppKit/Popover.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ContainerChanges.h"
#include "Platform/AppKit/InputLimits.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

namespace {
// Entries are weak, so being listed doesn't keep a popover alive. Expired ones stay until one of
// the list's users erases them.
std::vector<std::weak_ptr<Popover>>& Shown()
{
    static std::vector<std::weak_ptr<Popover>> shown;
    return shown;
}

RectEdge Opposite(RectEdge e)
{
    switch (e) {
    case RectEdge::MinX: return RectEdge::MaxX;
    case RectEdge::MaxX: return RectEdge::MinX;
    case RectEdge::MinY: return RectEdge::MaxY;
    case RectEdge::MaxY: return RectEdge::MinY;
    }
    return e;
}

bool Horizontal(RectEdge e) { return e == RectEdge::MinX || e == RectEdge::MaxX; }

// The popover's frame on the anchor's `edge`; the arrow is on the popover's opposite side.
Rect FrameOnEdge(Rect anchor, Size content, RectEdge edge)
{
    // The arrow's 10 points are added only across the edge. For an anchor at (100, 100) sized 40
    // by 20, content of 200 by 150 on MaxY gives a 200 by 160 frame at (20, 120): centred on x =
    // 120 and starting at the anchor's top.
    const double a = kPopoverArrowSize;
    const double w = content.width + (Horizontal(edge) ? a : 0), h = content.height + (Horizontal(edge) ? 0 : a);
    const double midX = anchor.origin.x + anchor.size.width / 2, midY = anchor.origin.y + anchor.size.height / 2;
    switch (edge) {
    case RectEdge::MaxY: return Foundation::MakeRect(std::round(midX - w / 2), anchor.MaxY(), w, h);
    case RectEdge::MinY: return Foundation::MakeRect(std::round(midX - w / 2), anchor.origin.y - h, w, h);
    case RectEdge::MaxX: return Foundation::MakeRect(anchor.MaxX(), std::round(midY - h / 2), w, h);
    case RectEdge::MinX: return Foundation::MakeRect(anchor.origin.x - w, std::round(midY - h / 2), w, h);
    }
    return {};
}

// Tests only the axis that leads away from the anchor. Overflow along the edge is no reason to
// flip, because ShowNow cures it by sliding the frame.
bool Fits(Rect f, Rect screen, RectEdge edge)
{
    return Horizontal(edge) ? f.origin.x >= screen.origin.x && f.MaxX() <= screen.MaxX()
                            : f.origin.y >= screen.origin.y && f.MaxY() <= screen.MaxY();
}

void Tell(Popover& p, const char* what, void (PopoverDelegate::*notice)(Popover&))
{
    // The locked pointer keeps the delegate alive until its notice returns, even if the notice
    // drops the last other reference.
    if (auto d = p.Delegate())
        Foundation::RunGuarded(what, [&] { ((*d).*notice)(p); });
}
} // namespace

PopoverWindow::PopoverWindow(Rect frame, const std::shared_ptr<Window>& parent) : Window(frame, kBorderlessWindowMask), m_parent(parent)
{
    SetLevel(kPopoverWindowLevel);
}

void Popover::Describe(ClassBuilder<Popover>& c)
{
    // The detached window's close button closes the popover.
    c.Method("windowWillClose:", [](Popover& p, const Value&) {
        // Detach makes the popover the delegate of its titled window, which is how this notice
        // arrives. The m_closing test stops a close already under way from starting again.
        if (p.m_detached && !p.m_closing)
            p.CloseNow(true);
    });
}

Popover::~Popover()
{
    // Only the window is cleaned up here. CloseNow can't be used, since shared_from_this no longer
    // works during destruction, so the delegate hears nothing.
    if (m_window) {
        m_window->OrderOut();
        Application::Shared()->RemoveWindow(*m_window);
    }
}

void Popover::SetContentViewController(const std::shared_ptr<ViewController>& vc) { m_content = vc; }

Size Popover::ContentSize() const
{
    // A size that was set wins as soon as both sides are positive. Otherwise the controller's view
    // decides.
    if (m_contentSize.width > 0 && m_contentSize.height > 0)
        return m_contentSize;
    if (auto vc = ContentViewController()) {
        const Size s = vc->GetView()->Frame().size;
        // NaN would pass through std::clamp unchanged, so a side that isn't finite becomes the
        // minimum. A view of 0 by 300 gives 1 by 300.
        auto side = [](double v) { return std::isfinite(v) ? std::clamp(v, kMinPopoverSide, kMaxPopoverSide) : kMinPopoverSide; };
        return {side(s.width), side(s.height)};
    }
    return {};
}

void Popover::SetContentSize(Size size)
{
    m_contentSize = {ClampedWithLog(size.width, kMinPopoverSide, kMaxPopoverSide, kMinPopoverSide, "popover: content width"),
                     ClampedWithLog(size.height, kMinPopoverSide, kMaxPopoverSide, kMinPopoverSide, "popover: content height")};
    // A shown popover is resized by showing it again from the stored rectangle and the preferred
    // edge, not the edge in use, so a flip is decided afresh for the new size. A detached window
    // is left alone.
    if (m_shown && !m_detached) {
        std::weak_ptr<Popover> weakSelf = std::static_pointer_cast<Popover>(shared_from_this());
        PerformContainerChange([weakSelf] {
            auto self = weakSelf.lock();
            auto view = self ? self->PositioningView() : nullptr;
            if (self && view && view->GetWindow() && self->m_shown && !self->m_detached)
                self->ShowNow(self->m_anchorRect, view, self->m_preferredEdge);
        });
    }
}

std::vector<std::shared_ptr<Popover>> Popover::ShownPopovers()
{
    // Returns strong references in a separate vector, so a caller can close popovers while looping
    // without disturbing the shared list or losing the one in hand.
    std::vector<std::shared_ptr<Popover>> out;
    std::erase_if(Shown(), [](const auto& w) { return w.expired(); });
    for (const auto& w : Shown())
        if (auto p = w.lock(); p && p->m_shown)
            out.push_back(p);
    return out;
}

bool Popover::ShowRelativeToRect(Rect rect, const std::shared_ptr<View>& view, RectEdge preferredEdge)
{
    if (!view || !view->GetWindow()) {
        Foundation::Log("popover: its anchor view is in no window; not shown\n");
        return false;
    }
    if (!ContentViewController()) {
        Foundation::Log("popover: no content view controller; not shown\n");
        return false;
    }
    std::weak_ptr<Popover> weakSelf = std::static_pointer_cast<Popover>(shared_from_this());
    std::weak_ptr<View> weakView = view;
    PerformContainerChange([weakSelf, weakView, rect, preferredEdge] {
        auto self = weakSelf.lock();
        auto v = weakView.lock();
        if (self && v && v->GetWindow())
            self->ShowNow(rect, v, preferredEdge);
    });
    // True means the request was accepted. The popover may appear later, or not at all if the view
    // or its window goes before the change runs.
    return true;
}

void Popover::ShowNow(Rect rect, const std::shared_ptr<View>& view, RectEdge preferredEdge)
{
    auto vc = ContentViewController();
    auto anchorWindow = view->GetWindow();
    if (!vc || !anchorWindow)
        return;
    auto self = std::static_pointer_cast<Popover>(shared_from_this());
    // Showing again while shown only moves the popover: the window is rebuilt, but the delegate's
    // show notices and the controller's appear calls are skipped.
    const bool reposition = m_shown;
    if (!reposition)
        Tell(*this, "popover delegate", &PopoverDelegate::WillShow);
    if (Foundation::IsEmpty(rect))
        rect = view->Bounds();
    // In a flipped view the y edges are the view's own.
    RectEdge edge = preferredEdge;
    if (view->IsFlipped() && !Horizontal(edge))
        edge = Opposite(edge);
    // Converting to a null view gives window coordinates, and adding the window's origin turns
    // them into screen coordinates, which the frame and the screen tests below use.
    Rect anchor = view->ConvertRectToView(rect, nullptr);
    anchor.origin.x += anchorWindow->Frame().origin.x;
    anchor.origin.y += anchorWindow->Frame().origin.y;
    const Size content = ContentSize();
    const auto screens = Application::Shared()->Screens();
    // With no screens known, a huge area around the origin stands in, so ordinary positions
    // neither flip nor slide. Otherwise the first screen is the fallback when none meets the
    // anchor's window.
    Rect screen = screens.empty() ? Foundation::MakeRect(-1e6, -1e6, 2e6, 2e6) : screens.front().visibleFrame;
    for (const auto& s : screens)
        if (Foundation::Intersects(s.frame, anchorWindow->Frame())) {
            screen = s.visibleFrame;
            break;
        }
    Rect frame = FrameOnEdge(anchor, content, edge);
    if (!Fits(frame, screen, edge)) {
        const Rect flipped = FrameOnEdge(anchor, content, Opposite(edge));
        // Flips only if the opposite side really has room. When neither side fits, the preferred
        // edge stays.
        if (Fits(flipped, screen, Opposite(edge))) {
            edge = Opposite(edge);
            frame = flipped;
        }
    }
    // Slid along the edge to stay on the screen; the arrow keeps pointing at the anchor.
    if (Horizontal(edge))
        frame.origin.y = std::clamp(frame.origin.y, screen.origin.y, std::max(screen.origin.y, screen.MaxY() - frame.size.height));
    else
        frame.origin.x = std::clamp(frame.origin.x, screen.origin.x, std::max(screen.origin.x, screen.MaxX() - frame.size.width));
    m_edge = edge;
    // Measured from the final frame, after sliding. On a screen spanning x 0 to 1000, a 220 wide
    // popover for an anchor centred at 950 would start at 840, slides to 780, and gets its arrow
    // at 170 instead of 110.
    const double arrowAt = Horizontal(edge) ? anchor.origin.y + anchor.size.height / 2 - frame.origin.y
                                            : anchor.origin.x + anchor.size.width / 2 - frame.origin.x;
    auto popoverWindow = Make<PopoverWindow>(frame, anchorWindow);
    popoverWindow->m_popover = self;
    auto frameView = Make<PopoverFrameView>(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height), self);
    frameView->SetArrow(Opposite(edge), std::round(arrowAt));
    if (m_window && !m_detached) {
        m_window->OrderOut();
        Application::Shared()->RemoveWindow(*m_window);
    }
    m_window = popoverWindow;
    m_window->SetContentView(frameView);
    auto contentView = vc->GetView();
    // The frame view's arrow edge must already be set, because ContentRect leaves out the strip on
    // that side.
    contentView->SetFrame(frameView->ContentRect());
    frameView->AddSubview(contentView);
    m_anchorView = view;
    m_anchorWindow = anchorWindow;
    m_anchorRect = rect;
    m_preferredEdge = preferredEdge;
    m_detached = false;
    m_shown = true;
    // Drops this popover's earlier entry before adding it, so a reposition can't list it twice.
    std::erase_if(Shown(), [&](const auto& w) { return w.expired() || w.lock() == self; });
    Shown().push_back(self);
    // The anchor's window closing takes the popover with it.
    std::weak_ptr<Popover> weakSelf = self;
    m_anchorClosing = Foundation::NotificationCenter::Default().AddObserver(
        kWindowWillCloseNotification, anchorWindow, [weakSelf](const Foundation::Notification&) {
            if (auto p = weakSelf.lock(); p && p->m_shown && !p->m_detached)
                p->Close();
        });
    if (!reposition)
        vc->ViewWillAppear();
    m_window->OrderFront();
    if (!reposition)
        vc->ViewDidAppear();
    if (!reposition)
        Tell(*this, "popover delegate", &PopoverDelegate::DidShow);
}

bool Popover::PerformClose()
{
    if (!m_shown)
        return false;
    // Starts as true, so a popover without a delegate may close. Detach starts from false and
    // needs an explicit yes.
    bool allowed = true;
    if (auto d = Delegate())
        Foundation::RunGuarded("popover delegate", [&] { allowed = d->ShouldClose(*this); });
    if (!allowed)
        return false;
    Close();
    return true;
}

void Popover::Close()
{
    std::weak_ptr<Popover> weakSelf = std::static_pointer_cast<Popover>(shared_from_this());
    PerformContainerChange([weakSelf] {
        if (auto self = weakSelf.lock(); self && self->m_shown)
            self->CloseNow(true);
    });
}

void Popover::CloseNow(bool notify)
{
    // WillClose runs while m_shown is still true, so m_closing is what stops a handler that closes
    // the popover from re-entering here.
    if (!m_shown || m_closing)
        return;
    m_closing = true;
    // Keeps the popover alive to the end, even if a notice or the window's removal releases the
    // last outside reference.
    auto keep = shared_from_this();
    if (notify)
        Tell(*this, "popover delegate", &PopoverDelegate::WillClose);
    auto vc = ContentViewController();
    if (vc)
        vc->ViewWillDisappear();
    if (auto window = std::move(m_window)) {
        // The delegate is cleared before the window goes, so its closing isn't reported back to
        // this popover.
        if (m_detached)
            window->SetDelegate(nullptr);
        // The keyboard goes back to the window the popover came from.
        const bool wasKey = window->IsKeyWindow();
        // Key status is read before this call, while the window is still on screen. A detached
        // window doesn't hand the keyboard back.
        window->OrderOut();
        if (auto anchor = AnchorWindow(); wasKey && !m_detached && anchor && anchor->IsVisible())
            anchor->MakeKeyWindow();
        Application::Shared()->RemoveWindow(*window);
        // The content view belongs to the controller, so it is taken out of the window and can be
        // shown again later.
        if (vc && vc->IsViewLoaded())
            vc->GetView()->RemoveFromSuperview();
        window->SetContentView(nullptr);
    }
    m_shown = false;
    m_detached = false;
    m_anchorClosing.Cancel();
    std::erase_if(Shown(), [&](const auto& w) { return w.expired() || w.lock().get() == this; });
    if (vc)
        vc->ViewDidDisappear();
    // Cleared before DidClose, when m_shown is already false, so the delegate can ask for a new
    // show from that notice.
    m_closing = false;
    if (notify)
        Tell(*this, "popover delegate", &PopoverDelegate::DidClose);
}

void Popover::ContentGone()
{
    // Its view controller went while shown: gone quietly.
    if (m_shown)
        CloseNow(false);
}

bool Popover::Detach()
{
    if (!m_shown || m_detached)
        return false;
    bool allowed = false;
    if (auto d = Delegate())
        Foundation::RunGuarded("popover delegate", [&] { allowed = d->ShouldDetach(*this); });
    auto vc = ContentViewController();
    if (!allowed || !vc)
        return false;
    const Rect old = m_window->Frame();
    auto content = vc->GetView();
    // Uses the content's own size, so the titled window has no space for the arrow.
    const Size size = content->Frame().size;
    auto window = Make<Window>(Foundation::MakeRect(old.origin.x, old.origin.y, size.width, size.height), kTitledWindowMask | kClosableWindowMask);
    window->SetTitle(vc->Title());
    m_window->OrderOut();
    Application::Shared()->RemoveWindow(*m_window);
    content->RemoveFromSuperview();
    window->SetContentView(content);
    // Makes the close button reach the windowWillClose: method registered in Describe.
    window->SetDelegate(shared_from_this());
    m_window = window;
    // m_shown stays true: a detached popover still counts as shown, but outside clicks, Escape and
    // the anchor window's closing no longer close it.
    m_detached = true;
    m_window->MakeKeyAndOrderFront();
    Tell(*this, "popover delegate", &PopoverDelegate::DidDetach);
    return true;
}

// ---- The frame view ----

Rect PopoverFrameView::ContentRect() const
{
    // m_edge is the side the arrow is on. A 200 by 160 frame with the arrow on MinY gives content
    // at (0, 10) sized 200 by 150. The Min cases also move the origin, then fall through to share
    // the shrinking.
    Rect r = Bounds();
    const double a = kPopoverArrowSize;
    switch (m_edge) {
    case RectEdge::MinX: r.origin.x += a; [[fallthrough]];
    case RectEdge::MaxX: r.size.width -= a; break;
    case RectEdge::MinY: r.origin.y += a; [[fallthrough]];
    case RectEdge::MaxY: r.size.height -= a; break;
    }
    r.size.width = std::max(0.0, r.size.width);
    r.size.height = std::max(0.0, r.size.height);
    return r;
}

void PopoverFrameView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    Theme::DrawPopoverFrame(ctx, Bounds(), m_edge, m_arrowAt, kPopoverArrowSize);
}

// The controller is held weakly, so its disappearance is noticed here, at the next layout, rather
// than at the moment it goes.
void PopoverFrameView::Layout()
{
    auto popover = m_popover.lock();
    if (popover && popover->m_shown && !popover->ContentViewController())
        popover->ContentGone();
}

void PopoverFrameView::MouseDown(const Event& e)
{
    m_down = e.locationInWindow;
    m_detachTried = false;
}

void PopoverFrameView::MouseDragged(const Event& e)
{
    const double dx = e.locationInWindow.x - m_down.x, dy = e.locationInWindow.y - m_down.y;
    // The distance is measured in a straight line: a move of 5 and 5 is about 7.1 and too short, 6
    // and 6 is about 8.5 and enough.
    if (m_detachTried || std::hypot(dx, dy) < kPopoverDetachDistance)
        return;
    // Set before asking, so a refusal isn't followed by another question on each further movement.
    // The next press allows a new try.
    m_detachTried = true;
    if (auto popover = m_popover.lock())
        popover->Detach();
}

// ---- Closing by events ----

bool PopoversHandleEvent(Window& window, const Event& e)
{
    const bool press = e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown || e.type == EventType::OtherMouseDown;
    const bool escape = e.type == EventType::KeyDown && e.keyCode == KeyCode::kEscape;
    if (!press && !escape)
        return false;
    bool used = false;
    for (const auto& p : Popover::ShownPopovers()) {
        if (p->IsDetached() || p->Behavior() == PopoverBehavior::ApplicationDefined)
            continue;
        const bool inPopover = p->GetWindow().get() == &window;
        auto anchorWindow = p->AnchorWindow();
        if (escape) {
            // The loop goes on after a close, so one Escape can close several popovers tied to
            // this window. It counts as used only if a delegate didn't refuse.
            if ((inPopover || anchorWindow.get() == &window) && p->PerformClose())
                used = true;
            continue;
        }
        if (inPopover)
            continue;
        // A click in another popover shown from this one leaves this one open.
        bool inChild = false;
        for (const auto& other : Popover::ShownPopovers())
            if (other->GetWindow().get() == &window && other->AnchorWindow() == p->GetWindow())
                inChild = true;
        if (inChild)
            continue;
        // Transient popovers close on a press in any other window, semi-transient ones only on a
        // press in the anchor's window. A press never sets `used`, so the click that closes a
        // popover still reaches its target.
        if (p->Behavior() == PopoverBehavior::Transient || anchorWindow.get() == &window)
            p->PerformClose();
    }
    return used;
}

} // namespace QorPlatform::AppKit
