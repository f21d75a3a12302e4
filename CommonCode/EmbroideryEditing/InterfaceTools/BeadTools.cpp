/*
 * Places beads along clicked points, a freehand stroke or a ready-made shape. Each tool gathers
 * points with a parallel list of point types and passes both to the shared base, which has the
 * document turn them into beads. The base keeps the element it last worked on as the target, so
 * later lines are offered to the same one. Selected designs are disabled while one of these tools
 * is active and enabled again when it is left. Commands that end a tool hold a reference to it
 * first, because leaving may release the object whose method is still running.
 */
#include "EmbroideryEditing/InterfaceTools/BeadTools.h"

#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/InterfaceTools/TransformTools.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Cursor = CEmbroideryViewBase::cursorType;

namespace {

// AddCurrentTool must answer this id with a RotateTool. The shape tool checks the type after the
// switch and passes nothing on if it is another.
constexpr int kRotateToolId = 4;
// Handle hit half-side and drawn sizes, in screen units.
constexpr float kHandleHitPixels = 8.0f;
constexpr float kCornerHandleSize = 4.5f;
constexpr float kMirrorHandleSize = 5.5f;
constexpr float kRotateHandleSize = 4.5f;
// The tracker styles of the placed shape: its dashed outline, the outline's second
// colour, and the handles.
constexpr IDrawContext::TrackerParamsType kShapeLineStyle = 10;
constexpr IDrawContext::TrackerParamsType kShapeSecondLineStyle = 11;
constexpr IDrawContext::TrackerParamsType kShapeHandleStyle = 12;
// A turn this small changes nothing.
constexpr float kLeastRotation = 1e-8f;

PointI Rounded(PointF p)
{
    return {Maths::RoundHalfAwayFromZeroSingle(p.x), Maths::RoundHalfAwayFromZeroSingle(p.y)};
}

// Keeps the current tool alive while a handler ends it.
std::shared_ptr<Tool> HoldCurrentTool(CEmbroideryViewBase* view) { return view ? view->GetCurrentTool() : nullptr; }

} // namespace

// ---- CAddBeadsBaseTool

CAddBeadsBaseTool::CAddBeadsBaseTool(Tool& owner, Qh4::RecreationParams::BeadsElement settings,
                                     std::shared_ptr<CBeads> target)
    : target(std::move(target)), settings(std::move(settings)), owner(owner)
{
}

CAddBeadsBaseTool::~CAddBeadsBaseTool() = default;

// The cast gives null when the view is not a design view, so callers test the result before using
// it.
CEmbroideryView* CAddBeadsBaseTool::DesignView() const { return dynamic_cast<CEmbroideryView*>(owner.GetView()); }

void CAddBeadsBaseTool::EnableSelectedDesigns(bool enable) { disabled.Enable(owner.GetDesignList(), enable); }

// Called from every OnSetActive here. The target given to the constructor, or left by earlier
// lines, is kept unless the tool follows itself. In that case the target is looked up again from
// the selection, and stays empty if no beads element is selected.
bool CAddBeadsBaseTool::ActivateAddTool(Tool* previous)
{
    if (previous == &owner) {
        target.reset();
        if (auto list = owner.GetDesignList())
            list->EnumerateElementsR<CBeads>(true, [&](const std::shared_ptr<CBeads>& beads) {
                // True goes on to the next element, false ends the walk, so the first selected
                // beads element met becomes the target.
                if (!beads->IsSelected(AnySelected))
                    return true;
                target = beads;
                return false;
            });
    }
    EnableSelectedDesigns(false);
    return true;
}

// Points and types are matched by index, so lists of different length are refused, as is an empty
// line. Callers get no answer either way, and the target is then unchanged.
void CAddBeadsBaseTool::CreateBeadsItem(const std::vector<PointI>& points, const std::vector<int>& types)
{
    auto* view = DesignView();
    if (!view || points.empty() || points.size() != types.size())
        return;
    auto document = view->GetDocument();
    if (!document)
        return;
    // Besides remembering the old target, this copy keeps it alive during the call. A new element
    // therefore cannot get the same address and pass for the old one in the comparison below.
    const auto before = target;
    document->CreateDecorations(target, settings, points, types);
    // A new element (none before, or the old one gone with an undo) looks like the rest.
    if (target && target != before) {
        // The selection also lets ActivateAddTool find this element again when the tool follows
        // itself.
        target->SetSelected(true);
        target->SetEnabled(false);
    }
}

