/*
 * Keeps the geometry of a line that lettering runs along, either a wave through five control
 * points or a slanted straight line through two, and answers hit tests, drags, scaling, rotation
 * and storage for it. The line is turned into pixels, and the start of the lettering is held as an
 * index into them. The start point is looked up from that index, and the step point is then placed
 * from the start along a unit step vector, so a change of control points is followed by
 * ResetStartAndStepPoint. The style must be set before the handles are laid out, because it
 * decides how many control points are in use.
 */
#include "Lettering/Trackers/LLWavyLineTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

namespace {
// Boxes lower than this still get a step of 50, so the step handle keeps clear of the start point.
constexpr int32_t kMinimumStepSize = 50;
constexpr float kWaveWidening = 1.333f;
constexpr float kWaveAmplitudeDivisor = 40;
constexpr float kMaximumAmplitude = 50;
constexpr float kMinimumAmplitude = 10;
// Both start indices count pixels along the rasterised line, not coordinates; GetPointOnCurve
// clamps them when the line is shorter.
constexpr int32_t kWaveStartIndex = 60;
constexpr int32_t kLineStartIndex = 40;
// The total for both ends: half of it, 30, is added to the half length of the straight line.
constexpr int32_t kLineOverhang = 60;
constexpr float kStartSearchLimit = 10000;
// The step handle lies this many step sizes from the start.
constexpr double kStepHandleDistance = 3;

// Control points are rounded before the curve is drawn, so the pixel indices refer to the rounded
// points. Fewer than two points give an empty line, which callers have to expect.
std::vector<PointI> LinePixels(const PointF* points, int count)
{
    std::vector<PointI> rounded(size_t(std::max(count, 0)));
    for (size_t i = 0; i < rounded.size(); ++i)
        rounded[i] = RoundTrackerPoint(points[i]);
    std::vector<PointI> line;
    if (count >= 2)
        QorSoftware::Maths::CardinalCurveToPixelLine(line, rounded.data(), count, false);
    return line;
}

} // namespace

// Looks the index up in the pixels from LinePixels, so a start index survives a change of the
// curve. On a line of 45 pixels, index 60 gives pixel 44.
PointF GetPointOnCurve(const PointF* points, int count, int32_t index)
{
    const std::vector<PointI> line = LinePixels(points, count);
    // Must come before the clamp: size() - 1 on an empty vector would wrap round to a huge index.
    if (line.empty())
        return PointF{};
    const size_t at = std::min(size_t(std::max(index, 0)), line.size() - 1);
    return PointF{float(line[at].x), float(line[at].y)};
}

// Needs startPoint, stepSize and a step vector of unit length. With start (10, 20), step size 50
// and vector (1, 0), the handle lands at (160, 20).
void LLWavyLineTracker::PlaceStepPoint()
{
    const double d = kStepHandleDistance * stepSize;
    stepPoint = PointF{float(startPoint.x + d * stepVectorX), float(startPoint.y + d * stepVectorY)};
}

// The index is what is kept here and the points are derived from it. The start has to be found
// first, since the step point is measured from it.
void LLWavyLineTracker::ResetStartAndStepPoint()
{
    startPoint = GetPointOnCurve(controlPoints.data(), PointsInUse(), startIndex);
    PlaceStepPoint();
}

// Raises reinitHandles so that the layout for the new style replaces the present control points,
// including dragged ones. The style is stored first because the layout branches on it.
void LLWavyLineTracker::SetWavyLineStyle(uint8_t style)
{
    reinitHandles = true;
    wavyLineStyle = style;
    InitializeTrackerBounds(originalBounds);
}

