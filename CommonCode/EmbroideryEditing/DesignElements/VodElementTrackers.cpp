/*
 * Finds which tool lies under a point and draws the frame with its handles. It reads no element
 * state: the rectangle, transform, zoom and rotation centre all come from the caller, so any
 * element can use it. Hit testing maps the rectangle's corners to hoop coordinates, tries the
 * handles in a fixed order and then falls back to the body. Drawing passes the same kind of input
 * to TrackerDrawing.
 */
#include "EmbroideryEditing/DesignElements/VodElementBase.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/TrackerDrawing.h"
#include "EmbroideryEditing/EditingTools.h"
#include "Maths/PolygonMeasures.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

// Half the side of a handle square, in screen units.
constexpr float kHandleHalfSide = 8.0f;
// Half the thickness of an edge handle, in screen units.
constexpr float kEdgeHandleHalf = 7.5f;
// The radii are passed on undivided, together with the zoom.
constexpr float kRotateHandleRadius = 5.5f;
constexpr float kRotationCentreRadius = 6.5f;

PointF Image(const AffineTransform& f, int32_t x, int32_t y) { return f.Apply(PointF{float(x), float(y)}); }

// The square has side 2h and stays upright in hoop coordinates, even when the element is turned.
bool InSquare(PointF centre, float h, PointI p)
{
    return Maths::IsPointInsideRect(RectF{centre.x - h, centre.y - h, 2.0f * h, 2.0f * h}, p);
}

ExtendedEnum Tool(eEditingTools tool) { return ExtendedEnum(tool); }

} // namespace

IDrawContext::TrackerParamsType CVodElementBase::TrackerKindOf(ERotateDrawColour colour)
{
    switch (colour) {
    case RotateColourResize:
        return 1;
    case RotateColourRescale:
        return 0;
    case RotateColourObjects:
        return 5;
    }
    // Reached only by a value outside the enumerators, which the fixed int32_t type permits.
    return 0;
}

PointI CVodElementBase::GetHitPointImpl(ExtendedEnum tool, const RectI& rect)
{
    const auto handle = CornerHandleOf(tool, rect);
    // A corner lying at the origin gives the same result as a tool without a corner.
    return handle ? handle->corner : PointI{0, 0};
}

// The order decides where handles overlap on a small element: corners come first, then the rotate
// handle, the rotation centre and the edges.
ExtendedEnum CVodElementBase::GetTrackerPointsImpl(PointI p, float zoom, bool testHandles,
                                                   const GetTrackerPointsImplInfo& info)
{
    const AffineTransform& f = info.elementTransform;
    const RectI& r = info.trackerRectangle;
    // Dividing by zoom keeps handles the same size on screen: at zoom 2 the half side is 4 hoop
    // units. Zoom must be above 0.
    const float h = kHandleHalfSide / zoom;
    const float w = kEdgeHandleHalf / zoom;
    const float l = 1.5f * w;
    const PointF lt = Image(f, r.left, r.top), rt = Image(f, r.right, r.top);
    const PointF rb = Image(f, r.right, r.bottom), lb = Image(f, r.left, r.bottom);
    if (testHandles) {
        if (InSquare(lt, h, p))
            return Tool(eEditingTools::TopLeftHandle);
        if (InSquare(rt, h, p))
            return Tool(eEditingTools::TopRightHandle);
        if (InSquare(rb, h, p))
            return Tool(eEditingTools::BottomRightHandle);
        if (InSquare(lb, h, p))
            return Tool(eEditingTools::BottomLeftHandle);
        if (!info.handlesHidden) {
            // Integer halving drops the fraction, so edges 0 and 5 give 2.
            const int32_t middle = (r.top + r.bottom) / 2;
            if (InSquare(Image(f, r.right, middle), h, p))
                return Tool(eEditingTools::RotateHandle);
            const PointF c = info.rotationCentre;
            // Bounds are truncated to integers and the upper one is excluded: with c.x 10.5 and h
            // 8, p.x may be 2 to 17.
            if (int32_t(c.x - h) <= p.x && p.x < int32_t(c.x + h) && int32_t(c.y - h) <= p.y &&
                p.y < int32_t(c.y + h))
                return Tool(eEditingTools::RotationPoint);
            const PointF top = Image(f, (r.left + r.right) / 2, r.top);
            // The area ends at the edge's middle point and extends from there towards smaller y,
            // by 11.25 units at zoom 1.
            if (Maths::IsPointInsideRect(RectF{top.x - w, top.y - l, 2.0f * h, l}, p))
                return Tool(eEditingTools::TopEdgeHandle);
            const PointF left = Image(f, r.left, middle);
            if (Maths::IsPointInsideRect(RectF{left.x - l, left.y - w, l, 2.0f * h}, p))
                return Tool(eEditingTools::LeftEdgeHandle);
        }
    }
    // Uses the mapped corners in order round the outline, so the body turns with the element,
    // unlike the handle areas.
    return Maths::IsPointInsideRect(lt, rt, rb, lb, p) ? Tool(eEditingTools::TrackerBody) : Tool(eEditingTools::Nothing);
}

void CVodElementBase::DrawRotateTracker(IDrawContext& context, float zoom, ERotateDrawColour colour, const RectI& rect,
                                        const AffineTransform& f, PointF rotationCentre)
{
    DrawRotateTrackerOfKind(context, zoom, TrackerKindOf(colour), rect, f, rotationCentre);
}

void CVodElementBase::DrawRotateTrackerOfKind(IDrawContext& context, float zoom, IDrawContext::TrackerParamsType kind,
                                              const RectI& rect, const AffineTransform& f, PointF rotationCentre)
{
    TrackerDrawing::DrawRectRotateTracker(context, zoom, TrackerRectOf(rect), f, rotationCentre,
                                          TrackerDrawing::ColoursOf(context, kind, true), kRotateHandleRadius,
                                          kRotationCentreRadius);
}

} // namespace QorSoftware::EmbroideryEditing
