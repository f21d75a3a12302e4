/*
 * Runs the tools that draw the outline of a new applique or add holes to an existing one. An
 * outline tool first has the user pick a colour change or stop in the finished designs, then
 * gathers points by clicks or a freehand stroke, and creates the applique once the view has
 * answered with its data. The shared mode routes the mouse: while choosing, the common base
 * consumes the events, and afterwards the polygon or freehand base gets them. The hole tools skip
 * the choice, work on a fetched copy of the applique and store it after each hole.
 */
#include "EmbroideryEditing/InterfaceTools/AppliqueOutlineTools.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Maths/LinePrimitives.h"
#include "Qh4/Emb/EmbSubDesign.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using Cursor = CEmbroideryViewBase::cursorType;
using StringID = Localization::StringID;

namespace {

// Keeps the current tool alive while a handler ends it.
std::shared_ptr<Tool> HoldCurrentTool(CEmbroideryViewBase* view) { return view ? view->GetCurrentTool() : nullptr; }

// The element's colour highlight, sharing the element's ownership.
std::shared_ptr<IDesignColourHighlight> HighlightOf(const std::shared_ptr<CEmbroidery>& element)
{
    // A null element gives a null facet and so a null result, which HighlightColorCommand takes as
    // nothing to do.
    auto* facet = static_cast<IDesignColourHighlight*>(element.get());
    return facet ? std::shared_ptr<IDesignColourHighlight>(element, facet) : nullptr;
}

} // namespace

// ---- CAppliqueOutlineBaseTool

CAppliqueOutlineBaseTool::CAppliqueOutlineBaseTool(CEmbroideryViewBase* view)
    : CAppliqueBaseTool(eChooseCommand), Tool(view)
{
    CollectCommands();
}

CAppliqueOutlineBaseTool::~CAppliqueOutlineBaseTool()
{
    // A colour lit by the last mouse move would otherwise stay lit in the view after the tool is
    // gone.
    if (highlighted >= 0 && size_t(highlighted) < commands.size())
        HighlightColorCommand(commands[size_t(highlighted)].element, 0, false);
}

