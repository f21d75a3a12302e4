/*
 * Declares one working tool and two variants of it. ConvertBezierTool_Corner holds the event
 * handling, and the variants override only the name, the target point type and the cursor, which
 * the base reads through virtual calls.
 */
#pragma once
// A click on a Bezier point of the selected object makes it a corner, smooth or
// symmetric point; a click that changes nothing selects the object under it.
#include "Apps/Create/Tools/BaseTool.h"

#include <memory>

namespace QorSoftware::Create {

class DezudizovDocument;

class ConvertBezierTool_Corner : public BaseToolWithCP {
    QOR_OBJECT(ConvertBezierTool_Corner, BaseToolWithCP)
public:
    // AllTools sends only what this mask names, so an override added below without its bit here
    // would not be reached. The smooth and symmetric tools inherit the mask unchanged.
    uint32_t implemented() const override
    {
        return kSelAssignTool | kSelResignTool | kSelMouseDown | kSelMouseDragged | kSelMouseMoved | kSelToolName;
    }
    void assignTool() override;
    void resignTool() override;
    void mouseDown(const ToolEvent& event) override;
    // Dragging only refreshes the cursor; the conversion itself happens on the press.
    void mouseDragged(const ToolEvent& event) override { bumpCursorWithEvent(event); }
    void mouseMoved(const ToolEvent& event) override { bumpCursorWithEvent(event); }
    std::string expectedCursors() const override
    {
        // Lists the cursors of all three conversions, so the variants need no override of their
        // own.
        return "defaultCursor;bezierAdd;lineDivivir;bezierConvertCorner;bezierConvertSmooth;bezierConvertSymmetric";
    }
    std::string toolName() const override { return "Convert Points to Corner"; }
    // An ECurvePointType value.
    virtual int32_t pointForChange() const { return 3; }
    virtual std::string cursorForTool() const { return "bezierConvertCorner"; }

    void bumpCursorWithEvent(const ToolEvent& event);
    void trySelectingOneObjectWithEvent(const ToolEvent& event);

private:
    std::shared_ptr<DezudizovDocument> document() const;
};

class ConvertBezierTool_Smooth : public ConvertBezierTool_Corner {
    QOR_OBJECT(ConvertBezierTool_Smooth, ConvertBezierTool_Corner)
public:
    std::string toolName() const override { return "Convert Points to Smooth"; }
    // Cast to ECurvePointType in the base class's mouseDown and cursor test, so it must remain a
    // valid value of that enum.
    int32_t pointForChange() const override { return 4; }
    std::string cursorForTool() const override { return "bezierConvertSmooth"; }
};

class ConvertBezierTool_Symmetric : public ConvertBezierTool_Corner {
    QOR_OBJECT(ConvertBezierTool_Symmetric, ConvertBezierTool_Corner)
public:
    std::string toolName() const override { return "Convert Points to Symmetric"; }
    int32_t pointForChange() const override { return 5; }
    std::string cursorForTool() const override { return "bezierConvertSymmetric"; }
};

} // namespace QorSoftware::Create
