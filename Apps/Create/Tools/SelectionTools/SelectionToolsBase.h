/*
 * Connects user input to document changes through three types. SelectionToolsBase gathers input in
 * its tracker part manager, ApplyTransformCheckpointer holds what a not yet finished edit needs,
 * and SelectionToolsBaseDelegate supplies the bounds and receives the result. Assigning the tool
 * or calling invalidateTrackerInfo starts a new transform; later edits build on it until the next
 * such call. Each apply goes out through applyTrackerWithUndoString.
 */
#pragma once
// The transform tracker of the selection tools: drags on its handles, pinch and rotate
// gestures, arrow keys and the rotate commands build one transform since the last
// invalidation, which the delegate applies to the document from a snapshot of its list.
#include "Apps/Create/Tools/BaseTool.h"
#include "VodApp/Utility/TrackerPartManager.h"
#include "VodApp/VodList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QorSoftware::Create {

class SelectionToolsBase;

class SelectionToolsBaseDelegate {
public:
    virtual ~SelectionToolsBaseDelegate() = default;
    // Called once per apply, possibly several times for one vodListAt0. Each transform replaces
    // the previous one, so start from the list each time. The undo text can be empty.
    virtual void selectionToolsBase(SelectionToolsBase& base, const QorPlatform::Graphics::AffineMatrix& transform,
                                    const std::string& undoString, const VodApp::CVodList& vodListAt0) = 0;
    // Inverted with nothing selected.
    virtual QorPlatform::Graphics::RectF boundingRect() = 0;
};

// State of the edit in progress: how to call off its delayed apply, how to record it for undo and
// under which text.
struct ApplyTransformCheckpointer {
    // Empty when nothing is scheduled; test it before calling, since calling an empty
    // std::function throws.
    std::function<void()> cancelApply;
    std::function<void(const std::string&)> checkpointer;
    // Having a value also tells mouseUp that the drag changed something.
    std::optional<std::string> undoString;

    // Forgets the pending apply without cancelling it.
    void reset()
    {
        checkpointer = {};
        cancelApply = {};
        undoString.reset();
    }
    // The text is fixed now, but the checkpointer is looked up when the function runs. This struct
    // must therefore outlive the function, and a reset in between turns it into a no-op.
    std::function<void()> MakeCheckpointer0()
    {
        return [this, text = undoString.value_or(std::string())] {
            if (checkpointer)
                checkpointer(text);
        };
    }
};

using SelectionToolsBaseImpl = VodApp::Trackers::TrackerPartManager;

// Keeps its delegate weakly, so a tool can own the tracker and be its delegate without a cycle.
class SelectionToolsBase : public BaseToolWithCP {
    QOR_OBJECT(SelectionToolsBase, BaseToolWithCP)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<SelectionToolsBase>& c);
    static constexpr int kNoHit = 11;

    void assignTool() override;
    void resignTool() override;
    void invalidateTrackerInfo();
    void setupTrackerParts(bool recompute);
    bool boundingRect(QorPlatform::Graphics::RectF& rect);
    void setTrackerNeedsDisplay();
    void drawRect(const ToolRect& dirty, int layer) override;
    int hitType() const { return int(m_impl.activePart); }

    // Drops the result; call doMouseMoved to learn whether the pointer is over a part with a
    // cursor.
    void mouseMoved(const ToolEvent& event) override { doMouseMoved(event); }
    bool doMouseMoved(const ToolEvent& event);
    bool showCursorForHitType(int type);
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    bool keyDown(const ToolEvent& event) override;
    bool keyUp(const ToolEvent& event) override;
    void beginGestureWithEvent(const ToolEvent& event) override;
    bool magnifyWithEvent(const ToolEvent& event) override;
    void rotateWithEvent(const ToolEvent& event) override;
    void endGestureWithEvent(const ToolEvent& event) override;

    bool doScaleDelta(float factor);
    void doRotateWithAngle2(float angle, float originX, float originY, uint64_t modifierFlags,
                            const std::optional<std::string>& undoString = std::nullopt);
    void rotate45();
    void applyRotate(int degrees, const std::string& undoString);
    void flipX();
    void flipY();
    void flipXyWithUndoString(const std::string& text);

    void scheduleApplyTrackerWithUndoString(const std::string& text);
    void scheduleApplyTracker();
    // Target of the delayed call, which brings no text along, so the stored one is used, or an
    // empty one if none is stored.
    void applyTracker() { applyTrackerWithUndoString(m_checkpointer.undoString.value_or(std::string())); }
    void applyTrackerWithUndoString(const std::string& text);
    QorPlatform::Graphics::AffineMatrix applyFlipsToTransform(const QorPlatform::Graphics::AffineMatrix& t) const;

    ApplyTransformCheckpointer& checkpointer() { return m_checkpointer; }
    // Null once the delegate is gone; the returned pointer keeps it alive while in use.
    std::shared_ptr<SelectionToolsBaseDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SelectionToolsBaseDelegate>& d) { m_delegate = d; }
    int gesture() const { return m_gesture; }
    void setGesture(int g) { m_gesture = g; }
    // Comparing this before and after an event shows whether an apply ran in between.
    int applyTrackerCount() const { return m_applyTrackerCount; }
    void setApplyTrackerCount(int n) { m_applyTrackerCount = n; }
    SelectionToolsBaseImpl& tracker() { return m_impl; }
    int flips() const { return m_flips; }
    std::string expectedCursors() const override
    {
        return "defaultCursor;tl_br;tr_bl;tl_br;tr_bl;rotate;upDown;leftRight;move";
    }
    // The name of the last cursor asked for.
    const std::string& cursorName() const { return m_cursorName; }
    void setCursorNamed(const std::string& name);

private:
    std::function<void(const std::string&)> FreshCheckpoint() const;
    float ViewScale() const;
    VodApp::Trackers::TrackerPartManager::Commit ChangedFunction(const std::string& text);

    SelectionToolsBaseImpl m_impl;
    ApplyTransformCheckpointer m_checkpointer;
    // The list as it was at the last invalidation; empty without a document, and then nothing is
    // sent to the delegate.
    std::optional<VodApp::CVodList> m_vodListForTransform0;
    // 0 undecided, 1 a pinch that began off the tracker, 2 scaling, 3 rotating;
    // endGestureWithEvent returns it to 0.
    int m_gesture = 0;
    int m_applyTrackerCount = 0;
    int m_flips = 0; // bit 0 flip X, bit 1 flip Y
    std::weak_ptr<SelectionToolsBaseDelegate> m_delegate;
    std::string m_cursorName;
};

} // namespace QorSoftware::Create
