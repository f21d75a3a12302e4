#include "Lettering/Trackers/LLRectangleTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>

namespace LetterLib {

namespace {
// The edge handles' boxes reach this many half sizes out from the edge.
constexpr float kEdgeBoxDepth = 1.5f;

bool IsInBox(PointI m, float left, float top, float width, float height)
{
    return float(m.x) >= left && float(m.x) <= left + width && float(m.y) >= top && float(m.y) <= top + height;
}
} // namespace

float LLRectangleTracker::LeftMin(float v) const
{
    return std::min(v, trackerRect.left + trackerRect.width - float(GetLetterLibMinimumX()));
}
float LLRectangleTracker::TopMin(float v) const
{
    return std::min(v, trackerRect.top + trackerRect.height - float(GetLetterLibMinimumY()));
}
float LLRectangleTracker::RightMin(float v) const { return std::max(v, trackerRect.left + float(GetLetterLibMinimumX())); }
float LLRectangleTracker::BottomMin(float v) const { return std::max(v, trackerRect.top + float(GetLetterLibMinimumY())); }

void LLRectangleTracker::InitializeTrackerBounds(RectI r)
{
    LLBaseTracker::InitializeTrackerBounds(r);
    trackerRect = RectF{float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
    rotateHandlesHidden = false;
    UpdateScale();
    ResetRotationPoint();
}

PointI LLRectangleTracker::GetHitPoint(LLAnchor anchor)
{
    const RectF& r = trackerRect;
    switch (anchor.Value()) {
    case TopLeft:
        return RoundTrackerPoint(PointF{r.left, r.top});
    case TopRight:
        return RoundTrackerPoint(PointF{r.left + r.width, r.top});
    case BottomRight:
        return RoundTrackerPoint(PointF{r.left + r.width, r.top + r.height});
    case BottomLeft:
        return RoundTrackerPoint(PointF{r.left, r.top + r.height});
    default:
        return PointI{};
    }
}

LLAnchor LLRectangleTracker::GetTrackerControlPoint(PointI m, float zoom, bool handles)
{
    const AffineTransform t = GetTransform();
    const RectF& r = trackerRect;
    const PointF tl = t.Apply(PointF{r.left, r.top}), tr = t.Apply(PointF{r.left + r.width, r.top});
    const PointF br = t.Apply(PointF{r.left + r.width, r.top + r.height}), bl = t.Apply(PointF{r.left, r.top + r.height});
    if (handles) {
        const std::pair<PointF, uint32_t> corners[] = {{tl, TopLeft}, {tr, TopRight}, {br, BottomRight}, {bl, BottomLeft}};
        for (const auto& [p, anchor] : corners)
            if (IsInHandleBox(p, m, zoom))
                return LLAnchor(anchor);
        if (!rotateHandlesHidden) {
            const float h = kHandleHalfSizePixels / zoom;
            if (IsInHandleBox(t.Apply(PointF{r.left + r.width, r.top + r.height / 2}), m, zoom))
                return LLAnchor(RotateHandle);
            if (IsInHandleBox(rotationPoint, m, zoom))
                return LLAnchor(RotationPoint);
            const PointF top = t.Apply(PointF{r.left + r.width / 2, r.top});
            if (IsInBox(m, top.x - h, top.y - kEdgeBoxDepth * h, 2 * h, kEdgeBoxDepth * h))
                return LLAnchor(TopEdge);
            const PointF left = t.Apply(PointF{r.left, r.top + r.height / 2});
            if (IsInBox(m, left.x - kEdgeBoxDepth * h, left.y - h, kEdgeBoxDepth * h, 2 * h))
                return LLAnchor(LeftEdge);
        }
    }
    return LLAnchor(QorSoftware::Maths::IsPointInsideRect(tl, tr, br, bl, m) ? Inside : Outside);
}

void LLRectangleTracker::MoveHandle(int x, int y, LLAnchor anchor, bool keepAspect, bool symmetric)
{
    const uint32_t a = anchor.Value();
    if (a < TopLeft || a > BottomLeft)
        return;
    const auto mouse = ToTrackerCoordinates(PointF{float(x), float(y)});
    if (!mouse)
        return;
    PointF P = *mouse;
    const float L = float(GetLetterLibMinimumX());
    float l = trackerRect.left, t = trackerRect.top;
    float r = l + trackerRect.width, b = t + trackerRect.height;
    const bool left = a == TopLeft || a == BottomLeft;
    const bool top = a == TopLeft || a == TopRight;
    P.x = left ? std::min(P.x, r - L) : std::max(P.x, l + L);
    P.y = top ? std::min(P.y, b - L) : std::max(P.y, t + L);
    float& cornerX = left ? l : r;
    float& cornerY = top ? t : b;
    const float dx = P.x - cornerX;
    float dy = 0;
    if (keepAspect) {
        // The ratio is taken before the drag; a flat rectangle has none to keep.
        const float k = trackerRect.height != 0 ? trackerRect.width / trackerRect.height : 0;
        const bool sameSign = a == TopLeft || a == BottomRight;
        dy = k != 0 ? (sameSign ? dx / k : -dx / k) : 0;
    } else {
        dy = P.y - cornerY;
    }
    cornerX += dx;
    cornerY += dy;
    if (symmetric) {
        (left ? r : l) -= dx;
        (top ? b : t) -= dy;
    }
    trackerRect = RectF{l, t, r - l, b - t};
    UpdateScale();
}

void LLRectangleTracker::ScaleOperation(float s)
{
    const RectF& r = trackerRect;
    const float w = s * r.width, h = s * r.height;
    if (!(w < kMinimumScaledSize || h < kMinimumScaledSize)) {
        const float cx = r.left + r.width / 2, cy = r.top + r.height / 2;
        trackerRect = RectF{cx - w / 2, cy - h / 2, w, h};
    }
    UpdateScale();
}

void LLRectangleTracker::ScaleOperation(PointF fixedPoint, float sx, float sy)
{
    const RectF& r = trackerRect;
    PointF corners[] = {{r.left, r.top}, {r.left + r.width, r.top}, {r.left + r.width, r.top + r.height},
                        {r.left, r.top + r.height}};
    ScaleTrackerPoints(fixedPoint, sx, sy, rotation, corners, 4);
    trackerRect = RectF{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void LLRectangleTracker::ScaleOperationEnd()
{
    const PointF c{trackerRect.left + trackerRect.width / 2, trackerRect.top + trackerRect.height / 2};
    trackerRect.left -= c.x;
    trackerRect.top -= c.y;
    const PointF moved = rotation.Apply(c);
    Offset(moved.x, moved.y);
}

bool LLRectangleTracker::Serialize(QorSoftware::CBaseArchiver& ar)
{
    uint16_t version = kTrackerVersion;
    if (!SerializeBaseAndVersion(ar, version))
        return false;
    if (ar.IsStoring()) {
        ar << trackerRect.left << trackerRect.top << trackerRect.width << trackerRect.height;
        return true;
    }
    if (version == kTrackerVersion) {
        PointF origin, size;
        if (!ReadPoint(ar, origin) || !ReadPoint(ar, size))
            return false;
        trackerRect = RectF{origin.x, origin.y, size.x, size.y};
    }
    ResetRotationPoint();
    return true;
}

} // namespace LetterLib
