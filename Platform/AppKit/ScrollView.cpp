/*
 * Shows a document view through a clip view, with scrollers, rulers and magnification around it.
 * The clip view's bounds origin is the scroll position, and its bounds size is its frame size
 * divided by the magnification. Wheel, keys, scroller drags and zooming all end in
 * ClipView::ScrollToPoint, which clamps the origin to the document and has the scroll view update
 * scrollers and rulers from the result. Tile does the layout and must run after a change to
 * anything that takes up room. The subviews are attached on first use, when a shared owner exists.
 */
#include "Platform/AppKit/ScrollView.h"

#include "Platform/AppKit/InputLimits.h"
#include "Platform/AppKit/RulerView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

using Graphics::BezierPath;
using Graphics::Color;
using Graphics::RectF;

// ---- ClipView ----

ClipView::ClipView(Rect frame) : View(frame) { SetAutoresizesSubviews(false); }

void ClipView::SetDocumentView(const std::shared_ptr<View>& v)
{
    if (m_document)
        m_document->RemoveFromSuperview();
    m_document = v;
    // The slot holds the observation of the previous document's frame. It is emptied first, so
    // that with a null view nothing is left observing.
    auto& token = Attachment("documentFrame");
    token.reset();
    if (v) {
        AddSubview(v);
        // A document that grows or shrinks (a text view taking a long text) keeps the
        // visible part inside it and its scrollers showing how much there is.
        v->SetPostsFrameChangedNotifications(true);
        // The clip view keeps the token and the token's callback refers to the clip view. A strong
        // pointer here would make a cycle that keeps the clip view alive.
        std::weak_ptr<ClipView> weak = std::static_pointer_cast<ClipView>(shared_from_this());
        token = std::make_shared<Foundation::NotificationCenter::Token>(
            Foundation::NotificationCenter::Default().AddObserver(kViewFrameDidChangeNotification, v, [weak](const auto&) {
                // Scrolling to the current origin clamps it against the document's new size. Even
                // when the origin stays put, the scrollers are refreshed, since the proportion has
                // changed.
                if (auto self = weak.lock())
                    self->ScrollToPoint(self->Bounds().origin);
            }));
    }
    // A new document starts at its own frame origin. Without one the origin goes back to zero,
    // which ConstrainBoundsRect passes through unchanged.
    ScrollToPoint(v ? v->Frame().origin : Point{});
}

// Limits each axis on its own and leaves the size alone. With a document from 0 to 1000 and 300
// showing, the origin may lie from 0 to 700: a proposal of 900 becomes 700, one of -20 becomes 0.
Rect ClipView::ConstrainBoundsRect(Rect proposed) const
{
    if (!m_document)
        return proposed;
    const Rect doc = m_document->Frame();
    auto clamp = [](double origin, double size, double docOrigin, double docSize) {
        // std::clamp would hand a NaN straight back, so a NaN or infinite origin goes to the
        // document's start.
        if (!std::isfinite(origin))
            return docOrigin;
        // A document that fits is pinned at its origin. This also keeps std::clamp valid, as its
        // upper bound would otherwise fall below the lower one.
        if (size >= docSize)
            return docOrigin;
        return std::clamp(origin, docOrigin, docOrigin + docSize - size);
    };
    proposed.origin.x = clamp(proposed.origin.x, proposed.size.width, doc.origin.x, doc.size.width);
    proposed.origin.y = clamp(proposed.origin.y, proposed.size.height, doc.origin.y, doc.size.height);
    return proposed;
}

void ClipView::ScrollToPoint(Point p)
{
    const Rect constrained = ConstrainBoundsRect(Rect{p, Bounds().size});
    if (constrained.origin.x != Bounds().origin.x || constrained.origin.y != Bounds().origin.y)
        SetBoundsOrigin(constrained.origin);
    // Done even when the origin did not move: callers such as Tile rely on it after changing the
    // visible size or the document.
    if (auto sv = std::dynamic_pointer_cast<ScrollView>(Superview()))
        sv->ReflectScrolledClipView(*this);
}

