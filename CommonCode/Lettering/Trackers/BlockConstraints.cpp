#include "Lettering/Trackers/BlockConstraints.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

namespace {

// Axes closer than this to the reference keep their scale.
constexpr float kFlatAxis = 0.01f;
// The share of a side's spread a point beyond its ends may take.
constexpr float kSpreadLimit = 10.0f;

PointF Add(PointF a, PointF b) { return PointF{a.x + b.x, a.y + b.y}; }
PointF Sub(PointF a, PointF b) { return PointF{a.x - b.x, a.y - b.y}; }

// The dragged point and, for a corner, its corner number.
struct Dragged {
    PointF* point = nullptr;
    int side = 0;
    std::optional<int> corner;
};

std::optional<Dragged> FindDragged(BlockTrackerImpl& store, LLAnchor anchor)
{
    // Corners have partners only while both sides hold points.
    if (anchor.Value() != BlockPoint || !store.HasBothSides())
        return std::nullopt;
    for (const auto& p : store.AllPointsImpl())
        if (p.index == anchor.Extra())
            return Dragged{p.point, int(p.side), CornerOf(p)};
    return std::nullopt;
}

PointF& CornerPoint(BlockTrackerImpl& store, int corner)
{
    std::vector<PointF>& side = store.points[std::size_t(corner / 2)];
    return corner % 2 == 0 ? side.front() : side.back();
}

int Diagonal(int corner) { return 3 - corner; }
int Vertical(int corner) { return corner ^ 2; }
int OtherEnd(int corner) { return corner ^ 1; }

bool Finish(BlockTrackerImpl& store, const BlockValidator& validator)
{
    if (store.constraints.evenDistribution)
        ForceEvenDistribution(store, std::nullopt);
    return validator(store);
}

// An inner point, in every constraint, moves alone.
bool MoveInner(PointF target, BlockTrackerImpl& store, const Dragged& d, const BlockValidator& validator)
{
    *d.point = target;
    return Finish(store, validator);
}

} // namespace

bool MovePoint_Size(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool second,
                    const BlockValidator& validator)
{
    const auto d = FindDragged(store, anchor);
    if (!d)
        return false;
    if (!d->corner)
        return MoveInner(target, store, *d, validator);
    const PointF p = *d->point;
    const PointF q = CornerPoint(store, Diagonal(*d->corner));
    const PointF r = second ? PointF{0.5f * p.x + 0.5f * q.x, 0.5f * p.y + 0.5f * q.y} : q;
    PointF s{1.0f, 1.0f};
    if (std::fabs(p.x - r.x) >= kFlatAxis)
        s.x = (target.x - r.x) / (p.x - r.x);
    if (std::fabs(p.y - r.y) >= kFlatAxis)
        s.y = (target.y - r.y) / (p.y - r.y);
    if (first)
        s.x = s.y = std::fabs(s.x) < std::fabs(s.y) ? s.x : s.y;
    for (auto& side : store.points)
        for (PointF& pt : side)
            pt = PointF{(pt.x - r.x) * s.x + r.x, (pt.y - r.y) * s.y + r.y};
    return Finish(store, validator);
}

bool MovePoint_Pennant(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool,
                       const BlockValidator& validator)
{
    const auto d = FindDragged(store, anchor);
    if (!d)
        return false;
    if (!d->corner)
        return MoveInner(target, store, *d, validator);
    const PointF delta = Sub(target, *d->point);
    *d->point = target;
    PointF& v = CornerPoint(store, Vertical(*d->corner));
    v.x += delta.x;
    v.y += first ? delta.y : -delta.y;
    return Finish(store, validator);
}

bool MovePoint_Perspective(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool,
                           const BlockValidator& validator)
{
    const auto d = FindDragged(store, anchor);
    if (!d)
        return false;
    if (!d->corner)
        return MoveInner(target, store, *d, validator);
    const PointF p0 = *d->point;
    const float x0 = CornerPoint(store, OtherEnd(*d->corner)).x;
    const PointF delta = Sub(target, p0);
    *d->point = target;
    const PointF offset{first ? delta.x : -delta.x, delta.y};
    const PointF spread = Sub(delta, offset);
    for (PointF& q : store.points[std::size_t(d->side)]) {
        if (&q == d->point)
            continue;
        if (p0.x == x0) {
            q = Add(q, offset);
            continue;
        }
        const float t = std::clamp((q.x - x0) / (p0.x - x0), -kSpreadLimit, kSpreadLimit);
        q = PointF{q.x + offset.x + t * spread.x, q.y + offset.y + t * spread.y};
    }
    return Finish(store, validator);
}

bool MovePoint_Italic(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool,
                      const BlockValidator& validator)
{
    return MovePoint_Perspective(target, store, anchor, !first, false, validator);
}

bool MovePoint_Free(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool second,
                    const BlockValidator& validator)
{
    const auto d = FindDragged(store, anchor);
    if (!d)
        return false;
    if ((first || second) && d->corner)
        return MovePoint_Size(target, store, anchor, first, second, validator);
    return MoveInner(target, store, *d, validator);
}

bool MovePoint(EBlockConstraint kind, PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first,
               bool second, const BlockValidator& validator)
{
    switch (kind) {
    case EBlockConstraint::size:
        return MovePoint_Size(target, store, anchor, first, second, validator);
    case EBlockConstraint::pennant:
        return MovePoint_Pennant(target, store, anchor, first, false, validator);
    case EBlockConstraint::perspective:
        return MovePoint_Perspective(target, store, anchor, first, false, validator);
    case EBlockConstraint::italic:
        return MovePoint_Perspective(target, store, anchor, !first, false, validator);
    case EBlockConstraint::free:
        return MovePoint_Free(target, store, anchor, first, second, validator);
    }
    return false;
}

void ForceEvenDistribution(BlockTrackerImpl& store, std::optional<int32_t> side)
{
    if (!side) {
        ForceEvenDistribution(store, 0);
        ForceEvenDistribution(store, 1);
        return;
    }
    if (*side != 0 && *side != 1)
        return;
    std::vector<PointF>& points = store.points[std::size_t(*side)];
    const std::size_t n = points.size();
    if (n < 3)
        return;
    const float x0 = points.front().x, xn = points.back().x;
    for (std::size_t i = 1; i + 1 < n; ++i)
        points[i].x = float(i) / float(n - 1) * (xn - x0) + x0;
}

} // namespace LetterLib
