#include "Brushwise/Draw/BoundingBoxes.h"

#include "Maths/BezierSubdivision.h"
#include "Fundamentals/Simd.h"
#include "Maths/PolygonMeasures.h"

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

namespace QorSoftware::Brushwise {

void RectLTRB::Grow(float by)
{
    left -= by;
    top -= by;
    right += by;
    bottom += by;
}

namespace {

// Step 1 and 2 of the exact box: t = 0, t = 1 and the derivative roots of both axes
// strictly inside (0, 1).
int CubicBoundCandidates(const float x[4], const float y[4], float candidates[6])
{
    candidates[0] = 0.0f;
    candidates[1] = 1.0f;
    int count = 2;
    for (const float* p : {x, y}) {
        const float a = 3 * (-p[0] + 3 * p[1] - 3 * p[2] + p[3]);
        const float b = 6 * (p[0] - 2 * p[1] + p[2]);
        const float c = 3 * (p[1] - p[0]);
        const float disc = b * b - 4 * a * c;
        if (!(disc >= 0))
            continue;
        float roots[2];
        int n = 0;
        if (a != 0) {
            const float r = std::sqrt(disc);
            roots[n++] = (-b + r) / (2 * a);
            roots[n++] = (-b - r) / (2 * a);
        } else if (b != 0) {
            roots[n++] = -c / b;
        }
        for (int k = 0; k < n; ++k)
            if (roots[k] > 0 && roots[k] < 1)
                candidates[count++] = roots[k];
    }
    return count;
}

inline PointF CubicAt(const float x[4], const float y[4], float t)
{
    const float u = 1 - t;
    const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * x[0] + b1 * x[1] + b2 * x[2] + b3 * x[3], b0 * y[0] + b1 * y[1] + b2 * y[2] + b3 * y[3]};
}

} // namespace

void GetCubicBezierBound(const float x[4], const float y[4], RectLTRB& out)
{
    float candidates[6];
    const int count = CubicBoundCandidates(x, y, candidates);
    out = RectLTRB{};
    for (int k = 0; k < count; ++k)
        out.Add(CubicAt(x, y, candidates[k]));
}

