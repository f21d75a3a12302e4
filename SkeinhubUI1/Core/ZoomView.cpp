/*
 * Computes and applies the zoom of a document view as the ratio of its frame to its bounds. ZoomBy
 * and ScaleForZoomFitWithPadding choose a size for both and finish in SetBounds, which leads
 * through ZoomDidChange to a post for the buddy views. The stored mode decides how
 * SuperviewFrameDidChange restores the zoom after a resize, and two counters keep a view from
 * posting while it applies a buddy's record. CommonInit needs a view already owned by a shared
 * pointer, and the superview observers come after it.
 */
#include "SkeinhubUI1/Core/ZoomView.h"

#include "Platform/AppKit/ScrollView.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include <algorithm>
#include <cmath>

using QorPlatform::AppKit::ClipView;
using QorPlatform::AppKit::ScrollView;
using QorPlatform::Foundation::Notification;
using QorPlatform::Foundation::NotificationCenter;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;
using QorPlatform::Graphics::AffineMatrix;

namespace {

// An absolute difference of sizes, while the next tolerance is relative to the zoom: at zoom 2 it
// allows 0.0002.
constexpr double kFitTolerance = 1e-6;
constexpr double kZoomSetTolerance = 1e-4;
constexpr float kRealSizePercent = 100;

QorPlatform::Foundation::Point Middle(const QorPlatform::Foundation::Rect& r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// A document side: 0 for nothing usable, at most the largest side.
double DocumentSide(double side) { return side > 0 ? std::min(side, QORZoomView::kMaxDocumentSide) : 0; }

// Counts up while alive, down when the scope ends (also while unwinding).
class Depth {
public:
    explicit Depth(int& counter) : m_counter(counter) { ++m_counter; }
    ~Depth() { --m_counter; }
    // A copy would count down a second time without having counted up.
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    int& m_counter;
};

QorPlatform::Foundation::Rect Moved(QorPlatform::Foundation::Rect r, double dx, double dy)
{
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

// Refuses NaN, infinity, zero and negative values, none of which can serve as a zoom or a divisor.
bool UsableFactor(float f) { return std::isfinite(f) && f > 0; }

} // namespace

void QORZoomView::Describe(QorPlatform::Foundation::ClassBuilder<QORZoomView>& c)
{
    using Z = QORZoomView;
    // The lambda picks the one-argument overload, so setting documentSize through the property
    // also fits the document again. currentZoom has no setter; zoom changes go through the
    // methods.
    c.Property("documentSize", &Z::DocumentSize, [](Z& z, Size s) { z.SetDocumentSize(s); })
        .Property("zoomMin", &Z::ZoomMin, &Z::SetZoomMin)
        .Property("zoomMax", &Z::ZoomMax, &Z::SetZoomMax)
        .Property("defaultZoomClickIn", &Z::DefaultZoomClickIn, &Z::SetDefaultZoomClickIn)
        .Property("defaultZoomClickOut", &Z::DefaultZoomClickOut, &Z::SetDefaultZoomClickOut)
        .Property("zoomViewMode", [](const Z& z) { return int64_t(z.GetZoomViewMode()); },
                  [](Z& z, int64_t mode) { z.SetZoomViewMode(uint64_t(mode)); })
        .Property("zoomBuddyIdentifier", [](const Z& z) { return z.ZoomBuddyIdentifier(); },
                  [](Z& z, std::string id) { z.SetZoomBuddyIdentifier(std::move(id)); })
        .Property("currentZoom", [](const Z& z) { return z.CurrentZoom(); })
        .Action("zoomInWithDefault:", [](Z& z, const std::shared_ptr<Object>&) { z.ZoomInWithDefault(); })
        .Action("zoomOutWithDefault:", [](Z& z, const std::shared_ptr<Object>&) { z.ZoomOutWithDefault(); })
        .Action("zoomFit:", [](Z& z, const std::shared_ptr<Object>&) { z.ZoomFit(); })
        .Action("zoomFitOrRealScale:", [](Z& z, const std::shared_ptr<Object>&) { z.ZoomFitOrRealScale(); });
}

// CommonInit cannot be called from here, since shared_from_this needs an owning shared pointer
// that does not exist yet. The real size is a default until SetupSuperviewStuff reads the current
// setting.
QORZoomView::QORZoomView(Rect frame) : View(frame), m_realSize(QORConfigureSettingsBase::kDefaultRealSize) {}

QORZoomView::~QORZoomView() = default;

void QORZoomView::CommonInit()
{
    // Make, ViewDidMoveToWindow and AwakeFromLayout can each get here. Running the rest again
    // would put limits, click steps, document size and mode back to their defaults.
    if (m_commonInitDone)
        return;
    m_commonInitDone = true;
    // The callback holds the view weakly, so that the subscription does not keep the view alive.
    std::weak_ptr<QORZoomView> weak = std::static_pointer_cast<QORZoomView>(shared_from_this());
    m_buddyObservation = NotificationCenter::Default().AddObserver(kBuddyChangeNotification, nullptr,
                                                                   [weak](const Notification& note) {
                                                                       if (auto self = weak.lock())
                                                                           self->BuddyZoomChanged(note);
                                                                   });
    m_superviewFrameDidChangeCount = 0;
    m_documentSize = {kDefaultDocumentWidth, kDefaultDocumentHeight};
    // Until a superview is known the view's own frame stands for the area that shows;
    // SuperviewFrameDidChange replaces it.
    m_validSuperFrameSize = Frame().size;
    m_zoomMin = kDefaultZoomMin;
    m_zoomMax = kDefaultZoomMax;
    m_defaultZoomClickIn = kDefaultZoomClickIn;
    m_defaultZoomClickOut = kDefaultZoomClickOut;
    m_zoomViewMode = kZoomFit;
    ScaleForZoomFit();
    if (m_zoomViewMode == kZoomFit)
        ZoomFit();
}

// ---- zoom and fit ----

float QORZoomView::CurrentZoom() const
{
    // A frame 800 wide over bounds 400 wide is a zoom of 2. Only widths are compared, so both
    // sides must be scaled alike.
    const double frameWidth = Frame().size.width, boundsWidth = Bounds().size.width;
    const double zoom = frameWidth / boundsWidth;
    // Without width there is no ratio: the last zoom applied stands.
    if (frameWidth > 0 && boundsWidth > 0 && std::isfinite(zoom) && zoom > 0)
        return float(zoom);
    return m_lastZoom;
}

// NaN becomes the lower limit. That limit is checked last and wins if the two have crossed: with
// minimum 4 and maximum 2, a zoom of 3 first becomes 2 and then 4.
float QORZoomView::ClampedZoom(float zoom) const
{
    if (!(zoom == zoom))
        zoom = m_zoomMin;
    if (zoom > m_zoomMax)
        zoom = m_zoomMax;
    if (m_zoomMin > zoom)
        zoom = m_zoomMin;
    return zoom;
}

// Multiplies the zoom by a factor within the limits, then rebuilds frame and bounds so that the
// view covers both the scaled document and the visible area. It leaves the mode at kZoomFree, so
// callers wanting another mode must set it afterwards.
void QORZoomView::ZoomBy(float factor, bool documentCentring)
{
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    const bool centring = documentCentring && clip && std::dynamic_pointer_cast<ScrollView>(clip->Superview());
    // Read before the scale changes; afterwards the visible rectangle would no longer tell which
    // document point was in the middle.
    const Point centre = centring ? CorrectPointToView(Middle(clip->DocumentVisibleRect())) : Point{};

    m_zoomViewMode = kZoomFree;
    // ZoomSet can pass an infinite factor when asked for an infinite zoom; it then counts as one
    // click in.
    if (std::isinf(factor))
        factor = m_defaultZoomClickIn;
    // No factor at all leaves the zoom, inside the limits.
    if (std::isnan(factor))
        factor = 1;
    const float oldZoom = CurrentZoom();
    float newZoom = factor * oldZoom;
    if (newZoom > m_zoomMax)
        newZoom = m_zoomMax;
    if (m_zoomMin > newZoom)
        newZoom = m_zoomMin;

    // The ratio after clamping, not the factor itself: zoom 20 times 2 is held at 32, so the scale
    // here is 1.6.
    ScaleUnitSquareToSize({double(newZoom / oldZoom), double(newZoom / oldZoom)});
    const double scaledWidth = m_documentSize.width * double(newZoom);
    const double scaledHeight = m_documentSize.height * double(newZoom);
    Size frame, bounds;
    // One side too large is enough. A 2400 x 1500 document at 0.375 takes 900 x 562.5 points; in
    // an 800 x 600 area the frame becomes 900 x 600 and the bounds 2400 x 1600.
    if (scaledWidth > m_validSuperFrameSize.width || scaledHeight > m_validSuperFrameSize.height) {
        const float w = float(std::max(m_validSuperFrameSize.width, scaledWidth));
        const float h = float(std::max(m_validSuperFrameSize.height, scaledHeight));
        frame = {w, h};
        bounds = {w / newZoom, h / newZoom};
    } else {
        // The whole document fits, so the frame is just the visible area. At 0.25 in 800 x 600 the
        // bounds are 3200 x 2400, and CorrectDrawOffsetForZooming centres the document in them.
        frame = m_validSuperFrameSize;
        bounds = {m_validSuperFrameSize.width / double(newZoom), m_validSuperFrameSize.height / double(newZoom)};
    }
    // Set before the bounds, because SetBounds tells the buddies and CurrentZoom falls back on
    // this value when there is no width.
    m_lastZoom = newZoom;
    // The frame goes first: SetBounds announces the change, and by then frame over bounds must
    // already give the new zoom.
    SetFrame(Rect{{0, 0}, frame});
    SetBounds(Rect{{0, 0}, bounds});
    if (centring) {
        // Follows the resize because the scroll position is converted through the new bounds.
        ScrollCentreAsPoint(centre);
        SetNeedsDisplay();
    }
}

// Reaches an absolute zoom by way of ZoomBy, so the limits hold here too.
void QORZoomView::ZoomSet(float zoom, bool documentCentring)
{
    m_zoomViewMode = kZoomFree;
    for (int attempt = 0; attempt < kZoomSetAttempts; ++attempt) {
        const float current = CurrentZoom();
        // The first pass runs even at the right zoom, so frame and bounds are laid out anew. A
        // second follows only if the result is still off; the negated comparison also ends the
        // loop on NaN.
        if (attempt > 0 &&
            !(std::fabs(current - zoom) > kZoomSetTolerance * std::max(std::fabs(zoom), std::fabs(current))))
            break;
        ZoomBy(zoom / current, documentCentring);
    }
}

void QORZoomView::ZoomInWithDefault() { ZoomBy(m_defaultZoomClickIn, true); }

void QORZoomView::ZoomOutWithDefault() { ZoomBy(m_defaultZoomClickOut, true); }

void QORZoomView::ZoomFit()
{
    // The mode is set before scaling, since the scaling may post to buddies, which read it from
    // GetViewSyncObj.
    m_zoomViewMode = kZoomFit;
    ScaleForZoomFit();
    SetNeedsDisplay();
}

float QORZoomView::ZoomForZoomFit() const { return ZoomForZoomFitWithPadding({1, 1}, {-1, -1}); }

float QORZoomView::ZoomForZoomFitWithPadding(Size padding, Size viewPadding, QorSoftware::optional<Size> documentSize) const
{
    const Size document = documentSize ? *documentSize : m_documentSize;
    const Size visible = m_validSuperFrameSize;
    // Nothing to fit, or nowhere to fit it: the zoom stays.
    if (!(document.width > 0 && document.height > 0 && visible.width > 0 && visible.height > 0))
        return ClampedZoom(CurrentZoom());
    // Padding is added to the document in its own units, viewPadding to the visible area in
    // points. With 1 and -1, a 1599 x 999 document in 801 x 601 gives 800 / 1600 = 0.5 and 600 /
    // 1000 = 0.6, and the smaller shows it whole.
    const double w = (visible.width + viewPadding.width) / (document.width + padding.width);
    const double h = (visible.height + viewPadding.height) / (document.height + padding.height);
    if (!std::isfinite(w) || !std::isfinite(h))
        return ClampedZoom(CurrentZoom());
    const float z = float(std::min(w, h));
    // Also catches a zero or negative result, which comes up when the visible area is no larger
    // than its negative padding.
    if (m_zoomMin > z)
        return m_zoomMin;
    return std::min(m_zoomMax, z);
}

void QORZoomView::ScaleForZoomFit() { ScaleForZoomFitWithPadding({1, 1}, {-1, -1}); }

void QORZoomView::ScaleForZoomFitWithPadding(Size viewPadding) { ScaleForZoomFitWithPadding({1, 1}, viewPadding); }

void QORZoomView::ScaleForZoomFitWithPadding(Size padding, Size viewPadding)
{
    const Size visible = m_validSuperFrameSize;
    if (!QorPlatform::Foundation::IsUsable(visible))
        return; // nothing shows: the zoom stays as it was
    const float z = ZoomForZoomFitWithPadding(padding, viewPadding);
    const Size frame = visible;
    // The frame stays at the visible size and the bounds alone carry the zoom: 800 points at 0.5
    // show 1600 document units.
    const Size bounds{visible.width / double(z), visible.height / double(z)};
    const auto near = [](Size a, Size b) {
        return std::fabs(a.width - b.width) < kFitTolerance && std::fabs(a.height - b.height) < kFitTolerance;
    };
    // When nothing changes, SetBounds is not called and no buddy is told.
    if (near(Bounds().size, bounds) && near(Frame().size, frame))
        return;
    m_lastZoom = z;
    SetFrame(Rect{{0, 0}, frame});
    SetBounds(Rect{{0, 0}, bounds});
}

void QORZoomView::ZoomToDocumentRect(Rect rect, float dragAreaThreshold)
{
    m_zoomViewMode = kZoomFree;
    const float area = std::fabs(float(rect.size.width * rect.size.height));
    const float zoom = CurrentZoom();
    // The area is in document units, so the squared zoom turns it into square points: 10 x 10
    // units at zoom 2 cover 400. A plain click has no area and takes the click step for a positive
    // threshold.
    if (dragAreaThreshold > zoom * zoom * area) {
        ZoomBy(m_defaultZoomClickIn, false);
    } else {
        const Size shown = Superview() ? Superview()->Frame().size : Size{};
        // The smaller ratio keeps the whole rectangle in view: 200 x 100 in an 800 x 600 superview
        // gives 4 and 6, so 4.
        ZoomSet(float(std::min(std::fabs(shown.width / rect.size.width), std::fabs(shown.height / rect.size.height))), false);
    }
    // Neither zoom call above keeps a centre, so the rectangle's middle is brought in here, at the
    // new scale.
    ScrollCentreAsPoint(Middle(rect));
}

QorSoftware::optional<float> QORZoomView::RealSizeZoom() const
{
    // A calibration of 125 with factor 1 gives 0.8. A calibration of 0 gives infinity, which the
    // check below turns into an empty result.
    const float zoom = kRealSizePercent / float(m_realSize) * RealSizeFixFactor();
    if (!UsableFactor(zoom))
        return QorSoftware::nullopt;
    return zoom;
}

void QORZoomView::ZoomPercentOfRealSize(float percent, bool documentCentring)
{
    ZoomSet(percent / float(m_realSize) * RealSizeFixFactor(), documentCentring);
}

// The inverse of ZoomPercentOfRealSize: zoom 1.6 at calibration 125 is 200 percent. A fix factor
// that cannot divide is left out.
float QORZoomView::CurrentPercentOfRealSize() const
{
    const float fix = RealSizeFixFactor();
    const float percent = CurrentZoom() * float(m_realSize);
    return UsableFactor(fix) ? percent / fix : percent;
}

void QORZoomView::ZoomFitOrRealScale()
{
    ZoomFit();
    if (const auto real = RealSizeZoom(); real && CurrentZoom() > *real)
        ZoomSet(*real, true);
    // Must come last, as ZoomFit and ZoomSet both write their own mode; otherwise the next resize
    // would not repeat this combined fit.
    m_zoomViewMode = kZoomFitNotBeyondRealSize;
}

void QORZoomView::ZoomFitOrRealSizeWithAlternativeDocument(Size size)
{
    // Measures the fit for the other size without touching this view's own document size.
    const float fit = ZoomForZoomFitWithPadding({1, 1}, {-1, -1}, size);
    const auto real = RealSizeZoom();
    const float z = real ? std::min(*real, fit) : fit;
    m_zoomViewMode = kZoomFree;
    ZoomSet(z, false);
}

void QORZoomView::MagnifyWithEvent(const QorPlatform::AppKit::Event& e)
{
    if (!AutomaticPinchZoom()) {
        View::MagnifyWithEvent(e);
        return;
    }
    // The event carries a relative change: a magnification of 0.25 becomes a factor of 1.25.
    ZoomBy(1 + float(e.magnification), true);
}

void QORZoomView::SetBounds(Rect bounds)
{
    // The base call comes first so that ZoomDidChange and the buddies read the new bounds.
    View::SetBounds(bounds);
    ZoomDidChange();
}

void QORZoomView::ZoomDidChange() { SendBuddyNotificationIfNecessary(); }

// ---- document size and coordinates ----

void QORZoomView::SetDocumentSize(Size size, bool zoomFitAfterSet)
{
    // Negative or NaN sides become 0, for which the fit calculation keeps the current zoom within
    // its limits.
    m_documentSize = {DocumentSide(size.width), DocumentSide(size.height)};
    if (zoomFitAfterSet)
        ZoomFit();
}

// An unusable value leaves the old limit. The limits are not compared with each other, and the
// zoom in use changes only at the next zoom or fit.
void QORZoomView::SetZoomMin(float zoom)
{
    if (UsableFactor(zoom))
        m_zoomMin = zoom;
}

void QORZoomView::SetZoomMax(float zoom)
{
    if (UsableFactor(zoom))
        m_zoomMax = zoom;
}

void QORZoomView::SetDefaultZoomClickIn(float factor)
{
    if (UsableFactor(factor))
        m_defaultZoomClickIn = factor;
}

void QORZoomView::SetDefaultZoomClickOut(float factor)
{
    if (UsableFactor(factor))
        m_defaultZoomClickOut = factor;
}

// The margin that centres the document: bounds 3200 wide and a document 2400 wide give 400. It is
// negative where the bounds are smaller than the document.
QorPlatform::Foundation::Size QORZoomView::CorrectDrawOffsetForZooming() const
{
    const Size b = Bounds().size;
    return {(b.width - m_documentSize.width) / 2, (b.height - m_documentSize.height) / 2};
}

void QORZoomView::CorrectDrawForZooming(GraphicsContext& context) const
{
    const Size offset = CorrectDrawOffsetForZooming();
    context.ConcatTransform(AffineMatrix::Translation(offset.width, offset.height));
}

// From view to document coordinates: with a margin of 400, x 500 becomes 100.
QorPlatform::Foundation::Point QORZoomView::CorrectPointToView(Point p) const
{
    const Size offset = CorrectDrawOffsetForZooming();
    return {p.x - offset.width, p.y - offset.height};
}

QorPlatform::Foundation::Point QORZoomView::CentrePoint() const
{
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    if (!clip || !std::dynamic_pointer_cast<ScrollView>(clip->Superview()))
        return {};
    return CorrectPointToView(Middle(clip->DocumentVisibleRect()));
}

// Scrolls so that p lies in the middle, as far as the clip view's constraint allows. The centring
// margin is not added to p: on a side where the document overflows, ZoomBy makes the bounds match
// the document, so there is no margin.
void QORZoomView::ScrollCentreAsPoint(Point p)
{
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    if (!clip)
        return;
    // The clip view's size in this view's units: 800 points at zoom 2 are 400, so the origin lies
    // 200 before p.
    const Size visible = clip->ConvertRectToView(Rect{{0, 0}, clip->Frame().size}, this).size;
    const Point origin = ConvertPointToView({p.x - visible.width / 2, p.y - visible.height / 2}, clip.get());
    const Rect constrained = clip->ConstrainBoundsRect(Rect{origin, clip->Bounds().size});
    clip->ScrollToPoint(constrained.origin);
    // Brings the scrollers in line with the new position.
    if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(clip->Superview()))
        scrollView->ReflectScrolledClipView(*clip);
}

void QORZoomView::PanDocumentPoint(Point from, Point to)
{
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    auto scrollView = clip ? std::dynamic_pointer_cast<ScrollView>(clip->Superview()) : nullptr;
    if (!scrollView)
        return;
    const float zoom = CurrentZoom();
    // Document units become clip view points. They are subtracted below because the content moves
    // against the clip origin: a drag of 10 units to the right at zoom 2 lowers the origin's x by
    // 20.
    const float dx = float(to.x - from.x) * zoom, dy = float(to.y - from.y) * zoom;
    const Rect b = clip->Bounds();
    const Rect constrained = clip->ConstrainBoundsRect(Rect{{b.origin.x - dx, b.origin.y - dy}, b.size});
    clip->ScrollToPoint(constrained.origin);
    scrollView->ReflectScrolledClipView(*clip);
}

void QORZoomView::ContextToHoop00(GraphicsContext& context) const
{
    // Moves the origin to the document's middle. AdjustRectFrom00 makes the same shift for a
    // rectangle, so x -100 in a document 2400 wide becomes 1100, and AdjustRectTo00 undoes it.
    context.ConcatTransform(AffineMatrix::Translation(m_documentSize.width / 2, m_documentSize.height / 2));
}

QorPlatform::Foundation::Rect QORZoomView::AdjustRectFrom00(Rect r) const
{
    return Moved(r, m_documentSize.width / 2, m_documentSize.height / 2);
}

QorPlatform::Foundation::Rect QORZoomView::AdjustRectTo00(Rect r) const
{
    return Moved(r, -m_documentSize.width / 2, -m_documentSize.height / 2);
}

// From document to view coordinates, by the same margin as CorrectDrawForZooming; AdjustRectToZoom
// goes back.
QorPlatform::Foundation::Rect QORZoomView::AdjustRectFromZoom(Rect r) const
{
    const Size offset = CorrectDrawOffsetForZooming();
    return Moved(r, offset.width, offset.height);
}

QorPlatform::Foundation::Rect QORZoomView::AdjustRectToZoom(Rect r) const
{
    const Size offset = CorrectDrawOffsetForZooming();
    return Moved(r, -offset.width, -offset.height);
}

// ---- buddies ----

ValueDictionary QORZoomView::GetViewSyncObj() const
{
    // ApplyViewSyncObj looks these keys up by the same names, so the two must change together.
    return ValueDictionary{{"zoomViewMode", Value(int64_t(m_zoomViewMode))},
                           {"zoom", Value(CurrentZoom())},
                           {"docSize", Value(m_documentSize)},
                           {"ptCentre", Value(CentrePoint())}};
}

void QORZoomView::ApplyViewSyncObj(const Value& record)
{
    // While this is above zero, the zooming and scrolling below is not posted back to the buddies.
    Depth applying(m_inApplySync);
    const ValueDictionary* d = record.Dictionary();
    if (d == nullptr)
        return;
    const auto find = [d](const char* key) -> const Value* {
        const auto it = d->find(key);
        return it == d->end() ? nullptr : &it->second;
    };
    // The document size comes first, since the zoom calls below use it. It is stored directly
    // because SetDocumentSize could fit the view and change its mode.
    if (const Value* size = find("docSize"); size && size->Get<Size>())
        m_documentSize = {DocumentSide(size->Get<Size>()->width), DocumentSide(size->Get<Size>()->height)};
    const Value* mode = find("zoomViewMode");
    const Value* zoom = find("zoom");
    if (mode && zoom && mode->IsNumber() && zoom->IsNumber()) {
        // Free mode copies the zoom; the two fit modes calculate it anew from this view's own
        // visible area, so buddies of different sizes may differ in zoom.
        switch (mode->AsInteger()) {
        case kZoomFree: ZoomSet(float(zoom->AsDouble()), false); break;
        case kZoomFit: ZoomFit(); break;
        case kZoomFitNotBeyondRealSize: ZoomFitOrRealScale(); break;
        default: break;
        }
    }
    // Comes after the zoom, because the scroll position depends on the scale.
    if (const Value* centre = find("ptCentre"); centre && centre->Get<Point>())
        ScrollCentreAsPoint(*centre->Get<Point>());
}

void QORZoomView::SendBuddyNotificationIfNecessary()
{
    if (m_inApplySync > 0 || m_buddyZoomChangeGuard > 0 || m_zoomBuddyIdentifier.empty())
        return;
    NotificationCenter::Default().Post(kBuddyChangeNotification, shared_from_this());
}

void QORZoomView::BuddyZoomChanged(const Notification& note)
{
    // The post also reaches its sender and views of other groups, so anything but another view
    // with the same identifier is dropped.
    auto poster = std::dynamic_pointer_cast<QORZoomView>(note.object);
    if (!poster || poster.get() == this || m_zoomBuddyIdentifier.empty() ||
        poster->m_zoomBuddyIdentifier != m_zoomBuddyIdentifier)
        return;
    // Without a guard, two buddies would keep answering each other's changes.
    Depth guard(m_buddyZoomChangeGuard);
    ApplyViewSyncObj(Value(poster->GetViewSyncObj()));
}

void QORZoomView::ViewDidScroll() { SendBuddyNotificationIfNecessary(); }

// ---- superview ----

void QORZoomView::SuperviewFrameDidChange()
{
    // Setting this view's frame can change the clip view's frame and so run this handler again.
    // One nested run is let through; a third level returns at once.
    if (m_superviewFrameDidChangeCount >= kMaxSuperviewFrameDidChangeDepth)
        return;
    ++m_superviewFrameDidChangeCount;
    // Lowers the count on leaving, also when a zoom call throws.
    struct Leave {
        unsigned& count;
        ~Leave() { --count; }
    } leave{m_superviewFrameDidChangeCount};
    const auto superview = Superview();
    m_validSuperFrameSize = superview ? superview->Frame().size : Size{};
    switch (m_zoomViewMode) {
    // A factor of 1 keeps the zoom inside the limits but rebuilds frame and bounds for the new
    // visible area.
    case kZoomFree: ZoomBy(1, false); break;
    case kZoomFit: ZoomFit(); break;
    case kZoomFitNotBeyondRealSize: ZoomFitOrRealScale(); break;
    default: break;
    }
}

void QORZoomView::SetupSuperviewStuff()
{
    const auto superview = Superview();
    if (!superview)
        return;
    CleanupSuperviewObservers();
    // Read before SuperviewFrameDidChange below, which may need it for the real size mode.
    m_realSize = QORConfigureSettingsBase::CurrentRealSize();
    std::weak_ptr<QORZoomView> weak = std::static_pointer_cast<QORZoomView>(shared_from_this());
    auto& center = NotificationCenter::Default();
    m_frameObservation = center.AddObserver(QorPlatform::AppKit::kViewFrameDidChangeNotification, superview,
                                            [weak](const Notification&) {
                                                if (auto self = weak.lock())
                                                    self->SuperviewFrameDidChange();
                                            });
    // A change of the clip view's bounds is a scroll, and it is passed on to the buddies.
    m_boundsObservation = center.AddObserver(QorPlatform::AppKit::kViewBoundsDidChangeNotification, superview,
                                             [weak](const Notification&) {
                                                 if (auto self = weak.lock())
                                                     self->ViewDidScroll();
                                             });
    // The observers report later changes only, so the present size is taken over here.
    SuperviewFrameDidChange();
    m_hasSetupSuperviewStuff = true;
}

// Leaves the flag as it is: ViewWillMoveToWindow clears it afterwards, while SetupSuperviewStuff
// goes on to observe again.
void QORZoomView::CleanupSuperviewObservers()
{
    if (!m_hasSetupSuperviewStuff)
        return;
    m_frameObservation.Cancel();
    m_boundsObservation.Cancel();
}

void QORZoomView::ViewWillMoveToWindow(const std::shared_ptr<QorPlatform::AppKit::Window>& window)
{
    View::ViewWillMoveToWindow(window);
    // The observers belong to the old superview. Clearing the flag lets a later AwakeFromLayout
    // set the view up again.
    if (m_hasSetupSuperviewStuff) {
        CleanupSuperviewObservers();
        m_hasSetupSuperviewStuff = false;
    }
}

void QORZoomView::ViewDidMoveToWindow()
{
    View::ViewDidMoveToWindow();
    // Comes before the superview set-up, since its defaults would overwrite the visible size and
    // the fit made there.
    CommonInit();
    if (Superview())
        SetupSuperviewStuff();
}

void QORZoomView::AwakeFromLayout()
{
    View::AwakeFromLayout();
    CommonInit();
    // The flag avoids a second set-up when the view has already been through ViewDidMoveToWindow.
    if (!m_hasSetupSuperviewStuff && Superview())
        SetupSuperviewStuff();
}