Rect ClipView::DocumentVisibleRect() const
{
    if (!m_document)
        return {};
    // The bounds can reach past a document smaller than the clip view, so they are cut to the
    // document's own bounds after conversion to its coordinates.
    return Foundation::Intersection(m_document->ConvertRectFromView(Bounds(), this), m_document->Bounds());
}

void ClipView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    // An opaque document that covers the dirty part paints all of it over this fill.
    if (m_document && m_document->IsOpaque() && !m_document->IsHidden() && m_document->AlphaValue() >= 1 &&
        m_document->Frame().MinX() <= dirty.MinX() && m_document->Frame().MaxX() >= dirty.MaxX() &&
        m_document->Frame().MinY() <= dirty.MinY() && m_document->Frame().MaxY() >= dirty.MaxY())
        return;
    ctx.FillRect(RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, Theme::FieldBackground(),
                 Graphics::CompositingOperation::SourceOver);
}

void ClipView::SetDocumentCursor(std::shared_ptr<Cursor> cursor)
{
    m_documentCursor = std::move(cursor);
    if (auto w = GetWindow())
        w->InvalidateCursorRects();
}

void ClipView::ResetCursorRects()
{
    if (m_documentCursor)
        AddCursorRect(Bounds(), m_documentCursor);
}

// ---- Scroller ----

void Scroller::SetKnobProportion(double p)
{
    // A proportion of 1 means everything shows: no knob is drawn and TestPart finds no part.
    // Non-finite input is treated that way too.
    m_proportion = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 1.0;
    SetNeedsDisplay();
}

// The value places the knob within the track left over beside it. On a 200 long track, with
// proportion 0.25, value 0.2 and a minimum length of at most 50, the knob is 50 long and starts
// (200 - 50) * 0.2 = 30 from the left or the top. For a vertical scroller at origin 0 that gives y
// = 200 - 30 - 50 = 120.
Rect Scroller::KnobRect() const
{
    const Rect b = Bounds();
    const double length = IsVertical() ? b.size.height : b.size.width;
    // The minimum keeps the knob large enough for long documents; the outer limit wins on a track
    // shorter than that minimum.
    const double knob = std::min(length, std::max(Theme::kMinKnobLength, length * m_proportion));
    const double at = (length - knob) * std::clamp(DoubleValue(), 0.0, 1.0);
    // Vertical scrollers run from the top.
    if (IsVertical())
        return Rect{{b.origin.x, b.origin.y + b.size.height - at - knob}, {b.size.width, knob}};
    return Rect{{b.origin.x + at, b.origin.y}, {knob, b.size.height}};
}

Scroller::Part Scroller::TestPart(Point local) const
{
    if (!Foundation::Contains(Bounds(), local) || m_proportion >= 1)
        return Part::None;
    const Rect k = KnobRect();
    if (Foundation::Contains(k, local))
        return Part::Knob;
    // y grows upwards here, so a point above the knob pages back towards the top.
    if (IsVertical())
        return local.y > k.origin.y + k.size.height ? Part::DecrementPage : Part::IncrementPage;
    return local.x < k.origin.x ? Part::DecrementPage : Part::IncrementPage;
}

void Scroller::TrackBegan(Point local)
{
    m_hitPart = TestPart(local);
    const Rect k = KnobRect();
    // The distance from the knob's left or lower edge to the press, kept so that the knob does not
    // jump under the pointer when a drag starts.
    m_grabOffset = IsVertical() ? local.y - k.origin.y : local.x - k.origin.x;
    // A press beside the knob pages at once. The part must already be set, because ScrollerChanged
    // reads it to tell paging from dragging.
    if (m_hitPart == Part::DecrementPage || m_hitPart == Part::IncrementPage)
        if (auto sv = std::dynamic_pointer_cast<ScrollView>(Superview()))
            sv->ScrollerChanged(*this);
}

