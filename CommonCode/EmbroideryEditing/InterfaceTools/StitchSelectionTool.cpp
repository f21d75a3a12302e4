/*
 * Turns pointer input on the selection frame into one edit of the selected stitches. Update
 * supplies the rectangle, and a press is classified by GetTrackerPoints into a tracker code that
 * stays fixed for the whole drag. Moves write the drag into the preview, rotation and scale
 * transforms, which Draw applies to the frame. The release reads the offset, angle or factors back
 * out of those transforms, hands them to the stitch-edit view and then clears them. The mirror
 * handles skip this path and act on the press. Screen sizes are divided by the zoom, so the frame
 * keeps its size on screen.
 */
#include "EmbroideryEditing/InterfaceTools/StitchSelectionTool.h"

#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <cmath>
#include <cstdlib>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;

namespace {

// Handle sizes on screen.
constexpr float kHandlePixels = 8.0f;
// Used both as the margin around a point selection and as the base measure of the mirror handles,
// so a change here moves both.
constexpr float kGapPixels = 7.5f;
constexpr float kMirrorLengthPixels = 16.0f;

// The value h is half the side, so a handle of 8 pixels reacts over a square of 16 by 16 pixels
// around its corner. The edges count as inside.
bool InSquare(PointI p, PointF c, float h)
{
    return float(p.x) >= c.x - h && float(p.x) <= c.x + h && float(p.y) >= c.y - h && float(p.y) <= c.y + h;
}

bool InBox(PointI p, float left, float top, float width, float height)
{
    return float(p.x) >= left && float(p.x) <= left + width && float(p.y) >= top && float(p.y) <= top + height;
}

RectI Grown(RectI r, int by) { return RectI{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Relies on the four corner codes being consecutive, 28 to 31. A new code placed between them
// would be taken for a corner.
bool IsCorner(int code) { return code >= StitchSelectionTool::kTopLeft && code <= StitchSelectionTool::kBottomLeft; }

CEmbroideryViewBase::cursorType CursorOf(int code)
{
    using C = CEmbroideryViewBase;
    switch (code) {
    case StitchSelectionTool::kTopLeft:
        return C::eCursorTopLeft2BottomRight;
    case StitchSelectionTool::kTopRight:
        return C::eCursorTopRight2BottomLeft;
    case StitchSelectionTool::kBottomRight:
        return C::eCursorScaleTopLeft2BottomRight;
    case StitchSelectionTool::kBottomLeft:
        return C::eCursorScaleTopRight2BottomLeft;
    case StitchSelectionTool::kRotate:
        return C::eCursorRotate;
    case StitchSelectionTool::kRotationCentre:
        return C::eCursorCrosshair;
    case StitchSelectionTool::kFlipTopBottom:
        return C::eCursorTop2Bottom;
    case StitchSelectionTool::kFlipLeftRight:
        return C::eCursorLeft2Right;
    case StitchSelectionTool::kBody:
        return C::eCursorMove;
    default:
        return C::eCursorArrow;
    }
}

} // namespace

StitchSelectionTool::StitchSelectionTool(CEmbroideryViewBase* view) : Tool(view) {}

float StitchSelectionTool::Zoom() const { return ToolZoom(GetView()); }

// Null when the view is missing or is not a stitch-edit view, so callers test the result before
// they edit stitches.
CEmbroideryStitchEditView* StitchSelectionTool::EditView() const
{
    return dynamic_cast<CEmbroideryStitchEditView*>(GetView());
}

void StitchSelectionTool::ResetTransforms()
{
    previewTransform = rotationTransform = scaleTransform = Maths::AffineTransform{};
}

// Takes over the current selection. A rotation centre the user has placed survives until
// resetCentre is set or a body or corner drag clears centrePlaced; otherwise the centre follows
// the middle of the rectangle.
void StitchSelectionTool::Update(RectI rect, bool resize, bool pointSelect, bool resetCentre)
{
    selectionRect = rect;
    resizeMode = resize;
    pointSelectMode = pointSelect;
    if (!centrePlaced || resetCentre) {
        // The sum is made in 64 bits so that large coordinates cannot overflow. The integer
        // division drops the half: left 10 and right 25 give 17.
        rotationCentre = PointF{float((int64_t{rect.left} + rect.right) / 2), float((int64_t{rect.top} + rect.bottom) / 2)};
        centrePlaced = false;
    }
}

// In point-select mode the rectangle grows by the gap, so a single stitch still has an area to
// draw and hit. At zoom 1 the gap of 7.5 rounds to 8, and a point at 100 becomes 92 to 108.
RectI StitchSelectionTool::GetSelectionRect(float zoom) const
{
    return pointSelectMode ? Grown(selectionRect, ScreenToDesignUnits(kGapPixels, zoom)) : selectionRect;
}

// Tests the small handles before the body, because they overlap it and a corner press would
// otherwise start a move. In point-select mode just the body can be hit, and with
// cornerHandlesOnly set the rotate, centre and mirror handles are left out.
int StitchSelectionTool::GetTrackerPoints(PointI p, float zoom) const
{
    zoom = UsableZoom(zoom);
    const float g = kGapPixels / zoom;
    const RectI r = GetSelectionRect(zoom);
    // A rectangle without width or height has no handles and no body. The test uses the grown
    // rectangle, so a single point passes it in point-select mode.
    if (r.left >= r.right || r.top >= r.bottom)
        return kNothing;
    const float l = float(r.left), t = float(r.top), rt = float(r.right), b = float(r.bottom);
    if (!pointSelectMode) {
        const float h = kHandlePixels / zoom;
        if (InSquare(p, {l, t}, h))
            return kTopLeft;
        if (InSquare(p, {rt, t}, h))
            return kTopRight;
        if (InSquare(p, {rt, b}, h))
            return kBottomRight;
        if (InSquare(p, {l, b}, h))
            return kBottomLeft;
        if (!cornerHandlesOnly) {
            if (InSquare(p, {rt, (t + b) / 2}, h))
                return kRotate;
            // The right and bottom edges are excluded here, unlike in InSquare.
            if (float(p.x) >= rotationCentre.x - h && float(p.x) < rotationCentre.x + h &&
                float(p.y) >= rotationCentre.y - h && float(p.y) < rotationCentre.y + h)
                return kRotationCentre;
            const float length = kMirrorLengthPixels / zoom;
            // The box lies directly outside the top edge. At zoom 1 it runs from 7.5 left of the
            // middle to 8.5 right of it and is 11.25 high; at zoom 2 these design distances halve.
            // The left-right handle is the same box turned to the left edge.
            if (InBox(p, (l + rt) / 2 - g, t - 1.5f * g, length, 1.5f * g))
                return kFlipTopBottom;
            if (InBox(p, l - 1.5f * g, (t + b) / 2 - g, 1.5f * g, length))
                return kFlipLeftRight;
        }
    }
    const Maths::AffineTransform n = Maths::Concat(previewTransform, Maths::Concat(rotationTransform, scaleTransform));
    // The corners are passed in order around the rectangle. Between drags the transforms are at
    // their defaults, as ResetTransforms leaves them.
    if (Maths::IsPointInsideRect(n.Apply({l, t}), n.Apply({rt, t}), n.Apply({rt, b}), n.Apply({l, b}), p))
        return kBody;
    return kNothing;
}

// The fixed point of a scale: the anchor of the corner handle, or the middle of the rectangle when
// scaling about the centre or when the code is no corner. Preview and release both ask here, so
// they follow the same rule.
PointF StitchSelectionTool::GetAnchorForScaleOperation(int code, bool aboutCentre) const
{
    const RectI& r = selectionRect;
    if (!aboutCentre) {
        if (const auto handle = CornerHandleOf(ExtendedEnum(eEditingTools(code)), r))
            return handle->anchor;
    }
    return ElementGeometry::CentreOf(r);
}

void StitchSelectionTool::ScaleSelection(int x, int y, int code, bool shift, bool aboutCentre)
{
    // The tracker code is cast to eEditingTools, so the corner codes must keep the numeric values
    // that enum uses.
    const auto handle = CornerHandleOf(ExtendedEnum(eEditingTools(code)), selectionRect);
    if (!handle)
        return;
    AdjustForScaleOperation(PointI{x, y}, GetAnchorForScaleOperation(code, aboutCentre), handle->corner, shift,
                            selectionRect, previewTransform, scaleTransform, rotationTransform);
}

bool StitchSelectionTool::OnLButtonDown(ModifiersFlag, PointI p)
{
    const int code = GetTrackerPoints(p, Zoom());
    if (code == kBody || code == kRotate || code == kRotationCentre || IsCorner(code)) {
        // The code is kept for the whole drag, so the pointer may leave the handle without
        // changing what the drag does.
        dragging = true;
        trackerCode = code;
        pressPoint = p;
        return true;
    }
    CEmbroideryStitchEditView* view = EditView();
    if (code == kFlipTopBottom || code == kFlipLeftRight) {
        // Mirrors through the rotation centre: its y is the axis position for top-bottom, its x
        // for left-right. No drag starts, so the later release is ignored by this tool.
        if (view)
            view->FlipSelectedStitches(code == kFlipTopBottom ? int(rotationCentre.y) : int(rotationCentre.x),
                                       code == kFlipTopBottom ? 0 : 1);
        return true;
    }
    return false;
}

bool StitchSelectionTool::OnMouseMove(ModifiersFlag flags, PointI p)
{
    if (!dragging)
        return false;
    switch (trackerCode) {
    case kBody:
        // The offset is measured from the press, not from the previous move, so pressPoint stays
        // put. A press at (10, 10) and a pointer at (25, 4) give 15 and -6.
        previewTransform.m4 = float(int64_t{p.x} - pressPoint.x);
        previewTransform.m5 = float(int64_t{p.y} - pressPoint.y);
        // The selection is moving away from a placed centre, so the next Update centres it again.
        centrePlaced = false;
        return true;
    case kRotate: {
        const PointF c = rotationCentre;
        // The angle since the previous move, as pressPoint advances each time in this case. Going
        // from (10, 0) to (0, 10) about the origin gives a quarter turn.
        const float d = std::atan2(float(p.y) - c.y, float(p.x) - c.x) -
                        std::atan2(float(pressPoint.y) - c.y, float(pressPoint.x) - c.x);
        const Maths::AffineTransform turn = ElementGeometry::RotationBy(d);
        // Collects the turn without the centre, so that the release can read the total angle from
        // it.
        rotationTransform = Maths::Concat(turn, rotationTransform);
        // Shifts the centre to the origin, turns, and shifts back, so the centre itself stays in
        // place.
        const Maths::AffineTransform about = Maths::Concat(Maths::AffineTransform{1, 0, 0, 1, c.x, c.y},
                                                           Maths::Concat(turn, Maths::AffineTransform{1, 0, 0, 1, -c.x, -c.y}));
        previewTransform = Maths::Concat(about, previewTransform);
        pressPoint = p;
        return true;
    }
    case kRotationCentre:
        rotationCentre = PointF{float(p.x), float(p.y)};
        // Keeps the next Update from moving the centre back to the middle.
        centrePlaced = true;
        return true;
    default:
        if (!IsCorner(trackerCode))
            return false;
        ScaleSelection(p.x, p.y, trackerCode, flags.shift, flags.option);
        centrePlaced = false;
        return true;
    }
}

bool StitchSelectionTool::OnLButtonUp(ModifiersFlag flags, PointI)
{
    if (!dragging)
        return false;
    CEmbroideryStitchEditView* view = EditView();
    switch (trackerCode) {
    case kBody:
        // Without a stitch-edit view the edit is skipped, but the drag still ends and the preview
        // is cleared below.
        if (view)
            view->MoveSelectedStitches(CommonTypes::SizeI{Maths::RoundHalfAwayFromZero(previewTransform.m4),
                                                          Maths::RoundHalfAwayFromZero(previewTransform.m5)});
        break;
    case kRotate:
        // The angle comes back from the summed matrix within half a turn either way, so full turns
        // made during the drag drop out.
        if (view)
            view->RotateSelectedStitches(PointI{int(rotationCentre.x), int(rotationCentre.y)},
                                         double(std::atan2(rotationTransform.m1, rotationTransform.m0)));
        break;
    case kRotationCentre:
        break;
    default: {
        if (!IsCorner(trackerCode))
            return false;
        const PointF anchor = GetAnchorForScaleOperation(trackerCode, flags.option);
        if (view)
            view->ResizeSelectedStitches(scaleTransform.m0, scaleTransform.m3, PointI{int(anchor.x), int(anchor.y)});
        break;
    }
    }
    // Must follow the edits above, which read their amounts from these transforms. Left in place,
    // they would shift the frame again after the stitches have moved.
    ResetTransforms();
    dragging = false;
    return true;
}

// During a drag the cursor follows the pressed handle, not what lies under the pointer. Away from
// the frame the arrow is set, yet the result is false.
bool StitchSelectionTool::OnSetCursor(ModifiersFlag, PointI p)
{
    const int code = dragging ? trackerCode : GetTrackerPoints(p, Zoom());
    ShowToolCursor(GetView(), CursorOf(code));
    return code != kNothing;
}

bool StitchSelectionTool::Draw(IDrawContext& context)
{
    const float zoom = Zoom();
    const Maths::AffineTransform n = Maths::Concat(previewTransform, Maths::Concat(rotationTransform, scaleTransform));
    const RectI r = GetSelectionRect(zoom);
    // The extents are subtracted in 64 bits, since the width of a rectangle with far apart edges
    // may not fit an int.
    const RectF rect{float(r.left), float(r.top), float(int64_t{r.right} - r.left), float(int64_t{r.bottom} - r.top)};
    // A point selection gets a plain outline without handles, matching what GetTrackerPoints lets
    // the user hit.
    if (pointSelectMode) {
        context.DrawRectangleTrackerLine(rect, n, zoom, context.getLineColor(1, true), 1.0f, {}, {});
        return true;
    }
    context.DrawRectTrackers(n, rotationTransform, rect, rotationCentre, zoom, true, true, resizeMode ? 1 : 0,
                             cornerHandlesOnly);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