// The one way by which all three tools hand over a finished line.
void CAddBeadsBaseTool::CreateItemFromVurCurve(const std::vector<PointI>& points, const std::vector<int>& types)
{
    CreateBeadsItem(points, types);
}

// ---- CAddBeadsPointTool

CAddBeadsPointTool::CAddBeadsPointTool(CEmbroideryViewBase* view, Qh4::RecreationParams::BeadsElement settings,
                                       std::shared_ptr<CBeads> target)
    : PolygonSelectTool(view), CAddBeadsBaseTool(*this, std::move(settings), std::move(target))
{
    // In this mode clicks collect into a line that a menu command places. In kIndividualBeads each
    // click is placed at once, and AddPoint, the cursor and the menu all follow the mode.
    mode = kLineOfBeads;
}

bool CAddBeadsPointTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool CAddBeadsPointTool::OnSetCursor(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    if (mode == kIndividualBeads) {
        ShowToolCursor(m_view, Cursor::eCursorInsert);
        return true;
    }
    return PolygonSelectTool::OnSetCursor(flags, point);
}

// Undoes the disabling done on activation. Points still being collected are not placed here; only
// LaunchCommand does that.
void CAddBeadsPointTool::OnKillActive() { EnableSelectedDesigns(true); }

bool CAddBeadsPointTool::OnSetActive(Tool* previous) { return ActivateAddTool(previous); }

bool CAddBeadsPointTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    // Individual beads are placed as they are clicked, so there is no open line to offer a command
    // for.
    if (mode == kIndividualBeads) {
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishDrawingLine,
                                   GetLocalizedString(Localization::StringID::FinishPlacingIndividual), nullptr, this,
                                   nullptr);
        return true;
    }
    return AddLineMenuItems(builder, Localization::StringID::FinishFreehandPointLine);
}

bool CAddBeadsPointTool::AddLineMenuItems(CContextMenuBuilder& builder, Localization::StringID finishText)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishDrawingLine, GetLocalizedString(finishText), nullptr, this,
                               nullptr);
    // Placing the line without leaving the tool makes sense only once a point has been collected.
    if (!points.empty())
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishPlacingLine,
                                   GetLocalizedString(Localization::StringID::FinishPlacingLine), nullptr, this,
                                   nullptr);
    return true;
}

// Both menu commands place the collected line. FinishPlacingLine then stays in the tool for
// another line, while any other command leaves it. With no points collected nothing is created and
// the command only decides whether to leave.
bool CAddBeadsPointTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand> command,
                                       std::shared_ptr<void>)
{
    if (!command || IsDetached())
        return false;
    const auto keep = HoldCurrentTool(m_view);
    // The lists are copied because the tool's own are cleared before the document is changed.
    const auto line = points;
    const auto types = pointTypes;
    ClearPoints();
    CreateItemFromVurCurve(line, types);
    if (*command == ContextMenuCommand::FinishPlacingLine)
        return true;
    // The view is tested again because the document has been changed since the first test.
    if (!IsDetached())
        m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

// Both lists shrink together to keep their indices matched. An edit index on the removed point is
// dropped: with three points and index 2, two points remain and the index becomes -1.
bool CAddBeadsPointTool::DeleteLastPoint()
{
    if (points.empty())
        return false;
    points.pop_back();
    pointTypes.pop_back();
    if (editIndex >= int(points.size()))
        editIndex = -1;
    return true;
}

// Answers the index of the new point in the list, or -1 when no point was kept there. A corner is
// stored as type 1, any other point as 0.
int CAddBeadsPointTool::AddPoint(PointI point, bool corner)
{
    if (mode == kLineOfBeads) {
        points.push_back(point);
        pointTypes.push_back(corner ? 1 : 0);
        return int(points.size()) - 1;
    }
    // A single click becomes a line of one point and goes to the document straight away, so the
    // tool's list stays empty.
    if (mode == kIndividualBeads) {
        const std::vector<PointI> line{point};
        const std::vector<int> types{corner ? 1 : 0};
        ClearPoints();
        CreateItemFromVurCurve(line, types);
    }
    return -1;
}

// ---- CAddBeadsTabletTool

CAddBeadsTabletTool::CAddBeadsTabletTool(CEmbroideryViewBase* view, Qh4::RecreationParams::BeadsElement settings,
                                         std::shared_ptr<CBeads> target)
    : FreehandSelectTool(view), CAddBeadsBaseTool(*this, std::move(settings), std::move(target))
{
}

// One stroke makes one line of beads, and the tool stays active for the next. A release without a
// stroke in progress answers false.
bool CAddBeadsTabletTool::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    if (IsDetached() || !drawing)
        return false;
    FreehandSelectToolBase::OnLButtonUp(flags, point);
    ReduceControlPoints();
    auto line = std::move(points);
    auto types = std::move(pointTypes);
    // A vector that has been moved from has no guaranteed content, so both are emptied explicitly
    // before the next stroke adds to them.
    points.clear();
    pointTypes.clear();
    // A stroke reduced to fewer points than this, such as a mere click, is dropped without
    // touching the document.
    if (line.size() >= kLeastLinePoints)
        CreateItemFromVurCurve(line, types);
    return true;
}