void CAppliqueOutlineBaseTool::CollectCommands()
{
    // The list is rebuilt from scratch, which makes earlier indices such as highlighted
    // meaningless; callers must put out the light first. Each entry shares ownership of its
    // element, so the element stays alive as long as it is listed.
    commands.clear();
    auto list = GetDesignList();
    if (!list)
        return;
    list->EnumerateElements(true, [&](std::shared_ptr<IBaseElement>& e) {
        auto element = std::dynamic_pointer_cast<CEmbroidery>(e);
        if (!element)
            return true;
        // Only elements with a finished design have stitches to visit; others add no commands.
        const auto design = element->GetTemporaryFinishedDesign();
        if (!design)
            return true;
        design->VisitStitches([&](const Qh4::CEmbStitch& s, unsigned index, unsigned colour) {
            if (s.stitchType == Qh4::EmbStitchType::ColourChange || s.stitchType == Qh4::EmbStitchType::Stop)
                commands.push_back({element, index, colour, uint8_t(s.stitchType), s.pt});
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
        return true;
    });
}

void CAppliqueOutlineBaseTool::HighlightColorCommand(const std::shared_ptr<CEmbroidery>& element, int colourIndex,
                                                     bool on)
{
    auto* view = dynamic_cast<CEmbroideryView*>(m_view);
    const auto h = HighlightOf(element);
    if (!view || !h)
        return;
    // A highlight that is already on may show another colour, so it is switched off before the new
    // one is lit. Switching off does not use the colour index, which is why callers pass 0 for it.
    if (on) {
        if (h->IsHighLightOn())
            view->DesignColourHighLightOff(h);
        if (!h->IsHighLightOn())
            view->DesignColourHighLightOn(h, colourIndex);
    } else if (h->IsHighLightOn()) {
        view->DesignColourHighLightOff(h);
    }
}

int CAppliqueOutlineBaseTool::CommandAt(PointI point) const
{
    // Dividing by the zoom keeps the reach constant on screen: at zoom 2 it covers half the design
    // distance it covers at zoom 1. Where commands overlap, the first in the list wins, and -1
    // means none is near enough.
    const double reach = double(kPickPixels / ToolZoom(m_view));
    for (size_t i = 0; i < commands.size(); ++i)
        if (Maths::DistanceBetween2Points(commands[i].position, point) <= reach)
            return int(i);
    return -1;
}

bool CAppliqueOutlineBaseTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    // Once a command is picked the markers disappear, but the result stays true because the tool
    // is still drawing.
    if (mode != eChooseCommand)
        return true;
    const float z = ToolZoom(m_view);
    const float half = kMarkerHalfPixels / z;
    for (const auto& c : commands)
        context.DrawStitchCommand(c.stitchType, CommonTypes::RectF{float(c.position.x) - half,
                                                                   float(c.position.y) - half, 2 * half, 2 * half});
    return true;
}

// Consuming the press while choosing keeps the click that picks a command from also placing the
// first outline point in the derived tools.
bool CAppliqueOutlineBaseTool::OnLButtonDown(ModifiersFlag, PointI) { return mode == eChooseCommand; }

bool CAppliqueOutlineBaseTool::OnMouseMove(ModifiersFlag, PointI point)
{
    // The old light goes out before the mode is checked, so a colour lit while choosing is also
    // put out by the first move after the pick.
    if (highlighted >= 0) {
        if (size_t(highlighted) < commands.size())
            HighlightColorCommand(commands[size_t(highlighted)].element, 0, false);
        highlighted = -1;
    }
    // False hands the move on to the derived tool's own drawing base.
    if (mode != eChooseCommand || IsDetached())
        return false;
    const int found = CommandAt(point);
    // A stop is found but has no colour to light.
    if (found >= 0 && commands[size_t(found)].stitchType == uint8_t(Qh4::EmbStitchType::ColourChange)) {
        HighlightColorCommand(commands[size_t(found)].element, int(commands[size_t(found)].colourIndex), true);
        highlighted = found;
    }
    return true;
}

bool CAppliqueOutlineBaseTool::OnLButtonUp(ModifiersFlag, PointI point)
{
    if (mode != eChooseCommand)
        return false;
    if (const int found = CommandAt(point); found >= 0) {
        // The choice is a copy, so it does not depend on the list being kept. The mode changes
        // only on release, after the press was consumed, and a click that misses all commands is
        // consumed too but leaves the tool choosing.
        chosen = commands[size_t(found)];
        mode = eDrawOutline;
    }
    return true;
}

bool CAppliqueOutlineBaseTool::OnSetCursor(ModifiersFlag, PointI) { return false; }

bool CAppliqueOutlineBaseTool::OnSetActive(Tool*)
{
    auto list = GetDesignList();
    if (!list)
        return false;
    // This must come before CollectCommands, because the index refers to the old list.
    if (highlighted >= 0 && size_t(highlighted) < commands.size())
        HighlightColorCommand(commands[size_t(highlighted)].element, 0, false);
    mode = eChooseCommand;
    highlighted = -1;
    CollectCommands();
    // Without a command to pick the tool refuses to start, and it does so before the designs are
    // disabled, so nothing has to be undone. OnKillActive enables them again.
    if (commands.empty())
        return false;
    disabled.Enable(list, false);
    return true;
}

void CAppliqueOutlineBaseTool::OnKillActive() { disabled.Enable(GetDesignList(), true); }

bool CAppliqueOutlineBaseTool::CreateApplique(const std::vector<PointI>& points, const std::vector<int>& flags)
{
    auto* view = dynamic_cast<CEmbroideryView*>(m_view);
    if (!view || !chosen || points.empty())
        return false;
    // The answer may come after the tool or the document is gone. The callback therefore holds the
    // document weakly and has its own copies of the points and flags, while the element is kept
    // alive by its shared pointer.
    const std::weak_ptr<CEmbroideryDocument> document = view->GetDocument();
    const std::shared_ptr<CEmbroidery> element = chosen->element;
    const int stitchIndex = int(chosen->stitchIndex);
    view->UI_CreateApplique(points, flags, element, stitchIndex,
                            [document, element, stitchIndex, points, flags](
                                optional<std::shared_ptr<Qh4::AppliqueData>> answer) {
                                auto target = document.lock();
                                // An absent answer and a null one both create nothing. The true
                                // returned below means that the view was asked, not that an
                                // applique was made.
                                if (target && answer && *answer)
                                    target->CreateApplique(element, stitchIndex, **answer, points, flags, {});
                            });
    return true;
}

bool CAppliqueOutlineBaseTool::FinishOnRightClick(const std::vector<PointI>& points, const std::vector<int>& flags)
{
    if (IsDetached())
        return false;
    const auto keep = HoldCurrentTool(m_view);
    mode = eFinished;
    // Too few points end the tool at once. With enough points the tool is not reset here, unlike
    // in FinishByCommand.
    if (points.size() < kLeastOutlineEntries)
        m_view->ResetToolToPreviousOrSelection(false);
    else
        CreateApplique(points, flags);
    return true;
}

bool CAppliqueOutlineBaseTool::FinishByCommand(const std::vector<PointI>& points, const std::vector<int>& flags)
{
    mode = eFinished;
    if (IsDetached() || points.size() < kLeastOutlineEntries)
        return false;
    const auto keep = HoldCurrentTool(m_view);
    // Copies: ending the tool may release the lists.
    const auto outline = points;
    const auto kinds = flags;
    CreateApplique(outline, kinds);
    // Asking the view may already have ended the tool, so the reset is made only while it is still
    // attached.
    if (!IsDetached())
        m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

// ---- CAppliqueOutlinePointTool

CAppliqueOutlinePointTool::CAppliqueOutlinePointTool(CEmbroideryViewBase* view) : CAppliqueOutlineBaseTool(view) {}

bool CAppliqueOutlinePointTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    // The outline goes first so that the command markers lie on top of it.
    PolygonSelectToolBase::Draw(context, m_view, ToolZoom(m_view));
    return CAppliqueOutlineBaseTool::Draw(context);
}

bool CAppliqueOutlinePointTool::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    // The polygon base sees the press only when the common base declines it, that is, after a
    // command has been picked.
    return CAppliqueOutlineBaseTool::OnLButtonDown(flags, point) || PolygonSelectToolBase::OnLButtonDown(flags, point);
}