namespace {

// Widens the box by one cubic, bit for bit as taking its bound in (GetCubicBezierBound,
// then both corners). An axis whose control values stay well inside the box cannot move
// it and is not evaluated. Without NaN among the values the running minimum and maximum
// equal those of the two steps (ties keep the first value either way); a NaN value, which
// the two steps let move the opposite bound, takes the two steps.
void AddCubicBezierBound(const float x[4], const float y[4], RectLTRB& box)
{
    const bool xInside = Maths::CubicValuesStrictlyInside(x, box.left, box.right);
    const bool yInside = Maths::CubicValuesStrictlyInside(y, box.top, box.bottom);
    if (xInside && yInside)
        return;
    float candidates[6];
    const int count = CubicBoundCandidates(x, y, candidates);
    PointF values[6];
    bool nan = false;
    for (int k = 0; k < count; ++k) {
        values[k] = CubicAt(x, y, candidates[k]);
        nan |= std::isnan(values[k].x) || std::isnan(values[k].y);
    }
    if (nan) {
        RectLTRB segment;
        for (int k = 0; k < count; ++k)
            segment.Add(values[k]);
        box.Add(segment);
        return;
    }
    if (!xInside)
        for (int k = 0; k < count; ++k) {
            box.left = std::min(box.left, values[k].x);
            box.right = std::max(box.right, values[k].x);
        }
    if (!yInside)
        for (int k = 0; k < count; ++k) {
            box.top = std::min(box.top, values[k].y);
            box.bottom = std::max(box.bottom, values[k].y);
        }
}

#if QOR_SSE2
inline float Lane(__m128 v, int s)
{
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[s];
}

// bound = the sequential fold of std::min (std::max) over the values of sections 0..3
// in order, each section's six candidates in order.
template <class Before>
[[gnu::always_inline]] inline void FoldFour(const __m128 values[6], float& bound, Before before)
{
    constexpr bool low = std::is_same_v<Before, std::less<float>>;
    auto pick = [](__m128 a, __m128 b) { return low ? _mm_min_ps(a, b) : _mm_max_ps(a, b); };
    __m128 m = values[0];
    for (int k = 1; k < 6; ++k)
        m = pick(m, values[k]);
    m = pick(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = pick(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    const float best = _mm_cvtss_f32(m);
    if (best != 0) {
        if (before(best, bound))
            bound = best;
        return;
    }
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 6; ++k) {
            const float v = Lane(values[k], s);
            if (before(v, bound))
                bound = v;
        }
}
#endif

#if QOR_SSE2
// Four consecutive sections of a triple chain at once (section k runs from q[3k] to
// q[3k + 3]): the candidates and their values with the scalar operations in their
// order, then taken into the box section by section as AddCubicBezierBound does. A
// candidate that does not exist is +inf for the minima and -inf for the maxima, which
// leave a bound as skipping it would. A section with a value that is not finite takes
// the scalar form.
void AddFourCubicBezierBoundsSse2(const PointF* q, const CMatrix3x3& m, RectLTRB& box)
{
    // The points mapped as CMatrix3x3::Transform maps them.
    const __m128 ma = _mm_set1_ps(m.m[0][0]), mb = _mm_set1_ps(m.m[0][1]), mc = _mm_set1_ps(m.m[0][2]),
                 md = _mm_set1_ps(m.m[1][0]), me = _mm_set1_ps(m.m[1][1]), mf = _mm_set1_ps(m.m[1][2]);
    __m128 x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        const __m128 px = _mm_setr_ps(q[i].x, q[3 + i].x, q[6 + i].x, q[9 + i].x);
        const __m128 py = _mm_setr_ps(q[i].y, q[3 + i].y, q[6 + i].y, q[9 + i].y);
        x[i] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ma, px), _mm_mul_ps(mb, py)), mc);
        y[i] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(md, px), _mm_mul_ps(me, py)), mf);
    }
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f),
                 three = _mm_set1_ps(3.0f), four = _mm_set1_ps(4.0f), six = _mm_set1_ps(6.0f),
                 sign = _mm_set1_ps(-0.0f);
    __m128 finite = _mm_cmpeq_ps(zero, zero);
    for (int i = 0; i < 4; ++i) {
        finite = _mm_and_ps(finite, _mm_cmpeq_ps(_mm_sub_ps(x[i], x[i]), zero));
        finite = _mm_and_ps(finite, _mm_cmpeq_ps(_mm_sub_ps(y[i], y[i]), zero));
    }
    // Slots 0 and 1: t = 0 and t = 1; 2 and 3 the x roots, 4 and 5 the y roots.
    __m128 t[6], valid[6];
    t[0] = zero;
    t[1] = one;
    valid[0] = valid[1] = finite;
    for (int axis = 0; axis < 2; ++axis) {
        const __m128* p = axis == 0 ? x : y;
        const __m128 a = _mm_mul_ps(
            three, _mm_add_ps(_mm_sub_ps(_mm_add_ps(_mm_xor_ps(p[0], sign), _mm_mul_ps(three, p[1])),
                                         _mm_mul_ps(three, p[2])),
                              p[3]));
        const __m128 b = _mm_mul_ps(six, _mm_add_ps(_mm_sub_ps(p[0], _mm_mul_ps(two, p[1])), p[2]));
        const __m128 c = _mm_mul_ps(three, _mm_sub_ps(p[1], p[0]));
        const __m128 disc = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(_mm_mul_ps(four, a), c));
        const __m128 hasRoots = _mm_cmpge_ps(disc, zero);
        const __m128 aNonZero = _mm_cmpneq_ps(a, zero);
        const __m128 bNonZero = _mm_cmpneq_ps(b, zero);
        const __m128 r = _mm_sqrt_ps(_mm_max_ps(disc, zero));
        const __m128 minusB = _mm_xor_ps(b, sign);
        const __m128 twoA = _mm_mul_ps(two, a);
        const __m128 r1 = _mm_div_ps(_mm_add_ps(minusB, r), twoA);
        const __m128 r2 = _mm_div_ps(_mm_sub_ps(minusB, r), twoA);
        const __m128 linear = _mm_div_ps(_mm_xor_ps(c, sign), b);
        const __m128 first = _mm_or_ps(_mm_and_ps(aNonZero, r1), _mm_andnot_ps(aNonZero, linear));
        const __m128 firstExists = _mm_and_ps(hasRoots, _mm_or_ps(aNonZero, bNonZero));
        const __m128 secondExists = _mm_and_ps(hasRoots, aNonZero);
        t[2 + 2 * axis] = first;
        t[3 + 2 * axis] = r2;
        valid[2 + 2 * axis] = _mm_and_ps(_mm_and_ps(finite, firstExists),
                                         _mm_and_ps(_mm_cmpgt_ps(first, zero), _mm_cmplt_ps(first, one)));
        valid[3 + 2 * axis] = _mm_and_ps(_mm_and_ps(finite, secondExists),
                                         _mm_and_ps(_mm_cmpgt_ps(r2, zero), _mm_cmplt_ps(r2, one)));
    }
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity()), minusInf = _mm_xor_ps(inf, sign);
    __m128 lowX[6], highX[6], lowY[6], highY[6];
    for (int k = 0; k < 6; ++k) {
        const __m128 u = _mm_sub_ps(one, t[k]);
        const __m128 threeU = _mm_mul_ps(three, u);
        const __m128 b0 = _mm_mul_ps(_mm_mul_ps(u, u), u);
        const __m128 b1 = _mm_mul_ps(_mm_mul_ps(threeU, u), t[k]);
        const __m128 b2 = _mm_mul_ps(_mm_mul_ps(threeU, t[k]), t[k]);
        const __m128 b3 = _mm_mul_ps(_mm_mul_ps(t[k], t[k]), t[k]);
        const __m128 vx = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0, x[0]), _mm_mul_ps(b1, x[1])), _mm_mul_ps(b2, x[2])),
            _mm_mul_ps(b3, x[3]));
        const __m128 vy = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0, y[0]), _mm_mul_ps(b1, y[1])), _mm_mul_ps(b2, y[2])),
            _mm_mul_ps(b3, y[3]));
        lowX[k] = _mm_or_ps(_mm_and_ps(valid[k], vx), _mm_andnot_ps(valid[k], inf));
        highX[k] = _mm_or_ps(_mm_and_ps(valid[k], vx), _mm_andnot_ps(valid[k], minusInf));
        lowY[k] = _mm_or_ps(_mm_and_ps(valid[k], vy), _mm_andnot_ps(valid[k], inf));
        highY[k] = _mm_or_ps(_mm_and_ps(valid[k], vy), _mm_andnot_ps(valid[k], minusInf));
    }
    if (_mm_movemask_ps(finite) == 0xF) {
        // Without NaN a fold of minima answers the first value equal to the least, and
        // equal values other than zero have the same bits: any order gives the fold's
        // answer unless the least is a zero, whose sign the order decides.
        FoldFour(lowX, box.left, std::less<float>());
        FoldFour(highX, box.right, std::greater<float>());
        FoldFour(lowY, box.top, std::less<float>());
        FoldFour(highY, box.bottom, std::greater<float>());
        return;
    }
    for (int s = 0; s < 4; ++s) {
        const float xs[4] = {Lane(x[0], s), Lane(x[1], s), Lane(x[2], s), Lane(x[3], s)};
        const float ys[4] = {Lane(y[0], s), Lane(y[1], s), Lane(y[2], s), Lane(y[3], s)};
        AddCubicBezierBound(xs, ys, box);
    }
}
#endif

