/*
 * Lets the user pick an appliqué piece in a design and reshape it with the mouse: moving,
 * inserting and deleting points, and placing or turning its fabric. CAppliqueSelectionTool holds
 * the element and piece indexes together with the piece they name, finds what lies under the
 * pointer and draws it; CAppliqueEditPieceTool turns mouse events into changes on that piece. A
 * pointer move decides the hit that the next press, the cursor and a deletion rely on, so moves
 * have to arrive before presses. Changes are made on the held piece and reach the document through
 * StoreWorkingCopy, at the end of a drag or after an insertion or deletion. The designs are
 * disabled while the edit tool is active and enabled again when it is left.
 */
#include "EmbroideryEditing/InterfaceTools/AppliqueTools.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using Cursor = CEmbroideryViewBase::cursorType;
using Curve = std::vector<Qh4::AppliqueData::Point_Corner>;
using StringID = Localization::StringID;

namespace {

// Tracker styles: the outline, the handles' line, the newest point, the fabric handle.
constexpr IDrawContext::TrackerParamsType kOutlineStyle = 0;
constexpr IDrawContext::TrackerParamsType kHandleLineStyle = 7;
constexpr IDrawContext::TrackerParamsType kFabricStyle = 8;
constexpr IDrawContext::TrackerParamsType kNewestPointStyle = 9;
// Beyond this the fabric turns back to 0.
constexpr float kLastDegree = 359.0f;
// An outline keeps at least three distinct points and its closing copy; a hole with
// fewer than one more than that goes whole.
constexpr size_t kLeastOutlineEntries = 4;
constexpr size_t kLeastCurveKeptEntries = 5;

// The half side is in design units, so callers divide their pixel size by the zoom first.
bool InsideSquare(PointF centre, float half, PointI p)
{
    return Maths::IsPointInsideRect(RectF{centre.x - half, centre.y - half, 2 * half, 2 * half}, p);
}

// Exact comparison is enough to recognise a closed curve, because ModifySelectedPoint writes the
// same value to both ends.
bool SameCoordinates(const Qh4::AppliqueData::Point_Corner& a, const Qh4::AppliqueData::Point_Corner& b)
{
    return a.point.x == b.point.x && a.point.y == b.point.y;
}

// The point drawn highlighted: the last one placed. A closed curve repeats its first
// point last; three entries are two points and their closing copy being made.
optional<size_t> NewestPoint(size_t n)
{
    // Five entries are four distinct points and the closing copy, so the newest is entry 3.
    if (n >= 4)
        return n - 2;
    if (n == 1 || n == 2)
        return n - 1;
    return {};
}

} // namespace

// ---- CAppliqueSelectionTool

CAppliqueSelectionTool::CAppliqueSelectionTool(Tool& owner, int elementIndex, int pieceIndex)
    : elementIndex(elementIndex), pieceIndex(pieceIndex), owner(owner)
{
    // The fetch asks the owner for its view, so the owner's Tool part must be constructed before
    // this one.
    FetchWorkingCopy();
}

// Null both when the owner has no view and when its view is of another kind; callers have to
// check.
CEmbroideryView* CAppliqueSelectionTool::DesignView() const { return dynamic_cast<CEmbroideryView*>(owner.GetView()); }

std::shared_ptr<CDesignElementList> CAppliqueSelectionTool::DesignList() const
{
    auto* view = DesignView();
    return view ? view->GetDesignList() : nullptr;
}

// Has to run after either index changes, or the held piece no longer matches the indexes that
// StoreWorkingCopy uses. Without a list the piece becomes null, which the other methods treat as
// nothing selected.
void CAppliqueSelectionTool::FetchWorkingCopy()
{
    auto list = DesignList();
    applique = list ? list->GetApplique(elementIndex, pieceIndex) : nullptr;
}

void CAppliqueSelectionTool::SetSelected(int element, int piece)
{
    ClearSelection();
    elementIndex = element;
    pieceIndex = piece;
    FetchWorkingCopy();
}