bool CAppliqueOutlinePointTool::OnLButtonDblClick(ModifiersFlag, PointI)
{
    // Double click, the Return key and the menu entry all end in LaunchCommand, which ignores its
    // arguments and finishes with the points placed so far.
    return LaunchCommand(m_view, ContextMenuCommand::FinishPlacingLine, nullptr);
}

bool CAppliqueOutlinePointTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    if (CAppliqueOutlineBaseTool::OnMouseMove(flags, point))
        return true;
    return PolygonSelectToolBase::OnMouseMove(flags, point, ToolZoom(m_view));
}

bool CAppliqueOutlinePointTool::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    return CAppliqueOutlineBaseTool::OnLButtonUp(flags, point) || PolygonSelectToolBase::OnLButtonUp(flags, point);
}

bool CAppliqueOutlinePointTool::OnRButtonUp(ModifiersFlag, PointI) { return FinishOnRightClick(points, pointTypes); }

bool CAppliqueOutlinePointTool::OnSetCursor(ModifiersFlag flags, PointI point)
{
    // While choosing, the cursor is left to the caller; the polygon cursor appears only when
    // points can be placed.
    if (IsDetached() || mode == eChooseCommand)
        return false;
    return PolygonSelectToolBase::OnSetCursor(m_view, flags, point);
}

bool CAppliqueOutlinePointTool::OnSetActive(Tool* previous)
{
    // Points of an earlier use are dropped even if the base then refuses to start.
    ClearPoints();
    return CAppliqueOutlineBaseTool::OnSetActive(previous);
}

bool CAppliqueOutlinePointTool::OnKeyDown(KeyFlag key, unsigned, ModifiersFlag)
{
    if (key != KeyFlag::Return)
        return false;
    return LaunchCommand(m_view, ContextMenuCommand::FinishPlacingLine, nullptr);
}

bool CAppliqueOutlinePointTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishToolAction,
                               GetLocalizedString(StringID::FinishFreehandPointLine), nullptr, this, nullptr);
    return true;
}

bool CAppliqueOutlinePointTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    return FinishByCommand(points, pointTypes);
}

// ---- CAppliqueOutlineTabletTool

CAppliqueOutlineTabletTool::CAppliqueOutlineTabletTool(CEmbroideryViewBase* view) : CAppliqueOutlineBaseTool(view) {}

bool CAppliqueOutlineTabletTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    const float zoom = ToolZoom(m_view);
    // Two outlines can be visible: the stroke being drawn, kept by the freehand base, and the last
    // completed one, kept by the polygon base.
    FreehandSelectToolBase::Draw(context, m_view, zoom);
    PolygonSelectToolBase::Draw(context, nullptr, zoom);
    return CAppliqueOutlineBaseTool::Draw(context);
}

