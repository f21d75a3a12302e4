// How a yarn or pearl element shows itself: the lines through the decoration drawing,
// the handles of the selected lines, the trackers, and what lies under the mouse.
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "Maths/BezierChain.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/LinePrimitives.h"
#include "Qh4/Emb/RecreationParams/DrawYarnAndPearls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

// Pearls in a deferred drawing: beads without collision marks.
constexpr uint32_t kPearlsWithoutMarks = 0;
// Shapes the curve that DistanceToCurve measures against, so changing it moves where a click finds
// the body of a line.
constexpr float kCurveTension = 0.6f;
// How near a line's point handle must be, in screen units.
constexpr float kPointHitDistance = 10.0f;

void DrawLines(bool yarn, const std::vector<Qh4::RecreationParams::YarnOrPearlObject>& lines,
               const Qh4::RecreationParams::DrawRibbonParams& params)
{
    if (yarn)
        Qh4::RecreationParams::DrawYarnElement(lines, params);
    else
        Qh4::RecreationParams::DrawPearlElement(lines, params);
}

// Takes the points from the element's local coordinates to design coordinates. Order and count
// stay the same, so index i of the result still belongs to line.points[i]; the hit test and the
// handle drawing pair the two by index.
std::vector<PointF> Mapped(const AffineTransform& m, const CYarnPearlElementBase::Line& line)
{
    std::vector<PointF> points;
    points.reserve(line.points.size());
    for (const auto& p : line.points)
        points.push_back(m.Apply(PointF{p.x, p.y}));
    return points;
}

// The distance from p to the flattened curve through the points: its vertices and the
// segments between them; infinity when the curve lies at least reach away.
double DistanceToCurve(const std::vector<PointF>& points, const CYarnPearlElementBase::Line& line, PointI p,
                       double reach)
{
    const auto& source = line.points;
    // Positions come from the mapped points but corner flags from the line itself, so both must
    // have the same length.
    const auto chain = Maths::QorCurveToPolyCubicBezier([&](uint32_t i) { return points[i]; },
                                                        [&](uint32_t i) { return source[i].corner != 0; },
                                                        uint32_t(points.size()), kCurveTension);
    // The curve lies inside the box of its Bezier points, and the flattened points are
    // rounded by at most one unit: a box farther than that is not worth flattening.
    if (!chain.empty()) {
        double left = chain[0].x, right = left, top = chain[0].y, bottom = top;
        for (const auto& c : chain) {
            left = std::min(left, double(c.x));
            right = std::max(right, double(c.x));
            top = std::min(top, double(c.y));
            bottom = std::max(bottom, double(c.y));
        }
        // Distance to the box along each axis, zero between its sides. With left 10 and right 50,
        // p.x = 60 gives max(-50, 0, 10) = 10 and p.x = 30 gives 0.
        const double dx = std::max({left - p.x, 0.0, p.x - right});
        const double dy = std::max({top - p.y, 0.0, p.y - bottom});
        // With a reach of 5, a box 5.8 away is still flattened and measured, while one 6.2 away
        // ends here.
        if (std::hypot(dx, dy) > reach + 1.0)
            return std::numeric_limits<double>::infinity();
    }
    const auto polyline = Maths::PolyBezierToPolyline(chain, false, false);
    // Stays infinite when the polyline is empty, which a caller comparing with a finite reach
    // takes as a miss. A polyline of one vertex has no segment but still gets a distance from the
    // vertex test.
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < polyline.size(); ++i) {
        best = std::min(best, std::hypot(double(polyline[i].x) - p.x, double(polyline[i].y) - p.y));
        if (i > 0)
            best = std::min(best, Maths::GetSmallestDistanceToLine(polyline[i - 1], polyline[i], p,
                                                                   std::numeric_limits<double>::infinity()));
    }
    return best;
}

} // namespace

bool CYarnPearlElementBase::Draw(IDrawContext& context)
{
    // An element has no line list until lines are added or loaded, and then there is nothing to
    // draw.
    if (!state || !state->lines)
        return false;
    auto params = MakeDrawRibbonParams(context, GetTransform(), AffineTransform{});
    params.scale = context.GetZoomScale();
    // Clipping is switched on only when the context reports a drawing rectangle; otherwise
    // clipRect is left unset.
    if (const auto area = context.GetDrawingRectangle()) {
        params.clip = true;
        params.clipRect = *area;
    }
    DrawLines(IsYarn(), *state->lines, params);
    return true;
}

BaseElementDrawFunction CYarnPearlElementBase::MakeDrawDesignFn(IDrawContext&)
{
    // An element without extent gets an empty function and an empty rectangle, so a caller must
    // check the function before calling it.
    const RectI rect = GetDisplayRectangle();
    if (EmbellishmentGeometry::IsEmpty(rect))
        return BaseElementDrawFunction{{}, RectI{0, 0, 0, 0}};
    // The state of now: later edits make new states and leave this one as it is.
    BaseElementDrawFunction fn;
    fn.rectangle = rect;
    // Captures the state pointer, the transform and the kind by value and not the element itself,
    // so the function still works after the element has moved on or is gone. The transform is that
    // of this moment, while the view comes with each call.
    fn.draw = [kept = state, m = GetTransform(), yarn = IsYarn()](IDrawContext& context, const AffineTransform& view) {
        if (!kept->lines)
            return;
        auto params = MakeDrawRibbonParams(context, m, view);
        if (!yarn)
            params.mode = kPearlsWithoutMarks;
        DrawLines(yarn, *kept->lines, params);
    };
    return fn;
}

