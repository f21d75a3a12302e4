#include "Lettering/Trackers/LLSideSlopeTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

namespace {
enum Corner : size_t { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };
constexpr float kBoxStart = float(1 << 30);

int32_t RoundDouble(double v) { return v > 0 ? int32_t(std::trunc(v + 0.5)) : -int32_t(std::trunc(0.5 - v)); }

RectF BoxOf(const std::array<PointF, 4>& q)
{
    float left = kBoxStart, top = kBoxStart, right = -kBoxStart, bottom = -kBoxStart;
    for (const PointF& p : q) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return RectF{left, top, right - left, bottom - top};
}
} // namespace

void LLSideSlopeTracker::SetSlopeStyle(int32_t style)
{
    reinitHandles = true;
    slopeStyle = style;
    InitializeTrackerBounds(originalBounds);
}

void LLSideSlopeTracker::InitializeTrackerBounds(RectI r)
{
    LLBaseTracker::InitializeTrackerBounds(r);
    if (reinitHandles) {
        const float l = float(r.left), t = float(r.top), R = float(r.right), B = float(r.bottom);
        if (slopeStyle != 0) {
            const float k = (B - t) * 0.5f * kParallelogramSlant;
            quad = {PointF{l + k, t}, PointF{R + k, t}, PointF{l - k, B}, PointF{R - k, B}};
        } else {
            const float cx = float((r.left + r.right) / 2);
            const float w = float(r.right - r.left);
            const float top = 3 * w * 0.125f, bottom = 6 * w * 0.125f;
            quad = {PointF{cx - top, t}, PointF{cx + top, t}, PointF{cx - bottom, B}, PointF{cx + bottom, B}};
        }
    }
    rotateHandlesHidden = false;
    UpdateScale();
    ResetRotationPoint();
}

void LLSideSlopeTracker::GetPointQuad(PointI out[4])
{
    for (size_t i = 0; i < 4; ++i)
        out[i] = RoundTrackerPoint(quad[i]);
}

RectF LLSideSlopeTracker::GetTrackerRect()
{
    const float left = std::min(quad[kTopLeft].x, quad[kBottomLeft].x);
    const float top = std::min(quad[kTopLeft].y, quad[kBottomLeft].y);
    const float right = std::max(quad[kTopRight].x, quad[kBottomRight].x);
    const float bottom = std::max(quad[kTopRight].y, quad[kBottomRight].y);
    return RectF{left, top, right - left, bottom - top};
}

PointI LLSideSlopeTracker::GetHitPoint(LLAnchor anchor)
{
    size_t corner = 0, other = 0;
    switch (anchor.Value()) {
    case TopLeft:
        corner = kTopLeft, other = kBottomLeft;
        break;
    case TopRight:
        corner = kTopRight, other = kBottomRight;
        break;
    case BottomRight:
        corner = kBottomRight, other = kTopRight;
        break;
    case BottomLeft:
        corner = kBottomLeft, other = kTopLeft;
        break;
    default:
        return PointI{};
    }
    dragSideX = double(quad[other].x - quad[corner].x);
    dragSideY = double(quad[other].y - quad[corner].y);
    return RoundTrackerPoint(quad[corner]);
}

LLAnchor LLSideSlopeTracker::GetTrackerControlPoint(PointI m, float zoom, bool handles)
{
    const AffineTransform t = GetTransform();
    const auto& q = quad;
    if (handles) {
        const std::pair<PointF, uint32_t> order[] = {
            {q[kTopLeft], TopLeft}, {q[kTopRight], TopRight}, {q[kBottomRight], BottomRight}, {q[kBottomLeft], BottomLeft}};
        for (const auto& [p, anchor] : order)
            if (IsInHandleBox(t.Apply(p), m, zoom))
                return LLAnchor(anchor);
        if (!rotateHandlesHidden) {
            const PointF middle{(q[kTopRight].x + q[kBottomRight].x) / 2, (q[kTopRight].y + q[kBottomRight].y) / 2};
            if (IsInHandleBox(t.Apply(middle), m, zoom))
                return LLAnchor(RotateHandle);
            if (IsInHandleBox(rotationPoint, m, zoom))
                return LLAnchor(RotationPoint);
        }
    }
    const PointF mf{float(m.x), float(m.y)};
    const PointF a = t.Apply(q[0]), b = t.Apply(q[1]), c = t.Apply(q[2]), d = t.Apply(q[3]);
    using QorSoftware::Maths::IsPointInTri;
    return LLAnchor(IsPointInTri(mf, a, b, c) || IsPointInTri(mf, b, c, d) ? Inside : Outside);
}

