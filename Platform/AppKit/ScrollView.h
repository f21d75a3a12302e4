#pragma once
// Scrolling: a clip view shows part of its document view, its bounds origin being the
// scroll position and its bounds scale the magnification; a scroll view holds one clip
// view, its scrollers (drawn as controls) and its rulers, and scrolls by lines, pages
// and wheel deltas and magnifies by code and by magnify gestures.
#include "Platform/AppKit/Control.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <functional>

#include <cmath>

namespace QorPlatform::AppKit {

class Cursor;
class RulerView;
enum class RulerOrientation;
class ScrollView;

class ClipView : public View {
    QOR_OBJECT(ClipView, View)
public:
    explicit ClipView(Rect frame = {});
    std::shared_ptr<View> DocumentView() const { return m_document; }
    void SetDocumentView(const std::shared_ptr<View>& v);
    // Flipped with its document, so a flipped document starts at its top.
    bool IsFlipped() const override { return m_document && m_document->IsFlipped(); }
    // The bounds moved so the origin lies at `p` (constrained), in document coordinates.
    void ScrollToPoint(Point p);
    // The rectangle moved inside the document's frame (at its origin when larger).
    Rect ConstrainBoundsRect(Rect proposed) const;
    // What shows of the document, in the document's coordinates.
    Rect DocumentVisibleRect() const;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    // Shown over what shows of the document (its own cursor rectangles go first).
    const std::shared_ptr<Cursor>& DocumentCursor() const { return m_documentCursor; }
    void SetDocumentCursor(std::shared_ptr<Cursor> cursor);
    void ResetCursorRects() override;

private:
    std::shared_ptr<View> m_document;
    std::shared_ptr<Cursor> m_documentCursor;
};

// A scroll bar: its value (0 ... 1) is the position, its proportion the knob's share.
class Scroller : public Control {
    QOR_OBJECT(Scroller, Control)
public:
    enum class Part { None, KnobSlot, Knob, DecrementPage, IncrementPage };
    explicit Scroller(Rect frame = {}) : Control(frame) { Control::SetObjectValue(Value(0.0)); }
    bool IsVertical() const { return Bounds().size.height > Bounds().size.width; }
    double KnobProportion() const { return m_proportion; }
    void SetKnobProportion(double p);
    Rect KnobRect() const;
    Part HitPart() const { return m_hitPart; }
    Part TestPart(Point local) const;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    bool AcceptsFirstResponder() const override { return false; }

protected:
    bool ClampsToLimits() const override { return true; }
    void TrackBegan(Point local) override;
    void TrackMoved(Point local) override;
    void TrackEnded(Point local, bool inside) override;

private:
    double m_proportion = 1, m_grabOffset = 0;
    Part m_hitPart = Part::None;
};

class ScrollView : public View {
    QOR_OBJECT(ScrollView, View)
public:
    static constexpr double kDefaultLineScroll = 10;
    static constexpr double kDefaultPageOverlap = 10;
    // Every magnification, its limits included, stays inside these.
    static constexpr double kMinMagnification = 0.01, kMaxMagnification = 100;

    explicit ScrollView(Rect frame = {});
    std::shared_ptr<ClipView> ContentView() const
    {
        EnsureParts();
        return m_clip;
    }
    std::shared_ptr<View> DocumentView() const { return m_clip->DocumentView(); }
    void SetDocumentView(const std::shared_ptr<View>& v);
    bool HasVerticalScroller() const { return m_hasVertical; }
    void SetHasVerticalScroller(bool on);
    bool HasHorizontalScroller() const { return m_hasHorizontal; }
    void SetHasHorizontalScroller(bool on);
    bool AutohidesScrollers() const { return m_autohides; }
    void SetAutohidesScrollers(bool on);
    std::shared_ptr<Scroller> VerticalScroller() const { return m_vertical; }
    std::shared_ptr<Scroller> HorizontalScroller() const { return m_horizontal; }
    // Lines in document points; pages are the visible size less the overlap. Setting
    // the line or page scroll sets both directions.
    double LineScroll() const { return m_verticalLine; }
    void SetLineScroll(double v);
    double VerticalLineScroll() const { return m_verticalLine; }
    void SetVerticalLineScroll(double v) { m_verticalLine = v > 0 && std::isfinite(v) ? v : m_verticalLine; }
    double HorizontalLineScroll() const { return m_horizontalLine; }
    void SetHorizontalLineScroll(double v) { m_horizontalLine = v > 0 && std::isfinite(v) ? v : m_horizontalLine; }
    double PageScroll() const { return m_verticalPage; }
    void SetPageScroll(double overlap);
    double VerticalPageScroll() const { return m_verticalPage; }
    void SetVerticalPageScroll(double o) { m_verticalPage = o >= 0 && std::isfinite(o) ? o : m_verticalPage; }
    double HorizontalPageScroll() const { return m_horizontalPage; }
    void SetHorizontalPageScroll(double o) { m_horizontalPage = o >= 0 && std::isfinite(o) ? o : m_horizontalPage; }
    Size ContentSize() const;
    void SetDocumentCursor(std::shared_ptr<Cursor> cursor) { ContentView()->SetDocumentCursor(std::move(cursor)); }