bool CAppliqueOutlineTabletTool::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    if (CAppliqueOutlineBaseTool::OnLButtonDown(flags, point))
        return true;
    // The result of the freehand base is not passed on; after a pick the tool consumes every
    // press.
    FreehandSelectToolBase::OnLButtonDown(flags, point);
    return true;
}

bool CAppliqueOutlineTabletTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    if (CAppliqueOutlineBaseTool::OnMouseMove(flags, point))
        return true;
    return FreehandSelectToolBase::OnMouseMove(flags, point);
}

bool CAppliqueOutlineTabletTool::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    if (CAppliqueOutlineBaseTool::OnLButtonUp(flags, point))
        return true;
    // Without a completed stroke the event is still consumed, and the outline from an earlier
    // stroke is kept.
    if (!FreehandSelectToolBase::OnLButtonUp(flags, point))
        return true;
    // Points are reduced before the stroke is closed, so the closing copy is made from the points
    // that remain.
    ReduceControlPoints();
    auto& stroke = FreehandSelectToolBase::points;
    auto& strokeTypes = FreehandSelectToolBase::pointTypes;
    // A stroke that ends where it began is closed already.
    if (!stroke.empty() && !(stroke.back() == stroke.front())) {
        // A stroke A, B, C becomes A, B, C, A, and the copy takes the type of the first point so
        // that both lists keep the same length.
        stroke.push_back(stroke.front());
        strokeTypes.push_back(strokeTypes.front());
    }
    // The new stroke replaces the previous outline and is not added to it, so the user can redraw
    // until satisfied.
    PolygonSelectToolBase::ClearPoints();
    PolygonSelectToolBase::points = std::move(stroke);
    PolygonSelectToolBase::pointTypes = std::move(strokeTypes);
    // A moved-from vector has no guaranteed content, so both lists are emptied explicitly before
    // the next stroke.
    stroke.clear();
    strokeTypes.clear();
    return true;
}

bool CAppliqueOutlineTabletTool::OnRButtonUp(ModifiersFlag, PointI)
{
    // The finished outline is in the polygon lists; the freehand lists are emptied at the end of
    // each stroke.
    return FinishOnRightClick(PolygonSelectToolBase::points, PolygonSelectToolBase::pointTypes);
}

bool CAppliqueOutlineTabletTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached() || mode == eChooseCommand)
        return false;
    ShowToolCursor(m_view, Cursor::eCursorPen);
    return true;
}

bool CAppliqueOutlineTabletTool::OnSetActive(Tool* previous)
{
    PolygonSelectToolBase::ClearPoints();
    return CAppliqueOutlineBaseTool::OnSetActive(previous);
}

bool CAppliqueOutlineTabletTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishToolAction, GetLocalizedString(StringID::FinishPlacingLine),
                               nullptr, this, nullptr);
    return true;
}

bool CAppliqueOutlineTabletTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    return FinishByCommand(PolygonSelectToolBase::points, PolygonSelectToolBase::pointTypes);
}

// ---- CAppliqueHoleBase

void CAppliqueHoleBase::AddHole(const std::vector<PointI>& points, const std::vector<int>& flags)
{
    constexpr size_t kLeastHoleEntries = 4;
    auto* view = DesignView();
    // Without a fetched applique, with fewer than four entries, or with points and flags that do
    // not pair up, the applique stays as it was.
    if (!view || !applique || points.size() < kLeastHoleEntries || points.size() != flags.size())
        return;
    if (!view->GetDocument())
        return;
    // Each point is stored with a corner mark, which is set for a nonzero flag.
    std::vector<Qh4::AppliqueData::Point_Corner> hole;
    hole.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        hole.push_back({ToPointF(points[i]), uint8_t(flags[i]) != 0});
    applique->shapes.push_back(std::move(hole));
    // A hole may be drawn either way round, so the directions are corrected once it is among the
    // shapes and before the working copy is stored.
    Qh4::CorrectAppliqueCurveDirections(*applique, 0u);
    StoreWorkingCopy();
}

bool CAppliqueHoleBase::ActivateHoleTool()
{
    // The copy is fetched first, so that a missing applique refuses the tool while the designs are
    // still enabled. OnKillActive of both hole tools reverses the disabling.
    FetchWorkingCopy();
    if (!applique)
        return false;
    EnableSelectedDesigns(false);
    return true;
}

