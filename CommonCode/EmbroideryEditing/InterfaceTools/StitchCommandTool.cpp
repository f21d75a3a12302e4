/*
 * Translates mouse presses into edit calls on the stitch-edit view and draws feedback over the
 * design. Machine commands need one press each and leave nothing behind in the tool. Inserting
 * stitches takes a first press to pick a starting stitch and further presses to add points, with
 * firstIndex and insertIndex carrying the position between them and into Draw. A menu item ends
 * either tool through EndTool.
 */
#include "EmbroideryEditing/InterfaceTools/StitchCommandTool.h"

#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using CommonTypes::RectF;

namespace {

// The side of a command marker on screen.
constexpr float kMarkerPixels = 20.0f;
// The half side of a stitch outline while inserting stitches.
constexpr float kOutlinePixels = 7.5f;

// What differs between the commands outside the press itself: the cursor and the text of the
// finishing menu item.
struct CommandRow {
    CEmbroideryViewBase::cursorType cursor;
    Localization::StringID finish;
};

CommandRow RowOf(StitchCommandTool::eCmd command)
{
    using C = CEmbroideryViewBase;
    using S = Localization::StringID;
    switch (command) {
    case StitchCommandTool::eDeleteCommand:
        return {C::eCursorStitchArrow, S::FinishDeleteCommands};
    case StitchCommandTool::eInsertColourChange:
        return {C::eCursorAddColourCommand, S::FinishInsertColorChange};
    case StitchCommandTool::eInsertStop:
        return {C::eCursorAddStopCommand, S::FinishInsertStop};
    case StitchCommandTool::eInsertTrim:
        return {C::eCursorInsertTrim, S::FinishInsertTrim};
    case StitchCommandTool::eInsertTieOn:
        return {C::eCursorInsertTieOn, S::FinishInsertTieOnStitch};
    case StitchCommandTool::eInsertTieOff:
        return {C::eCursorInsertTieOff, S::FinishInsertTieOffStitch};
    case StitchCommandTool::eInsertStitches:
        // Leaves the switch for the return at the end, which also covers a value outside the
        // enumeration.
        break;
    }
    return {C::eCursorInsertStitches, S::FinishInsertStitches_44};
}

bool AddFinishItem(CContextMenuBuilder& builder, Localization::StringID id, IContextMenuSupport* handler)
{
    const std::wstring text = GetLocalizedString(id);
    // Without a text no item is added, and false tells the caller that the menu has not grown.
    if (text.empty())
        return false;
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishToolAction, text, nullptr, handler, nullptr);
    return true;
}

bool EndTool(CEmbroideryViewBase* view)
{
    if (!view)
        return false;
    view->ResetToolToPreviousOrSelection(false);
    return true;
}

} // namespace

// Null for a missing view as well as for one of another kind, since a dynamic_cast of null gives
// null.
CEmbroideryStitchEditView* StitchEditBaseTool::EditView() const
{
    return dynamic_cast<CEmbroideryStitchEditView*>(GetView());
}

bool StitchEditBaseTool::Draw(IDrawContext& context)
{
    CEmbroideryStitchEditView* view = EditView();
    if (!view || !view->StitchDesign() || !view->StitchDesign()->subDesign)
        return false;
    // Dividing by the zoom keeps the marker at one size on screen. At zoom 2 the side is 20 / 2 =
    // 10 design units, so a stitch at (100, 50) gets a box from (95, 45) with side 10.
    const float s = kMarkerPixels / ToolZoom(view);
    view->StitchDesign()->subDesign->VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned, unsigned) {
        const auto type = stitch.stitchType;
        if (type == Qh4::EmbStitchType::ColourChange || type == Qh4::EmbStitchType::Stop ||
            type == Qh4::EmbStitchType::Trim)
            context.DrawStitchCommand(int32_t(type), RectF{float(stitch.pt.x) - s / 2, float(stitch.pt.y) - s / 2, s, s});
        // Continue is returned for skipped stitches too, so the visit runs through the whole
        // design.
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return true;
}