void CAppliqueSelectionTool::ClearSelection()
{
    elementIndex = -1;
    pieceIndex = -1;
    applique.reset();
}

// Null when the element at the index is not an embroidery, as well as when there is no list.
std::shared_ptr<CEmbroidery> CAppliqueSelectionTool::GetDesign() const
{
    auto list = DesignList();
    return list ? std::dynamic_pointer_cast<CEmbroidery>(list->GetDesignAtIndex(elementIndex)) : nullptr;
}

void CAppliqueSelectionTool::EnableSelectedDesigns(bool enable) { disabled.Enable(DesignList(), enable); }

// Hands the changed piece to the document as the replacement for pieceIndex in the selected
// design. False means that there was no document or piece, or that the document refused.
bool CAppliqueSelectionTool::StoreWorkingCopy()
{
    auto* view = DesignView();
    auto document = view ? view->GetDocument() : nullptr;
    if (!document || !applique)
        return false;
    return document->ModifyApplique(applique, GetDesign(), pieceIndex);
}

// Tests the fabric's handles before the points, so a handle lying over a point wins. The pair is
// filled in only for an outline point and is (-1, -1) for every other result. Among points the
// first within reach is taken, not the nearest; on a closed curve this gives entry 0 and not its
// closing copy, which lies at the same place.
CAppliqueSelectionTool::Hit CAppliqueSelectionTool::FindOutlinePoint(PointI p, float zoom,
                                                                     std::pair<int, int>& found) const
{
    found = {-1, -1};
    if (!applique)
        return eHitNothing;
    zoom = UsableZoom(zoom);
    if (applique->type == Qh4::AppliqueType::FabricApplique) {
        // Dividing by the zoom keeps the handle the same size on screen: at zoom 2 it covers half
        // as many design units as at zoom 1.
        const float h = kFabricHandlePixels / zoom;
        if (InsideSquare(applique->position, h, p))
            return eHitFabricPosition;
        // The rotation is kept in tenths of a degree, so 450 is passed on as 45 degrees.
        const PointF knob = GetTiltingRotateHandlerPosition(applique->position, float(applique->rotation) / 10.0f, zoom);
        if (InsideSquare(knob, h, p))
            return eHitFabricRotation;
    }
    // The lower limit stops the reach from shrinking away at high zoom, where the pixel distance
    // becomes a tiny length in the design.
    const float r = std::max(kPointHitPixels / zoom, kLeastPointHitRadius);
    const auto& curves = applique->shapes;
    for (size_t c = 0; c < curves.size(); ++c)
        for (size_t i = 0; i < curves[c].size(); ++i) {
            const float dx = curves[c][i].point.x - float(p.x), dy = curves[c][i].point.y - float(p.y);
            if (std::sqrt(dx * dx + dy * dy) < r) {
                found = {int(c), int(i)};
                return eHitOutlinePoint;
            }
        }
    return eHitNothing;
}

void CAppliqueSelectionTool::DrawCurveShape(IDrawContext& context, const Curve& curve, float zoom)
{
    if (curve.size() < 2)
        return;
    std::vector<PointF> points;
    std::vector<int32_t> kinds;
    points.reserve(curve.size());
    kinds.reserve(curve.size());
    for (const auto& p : curve) {
        // The line is drawn through whole coordinates, cut toward zero: 12.7 becomes 12 and -3.5
        // becomes -3. The stored points keep their fractions.
        points.push_back({std::trunc(p.point.x), std::trunc(p.point.y)});
        kinds.push_back(p.corner ? 1 : 0);
    }
    context.DrawCurveShape(points, kinds, points.size(), context.getLineColor(kOutlineStyle, true),
                           1.0f / UsableZoom(zoom), {}, false, true, {});
}