RectF FinishBox(RectLTRB box, bool withLine, const LineProperties& line, float lineWidth)
{
    if (withLine && line.enabled && box.IsValid())
        box.Grow(lineWidth / 2);
    return box.ToRectF();
}

// The pieces of every curve mapped by T: exact boxes of the cubics, the straight
// pieces' points.
template <class Path, class Split>
optional<RectF> BoxOfPieces(const Path& path, bool withLine, const CMatrix3x3& m, Split&& split)
{
    if (path.curves.empty())
        return {};
    const CMatrix3x3 t = path.GetCTM() * m;
    RectLTRB box;
    for (const auto& curve : path.curves)
        for (const CurveSection& piece : split(curve)) {
            const std::vector<PointF>& q = piece.first;
            if (piece.second == PathCurveCubic) {
                for (std::size_t j = 0; j + 3 < q.size(); j += 3) {
                    float xs[4], ys[4];
                    for (int k = 0; k < 4; ++k) {
                        const PointF p = t.Transform(q[j + k]);
                        xs[k] = p.x;
                        ys[k] = p.y;
                    }
                    RectLTRB segment;
                    GetCubicBezierBound(xs, ys, segment);
                    box.Add(segment);
                }
            } else if (piece.second == PathCurveLine) {
                for (const PointF& p : q)
                    box.Add(t.Transform(p));
            }
        }
    return FinishBox(box, withLine, path.line, path.line.width);
}

} // namespace

