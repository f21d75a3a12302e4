// How the envelope trackers of a lettering draw themselves.
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"

#include <array>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Maths::AffineTransform;
using TrackerDrawing::Colours;
using TrackerDrawing::kLargeHandle;
using TrackerDrawing::kSmallHandle;

namespace {

// Works in whichever coordinate system both points share; the callers pass untransformed corners
// and transform the result.
PointF Mid(PointF a, PointF b) { return PointF{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f}; }

// The result is in the units of the points, so callers multiply it by the zoom to get screen
// pixels.
float Distance(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

PointF ToF(PointI p) { return PointF{float(p.x), float(p.y)}; }

} // namespace

void CRectangleTracker::DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled)
{
    // The context writes this flag while it draws, and it has to be handed on to the tracker
    // afterwards so that the tracker's state agrees with what is on the screen.
    bool handlesHidden = false;
    context.DrawRectTrackers(GetTransform(), GetRotate(), GetTrackerRect(), GetRotatePoint(), zoom, squareHandles,
                             enabled, kEnvelopeColours, handlesHidden);
    SetRotateHandlesHidden(handlesHidden);
}

void CRectangleTracker::DrawRotateTracker(IDrawContext& context, float zoom)
{
    Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, true);
    // Without an underneath colour the rotating frame is drawn as a single stroke, unlike the
    // resting frame of DrawTracker.
    colours.underneath.reset();
    TrackerDrawing::DrawRectRotateTracker(context, zoom, GetTrackerRect(), GetTransform(), GetRotatePoint(), colours,
                                          kSmallHandle, TrackerDrawing::kRotationCentreSize);
}

void CCircleTracker::DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, enabled);
    const AffineTransform t = GetTransform();
    const PointF centre = GetCentrePoint();
    const PointF r1 = GetRadiusPoint1();
    const IDrawContext::dcRGBA transparent{0.0f, 0.0f, 0.0f, 0.0f};
    // The centre goes through the transform, but the radius is the untransformed distance to the
    // first radius point times the zoom. With the centre at (0, 0), the radius point at (30, 40)
    // and zoom 2 it is 100. The transparent fill leaves the letters visible inside the circle.
    context.DrawCircleCenteredOnPoint(t.Apply(centre), zoom, colours.line, transparent, Distance(r1, centre) * zoom,
                                      colours.underneath);
    // The first radius point has a handle in either case; the second gets one only in circle style
    // 0.
    std::vector<PointF> handles{t.Apply(r1)};
    if (GetCircleStyle() == 0)
        handles.push_back(t.Apply(GetRadiusPoint2()));
    // The points are already transformed here, and the handles get an identity matrix because a
    // circle envelope has no rotation to turn them by.
    for (const PointF p : handles)
        TrackerDrawing::DrawHandle(context, p, zoom, colours, squareHandles, AffineTransform{}, kSmallHandle,
                                   kLargeHandle);
}

namespace {

// The outline of a bridge with its rotate handle, in design coordinates; no points for
// a style the tracker cannot draw.
struct BridgeOutline {
    // The two lists run in parallel, one kind for each point, and go to DrawOutline together.
    std::vector<PointF> points;
    std::vector<int32_t> kinds;
    PointF rotateHandle;
};

// The tracker fills in integer points that need no further transform, so callers draw them as they
// are. Both drawing methods test for an empty list before they use the rotate handle.
BridgeOutline OutlineOf(LetterLib::LLBridgeTracker& tracker)
{
    std::vector<PointI> points;
    std::vector<int> kinds;
    PointI handle;
    tracker.GetTrackerPoints(points, kinds, handle);
    return BridgeOutline{TrackerDrawing::ToPointsF(points), std::vector<int32_t>(kinds.begin(), kinds.end()),
                         ToF(handle)};
}

} // namespace

void CBridgeTracker::DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, enabled);
    const BridgeOutline outline = OutlineOf(*this);
    if (outline.points.empty())
        return;
    TrackerDrawing::DrawOutline(context, outline.points, outline.kinds, zoom, colours);
    // The convex and concave bridges keep one end of a line straight, so its handle
    // would move nothing.
    const uint8_t style = GetBridgeStyle() | 1;
    // Setting the lowest bit pairs the styles: 2 and 3 both give 3 and skip point 1, while 4 and 5
    // both give 5 and skip point 4. Any other style gives an index one past the last point, which
    // the loop never reaches, so every handle is drawn.
    const size_t skipped = style == 3 ? 1 : style == 5 ? 4 : outline.points.size();
    for (size_t i = 0; i < outline.points.size(); ++i)
        if (i != skipped)
            TrackerDrawing::DrawHandle(context, outline.points[i], zoom, colours, squareHandles, GetRotate(),
                                       kSmallHandle, kSmallHandle);
    // The hidden flag is only read here, not set, and a style past kLastStyle gets no rotation
    // marks.
    if (!AreRotateHandlesHidden() && GetBridgeStyle() <= kLastStyle) {
        TrackerDrawing::DrawRotationCentre(context, GetRotatePoint(), zoom, colours);
        TrackerDrawing::DrawRoundHandle(context, outline.rotateHandle, zoom, colours, kSmallHandle);
    }
}

