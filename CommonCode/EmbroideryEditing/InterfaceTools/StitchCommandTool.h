/*
 * Declares a common base that finds the stitch-edit view and draws markers, and two tools built on
 * it that also handle their own context menu. One class serves all the machine commands and the
 * insertion of stitches, told apart by the eCmd given at construction. Only the insertion of
 * stitches keeps state from press to press; picking stitches acts on the button release and stores
 * nothing here.
 */
#pragma once
// The stitch tools of stitch-edit mode: inserting and deleting machine commands,
// inserting stitch points and picking single stitches. Every one marks the commands of
// the edited design; the edits and their steps are the stitch-edit view's.
#include "EmbroideryEditing/InterfaceTools/EmbroideryTool.h"

namespace QorSoftware::EmbroideryEditing {

class CEmbroideryStitchEditView;

class StitchEditBaseTool : public Tool {
public:
    explicit StitchEditBaseTool(CEmbroideryViewBase* view) : Tool(view) {}
    // A marker on every colour change, stop and trim.
    bool Draw(IDrawContext& context) override;

protected:
    // Looks the view up anew on each call and may return null, so every caller has to test the
    // result.
    CEmbroideryStitchEditView* EditView() const;
};

class StitchCommandTool : public StitchEditBaseTool, public IContextMenuSupport {
public:
    enum eCmd : int {
        eDeleteCommand = 0,
        eInsertColourChange = 1,
        eInsertStop = 2,
        eInsertTrim = 3,
        eInsertTieOn = 4,
        eInsertTieOff = 5,
        eInsertStitches = 6,
    };

    // The command has no setter: switching to another one takes a new tool, which also starts with
    // fresh indices.
    StitchCommandTool(CEmbroideryViewBase* view, eCmd command) : StitchEditBaseTool(view), command(command) {}

    bool Draw(IDrawContext& context) override;
    bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnMouseMove(ModifiersFlag, CommonTypes::PointI) override { return false; }
    // The work was done on the press; true merely claims the release that belongs to it.
    bool OnLButtonUp(ModifiersFlag, CommonTypes::PointI) override { return true; }
    bool OnRButtonUp(ModifiersFlag, CommonTypes::PointI) override { return false; }
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    eCmd Command() const { return command; }
    bool IsStarted() const { return started; }
    // This index and the next mean something only while IsStarted is true; before that both are 0,
    // which is also a valid stitch index.
    unsigned FirstIndex() const { return firstIndex; }
    unsigned InsertIndex() const { return insertIndex; }

private:
    eCmd command;
    bool started = false;
    unsigned firstIndex = 0;
    // Where the next point goes in: one past the picked stitch at first, then one further for each
    // point inserted.
    unsigned insertIndex = 0;
};

class StitchPointSelectTool : public StitchEditBaseTool, public IContextMenuSupport {
public:
    explicit StitchPointSelectTool(CEmbroideryViewBase* view) : StitchEditBaseTool(view) {}

    // Claims the press without selecting, because OnLButtonUp does that with the modifiers and the
    // point of the release.
    bool OnLButtonDown(ModifiersFlag, CommonTypes::PointI) override { return true; }
    bool OnMouseMove(ModifiersFlag, CommonTypes::PointI) override { return false; }
    bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) override;
    bool OnRButtonUp(ModifiersFlag, CommonTypes::PointI) override { return false; }
    bool OnSetCursor(ModifiersFlag flags, CommonTypes::PointI point) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;
};

} // namespace QorSoftware::EmbroideryEditing