namespace {

// The corner/non-corner box with the chain built in scratch, which the tree boxes keep
// from path to path.
optional<RectF> BoxOfCornerPath(const CPathBaseT<StatesCornerNonCorner>& path, bool withLine, const CMatrix3x3& m,
                                std::vector<PointF>& chain)
{
    if (path.curves.empty())
        return {};
    const CMatrix3x3 t = path.GetCTM() * m;
    const auto behaviour =
        dynamic_cast<const CCardinalPath*>(&path) ? Maths::OpenEnds : Maths::WrapAroundIfEndsMeet;
    RectLTRB box;
    for (const auto& curve : path.curves) {
        chain.clear();
        AppendCornerCurvePolyCubicBezier(curve, behaviour, chain);
        // An empty chain has no box (the bounds of no points would be a point at 0, 0).
        if (chain.empty())
            continue;
        for (PointF& p : chain)
            p = t.Transform(p);
        const RectF r = Maths::BoundsOfPolyCubicBezier(chain.data(), static_cast<std::uint32_t>(chain.size()));
        if (r.width >= -0.0001f && r.height >= -0.0001f) {
            box.Add(PointF{r.left, r.top});
            box.Add(PointF{r.left + r.width, r.top + r.height});
        }
    }
    const LineProperties& line = path.line;
    const float lineWidth = line.style == 5 && line.extension ? line.extension->GetEffectiveLineWidth() : line.width;
    RectF result = FinishBox(box, withLine, line, lineWidth);
    const FillProperties& fill = path.fill;
    if (fill.kind == 3 && fill.extension && fill.extension->GetType() == 4) {
        const float margin = fill.extension->GetAdditionalFillMargin();
        if (margin != 0)
            result = {result.left - margin, result.top - margin, result.width + 2 * margin, result.height + 2 * margin};
    }
    return result;
}

} // namespace

optional<RectF> GetBoundBoxT(const CPathBaseT<StatesCornerNonCorner>& path, bool withLine, const CMatrix3x3& m)
{
    std::vector<PointF> chain;
    return BoxOfCornerPath(path, withLine, m, chain);
}

optional<RectF> GetBoundBoxT(const CBezierPath& path, bool withLine, const CMatrix3x3& m)
{
    // The pieces in the order of the plain form below, without their lists.
    if (path.curves.empty())
        return {};
    const CMatrix3x3 t = path.GetCTM() * m;
    RectLTRB box;
    for (const auto& curve : path.curves)
        ForEachCornerNonCornerPiece(
            curve,
            [&](PointF a, PointF b) {
                box.Add(t.Transform(a));
                box.Add(t.Transform(b));
            },
            [&](const PointF* q) {
                float xs[4], ys[4];
                for (int k = 0; k < 4; ++k) {
                    const PointF p = t.Transform(q[k]);
                    xs[k] = p.x;
                    ys[k] = p.y;
                }
                AddCubicBezierBound(xs, ys, box);
            });
    return FinishBox(box, withLine, path.line, path.line.width);
}

optional<RectF> GetBoundBoxTPlain(const CBezierPath& path, bool withLine, const CMatrix3x3& m)
{
    return BoxOfPieces(path, withLine, m, [](const auto& curve) { return SplitUpCornerNonCornerCurve(curve); });
}