bool CAddBeadsTabletTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool CAddBeadsTabletTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    ShowToolCursor(m_view, Cursor::eCursorPen);
    return true;
}

void CAddBeadsTabletTool::OnKillActive() { EnableSelectedDesigns(true); }

bool CAddBeadsTabletTool::OnSetActive(Tool* previous) { return ActivateAddTool(previous); }

bool CAddBeadsTabletTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    return AddFinishMenuItem(builder, Localization::StringID::FinishPlacingLine);
}

bool CAddBeadsTabletTool::AddFinishMenuItem(CContextMenuBuilder& builder, Localization::StringID finishText)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishDrawingLine, GetLocalizedString(finishText), nullptr, this,
                               nullptr);
    return true;
}

// Every stroke was placed at its release, so there is nothing to store and any command simply
// leaves the tool.
bool CAddBeadsTabletTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    if (IsDetached())
        return false;
    const auto keep = HoldCurrentTool(m_view);
    m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

// ---- CAddBeadsShapeTool

CAddBeadsShapeTool::CAddBeadsShapeTool(CEmbroideryViewBase* view, Qh4::RecreationParams::BeadsElement settings,
                                       std::shared_ptr<CBeads> target, std::vector<PointI> shapePoints,
                                       std::vector<int> shapeTypes)
    : Tool(view),
      CAddBeadsBaseTool(*this, std::move(settings), std::move(target)),
      shapePoints(std::move(shapePoints)),
      shapeTypes(std::move(shapeTypes))
{
    // The members are named through this because the parameters of the same names have already
    // been moved from. The bounds are those of the unplaced outline, and handles are found by
    // placing the points of this rectangle.
    bounds = Maths::GetBoundingRectangle(this->shapePoints.data(), int(this->shapePoints.size()));
}

// Scale is applied first, then rotation, then translation. With scale 2, no rotation and
// translation (10, 0), the point (5, 5) lands on (20, 10).
PointF CAddBeadsShapeTool::PlaceF(PointF p) const
{
    return Maths::Concat(translation, Maths::Concat(rotation, scale)).Apply(p);
}

// The stored outline stays as it was given apart from mirroring, and rounding happens only on this
// copy, so repeated scaling and turning do not add up rounding errors. The points keep their
// order, which lets shapeTypes be used with them unchanged.
std::vector<PointI> CAddBeadsShapeTool::PlacedPoints() const
{
    const auto place = Maths::Concat(translation, Maths::Concat(rotation, scale));
    std::vector<PointI> placed;
    placed.reserve(shapePoints.size());
    for (const auto& p : shapePoints)
        placed.push_back(Rounded(place.Apply(ToPointF(p))));
    return placed;
}

// Handles are tested before the inside because their squares reach into the shape, and the first
// match wins. The reach is fixed on screen: 8 pixels at zoom 2 are 4 design units. The squares
// stay upright even when the shape is turned.
int CAddBeadsShapeTool::GetTrackerPoints(PointI point, float zoom) const
{
    const float h = kHandleHitPixels / UsableZoom(zoom);
    const auto hits = [&](PointF handle) {
        return std::fabs(float(point.x) - handle.x) <= h && std::fabs(float(point.y) - handle.y) <= h;
    };
    const float l = float(bounds.left), t = float(bounds.top), r = float(bounds.right), b = float(bounds.bottom);
    const PointF corners[4] = {PlaceF({l, t}), PlaceF({r, t}), PlaceF({r, b}), PlaceF({l, b})};
    const int cornerCodes[4] = {eTopLeft, eTopRight, eBottomRight, eBottomLeft};
    for (int i = 0; i < 4; ++i)
        if (hits(corners[i]))
            return cornerCodes[i];
    if (hits(PlaceF({(l + r) / 2.0f, t})))
        return eMirrorTopBottom;
    if (hits(PlaceF({l, (t + b) / 2.0f})))
        return eMirrorLeftRight;
    if (hits(PlaceF({r, (t + b) / 2.0f})))
        return eRotate;
    // The placed corners are passed, not their bounding box, so the area follows a turned shape.
    if (Maths::IsPointInsideRect(corners[0], corners[1], corners[2], corners[3], point))
        return eInside;
    return eNone;
}