void CAppliqueSelectionTool::Draw(IDrawContext& context)
{
    auto* view = DesignView();
    auto list = DesignList();
    if (!view || !list)
        return;
    const float zoom = ToolZoom(view);
    list->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
        if (e && e->IsSelected(AnySelected))
            e->DrawTracker(context, zoom);
        return true;
    });
    // The trackers of the selected elements are drawn even when no piece is held; the piece
    // follows, so that its handles lie on top.
    if (!applique)
        return;
    const auto line = context.getLineColor(kHandleLineStyle, true);
    const auto fill = context.getFillColor(kOutlineStyle, true);
    const auto newest = context.getFillColor(kNewestPointStyle, true);
    for (const auto& curve : applique->shapes) {
        DrawCurveShape(context, curve, zoom);
        const auto highlighted = NewestPoint(curve.size());
        for (size_t i = 0; i < curve.size(); ++i) {
            const auto& pointFill = highlighted && *highlighted == i ? newest : fill;
            // The handle's shape shows the point's kind: a square for a corner, a circle for a
            // smooth point.
            if (curve[i].corner)
                context.DrawSquareCenteredOnPoint(curve[i].point, Maths::AffineTransform{}, zoom, line, pointFill,
                                                  kPointHandleSize, {});
            else
                context.DrawCircleCenteredOnPoint(curve[i].point, zoom, line, pointFill, kPointHandleSize, {});
        }
    }
    if (applique->type == Qh4::AppliqueType::FabricApplique)
        context.DrawTiltingHandler(applique->position, float(applique->rotation) / 10.0f, zoom,
                                   context.getLineColor(kFabricStyle, true), context.getFillColor(kFabricStyle, true));
}

// ---- CAppliqueEditPieceTool

CAppliqueEditPieceTool::CAppliqueEditPieceTool(CEmbroideryViewBase* view, int elementIndex, int pieceIndex)
    : Tool(view), CAppliqueSelectionTool(*this, elementIndex, pieceIndex), CAppliqueBaseTool(eEditPiece)
{
}

// Also drops the mode and the hovered point, since a point index kept from the old piece could
// name a different point, or none, in the next one.
void CAppliqueEditPieceTool::ClearSelection()
{
    CAppliqueSelectionTool::ClearSelection();
    mode = eEditPiece;
    selectedPoint = {-1, -1};
    hit = eHitNothing;
}

bool CAppliqueEditPieceTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    CAppliqueSelectionTool::Draw(context);
    return true;
}

// Gives the direction from the centre to the pointer in tenths of a degree, from 0 to 3590. A
// pointer at the same height with larger x gives 0; one at the same x with larger y gives 900; one
// with smaller y gives -90 degrees, which becomes 270 and so 2700. Anything above 359 degrees,
// such as 359.5, turns into 0, so rounding cannot produce 3600.
uint16_t CAppliqueEditPieceTool::FabricRotationTowards(PointF centre, PointI p)
{
    constexpr float kPi = 3.1415927f;
    float degrees = std::atan2(float(p.y) - centre.y, float(p.x) - centre.x) * 180.0f / kPi;
    if (degrees < 0.0f)
        degrees += 360.0f;
    const float tenths = degrees > kLastDegree ? 0.0f : degrees * 10.0f;
    return uint16_t(Maths::RoundHalfAwayFromZeroSingle(tenths));
}

bool CAppliqueEditPieceTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    const float zoom = ToolZoom(m_view);
    switch (mode) {
    case eInsertPoints:
        return true;
    case eDeletePoints: {
        std::pair<int, int> found;
        const Hit h = FindOutlinePoint(point, zoom, found);
        // Only a point that may go counts as hit, so the cursor and DeletePoint agree on what a
        // click will remove.
        if (h == eHitOutlinePoint && CanDelete(found)) {
            selectedPoint = found;
            hit = eHitOutlinePoint;
        } else {
            hit = eHitNothing;
        }
        return true;
    }
    default:
        break;
    }
    if (!dragging) {
        // Without a drag the move only records what is under the pointer; OnLButtonDown acts on
        // this result and does not search again.
        hit = FindOutlinePoint(point, zoom, selectedPoint);
        return true;
    }
    if (!applique)
        return true;
    // The hit stays as it was at the press, so a drag keeps hold of its handle even when the
    // pointer crosses another one.
    switch (hit) {
    case eHitFabricRotation:
        applique->rotation = FabricRotationTowards(applique->position, point);
        lastRotationPoint = point;
        break;
    case eHitFabricPosition:
        applique->position = ToPointF(point);
        break;
    case eHitOutlinePoint:
        ModifySelectedPoint(point, flags.cornerPoint());
        break;
    default:
        break;
    }
    return true;
}

