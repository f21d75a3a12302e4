// The block envelope under the mouse: handle positions, hit test, cursors, the point
// drag that keeps handles apart, scaling, its rectangle and rotation point.
#include "Lettering/Trackers/BlockConstraints.h"
#include "Lettering/Trackers/LLBlockTracker.h"
#include "Maths/BezierChain.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace LetterLib {

namespace {

// A rectangle narrower or lower than this is no rectangle.
constexpr float kFlatRect = 0.01f;
// Flip handles show only while both sides of the rectangle are this long on screen.
constexpr float kMinimumFlipSidePixels = 20.0f;
// A drag may keep a recorded distance up to this much above the new one.
constexpr float kProximityTolerance = 0.00001f;
// Minimums start at plus and maximums at minus this value, so the first point within that range
// replaces both.
constexpr float kBoundsStart = 1073741824.0f; // 2^30
constexpr std::size_t kRectanglePoints = 4;

PointF Mid(PointF a, PointF b) { return PointF{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Positions come in global index order and rounded to whole design units. MoveHandle therefore
// measures distances between the same positions that GetTrackerPoints hands out.
std::vector<PointI> DesignHandles(const BlockTrackerImpl& store, const AffineTransform& t)
{
    std::vector<PointI> out;
    out.reserve(store.PointCount());
    for (const auto& p : store.AllPointsImpl())
        out.push_back(RoundTrackerPoint(t.Apply(*p.point)));
    return out;
}

using Proximity = std::map<std::pair<uint32_t, uint32_t>, float>;

// Every pair of handles closer than the minimum, with its distance.
template <class Visit>
void ForCloseHandles(const std::vector<PointI>& handles, Visit&& visit)
{
    // Each pair comes up once with i below j, which makes (i, j) a unique key for MoveHandle's
    // map. A visitor returning false ends the search.
    for (uint32_t i = 0; i < handles.size(); ++i)
        for (uint32_t j = i + 1; j < handles.size(); ++j) {
            const float d = float(QorSoftware::Maths::DistanceBetween2Points(handles[i], handles[j]));
            if (d < LLBlockTracker::kMinimumHandleDistance && !visit(i, j, d))
                return;
        }
}

} // namespace

// Element n is the handle that GetTrackerControlPoint reports as BlockPoint with the extra value
// n.
std::vector<PointI> LLBlockTracker::GetTrackerPoints() { return DesignHandles(*m_impl, GetTransform()); }

PointI LLBlockTracker::GetTrackerRotateHandle()
{
    if (!m_impl->HasBothSides())
        return PointI{};
    // Halfway between the right ends: (100,0) and (100,50) give (100,25), which then goes through
    // the transform. back() of an empty side would be undefined, hence the test above.
    return RoundTrackerPoint(GetTransform().Apply(Mid(m_impl->points[0].back(), m_impl->points[1].back())));
}

PointI LLBlockTracker::GetHitPoint(LLAnchor anchor)
{
    if (anchor.Value() != BlockPoint)
        return PointI{};
    const PointF* p = m_impl->PointAt(anchor.Extra());
    // The point is returned in tracker coordinates, without the transform. An index past the last
    // point gives the origin.
    return p ? RoundTrackerPoint(*p) : PointI{};
}

std::optional<int> LLBlockTracker::PointIndexAsCorner(uint32_t index) const
{
    for (const auto& p : m_impl->AllPointsImpl())
        if (p.index == index)
            return CornerOf(p);
    return std::nullopt;
}

std::pair<std::optional<PointF>, std::optional<PointF>> LLBlockTracker::GetHVFlipHandles(float zoom) const
{
    const BlockTrackerImpl& s = *m_impl;
    if (s.PointCount() != kRectanglePoints || !s.HasBothSides())
        return {};
    const PointF p0 = s.points[0].front(), p1 = s.points[0].back(), p2 = s.points[1].front();
    const float left = std::hypot(p2.x - p0.x, p2.y - p0.y), top = std::hypot(p1.x - p0.x, p1.y - p0.y);
    // The shorter side decides: a left side of 50 at zoom 0.3 measures 15 pixels, so neither
    // handle is given, however long the top is.
    if (std::min(left * zoom, top * zoom) < kMinimumFlipSidePixels)
        return {};
    return {Mid(p0, p2), Mid(p0, p1)};
}

// No menu handle here, so the hit test skips FontMenu unless a derived class overrides this. A
// position returned must be in tracker coordinates, because the hit test applies the transform to
// it.
std::optional<PointF> LLBlockTracker::GetFontMenuHandle(float) { return std::nullopt; }

LLAnchor LLBlockTracker::GetTrackerControlPoint(PointI mouse, float zoom, bool withPoints)
{
    // An envelope with an empty side has nothing to hit.
    if (!m_impl->HasBothSides())
        return LLAnchor(Outside);
    const AffineTransform t = GetTransform();
    // The order of the tests decides between overlapping handles: envelope points win over the
    // rotate handle, then come the rotation point, the menu and last the area itself.
    if (withPoints)
        for (const auto& p : m_impl->AllPointsImpl())
            if (IsInHandleBox(t.Apply(*p.point), mouse, zoom))
                return LLAnchor(BlockPoint, p.index);
    const PointI rotate = GetTrackerRotateHandle();
    if (IsInHandleBox(PointF{float(rotate.x), float(rotate.y)}, mouse, zoom))
        return LLAnchor(RotateHandle);
    // rotationPoint is compared as it is, without the transform that the envelope points need.
    if (IsInHandleBox(rotationPoint, mouse, zoom))
        return LLAnchor(RotationPoint);
    if (const auto menu = GetFontMenuHandle(zoom))
        if (IsInHandleBox(t.Apply(*menu), mouse, zoom))
            return LLAnchor(FontMenu);
    const std::vector<PointI> outline = QorSoftware::Maths::PolyBezierToPolyline(GetPolyBezier(), false, true);
    return LLAnchor(QorSoftware::Maths::CheckPointInPolygon(outline.data(), int(outline.size()), mouse) ? Inside
                                                                                                          : Outside);
}

LLAnchor LLBlockTracker::AdjustTrackerForCursorDisplay(LLAnchor anchor, bool first, bool second) const
{
    if (anchor.Value() != BlockPoint)
        return anchor;
    // Ordered by the corner numbers of CornerOf, 0 to 3, which index it directly.
    static constexpr eLLAnchor_ kCornerCursor[] = {TopLeft, TopRight, BottomLeft, BottomRight};
    const BlockConstraints& c = m_impl->constraints;
    const std::optional<int> corner = PointIndexAsCorner(anchor.Extra());
    if (corner) {
        // A constraint kind outside the known ones, which a loaded byte can hold, matches no case
        // and falls through to the cursor for inner points.
        switch (c.kind) {
        case EBlockConstraint::size:
            return LLAnchor(kCornerCursor[*corner]);
        case EBlockConstraint::pennant:
            return LLAnchor(TopEdge);
        case EBlockConstraint::perspective:
        case EBlockConstraint::italic:
            return LLAnchor(LeftEdge);
        case EBlockConstraint::free:
            return LLAnchor(first || second ? kCornerCursor[*corner] : Inside);
        }
    }
    return LLAnchor(c.evenDistribution ? TopEdge : Inside);
}

void LLBlockTracker::MoveHandle(int x, int y, LLAnchor anchor, bool first, bool second)
{
    if (anchor.Value() != BlockPoint)
        return;
    // A singular transform has no tracker position for the mouse: no drag.
    const auto target = ToTrackerCoordinates(PointF{float(x), float(y)});
    if (!target)
        return;
    const AffineTransform t = GetTransform();
    Proximity recorded;
    // Pairs that are too close before the drag are recorded, so that an envelope already crowded
    // can still be edited.
    ForCloseHandles(DesignHandles(*m_impl, t), [&](uint32_t i, uint32_t j, float d) {
        recorded[{i, j}] = d;
        return true;
    });
    // The drag works on a private copy, so a refused move leaves m_impl and everyone sharing it
    // unchanged.
    auto candidate = std::make_shared<BlockTrackerImpl>(*m_impl);
    const BlockValidator keepsApart = [&](const BlockTrackerImpl& moved) {
        bool apart = true;
        ForCloseHandles(DesignHandles(moved, t), [&](uint32_t i, uint32_t j, float d) {
            const auto it = recorded.find({i, j});
            // A close pair passes only if it was close before and has not come closer. Recorded at
            // 12, it may go to 15 but not to 9; a pair that was 25 apart is not recorded and may
            // not go to 18. The first failure stops the search.
            apart = it != recorded.end() && it->second <= d + kProximityTolerance;
            return apart;
        });
        return apart;
    };
    if (!MovePoint(candidate->constraints.kind, *target, *candidate, anchor, first, second, keepsApart))
        return;
    m_impl = std::move(candidate);
    UpdateScale();
}

void LLBlockTracker::ScaleOperation(float factor)
{
    float minX = kBoundsStart, minY = kBoundsStart, maxX = -kBoundsStart, maxY = -kBoundsStart;
    for (const auto& p : m_impl->AllPointsImpl()) {
        minX = std::min(minX, p.point->x);
        minY = std::min(minY, p.point->y);
        maxX = std::max(maxX, p.point->x);
        maxY = std::max(maxY, p.point->y);
    }
    // The centre is taken from the old store before it is replaced. It stays fixed: with x from 0
    // to 100 and factor 2, the points then span -50 to 150.
    const PointF c = m_impl->PointCount() ? PointF{(minX + maxX) / 2, (minY + maxY) / 2} : PointF{};
    for (auto& side : MakeImplForUpdating().points)
        for (PointF& p : side)
            p = PointF{(p.x - c.x) * factor + c.x, (p.y - c.y) * factor + c.y};
    UpdateScale();
}

void LLBlockTracker::ScaleOperation(PointF fixedPoint, float sx, float sy)
{
    BlockTrackerImpl& store = MakeImplForUpdating();
    // Both sides go through one call as a single array, top first, and k hands the results back in
    // that same order.
    std::vector<PointF> all;
    all.reserve(store.PointCount());
    for (const auto& side : store.points)
        all.insert(all.end(), side.begin(), side.end());
    ScaleTrackerPoints(fixedPoint, sx, sy, rotation, all.data(), all.size());
    std::size_t k = 0;
    for (auto& side : store.points)
        for (PointF& p : side)
            p = all[k++];
}

void LLBlockTracker::ScaleOperationEnd()
{
    const RectF r = GetTrackerRect();
    const PointF c{r.left + r.width / 2, r.top + r.height / 2};
    // A centre within half a unit of the origin is left alone. An empty or flat envelope stops
    // here too, as its zero rectangle has its centre at the origin.
    if (std::fabs(c.x) <= 0.5f && std::fabs(c.y) <= 0.5f)
        return;
    for (auto& side : MakeImplForUpdating().points)
        for (PointF& p : side)
            p = PointF{p.x - c.x, p.y - c.y};
    // The points lost c, so the tracker is moved by c in return, turned by the rotation because
    // the points are stored unrotated. Without rotation, a centre of (10,4) shifts the points by
    // (-10,-4) and the tracker by (10,4).
    const PointF turned = rotation.Apply(c);
    Offset(turned.x, turned.y);
}

RectF LLBlockTracker::GetTrackerRect()
{
    if (m_impl->PointCount() == 0)
        return RectF{};
    float minX = kBoundsStart, minY = kBoundsStart, maxX = -kBoundsStart, maxY = -kBoundsStart;
    for (const auto& p : m_impl->AllPointsImpl()) {
        minX = std::min(minX, p.point->x);
        minY = std::min(minY, p.point->y);
        maxX = std::max(maxX, p.point->x);
        maxY = std::max(maxY, p.point->y);
    }
    const float w = maxX - minX, h = maxY - minY;
    // Written as negated comparisons, so a width or height that is not a number also gives the
    // empty rectangle. Two level sides at the same y have height 0 and end here.
    if (!(w > kFlatRect) || !(h > kFlatRect))
        return RectF{};
    return RectF{minX, minY, w, h};
}

void LLBlockTracker::ResetRotationPoint() { LLRotateTracker::ResetRotationPoint(); }

} // namespace LetterLib
