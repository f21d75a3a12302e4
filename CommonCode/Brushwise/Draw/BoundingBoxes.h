#pragma once
// Exact boxes of path nodes and of subtrees, with or without their drawn lines, under
// a matrix applied in each path's own coordinates (before its GetCTM).
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/Matrix3x3.h"

#include <algorithm>
#include <vector>

namespace QorSoftware::Brushwise {

// Left, top, right, bottom while a box is gathered; empty is a quarter of the largest
// float either way, so an empty box has a negative width and height.
struct RectLTRB {
    static constexpr float kEmpty = 8.5070587e37f; // 0x7E7FFFFF
    float left = kEmpty;
    float top = kEmpty;
    float right = -kEmpty;
    float bottom = -kEmpty;

    void Add(PointF p)
    {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    void Add(const RectLTRB& box)
    {
        Add(PointF{box.left, box.top});
        Add(PointF{box.right, box.bottom});
    }
    bool IsValid() const { return left <= right && top <= bottom; }
    void Grow(float by);
    RectF ToRectF() const { return {left, top, right - left, bottom - top}; }
};

// The exact box of one cubic from its four x and four y values (replaces out).
void GetCubicBezierBound(const float x[4], const float y[4], RectLTRB& out);

// None without curves; a curve that adds nothing leaves the empty box.
optional<RectF> GetBoundBoxT(const CPathBaseT<StatesCornerNonCorner>& path, bool withLine, const CMatrix3x3& m);
optional<RectF> GetBoundBoxT(const CBezierPath& path, bool withLine, const CMatrix3x3& m);
// The same through SplitUpCornerNonCornerCurve's lists: the oracle of the form above.
optional<RectF> GetBoundBoxTPlain(const CBezierPath& path, bool withLine, const CMatrix3x3& m);
optional<RectF> GetBoundBoxT(const CQorBezierPath& path, bool withLine, const CMatrix3x3& m);
// The same through the general section walk: the oracle of the form above.
optional<RectF> GetBoundBoxTPlain(const CQorBezierPath& path, bool withLine, const CMatrix3x3& m);
// Cardinal and curve paths by the corner/non-corner overload, the two Bezier kinds by
// theirs; none for other nodes.
optional<RectF> GetBoundBox(const CNode& node, bool withLine, const CMatrix3x3& m);

// Widens a box by the path boxes it is given, each under the one matrix (the caller's
// or the identity); shared by the tree boxes.
struct UpdateBBox {
    CMatrix3x3 identity;
    const CMatrix3x3* matrix;
    RectLTRB* box;
    bool includeLineWidth;
    std::vector<PointF> scratch; // chains of the paths visited, kept between them

    UpdateBBox(RectLTRB& into, bool withLine, const CMatrix3x3* m = nullptr)
        : matrix(m ? m : &identity), box(&into), includeLineWidth(withLine)
    {
    }
    UpdateBBox(const UpdateBBox&) = delete;
    UpdateBBox& operator=(const UpdateBBox&) = delete;
    // Takes in the four corners of the node's box, when it has one.
    void update(const CNode& node);
};

// The union of the subtree's path boxes (paths whose box is empty add nothing); without
// any box the width and height are negative (x = y = 8.5e37, width = height = -1.7e38),
// which callers test.
RectF GetBBoxRecurse(const CNode& node, bool includeLineWidths, const CMatrix3x3& transform);
// The same over the selected paths, in document coordinates; engaged as soon as a
// selected path was visited (a selected path without curves gives the empty box).
optional<RectF> GetBBoxRecurseOfSelecteds(const CNode& node, bool includeLineWidths);
// The paths among the node's own children only; none when they give no box.
optional<RectF> GetBoundBoxOfGroupDirectPathNodesOnly(const CNode& node, bool includeLineWidths);

} // namespace QorSoftware::Brushwise