// The inverse of KnobRect. With the 200 long vertical track and 50 long knob at origin 0, grabbed
// 10 above its lower edge, a pointer at y = 130 puts that edge at 120, so the distance from the
// top is 200 - 120 - 50 = 30 and the value 30 / 150 = 0.2.
void Scroller::TrackMoved(Point local)
{
    if (m_hitPart != Part::Knob)
        return;
    const Rect b = Bounds(), k = KnobRect();
    const double length = IsVertical() ? b.size.height : b.size.width;
    const double knob = IsVertical() ? k.size.height : k.size.width;
    const double span = length - knob;
    // A knob as long as the track has nowhere to go, and the division below would be by zero.
    if (span <= 0)
        return;
    const double pos = IsVertical() ? (b.origin.y + b.size.height) - (local.y - m_grabOffset) - knob : local.x - m_grabOffset - b.origin.x;
    SetObjectValue(Value(std::clamp(pos / span, 0.0, 1.0)));
    if (auto sv = std::dynamic_pointer_cast<ScrollView>(Superview()))
        sv->ScrollerChanged(*this);
}

void Scroller::TrackEnded(Point local, bool)
{
    // The release point counts as a last move, so the part is cleared only afterwards; TrackMoved
    // ignores anything but a knob drag.
    TrackMoved(local);
    m_hitPart = Part::None;
}

void Scroller::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    const Rect b = Bounds();
    const Theme::Palette& p = Theme::CurrentPalette();
    ctx.FillRect(RectF{b.origin.x, b.origin.y, b.size.width, b.size.height}, p.scrollerTrack, Graphics::CompositingOperation::SourceOver);
    if (m_proportion >= 1)
        return;
    const Rect k = KnobRect();
    const double inset = 3;
    // The knob is drawn smaller than the area that can be grabbed. The limits at zero keep a very
    // thin scroller from giving a negative size.
    const Rect r{{k.origin.x + inset, k.origin.y + inset}, {std::max(0.0, k.size.width - 2 * inset), std::max(0.0, k.size.height - 2 * inset)}};
    Theme::FillRounded(ctx, r, std::min(r.size.width, r.size.height) / 2, IsHighlighted() ? p.scrollerKnobPressed : p.scrollerKnob);
}

// ---- ScrollView ----

ScrollView::ScrollView(Rect frame)
    : View(frame), m_clip(Make<ClipView>(Rect{{}, frame.size})), m_vertical(Make<Scroller>()), m_horizontal(Make<Scroller>())
{
    m_vertical->SetHidden(true);
    m_horizontal->SetHidden(true);
}

void ScrollView::EnsureParts() const
{
    // Subviews need the shared owner, which a constructor does not have yet.
    if (m_built)
        return;
    // Set before the subviews are added and tiled: Tile calls back into this method while the flag
    // is unset, and the two would recurse without end.
    m_built = true;
    auto self = std::const_pointer_cast<View>(std::static_pointer_cast<const View>(shared_from_this()));
    self->AddSubview(m_clip);
    self->AddSubview(m_vertical);
    self->AddSubview(m_horizontal);
    const_cast<ScrollView*>(this)->Tile();
}

void ScrollView::ViewDidMoveToSuperview() { EnsureParts(); }

void ScrollView::SetDocumentView(const std::shared_ptr<View>& v)
{
    EnsureParts();
    m_clip->SetDocumentView(v);
    // A different document size can change which auto-hiding scrollers are needed, and with them
    // the clip view's frame.
    Tile();
}

void ScrollView::SetHasVerticalScroller(bool on)
{
    EnsureParts();
    m_hasVertical = on;
    Tile();
}

void ScrollView::SetHasHorizontalScroller(bool on)
{
    EnsureParts();
    m_hasHorizontal = on;
    Tile();
}

void ScrollView::SetAutohidesScrollers(bool on)
{
    EnsureParts();
    m_autohides = on;
    Tile();
}

// The room left for the document after rulers and scrollers, in the scroll view's own units, so
// magnification does not scale it.
Size ScrollView::ContentSize() const { return m_clip->Frame().size; }

