/*
 * Holds a curve as editable nodes with two handles each, and converts it from control points with
 * corner flags and back again. Reading in distributes a cubic chain over the triples and then
 * derives each node's type. Going back flattens the chain to a pixel line and fits control points
 * to it, carrying the corner positions through each stage. Edits change the triples in place, and
 * moves and type changes share UpdateControlPoint as the rule that ties one handle to the other.
 */
#include "Maths/BezierCurve.h"

#include "Maths/BezierChain.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace QorSoftware::Maths {

namespace {

PointF Add(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
PointF Sub(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
PointF Mul(PointF a, float s) { return {a.x * s, a.y * s}; }
// Reflects the handle through the point: (7, 9) through (10, 10) gives (13, 11).
PointF Mirror(PointF point, PointF handle) { return {2 * point.x - handle.x, 2 * point.y - handle.y}; }
float Length(PointF v) { return std::hypot(v.x, v.y); }
// Divides by the length, so callers have to rule out a zero vector first.
PointF Unit(PointF v)
{
    const float l = Length(v);
    return {v.x / l, v.y / l};
}

PointF& Member(PointTriple& t, EPointTripleIndex which)
{
    switch (which) {
    case EPointTripleIndex::Before:
        return t.before;
    case EPointTripleIndex::After:
        return t.after;
    default:
        return t.point;
    }
}

bool IsCurvedType(EPointTripleType t) { return t == EPointTripleType::Smooth || t == EPointTripleType::Symmetric; }

} // namespace

void UpdateControlPoint(PointTriple& triple, EPointTripleIndex target, optional<EPointTripleType> type)
{
    // A type passed in governs this calculation only and is not stored in the triple.
    const EPointTripleType t = type.value_or(triple.type);
    if (target != EPointTripleIndex::Before && target != EPointTripleIndex::After)
        return;
    if (!IsCurvedType(t))
        return;
    PointF& dst = Member(triple, target);
    const PointF src = target == EPointTripleIndex::Before ? triple.after : triple.before;
    if (t == EPointTripleType::Symmetric) {
        dst = Mirror(triple.point, src);
        return;
    }
    // A source handle lying on the node gives no direction, so the target stays where it is.
    if (src == triple.point)
        return;
    const PointF away = Sub(triple.point, src);
    // Turns the target to the side opposite the source while keeping its own distance from the
    // node. With the node at (0, 0), source (3, 4) and target (0, 10), the factor is 10 / 5 and
    // the target becomes (-6, -8).
    dst = Add(triple.point, Mul(away, Length(Sub(triple.point, dst)) / Length(away)));
}

CQorBezierCurve CQorBezierCurve::MakeFromQorCurve(const PointF* points, const int32_t* types, uint64_t count)
{
    if (points == nullptr || types == nullptr || count < 2 || count > UINT32_MAX)
        return {};
    const uint32_t n = uint32_t(count);
    // Chain point 3k is triple k's point, 3k + 1 its after and 3k - 1 its before; the
    // chain (3n - 2 points) goes straight into the triples.
    std::vector<PointTriple> t(n);
    const size_t length = 3 * size_t(n) - 2;
    size_t c = 0;
    // For n = 3 the chain has 7 points: 0, 3 and 6 are nodes, 1 and 4 the after handles of triples
    // 0 and 1, and 2 and 5 the before handles of triples 1 and 2.
    auto take = [&](PointF p) {
        if (c < length) {
            if (c % 3 == 0)
                t[c / 3].point = p;
            else if (c % 3 == 1)
                t[c / 3].after = p;
            else
                t[c / 3 + 1].before = p;
        }
        // Counts surplus points too, though they are not stored, so that a chain that is too long
        // is noticed as surely as one that is too short.
        ++c;
    };
    ForEachQorCurveToPolyCubicBezierPoint([points](uint32_t i) { return points[i]; },
                                          [types](uint32_t i) { return types[i] != 0; }, n, 0.6f, take);
    if (c != length)
        return {};
    // The open chain supplies no before handle for the first node. A corner gets it on the node
    // itself, a smooth node gets the mirror image of its after handle. The last node is completed
    // likewise with its after handle.
    if (types[0] != 0) {
        t[0].type = EPointTripleType::Corner;
        t[0].before = t[0].point;
    } else {
        t[0].type = EPointTripleType::Smooth;
        t[0].before = Mirror(t[0].point, t[0].after);
    }
    for (uint32_t k = 1; k + 1 < n; ++k) {
        PointTriple& p = t[k];
        // A handle that coincides with its node has no direction to keep in line, so such a node
        // counts as a corner even without the flag.
        if (types[k] != 0 || p.point == p.before || p.point == p.after)
            p.type = EPointTripleType::Corner;
        else if (2 * p.point.x == p.before.x + p.after.x && 2 * p.point.y == p.before.y + p.after.y)
            p.type = EPointTripleType::Symmetric;
        else
            p.type = EPointTripleType::Smooth;
    }
    PointTriple& last = t[n - 1];
    if (types[n - 1] != 0) {
        last.type = EPointTripleType::Corner;
        last.after = last.point;
    } else {
        last.type = EPointTripleType::Smooth;
        last.after = Mirror(last.point, last.before);
    }
    return CQorBezierCurve(std::move(t));
}

CQorBezierCurve CQorBezierCurve::MakeFromQorCurve(const PointI* points, const int32_t* types, uint64_t count)
{
    // The count is checked before the buffer is allocated; null types and counts below two are
    // left to the float overload.
    if (points == nullptr || count > UINT32_MAX)
        return {};
    std::vector<PointF> f(static_cast<size_t>(count));
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = PointF{float(points[i].x), float(points[i].y)};
    return MakeFromQorCurve(f.data(), types, count);
}

std::vector<PointF> CQorBezierCurve::GetPolyCubicBezierPointsF(bool closed, std::vector<uint64_t>* corners) const
{
    std::vector<PointF> chain;
    const size_t n = m_triples.size();
    if (n < 2)
        return chain;
    if (corners != nullptr)
        corners->clear();
    chain.reserve(3 * n + 1);
    for (size_t k = 0; k < n; ++k) {
        const PointTriple& t = m_triples[k];
        // The first node's before handle and the last node's after handle lie outside an open
        // curve and are left out, which gives 3n - 2 points.
        if (k > 0)
            chain.push_back(t.before);
        chain.push_back(t.point);
        if (corners != nullptr && t.type == EPointTripleType::Corner)
            corners->push_back(chain.size() - 1);
        if (k + 1 < n)
            chain.push_back(t.after);
    }
    // The closing segment uses just those two outer handles and then repeats the first node. Three
    // triples thus give 7 + 3 = 10 points, and the repeated node gets no corner entry of its own.
    if (closed)
        chain.insert(chain.end(), {m_triples.back().after, m_triples.front().before, m_triples.front().point});
    return chain;
}

std::vector<PointI> CQorBezierCurve::GetPolyCubicBezierPointsI(bool closed, std::vector<uint64_t>* corners) const
{
    std::vector<PointI> chain;
    if (m_triples.size() < 2)
        return chain;
    // Rounding neither adds nor drops points, so the corner positions found for the float chain
    // hold here as well.
    for (const PointF& p : GetPolyCubicBezierPointsF(closed, corners))
        chain.push_back(PointI{RoundHalfAwayFromZero(p.x), RoundHalfAwayFromZero(p.y)});
    return chain;
}

std::pair<std::vector<PointI>, std::vector<int32_t>> CQorBezierCurve::ConvertToQorCurve(bool closed) const
{
    std::pair<std::vector<PointI>, std::vector<int32_t>> result;
    std::vector<uint64_t> corners, positions;
    const std::vector<PointI> chain = GetPolyCubicBezierPointsI(closed, &corners);
    // Corners go in as chain indices and come back in positions as indices into the pixel line,
    // which is the form the fitting below works with.
    const std::vector<PointI> pixels =
        PolyBezierToPolyline(chain, true, closed, 0.25, InputOutputCornerIndices{&corners, &positions});
    if (pixels.empty())
        return result;
    std::vector<int> types;
    GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), result.first, types,
                                  ReduceControlPointsPrecision::Medium, &positions);
    result.second.assign(types.begin(), types.end());
    return result;
}