// Moves the dragged point while keeping a closed curve closed. The indexes are checked against the
// piece as it is now, before anything is written.
void CAppliqueEditPieceTool::ModifySelectedPoint(PointI p, bool corner)
{
    if (!dragging || hit != eHitOutlinePoint || !applique)
        return;
    const auto [c, i] = selectedPoint;
    if (c < 0 || size_t(c) >= applique->shapes.size())
        return;
    Curve& curve = applique->shapes[size_t(c)];
    const size_t n = curve.size();
    if (i < 0 || size_t(i) >= n)
        return;
    const PointF to = ToPointF(p);
    // An inner point moves alone and takes the corner flag given with the move. At either end of a
    // closed curve both ends move: with five entries, dragging entry 0 also moves entry 4, and
    // their flags stay as they were. An end of an open curve moves alone and becomes a corner.
    if (i != 0 && size_t(i) + 1 != n) {
        curve[size_t(i)].point = to;
        curve[size_t(i)].corner = corner;
    } else if (SameCoordinates(curve.front(), curve.back())) {
        curve.back().point = to;
        curve.front().point = to;
    } else {
        curve[size_t(i)].point = to;
        curve[size_t(i)].corner = true;
    }
    // Dragging a point across the rest of its curve can reverse the direction in which the curve
    // runs, so this is done after each move and not only on release.
    Qh4::CorrectAppliqueCurveDirections(*applique, unsigned(c));
}

bool CAppliqueEditPieceTool::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    switch (mode) {
    case eInsertPoints:
        return InsertPoint(flags, point);
    case eDeletePoints:
        return DeletePoint();
    default:
        break;
    }
    if (!applique)
        return true;
    switch (hit) {
    case eHitFabricRotation:
        // Pressing the knob does not turn the fabric; the rotation changes with the first move.
        lastRotationPoint = point;
        break;
    case eHitFabricPosition:
        applique->position = ToPointF(point);
        break;
    case eHitOutlinePoint:
        ModifySelectedPoint(point, flags.cornerPoint());
        break;
    default:
        // A press on nothing starts no drag, which is how OnLButtonUp knows that the click is
        // meant to choose a piece.
        return true;
    }
    dragging = true;
    return true;
}

