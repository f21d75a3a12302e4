/*
 * Implements two drag tools that paint on the tool feedback layer and leave the stitches alone.
 * Both turn events into finite design points through the shared helpers, and ignore an event that
 * gives none. The zoom tool keeps the press and the latest drag point, and on release passes their
 * rectangle to the document and pops itself. The measuring tool keeps its two ends after the
 * release, and remembers the areas it last painted so that the next change can erase them. Its
 * drawing and its repaint estimate share one routine, so the two must be changed together.
 */
#include "Apps/Modify/Tools/OtherTools/OtherTools.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/View/View.h"
#include "Fundamentals/TextConversions.h"
#include "GeometryDrawing/MeasurementArrow.h"
#include "Platform/AppKit/Application.h"
#include "SkeinhubUI1/Core/EmphasisedRect.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace Modify {

using namespace QorPlatform;
using Foundation::Point;
using Foundation::Rect;
using Foundation::Value;

namespace {

bool OtherToolsFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The event's place in design units; none without a connection point or off the finite plane.
std::optional<Point> OtherToolsEventPoint(const BaseToolWithCP& tool, const AppKit::Event& e)
{
    auto cp = tool.connectionPoint();
    if (!cp)
        return std::nullopt;
    const Point p = cp->eventPointToCoordinate(e);
    if (!OtherToolsFinite(p))
        return std::nullopt;
    return p;
}

// The corners may come in any order: a drag from (5, 2) to (1, 6) gives origin (1, 2) and size 4
// by 4.
Rect OtherToolsSpan(Point a, Point b)
{
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}};
}

// Grows on all four sides, so the size increases by twice the amount and the centre stays put.
Rect OtherToolsGrown(Rect r, double by)
{
    return {{r.origin.x - by, r.origin.y - by}, {r.size.width + 2 * by, r.size.height + 2 * by}};
}

template <class T>
void OtherToolsDrawMember(Foundation::ClassBuilder<T>& c)
{
    c.Method("drawRect:forLayer:", [](T& t, const Value& v) {
        auto request = std::dynamic_pointer_cast<ToolDrawRequest>(v.AsObject());
        if (request && request->context)
            t.drawRect(request->rect, request->layer, *request->context);
    });
}

// Registers a handler taking an event under the selector. A value that carries no event is
// ignored, so the handlers can rely on having one.
template <class T, class F>
void OtherToolsEventMember(Foundation::ClassBuilder<T>& c, const char* selector, F f)
{
    c.Method(selector, [f](T& t, const Value& v) {
        if (auto e = BaseToolWithCP::EventOf(v))
            (t.*f)(e->event);
    });
}

} // namespace

// ---- zoom to a rectangle

void ZoomDragTool::Describe(Foundation::ClassBuilder<ZoomDragTool>& c)
{
    c.Method("toolName", [](ZoomDragTool& t, const Value&) { return t.toolName(); });
    c.Method("onSetCursor:", [](ZoomDragTool& t, const Value&) {
        t.safeSetCursor("zoom");
        return false;
    });
    OtherToolsEventMember(c, "mouseDown:", &ZoomDragTool::mouseDown);
    OtherToolsEventMember(c, "mouseDragged:", &ZoomDragTool::mouseDragged);
    OtherToolsEventMember(c, "mouseUp:", &ZoomDragTool::mouseUp);
    OtherToolsDrawMember(c);
}

void ZoomDragTool::assignTool() { safeSetCursor("zoom"); }

// The cursor was set on assignment, so it is put back here; the rectangle's area is invalidated so
// that an unfinished drag does not stay on screen.
void ZoomDragTool::resignTool()
{
    safeSetCursor("defaultCursor");
    setNeedsDisplayForDragRect();
}

Rect ZoomDragTool::dragRect() const { return OtherToolsSpan(ptDown, ptDrag); }

void ZoomDragTool::setNeedsDisplayForDragRect() const
{
    const Rect r = dragRect();
    // One side over the limit is enough here, while drawRect needs both. Written as a negation so
    // that a NaN size also returns.
    if (!(r.size.width > kToolTinyLength || r.size.height > kToolTinyLength))
        return;
    // One device pixel round it, where the outline's white edge reaches.
    setNeedsDisplayInDesignRect(r, 1);
}

