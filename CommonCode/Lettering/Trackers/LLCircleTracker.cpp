#include "Lettering/Trackers/LLCircleTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "Maths/LinePrimitives.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

namespace {
enum CircleStyle : uint8_t { kBothArcs = 0, kTopArc = 1, kBottomArc = 2 };

float Radius(PointF p, PointF c) { return std::hypot(p.x - c.x, p.y - c.y); }

PointF Minus(PointF a, PointF b) { return PointF{a.x - b.x, a.y - b.y}; }

// c + length * (towards - c) / |towards - c|; empty when the direction is undefined.
std::optional<PointF> AlongDirection(PointF c, PointF towards, double length)
{
    const double dx = double(towards.x) - c.x, dy = double(towards.y) - c.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return std::nullopt;
    return PointF{float(c.x + length * dx / d), float(c.y + length * dy / d)};
}
} // namespace

void LLCircleTracker::SetCircleStyle(uint8_t style)
{
    const uint8_t old = circleStyle;
    if (style == kBothArcs && old == kTopArc) {
        radiusPoint2 = Minus(centrePoint, radiusPoint1);
    } else if (style == kBothArcs && old == kBottomArc) {
        const PointF r1 = radiusPoint1;
        radiusPoint2 = r1;
        radiusPoint1 = Minus(centrePoint, r1);
    } else if (style == kBottomArc && old == kBothArcs) {
        radiusPoint1 = radiusPoint2;
    } else if ((style == kBottomArc && old == kTopArc) || (style == kTopArc && old == kBottomArc)) {
        radiusPoint1 = Minus(centrePoint, radiusPoint1);
    }
    circleStyle = style;
}

void LLCircleTracker::SetRadiusPoint(int32_t index, PointF p)
{
    if (index == 0)
        radiusPoint1 = p;
    else if (index == 1)
        radiusPoint2 = p;
}

void LLCircleTracker::InitializeTrackerBounds(RectI r)
{
    LLBaseTracker::InitializeTrackerBounds(r);
    if (!reinitHandles)
        return;
    centrePoint = PointF{float((r.left + r.right) / 2), float((r.top + r.bottom) / 2)};
    radiusPoint2 = centrePoint;
    const int32_t w = r.right - r.left;
    const PointF c = centrePoint;
    switch (circleStyle) {
    case kBothArcs: {
        const float d = float(w) / 3;
        radiusPoint1 = PointF{c.x, c.y - d};
        radiusPoint2 = PointF{c.x, c.y + d};
        break;
    }
    case kTopArc:
        radiusPoint1 = PointF{c.x, c.y - float(w) / 2};
        break;
    case kBottomArc:
        radiusPoint1 = PointF{c.x, c.y + float(w) / 2};
        break;
    default:
        break;
    }
}

RectF LLCircleTracker::GetTrackerRect()
{
    const float rho = std::max(Radius(radiusPoint1, centrePoint), Radius(radiusPoint2, centrePoint));
    return RectF{centrePoint.x - rho, centrePoint.y - rho, 2 * rho, 2 * rho};
}

PointI LLCircleTracker::GetHitPoint(LLAnchor anchor)
{
    switch (anchor.Value()) {
    case RadiusPoint1:
        return RoundTrackerPoint(radiusPoint1);
    case RadiusPoint2:
        return RoundTrackerPoint(radiusPoint2);
    default:
        return PointI{};
    }
}

LLAnchor LLCircleTracker::GetTrackerControlPoint(PointI m, float zoom, bool handles)
{
    const AffineTransform t = GetTransform();
    if (handles) {
        if (IsInHandleBox(t.Apply(radiusPoint1), m, zoom))
            return LLAnchor(RadiusPoint1);
        if (circleStyle == kBothArcs && IsInHandleBox(t.Apply(radiusPoint2), m, zoom))
            return LLAnchor(RadiusPoint2);
    }
    const PointF c = t.Apply(centrePoint);
    const double e = QorSoftware::Maths::DistanceBetween2Points(
        m, TruncatedTrackerPoint(c));
    const double rho =
        QorSoftware::Maths::DistanceBetween2Points(RoundTrackerPoint(radiusPoint1), RoundTrackerPoint(centrePoint));
    return LLAnchor(rho > std::trunc(e) ? Inside : Outside);
}