bool CYarnPearlElementBase::DrawSelectedEmbellishmentLines(IDrawContext& context, float zoom)
{
    const AffineTransform m = GetTransform();
    for (const auto& line : GetLines()) {
        // A curve needs two points, so a selected line with a single point shows no handles.
        if (!line.selected || line.points.size() < 2)
            continue;
        // One entry per point, in point order, reduced to 0 or 1: corner values 0, 5, 0 become 0,
        // 1, 0.
        std::vector<int32_t> kinds;
        kinds.reserve(line.points.size());
        for (const auto& p : line.points)
            kinds.push_back(p.corner != 0 ? 1 : 0);
        EmbellishmentGeometry::DrawLineWithHandles(context, Mapped(m, line), kinds, zoom,
                                                   EmbellishmentGeometry::BlackOnWhite());
    }
    return true;
}

void CYarnPearlElementBase::DrawTracker(IDrawContext& context, float zoom)
{
    bool hidden = state->rotateHandlesHidden;
    context.DrawRectTrackers(GetTransform(), state->rotation, TrackerRectOf(GetUnderlyingDesignRectangle()),
                             state->rotationPoint, zoom, state->inHoop == InHoop, state->enabled,
                             EmbellishmentGeometry::kTrackerKind, hidden);
    // MutatedState copies the state on each call, so it is called only when the flag really
    // changed. A repaint that changes nothing keeps the same state object.
    if (hidden != state->rotateHandlesHidden)
        MutatedState().rotateHandlesHidden = hidden;
}

void CYarnPearlElementBase::DrawRotateTracker(IDrawContext& context, float zoom)
{
    EmbellishmentGeometry::DrawRotateTracker(context, zoom, GetUnderlyingDesignRectangle(), GetTransform(),
                                             GetRotatePoint());
}

ExtendedEnum CYarnPearlElementBase::GetTrackerPoints(PointI point, float zoom, bool withHandles)
{
    // The handles are judged by the flag that the last DrawTracker stored, so the hit test follows
    // what was last drawn.
    CVodElementBase::GetTrackerPointsImplInfo info;
    info.elementTransform = GetTransform();
    info.trackerRectangle = GetUnderlyingDesignRectangle();
    info.rotationCentre = state->rotationPoint;
    info.handlesHidden = state->rotateHandlesHidden;
    return CVodElementBase::GetTrackerPointsImpl(point, zoom, withHandles, info);
}

PointI CYarnPearlElementBase::GetHitPoint(ExtendedEnum tool)
{
    return CVodElementBase::GetHitPointImpl(tool, GetUnderlyingDesignRectangle());
}

bool CYarnPearlElementBase::LineHitTest(PointI point, int& line, int& pointIndex, float zoom) const
{
    // Written as a negation so that a NaN zoom is refused along with zero and negative ones; zoom
    // is a divisor below. On a false result line and pointIndex keep the caller's values.
    if (!state || !state->lines || !(zoom > 0.0f))
        return false;
    const Lines& lines = *state->lines;
    const AffineTransform m = GetTransform();
    // Each line is tested completely, handles and then body, before an earlier one is looked at.
    // The body of a later line therefore wins over a handle of an earlier line at the same place.
    for (size_t k = lines.size(); k-- > 0;) {
        const Line& candidate = lines[k];
        const std::vector<PointF> points = Mapped(m, candidate);
        // Dividing by the zoom keeps the catch distance constant on screen: 10 becomes 5 design
        // units at zoom 2 and 20 at zoom 0.5.
        float best = kPointHitDistance / zoom;
        int hit = -1;
        // Running backwards with a strict comparison means that of two equally near points the one
        // with the higher index is taken.
        for (size_t i = points.size(); i-- > 0;) {
            const float dx = std::fabs(points[i].x - float(point.x)), dy = std::fabs(points[i].y - float(point.y));
            // Corner points are caught within a square, the others within a circle. At zoom 1 an
            // offset of 8 by 8 hits a corner point (8 < 10) but misses a smooth one (about 11.3).
            const float d = candidate.points[i].corner != 0 ? std::max(dx, dy) : std::hypot(dx, dy);
            if (d < best) {
                best = d;
                hit = int(i);
            }
        }
        if (hit >= 0) {
            line = int(k);
            pointIndex = hit;
            return true;
        }
        // A line with a single point has no body and can be hit only through its handle.
        if (points.size() < 2)
            continue;
        const double reach = double(candidate.size) * 0.5 / zoom;
        // The comparison is strict, so a line of size 0 has no body to hit, and the infinity
        // returned for a far curve fails too.
        if (DistanceToCurve(points, candidate, point, reach) < reach) {
            line = int(k);
            pointIndex = -1;
            return true;
        }
    }
    return false;
}

} // namespace QorSoftware::EmbroideryEditing