// Lays out from the outside in: rulers take their thickness from the top and left, scrollers from
// the right and bottom, and the clip view gets the rest.
void ScrollView::Tile()
{
    // EnsureParts sets the flag and calls Tile again, so the layout still happens on this first
    // call.
    if (!m_built)
        return EnsureParts();
    const Size size = Bounds().size;
    const auto doc = DocumentView();
    // What the document needs of the clip's frame at this magnification.
    const Size docSize = doc ? Size{doc->Frame().size.width * m_magnification, doc->Frame().size.height * m_magnification} : Size{};
    const double w = Theme::kScrollerWidth;
    const bool showHRuler = m_rulersVisible && m_hasHorizontalRuler, showVRuler = m_rulersVisible && m_hasVerticalRuler;
    // Asking for a ruler view creates it on first use, so this is done just for the rulers that
    // show.
    const auto hRuler = showHRuler ? HorizontalRulerView() : nullptr, vRuler = showVRuler ? VerticalRulerView() : nullptr;
    const double top = hRuler ? hRuler->RequiredThickness() : 0;
    const double left = vRuler ? vRuler->RequiredThickness() : 0;
    const Size avail{std::max(0.0, size.width - left), std::max(0.0, size.height - top)};
    // Auto-hiding: a scroller shows only when the document does not fit; showing one can
    // make the other needed.
    bool showV = m_hasVertical, showH = m_hasHorizontal;
    if (m_autohides) {
        showV = showH = false;
        // The second pass catches a vertical scroller made necessary by the horizontal one. With
        // 100 by 100 available, scrollers 15 wide and a document 120 by 95, the first pass shows
        // only the horizontal scroller; the second finds 95 > 100 - 15 and shows both.
        for (int pass = 0; pass < 2; ++pass) {
            showV = m_hasVertical && docSize.height > avail.height - (showH ? w : 0);
            showH = m_hasHorizontal && docSize.width > avail.width - (showV ? w : 0);
        }
    }
    const double clipW = std::max(0.0, avail.width - (showV ? w : 0)), clipH = std::max(0.0, avail.height - (showH ? w : 0));
    const double bottom = showH ? w : 0;
    m_clip->SetFrame(Rect{{left, bottom}, {clipW, clipH}});
    // This is what magnifies: at magnification 2, a clip frame 400 wide gets bounds 200 wide, so
    // 200 units of the document fill it.
    m_clip->SetBoundsSize(Size{clipW / m_magnification, clipH / m_magnification});
    m_vertical->SetHidden(!showV);
    m_horizontal->SetHidden(!showH);
    m_vertical->SetFrame(Rect{{left + clipW, bottom}, {w, clipH}});
    m_horizontal->SetFrame(Rect{{left, 0}, {clipW, w}});
    // Tests the stored ruler, not the local one, so that a ruler created earlier and now switched
    // off gets hidden.
    if (m_horizontalRuler) {
        m_horizontalRuler->SetHidden(!showHRuler);
        m_horizontalRuler->SetFrame(Rect{{left, bottom + clipH}, {clipW, top}});
    }
    if (m_verticalRuler) {
        m_verticalRuler->SetHidden(!showVRuler);
        m_verticalRuler->SetFrame(Rect{{0, bottom}, {left, clipH}});
    }
    // Comes last, once frame and bounds size are final: the old origin may lie out of range for
    // the new size, and scrollers and rulers need refreshing.
    m_clip->ScrollToPoint(m_clip->Bounds().origin);
}

std::shared_ptr<RulerView> ScrollView::MakeRulerView(RulerOrientation orientation) const
{
    auto self = std::const_pointer_cast<View>(std::static_pointer_cast<const View>(shared_from_this()));
    return Make<RulerView>(std::static_pointer_cast<ScrollView>(self), orientation);
}

std::shared_ptr<RulerView> ScrollView::Ruler(std::shared_ptr<RulerView>& slot, RulerOrientation orientation) const
{
    EnsureParts();
    if (!slot) {
        slot = MakeRulerView(orientation);
        // The slot stays empty when no ruler was made, so the next request tries again, and Tile
        // gives a null ruler no room.
        if (!slot)
            return nullptr;
        // Asking for a ruler does not show it; Tile unhides it when its flag and the rulers'
        // visibility are both on.
        slot->SetHidden(true);
        std::const_pointer_cast<View>(std::static_pointer_cast<const View>(shared_from_this()))->AddSubview(slot);
    }
    return slot;
}