    // Magnification: document points per screen point's inverse, inside the limits,
    // which stay inside kMinMagnification ... kMaxMagnification (bad values are clamped
    // with a log line). Magnify events act only when allowed.
    bool AllowsMagnification() const { return m_allowsMagnification; }
    void SetAllowsMagnification(bool on) { m_allowsMagnification = on; }
    double Magnification() const { return m_magnification; }
    // Keeps the middle of what shows where it is.
    void SetMagnification(double m);
    // Keeps `point` (document coordinates) where it shows.
    void SetMagnificationCenteredAtPoint(double m, Point point);
    // The rectangle (document coordinates) as large as fits, in the middle.
    void MagnifyToFitRect(Rect rect);
    double MinMagnification() const { return m_minMagnification; }
    void SetMinMagnification(double m);
    double MaxMagnification() const { return m_maxMagnification; }
    void SetMaxMagnification(double m);

    // Rulers along the top and the left, made on first use; shown while rulers are visible.
    bool HasHorizontalRuler() const { return m_hasHorizontalRuler; }
    void SetHasHorizontalRuler(bool on);
    bool HasVerticalRuler() const { return m_hasVerticalRuler; }
    void SetHasVerticalRuler(bool on);
    bool RulersVisible() const { return m_rulersVisible; }
    void SetRulersVisible(bool on);
    std::shared_ptr<RulerView> HorizontalRulerView() const;
    std::shared_ptr<RulerView> VerticalRulerView() const;

    // Scrollers and clip view placed in the bounds.
    void Tile();
    // The scrollers follow the clip view's position and the document's size.
    void ReflectScrolledClipView(ClipView& clip);
    // Positive lines scroll towards the top (or the left); pages scroll the visible
    // size less the overlap.
    void ScrollLines(double dx, double dy);
    void ScrollPages(double dx, double dy);

    void ScrollWheel(const Event& e) override;
    void MagnifyWithEvent(const Event& e) override;
    void KeyDown(const Event& e) override;
    void ResizeSubviewsWithOldSize(Size old) override;
    void ScrollerChanged(Scroller& s);
    void ViewDidMoveToSuperview() override;

protected:
    // Makes the ruler of one side on first use; a scroll view with rulers of its own
    // kind makes them here.
    virtual std::shared_ptr<RulerView> MakeRulerView(RulerOrientation orientation) const;

private:
    std::shared_ptr<RulerView> Ruler(std::shared_ptr<RulerView>& slot, RulerOrientation orientation) const;
    void EnsureParts() const;
    mutable bool m_built = false;
    void ScrollBy(double dx, double dy);
    std::shared_ptr<ClipView> m_clip;
    std::shared_ptr<Scroller> m_vertical, m_horizontal;
    bool m_hasVertical = false, m_hasHorizontal = false, m_autohides = false;
    double m_verticalLine = kDefaultLineScroll, m_horizontalLine = kDefaultLineScroll;
    double m_verticalPage = kDefaultPageOverlap, m_horizontalPage = kDefaultPageOverlap;
    bool m_allowsMagnification = false;
    double m_magnification = 1, m_minMagnification = 0.25, m_maxMagnification = 4;
    bool m_hasHorizontalRuler = false, m_hasVerticalRuler = false, m_rulersVisible = false;
    mutable std::shared_ptr<RulerView> m_horizontalRuler, m_verticalRuler;
};

// Calls `scrolled` each time the clip view holding `document` scrolls it, for documents
// that make views only for what shows; an inactive token when it is in no clip view.
// Scrolls the clip view holding `document` as little as brings `rect` (document
// coordinates) into sight; false when it is in none.
bool ScrollRectToVisible(View& document, Rect rect);

[[nodiscard]] Foundation::NotificationCenter::Token ObserveDocumentScrolling(const View& document, std::function<void()> scrolled);

} // namespace QorPlatform::AppKit