// Finds the point nearest to the click, then inserts the new one on the side of it toward which
// the click leans. In a closed square (0,0), (10,0), (10,10), (0,10), a click at (6,1) is nearest
// to (10,0); it reaches 4 toward (0,0) and 1 toward (10,10), so it goes in between (0,0) and
// (10,0). A click at (9,3) reaches 1 and 3, and goes in after (10,0).
bool CAppliqueEditPieceTool::InsertPoint(ModifiersFlag flags, PointI point)
{
    // Checked before the curve is touched, since without a document the insertion could not be
    // stored.
    if (!m_view->GetDocument() || !applique)
        return true;
    // The nearest point over all curves, distances rounded; the first of equals wins.
    int bestCurve = -1, best = -1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    const auto& curves = applique->shapes;
    for (size_t c = 0; c < curves.size(); ++c)
        for (size_t i = 0; i < curves[c].size(); ++i) {
            const double dx = double(curves[c][i].point.x) - point.x, dy = double(curves[c][i].point.y) - point.y;
            const int64_t d = Maths::RoundHalfAwayFromZero(std::sqrt(dx * dx + dy * dy));
            if (d < bestDistance) {
                bestDistance = d;
                bestCurve = int(c);
                best = int(i);
            }
        }
    // Reached when the piece has no points at all, so there is no curve to insert into.
    if (bestCurve < 0)
        return true;
    Curve& curve = applique->shapes[size_t(bestCurve)];
    const size_t n = curve.size();
    // The neighbours wrap round the ends; adding n before subtracting keeps the unsigned index
    // from going below zero. With five entries, the one before entry 0 is entry 4.
    const size_t j = size_t(best), previous = (j + n - 1) % n, next = (j + 1) % n;
    // The click projected onto the direction toward a neighbour; a neighbour on the
    // point itself has no direction, and its comparison fails.
    const auto projection = [&](size_t k) {
        const double ux = double(curve[k].point.x) - curve[j].point.x, uy = double(curve[k].point.y) - curve[j].point.y;
        const double length = std::sqrt(ux * ux + uy * uy);
        if (length == 0.0)
            return std::numeric_limits<double>::quiet_NaN();
        const double vx = double(point.x) - curve[j].point.x, vy = double(point.y) - curve[j].point.y;
        return (vx * ux + vy * uy) / length;
    };
    const size_t at = projection(previous) > projection(next) ? previous + 1 : j + 1;
    curve.insert(curve.begin() + ptrdiff_t(at), Qh4::AppliqueData::Point_Corner{ToPointF(point), flags.cornerPoint()});
    StoreWorkingCopy();
    return true;
}

// Refuses entry 0, because losing it would leave the closing copy without its partner. The outline
// is curve 0 and needs five entries: four points and the copy, of which three and the copy remain.
// Points of other curves, the holes, can go at any size, since DeletePoint then removes a small
// hole entirely.
bool CAppliqueEditPieceTool::CanDelete(std::pair<int, int> p) const
{
    if (!applique || p.first < 0 || size_t(p.first) >= applique->shapes.size() || p.second <= 0 ||
        size_t(p.second) >= applique->shapes[size_t(p.first)].size())
        return false;
    // The outline is never removed: it must keep three distinct points after the loss.
    return p.first != 0 || applique->shapes.front().size() >= kLeastCurveKeptEntries;
}

bool CAppliqueEditPieceTool::DeletePoint()
{
    // Relies on the hit and point recorded by the last move; CanDelete also makes sure that a
    // piece is held before it is used below.
    if (!m_view->GetDocument() || hit != eHitOutlinePoint || !CanDelete(selectedPoint))
        return true;
    auto& curves = applique->shapes;
    const auto [c, i] = selectedPoint;
    // Only a hole can get here with so few entries, as CanDelete has turned down an outline of
    // that size. A triangular hole has four entries and disappears with the first point deleted.
    if (curves[size_t(c)].size() < kLeastCurveKeptEntries)
        curves.erase(curves.begin() + c);
    else
        curves[size_t(c)].erase(curves[size_t(c)].begin() + i);
    // The indexes no longer name the same point after the erasure. Clearing the hit also means
    // that a second click deletes nothing until the pointer has moved again.
    selectedPoint = {-1, -1};
    hit = eHitNothing;
    StoreWorkingCopy();
    return true;
}

bool CAppliqueEditPieceTool::OnLButtonUp(ModifiersFlag, PointI point)
{
    auto* view = DesignView();
    auto list = DesignList();
    if (!view || !view->GetDocument() || !list)
        return false;
    // Insertion and deletion are finished by the press, so the release has nothing left to do.
    if (mode != eEditPiece)
        return true;
    if (!dragging) {
        // A release without a drag is a choice: the piece at this point becomes the held one, or
        // none if the list finds nothing.
        applique = list->FindApplique(point, elementIndex, pieceIndex);
        return true;
    }
    // An outline point stays where the last move put it, while the fabric takes the position of
    // the release itself.
    if (hit == eHitOutlinePoint)
        selectedPoint = {-1, -1};
    else if (hit == eHitFabricPosition && applique)
        applique->position = ToPointF(point);
    dragging = false;
    hit = eHitNothing;
    // The document gets a drag once, at its end, and not for each move along the way.
    StoreWorkingCopy();
    return true;
}