// ---- CAppliqueHolePointTool

CAppliqueHolePointTool::CAppliqueHolePointTool(CEmbroideryViewBase* view, int elementIndex, int pieceIndex)
    : PolygonSelectTool(view), CAppliqueHoleBase(*this, elementIndex, pieceIndex)
{
}

bool CAppliqueHolePointTool::Draw(IDrawContext& context)
{
    if (!PolygonSelectTool::Draw(context))
        return false;
    CAppliqueSelectionTool::Draw(context);
    return true;
}

void CAppliqueHolePointTool::StoreHole()
{
    // The outline is copied and the tool's points are cleared before the hole is added, so the
    // next hole starts empty even if AddHole rejects this one.
    const auto hole = points;
    const auto kinds = pointTypes;
    ClearPoints();
    AddHole(hole, kinds);
}

bool CAppliqueHolePointTool::OnRButtonUp(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    // Three entries are two points and no closing copy yet: no hole.
    if (points.size() < 3) {
        const auto keep = HoldCurrentTool(m_view);
        m_view->ResetToolToPreviousOrSelection(false);
        return true;
    }
    // The tool stays active after storing, so further holes can follow; a right click with fewer
    // points ends it.
    StoreHole();
    return true;
}

bool CAppliqueHolePointTool::OnSetActive(Tool*) { return ActivateHoleTool(); }

void CAppliqueHolePointTool::OnKillActive() { EnableSelectedDesigns(true); }

bool CAppliqueHolePointTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishFreehand, GetLocalizedString(StringID::FinishFreehandPointLine),
                               nullptr, this, nullptr);
    // The entry that stores a hole and goes on drawing is offered only once points exist.
    if (!points.empty())
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishPlacingLine, GetLocalizedString(StringID::FinishPlacingLine),
                                   nullptr, this, nullptr);
    return true;
}

bool CAppliqueHolePointTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand> command,
                                           std::shared_ptr<void>)
{
    if (!command || IsDetached())
        return false;
    const auto keep = HoldCurrentTool(m_view);
    // Both commands store a pending outline, but only FinishFreehand then leaves the tool. The
    // attachment is checked again because storing comes in between.
    if (points.size() > 2)
        StoreHole();
    if (*command == ContextMenuCommand::FinishFreehand && !IsDetached())
        m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

// ---- CAppliqueHoleTabletTool

CAppliqueHoleTabletTool::CAppliqueHoleTabletTool(CEmbroideryViewBase* view, int elementIndex, int pieceIndex)
    : FreehandSelectTool(view), CAppliqueHoleBase(*this, elementIndex, pieceIndex)
{
}

bool CAppliqueHoleTabletTool::Draw(IDrawContext& context)
{
    if (!FreehandSelectTool::Draw(context))
        return false;
    CAppliqueSelectionTool::Draw(context);
    return true;
}

bool CAppliqueHoleTabletTool::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    // A release that completes no stroke is consumed without adding a hole.
    if (!FreehandSelectToolBase::OnLButtonUp(flags, point))
        return true;
    ReduceControlPoints();
    // Unlike the tablet outline tool, which waits for a finishing command, this one adds a hole at
    // every completed stroke. The lists are emptied first, ready for the next stroke.
    const auto hole = points;
    const auto kinds = pointTypes;
    points.clear();
    pointTypes.clear();
    AddHole(hole, kinds);
    return true;
}

// The empty command is fine here because LaunchCommand does not look at it.
bool CAppliqueHoleTabletTool::OnRButtonUp(ModifiersFlag, PointI) { return LaunchCommand(m_view, {}, nullptr); }

bool CAppliqueHoleTabletTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    ShowToolCursor(m_view, Cursor::eCursorPen);
    return true;
}

bool CAppliqueHoleTabletTool::OnSetActive(Tool*) { return ActivateHoleTool(); }

void CAppliqueHoleTabletTool::OnKillActive() { EnableSelectedDesigns(true); }

bool CAppliqueHoleTabletTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishToolAction, GetLocalizedString(StringID::FinishPlacingLine),
                               nullptr, this, nullptr);
    return true;
}

bool CAppliqueHoleTabletTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    if (IsDetached())
        return false;
    const auto keep = HoldCurrentTool(m_view);
    // Nothing is left to store at this point, since completed strokes were handed to AddHole on
    // release; finishing only leaves the tool.
    mode = eFinished;
    m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