std::shared_ptr<RulerView> ScrollView::HorizontalRulerView() const { return Ruler(m_horizontalRuler, RulerOrientation::Horizontal); }
std::shared_ptr<RulerView> ScrollView::VerticalRulerView() const { return Ruler(m_verticalRuler, RulerOrientation::Vertical); }

void ScrollView::SetHasHorizontalRuler(bool on)
{
    m_hasHorizontalRuler = on;
    Tile();
}

void ScrollView::SetHasVerticalRuler(bool on)
{
    m_hasVerticalRuler = on;
    Tile();
}

void ScrollView::SetRulersVisible(bool on)
{
    m_rulersVisible = on;
    Tile();
}

void ScrollView::SetLineScroll(double v)
{
    SetVerticalLineScroll(v);
    SetHorizontalLineScroll(v);
}

void ScrollView::SetPageScroll(double overlap)
{
    SetVerticalPageScroll(overlap);
    SetHorizontalPageScroll(overlap);
}

void ScrollView::SetMinMagnification(double m)
{
    m_minMagnification = ClampedWithLog(m, kMinMagnification, kMaxMagnification, m_minMagnification, "scroll view: minimum magnification");
    // Keeps the minimum at or below the maximum, which the std::clamp in
    // SetMagnificationCenteredAtPoint needs. With a range of 1 to 4, a new minimum of 6 that
    // passes the outer limits gives 6 to 6.
    m_maxMagnification = std::max(m_maxMagnification, m_minMagnification);
    if (m_magnification < m_minMagnification)
        SetMagnification(m_minMagnification);
}

void ScrollView::SetMaxMagnification(double m)
{
    m_maxMagnification = ClampedWithLog(m, kMinMagnification, kMaxMagnification, m_maxMagnification, "scroll view: maximum magnification");
    // Here the minimum gives way instead, so the limit set last wins.
    m_minMagnification = std::min(m_minMagnification, m_maxMagnification);
    if (m_magnification > m_maxMagnification)
        SetMagnification(m_maxMagnification);
}