void ZoomDragTool::mouseDown(const AppKit::Event& e)
{
    const auto at = OtherToolsEventPoint(*this, e);
    if (!at)
        return;
    const Point p = *at;
    // Both corners start at the press, so a release without a drag leaves an empty rectangle there
    // instead of one reaching back to an earlier point.
    ptDown = ptDrag = p;
    setNeedsDisplayForDragRect();
}

void ZoomDragTool::mouseDragged(const AppKit::Event& e)
{
    const auto at = OtherToolsEventPoint(*this, e);
    if (!at)
        return;
    const Point p = *at;
    // Invalidated before and after the move: the first call covers the outline on screen, the
    // second the new one. Without the first, a shrinking rectangle would leave its old edges
    // behind.
    setNeedsDisplayForDragRect();
    ptDrag = p;
    setNeedsDisplayForDragRect();
}

void ZoomDragTool::mouseUp(const AppKit::Event&)
{
    auto doc = std::dynamic_pointer_cast<Document>(connectionPoint());
    if (!doc)
        return;
    // The release event is not read, so the rectangle ends at the last drag position.
    Rect r = dragRect();
    auto view = doc->mainView();
    const auto scale = usableViewScale();
    if (view && scale) {
        // Design coordinates are centred on the document; the zoom view takes document ones.
        const auto size = view->DocumentSize();
        // In a document 1000 wide, a design x of -100 becomes 400. The last argument below is 4
        // device pixels in design units, which is 2 at a scale of 2.
        r.origin.x += size.width / 2;
        r.origin.y += size.height / 2;
        doc->cpZoomToDocumentRect(r, float(4 / *scale));
    }
    // Reset before the tool is popped, and even if no zoom took place, so the next use does not
    // begin with this rectangle.
    ptDown = ptDrag = {};
    doc->cpPopCurrentActionTool();
}

void ZoomDragTool::drawRect(Rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    const Rect r = dragRect();
    const auto scale = usableViewScale();
    if (layer != kLayerToolFeedback || !scale || !(r.size.width >= kToolTinyLength && r.size.height >= kToolTinyLength))
        return;
    QorSoftware::ObjC::DrawEmphasisedRect(context, {r.origin.x, r.origin.y, r.size.width, r.size.height}, 1.5 / *scale);
}

// ---- measuring a length

void LengthOfAreaTool::Describe(Foundation::ClassBuilder<LengthOfAreaTool>& c)
{
    c.Method("toolName", [](LengthOfAreaTool& t, const Value&) { return t.toolName(); });
    c.Method("onSetCursor:", [](LengthOfAreaTool& t, const Value&) {
        t.safeSetCursor("measurement");
        return false;
    });
    OtherToolsEventMember(c, "mouseDown:", &LengthOfAreaTool::mouseDown);
    OtherToolsEventMember(c, "mouseDragged:", &LengthOfAreaTool::mouseDragged);
    OtherToolsDrawMember(c);
}

void LengthOfAreaTool::assignTool()
{
    // Forgets the earlier measurement, so the arrow does not reappear when the tool is chosen
    // again.
    _lastDrawRects = {};
    pt = {};
}

void LengthOfAreaTool::resignTool() { setNeedsDisplayLast(); }

void LengthOfAreaTool::mouseDown(const AppKit::Event& e)
{
    const auto at = OtherToolsEventPoint(*this, e);
    if (!at)
        return;
    const Point p = *at;
    // Equal ends have no length, so the next draw shows nothing and records empty areas; the call
    // below erases the previous arrow and label.
    pt[0] = pt[1] = p;
    setNeedsDisplayLast();
}

void LengthOfAreaTool::mouseDragged(const AppKit::Event& e)
{
    const auto at = OtherToolsEventPoint(*this, e);
    if (!at)
        return;
    const Point p = *at;
    // Erases what was last painted, not the last estimate. Several drags may arrive between two
    // draws, and the positions in between never reached the screen.
    setNeedsDisplayLast();
    pt[1] = (e.modifierFlags & AppKit::kShiftKeyMask) ? SnappedEnd(pt[0], p) : p;
    setNeedsDisplayNext();
}

Point LengthOfAreaTool::SnappedEnd(Point start, Point end)
{
    const float dx = float(end.x - start.x), dy = float(end.y - start.y);
    const float length = std::hypot(dx, dy);
    if (!(length > kToolTinyLength))
        return end;
    constexpr double pi = std::numbers::pi;
    // The eighth turn added in single precision and the whole turns in double, so a
    // direction exactly halfway lands on the multiple above it.
    const double angle = double(std::atan2(dy, dx) + float(pi / 8)) + 4 * pi;
    const double snapped = angle - std::fmod(angle, pi / 4);
    return {start.x + double(length) * std::cos(snapped), start.y + double(length) * std::sin(snapped)};
}