// Lays out the handles only while reinitHandles is set; otherwise this body leaves control points,
// start and step alone and just updates the scale after the base call.
void LLWavyLineTracker::InitializeTrackerBounds(RectI r)
{
    LLBaseTracker::InitializeTrackerBounds(r);
    if (reinitHandles) {
        stepSize = std::max(r.bottom - r.top, kMinimumStepSize);
        const int32_t cyi = (r.top + r.bottom) / 2;
        if (wavyLineStyle != 0) {
            // A box 600 wide gives g = 799.8: points about 200 apart, the last a third of the
            // width beyond the right edge, and an amplitude of about 20. A box 300 wide would give
            // just under 10 and is raised to 10. Even points lie at cy + a, odd ones at cy - a.
            const float g = float(r.right - r.left) * kWaveWidening;
            const float a = std::max(std::min(g / kWaveAmplitudeDivisor, kMaximumAmplitude), kMinimumAmplitude);
            const float cy = float(cyi);
            for (size_t k = 0; k < kMaxControlPoints; ++k)
                controlPoints[k] = PointF{float(r.left) + float(k) * g * 0.25f, k % 2 == 0 ? cy + a : cy - a};
            startIndex = kWaveStartIndex;
        } else {
            // The line follows the box diagonal, rising to the right as y grows downwards. For a
            // box 300 by 400 the length is 500, the direction (0.6, -0.8) and s = 180, so the ends
            // lie at (-108, +144) and (+108, -144) from the centre.
            const double w = r.right - r.left, h = r.bottom - r.top;
            const double length = std::sqrt(w * w + h * h);
            // An empty box has no diagonal; a zero direction avoids the division by zero and puts
            // both ends on the centre.
            const double dx = length > 0 ? w / length : 0, dy = length > 0 ? -h / length : 0;
            const double s = (w + kLineOverhang) / 2;
            const double cx = (r.left + r.right) / 2, cy = cyi;
            controlPoints[0] = PointF{float(cx - s * dx), float(cy - s * dy)};
            controlPoints[1] = PointF{float(cx + s * dx), float(cy + s * dy)};
            startIndex = kLineStartIndex;
        }
        // The step point goes along the kept step vector, so the step stays consistent.
        ResetStartAndStepPoint();
    }
    UpdateScale();
}

// A null pointer asks for the count alone. Otherwise the caller provides room for that many
// points; kMaxControlPoints is enough for either style.
int LLWavyLineTracker::GetSplineControlPoints(PointI* points)
{
    const int n = PointsInUse();
    if (points)
        for (int i = 0; i < n; ++i)
            points[i] = RoundTrackerPoint(controlPoints[size_t(i)]);
    return n;
}

void LLWavyLineTracker::GetStepVector(double* dx, double* dy)
{
    *dx = stepVectorX;
    *dy = stepVectorY;
}

// Centred on the origin, with width and height as the last two values: bounds of 200 by 100 at
// scale 1 give (-100, -50, 200, 100).
RectF LLWavyLineTracker::GetTrackerRect()
{
    const float w = float(originalBounds.right - originalBounds.left) * scaleX;
    const float h = float(originalBounds.bottom - originalBounds.top) * scaleY;
    return RectF{-w / 2, -h / 2, w, h};
}

// Answers in the tracker's own coordinates; unlike the hit test below, it does not apply the
// transform.
PointI LLWavyLineTracker::GetHitPoint(LLAnchor anchor)
{
    switch (anchor.Value()) {
    case StartPoint:
        return RoundTrackerPoint(startPoint);
    case StepPoint:
        return RoundTrackerPoint(stepPoint);
    case FirstControlPoint:
        return RoundTrackerPoint(controlPoints[0]);
    case LastControlPoint:
        return RoundTrackerPoint(controlPoints[size_t(PointsInUse() - 1)]);
    case ControlPoint1:
    case ControlPoint2:
    case ControlPoint3:
        // Relies on the three identifiers being consecutive: ControlPoint2 is 40, and 40 - 39 + 1
        // gives index 2.
        return RoundTrackerPoint(controlPoints[anchor.Value() - ControlPoint1 + 1]);
    default:
        return PointI{};
    }
}