bool StitchCommandTool::Draw(IDrawContext& context)
{
    if (command != eInsertStitches)
        return StitchEditBaseTool::Draw(context);
    CEmbroideryStitchEditView* view = EditView();
    // Before a starting stitch is picked there is nothing to outline, and no command markers are
    // drawn in its place.
    if (!started || !view || !view->StitchDesign() || !view->StitchDesign()->subDesign)
        return false;
    const Qh4::IEmbSubDesign& design = *view->StitchDesign()->subDesign;
    const float zoom = ToolZoom(view);
    const float half = float(ScreenToDesignUnits(kOutlinePixels, zoom));
    const IDrawContext::dcRGBA colour = context.getLineColor(1, true);
    // Both ends are drawn. After picking stitch 10 these are 10 and 11, and after one inserted
    // point 10 to 12. The test against the stitch count is needed because insertIndex lies past
    // the end when the picked stitch is the last.
    for (size_t i = firstIndex; i <= insertIndex && i < design.GetStitchCount(); ++i) {
        const PointI p = design.GetStitchAt(unsigned(i)).pt;
        context.DrawRectangleTrackerLine(RectF{float(p.x) - half, float(p.y) - half, 2 * half, 2 * half},
                                         Maths::AffineTransform{}, zoom, colour, 1.0f, {}, {});
    }
    return true;
}

bool StitchCommandTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    CEmbroideryStitchEditView* view = EditView();
    if (!view)
        return false;
    // Deletions, trims and ties pass on the result of the view, whereas colour changes and stops
    // report the press as handled in any case.
    switch (command) {
    case eDeleteCommand:
        return view->DeleteStitchCommand(point);
    case eInsertColourChange:
        view->UI_AddColourCommand(point);
        return true;
    case eInsertStop:
        view->UI_AddStopCommand(point);
        return true;
    case eInsertTrim:
        return view->InsertTrimCommand(point);
    case eInsertTieOn:
        return view->InsertTieOnCommand(point);
    case eInsertTieOff:
        return view->InsertTieOffCommand(point);
    case eInsertStitches:
        break;
    }
    // The first press only picks the nearest stitch and inserts nothing. If none is found, started
    // stays false and the next press tries again.
    if (!started) {
        const auto [found, index] = view->FindNearestStitchPoint(point);
        if (found) {
            firstIndex = index;
            insertIndex = index + 1;
            started = true;
        }
    } else if (view->InsertStitchPointAtIndes(insertIndex, point)) {
        // Moves on only after a successful insertion, so that points follow each other in the
        // order of the presses: after picking stitch 10 they go in at 11, 12 and 13. A refused
        // point leaves the position for the next try.
        ++insertIndex;
    }
    return true;
}

bool StitchCommandTool::OnSetCursor(ModifiersFlag, PointI)
{
    ShowToolCursor(GetView(), RowOf(command).cursor);
    return true;
}

bool StitchCommandTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddFinishItem(builder, RowOf(command).finish, this);
}

// The arguments are not read: whichever command arrives, the tool ends on its own view.
bool StitchCommandTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    return EndTool(GetView());
}

bool StitchPointSelectTool::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    CEmbroideryStitchEditView* view = EditView();
    if (!view)
        return false;
    if (flags.rangeSelect())
        view->SelectStitchRange(point);
    else
        view->SelectStitchPoint(point, flags.multipleSelect());
    return true;
}

bool StitchPointSelectTool::OnSetCursor(ModifiersFlag flags, PointI)
{
    ShowToolCursor(GetView(), flags.multipleSelect() ? CEmbroideryViewBase::eCursorStitchPointAddSelect
                              : flags.rangeSelect()  ? CEmbroideryViewBase::eCursorStitchPointRangeSelect
                                                     : CEmbroideryViewBase::eCursorStitchPointSelect);
    return true;
}

bool StitchPointSelectTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddFinishItem(builder, Localization::StringID::FinishSelectingStitches, this);
}

bool StitchPointSelectTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    return EndTool(GetView());
}

} // namespace QorSoftware::EmbroideryEditing