// While the envelope is being turned the corner handles are left out, and the rotation marks are
// drawn without asking the hidden flag.
void CBridgeTracker::DrawRotateTracker(IDrawContext& context, float zoom)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, true);
    const BridgeOutline outline = OutlineOf(*this);
    if (outline.points.empty())
        return;
    TrackerDrawing::DrawOutline(context, outline.points, outline.kinds, zoom, colours);
    TrackerDrawing::DrawRotationCentre(context, GetRotatePoint(), zoom, colours);
    TrackerDrawing::DrawRoundHandle(context, outline.rotateHandle, zoom, colours, kSmallHandle);
}

namespace {

// The corners are stored row by row, so the bottom left comes before the bottom right.
enum Corner : size_t { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

// The quadrilateral's outline, corner after corner round the edge.
void DrawQuadOutline(IDrawContext& context, const std::array<PointF, 4>& quad, const AffineTransform& t, float zoom,
                     const Colours& colours)
{
    // The last two corners swap places against their storage order (0, 1, 3, 2); taken as stored,
    // the outline would cross itself like an hourglass.
    const std::vector<PointF> points{t.Apply(quad[kTopLeft]), t.Apply(quad[kTopRight]), t.Apply(quad[kBottomRight]),
                                     t.Apply(quad[kBottomLeft])};
    TrackerDrawing::DrawOutline(context, points, {1, 1, 1, 1}, zoom, colours);
}

} // namespace

void CSideSlopeTracker::DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, enabled);
    const AffineTransform t = GetTransform();
    const std::array<PointF, 4>& q = GetQuad();
    DrawQuadOutline(context, q, t, zoom, colours);
    for (const size_t corner : {kTopLeft, kTopRight, kBottomLeft, kBottomRight})
        TrackerDrawing::DrawHandle(context, t.Apply(q[corner]), zoom, colours, squareHandles, GetRotate(),
                                   kSmallHandle, kLargeHandle);
    // The sides are measured before the transform and scaled by the zoom alone. A top side 100
    // units long at zoom 0.25 is 25 pixels, which is below the limit of 30.
    const float top = Distance(q[kTopLeft], q[kTopRight]) * zoom;
    const float bottom = Distance(q[kBottomLeft], q[kBottomRight]) * zoom;
    const float right = Distance(q[kTopRight], q[kBottomRight]) * zoom;
    // NaN lengths count as too short.
    const bool tooClose =
        !(top >= kMinimumSidePixels && bottom >= kMinimumSidePixels && right >= kMinimumSidePixels);
    // The flag is stored before the early return, so it is refreshed on each draw and clears again
    // once the user zooms in far enough.
    SetRotateHandlesHidden(tooClose);
    if (tooClose)
        return;
    // The slope handle sits halfway down the right side, so a short right side would crowd it
    // against the two corner handles.
    TrackerDrawing::DrawRoundHandle(context, t.Apply(Mid(q[kTopRight], q[kBottomRight])), zoom, colours,
                                    kLargeHandle);
    TrackerDrawing::DrawRotationCentre(context, GetRotatePoint(), zoom, colours);
}

// The length test of DrawTracker is not repeated: a turn in progress shows its centre and handle
// at any size, and the hidden flag keeps its value.
void CSideSlopeTracker::DrawRotateTracker(IDrawContext& context, float zoom)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, true);
    const AffineTransform t = GetTransform();
    const std::array<PointF, 4>& q = GetQuad();
    DrawQuadOutline(context, q, t, zoom, colours);
    TrackerDrawing::DrawRotationCentre(context, GetRotatePoint(), zoom, colours);
    TrackerDrawing::DrawRoundHandle(context, t.Apply(Mid(q[kTopRight], q[kBottomRight])), zoom, colours,
                                    kLargeHandle);
}