namespace {

// The sections straight from the points: the same arithmetic as the plain form, without
// a list per section.
optional<RectF> BoxOfTriplePath(const CQorBezierPath& path, bool withLine, const CMatrix3x3& m)
{
    if (path.curves.empty())
        return {};
    const CMatrix3x3 t = path.GetCTM() * m;
    RectLTRB box;
    for (const auto& curve : path.curves) {
        const std::vector<PointF>& p = curve.points;
        if (p.size() < 5)
            continue;
        std::size_t k = 0;
#if QOR_SSE2
        if (Simd::VectorKernels())
            for (; 3 * (k + 3) + 4 < p.size(); k += 4)
                AddFourCubicBezierBoundsSse2(&p[3 * k + 1], t, box);
#endif
        for (; 3 * k + 4 < p.size(); ++k) {
            const PointF* q = &p[3 * k + 1];
            float xs[4], ys[4];
            for (int i = 0; i < 4; ++i) {
                const PointF mapped = t.Transform(q[i]);
                xs[i] = mapped.x;
                ys[i] = mapped.y;
            }
            AddCubicBezierBound(xs, ys, box);
        }
    }
    return FinishBox(box, withLine, path.line, path.line.width);
}

} // namespace

optional<RectF> GetBoundBoxT(const CQorBezierPath& path, bool withLine, const CMatrix3x3& m)
{
    return BoxOfTriplePath(path, withLine, m);
}

optional<RectF> GetBoundBoxTPlain(const CQorBezierPath& path, bool withLine, const CMatrix3x3& m)
{
    return BoxOfPieces(path, withLine, m, [](const auto& curve) { return SplitUpBezierPointCurve(curve); });
}

namespace {

optional<RectF> BoxOfNode(const CNode& node, bool withLine, const CMatrix3x3& m, std::vector<PointF>& scratch)
{
    if (const auto* cardinal = dynamic_cast<const CCardinalPath*>(&node))
        return BoxOfCornerPath(*cardinal, withLine, m, scratch);
    if (const auto* curve = dynamic_cast<const CQorCurvePath*>(&node))
        return BoxOfCornerPath(*curve, withLine, m, scratch);
    if (const auto* bezier = dynamic_cast<const CBezierPath*>(&node))
        return GetBoundBoxT(*bezier, withLine, m);
    if (const auto* qorBezier = dynamic_cast<const CQorBezierPath*>(&node))
        return BoxOfTriplePath(*qorBezier, withLine, m);
    return {};
}

} // namespace

optional<RectF> GetBoundBox(const CNode& node, bool withLine, const CMatrix3x3& m)
{
    std::vector<PointF> scratch;
    return BoxOfNode(node, withLine, m, scratch);
}

void UpdateBBox::update(const CNode& node)
{
    const optional<RectF> r = BoxOfNode(node, includeLineWidth, *matrix, scratch);
    // A path whose curves gave nothing answers the empty box: its corners would span
    // the whole float range.
    if (!r || !(r->width >= 0 && r->height >= 0))
        return;
    const PointF corners[4] = {{r->left, r->top},
                               {r->left + r->width, r->top},
                               {r->left + r->width, r->top + r->height},
                               {r->left, r->top + r->height}};
    // A corner replaces a bound it equals; NaN corners replace nothing.
    for (const PointF& c : corners) {
        if (c.x <= box->left)
            box->left = c.x;
        if (c.y <= box->top)
            box->top = c.y;
        if (c.x >= box->right)
            box->right = c.x;
        if (c.y >= box->bottom)
            box->bottom = c.y;
    }
}

RectF GetBBoxRecurse(const CNode& node, bool includeLineWidths, const CMatrix3x3& transform)
{
    RectLTRB box;
    UpdateBBox updater(box, includeLineWidths, &transform);
    for (const CNode& n : NodeRangeC(node))
        if (n.IsPathNode())
            updater.update(n);
    return box.ToRectF();
}

optional<RectF> GetBBoxRecurseOfSelecteds(const CNode& node, bool includeLineWidths)
{
    RectLTRB box;
    UpdateBBox updater(box, includeLineWidths);
    bool any = false;
    for (const CNode& n : NodeRangeC(node))
        if (n.IsPathNode() && (n.GetFlags() & kDrawNodeSelected) != 0) {
            updater.update(n);
            any = true;
        }
    if (!any)
        return {};
    return box.ToRectF();
}

optional<RectF> GetBoundBoxOfGroupDirectPathNodesOnly(const CNode& node, bool includeLineWidths)
{
    RectLTRB box;
    UpdateBBox updater(box, includeLineWidths);
    for (const auto& child : node.Children())
        if (child->IsPathNode())
            updater.update(*child);
    if (!box.IsValid())
        return {};
    return box.ToRectF();
}

} // namespace QorSoftware::Brushwise