void LLCircleTracker::MoveHandle(int x, int y, LLAnchor anchor, bool keepRadius, bool)
{
    PointF* dragged = nullptr;
    PointF* partner = nullptr;
    bool freeMove = false;
    if (anchor.Value() == RadiusPoint1) {
        dragged = &radiusPoint1;
        partner = &radiusPoint2;
        freeMove = circleStyle == kTopArc;
    } else if (anchor.Value() == RadiusPoint2) {
        dragged = &radiusPoint2;
        partner = &radiusPoint1;
        freeMove = circleStyle == kBottomArc;
    } else {
        return;
    }
    const auto p = ToTrackerCoordinates(PointF{float(x), float(y)});
    if (!p)
        return;
    const PointF c = centrePoint;
    if (freeMove && !keepRadius) {
        *dragged = *p;
    } else if (keepRadius) {
        const auto turned = AlongDirection(c, *p, Radius(*dragged, c));
        if (!turned)
            return;
        *dragged = *turned;
    } else {
        const float rho = Radius(*p, c);
        if (!(rho > float(GetLetterLibMinimumX())))
            return;
        *dragged = *p;
        // A partner on the centre has no direction: it stays where it is.
        if (const auto moved = AlongDirection(c, *partner, rho))
            *partner = *moved;
    }
    reinitHandles = false;
}

void LLCircleTracker::ScaleOperation(float s)
{
    const PointF keep1 = radiusPoint1, keep2 = radiusPoint2;
    const PointF c = centrePoint;
    for (PointF* p : {&radiusPoint1, &radiusPoint2}) {
        p->x = c.x + float(RoundTrackerValue((p->x - c.x) * s));
        p->y = c.y + float(RoundTrackerValue((p->y - c.y) * s));
    }
    if (std::max(Radius(radiusPoint1, c), Radius(radiusPoint2, c)) < kMinimumRadius) {
        radiusPoint1 = keep1;
        radiusPoint2 = keep2;
        return;
    }
    scaleX *= s;
    scaleY *= s;
    reinitHandles = false;
}

void LLCircleTracker::ScaleOperation(PointF fixedPoint, float sx, float sy)
{
    // The circle turns its own points, so it scales without the rotation.
    PointF points[] = {centrePoint, radiusPoint1, radiusPoint2};
    ScaleTrackerPoints(fixedPoint, sx, sy, AffineTransform{}, points, 3);
    centrePoint = points[0];
    radiusPoint1 = points[1];
    radiusPoint2 = points[2];
    reinitHandles = false;
}

bool LLCircleTracker::CalculateRotation(float radians, const PointF* centre)
{
    if (IsNoRotation(radians))
        return false;
    const double theta = AngleAfter(radians);
    const PointF position = RotatedPosition(radians, centre);
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    for (PointF* p : {&centrePoint, &radiusPoint1, &radiusPoint2})
        *p = PointF{c * p->x - s * p->y, s * p->x + c * p->y};
    SetPosition(position.x, position.y);
    return true;
}

void LLCircleTracker::Offset(float dx, float dy)
{
    LLBaseTracker::Offset(dx, dy);
    reinitHandles = false;
}

bool LLCircleTracker::Serialize(QorSoftware::CBaseArchiver& ar)
{
    uint16_t version = kTrackerVersion;
    if (!SerializeBaseAndVersion(ar, version))
        return false;
    if (ar.IsStoring()) {
        ar << circleStyle << radiusPoint1.x << radiusPoint1.y << radiusPoint2.x << radiusPoint2.y
           << centrePoint.x << centrePoint.y;
        return true;
    }
    if (version == kTrackerVersion) {
        if (!(ReadField(ar, circleStyle) && ReadPoint(ar, radiusPoint1) && ReadPoint(ar, radiusPoint2) &&
              ReadPoint(ar, centrePoint)))
            return false;
    }
    reinitHandles = false;
    return true;
}

} // namespace LetterLib