std::string LengthOfAreaTool::lengthText() const
{
    auto cp = connectionPoint();
    // Design units are tenths of a millimetre, so 250 units are passed on as 25. Without a
    // connection point the non-metric format is used.
    const double length = std::hypot(pt[1].x - pt[0].x, pt[1].y - pt[0].y);
    const bool metric = cp && cp->isMetric();
    return QorSoftware::EmbroideryEditing::QorMeasurementGetValueString(float(length / 10), metric ? QorSoftware::EmbroideryEditing::MmFormatterType(1)
                                                                   : QorSoftware::EmbroideryEditing::MmFormatterType(3),
                                        true);
}

LengthOfAreaTool::Rects LengthOfAreaTool::drawOrEstimate(QorPlatform::Graphics::GraphicsContext* context) const
{
    Rects rects{};
    const auto scale = usableViewScale();
    const double length = std::hypot(pt[1].x - pt[0].x, pt[1].y - pt[0].y);
    // Too short or not finite: both areas stay empty, which setNeedsDisplayWithRects skips. The
    // negated comparison also catches NaN.
    if (!scale || !(float(length) > kToolTinyLength) || !std::isfinite(length))
        return rects;
    const double s = *scale;
    const std::string text = lengthText();
    if (context)
        QorSoftware::EmbroideryEditing::QORMeasurementArrow().DrawArrow(*context, {pt[0].x, pt[0].y}, {pt[1].x, pt[1].y},
                                                                       float(s));
    // The margin leaves 8 device pixels round the bare line for the arrow's heads and stroke.
    rects[0] = OtherToolsGrown(OtherToolsSpan(pt[0], pt[1]), 8 / s);
    rects[1] = drawTooltipInQuadrant(0, pt[1], text, context);
    return rects;
}

Rect LengthOfAreaTool::drawTooltipInQuadrant(int quadrant, Point at, const std::string& text,
                                             QorPlatform::Graphics::GraphicsContext* context) const
{
    const auto scale = usableViewScale();
    if (!scale)
        return {};
    // Measuring needs a context: a one-pixel one of our own when only estimating.
    static uint32_t measurePixel = 0;
    // Created once and shared by all later calls. The pixel is static as well because the context
    // draws on that memory for as long as it exists.
    static const auto measuring = QorPlatform::Graphics::GraphicsContext::WithPixels(&measurePixel, 1, 1, 1);
    QorPlatform::Graphics::GraphicsContext* into = context ? context : measuring.get();
    if (!into)
        return {};
    // The last argument asks for actual drawing, so an estimate gets the box without painting it.
    const auto box = QorSoftware::EmbroideryEditing::QORMeasurementArrow().TooltipBoxInQuadrant(
        *into, quadrant, {at.x, at.y}, QorSoftware::ExpandUtf8(text), float(*scale), context != nullptr);
    return OtherToolsGrown(Rect{{box.x, box.y}, {box.width, box.height}}, 6 / *scale);
}

void LengthOfAreaTool::setNeedsDisplayWithRects(const Rects& rects) const
{
    for (const Rect& r : rects)
        if (r.size.width > 0 && r.size.height > 0)
            setNeedsDisplayInDesignRect(r, 0);
}

void LengthOfAreaTool::setNeedsDisplayNext() const
{
    auto cp = connectionPoint();
    auto view = cp ? cp->cpView() : nullptr;
    if (!view)
        return;
    // Outside event handling the whole view is redrawn instead of working out the areas.
    if (!AppKit::Application::Shared() || !AppKit::Application::Shared()->CurrentEvent()) {
        view->SetNeedsDisplay(true);
        return;
    }
    setNeedsDisplayWithRects(drawOrEstimate(nullptr));
}

void LengthOfAreaTool::drawRect(Rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context)
{
    if (layer != kLayerToolFeedback)
        return;
    // Replaced at every feedback draw, also by empty areas when nothing was drawn, so it matches
    // what is on screen. setNeedsDisplayLast depends on this to erase the right places.
    _lastDrawRects = drawOrEstimate(&context);
}

QorPlatform::Graphics::Color LengthOfAreaTool::toolTipColor() { return QorSoftware::EmbroideryEditing::QORMeasurementArrow::ToolTipColor(); }

} // namespace Modify