bool CAddBeadsShapeTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    m_view->DrawTrackers(context);
    const float zoom = ToolZoom(m_view);
    const auto placed = PlacedPoints();
    // The width is divided by the zoom to look the same at any magnification: at zoom 4 it is 0.25
    // design units.
    context.DrawDashCurveShape(placed, shapeTypes, placed.size(), context.getLineColor(kShapeLineStyle, true),
                               1.0f / zoom, false, false, context.getLineColor(kShapeSecondLineStyle, true), {});
    const auto line = context.getLineColor(kShapeHandleStyle, true);
    const auto fill = context.getFillColor(kShapeHandleStyle, true);
    const int32_t l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;
    const auto at = [&](int32_t x, int32_t y) { return PlaceF({float(x), float(y)}); };
    // The handle positions have already gone through PlaceF, so the transform passed along carries
    // none of the shape's placement and the handles do not grow with it.
    for (const PointF corner : {at(l, t), at(r, t), at(r, b), at(l, b)})
        context.DrawSquareCenteredOnPoint(corner, Maths::AffineTransform{}, zoom, line, fill, kCornerHandleSize, {});
    context.DrawTriangleCenteredOnPointTop(at((l + r) / 2, t), Maths::AffineTransform{}, zoom, line, fill,
                                           kMirrorHandleSize, {});
    context.DrawTriangleCenteredOnPointLeft(at(l, (t + b) / 2), Maths::AffineTransform{}, zoom, line, fill,
                                            kMirrorHandleSize, {});
    context.DrawCircleCenteredOnPoint(at(r, (t + b) / 2), zoom, line, fill, kRotateHandleSize, {});
    return true;
}

// Shows the shape with all its handles while it is being turned. The zoom argument is not needed
// because Draw asks the view for it.
void CAddBeadsShapeTool::DrawRotateTracker(IDrawContext& context, float) { Draw(context); }

