#include "Brushwise/Draw/BoundingBoxes.h"

#include "Maths/BezierSubdivision.h"
#include "Maths/PolygonMeasures.h"

#include <cmath>
#include <vector>

namespace QorSoftware::Brushwise {

void RectLTRB::Add(PointF p)
{
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
}

void RectLTRB::Add(const RectLTRB& box)
{
    Add(PointF{box.left, box.top});
    Add(PointF{box.right, box.bottom});
}

void RectLTRB::Grow(float by)
{
    left -= by;
    top -= by;
    right += by;
    bottom += by;
}

void GetCubicBezierBound(const float x[4], const float y[4], RectLTRB& out)
{
    float candidates[6] = {0.0f, 1.0f};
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
    out = RectLTRB{};
    for (int k = 0; k < count; ++k) {
        const float t = candidates[k], u = 1 - t;
        const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        out.Add(PointF{b0 * x[0] + b1 * x[1] + b2 * x[2] + b3 * x[3], b0 * y[0] + b1 * y[1] + b2 * y[2] + b3 * y[3]});
    }
}

namespace {

// Widens the box by one cubic; a cubic whose values stay well inside it on both axes
// cannot move it (the same box, bit for bit, as taking its bound in).
void AddCubicBezierBound(const float x[4], const float y[4], RectLTRB& box)
{
    if (Maths::CubicValuesStrictlyInside(x, box.left, box.right) && Maths::CubicValuesStrictlyInside(y, box.top, box.bottom))
        return;
    RectLTRB segment;
    GetCubicBezierBound(x, y, segment);
    box.Add(segment);
}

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

optional<RectF> GetBoundBoxT(const CQorBezierPath& path, bool withLine, const CMatrix3x3& m)
{
    // The sections straight from the points, each point mapped once: the same
    // arithmetic as the plain form below, without a list per section.
    if (path.curves.empty())
        return {};
    const CMatrix3x3 t = path.GetCTM() * m;
    RectLTRB box;
    std::vector<PointF> mapped;
    for (const auto& curve : path.curves) {
        const std::vector<PointF>& p = curve.points;
        if (p.size() < 5)
            continue;
        mapped.resize(p.size());
        for (std::size_t i = 1; i < p.size(); ++i)
            mapped[i] = t.Transform(p[i]);
        for (std::size_t k = 0; 3 * k + 4 < p.size(); ++k) {
            const PointF* q = &mapped[3 * k + 1];
            const float xs[4] = {q[0].x, q[1].x, q[2].x, q[3].x};
            const float ys[4] = {q[0].y, q[1].y, q[2].y, q[3].y};
            AddCubicBezierBound(xs, ys, box);
        }
    }
    return FinishBox(box, withLine, path.line, path.line.width);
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
        return GetBoundBoxT(*qorBezier, withLine, m);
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
