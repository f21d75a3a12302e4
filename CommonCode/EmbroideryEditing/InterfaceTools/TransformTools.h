#pragma once
// The short-lived tools of one drag on a selected element: moving it, turning it about
// its rotation centre, moving that centre, and dragging one of its scale handles. The
// design view starts them from a press on a handle, stores the undo step and ends them
// after the release.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

class MoveTool : public Tool {
public:
    MoveTool(CEmbroideryViewBase* view, std::shared_ptr<IMovableDesignElement> element);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    // Each move offsets the element by the step since the previous one.
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

private:
    bool dragging = false;
    CommonTypes::PointI lastPoint;
    std::shared_ptr<IMovableDesignElement> element;
};

class RotateTool : public Tool {
public:
    explicit RotateTool(CEmbroideryViewBase* view);
    void SetSelectedDesign(std::shared_ptr<IRotatableDesignElement> design);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    // Turns by the change of the pointer's angle about the centre since the previous move.
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    // Commits the turn.
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

private:
    bool dragging = false;
    CommonTypes::PointI lastPoint;
    std::shared_ptr<IRotatableDesignElement> element;
};

class RotatePointTool : public Tool {
public:
    explicit RotatePointTool(CEmbroideryViewBase* view);
    void SetSelectedDesign(std::shared_ptr<IRotatableDesignElement> design);

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

private:
    bool dragging = false;
    CommonTypes::PointI lastPoint;
    std::shared_ptr<IRotatableDesignElement> element;
};

class ScaleTool : public Tool {
public:
    explicit ScaleTool(CEmbroideryViewBase* view);
    void SetSelectedDesign(std::shared_ptr<IBaseElement> design);
    void SetScaleTool(ExtendedEnum tracker);

    bool Draw(IDrawContext& context) override;
    // Keeps the offset from the pointer to the handle, so the handle does not jump.
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    // Shift and Option go to the element with every move.
    bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) override;
    // True only after a drag; a click on a handle changes nothing.
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    // The handle cursor chosen before the press stays.
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    const std::shared_ptr<IBaseElement>& GetSelectedDesign() const { return element; }
    ExtendedEnum GetTracker() const { return tracker; }

private:
    bool dragging = false;
    bool moved = false;
    ExtendedEnum tracker;
    CommonTypes::PointI grabOffset;
    std::shared_ptr<IBaseElement> element;
};

} // namespace QorSoftware::EmbroideryEditing