// Corners and the inside start a drag that OnMouseMove carries out. The mirror handles act at once
// on the press and start no drag, and the rotate handle passes the gesture to another tool.
bool CAddBeadsShapeTool::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    const int code = GetTrackerPoints(point, ToolZoom(m_view));
    switch (code) {
    case eInside:
    case eTopLeft:
    case eTopRight:
    case eBottomRight:
    case eBottomLeft:
        dragging = true;
        dragHandle = code;
        lastPoint = point;
        break;
    case eMirrorTopBottom:
        // The flip is made on the unplaced points, so it follows the shape's own axes even after a
        // turn. The bounds are left alone, which keeps the handles on the outline only if the
        // outline is centred on the origin.
        for (auto& p : shapePoints)
            p.y = -p.y;
        break;
    case eMirrorLeftRight:
        for (auto& p : shapePoints)
            p.x = -p.x;
        break;
    case eRotate: {
        auto self = m_view->GetCurrentTool();
        // The alias made below shares ownership with the current tool, so this must be that tool.
        if (self.get() != this || !dynamic_cast<CEmbroideryView*>(m_view))
            break;
        CEmbroideryViewBase* view = m_view;
        view->AddCurrentTool(kRotateToolId);
        auto current = view->GetCurrentTool();
        if (auto* rotate = dynamic_cast<RotateTool*>(current.get())) {
            // The tool below on the stack owns this one; the alias keeps it alive as well.
            rotate->SetSelectedDesign(std::shared_ptr<IRotatableDesignElement>(self, this));
            // The same press is passed on, so the turn starts without a second click.
            rotate->OnLButtonDown(flags, point);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool CAddBeadsShapeTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    if (IsDetached() || !dragging)
        return false;
    // Translation is applied last, so the pointer's travel can be added directly, whatever the
    // scale or rotation.
    if (dragHandle == eInside) {
        translation.m4 += float(point.x) - float(lastPoint.x);
        translation.m5 += float(point.y) - float(lastPoint.y);
        lastPoint = point;
        return true;
    }
    const auto handle = CornerHandleOf(ExtendedEnum(uint32_t(dragHandle)), bounds);
    if (!handle)
        return false;
    // With the option key the centre of the bounds stays fixed, otherwise the anchor belonging to
    // the dragged corner. Both are in unplaced coordinates, like the bounds.
    const PointF fixed = flags.option ? PointF{(float(bounds.left) + float(bounds.right)) / 2.0f,
                                               (float(bounds.top) + float(bounds.bottom)) / 2.0f}
                                      : handle->anchor;
    // Only the three transforms are handed over to be adjusted; the outline points are not
    // involved.
    AdjustForScaleOperation(point, fixed, handle->corner, flags.shift, bounds, translation, scale, rotation);
    lastPoint = point;
    return true;
}

bool CAddBeadsShapeTool::OnLButtonUp(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    // True even after a click: the view ends a tool whose release answers false.
    dragging = false;
    dragHandle = eNone;
    return true;
}

bool CAddBeadsShapeTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool CAddBeadsShapeTool::OnSetCursor(ModifiersFlag, PointI point)
{
    if (IsDetached())
        return false;
    Cursor cursor = Cursor::eCursorArrow;
    // The same hit test as the press, so the cursor announces what a click there would do.
    switch (GetTrackerPoints(point, ToolZoom(m_view))) {
    case eTopLeft:
        cursor = Cursor::eCursorTopLeft2BottomRight;
        break;
    case eTopRight:
        cursor = Cursor::eCursorTopRight2BottomLeft;
        break;
    case eBottomRight:
        cursor = Cursor::eCursorScaleTopLeft2BottomRight;
        break;
    case eBottomLeft:
        cursor = Cursor::eCursorScaleTopRight2BottomLeft;
        break;
    case eMirrorTopBottom:
        cursor = Cursor::eCursorTop2Bottom;
        break;
    case eMirrorLeftRight:
        cursor = Cursor::eCursorLeft2Right;
        break;
    case eRotate:
        cursor = Cursor::eCursorRotate;
        break;
    case eInside:
        cursor = Cursor::eCursorMove;
        break;
    default:
        break;
    }
    ShowToolCursor(m_view, cursor);
    return true;
}

void CAddBeadsShapeTool::OnKillActive() { EnableSelectedDesigns(true); }

bool CAddBeadsShapeTool::OnSetActive(Tool* previous) { return ActivateAddTool(previous); }

PointF CAddBeadsShapeTool::GetRotatePoint()
{
    return PlaceF({float((bounds.left + bounds.right) / 2), float((bounds.top + bounds.bottom) / 2)});
}

// The angle is a further turn in radians, added to the rotation so far. False means that nothing
// changed, which is also the answer for an infinite or NaN angle.
bool CAddBeadsShapeTool::CalculateRotation(float angle, PointF* pivot)
{
    if (!std::isfinite(angle) || std::fabs(angle) <= kLeastRotation)
        return false;
    // The default pivot depends on the current placement, so it is read before rotation and
    // translation change.
    const PointF p = pivot ? *pivot : GetRotatePoint();
    const float turned = GetRotationRadians() + angle;
    // Built from the total angle instead of multiplying matrices, so many small turns cannot
    // distort the shape.
    rotation = Maths::AffineTransform{std::cos(turned), std::sin(turned), -std::sin(turned), std::cos(turned), 0, 0};
    // The translation is turned about the pivot too, which keeps the pivot in place. For a quarter
    // turn about (10, 0) with translation (0, 0), dx is -10 and dy 0, giving (10, -10); the
    // outline point (10, 0) turns to (0, 10) and lands on (10, 0) again.
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = translation.m4 - p.x, dy = translation.m5 - p.y;
    translation.m4 = c * dx - s * dy + p.x;
    translation.m5 = s * dx + c * dy + p.y;
    return true;
}

bool CAddBeadsShapeTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishDrawingLine,
                               GetLocalizedString(Localization::StringID::FinishPlacingShape), nullptr, this, nullptr);
    return true;
}

// The shape reaches the document only here, with its placement applied and rounded. Leaving the
// tool in another way creates no beads.
bool CAddBeadsShapeTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    if (IsDetached())
        return false;
    const auto keep = HoldCurrentTool(m_view);
    CreateItemFromVurCurve(PlacedPoints(), shapeTypes);
    if (!IsDetached())
        m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
