/*
 * Keeps the tree of views and turns its geometry into window coordinates and redraw requests. A
 * frame is stated in the superview's coordinates and bounds in the view's own; one pair of point
 * mappings between them carries conversion, hit testing and clipping. Parents hold their subviews
 * strongly, while links to the superview and window are weak and are set and cleared together when
 * a view is added or removed. Changes to geometry or visibility mark the affected area, which
 * reaches the window only if the view is attached, shown and of usable size.
 */
#include "Platform/AppKit/View.h"

#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/AffineMatrix.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

using Foundation::KeyValueChange;
using Foundation::NotificationCenter;

namespace {
// One flag for each thread, so forbidding access on a worker leaves the main thread free to use
// views.
thread_local bool t_viewAccessForbidden = false;
}

// The former value is kept so that scopes can nest: leaving an inner one restores true, and only
// the outermost returns the flag to false.
ForbidViewAccessOnThisThread::ForbidViewAccessOnThisThread() : m_was(t_viewAccessForbidden) { t_viewAccessForbidden = true; }
ForbidViewAccessOnThisThread::~ForbidViewAccessOnThisThread() { t_viewAccessForbidden = m_was; }

// Throws only in builds without NDEBUG; with NDEBUG the body is empty, which is why the parameter
// may go unused.
void CheckViewAccess([[maybe_unused]] const char* what)
{
#ifndef NDEBUG
    if (t_viewAccessForbidden)
        throw ViewAccessError(std::string(what) + " off the main thread, in work that may touch no view");
#endif
}

void View::Describe(ClassBuilder<View>& c)
{
    // The keys here are the same strings the setters pass when they announce a change, so renaming
    // one means renaming both.
    c.Property("frame", &View::Frame, &View::SetFrame)
        .Property("bounds", &View::Bounds, &View::SetBounds)
        .Property("hidden", &View::IsHidden, &View::SetHidden)
        .Property("alphaValue", &View::AlphaValue, &View::SetAlphaValue)
        .Property("toolTip", &View::ToolTip, &View::SetToolTip)
        .Property("tag", &View::Tag, &View::SetTag)
        .Property("identifier", &View::Identifier, &View::SetIdentifier)
        .Binding("hidden")
        .Binding("toolTip");
}

View::View(Rect frame) : m_frame(frame), m_bounds{{0, 0}, frame.size} {}

View::~View() = default;

// A view without a superview is compared with unflipped coordinates, which makes the root space
// one where y grows upward.
bool View::FlipsAgainstParent() const
{
    const auto parent = Superview();
    return IsFlipped() != (parent ? parent->IsFlipped() : false);
}

// Maps p in place, or returns false and leaves it untouched if frame or bounds are unusable. With
// frame origin (10, 20), size 100 x 50 and bounds 200 x 100 from zero, the scale is 2, so (50, 40)
// becomes (35, 40), or (35, 50) when the orientations differ and y is measured down from MaxY.
bool View::ToSuperview(Point& p) const
{
    if (!Foundation::IsUsable(m_frame) || !Foundation::IsUsable(m_bounds))
        return false;
    const double sx = m_bounds.size.width / m_frame.size.width, sy = m_bounds.size.height / m_frame.size.height;
    const double x = m_frame.origin.x + (p.x - m_bounds.origin.x) / sx;
    const double dy = (p.y - m_bounds.origin.y) / sy;
    p = {x, FlipsAgainstParent() ? m_frame.MaxY() - dy : m_frame.origin.y + dy};
    return true;
}

// The inverse of ToSuperview, with the same refusal of unusable rectangles; a change to one needs
// the matching change in the other.
bool View::FromSuperview(Point& p) const
{
    if (!Foundation::IsUsable(m_frame) || !Foundation::IsUsable(m_bounds))
        return false;
    const double sx = m_bounds.size.width / m_frame.size.width, sy = m_bounds.size.height / m_frame.size.height;
    const double x = m_bounds.origin.x + (p.x - m_frame.origin.x) * sx;
    const double dy = FlipsAgainstParent() ? m_frame.MaxY() - p.y : p.y - m_frame.origin.y;
    p = {x, m_bounds.origin.y + dy * sy};
    return true;
}

// The same mapping as ToSuperview in matrix form, for whole drawings instead of single points. The
// translation absorbs the bounds origin, and the negative y scale mirrors about the frame.
bool View::LocalToSuperview(Graphics::AffineMatrix& m) const
{
    if (!Foundation::IsUsable(m_frame) || !Foundation::IsUsable(m_bounds))
        return false;
    const double ix = m_frame.size.width / m_bounds.size.width, iy = m_frame.size.height / m_bounds.size.height;
    if (FlipsAgainstParent())
        m = {ix, 0, 0, -iy, m_frame.origin.x - m_bounds.origin.x * ix, m_frame.MaxY() + m_bounds.origin.y * iy};
    else
        m = {ix, 0, 0, iy, m_frame.origin.x - m_bounds.origin.x * ix, m_frame.origin.y - m_bounds.origin.y * iy};
    return true;
}