void CQorBezierCurve::Move(uint64_t index, EPointTripleIndex which, PointF p, optional<EPointTripleType> type)
{
    if (m_triples.empty())
        return;
    // An empty curve ignores the move for any index; only a curve with nodes reports a bad one.
    if (index >= m_triples.size())
        throw std::out_of_range("attempt to update a not-exist bezier curve node");
    PointTriple& t = m_triples[size_t(index)];
    switch (which) {
    case EPointTripleIndex::Before:
        t.before = p;
        // The moved handle has to be stored first, because the opposite one is computed from it.
        UpdateControlPoint(t, EPointTripleIndex::After, type);
        break;
    case EPointTripleIndex::After:
        t.after = p;
        UpdateControlPoint(t, EPointTripleIndex::Before, type);
        break;
    case EPointTripleIndex::Point:
        if (!(p == t.point)) {
            // Both handles shift by the node's own offset, so the shape around the node is kept
            // and the type plays no part.
            const PointF d = Sub(p, t.point);
            t.before = Add(t.before, d);
            t.point = Add(t.point, d);
            t.after = Add(t.after, d);
        }
        break;
    }
}

void CQorBezierCurve::MovePoint(uint64_t index, EPointTripleIndex which, PointF p) { Move(index, which, p, {}); }

// The given type decides only how the opposite handle follows; the node keeps its stored type.
void CQorBezierCurve::MovePointWithGivenType(uint64_t index, EPointTripleIndex which, PointF p,
                                             EPointTripleType type)
{
    Move(index, which, p, type);
}

