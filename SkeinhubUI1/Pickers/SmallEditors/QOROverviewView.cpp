/*
 * Draws a scaled-down canvas with its viewport frame and turns mouse drags into scroll distances
 * in canvas units. The view knows nothing of the content: drawing and dragging go to the shared
 * registry, which passes them to the live delegates together with the view's context pointer.
 * Adding or removing a delegate changes a counter that the overviews observe, and so makes them
 * redraw. During a drag the view compares its viewport before and after the delegates have run, to
 * learn how far the scroll really went.
 */
#include "SkeinhubUI1/Pickers/SmallEditors/QOROverviewView.h"

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <mutex>
#include <set>

using namespace QorPlatform;
using Foundation::Point;
using Foundation::Rect;
using Foundation::Size;
using Graphics::AffineMatrix;

// ---- the registry ----

struct QOROverviewViewDelegates::Impl {
    // By identity; the order of arrival is kept beside it for the snapshot.
    std::set<std::weak_ptr<Foundation::Object>, std::owner_less<>> held;
    // Must hold the same entries as `held`. One left here alone could be listed twice after a new
    // add; one left in the set alone would be refused on a new add and never listed.
    std::vector<std::weak_ptr<Foundation::Object>> order;

    void Prune()
    {
        std::erase_if(order, [this](const std::weak_ptr<Foundation::Object>& w) {
            if (!w.expired())
                return false;
            // An expired weak pointer still finds its entry, because owner_less compares the owner
            // and not the object.
            held.erase(w);
            return true;
        });
    }
};

void QOROverviewViewDelegates::Describe(Foundation::ClassBuilder<QOROverviewViewDelegates>& c)
{
    c.Property("incrementingState", [](const QOROverviewViewDelegates& d) { return int64_t(d.incrementingState()); });
}

std::shared_ptr<QOROverviewViewDelegates> QOROverviewViewDelegates::sharedDelegates()
{
    static std::once_flag once;
    static std::shared_ptr<QOROverviewViewDelegates> shared;
    std::call_once(once, [] { shared = Foundation::Make<QOROverviewViewDelegates>(); });
    return shared;
}

QOROverviewViewDelegates::QOROverviewViewDelegates() : pImpl(new Impl) {}

QOROverviewViewDelegates::~QOROverviewViewDelegates() { delete pImpl; }

// The change object is a named local, so the increment falls within its lifetime. After 4294967295
// comes 0, which still differs from the value before, and the overviews need no more than that.
void QOROverviewViewDelegates::Bump()
{
    Foundation::KeyValueChange change(*this, "incrementingState");
    ++m_incrementingState; // unsigned: wraps
}

void QOROverviewViewDelegates::addDelegate(const std::shared_ptr<Foundation::Object>& delegate)
{
    pImpl->Prune();
    // A second add of the same object fails to insert and keeps its first place in the order. The
    // counter below is raised even then, and for null too.
    if (delegate && pImpl->held.insert(delegate).second)
        pImpl->order.push_back(delegate);
    Bump();
}

void QOROverviewViewDelegates::removeDelegate(const std::shared_ptr<Foundation::Object>& delegate)
{
    // Weak pointers have no equality operator; two that are neither before the other have the same
    // owner.
    if (delegate && pImpl->held.erase(delegate))
        std::erase_if(pImpl->order, [&](const std::weak_ptr<Foundation::Object>& w) { return !w.owner_before(delegate) && !delegate.owner_before(w); });
    pImpl->Prune();
    Bump();
}

// The result holds strong references in a list of its own, so during a round of calls a delegate
// can add or remove entries, itself included, without upsetting the loop or being destroyed in the
// middle of it.
std::vector<std::shared_ptr<Foundation::Object>> QOROverviewViewDelegates::delegates() const
{
    std::vector<std::shared_ptr<Foundation::Object>> live;
    for (const auto& w : pImpl->order)
        if (auto d = w.lock())
            live.push_back(std::move(d));
    return live;
}

// Any object can be registered; those that do not implement the delegate interface are passed over
// here and in the drag below.
void QOROverviewViewDelegates::drawOverviewWndForView(QOROverviewView& view, void* context, float drawScale,
                                                      Graphics::GraphicsContext& ctx)
{
    for (const auto& d : delegates())
        if (auto* delegate = dynamic_cast<QOROverviewViewDelegate*>(d.get()))
            delegate->drawOverviewWndForView(view, context, drawScale, ctx);
}

void QOROverviewViewDelegates::implementDragForView(QOROverviewView& view, void* context, Size dragSize)
{
    for (const auto& d : delegates())
        if (auto* delegate = dynamic_cast<QOROverviewViewDelegate*>(d.get()))
            delegate->implementDragForView(view, context, dragSize);
}

// ---- the view ----

