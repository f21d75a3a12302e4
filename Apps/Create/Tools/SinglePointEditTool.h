#pragma once
// The point editing tool: drags a point or Bezier handle of the selected object, inserts
// a point on its outline (Command) or deletes the one under the pointer (Option); a
// press beside the points selects by click. A mouse phase does the press-drag-release.
#include "Apps/Create/Tools/BaseTool.h"
#include "VodApp/CanObj/HitTester.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::Create {

class DezudizovDocument;
class SinglePointEditTool;

class SinglePointEditMousePhase {
public:
    virtual ~SinglePointEditMousePhase() = default;
    virtual void mouseDownWithTool(SinglePointEditTool& tool, const ToolEvent& event) = 0;
    virtual void mouseDraggedWithTool(SinglePointEditTool& tool, const ToolEvent& event) = 0;
    virtual void mouseUpWithTool(SinglePointEditTool& tool, const ToolEvent& event) = 0;
    virtual void bumpCursorWithTool(SinglePointEditTool& tool, const ToolEvent& event) = 0;
    virtual void drawRectWithTool(SinglePointEditTool& tool, int layer, const ToolRect& dirty) = 0;
};

class SinglePointEditTool : public BaseToolWithCP {
    QOR_OBJECT(SinglePointEditTool, BaseToolWithCP)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<SinglePointEditTool>& c);
    uint32_t implemented() const override
    {
        return kSelAssignTool | kSelResignTool | kSelMouseDown | kSelMouseDragged | kSelMouseUp | kSelMouseMoved |
               kSelFlagsChanged | kSelKeyDown | kSelDrawRectForLayer | kSelToolName;
    }
    std::string toolName() const override { return "Edit Points"; }
    std::string expectedCursors() const override { return "insert;remove;movePoint;defaultCursor;lineDivivir;notPermitted"; }
    // 0 the keys as held; 1 Shift, Option and Command released; 2 then Option held; 3 then Command.
    virtual int32_t enforceMode() const { return 0; }
    uint64_t effectiveModifierFlagsForEvent(const ToolEvent& event) const;

    void assignTool() override;
    void resignTool() override;
    void mouseDown(const ToolEvent& event) override;
    void mouseDragged(const ToolEvent& event) override;
    void mouseUp(const ToolEvent& event) override;
    void mouseMoved(const ToolEvent& event) override { bumpCursorWithEvent(event); }
    void flagsChanged(const ToolEvent& event) override;
    bool keyDown(const ToolEvent& event) override;
    void drawRect(const ToolRect& dirty, int layer) override;

    // True when a point or handle of the selected object lies within 8 screen pixels.
    bool hitTestHandleWithEvent(const ToolEvent& event, VodApp::HitTester& tester);
    void trySelectingOneObjectWithEvent(const ToolEvent& event);
    void tryDeletingHandleWithEvent(const ToolEvent& event);
    void bumpCursorWithEvent(const ToolEvent& event);
    // Arrows: left and up to the previous object, right and down to the next.
    static bool keyDownToMoveSelection(const ToolEvent& event, DezudizovDocument& doc);
    void drawOutlinesBrightly(const ToolRect& dirty) { drawOutlinesBrightly(dirty, {}, {}); }
    void drawOutlinesBrightly(const ToolRect& dirty, const std::string& base, const std::string& path);

    // Through the connection point; the name of the last one asked for is kept.
    void setCursorNamed(const std::string& name);
    const std::string& cursorName() const { return m_cursorName; }
    std::shared_ptr<DezudizovDocument> document() const;
    std::shared_ptr<SinglePointEditMousePhase> mousePhase() const { return m_mousePhase.load(); }
    void setMousePhase(std::shared_ptr<SinglePointEditMousePhase> phase) { m_mousePhase.store(std::move(phase)); }

private:
    std::atomic<std::shared_ptr<SinglePointEditMousePhase>> m_mousePhase;
    std::string m_cursorName;
};

class InsertPointsTool : public SinglePointEditTool {
    QOR_OBJECT(InsertPointsTool, SinglePointEditTool)
public:
    std::string toolName() const override { return "Insert Points"; }
    int32_t enforceMode() const override { return 3; }
};

class DeletePointsTool : public SinglePointEditTool {
    QOR_OBJECT(DeletePointsTool, SinglePointEditTool)
public:
    std::string toolName() const override { return "Delete Points"; }
    int32_t enforceMode() const override { return 2; }
};

} // namespace QorSoftware::Create