bool CQorBezierCurve::InsertPoint(PointF p, EPointTripleType type)
{
    for (const PointTriple& t : m_triples)
        if (t.point == p)
            return false;
    const PointTriple fresh{type, p, p, p};
    // With fewer than two nodes there is no segment to search, so the node is appended with both
    // handles on it, whatever its type.
    if (m_triples.size() < 2) {
        m_triples.push_back(fresh);
        return true;
    }
    double best = DBL_MAX;
    optional<size_t> chosen;
    PointF v;
    // Looks for the flattened piece nearest to p over all segments and stops early once the
    // distance is exactly zero.
    for (size_t k = 0; k + 1 < m_triples.size() && best != 0.0; ++k) {
        const PointTriple &a = m_triples[k], &b = m_triples[k + 1];
        auto [q, w] = PolyBezierToPolylineAndVectors({a.point, a.after, b.before, b.point});
        // Unit directions make the factor 5 below an actual length. Zero vectors are passed over,
        // as dividing them would give NaN.
        for (PointF& d : w)
            if (!(d.x == 0 && d.y == 0))
                d = Unit(d);
        if (q.empty())
            continue;
        if (q.size() == 1) {
            const float d = Length(Sub(q[0], p));
            if (d < best) {
                best = d;
                v = w[0];
                chosen = k;
            }
            continue;
        }
        for (size_t j = 0; j + 1 < q.size() && best != 0.0; ++j) {
            const double ex = double(q[j + 1].x) - q[j].x, ey = double(q[j + 1].y) - q[j].y;
            const double len2 = ex * ex + ey * ey;
            // The position of p's projection along the piece, with values outside 0 to 1 held to
            // the nearer end below. For a piece from (0, 0) to (10, 0) and p = (4, 3), t is 0.4,
            // the foot is (4, 0) and the distance 3.
            const double t = len2 == 0 ? 0.0 : ((double(p.x) - q[j].x) * ex + (double(p.y) - q[j].y) * ey) / len2;
            double nx = q[j].x, ny = q[j].y;
            if (len2 != 0 && t >= 1) {
                nx = q[j + 1].x;
                ny = q[j + 1].y;
            } else if (len2 != 0 && t > 0) {
                nx = q[j].x + t * ex;
                ny = q[j].y + t * ey;
            }
            const double d = std::hypot(double(p.x) - nx, double(p.y) - ny);
            // The strict comparison keeps the earliest piece when several are equally near.
            if (d < best) {
                best = d;
                v = w[j];
                chosen = k;
            }
        }
    }
    PointTriple node = fresh;
    // No distance compared below the initial maximum, for instance because of NaN coordinates, so
    // the node goes to the end.
    if (!chosen) {
        m_triples.push_back(node);
        return true;
    }
    // Smooth and symmetric nodes get handles 5 units back and ahead along the curve's direction at
    // the nearest piece; a corner keeps both on p.
    if (type != EPointTripleType::Corner) {
        node.before = Sub(p, Mul(v, 5));
        node.after = Add(p, Mul(v, 5));
    }
    // Segment k runs from triple k to k + 1, so the new node belongs at k + 1. The neighbours'
    // handles are not changed.
    m_triples.insert(m_triples.begin() + std::ptrdiff_t(*chosen + 1), node);
    return true;
}

