#pragma once
// Popovers: a view controller's view shown beside a rectangle of a view, on a preferred
// edge, or on the opposite one when the screen has no room there. A borderless window of
// the model, above and belonging to the anchor's window, with an arrow toward the
// anchor drawn by the theme. Behaviours: application-defined (closed by code),
// transient (closed by a click anywhere outside it, or Escape) and semi-transient
// (closed by a click in the anchor's window, or Escape). The delegate hears the showing
// and closing, may refuse a close, and may let the user drag the popover off into a
// window of its own. A show or close begun inside a notice of another change waits until
// that change has finished.
//
// The caller keeps the content view controller (the popover holds it weakly); when it
// goes while shown the popover closes without further notices.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <memory>

namespace QorPlatform::AppKit {

class Popover;

enum class PopoverBehavior { ApplicationDefined, Transient, Semitransient };
using RectEdge = Theme::ArrowEdge;

constexpr int kPopoverWindowLevel = 101;
constexpr double kPopoverArrowSize = 10;
// Content sizes are clamped to this range of points.
constexpr double kMinPopoverSide = 1, kMaxPopoverSide = 8192;
// A drag of the popover's border this far detaches it, where allowed.
constexpr double kPopoverDetachDistance = 8;

class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual void WillShow(Popover&) {}
    virtual void DidShow(Popover&) {}
    virtual bool ShouldClose(Popover&) { return true; }
    virtual void WillClose(Popover&) {}
    virtual void DidClose(Popover&) {}
    virtual bool ShouldDetach(Popover&) { return false; }
    virtual void DidDetach(Popover&) {}
};

// The popover's window: borderless, floating above the window it belongs to.
class PopoverWindow : public Window {
    QOR_OBJECT(PopoverWindow, Window)
public:
    PopoverWindow(Rect frame, const std::shared_ptr<Window>& parent);
    // The window of the anchor; backends show the popover as its top-level child.
    std::shared_ptr<Window> ParentWindow() const { return m_parent.lock(); }
    std::shared_ptr<Popover> GetPopover() const { return m_popover.lock(); }
    bool CanBecomeMainWindow() const override { return false; }

private:
    friend class Popover;
    std::weak_ptr<Window> m_parent;
    std::weak_ptr<Popover> m_popover;
};

class Popover : public Object {
    QOR_OBJECT(Popover, Object)
public:
    static void Describe(ClassBuilder<Popover>& c);
    Popover() = default;
    ~Popover() override;

    std::shared_ptr<ViewController> ContentViewController() const { return m_content.lock(); }
    void SetContentViewController(const std::shared_ptr<ViewController>& vc);
    // The view controller's view size unless set; clamped with a log line. A shown
    // popover takes its new size in place.
    Size ContentSize() const;
    void SetContentSize(Size size);
    PopoverBehavior Behavior() const { return m_behavior; }
    void SetBehavior(PopoverBehavior b) { m_behavior = b; }
    void SetDelegate(const std::shared_ptr<PopoverDelegate>& d) { m_delegate = d; }
    std::shared_ptr<PopoverDelegate> Delegate() const { return m_delegate.lock(); }

    // `rect` in the view's bounds (empty: the whole bounds); false, with a log line, when
    // the view has no window or there is no content.
    bool ShowRelativeToRect(Rect rect, const std::shared_ptr<View>& view, RectEdge preferredEdge);
    bool IsShown() const { return m_shown; }
    bool IsDetached() const { return m_detached; }
    // The edge of the anchor the popover shows on (after a flip).
    RectEdge ActualEdge() const { return m_edge; }
    std::shared_ptr<Window> GetWindow() const { return m_window; }
    std::shared_ptr<View> PositioningView() const { return m_anchorView.lock(); }
    std::shared_ptr<Window> AnchorWindow() const { return m_anchorWindow.lock(); }
    // Asks the delegate first; false when refused or not shown.
    bool PerformClose();
    // Closes without asking.
    void Close();
    // Into a titled window of its own, where the delegate allows; false otherwise.
    bool Detach();

    // The popovers that show now.
    static std::vector<std::shared_ptr<Popover>> ShownPopovers();

private:
    friend class PopoverFrameView;
    void ShowNow(Rect rect, const std::shared_ptr<View>& view, RectEdge preferredEdge);
    void CloseNow(bool notify);
    void ContentGone();
    std::weak_ptr<ViewController> m_content;
    Size m_contentSize{};
    PopoverBehavior m_behavior = PopoverBehavior::ApplicationDefined;
    std::weak_ptr<PopoverDelegate> m_delegate;
    std::weak_ptr<View> m_anchorView;
    std::weak_ptr<Window> m_anchorWindow;
    Rect m_anchorRect{};
    RectEdge m_preferredEdge = RectEdge::MaxY;
    std::shared_ptr<Window> m_window;
    RectEdge m_edge = RectEdge::MaxY;
    bool m_shown = false, m_detached = false, m_closing = false;
    Foundation::NotificationCenter::Token m_anchorClosing;
};

// Draws the box and arrow and holds the content view inside them.
class PopoverFrameView : public View {
    QOR_OBJECT(PopoverFrameView, View)
public:
    PopoverFrameView(Rect frame, const std::shared_ptr<Popover>& popover) : View(frame), m_popover(popover) {}
    void SetArrow(RectEdge edge, double at) { m_edge = edge, m_arrowAt = at; }
    RectEdge ArrowEdge() const { return m_edge; }
    double ArrowPosition() const { return m_arrowAt; }
    // Where the content goes, in bounds coordinates.
    Rect ContentRect() const;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    void Layout() override;
    void MouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;

private:
    std::weak_ptr<Popover> m_popover;
    RectEdge m_edge = RectEdge::MinY;
    double m_arrowAt = 0;
    Point m_down{};
    bool m_detachTried = false;
};

// Follows each event of every window (called by Window before it handles it): closes
// transient and semi-transient popovers. True when the event was used up (an Escape
// that closed one).
bool PopoversHandleEvent(Window& window, const Event& e);

} // namespace QorPlatform::AppKit