void LLSideSlopeTracker::MoveHandle(int x, int y, LLAnchor anchor, bool withPartner, bool)
{
    const auto p = ToTrackerCoordinates(PointF{float(x), float(y)});
    if (!p)
        return;
    const PointF P = *p;
    auto& q = quad;
    const float L = float(GetLetterLibMinimumY());
    // d the dragged corner, e its level partner, f and g the corners of the other level
    // at d's and e's end of the sides.
    size_t d = 0, e = 0, f = 0, g = 0;
    bool allowed = false;
    switch (anchor.Value()) {
    case TopLeft:
        d = kTopLeft, e = kTopRight, f = kBottomLeft, g = kBottomRight;
        allowed = withPartner ? P.y < q[f].y - L : P.x < q[e].x - L && P.y < q[f].y - L;
        break;
    case TopRight:
        d = kTopRight, e = kTopLeft, f = kBottomRight, g = kBottomLeft;
        allowed = withPartner ? P.y < q[f].y - L : P.x > q[e].x + L && P.y < q[f].y - L;
        break;
    case BottomRight:
        d = kBottomRight, e = kBottomLeft, f = kTopRight, g = kTopLeft;
        allowed = withPartner ? P.y > q[f].y + L : P.x > q[e].x + L && P.y > q[f].y + L;
        break;
    case BottomLeft:
        d = kBottomLeft, e = kBottomRight, f = kTopLeft, g = kTopRight;
        allowed = withPartner ? P.y > q[f].y + L : P.x < q[e].x - L && P.y > q[f].y + L;
        break;
    default:
        return;
    }
    if (!allowed)
        return;
    if (withPartner) {
        q[e] = PointF{q[e].x + (P.x - q[d].x), q[e].y + (P.y - q[d].y)};
        q[d] = P;
    } else if (slopeStyle != 0) {
        // A side of no height has no slant to keep.
        if (dragSideY == 0)
            return;
        const double slant = dragSideX / dragSideY;
        const double shift = slant * (double(q[f].y) - double(P.y));
        // A nearly flat recorded side gives a shift no corner can take.
        if (!(std::fabs(shift) < double(kBoxStart)))
            return;
        const float G = float(RoundDouble(shift));
        q[d] = P;
        q[e].y = P.y;
        q[f].x = P.x + G;
        q[e].x = q[g].x - G;
    } else {
        q[e].x -= P.x - q[d].x;
        q[d] = P;
        q[e].y = P.y;
    }
}

void LLSideSlopeTracker::ScaleOperation(float s)
{
    const auto keep = quad;
    const RectF box = BoxOf(quad);
    PointF c{};
    if (box.width >= 0 && box.height >= 0)
        c = PointF{box.left + box.width / 2, box.top + box.height / 2};
    for (PointF& p : quad)
        p = PointF{(p.x - c.x) * s + c.x, (p.y - c.y) * s + c.y};
    const RectF now = BoxOf(quad);
    if (!(now.width >= kMinimumScaledSize && now.height >= kMinimumScaledSize))
        quad = keep;
}

void LLSideSlopeTracker::ScaleOperation(PointF fixedPoint, float sx, float sy)
{
    ScaleTrackerPoints(fixedPoint, sx, sy, rotation, quad.data(), quad.size());
}

bool LLSideSlopeTracker::Serialize(QorSoftware::CBaseArchiver& ar)
{
    uint16_t version = kTrackerVersion;
    if (!SerializeBaseAndVersion(ar, version))
        return false;
    if (ar.IsStoring()) {
        ar << uint8_t(slopeStyle);
        for (const PointF& p : quad)
            ar << p.x << p.y;
        return true;
    }
    if (version == kTrackerVersion) {
        uint8_t style = 0;
        if (!ReadField(ar, style))
            return false;
        slopeStyle = style;
        for (PointF& p : quad)
            if (!ReadPoint(ar, p))
                return false;
    }
    reinitHandles = false;
    ResetRotationPoint();
    return true;
}

} // namespace LetterLib