// Tests the handles first, if wanted, then the body of the line. Handles are transformed before
// the comparison, so the mouse position is in the transformed space.
LLAnchor LLWavyLineTracker::GetTrackerControlPoint(PointI m, float zoom, bool handles)
{
    const AffineTransform t = GetTransform();
    if (handles) {
        // The order is the priority where handles overlap: the first hit wins, so the start can
        // still be grabbed when it lies on a control point.
        std::vector<std::pair<PointF, uint32_t>> order{{startPoint, StartPoint}};
        if (stepped)
            order.push_back({stepPoint, StepPoint});
        order.push_back({controlPoints[0], FirstControlPoint});
        if (wavyLineStyle == 0) {
            order.push_back({controlPoints[1], LastControlPoint});
        } else {
            order.push_back({controlPoints[1], ControlPoint1});
            order.push_back({controlPoints[2], ControlPoint2});
            order.push_back({controlPoints[3], ControlPoint3});
            order.push_back({controlPoints[4], LastControlPoint});
        }
        for (const auto& [p, anchor] : order)
            if (IsInHandleBox(t.Apply(p), m, zoom))
                return LLAnchor(anchor);
    }
    // The body test uses the straight segments between the control points, not the pixels of the
    // curve.
    PointI rounded[kMaxControlPoints];
    const int n = GetSplineControlPoints(rounded);
    std::vector<PointI> polygon;
    for (int i = 0; i < n; ++i) {
        const PointF p = t.Apply(PointF{float(rounded[i].x), float(rounded[i].y)});
        polygon.push_back(TruncatedTrackerPoint(p));
    }
    // Dividing by the zoom keeps the reach constant on screen: at zoom 2 it covers half as many
    // tracker units.
    const float h = kHandleHalfSizePixels / zoom;
    const int count = int(polygon.size());
    using QorSoftware::Maths::LineIntersectWithPolyline;
    // A small cross around the mouse is tested against the segments: the upright stroke first, the
    // level one only if that misses.
    const bool vertical =
        LineIntersectWithPolyline(polygon.data(), count, PointI{m.x, RoundTrackerValue(float(m.y) - h)},
                                  PointI{m.x, RoundTrackerValue(float(m.y) + h)});
    const bool horizontal = vertical || LineIntersectWithPolyline(polygon.data(), count,
                                                                  PointI{RoundTrackerValue(float(m.x) - h), m.y},
                                                                  PointI{RoundTrackerValue(float(m.x) + h), m.y});
    return LLAnchor(horizontal ? Inside : NotDecided);
}

// Snaps the start to the line pixel nearest the given position and stores its index. The step
// point is not moved here, so MoveHandle places it afterwards.
void LLWavyLineTracker::HandleStartPoint(float x, float y)
{
    std::vector<PointI> candidates;
    if (wavyLineStyle != 0) {
        candidates = LinePixels(controlPoints.data(), int(kMaxControlPoints));
    } else {
        const PointI a = RoundTrackerPoint(controlPoints[0]), b = RoundTrackerPoint(controlPoints[1]);
        // The buffer must be sized from the count first, as GetPointsInLine writes into storage
        // the caller owns.
        candidates.resize(size_t(QorSoftware::Maths::GetPointsInLineCount(a, b)));
        QorSoftware::Maths::GetPointsInLine(a, b, candidates.data());
    }
    float best = kStartSearchLimit;
    int32_t index = 0;
    PointF point{};
    for (size_t j = 0; j < candidates.size(); ++j) {
        const float d = std::hypot(float(candidates[j].x) - x, float(candidates[j].y) - y);
        // The strict comparison keeps the lowest index when two pixels are equally near.
        if (d < best) {
            best = d;
            index = int32_t(j);
            point = PointF{float(candidates[j].x), float(candidates[j].y)};
        }
    }
    startIndex = index;
    startPoint = point;
}

// Takes only the direction of the drag; the distance comes from stepSize. With start (0, 0) and
// the mouse at (3, 4), the vector becomes (0.6, 0.8), and a step size of 50 puts the handle at
// (90, 120).
void LLWavyLineTracker::HandleStepPoint(float x, float y)
{
    const double vx = double(x - startPoint.x), vy = double(y - startPoint.y);
    const double n = std::hypot(vx, vy);
    if (n == 0)
        return;
    stepVectorX = vx / n;
    stepVectorY = vy / n;
    PlaceStepPoint();
}

