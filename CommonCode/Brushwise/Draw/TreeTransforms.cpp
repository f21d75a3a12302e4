#include "Brushwise/Draw/TreeTransforms.h"

#include "Brushwise/Draw/PathBase.h"

#include <cmath>
#include <string_view>
#include <typeinfo>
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

namespace {

// Bakes w (document coordinates) into the points of every target path: each path's
// points move by inverse(C) w C for its C = GetCTM. Paths under a transform that
// cannot be inverted are skipped.
bool BakeIntoPaths(CNode& root, bool selectedOnly, const Maths::CMatrix3x3& w)
{
    std::vector<CNode*> targets;
    for (CNode& node : NodeRange(root))
        if (node.IsPathNode() && (!selectedOnly || (node.GetFlags() & kDrawNodeSelected) != 0))
            targets.push_back(&node);
    bool changed = false;
    for (CNode* node : targets) {
        const Maths::CMatrix3x3 ctm = node->GetCTM();
        const optional<Maths::CMatrix3x3> inverse = FiniteAffineInverse(ctm);
        if (!inverse)
            continue;
        const Maths::CMatrix3x3 local = *inverse * w * ctm;
        if (MapCurvePoints<StatesBezierPoint>(*node, local) || MapCurvePoints<StatesCornerNonCorner>(*node, local)) {
            CNode::IncrementChangeIDDeep(*node, true);
            changed = true;
        }
    }
    return changed;
}

} // namespace

bool Scale(CNode& root, bool selectedOnly, float sx, float sy)
{
    Maths::CMatrix3x3 w;
    w.m[0][0] = sx;
    w.m[1][1] = sy;
    return BakeIntoPaths(root, selectedOnly, w);
}

bool FlipAboutLine(CNode& root, bool selectedOnly, PointF p0, PointF p1)
{
    constexpr float kLeastLineLength = 0.001f;
    if (!(std::hypot(p1.x - p0.x, p1.y - p0.y) >= kLeastLineLength))
        return false;
    const double alpha = std::atan2(double(p1.y - p0.y), double(p1.x - p0.x));
    const double c2 = std::cos(2 * alpha), s2 = std::sin(2 * alpha);
    const double x0 = p0.x, y0 = p0.y;
    Maths::CMatrix3x3 w;
    w.m[0][0] = float(c2);
    w.m[0][1] = float(s2);
    w.m[0][2] = float(x0 - c2 * x0 - s2 * y0);
    w.m[1][0] = float(s2);
    w.m[1][1] = float(-c2);
    w.m[1][2] = float(y0 - s2 * x0 + c2 * y0);
    return BakeIntoPaths(root, selectedOnly, w);
}

unsigned CleanseGroupsPlain(CNode& root, ECleanseGroups mode)
{
    unsigned passes = 0;
    while (passes < kMaxCleansePasses) {
        bool changed = false;
        for (CNode& node : NodeRange(root)) {
            if (std::string_view(node.GetTypeName()) == "Root")
                continue;
            auto* group = dynamic_cast<CGroup*>(&node);
            if (!group)
                continue;
            const std::size_t n = group->ChildCount();
            if (n == 1) {
                CNode* parent = group->GetParent();
                // Without a group parent Ungroup moves nothing: passed over, not retried.
                if (!dynamic_cast<CGroupBase*>(parent))
                    continue;
                group->Ungroup();
                CNode::IncrementChangeIDDeep(*parent, true);
                changed = true;
                break;
            }
            if (n == 0 && mode == ECleanseGroups::RemoveEmptyGroups) {
                auto* parent = dynamic_cast<CGroupBase*>(group->GetParent());
                if (!parent)
                    continue;
                parent->ChildRemove(group);
                CNode::IncrementChangeIDDeep(*parent, true);
                changed = true;
                break;
            }
        }
        if (!changed)
            break;
        ++passes;
    }
    return passes;
}

unsigned CleanseGroups(CNode& root, ECleanseGroups mode)
{
    // The plain form's passes, each resumed where the last one changed the tree instead
    // of walking again from the root: an Ungroup leaves everything before the group in
    // the walk as it was (its parent keeps its child count), so the new walk would pass
    // the same nodes by and reach the child in the group's place with the same pending
    // nodes. Removing an empty group changes its parent's count: the walk starts again.
    unsigned passes = 0;
    std::vector<CNode*> pending{&root};
    while (passes < kMaxCleansePasses) {
        bool changed = false;
        while (!pending.empty()) {
            CNode* node = pending.back();
            pending.pop_back();
            if (typeid(*node) == typeid(CGroup)) {
                auto* group = static_cast<CGroup*>(node);
                const std::size_t n = group->ChildCount();
                auto* parent = dynamic_cast<CGroupBase*>(group->GetParent());
                if (n == 1 && parent) {
                    CNode* child = group->Children()[0].get();
                    group->Ungroup();
                    CNode::IncrementChangeIDDeep(*parent, true);
                    changed = true;
                    // The top itself dissolved, or nothing moved: walk again as the plain form.
                    if (node != &root && child->GetParent() == parent)
                        pending.push_back(child);
                    else
                        pending.assign(1, &root);
                    break;
                }
                if (n == 0 && mode == ECleanseGroups::RemoveEmptyGroups && parent) {
                    parent->ChildRemove(group);
                    CNode::IncrementChangeIDDeep(*parent, true);
                    changed = true;
                    pending.assign(1, &root);
                    break;
                }
            }
            const auto& kids = node->Children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                pending.push_back(it->get());
        }
        if (!changed)
            break;
        ++passes;
    }
    return passes;
}

void FixUnexpectedStyles(CNode& root, EFixUnexpectedStyles mode)
{
    if (mode == EFixUnexpectedStyles::None)
        return;
    for (CNode& node : NodeRange(root)) {
        auto* path = node.IsPathNode() ? dynamic_cast<CPathBase*>(&node) : nullptr;
        if (!path)
            continue;
        LineProperties& line = path->line;
        if (line.style != 0 || line.cap != 2 || line.join != 2) {
            line.style = 0;
            line.cap = 2;
            line.join = 2;
        }
    }
}

} // namespace QorSoftware::Brushwise
