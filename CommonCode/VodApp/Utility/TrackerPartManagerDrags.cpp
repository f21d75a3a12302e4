// The drags of the selection tracker and its programmatic rotation and scalings.
#include "VodApp/Utility/TrackerPartManager.h"

#include "Platform/AppKit/Event.h"

#include <cmath>

namespace QorSoftware::VodApp::Trackers {

using QorPlatform::AppKit::kAlternateKeyMask;
using QorPlatform::AppKit::kShiftKeyMask;

namespace {
// Smaller factors are refused, so a drag never collapses or mirrors the selection.
constexpr float kMinScale = 0.01f;
// Geometry this close to zero has no solution.
constexpr float kDegenerate = 1e-8f;

// The drags build each transform from the last one, so a single NaN or infinity, once stored,
// would spread to the steps after it. Steps that work on a copy of the ops test the copy here
// before storing it.
bool FiniteTrackerOps(const TrackerPartManager::Ops& o)
{
    return std::isfinite(o.scaleX) && std::isfinite(o.scaleY) && std::isfinite(o.angle) &&
           std::isfinite(o.translateX) && std::isfinite(o.translateY) && std::isfinite(o.skewX) &&
           std::isfinite(o.skewY);
}

// A comparison with NaN is false, so a NaN scale already fails the limits; infinity passes them
// and is caught by the finite test. At a scale of 0.02, a factor of 0.4 gives 0.008 and is
// refused.
bool AcceptableTrackerScale(const TrackerPartManager::Ops& o)
{
    return o.scaleX >= kMinScale && o.scaleY >= kMinScale && FiniteTrackerOps(o);
}

bool IsTrackerCorner(TrackerPartType type)
{
    return scaleGroup.count(type) != 0;
}
} // namespace

// Takes the transform as scale, then rotation, then translation, with no shear. On each axis the
// new scale is the mouse point, freed of translation and rotation, minus the old scale times F,
// all divided by H - F. Without rotation or translation, at scale 1, F (0, 0), H (100, 50) and M
// (150, 100) give the scales 1.5 and 2. The result may still be tiny, negative or not finite, so
// callers check it before use.
std::optional<CornerDragResult> CornerDragMath(float angle, float tx, float ty, float sx, float sy, PointD fixed,
                                               PointD handle, PointD mouse, bool proportional)
{
    const float s = std::sin(angle), c = std::cos(angle);
    const float fx = float(fixed.x), fy = float(fixed.y), mx = float(mouse.x), my = float(mouse.y);
    float dx = float(handle.x) - fx;
    dx = c * c * dx + s * s * dx;
    // F and H at the same x leave nothing to divide by. This also ends a drag whose part is
    // missing, because both points are then sillyPoint.
    if (std::abs(dx) < kDegenerate)
        return std::nullopt;
    float nsx = (c * (mx - tx) + s * (my - ty) - sx * fx) / dx;
    if (std::abs(nsx) < kDegenerate)
        return std::nullopt;
    const float dy = float(handle.y) - fy;
    if (std::abs(dy) < kDegenerate)
        return std::nullopt;
    float nsy = (-s * (mx - tx) + c * (my - ty) - sy * fy) / dy;
    if (std::abs(nsy) < kDegenerate)
        return std::nullopt;
    if (proportional) {
        // The ratio of the average new scale to the average old one is applied to both old scales,
        // which keeps their proportion. New scales of 1.5 and 2 from an old scale of 1 average to
        // 1.75, and both become 1.75.
        const float a = (std::abs(sx) + std::abs(sy)) / 2, b = (std::abs(nsx) + std::abs(nsy)) / 2;
        if (a < kDegenerate || b < kDegenerate)
            return std::nullopt;
        nsx = sx * b / a;
        nsy = sy * b / a;
    }
    // Cancels the movement that the new scale would give F. With F at x = 100, no rotation and the
    // scale going from 1 to 1.5, F would land at 150, so the translation changes by -50.
    const float ntx = tx + c * fx * (sx - nsx) - s * fy * (sy - nsy);
    const float nty = ty + s * fx * (sx - nsx) + c * fy * (sy - nsy);
    return CornerDragResult{ntx, nty, nsx, nsy};
}

// The midpoint of opposite corners stays the centre under an affine transform, so two handles are
// enough. If either is missing, as for a line or a sheared selection, the origin keeps its old
// value.
void UpdateRotateOrigin(CommonTypes::PointF& origin, const TrackerParts& parts, const AffineMatrix& transform)
{
    const TrackerPart *topLeft = nullptr, *bottomRight = nullptr;
    for (const TrackerPartPtr& part : parts) {
        if (part->type == TrackerPartType::TopLeft && !topLeft)
            topLeft = part.get();
        if (part->type == TrackerPartType::BottomRight && !bottomRight)
            bottomRight = part.get();
    }
    if (!topLeft || !bottomRight)
        return;
    const PointD a = transform.Apply(topLeft->handle), b = transform.Apply(bottomRight->handle);
    origin = {float((a.x + b.x) / 2), float((a.y + b.y) / 2)};
}

// Sets the active part, the corner offset and the last point that TrackerMouseDragged works from,
// so a press has to come before its drags. A miss leaves the active part at None, and later drags
// then change nothing.
bool TrackerPartManager::TrackerMouseDown(PointD point, const Flip& flip, double lineWidth)
{
    activePart = TrackerPartType::None;
    const PointD corner = ops.Make().Apply({rect.x + rect.width, rect.y + rect.height});
    // The skew drags add this offset to the mouse, so the corner does not jump to the pointer.
    // With the corner at x = 200 and a press at 185 the offset is 15, and a mouse at 195 asks for
    // the corner at 210.
    cornerOffset = {float(corner.x - point.x), float(corner.y - point.y)};
    const int hit = HitTest(point, lineWidth);
    if (hit < 0)
        return false;
    // Copied before the flip callback runs, so nothing after it reads the parts, even if the
    // callback rebuilds them.
    const TrackerPartType type = parts[size_t(hit)]->type;
    if (type == TrackerPartType::FlipHorizontal)
        flip(false);
    else if (type == TrackerPartType::FlipVertical)
        flip(true);
    activePart = type;
    lastPoint = point;
    return true;
}

void TrackerPartManager::TrackerMouseDragged(float /*viewScale*/, PointD point, uint64_t modifierFlags,
                                             const Invalidate& invalidate, const Rebuild& rebuild,
                                             const Commit& commit)
{
    using T = TrackerPartType;
    // A point off every scale would carry NaN or infinity into the transform.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    const TrackerPart* part = FindPart(activePart);
    // For a corner the anchor is the opposite corner; with the alternate key held the centre stays
    // instead.
    const PointD fixed = !part ? sillyPoint : (modifierFlags & kAlternateKeyMask) ? part->centre : part->anchor;
    const PointD handle = part ? part->handle : sillyPoint;
    // Used by the Move and RotateOrigin steps. Corner and skew drags work from the mouse position
    // itself and leave lastPoint alone.
    const float dx = float(point.x - lastPoint.x), dy = float(point.y - lastPoint.y);

    if (IsTrackerCorner(activePart)) {
        // Called before the change for the area the handles leave, and again after the rebuild for
        // the area they take. The other drags and scalings keep the same order.
        invalidate();
        const auto r = CornerDragMath(ops.angle, ops.translateX, ops.translateY, ops.scaleX, ops.scaleY, fixed,
                                      handle, point, (modifierFlags & kShiftKeyMask) != 0);
        if (!r)
            return;
        Ops next = ops;
        next.translateX = r->translateX, next.translateY = r->translateY;
        next.scaleX = r->scaleX, next.scaleY = r->scaleY;
        // A refused step leaves the last accepted transform in place, and the next mouse point is
        // tried from there.
        if (!AcceptableTrackerScale(next))
            return;
        ops = next;
        // The handle points are in the rectangle's own coordinates, so parts built under the old
        // transform still give the centre under the new one, before the rebuild.
        if (!originMoved)
            UpdateRotateOrigin(rotateOrigin, parts, ops.Make());
        // Changes of scale pass true, here and in doScale and doScaleDelta; the other changes pass
        // false.
        rebuild(true);
        invalidate();
        commit(activePart);
        return;
    }

    switch (activePart) {
    case T::Rotate: {
        const double ox = rotateOrigin.x, oy = rotateOrigin.y;
        // The turn is the change in the mouse's direction as seen from the rotation origin: from
        // 0.1 to 0.3 radians turns by 0.2, whatever the distance.
        const float delta = float(std::atan2(point.y - oy, point.x - ox)) -
                            float(std::atan2(lastPoint.y - oy, lastPoint.x - ox));
        lastPoint = point;
        doRotateWithAngle2(delta, rotateOrigin.x, rotateOrigin.y, modifierFlags, invalidate, rebuild, commit);
        break;
    }
    case T::RotateOrigin: {
        const CommonTypes::PointF moved{rotateOrigin.x + dx, rotateOrigin.y + dy};
        if (!std::isfinite(moved.x) || !std::isfinite(moved.y))
            return;
        invalidate();
        // From now on corner and move drags leave the origin where it was put. Nothing is
        // committed, because the transform itself has not changed.
        originMoved = true;
        rotateOrigin = moved;
        lastPoint = point;
        rebuild(false);
        invalidate();
        break;
    }
    case T::Move: {
        Ops next = ops;
        next.translateX += dx, next.translateY += dy;
        const CommonTypes::PointF moved{rotateOrigin.x + dx, rotateOrigin.y + dy};
        if (!FiniteTrackerOps(next) || !std::isfinite(moved.x) || !std::isfinite(moved.y))
            return;
        invalidate();
        // An origin that was not placed by hand travels with the selection; a placed one stays.
        if (!originMoved)
            rotateOrigin = moved;
        ops = next;
        lastPoint = point;
        rebuild(false);
        invalidate();
        commit(T::Move);
        break;
    }
    case T::SkewHorizontal:
    case T::SkewVertical: {
        invalidate();
        const bool horizontal = activePart == T::SkewHorizontal;
        // Horizontally: x of the bottom-right corner to the mouse, the horizontal centre
        // line kept; vertically the same with the axes swapped.
        const float scaleAlong = horizontal ? ops.scaleX : ops.scaleY;
        const float scaleAcross = horizontal ? ops.scaleY : ops.scaleX;
        const float shear = horizontal ? ops.skewX : ops.skewY;
        const float translate = horizontal ? ops.translateX : ops.translateY;
        const float other = horizontal ? ops.translateY : ops.translateX;
        const float size = float(horizontal ? rect.height : rect.width);
        const float corner = float(horizontal ? rect.x + rect.width : rect.y + rect.height);
        const float centre = float(horizontal ? rect.y + rect.height / 2 : rect.x + rect.width / 2);
        const float m = horizontal ? float(point.x) + cornerOffset.x : float(point.y) + cornerOffset.y;
        // With the centre line kept, the new shear acts over half the size between that line and
        // the corner, hence the factor 2. For a 100 x 50 rectangle at (0, 0) with scale 1, no
        // shear or translation and m = 110, k = 2 * 10 / 50 = 0.4.
        const float k = 2 * (m - scaleAlong * corner - shear * scaleAcross * centre - translate) / (size * scaleAcross);
        // Takes back what the new shear adds at the centre line. In the same example t = -0.4 * 25
        // = -10, and the corner lands at 100 + 0.4 * 50 - 10 = 110.
        const float t = translate + shear * scaleAcross * centre - k * scaleAcross * centre;
        // A zero size or a zero scale across makes k infinite or NaN; the step is dropped before
        // the transform is touched.
        if (!std::isfinite(k) || !std::isfinite(t) || !std::isfinite(other))
            return;
        (horizontal ? ops.skewX : ops.skewY) = k;
        (horizontal ? ops.translateX : ops.translateY) = t;
        rebuild(false);
        invalidate();
        commit(activePart);
        break;
    }
    default: // the flip handles flipped at mouse-down; None drags nothing
        break;
    }
}

void TrackerPartManager::doRotateWithAngle2(float delta, float originX, float originY, uint64_t /*modifierFlags*/,
                                            const Invalidate& invalidate, const Rebuild& rebuild,
                                            const Commit& commit)
{
    invalidate();
    const double s = std::sin(double(delta)), c = std::cos(double(delta));
    const double ox = originX, oy = originY;
    const AffineMatrix turn = AffineMatrix::Rotation(delta);
    // The leading inverse cancels the turn in the linear part, so m is a pure translation: the old
    // one turned about the origin point. A quarter turn about (100, 0) takes the translation (0,
    // 0) to (100, -100). The angle is added separately.
    const AffineMatrix m = TransformHelpers::Multiply(TransformHelpers::Inverted(turn),
                                                      AffineMatrix::Translation(ops.translateX, ops.translateY), turn,
                                                      AffineMatrix::Translation(ox + s * oy - c * ox, oy - s * ox - c * oy));
    Ops next = ops;
    next.translateX = float(m.tx), next.translateY = float(m.ty);
    next.angle += delta;
    if (!FiniteTrackerOps(next))
        return;
    ops = next;
    rebuild(false);
    invalidate();
    commit(TrackerPartType::Rotate);
}

// Acts as a proportional drag of the bottom-right handle with the centre fixed, so the same limits
// apply, and without that handle nothing changes. With centre (50, 25), handle (100, 50) and
// factor 2, the target before the transform is (150, 75).
void TrackerPartManager::doScale(float factor, uint64_t /*modifierFlags*/, const Invalidate& invalidate,
                                 const Rebuild& rebuild, const Commit& commit)
{
    const TrackerPart* corner = FindPart(TrackerPartType::BottomRight);
    const PointD centre = corner ? corner->centre : sillyPoint, handle = corner ? corner->handle : sillyPoint;
    invalidate();
    // The scaled handle in document coordinates, so a transformed tracker scales about
    // its transformed centre.
    const PointD target = ops.Make().Apply(
        {centre.x + (handle.x - centre.x) * factor, centre.y + (handle.y - centre.y) * factor});
    const auto r = CornerDragMath(ops.angle, ops.translateX, ops.translateY, ops.scaleX, ops.scaleY, centre, handle,
                                  target, true);
    if (!r)
        return;
    Ops next = ops;
    next.translateX = r->translateX, next.translateY = r->translateY;
    next.scaleX = r->scaleX, next.scaleY = r->scaleY;
    if (!AcceptableTrackerScale(next))
        return;
    ops = next;
    rebuild(true);
    invalidate();
    commit(TrackerPartType::BottomRight);
}

// Measures the centre before and after scaling and takes the shift off the translation, so it
// needs no handles. Doubling an untransformed 100 x 50 rectangle at (0, 0) moves its centre from
// (50, 25) to (100, 50), and the translation drops by (50, 25).
void TrackerPartManager::doScaleDelta(float factor, const Invalidate& invalidate, const Rebuild& rebuild,
                                      const Commit& commit)
{
    invalidate();
    const std::optional<CommonTypes::RectI> r = RoundedRect();
    if (!r)
        return;
    auto centreUnder = [&](const AffineMatrix& t) {
        const PointD a = t.Apply({double(r->left), double(r->top)}), b = t.Apply({double(r->right), double(r->bottom)});
        return PointD{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    const PointD before = centreUnder(ops.Make());
    Ops next = ops;
    next.scaleX *= factor;
    next.scaleY *= factor;
    // A pinch to nothing would divide every handle by a zero scale.
    if (!AcceptableTrackerScale(next))
        return;
    const PointD after = centreUnder(next.Make());
    next.translateX -= float(after.x - before.x);
    next.translateY -= float(after.y - before.y);
    // The scale has passed its test, but the corrected translation can still overflow a float.
    if (!FiniteTrackerOps(next))
        return;
    ops = next;
    rebuild(true);
    invalidate();
    commit(activePart);
}

} // namespace QorSoftware::VodApp::Trackers
