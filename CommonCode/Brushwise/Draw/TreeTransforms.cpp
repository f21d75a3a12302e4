#include "Brushwise/Draw/TreeTransforms.h"

#include "Brushwise/Draw/PathBase.h"

#include <cmath>
#include <vector>

namespace QorSoftware::Brushwise {

namespace {

// The affine inverse; empty for a determinant of 0 or NaN.
optional<Maths::CMatrix3x3> AffineInverseOfNode(const Maths::CMatrix3x3& c)
{
    const float a = c.m[0][0], b = c.m[0][1], cx = c.m[0][2];
    const float d = c.m[1][0], e = c.m[1][1], f = c.m[1][2];
    const float det = a * e - b * d;
    if (det == 0.0f || std::isnan(det))
        return {};
    Maths::CMatrix3x3 inv;
    inv.m[0][0] = e / det;
    inv.m[0][1] = -b / det;
    inv.m[0][2] = (b * f - e * cx) / det;
    inv.m[1][0] = -d / det;
    inv.m[1][1] = a / det;
    inv.m[1][2] = (d * cx - a * f) / det;
    return inv;
}

template <class States>
bool MapCurvePoints(CNode& node, const Maths::CMatrix3x3& local)
{
    auto* path = dynamic_cast<CPathBaseT<States>*>(&node);
    if (!path)
        return false;
    // Mapping through the mutable list runs its hook, which drops the cached box.
    for (CCurve<States>& curve : path->curves)
        for (PointF& p : curve.points)
            p = local.Transform(p);
    return true;
}

bool AllFinite(const Maths::CMatrix3x3& m)
{
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

} // namespace

optional<CMatrix3x3> FiniteAffineInverse(const CMatrix3x3& m)
{
    if (!AllFinite(m))
        return {};
    optional<CMatrix3x3> inverse = AffineInverseOfNode(m);
    if (!inverse || !AllFinite(*inverse))
        return {};
    return inverse;
}

void ApplyMatrix(CNode& node, const CMatrix3x3& m)
{
    const CMatrix3x3 p = node.GetPTM();
    const optional<CMatrix3x3> inverse = FiniteAffineInverse(p);
    if (!inverse)
        return;
    node.SetTransform(*inverse * m * p * node.GetTransform());
    CNode::IncrementChangeIDDeep(node, true);
}

bool Scale(CNode& root, bool selectedOnly, float sx, float sy)
{
    if (selectedOnly)
        return false;
    std::vector<CNode*> targets;
    for (const CNode& node : NodeRangeC(root))
        if (node.IsPathNode())
            targets.push_back(const_cast<CNode*>(&node));
    Maths::CMatrix3x3 w;
    w.m[0][0] = sx;
    w.m[1][1] = sy;
    bool changed = false;
    for (CNode* node : targets) {
        const Maths::CMatrix3x3 ctm = node->GetCTM();
        const optional<Maths::CMatrix3x3> inverse = AffineInverseOfNode(ctm);
        if (!inverse)
            continue;
        const Maths::CMatrix3x3 local = *inverse * w * ctm;
        changed |= MapCurvePoints<StatesBezierPoint>(*node, local) || MapCurvePoints<StatesCornerNonCorner>(*node, local);
    }
    return changed;
}

} // namespace QorSoftware::Brushwise