// Zooms about the middle of what shows. The point is converted because
// SetMagnificationCenteredAtPoint takes document coordinates.
void ScrollView::SetMagnification(double m)
{
    EnsureParts();
    const Rect b = m_clip->Bounds();
    const Point middle{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    const auto doc = DocumentView();
    SetMagnificationCenteredAtPoint(m, doc ? doc->ConvertPointFromView(middle, m_clip.get()) : middle);
}

// Keeps the given document point at the same fraction of the visible area. With bounds from 100,
// 400 wide, and the point at 200, the fraction is 0.25; doubling the magnification leaves 200
// showing, and the origin becomes 200 - 0.25 * 200 = 150. Near the document's edges the clamping
// in ScrollToPoint can shift the point.
void ScrollView::SetMagnificationCenteredAtPoint(double m, Point point)
{
    EnsureParts();
    m = ClampedWithLog(m, kMinMagnification, kMaxMagnification, m_magnification, "scroll view: magnification");
    m = std::clamp(m, m_minMagnification, m_maxMagnification);
    const auto doc = DocumentView();
    const Point at = doc ? m_clip->ConvertPointFromView(point, doc.get()) : point;
    const Rect before = m_clip->Bounds();
    // Without a usable visible size there is no fraction to keep, and the division would fail; the
    // magnification is still stored for a later layout.
    if (!Foundation::IsUsable(before.size)) {
        m_magnification = m;
        return Tile();
    }
    // Must be taken before Tile, which changes the clip view's bounds.
    const double fx = (at.x - before.origin.x) / before.size.width, fy = (at.y - before.origin.y) / before.size.height;
    m_magnification = m;
    Tile();
    const Size after = m_clip->Bounds().size;
    m_clip->ScrollToPoint(Point{at.x - fx * after.width, at.y - fy * after.height});
}

void ScrollView::MagnifyToFitRect(Rect rect)
{
    EnsureParts();
    const Size frame = m_clip->Frame().size;
    if (!Foundation::IsUsable(rect) || !Foundation::IsUsable(frame))
        return;
    // The smaller ratio makes both sides fit: a rect of 200 by 100 in a frame of 400 by 300 gives
    // min(2, 3) = 2.
    SetMagnification(std::min(frame.width / rect.size.width, frame.height / rect.size.height));
    const auto doc = DocumentView();
    const Point middle{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    const Point at = doc ? m_clip->ConvertPointFromView(middle, doc.get()) : middle;
    // Read after zooming, since the magnification may have been limited and the layout may have
    // changed the clip view's size.
    const Size b = m_clip->Bounds().size;
    m_clip->ScrollToPoint(Point{at.x - b.width / 2, at.y - b.height / 2});
}

void ScrollView::MagnifyWithEvent(const Event& e)
{
    if (!m_allowsMagnification || !std::isfinite(e.magnification))
        return View::MagnifyWithEvent(e);
    const auto doc = DocumentView();
    const Point inClip = m_clip->ConvertPointFromView(e.locationInWindow, nullptr);
    // The event carries a relative change: 0.1 at magnification 2 gives 2.2. The document point
    // under the pointer is used as the centre, so it stays in place.
    SetMagnificationCenteredAtPoint(m_magnification * (1 + e.magnification),
                                    doc ? doc->ConvertPointFromView(inClip, m_clip.get()) : inClip);
}

void ScrollView::ResizeSubviewsWithOldSize(Size) { Tile(); }

// Turns the scroll position into scroller values, the opposite direction to ScrollerChanged.
// Without a document the scrollers are left as they are.
void ScrollView::ReflectScrolledClipView(ClipView& clip)
{
    if (&clip != m_clip.get())
        return;
    const auto doc = DocumentView();
    if (!doc)
        return;
    const Rect d = doc->Frame(), b = clip.Bounds();
    auto reflect = [](Scroller& s, double origin, double size, double docOrigin, double docSize, bool fromTop) {
        const double slack = docSize - size;
        s.SetKnobProportion(docSize > 0 ? size / docSize : 1);
        // The position as a fraction of the distance that can be scrolled. For a document 1000
        // high from 0, with 200 showing and the origin at 600, it is 600 / 800 = 0.75, which
        // counted from the top becomes 0.25.
        double v = slack > 0 ? (origin - docOrigin) / slack : 0;
        if (fromTop)
            v = 1 - v;
        s.SetDoubleValue(slack > 0 ? v : 0);
    };
    reflect(*m_horizontal, b.origin.x, b.size.width, d.origin.x, d.size.width, false);
    // The vertical value counts from the top of the document.
    reflect(*m_vertical, b.origin.y, b.size.height, d.origin.y, d.size.height, !clip.IsFlipped());
    // The rulers follow the scroll position.
    for (const auto& ruler : {m_horizontalRuler, m_verticalRuler})
        if (ruler)
            ruler->SetNeedsDisplay();
}

void ScrollView::ScrollerChanged(Scroller& s)
{
    const auto doc = DocumentView();
    if (!doc)
        return;
    const Rect d = doc->Frame(), b = m_clip->Bounds();
    if (s.HitPart() == Scroller::Part::DecrementPage || s.HitPart() == Scroller::Part::IncrementPage) {
        // Positive means towards the top or left, as ScrollBy takes it.
        const double dir = s.HitPart() == Scroller::Part::DecrementPage ? 1 : -1;
        return &s == m_vertical.get() ? ScrollPages(0, dir) : ScrollPages(dir, 0);
    }
    Point p = b.origin;
    if (&s == m_horizontal.get()) {
        p.x = d.origin.x + s.DoubleValue() * std::max(0.0, d.size.width - b.size.width);
    } else {
        // Undoes the reversal made in ReflectScrolledClipView: 0.25 from the top of that 1000 high
        // document gives 0.75 * 800 = 600.
        const double v = m_clip->IsFlipped() ? s.DoubleValue() : 1 - s.DoubleValue();
        p.y = d.origin.y + v * std::max(0.0, d.size.height - b.size.height);
    }
    m_clip->ScrollToPoint(p);
}

// Takes distances in the clip view's bounds units, positive towards the left and the top, and
// leaves the limits to ScrollToPoint.
void ScrollView::ScrollBy(double dx, double dy)
{
    const Point o = m_clip->Bounds().origin;
    // Towards the top is up in y unless the document is flipped.
    m_clip->ScrollToPoint(Point{o.x - dx, m_clip->IsFlipped() ? o.y - dy : o.y + dy});
}

void ScrollView::ScrollLines(double dx, double dy) { ScrollBy(dx * m_horizontalLine, dy * m_verticalLine); }

// A page is the visible size less the part that stays in view: 300 showing with an overlap of 10
// moves 290. An overlap larger than the view gives no movement rather than a reversed one.
void ScrollView::ScrollPages(double dx, double dy)
{
    const Size s = m_clip->Bounds().size;
    ScrollBy(dx * std::max(0.0, s.width - m_horizontalPage), dy * std::max(0.0, s.height - m_verticalPage));
}

void ScrollView::ScrollWheel(const Event& e)
{
    if (!std::isfinite(e.deltaX) || !std::isfinite(e.deltaY))
        return;
    // Precise deltas are used as distances; others count lines and are multiplied by the line
    // scroll amounts.
    if (e.hasPreciseScrollingDeltas)
        ScrollBy(e.deltaX, e.deltaY);
    else
        ScrollLines(e.deltaX, e.deltaY);
}

void ScrollView::KeyDown(const Event& e)
{
    switch (e.keyCode) {
    case KeyCode::kPageUp: return ScrollPages(0, 1);
    case KeyCode::kPageDown: return ScrollPages(0, -1);
    case KeyCode::kUpArrow: return ScrollLines(0, 1);
    case KeyCode::kDownArrow: return ScrollLines(0, -1);
    case KeyCode::kLeftArrow: return ScrollLines(1, 0);
    case KeyCode::kRightArrow: return ScrollLines(-1, 0);
    default: return View::KeyDown(e);
    }
}

// Scrolls as little as needed and returns false when the document does not sit directly in a clip
// view. True means it does, even if nothing had to move.
bool ScrollRectToVisible(View& document, Rect rect)
{
    auto clip = std::dynamic_pointer_cast<ClipView>(document.Superview());
    if (!clip)
        return false;
    const Rect visible = clip->DocumentVisibleRect();
    // With 100 to 300 showing, a span from 80 moves the start to 80, one from 350 to 400 moves it
    // to 400 - 200 = 200, and one already inside leaves it at 100.
    const auto along = [](double start, double length, double from, double size) {
        if (from < start)
            return from;
        if (from + size > start + length)
            return from + size - length;
        return start;
    };
    clip->ScrollToPoint({along(visible.origin.x, visible.size.width, rect.origin.x, rect.size.width),
                         along(visible.origin.y, visible.size.height, rect.origin.y, rect.size.height)});
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(clip->Superview()))
        scroll->ReflectScrolledClipView(*clip);
    return true;
}

// Observes the clip view that holds the document at the time of the call, so a document moved to
// another clip view needs a new observation. Outside a clip view the token returned is empty and
// the callback is dropped.
Foundation::NotificationCenter::Token ObserveDocumentScrolling(const View& document, std::function<void()> scrolled)
{
    auto clip = std::dynamic_pointer_cast<ClipView>(document.Superview());
    if (!clip)
        return {};
    // A scroll moves the clip view's bounds.
    return Foundation::NotificationCenter::Default().AddObserver(kViewBoundsDidChangeNotification, clip,
                                                                 [scrolled = std::move(scrolled)](const auto&) { scrolled(); });
}

} // namespace QorPlatform::AppKit
