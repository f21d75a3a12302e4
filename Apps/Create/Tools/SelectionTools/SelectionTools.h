/*
 * Declares a box tool that owns a SelectionToolsBase tracker and hands it gestures, key presses
 * and rotate commands, while mouse input and drawing have overrides of their own. The tracker
 * answers through the delegate interface: it asks boundingRect for the area to frame and calls
 * selectionToolsBase with a transform to apply. The freehand and polygon tools derive from the box
 * tool, so they inherit that link to the tracker and replace parts of the mouse handling and
 * drawing. The polygon tool also holds a CurveTool, whose points make up its pending action.
 */
#pragma once
// The three selection tools: a dragged box, a freehand lasso or a clicked polygon selects
// in the document's select mode; the selection's tracker moves, scales, turns and flips it.
#include "Apps/Create/Tools/ReusableTools/CurveTool.h"
#include "Apps/Create/Tools/SelectionTools/SelectionToolsBase.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <optional>
#include <vector>

namespace QorSoftware::Create {

class DezudizovDocument;

// What the document's rotate commands send to the current tool.
class RotateableTool {
public:
    virtual ~RotateableTool() = default;
    virtual void rotate45() = 0;
    // The angle is in whole degrees and undoString is the undo text for the step; the tracker
    // converts the angle to radians and applies it at once, without the delay used for drags.
    virtual void applyRotate(int degrees, const std::string& undoString) = 0;
};

// The tool owns its tracker and is also the tracker's delegate. The tracker refers back through a
// weak pointer, so the two do not keep each other alive.
class SelectionToolRect : public BaseToolWithCP,
                          public SelectionToolsBaseDelegate,
                          public RotateableTool {
    QOR_OBJECT(SelectionToolRect, BaseToolWithCP)
public:
    SelectionToolRect();
    ~SelectionToolRect() override;
    uint32_t implemented() const override
    {
        return kSelAssignTool | kSelResignTool | kSelMouseDown | kSelMouseDragged | kSelMouseUp | kSelMouseMoved |
               kSelFlagsChanged | kSelKeyDown | kSelKeyUp | kSelDrawRectForLayer | kSelBeginGesture | kSelRotate |
               kSelEndGesture | kSelMagnify | kSelToolName;
    }
    std::string toolName() const override { return "Box Select"; }
    std::string expectedCursors() const override;
    virtual void setDivivirionPoint(const std::shared_ptr<BaseToolDivivirionPoint>& point);

    // Besides redrawing, this makes the tracker forget its transform and take a new snapshot of
    // the document's list.
    void assignTool() override { m_stb->assignTool(); }
    void resignTool() override { m_stb->resignTool(); }
    void bumpForDocumentChange(const QorPlatform::Foundation::Notification& note);
    int32_t selectModeTypeForEvent(const ToolEvent& event) const;
    ToolRect rectForMouseDrag() const;
    void resetRectForMouseDrag() { m_rectPts[0] = m_rectPts[1] = {}; }
    virtual void bumpCursorWithEvent(const ToolEvent& event);
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    void mouseMoved(const ToolEvent& event) override;
    void flagsChanged(const ToolEvent& event) override;
    void beginGestureWithEvent(const ToolEvent& e) override { m_stb->beginGestureWithEvent(e); }
    // True means the tracker has claimed the gesture, because the pinch began on one of its parts
    // or a rotation was already under way. False leaves the pinch unused by the tracker.
    bool magnifyWithEvent(const ToolEvent& e) override { return m_stb->magnifyWithEvent(e); }
    void rotateWithEvent(const ToolEvent& e) override { m_stb->rotateWithEvent(e); }
    // Must follow each begun gesture: it applies what was scaled or turned and lets the next
    // gesture choose its kind again.
    void endGestureWithEvent(const ToolEvent& e) override { m_stb->endGestureWithEvent(e); }
    // The tracker takes the four arrow keys and returns false for other keys, leaving them
    // unhandled.
    bool keyDown(const ToolEvent& e) override { return m_stb->keyDown(e); }
    // Releasing an arrow key applies the nudge immediately instead of waiting for the delay to run
    // out.
    bool keyUp(const ToolEvent& e) override { return m_stb->keyUp(e); }
    void rotate45() override { m_stb->rotate45(); }
    void applyRotate(int degrees, const std::string& undoString) override { m_stb->applyRotate(degrees, undoString); }
    void drawRect(const ToolRect& dirty, int layer) override;

    QorPlatform::Graphics::RectF boundingRect() override;
    // The transform covers everything since vodListAt0 was captured, so it belongs on that list;
    // putting it on the current list would count earlier steps twice.
    void selectionToolsBase(SelectionToolsBase& base, const QorPlatform::Graphics::AffineMatrix& transform,
                            const std::string& undoString, const VodApp::CVodList& vodListAt0) override;
    bool isInApplyTransform() const { return m_isInApplyTransform; }
    void setIsInApplyTransform(bool on) { m_isInApplyTransform = on; }

    // Dereferences m_stb unchecked, so the tracker must exist before this is called.
    SelectionToolsBase& stb() const { return *m_stb; }
    std::shared_ptr<DezudizovDocument> document() const;
    // The name of the last cursor asked for, by this tool or its tracker.
    const std::string& cursorName() const;

protected:
    // The array parameter is really a pointer, so the compiler does not check its length; pass
    // three entries.
    void setSelectionCursor(const char* const names[3]);
    int32_t ModeNow() const;
    bool TrySelectByClick(const ToolEvent& event, int32_t mode);
    void RedrawCanvas();
    // The tracker part picked by the last mouse down. The tracker's mouseUp sets it back to None,
    // so read it before forwarding that event.
    int HitKind() const { return m_stb->hitType(); }

    std::shared_ptr<SelectionToolsBase> m_stb;
    bool m_isInApplyTransform = false;
    ToolPoint m_rectPts[2]{};
    int m_trackerCountAtMouseDown = 0;
    std::optional<int32_t> m_selectMode;
    std::string m_cursorName;
    bool m_ownCursorLast = false;

private:
    QorPlatform::Foundation::NotificationCenter::Token m_bumps;
};

// Keys, gestures and rotate commands still go to the tracker through the box tool.
class SelectionToolFreehand : public SelectionToolRect {
    QOR_OBJECT(SelectionToolFreehand, SelectionToolRect)
public:
    std::string toolName() const override { return "Freehand Select"; }
    std::string expectedCursors() const override;
    void bumpCursorWithEvent(const ToolEvent& event) override;
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    void drawRect(const ToolRect& dirty, int layer) override;
    void trySelectingOneObjectWithEvent(const ToolEvent& event);
    // Refers to the live point list, not a copy, so its contents change as the tool works.
    const std::vector<ToolPoint>& lasso() const { return m_ptsForDrag; }

private:
    std::vector<ToolPoint> m_ptsForDrag;
};

class SelectionToolPolygon : public SelectionToolRect {
    QOR_OBJECT(SelectionToolPolygon, SelectionToolRect)
public:
    SelectionToolPolygon();
    uint32_t implemented() const override
    {
        // Adds to the inherited mask, so a selector added to the box tool carries over here.
        return SelectionToolRect::implemented() | kSelHasPendingAction | kSelPendingActionText | kSelFinishPendingAction;
    }
    std::string toolName() const override { return "Point Select"; }
    std::string expectedCursors() const override;
    void setDivivirionPoint(const std::shared_ptr<BaseToolDivivirionPoint>& point) override;
    void assignTool() override;
    void resignTool() override;
    bool keyDown(const ToolEvent& event) override;
    void bumpCursorWithEvent(const ToolEvent& event) override;
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    void mouseMoved(const ToolEvent& event) override;
    void drawRect(const ToolRect& dirty, int layer) override;
    // A single point is enough to be pending; an empty curve is not.
    bool hasPendingAction() override { return m_curve->pointCount() > 0; }
    std::string pendingActionText() override;
    void finishPendingAction() override;
    bool drawClosed() const { return true; }
    void usePoints(const PointI* points, const int32_t* corners, int32_t count);
    CurveTool& curve() { return *m_curve; }

private:
    friend class PolygonCurveDelegate;
    std::shared_ptr<CurveTool> m_curve;
    // Held here so that the delegate lives at least as long as this tool keeps it.
    std::shared_ptr<CurveToolDelegate> m_curveDelegate;
    QorPlatform::Foundation::NotificationCenter::Token m_curveBumps;
};

} // namespace QorSoftware::Create