void CQorBezierCurve::ChangeType(uint64_t index, EPointTripleType type)
{
    const size_t n = m_triples.size();
    if (index >= n)
        throw std::out_of_range("attempt to change type of a not-exist bezier curve node");
    const size_t i = size_t(index);
    PointTriple& t = m_triples[i];
    // Setting the same type again leaves handles placed by hand untouched.
    if (t.type == type)
        return;
    t.type = type;
    // A lone node has no neighbours to take a direction from. If both handles lie on it they are
    // spread 10 units to either side horizontally; otherwise one is derived from the other.
    if (n == 1) {
        if (type == EPointTripleType::Corner)
            return;
        if (t.before == t.point) {
            if (t.after == t.point) {
                t.before.x -= 10;
                t.after.x += 10;
            } else {
                UpdateControlPoint(t, EPointTripleIndex::Before);
            }
        } else {
            UpdateControlPoint(t, EPointTripleIndex::After);
        }
        return;
    }
    if (type == EPointTripleType::Corner)
        return;
    if (!(t.before == t.point) && !(t.after == t.point)) {
        // The cross product of the two handle vectors, which is near zero when they lie on one
        // line through the node. Smooth then needs no change, and Symmetric only has to mirror the
        // before handle.
        const float c = (t.after.x - t.point.x) * (t.point.y - t.before.y) - (t.point.x - t.before.x) * (t.after.y - t.point.y);
        if (std::fabs(c) < 0.00001f) {
            if (type == EPointTripleType::Symmetric)
                UpdateControlPoint(t, EPointTripleIndex::After);
            return;
        }
    }
    if (i == 0) {
        // The after handle goes halfway to the next triple's before handle and the other is its
        // mirror image. For a node at (0, 0) and a neighbouring handle at (8, 4) they are (4, 2)
        // and (-4, -2). The last node is treated the same way from its other side.
        const PointF m = Mul(Add(t.point, m_triples[1].before), 0.5f);
        t.after = m;
        t.before = Mirror(t.point, m);
        return;
    }
    if (i == n - 1) {
        const PointF m = Mul(Add(m_triples[n - 2].after, t.point), 0.5f);
        t.before = m;
        t.after = Mirror(t.point, m);
        return;
    }
    PointF prev = m_triples[i - 1].after, next = m_triples[i + 1].before;
    // The direction comes from the facing handles of the two neighbours. If these coincide, the
    // neighbouring nodes replace them one at a time until the two points differ.
    if (prev == next)
        prev = m_triples[i - 1].point;
    if (prev == next)
        next = m_triples[i + 1].point;
    // Still no direction, and Unit would divide by zero, so the after handle is merely adjusted to
    // the before handle.
    if (prev == next) {
        UpdateControlPoint(t, EPointTripleIndex::After);
        return;
    }
    const PointF dir = Unit(Sub(next, prev));
    if (type == EPointTripleType::Smooth) {
        // Each handle is half as long as the distance to its own reference point. With prev (0,
        // 0), node (4, 3) and next (8, 0), both distances are 5 and the handles become (6.5, 3)
        // and (1.5, 3).
        t.after = Add(t.point, Mul(dir, 0.5f * Length(Sub(next, t.point))));
        t.before = Sub(t.point, Mul(dir, 0.5f * Length(Sub(prev, t.point))));
    } else {
        // Both handles share a quarter of the span between the reference points; for the same
        // numbers that is 2, giving (6, 3) and (2, 3).
        const float h = 0.25f * Length(Sub(next, prev));
        t.after = Add(t.point, Mul(dir, h));
        t.before = Sub(t.point, Mul(dir, h));
    }
}

bool CQorBezierCurve::operator==(const CQorBezierCurve& other) const
{
    if (m_triples.size() != other.m_triples.size())
        return false;
    // A NaN coordinate fails this test, so a curve containing one is not even equal to itself.
    auto near = [](PointF a, PointF b) { return std::fabs(a.x - b.x) < 0.00001f && std::fabs(a.y - b.y) < 0.00001f; };
    for (size_t i = 0; i < m_triples.size(); ++i) {
        const PointTriple &a = m_triples[i], &b = other.m_triples[i];
        if (a.type != b.type || !near(a.before, b.before) || !near(a.point, b.point) || !near(a.after, b.after))
            return false;
    }
    return true;
}

std::pair<PointF, PointF> DetermineQorBezierCurveInsertPositions(PointF p, const PointTriple& previous,
                                                                 const PointTriple& next, EPointTripleType type)
{
    if (!IsCurvedType(type))
        return {p, p};
    const PointF A = previous.point, B = next.point;
    const float dA = Length(Sub(A, p)), dB = Length(Sub(B, p));
    PointF toPrev = Sub(A, B), toNext = Sub(B, A);
    // Nodes that practically coincide define no chord, so a horizontal one is used in place of a
    // division by almost zero.
    if (std::fabs(toPrev.x) < 0.001f && std::fabs(toPrev.y) < 0.001f) {
        toPrev = {-1, 0};
        toNext = {1, 0};
    }
    // For nodes at (0, 0) and (150, 0) and p = (60, 0), the distances 60 and 90 give handles 20
    // and 30 long, at (40, 0) and (90, 0).
    if (type == EPointTripleType::Smooth)
        return {Add(p, Mul(Unit(toPrev), std::max(30.0f, dA) / 3)), Add(p, Mul(Unit(toNext), std::max(30.0f, dB) / 3))};
    // Symmetric takes the shorter of the two lengths for both handles, 20 in that example, so the
    // after handle ends at (80, 0).
    const float L = std::min(std::max(30.0f, dA), std::max(30.0f, dB)) / 3;
    return {Add(p, Mul(Unit(toPrev), L)), Add(p, Mul(Unit(toNext), L))};
}

} // namespace QorSoftware::Maths