void CWavyLineTracker::DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, enabled);
    const AffineTransform t = GetTransform();
    const auto& controls = GetControlPoints();
    // Two points for the straight line, all five for the wave.
    const size_t n = size_t(GetSplineControlPoints(nullptr));
    // The wave is drawn through transformed points that are then rounded, and 1.0f / zoom is the
    // length of one screen pixel in design units, for example 0.25 at zoom 4.
    if (n == kMaxControlPoints) {
        std::vector<PointF> curve;
        for (const PointF p : controls)
            curve.push_back(ToF(LetterLib::RoundTrackerPoint(t.Apply(p))));
        context.DrawCurveShape(curve, std::vector<int32_t>(curve.size(), 0), curve.size(), colours.line, 1.0f / zoom,
                               {}, false, true, colours.underneath);
    } else {
        context.DrawLine(t.Apply(controls[0]), t.Apply(controls[1]), zoom, colours.line, colours.underneath);
    }
    if (IsSteppedTracker()) {
        // A stepped envelope adds the line from the start point to the step point, with a round
        // handle at its far end.
        context.DrawLine(t.Apply(GetStartPoint()), t.Apply(GetStepPoint()), zoom, colours.line, colours.underneath);
        TrackerDrawing::DrawRoundHandle(context, t.Apply(GetStepPoint()), zoom, colours, kLargeHandle);
    }
    // Only the points in use get a handle. The second test keeps the index inside the array
    // whatever count the tracker reports.
    for (size_t i = 0; i < n && i < controls.size(); ++i)
        TrackerDrawing::DrawHandle(context, t.Apply(controls[i]), zoom, colours, squareHandles, AffineTransform{},
                                   kSmallHandle, kLargeHandle);
    // The start point has its round handle in the straight and the wave form alike, and it is
    // drawn last, over the other handles.
    TrackerDrawing::DrawRoundHandle(context, t.Apply(GetStartPoint()), zoom, colours, kLargeHandle);
}

namespace {

// The closed envelope, stroked over the fill colour.
void DrawBlockOutline(CBlockTracker& tracker, IDrawContext& context, float zoom, const Colours& colours)
{
    // The tracker's outline needs no further transform here. It is converted to float only because
    // the context takes float points.
    const std::vector<PointF> outline = TrackerDrawing::ToPointsF(tracker.GetPolyBezier());
    context.DrawPolyCubicBezier(outline, outline.size(), colours.line, 1.0f / zoom, {}, true, true, colours.fill);
}

// The rotation centre and the rotation handle.
void DrawBlockRotation(CBlockTracker& tracker, IDrawContext& context, float zoom, const Colours& colours)
{
    // DrawTracker and DrawRotateTracker share this step, so the marks stay in the same place when
    // a turn begins.
    TrackerDrawing::DrawRotationCentre(context, tracker.GetRotatePoint(), zoom, colours);
    TrackerDrawing::DrawRoundHandle(context, ToF(tracker.GetTrackerRotateHandle()), zoom, colours, kSmallHandle);
}

} // namespace

// The outline with its fill goes first, so that the handles, the rotation marks and the menu glyph
// are drawn over it and stay visible.
void CBlockTracker::DrawTracker(IDrawContext& context, float zoom, bool squareHandles, bool enabled)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, enabled);
    DrawBlockOutline(*this, context, zoom, colours);
    for (const PointI p : GetTrackerPoints())
        TrackerDrawing::DrawHandle(context, ToF(p), zoom, colours, squareHandles, GetRotate(), kSmallHandle,
                                   kSmallHandle);
    DrawBlockRotation(*this, context, zoom, colours);
    // A disabled lettering shows no menu glyph, and neither does one whose top side has no point,
    // since GetFontMenuHandle is then empty.
    if (enabled)
        if (const auto p = GetFontMenuHandle(zoom))
            DrawMenuCenteredOnPoint(context, zoom, *p);
}

// The point handles are left out during a turn. There is no enabled argument here, so the enabled
// colours are used and the menu glyph appears whenever it has a position.
void CBlockTracker::DrawRotateTracker(IDrawContext& context, float zoom)
{
    const Colours colours = TrackerDrawing::ColoursOf(context, kEnvelopeColours, true);
    DrawBlockOutline(*this, context, zoom, colours);
    DrawBlockRotation(*this, context, zoom, colours);
    if (const auto p = GetFontMenuHandle(zoom))
        DrawMenuCenteredOnPoint(context, zoom, *p);
}

void CBlockTracker::DrawMenuCenteredOnPoint(IDrawContext& context, float zoom, const PointF& point)
{
    // The point arrives in tracker coordinates, as GetFontMenuHandle returns it, and is
    // transformed here; a caller that transformed it first would move the glyph twice.
    const PointF centre = GetTransform().Apply(point);
    DrawMenuCenteredOnPointF(context, GetRotate(), centre, zoom, TrackerDrawing::kOpaqueBlack,
                             context.getFillColor(kMenuButtonColours, true),
                             kMenuGlyphSize, context.getUnderneathColor(kMenuButtonColours, true));
}

} // namespace QorSoftware::EmbroideryEditing