namespace {

Point Centre(const Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

// Leaves out the matrix's translation, because a distance has no position.
Size ApplyToSize(const AffineMatrix& m, Size s) { return {m.a * s.width + m.c * s.height, m.b * s.width + m.d * s.height}; }

} // namespace

void QOROverviewView::Describe(Foundation::ClassBuilder<QOROverviewView>&) {}

// With the margin on both sides this runs from -2000 to 2000 across and from -1950 to 1950 down,
// centred on the origin.
Rect QOROverviewView::DefaultCanvas()
{
    constexpr double kMargin = 200;
    return Foundation::MakeRect(-1800 - kMargin, -1750 - kMargin, 3600 + 2 * kMargin, 3500 + 2 * kMargin);
}

Rect QOROverviewView::DefaultViewport() { return Foundation::MakeRect(-200, -200, 400, 400); }

QOROverviewView::QOROverviewView(Rect frame) : View(frame), m_canvas(DefaultCanvas()), m_viewport(DefaultViewport())
{
    // Every overview redraws when a delegate comes or goes.
    m_registryObserver = Foundation::Observe(QOROverviewViewDelegates::sharedDelegates(), "incrementingState", 0,
                                             [this](const Foundation::ObservedChange&) { bump(); });
}

// Width and height must not be zero, because transform divides by them.
void QOROverviewView::setCanvas(Rect r)
{
    m_canvas = r;
    SetNeedsDisplay();
}

void QOROverviewView::setViewport(Rect r)
{
    m_viewport = r;
    SetNeedsDisplay();
}

void QOROverviewView::setContext(void* context)
{
    m_context = context;
    SetNeedsDisplay();
}

// The comparison keeps an owner that goes away late from clearing a context which another one has
// set since.
void QOROverviewView::nilContextIfMe(void* context)
{
    if (context == m_context)
        setContext(nullptr);
}

// In a view of 240 by 240 the inset leaves 236, and the default canvas of 4000 by 3900 gives
// min(0.059, 0.0605) = 0.059. The centres are then laid on each other: the canvas's left edge at
// -2000 lands at 120 - 118 = 2, exactly on the inset.
AffineMatrix QOROverviewView::transform(float& scale) const
{
    const Rect b = Bounds();
    const double w = b.size.width - 2 * kInset, h = b.size.height - 2 * kInset;
    scale = float(std::min(w / m_canvas.size.width, h / m_canvas.size.height));
    // Read back from the float, so that the matrix uses exactly the scale the caller is given.
    const double s = scale;
    const Point bc = Centre(b), cc = Centre(m_canvas);
    return AffineMatrix{s, 0, 0, s, bc.x - s * cc.x, bc.y - s * cc.y};
}

Point QOROverviewView::pointFromEvent(const AppKit::Event& e) const { return ConvertPointFromView(e.locationInWindow, nullptr); }

void QOROverviewView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    ctx.SaveState();
    ctx.FillRect(Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height},
                 AppKit::Theme::WindowBackground(), Graphics::CompositingOperation::SourceOver);
    // Without a context just the background is painted, and the state saved above must be restored
    // on this way out too.
    if (!m_context) {
        ctx.RestoreState();
        return;
    }
    float s = 1;
    const AffineMatrix t = transform(s);
    ctx.ConcatTransform(t);
    // The delegates draw before the viewport frame, so the frame lies on top of their content.
    QOROverviewViewDelegates::sharedDelegates()->drawOverviewWndForView(*this, m_context, s, ctx);
    auto viewport = Graphics::BezierPath::WithRect(m_viewport.origin.x, m_viewport.origin.y, m_viewport.size.width,
                                                   m_viewport.size.height);
    viewport.SetLineWidth(1.0 / s); // one point on the screen
    ctx.Stroke(viewport, Graphics::Color{0, 0, 0, 1});
    ctx.RestoreState();

    // The canvas transform is gone after the restore, so this border is in view coordinates and
    // needs no scaled line width.
    ctx.SaveState();
    const Rect b = Bounds();
    auto frame = Graphics::BezierPath::WithRect(b.origin.x, b.origin.y, b.size.width, b.size.height);
    frame.SetLineWidth(1);
    ctx.Stroke(frame, Graphics::Color{0, 0, 0, 1});
    ctx.RestoreState();
}

void QOROverviewView::MouseDown(const AppKit::Event& e) { m_ptDown = pointFromEvent(e); }

// At a scale of 0.059 a mouse movement of 5.9 points asks for 100 canvas units. If the viewport
// moves by just 60, m_ptDown advances by 3.54 points, and the other 2.36 are part of the next
// event's distance.
void QOROverviewView::MouseDragged(const AppKit::Event& e)
{
    const Point p = pointFromEvent(e);
    float s = 1;
    const AffineMatrix t = transform(s);
    const Size d = ApplyToSize(t.Inverted(), {p.x - m_ptDown.x, p.y - m_ptDown.y});
    const Point c0 = Centre(m_viewport);
    // The viewport must be updated during this call. If a delegate did it later, the movement
    // would be measured as zero and the same distance would be asked for again.
    QOROverviewViewDelegates::sharedDelegates()->implementDragForView(*this, m_context, d);
    const Point c1 = Centre(m_viewport);
    // Only what the viewport really moved: at the main view's scroll limit the mouse's
    // extra movement stays owed.
    const Size moved = ApplyToSize(t, {c1.x - c0.x, c1.y - c0.y});
    m_ptDown.x += moved.width;
    m_ptDown.y += moved.height;
}

// ---- the view controller ----

namespace {

// The overview sits in a plain container and grows with it in both directions; the container is
// what the controller gets as its view.
void BuildOverview(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 240, 240));
    auto overview = ctx.Make<QOROverviewView>(Foundation::MakeRect(0, 0, 240, 240));
    overview->SetIdentifier("overviewView");
    overview->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(overview);
    ctx.Connect("overviewView", overview);
    ctx.Connect("view", view);
}

} // namespace

void RegisterOverviewLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QOROverviewVC::kLayoutName, BuildOverview}}); });
}

// The outlet's name must be the one that BuildOverview connects.
void QOROverviewVC::Describe(Foundation::ClassBuilder<QOROverviewVC>& c) { c.Outlet("overviewView", &QOROverviewVC::m_overviewView); }

QOROverviewVC::QOROverviewVC() : ViewController(kLayoutName) { RegisterOverviewLayout(); }