// Shows the hit of the last move and does no search of its own. In delete mode the remove cursor
// therefore appears only over points that CanDelete accepts.
bool CAppliqueEditPieceTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    Cursor cursor = Cursor::eCursorArrow;
    switch (mode) {
    case eInsertPoints:
        cursor = Cursor::eCursorInsert;
        break;
    case eDeletePoints:
        cursor = hit == eHitOutlinePoint ? Cursor::eCursorRemove : Cursor::eCursorArrow;
        break;
    default:
        cursor = hit == eHitFabricRotation   ? Cursor::eCursorRotate
                 : hit == eHitFabricPosition ? Cursor::eCursorMove
                 : hit == eHitOutlinePoint   ? Cursor::eCursorMovePoint
                                             : Cursor::eCursorAppliqueSelect;
        break;
    }
    ShowToolCursor(m_view, cursor);
    return true;
}

void CAppliqueEditPieceTool::OnKillActive() { EnableSelectedDesigns(true); }

bool CAppliqueEditPieceTool::OnSetActive(Tool* previous)
{
    auto list = DesignList();
    // Refusing here, before anything is changed, leaves the designs enabled and the selection as
    // it was.
    if (!list || !list->HasApplique(false, true))
        return false;
    // Coming from another tool that holds a piece, such as a hole tool, this one takes over its
    // indexes and fetches the piece afresh, so that a newly stored hole is included.
    if (auto* hole = dynamic_cast<CAppliqueSelectionTool*>(previous); hole && previous != this) {
        // Saved first because this tool's ClearSelection sets the mode back to eEditPiece; it is
        // restored only if the piece was found.
        const int32_t kept = mode;
        SetSelected(hole->GetElementIndex(), hole->GetSelectedPieceIndex());
        if (applique)
            mode = kept;
    }
    EnableSelectedDesigns(false);
    return true;
}

// Uses the same document command as the menu's entry for deleting the piece, and returns false
// when there is no document to handle it.
bool CAppliqueEditPieceTool::OnDeletePressed()
{
    if (IsDetached())
        return false;
    auto document = m_view->GetDocument();
    return document && document->HandleMenuCommand(ContextMenuCommand::DeletePiece);
}

bool CAppliqueEditPieceTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    struct Entry {
        ContextMenuCommand command;
        StringID text;
    };
    // The first entry of each list goes to the top with a separator after it, so the command that
    // ends the current mode has to be listed first.
    const auto add = [&](std::initializer_list<Entry> entries) {
        bool first = true;
        for (const Entry& e : entries) {
            if (first)
                builder.AddTopMostMenuItem(e.command, GetLocalizedString(e.text), nullptr, nullptr, nullptr);
            else
                builder.AddMenuItem(e.command, GetLocalizedString(e.text), nullptr, nullptr, nullptr, false, true);
            if (first)
                builder.AddSeparator(true);
            first = false;
        }
    };
    using C = ContextMenuCommand;
    switch (mode) {
    case eInsertPoints:
        add({{C::FinishInsertingPoints, StringID::FinishInsertingPoints},
             {C::DeletePoints, StringID::DeletePoints},
             {C::DeletePiece, StringID::DeletePiece}});
        break;
    case eDeletePoints:
        add({{C::FinishDeletingPoints, StringID::FinishDeletingPoints},
             {C::InsertPoints, StringID::InsertPoints},
             {C::DeletePiece, StringID::DeletePiece}});
        break;
    default:
        add({{C::FinishSelecting, StringID::FinishSelectingAppliquePiece},
             {C::SelectFabric, StringID::SelectFabric},
             {C::InsertPoints, StringID::InsertPoints},
             {C::DeletePoints, StringID::DeletePoints},
             {C::DeletePiece, StringID::DeletePiece}});
        break;
    }
    return true;
}

// The command is not examined: whichever one arrives, the view goes back to the previous tool or
// to selection.
bool CAppliqueEditPieceTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    if (IsDetached())
        return false;
    m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
