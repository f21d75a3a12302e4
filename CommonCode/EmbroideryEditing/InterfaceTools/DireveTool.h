#pragma once
// The tool of the Direve view: draws the handles, sets the cursor over them, and turns
// drags into the view's resizing and moving (line and shape arrangements) or into the
// ellipse mouse logic (circle), laying the copies out again after each change.
#include "EmbroideryEditing/InterfaceTools/DireveEllipseMouseLogic.h"
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CDireveView;

class DireveTool : public Tool {
public:
    explicit DireveTool(CEmbroideryViewBase* view) : Tool(view) {}
    ~DireveTool() override;

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag, CommonTypes::PointI) override { return true; }
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    // The ellipse drag mode while a circle drag is under way.
    optional<int> CurrentModeIfDragging() const;
    bool IsDragging() const { return m_dragging; }
    int DragCode() const { return m_dragCode; }

private:
    CDireveView* View() const;

    int m_dragCode = 0;
    bool m_dragging = false;
    CommonTypes::PointI m_lastPoint;
    std::unique_ptr<DireveEllipseMouseLogic> m_logic;
    std::unique_ptr<IDireveEllipseDelegate> m_delegate;
};

} // namespace QorSoftware::EmbroideryEditing
