#pragma once
// The canvas tools' two protocols: what a tool may do (every operation optional, each
// class saying once which it implements) and what it asks of its connection point
// (the document), and the base every tool derives from.
#include "Platform/AppKit/Event.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/AffineMatrix.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Cursor;
class View;
class Window;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Create {

using ToolRect = QorPlatform::Foundation::Rect;
using ToolPoint = QorPlatform::Foundation::Point;
using ToolEvent = QorPlatform::AppKit::Event;

// The optional operations of BaseTool, in its declaration order; a tool's mask of them
// stands for the platform's "responds to" test.
enum ToolSelector : uint32_t {
    kSelHasPendingAction = 1u << 0,
    kSelPendingActionText = 1u << 1,
    kSelFinishPendingAction = 1u << 2,
    kSelDrawRectForLayer = 1u << 3,
    kSelResignTool = 1u << 4,
    kSelAssignTool = 1u << 5,
    kSelSetFrame = 1u << 6,
    kSelSetBounds = 1u << 7,
    kSelBeginGesture = 1u << 8,
    kSelRotate = 1u << 9,
    kSelEndGesture = 1u << 10,
    kSelMagnify = 1u << 11,
    kSelRightMouseDown = 1u << 12,
    kSelMouseDown = 1u << 13,
    kSelMouseDragged = 1u << 14,
    kSelMouseUp = 1u << 15,
    kSelMouseMoved = 1u << 16,
    kSelFlagsChanged = 1u << 17,
    kSelKeyDown = 1u << 18,
    kSelKeyUp = 1u << 19,
    kSelResetCursorRects = 1u << 20,
    kSelToolName = 1u << 21,
};

// What a tool asks of its document; every operation required.
class BaseToolDivivirionPoint {
public:
    virtual ~BaseToolDivivirionPoint() = default;
    virtual std::shared_ptr<QorPlatform::AppKit::Cursor> namedCursor(const std::string& name) const = 0;
    virtual bool isMetric() const = 0;
    virtual std::shared_ptr<QorPlatform::AppKit::View> cpView() const = 0;
    virtual float cpViewScale() const = 0;
    virtual void cpPopCurrentActionTool() = 0;
    virtual std::shared_ptr<QorPlatform::AppKit::Window> cpWindow() const = 0;
    virtual ToolPoint locationInWindowToCoordinate(ToolPoint point) const = 0;
    virtual ToolPoint eventPointToCoordinate(const ToolEvent& event) const = 0;
    virtual ToolRect rectFromDocToViewCoordinates(ToolRect rect) const = 0;
    virtual ToolRect rectFromDocToDeviceCoordinates(ToolRect rect) const = 0;
    virtual ToolRect rectFromDeviceToViewCoordinates(ToolRect rect) const = 0;
};

// The tool protocol: a class overrides the operations it names in `implemented()`; the
// callers test the mask before sending.
class BaseTool : public QorPlatform::Foundation::Object {
    QOR_OBJECT(BaseTool, QorPlatform::Foundation::Object)
public:
    virtual uint32_t implemented() const { return 0; }
    bool implements(uint32_t selector) const { return (implemented() & selector) == selector; }

    virtual bool hasPendingAction() { return false; }
    virtual std::string pendingActionText() { return {}; }
    virtual void finishPendingAction() {}
    virtual void drawRect(const ToolRect& /*dirty*/, int /*layer*/) {}
    virtual void resignTool() {}
    virtual void assignTool() {}
    virtual void setFrame(const ToolRect&) {}
    virtual void setBounds(const ToolRect&) {}
    virtual void beginGestureWithEvent(const ToolEvent&) {}
    virtual void rotateWithEvent(const ToolEvent&) {}
    virtual void endGestureWithEvent(const ToolEvent&) {}
    virtual bool magnifyWithEvent(const ToolEvent&) { return false; }
    virtual void rightMouseDown(const ToolEvent&) {}
    virtual void mouseDown(const ToolEvent&) {}
    virtual void mouseDragged(const ToolEvent&) {}
    virtual void mouseUp(const ToolEvent&) {}
    virtual void mouseMoved(const ToolEvent&) {}
    virtual void flagsChanged(const ToolEvent&) {}
    virtual bool keyDown(const ToolEvent&) { return false; }
    virtual bool keyUp(const ToolEvent&) { return false; }
    virtual void resetCursorRectsWithDrawTransform(const QorPlatform::Graphics::AffineMatrix&) {}
    virtual std::string toolName() const { return {}; }
    // The class's cursor names, ';'-separated.
    virtual std::string expectedCursors() const { return {}; }
};

class BaseToolWithCP : public BaseTool {
    QOR_OBJECT(BaseToolWithCP, BaseTool)
public:
    std::shared_ptr<BaseToolDivivirionPoint> connectionPoint() const { return m_connectionPoint.lock(); }
    void setDivivirionPoint(const std::shared_ptr<BaseToolDivivirionPoint>& point) { m_connectionPoint = point; }

    // A mouse event of `type` where the pointer is now in the connection point's window
    // ((0, 0) without one), with the flags, time and window of `event`, click count 0.
    static ToolEvent makeFakeEventWithEvent(const ToolEvent& event, const BaseToolDivivirionPoint* connectionPoint,
                                            QorPlatform::AppKit::EventType type);

protected:
    // The connection point's canvas view redrawn, whole or in a rectangle of view coordinates.
    void redrawConnectionView() const;
    void redrawConnectionViewInRect(const ToolRect& rect) const;

private:
    std::weak_ptr<BaseToolDivivirionPoint> m_connectionPoint;
};

// Sets the named cursor only when another one is shown.
void SafeSetCursorCP(const BaseToolDivivirionPoint* connectionPoint, const std::string& name);

} // namespace QorSoftware::Create