Point View::ConvertPointToView(Point p, const View* view) const
{
    // Climbs to the root space, then lets the target view walk down from there; a null target
    // means root coordinates. A view with unusable geometry leaves the point as it is and the
    // climb goes on.
    for (const View* v = this; v; v = v->m_superview.lock().get())
        v->ToSuperview(p);
    return view ? view->ConvertPointFromView(p, nullptr) : p;
}

Point View::ConvertPointFromView(Point p, const View* view) const
{
    // The point is first brought to root coordinates. Passing null here and in ConvertPointToView
    // is what ends the calls between the two.
    if (view)
        p = view->ConvertPointToView(p, nullptr);
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->m_superview.lock().get())
        chain.push_back(v);
    // The chain was gathered from this view outward, but the mappings must run from the outermost
    // ancestor inward, hence the reverse walk.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->FromSuperview(p);
    return p;
}

namespace {
Rect FromCorners(Point a, Point b)
{
    // A flip between the two spaces swaps top and bottom, so the corners are put in order again:
    // (10, 70) and (30, 50) give origin (10, 50) and size 20 x 20.
    return Foundation::MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
} // namespace

Rect View::ConvertRectToView(Rect r, const View* view) const
{
    return FromCorners(ConvertPointToView(r.origin, view), ConvertPointToView({r.MaxX(), r.MaxY()}, view));
}

Rect View::ConvertRectFromView(Rect r, const View* view) const
{
    return FromCorners(ConvertPointFromView(r.origin, view), ConvertPointFromView({r.MaxX(), r.MaxY()}, view));
}

Rect View::VisibleRect() const
{
    // Clipping is done in root coordinates, the one space shared with all ancestors, and the
    // result is converted back. Hidden state plays no part.
    Rect inWindow = ConvertRectToView(m_bounds, nullptr);
    for (auto a = Superview(); a; a = a->Superview())
        inWindow = Foundation::Intersection(inWindow, a->ConvertRectToView(a->Bounds(), nullptr));
    if (Foundation::IsEmpty(inWindow))
        return {};
    return ConvertRectFromView(inWindow, nullptr);
}

// Takes a point in the superview's coordinates. Since the frame is tested before the subviews, a
// subview reaching outside its parent cannot be hit there, and hiding a view takes its whole
// subtree out.
std::shared_ptr<View> View::HitTest(Point inSuperview)
{
    if (m_hidden || !Foundation::Contains(m_frame, inSuperview))
        return nullptr;
    Point local = inSuperview;
    if (!FromSuperview(local))
        return nullptr;
    // Later subviews lie in front, so the search starts at the end of the list; the view itself
    // answers only if no subview does.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it)
        if (auto hit = (*it)->HitTest(local))
            return hit;
    return std::static_pointer_cast<View>(shared_from_this());
}

void View::SetFrame(Rect frame)
{
    const Rect old = m_frame;
    // Marks the old area while the old frame still applies; the second call below marks the new
    // one.
    SetNeedsDisplay();
    {
        // The inner block ends this change once frame and bounds agree, before subviews resize and
        // the notification is posted. A frame going from 100 to 200 wide takes bounds of 50 to
        // 100, so the scale of one half stays.
        KeyValueChange change(*this, "frame");
        m_frame = frame;
        // The bounds keep their scale.
        if (Foundation::IsUsable(old.size) && Foundation::IsUsable(m_bounds.size) && Foundation::IsUsable(frame.size))
            m_bounds.size = {frame.size.width * m_bounds.size.width / old.size.width,
                             frame.size.height * m_bounds.size.height / old.size.height};
        else
            m_bounds.size = frame.size;
    }
    // A pure move skips this, as subview frames are relative to this view.
    if (m_autoresizesSubviews && !(old.size == frame.size))
        ResizeSubviewsWithOldSize(old.size);
    SetNeedsDisplay();
    if (m_postsFrame)
        NotificationCenter::Default().Post(kViewFrameDidChangeNotification, shared_from_this());
}

void View::SetBounds(Rect bounds)
{
    {
        KeyValueChange change(*this, "bounds");
        m_bounds = bounds;
    }
    // One call is enough here: the bounds always fill the unchanged frame, so old and new content
    // cover the same area.
    SetNeedsDisplay();
    if (m_postsBounds)
        NotificationCenter::Default().Post(kViewBoundsDidChangeNotification, shared_from_this());
}

void View::ScaleUnitSquareToSize(Size size)
{
    if (!Foundation::IsUsable(size))
        return;
    // Dividing the bounds enlarges the content: size (2, 2) turns bounds of 100 x 100 into 50 x 50
    // over the same frame.
    SetBounds(Foundation::MakeRect(m_bounds.origin.x / size.width, m_bounds.origin.y / size.height,
                                   m_bounds.size.width / size.width, m_bounds.size.height / size.height));
}

void View::AddSubview(const std::shared_ptr<View>& view)
{
    CheckViewAccess("View::AddSubview");
    // Refusing an ancestor as well as the view itself keeps the tree free of cycles, on which the
    // loops up the superviews depend to end.
    if (!view || view.get() == this || IsDescendantOf(*view))
        throw ObjectError("a view cannot contain itself");
    // Adding a view again to its present parent therefore moves it to the front.
    if (view->Superview())
        view->RemoveFromSuperview();
    auto self = std::static_pointer_cast<View>(shared_from_this());
    view->ViewWillMoveToSuperview(self);
    m_subviews.push_back(view);
    view->m_superview = self;
    // The superview link is set first, so window callbacks already see the view in its new place.
    // Marking for display comes last because it needs both links.
    view->SetWindowRecursively(GetWindow());
    view->ViewDidMoveToSuperview();
    view->SetNeedsDisplay();
}

void View::RemoveFromSuperview()
{
    CheckViewAccess("View::RemoveFromSuperview");
    auto parent = Superview();
    if (!parent)
        return;
    // Must come before detaching, since without a window nothing is marked.
    SetNeedsDisplay();
    // Keeps the view alive through the rest of the method, as the parent's list may hold the last
    // other reference.
    auto self = std::static_pointer_cast<View>(shared_from_this());
    // If the first responder sits in the departing subtree, the window takes over the role, so
    // keys do not go to a detached view.
    if (auto w = GetWindow()) {
        auto first = std::dynamic_pointer_cast<View>(w->FirstResponder());
        if (first && (first == self || first->IsDescendantOf(*this)))
            w->m_firstResponder = w;
    }
    ViewWillMoveToSuperview(nullptr);
    auto& list = parent->m_subviews;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    m_superview.reset();
    SetWindowRecursively(nullptr);
    ViewDidMoveToSuperview();
}

bool View::IsDescendantOf(const View& other) const
{
    // The walk starts at the view itself, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->m_superview.lock().get())
        if (v == &other)
            return true;
    return false;
}

void View::SetWindowRecursively(const std::shared_ptr<Window>& window)
{
    // Callbacks run only on a real change of window, but the walk below continues into the
    // subviews either way.
    if (m_window.lock() != window) {
        ViewWillMoveToWindow(window);
        m_window = window;
        ViewDidMoveToWindow();
        if (window)
            window->InvalidateCursorRects();
    }
    for (const auto& v : m_subviews)
        v->SetWindowRecursively(window);
}

void View::SetHidden(bool hidden)
{
    // A hidden view cannot mark itself, so hiding marks the area before the flag changes and
    // showing marks it after.
    if (hidden)
        SetNeedsDisplay();
    {
        KeyValueChange change(*this, "hidden");
        m_hidden = hidden;
    }
    if (!hidden)
        SetNeedsDisplay();
}

void View::SetAlphaValue(double alpha)
{
    // Values are clamped to 0 to 1, and NaN or infinity becomes fully opaque.
    Foundation::SetObserved(*this, "alphaValue", m_alpha, std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0);
    SetNeedsDisplay();
}

bool View::IsHiddenOrHasHiddenAncestor() const
{
    for (const View* v = this; v; v = v->m_superview.lock().get())
        if (v->m_hidden)
            return true;
    return false;
}

void View::ResizeSubviewsWithOldSize(Size old)
{
    // Walks a copy, so a resize that adds or removes subviews does not upset the loop.
    for (const auto& v : std::vector(m_subviews))
        v->ResizeWithOldSuperviewSize(old);
}

namespace {
// Shares the change of the parent's side among the flexible parts, in proportion to them.
void Distribute(double delta, bool minFlex, bool sizeFlex, bool maxFlex, double& origin, double& size, double oldParent)
{
    // Margin before, size and margin after. Origin 50 and size 100 in a parent of 200 leave 50
    // after; with size and the last margin flexible, a growth of 30 is split 100 to 50, so the
    // size gains 20.
    const double parts[3] = {minFlex ? origin : 0, sizeFlex ? size : 0, maxFlex ? oldParent - origin - size : 0};
    const int count = int(minFlex) + int(sizeFlex) + int(maxFlex);
    if (count == 0 || !std::isfinite(delta))
        return;
    double total = 0;
    for (double p : parts)
        total += std::max(p, 0.0);
    auto share = [&](int i, bool flex) {
        if (!flex)
            return 0.0;
        // When the flexible parts are all zero or less there is no proportion to follow, so they
        // share equally.
        return total > 0 ? delta * std::max(parts[i], 0.0) / total : delta / count;
    };
    // The share of the far margin needs no step of its own: it is what remains once origin and
    // size are set.
    const double growMin = share(0, minFlex), growSize = share(1, sizeFlex);
    origin += growMin;
    size = std::max(0.0, size + growSize);
}
} // namespace

void View::ResizeWithOldSuperviewSize(Size old)
{
    auto parent = Superview();
    if (!parent || m_autoresizing == kViewNotSizable)
        return;
    Rect f = m_frame;
    // The parent's frame already has its new size here, so the difference from old is the growth
    // to share out.
    Distribute(parent->Frame().size.width - old.width, m_autoresizing & kViewMinXMargin, m_autoresizing & kViewWidthSizable,
               m_autoresizing & kViewMaxXMargin, f.origin.x, f.size.width, old.width);
    Distribute(parent->Frame().size.height - old.height, m_autoresizing & kViewMinYMargin, m_autoresizing & kViewHeightSizable,
               m_autoresizing & kViewMaxYMargin, f.origin.y, f.size.height, old.height);
    SetFrame(f);
}

std::shared_ptr<View> View::ViewWithTag(int64_t tag)
{
    // Depth first with the view itself before its subviews, so among equal tags the first in that
    // order wins.
    if (Tag() == tag)
        return std::static_pointer_cast<View>(shared_from_this());
    for (const auto& v : m_subviews)
        if (auto found = v->ViewWithTag(tag))
            return found;
    return nullptr;
}

std::shared_ptr<View> View::ViewWithIdentifier(const std::string& id)
{
    if (m_identifier == id)
        return std::static_pointer_cast<View>(shared_from_this());
    for (const auto& v : m_subviews)
        if (auto found = v->ViewWithIdentifier(id))
            return found;
    return nullptr;
}

void View::SetNeedsLayout(bool on)
{
    m_needsLayout = on;
    // The window is told only when layout is requested; clearing the flag on a view leaves the
    // window's pending mark alone.
    if (auto w = GetWindow(); w && on)
        w->m_layoutPending = true;
}

void View::LayoutSubtreeIfNeeded()
{
    if (m_needsLayout) {
        // Cleared before Layout runs, so a request made during it survives for the next pass.
        // Parents go before children, so a child marked by its parent's layout is still served in
        // this pass.
        m_needsLayout = false;
        Layout();
    }
    // A copy: a layout may add or remove subviews.
    const auto children = m_subviews;
    for (const auto& child : children)
        child->LayoutSubtreeIfNeeded();
}

void View::SetNeedsDisplay(bool on)
{
    // Passing false does nothing; areas already marked stay marked.
    if (on)
        SetNeedsDisplayInRect(m_bounds);
}

void View::SetNeedsDisplayInRect(Rect rect)
{
    CheckViewAccess("View::SetNeedsDisplayInRect");
    auto window = GetWindow();
    if (!window || !Foundation::IsUsable(m_frame) || !Foundation::IsUsable(m_bounds) || IsHiddenOrHasHiddenAncestor())
        return;
    // Clipped to the view's own bounds before conversion, so a view cannot invalidate its
    // neighbours with an oversized rectangle.
    const Rect r = Foundation::Intersection(rect, m_bounds);
    if (!Foundation::IsEmpty(r))
        window->InvalidateRect(ConvertRectToView(r, nullptr));
}

void View::DrawRect(const Rect&, Graphics::GraphicsContext&) {}

void View::RemoveTrackingArea(const std::shared_ptr<TrackingArea>& area)
{
    m_trackingAreas.erase(std::remove(m_trackingAreas.begin(), m_trackingAreas.end(), area), m_trackingAreas.end());
}

std::shared_ptr<Responder> View::NextResponder() const
{
    // The view controller comes ahead of an explicitly set responder, then the superview, and last
    // the window, which is null for a detached view.
    if (auto vc = m_viewController.lock())
        return vc;
    if (auto explicitNext = Responder::NextResponder())
        return explicitNext;
    if (auto parent = Superview())
        return parent;
    return GetWindow();
}

} // namespace QorPlatform::AppKit