void LLWavyLineTracker::MoveHandle(int x, int y, LLAnchor anchor, bool, bool)
{
    const uint32_t a = anchor.Value();
    // One range check covers all the handles because identifiers 35 to 41 are consecutive;
    // renumbering them would break it and the index arithmetic below.
    if (a < StartPoint || a > ControlPoint3)
        return;
    const auto p = ToTrackerCoordinates(PointF{float(x), float(y)});
    if (!p)
        return;
    if (a == StepPoint) {
        HandleStepPoint(p->x, p->y);
        return;
    }
    // The start was just set directly, so only the step point has to follow.
    if (a == StartPoint) {
        HandleStartPoint(p->x, p->y);
        PlaceStepPoint();
        return;
    }
    // Zero serves FirstControlPoint. LastControlPoint becomes 1 on a straight line and 4 on a
    // wave, and ControlPoint1 to 3 become 1 to 3.
    size_t index = 0;
    if (a == LastControlPoint)
        index = size_t(PointsInUse() - 1);
    else if (a >= ControlPoint1)
        index = a - ControlPoint1 + 1;
    controlPoints[index] = *p;
    // The start index stays the same, so the start slides to that pixel of the changed line.
    ResetStartAndStepPoint();
}

void LLWavyLineTracker::ScaleOperation(PointF fixedPoint, float sx, float sy)
{
    // One array sends all the points through the same scaling. The order here must match the
    // unpacking below: step, start, then the control points.
    PointF points[2 + kMaxControlPoints] = {stepPoint, startPoint};
    std::copy(controlPoints.begin(), controlPoints.end(), points + 2);
    ScaleTrackerPoints(fixedPoint, sx, sy, AffineTransform{}, points, 2 + kMaxControlPoints);
    stepPoint = points[0];
    startPoint = points[1];
    std::copy(points + 2, points + 2 + kMaxControlPoints, controlPoints.begin());
}

// Turns the control points about the origin by the angle from AngleAfter, then moves the tracker
// to its rotated position. At a quarter turn (10, 0) becomes (0, 10). False means that nothing
// changed.
bool LLWavyLineTracker::CalculateRotation(float radians, const PointF* centre)
{
    if (IsNoRotation(radians))
        return false;
    const double theta = AngleAfter(radians);
    const PointF position = RotatedPosition(radians, centre);
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    for (PointF& p : controlPoints)
        p = PointF{c * p.x - s * p.y, s * p.x + c * p.y};
    SetPosition(position.x, position.y);
    return true;
}

// Writing and reading must list the fields in the same order and with the same widths. A read that
// fails part way returns false with the fields read so far already replaced.
bool LLWavyLineTracker::Serialize(QorSoftware::CBaseArchiver& ar)
{
    uint16_t version = kTrackerVersion;
    if (!SerializeBaseAndVersion(ar, version))
        return false;
    if (ar.IsStoring()) {
        ar << wavyLineStyle << uint8_t(stepped ? 1 : 0) << startIndex << stepVectorX << stepVectorY
           << stepSize << stepPoint.x << stepPoint.y << startPoint.x << startPoint.y;
        for (const PointF& p : controlPoints)
            ar << p.x << p.y;
        return true;
    }
    // Data of a different version brings nothing beyond the base part, so the line fields keep
    // their present values.
    if (version == kTrackerVersion) {
        uint8_t steppedByte = 0;
        // The stored start and step points are recomputed below.
        if (!(ReadField(ar, wavyLineStyle) && ReadField(ar, steppedByte) && ReadField(ar, startIndex) &&
              ReadField(ar, stepVectorX) && ReadField(ar, stepVectorY) && ReadField(ar, stepSize) &&
              ReadField(ar, stepPoint.x) && ReadField(ar, stepPoint.y) && ReadField(ar, startPoint.x) &&
              ReadField(ar, startPoint.y)))
            return false;
        for (PointF& p : controlPoints)
            if (!ReadPoint(ar, p))
                return false;
        stepped = steppedByte != 0;
        // A negative index would point before the line's first pixel.
        startIndex = std::max(startIndex, int32_t(0));
    }
    // Otherwise the next InitializeTrackerBounds would lay out new handles over the loaded ones.
    reinitHandles = false;
    ResetStartAndStepPoint();
    return true;
}

} // namespace LetterLib
