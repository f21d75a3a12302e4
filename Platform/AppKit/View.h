#pragma once
// Views: a frame in the superview, bounds in the view's own coordinates (origin, size and
// so scale), subviews drawn after their parent, hit testing, conversions, tracking areas
// and cursor rectangles. Dirty rectangles coalesce per window and are drawn at the end
// of a run-loop pass into the window's backing store.
#include "Platform/AppKit/Responder.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class GraphicsContext;
struct AffineMatrix;
} // namespace QorPlatform::Graphics

namespace QorPlatform::AppKit {

class Cursor;
class ViewController;
class Window;

inline constexpr const char* kViewFrameDidChangeNotification = "ViewFrameDidChangeNotification";
inline constexpr const char* kViewBoundsDidChangeNotification = "ViewBoundsDidChangeNotification";

enum AutoresizingMask : unsigned {
    kViewNotSizable = 0, kViewMinXMargin = 1, kViewWidthSizable = 2, kViewMaxXMargin = 4,
    kViewMinYMargin = 8, kViewHeightSizable = 16, kViewMaxYMargin = 32
};

enum TrackingAreaOptions : unsigned {
    kTrackingMouseEnteredAndExited = 0x01, kTrackingMouseMoved = 0x02, kTrackingCursorUpdate = 0x04,
    kTrackingActiveWhenFirstResponder = 0x10, kTrackingActiveInKeyWindow = 0x20, kTrackingActiveInActiveApp = 0x40,
    kTrackingActiveAlways = 0x80, kTrackingAssumeInside = 0x100, kTrackingInVisibleRect = 0x200,
    kTrackingEnabledDuringMouseDrag = 0x400
};

class TrackingArea : public Object {
    QOR_OBJECT(TrackingArea, Object)
public:
    TrackingArea(Rect rect, unsigned options, const std::shared_ptr<Responder>& owner, Value userInfo = {})
        : m_rect(rect), m_options(options), m_owner(owner), m_userInfo(std::move(userInfo)), m_inside(options & kTrackingAssumeInside)
    {
    }
    Rect GetRect() const { return m_rect; }
    unsigned Options() const { return m_options; }
    std::shared_ptr<Responder> Owner() const { return m_owner.lock(); }
    const Value& UserInfo() const { return m_userInfo; }

private:
    friend class Window;
    Rect m_rect;
    unsigned m_options;
    std::weak_ptr<Responder> m_owner;
    Value m_userInfo;
    bool m_inside;
};

// Work that runs off the main thread (an assistant's processing block) marks its thread
// for as long as one of these lives; in debug builds a view changed or drawn there throws
// ViewAccessError, so such work is caught touching the user interface.
class ForbidViewAccessOnThisThread {
public:
    ForbidViewAccessOnThisThread();
    ~ForbidViewAccessOnThisThread();
    ForbidViewAccessOnThisThread(const ForbidViewAccessOnThisThread&) = delete;
    ForbidViewAccessOnThisThread& operator=(const ForbidViewAccessOnThisThread&) = delete;

private:
    bool m_was;
};
struct ViewAccessError : ObjectError {
    using ObjectError::ObjectError;
};
// Throws ViewAccessError on a marked thread (debug builds only).
void CheckViewAccess(const char* what);

class View : public Responder {
    QOR_OBJECT(View, Responder)
public:
    static void Describe(ClassBuilder<View>& c);
    explicit View(Rect frame = {});
    ~View() override;

    Rect Frame() const { return m_frame; }
    void SetFrame(Rect frame);
    void SetFrameOrigin(Point origin) { SetFrame(Rect{origin, m_frame.size}); }
    void SetFrameSize(Size size) { SetFrame(Rect{m_frame.origin, size}); }
    Rect Bounds() const { return m_bounds; }
    void SetBounds(Rect bounds);
    void SetBoundsOrigin(Point origin) { SetBounds(Rect{origin, m_bounds.size}); }
    void SetBoundsSize(Size size) { SetBounds(Rect{m_bounds.origin, size}); }
    // Scales the bounds so that one unit becomes `size` of the current units.
    void ScaleUnitSquareToSize(Size size);
    virtual bool IsFlipped() const { return false; }
    virtual bool IsOpaque() const { return false; }

    std::shared_ptr<View> Superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& Subviews() const { return m_subviews; }
    void AddSubview(const std::shared_ptr<View>& view);
    void RemoveFromSuperview();
    std::shared_ptr<Window> GetWindow() const { return m_window.lock(); }
    bool IsDescendantOf(const View& other) const;

    // Null `view` is the window's base coordinates. Unusable frames or bounds on the way
    // leave points unchanged.
    Point ConvertPointToView(Point p, const View* view) const;
    Point ConvertPointFromView(Point p, const View* view) const;
    Rect ConvertRectToView(Rect r, const View* view) const;
    Rect ConvertRectFromView(Rect r, const View* view) const;
    // The part of the bounds not clipped by the superviews.
    Rect VisibleRect() const;
    // The deepest visible view under a point of the superview's coordinates.
    virtual std::shared_ptr<View> HitTest(Point inSuperview);

    // The view and its subviews are composited at this opacity (0 ... 1).
    double AlphaValue() const { return m_alpha; }
    void SetAlphaValue(double alpha);
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden);
    bool IsHiddenOrHasHiddenAncestor() const;
    unsigned GetAutoresizingMask() const { return m_autoresizing; }
    void SetAutoresizingMask(unsigned mask) { m_autoresizing = mask; }
    void SetAutoresizesSubviews(bool on) { m_autoresizesSubviews = on; }
    virtual void ResizeSubviewsWithOldSize(Size old);
    virtual void ResizeWithOldSuperviewSize(Size old);

