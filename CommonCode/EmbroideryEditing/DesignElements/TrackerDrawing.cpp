/*
 * Draws the parts that trackers share by turning them into calls on the draw context; nothing is
 * stored between calls. Points and rectangles come in drawing coordinates, while handle sizes are
 * in screen pixels. The zoom is therefore passed on to the context, or divided out here where the
 * geometry is worked out in place. DrawHandle() and DrawRectRotateTracker() are built from the
 * smaller drawing functions, so a change to DrawRoundHandle() shows in both.
 */
#include "EmbroideryEditing/DesignElements/TrackerDrawing.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using Maths::AffineTransform;

// The square is drawn first so that the strokes lie on top of it. The zoom is a divisor here and
// must not be zero.
void DrawMenuCenteredOnPointF(IDrawContext& context, const AffineTransform& rotation, const PointF& centre, float zoom,
                              const IDrawContext::dcRGBA& line, const IDrawContext::dcRGBA& fill, float size,
                              optional<IDrawContext::dcRGBA> underneath)
{
    context.DrawSquareCenteredOnPoint(centre, rotation, zoom, line, fill, size, underneath);
    // The images of the x and y unit vectors keep the strokes level with the square.
    const PointF u{rotation.m0, rotation.m1};
    const PointF v{rotation.m2, rotation.m3};
    // h is half a stroke's length along u, and d is the gap between strokes along v. With size 10
    // and zoom 2, h is 3.5 and d is 2.5: strokes 7 units long at -2.5, 0 and 2.5, which is 14
    // pixels long and 5 pixels apart on screen.
    const float h = 0.7f * size / zoom;
    const float d = size / 2.0f / zoom;
    for (const float k : {-d, 0.0f, d}) {
        const PointF from{centre.x - h * u.x + k * v.x, centre.y - h * u.y + k * v.y};
        const PointF to{centre.x + h * u.x + k * v.x, centre.y + h * u.y + k * v.y};
        context.DrawLine(from, to, zoom, TrackerDrawing::kOpaqueBlack, {});
    }
}

namespace TrackerDrawing {

Colours ColoursOf(IDrawContext& context, IDrawContext::TrackerParamsType kind, bool active)
{
    return Colours{context.getLineColor(kind, active), context.getFillColor(kind, active),
                   context.getUnderneathColor(kind, active)};
}

void DrawHandle(IDrawContext& context, PointF point, float zoom, const Colours& colours, bool square,
                const AffineTransform& rotation, float halfSide, float radius)
{
    if (square)
        context.DrawSquareCenteredOnPoint(point, rotation, zoom, colours.line, colours.fill, halfSide,
                                          colours.underneath);
    else
        DrawRoundHandle(context, point, zoom, colours, radius);
}

void DrawRoundHandle(IDrawContext& context, PointF point, float zoom, const Colours& colours, float radius)
{
    context.DrawCircleCenteredOnPoint(point, zoom, colours.line, colours.fill, radius, colours.underneath);
}

void DrawRotationCentre(IDrawContext& context, PointF point, float zoom, const Colours& colours, float size)
{
    context.DrawCircleAndCrossCenteredOnPoint(point, zoom, colours.line, colours.fill, size, colours.underneath);
}

void DrawOutline(IDrawContext& context, const std::vector<PointF>& points, const std::vector<int32_t>& kinds,
                 float zoom, const Colours& colours)
{
    context.DrawCurveShape(points, kinds, points.size(), colours.line, 1.0f / zoom, {}, true, true,
                           colours.underneath);
}

void DrawRectRotateTracker(IDrawContext& context, float zoom, const CommonTypes::RectF& rect,
                           const AffineTransform& transform, PointF rotatePoint, const Colours& colours,
                           float handleRadius, float centreSize)
{
    context.DrawRectangleTrackerLine(rect, transform, zoom, colours.line, 1.0f, {}, colours.underneath);
    // The handle is placed in the rectangle's own coordinates and then transformed: left 10, top
    // 20, width 100 and height 40 give (110, 40) before the transform. rotatePoint is used as it
    // comes, so the caller passes it already transformed.
    const PointF handle = transform.Apply(PointF{rect.left + rect.width, rect.top + rect.height * 0.5f});
    DrawRoundHandle(context, handle, zoom, colours, handleRadius);
    DrawRotationCentre(context, rotatePoint, zoom, colours, centreSize);
}

// Order and count are kept. A float holds whole numbers exactly up to 16777216; larger coordinates
// may be rounded.
std::vector<PointF> ToPointsF(const std::vector<CommonTypes::PointI>& points)
{
    std::vector<PointF> out;
    out.reserve(points.size());
    for (const CommonTypes::PointI p : points)
        out.push_back(PointF{float(p.x), float(p.y)});
    return out;
}

} // namespace TrackerDrawing

} // namespace QorSoftware::EmbroideryEditing
