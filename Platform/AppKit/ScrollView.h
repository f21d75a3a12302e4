#pragma once
// Scrolling: a clip view shows part of its document view, its bounds origin being the
// scroll position; a scroll view holds one clip view and its scrollers, drawn as
// controls, and scrolls by lines, pages and wheel deltas.
#include "Platform/AppKit/Control.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <functional>

namespace QorPlatform::AppKit {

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

private:
    std::shared_ptr<View> m_document;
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
    double LineScroll() const { return m_lineScroll; }
    void SetLineScroll(double v) { m_lineScroll = v > 0 ? v : m_lineScroll; }
    double PageScroll() const { return m_pageOverlap; }
    void SetPageScroll(double overlap) { m_pageOverlap = overlap >= 0 ? overlap : m_pageOverlap; }
    Size ContentSize() const;

    // Scrollers and clip view placed in the bounds.
    void Tile();
    // The scrollers follow the clip view's position and the document's size.
    void ReflectScrolledClipView(ClipView& clip);
    // Positive lines scroll towards the top (or the left); pages scroll the visible
    // size less the overlap.
    void ScrollLines(double dx, double dy);
    void ScrollPages(double dx, double dy);

    void ScrollWheel(const Event& e) override;
    void KeyDown(const Event& e) override;
    void ResizeSubviewsWithOldSize(Size old) override;
    void ScrollerChanged(Scroller& s);
    void ViewDidMoveToSuperview() override;

private:
    void EnsureParts() const;
    mutable bool m_built = false;
    void ScrollBy(double dx, double dy);
    std::shared_ptr<ClipView> m_clip;
    std::shared_ptr<Scroller> m_vertical, m_horizontal;
    bool m_hasVertical = false, m_hasHorizontal = false, m_autohides = false;
    double m_lineScroll = kDefaultLineScroll, m_pageOverlap = kDefaultPageOverlap;
};

// Calls `scrolled` each time the clip view holding `document` scrolls it, for documents
// that make views only for what shows; an inactive token when it is in no clip view.
[[nodiscard]] Foundation::NotificationCenter::Token ObserveDocumentScrolling(const View& document, std::function<void()> scrolled);

} // namespace QorPlatform::AppKit