    virtual int64_t Tag() const { return m_tag; }
    void SetTag(int64_t tag) { m_tag = tag; }
    const std::string& Identifier() const { return m_identifier; }
    void SetIdentifier(std::string id) { m_identifier = std::move(id); }
    const std::string& ToolTip() const { return m_toolTip; }
    void SetToolTip(std::string tip) { Foundation::SetObserved(*this, "toolTip", m_toolTip, std::move(tip)); }
    const std::string& HelpIdentifier() const { return m_helpIdentifier; }
    void SetHelpIdentifier(std::string id) { m_helpIdentifier = std::move(id); }
    std::shared_ptr<View> ViewWithTag(int64_t tag);
    std::shared_ptr<View> ViewWithIdentifier(const std::string& id);

    void SetPostsFrameChangedNotifications(bool on) { m_postsFrame = on; }
    void SetPostsBoundsChangedNotifications(bool on) { m_postsBounds = on; }

    // Hooks around moves between windows and superviews.
    virtual void ViewWillMoveToWindow(const std::shared_ptr<Window>&) {}
    virtual void ViewDidMoveToWindow() {}
    virtual void ViewWillMoveToSuperview(const std::shared_ptr<View>&) {}
    virtual void ViewDidMoveToSuperview() {}

    // The layout pass: runs for every window before it draws, parents first.
    bool NeedsLayout() const { return m_needsLayout; }
    void SetNeedsLayout(bool on = true);
    // Places the subviews; called by the pass when layout is needed.
    virtual void Layout() {}
    void LayoutSubtreeIfNeeded();

    void SetNeedsDisplay(bool on = true);
    // In bounds coordinates.
    void SetNeedsDisplayInRect(Rect rect);
    // In bounds coordinates, clipped to `dirty`; parents draw first.
    virtual void DrawRect(const Rect& dirty, Graphics::GraphicsContext& context);
    // Printing: a view that knows its pages answers their range (first page, count) and
    // each page's rectangle in bounds coordinates; others are tiled by the paper.
    virtual bool KnowsPageRange(int64_t& /*first*/, int64_t& /*count*/) { return false; }
    virtual Rect RectForPage(int64_t /*page*/) { return Bounds(); }
    // After the page is drawn, in the page's coordinates (points, the paper's size).
    virtual void DrawPageBorder(Size /*paper*/, Graphics::GraphicsContext&) {}

    void AddTrackingArea(const std::shared_ptr<TrackingArea>& area) { m_trackingAreas.push_back(area); }
    void RemoveTrackingArea(const std::shared_ptr<TrackingArea>& area);
    const std::vector<std::shared_ptr<TrackingArea>>& TrackingAreas() const { return m_trackingAreas; }
    virtual void UpdateTrackingAreas() {}
    // Cursor rectangles in bounds coordinates, rebuilt by ResetCursorRects.
    void AddCursorRect(Rect rect, std::shared_ptr<Cursor> cursor) { m_cursorRects.push_back({rect, std::move(cursor)}); }
    void DiscardCursorRects() { m_cursorRects.clear(); }
    virtual void ResetCursorRects() {}

    void SetMenu(std::shared_ptr<Menu> menu) { m_menu = std::move(menu); }
    virtual std::shared_ptr<Menu> MenuForEvent(const Event&) { return m_menu; }
    virtual bool AcceptsFirstMouse(const Event&) const { return false; }
    // Whether a click makes the view first responder (when it accepts that at all).
    // Buttons say no: a click runs their action and leaves the focus, and so an edit in
    // progress, where it was.
    virtual bool BecomesFirstResponderOnClick() const { return true; }
    std::shared_ptr<View> NextKeyView() const { return m_nextKeyView.lock(); }
    void SetNextKeyView(const std::shared_ptr<View>& v) { m_nextKeyView = v; }

    // The view controller comes after its view in the responder chain.
    std::shared_ptr<Responder> NextResponder() const override;
    std::shared_ptr<ViewController> GetViewController() const { return m_viewController.lock(); }
    void SetViewController(const std::shared_ptr<ViewController>& vc) { m_viewController = vc; }

    // Local (bounds) coordinates to the superview's; nothing when unusable.
    bool LocalToSuperview(Graphics::AffineMatrix& m) const;

private:
    friend class Window;
    void SetWindowRecursively(const std::shared_ptr<Window>& window);
    bool ToSuperview(Point& p) const;
    bool FromSuperview(Point& p) const;
    bool FlipsAgainstParent() const;

    Rect m_frame, m_bounds;
    std::weak_ptr<View> m_superview;
    std::weak_ptr<Window> m_window;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::weak_ptr<ViewController> m_viewController;
    std::weak_ptr<View> m_nextKeyView;
    bool m_needsLayout = false;
    double m_alpha = 1;
    bool m_hidden = false, m_postsFrame = true, m_postsBounds = true, m_autoresizesSubviews = true;
    unsigned m_autoresizing = kViewNotSizable;
    int64_t m_tag = 0;
    std::string m_identifier, m_toolTip, m_helpIdentifier;
    std::vector<std::shared_ptr<TrackingArea>> m_trackingAreas;
    struct CursorRect {
        Rect rect;
        std::shared_ptr<Cursor> cursor;
    };
    std::vector<CursorRect> m_cursorRects;
    std::shared_ptr<Menu> m_menu;
};

} // namespace QorPlatform::AppKit
