#pragma once
// The stitch editor's tool protocol: members are selectors of the class table, and a
// tool answers only those its class registers, so the registry sends a member only to a
// tool that has it. Events and draw requests travel boxed as the selector's argument.
// The connection point is the document, through which a tool reaches the view, the
// zoom, the window, the units and the cursors.
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <memory>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class View;
class Window;
} // namespace QorPlatform::AppKit

namespace Modify {

// An event as a tool member's argument; a handler that consumes it sets `consumed`.
class ToolEvent : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::ToolEvent, QorPlatform::Foundation::Object)
public:
    explicit ToolEvent(QorPlatform::AppKit::Event e = {}) : event(std::move(e)) {}
    QorPlatform::AppKit::Event event;
    bool consumed = false;
};

// `drawRect:forLayer:`: the dirty rectangle in design coordinates and the layer, drawn
// into `context`.
class ToolDrawRequest : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::ToolDrawRequest, QorPlatform::Foundation::Object)
public:
    QorPlatform::Foundation::Rect rect;
    int32_t layer = 0;
    QorPlatform::Graphics::GraphicsContext* context = nullptr;
};

// `setFrame:`, `setBounds:` and `resetCursorRectsWithDrawTransform:` take a rectangle.
class ToolRect : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::ToolRect, QorPlatform::Foundation::Object)
public:
    explicit ToolRect(QorPlatform::Foundation::Rect r = {}) : rect(r) {}
    QorPlatform::Foundation::Rect rect;
};

// What the document answers to its tools.
class BaseToolDivivirionPoint {
public:
    virtual ~BaseToolDivivirionPoint() = default;
    virtual std::shared_ptr<QorPlatform::AppKit::View> cpView() const = 0;
    virtual float cpViewScale() const = 0;
    virtual std::shared_ptr<QorPlatform::AppKit::Window> cpWindow() const = 0;
    virtual void cpPopCurrentActionTool() = 0;
    virtual bool isMetric() const = 0;
    virtual QorPlatform::Foundation::Point locationInWindowToCoordinate(QorPlatform::Foundation::Point inWindow) const = 0;
    virtual QorPlatform::Foundation::Point eventPointToCoordinate(const QorPlatform::AppKit::Event& e) const = 0;
    virtual QorPlatform::Foundation::Rect rectToDeviceCoordinates(QorPlatform::Foundation::Rect design) const = 0;
    virtual std::shared_ptr<QorPlatform::AppKit::Cursor> namedCursor(const std::string& name) const = 0;
};

// The base of the action and draw tools: a weak connection point and empty assign and
// resign (registered, so the registry sends them).
class BaseToolWithCP : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::BaseToolWithCP, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<BaseToolWithCP>& c);

    std::shared_ptr<BaseToolDivivirionPoint> connectionPoint() const { return m_connectionPoint.lock(); }
    void setDivivirionPoint(std::weak_ptr<BaseToolDivivirionPoint> cp) { m_connectionPoint = std::move(cp); }
    virtual void assignTool() {}
    virtual void resignTool() {}

    // A new event of the type at the pointer's position now, in the window of the
    // connection point's view, with the given event's modifiers, time and window; no
    // clicks and no pressure.
    static QorPlatform::AppKit::Event makeFakeEventWithEvent(const QorPlatform::AppKit::Event& e,
                                                             const BaseToolDivivirionPoint& cp,
                                                             QorPlatform::AppKit::EventType type);

    // One large command marker: 20 device pixels square, centred on the origin, in
    // design units; empty without a connection point or a usable scale.
    QorPlatform::Foundation::Rect bigCmdRect() const;
    // The large markers of the active ordinary design's visible command stitches, in
    // layer 40 only: stops always, the others by their flags.
    void drawBigCommandsInRect(QorPlatform::Foundation::Rect rect, int32_t layer,
                               QorPlatform::Graphics::GraphicsContext& context, bool includeColours, bool includeTrims,
                               bool includeAppliques) const;
    // Invalidates every large marker, whatever the flags (from assign and resign).
    void setBigCommandsNeedDisplay() const;

    // The view's scale when it is a usable one (finite and above zero).
    std::optional<double> usableViewScale() const;
    // The named cursor through the connection point, unless it is current already.
    void safeSetCursor(const std::string& name) const;
    // The design rectangle converted to the view and grown by `grow` view units on
    // every side, marked for redrawing; nothing for a rectangle that is not finite.
    void setNeedsDisplayInDesignRect(QorPlatform::Foundation::Rect design, double grow) const;
    // The event of a tool member's argument; null when it is none.
    static ToolEvent* EventOf(const QorPlatform::Foundation::Value& argument);

private:
    std::weak_ptr<BaseToolDivivirionPoint> m_connectionPoint;
};

// The path stroked at `edgeWidth` in the edge colour, then at `width` in the line colour
// (user units), so a line shows on light and dark stitches alike.
void DrawEdgedLine(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::BezierPath path, double width,
                   double edgeWidth, QorPlatform::Graphics::Color colour, QorPlatform::Graphics::Color edgeColour);

// The fixed colours of the tool overlays, made once.
class DrawColours {
public:
    // Pure yellow: the handle of the last point a curve tool placed.
    static const QorPlatform::Graphics::Color& LastHandleInCurveFill();
};

} // namespace Modify
