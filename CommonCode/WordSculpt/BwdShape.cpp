/*
 * Translates between a Shape's outline and a tree of BwdNode drawing paths. PathForShape turns a
 * shape into one path node whose transform centres it on the origin. ShapeFromTree goes the other
 * way: Walk descends the tree multiplying transforms, Usable decides whether a path can be filled,
 * and Convert writes the accepted path as whole-number points. State bytes must mean the same in
 * both directions, so a change to how one side writes them needs the matching change in the other.
 */
#include "WordSculpt/WordSculptController.h"

#include "CanFileManager/PointTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::WordSculpt::BwdShape {

namespace {

using Error = IWordSculptController::EShapeFromBwdError;
using CommonTypes::PointF;

// The closing distance of a path's first and last anchor.
constexpr float kClosedTolerance = 0.001f;
// The state byte of a Bézier handle, the value every non-anchor type is written as.
constexpr uint8_t kHandleState = 2;
// Coordinates beyond this cannot be design units.
constexpr double kCoordinateLimit = 1.0e7;

using Matrix = std::array<float, 6>;

// Both matrices are the top two rows of an affine transform, row by row, with the shift in
// elements 2 and 5. The parent also scales the child's shift: a parent that doubles and a child
// shifted by 5 in x give 2 * 5 = 10 in element 2.
Matrix Multiply(const Matrix& parent, const Matrix& own)
{
    // parent applied after own.
    return {parent[0] * own[0] + parent[1] * own[3], parent[0] * own[1] + parent[1] * own[4],
            parent[0] * own[2] + parent[1] * own[5] + parent[2], parent[3] * own[0] + parent[4] * own[3],
            parent[3] * own[1] + parent[4] * own[4], parent[3] * own[2] + parent[4] * own[5] + parent[5]};
}

bool Coincide(PointF a, PointF b)
{
    // A distance that is not finite fails this comparison, so such a path counts as open.
    return std::hypot(a.x - b.x, a.y - b.y) < kClosedTolerance;
}

// A curve's point count, state count and closure.
bool Usable(const BwdNode& node)
{
    for (const BwdNode::Curve& curve : node.curves) {
        const auto& p = curve.first;
        if (curve.second.size() != p.size())
            return false;
        if (node.kind == BwdNode::Kind::BezierPath) {
            // Two triples are the least, because the last one repeats the first. Anchors sit in
            // the middle of their triples, so six points compare p[1] with p[4].
            if (p.size() < 6 || p.size() % 3 != 0 || !Coincide(p[1], p[p.size() - 2]))
                return false;
            // One state outside the Bézier family rejects the whole node, not just its contour.
            for (uint8_t state : curve.second)
                if (!ShapeListObjects::IsBezierFamily(state))
                    return false;
        } else if (p.size() < 2 || !Coincide(p.front(), p.back())) {
            return false;
        }
    }
    // A path without curves has no outline to fill.
    return !node.curves.empty();
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
optional<int32_t> ToDesignUnit(double v)
{
    // This must come before the casts, since converting a double outside the int32_t range is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > kCoordinateLimit)
        return {};
    return v > 0 ? int32_t(std::trunc(v + 0.5)) : -int32_t(std::trunc(0.5 - v));
}

// Expects a node that Usable has accepted. A single coordinate that cannot be converted abandons
// the whole shape with Unreadable, so no partial outline is returned.
std::pair<optional<Shape>, optional<Error>> Convert(const BwdNode& node, const Matrix& m)
{
    Shape shape;
    QorCurves curves;
    QorBezierCurves beziers;
    for (const BwdNode::Curve& curve : node.curves) {
        std::vector<PointI> points;
        points.reserve(curve.first.size());
        for (PointF p : curve.first) {
            const auto x = ToDesignUnit(double(m[0] * p.x + m[1] * p.y + m[2]));
            const auto y = ToDesignUnit(double(m[3] * p.x + m[4] * p.y + m[5]));
            if (!x || !y)
                return {{}, Error::Unreadable};
            points.push_back({*x, *y});
        }
        if (node.kind == BwdNode::Kind::BezierPath) {
            std::vector<EBezierCurvePointType> types;
            for (uint8_t state : curve.second)
                types.push_back(EBezierCurvePointType(int32_t(state)));
            beziers.emplace_back(std::move(points), std::move(types));
        } else {
            std::vector<int32_t> flags;
            // State 0 marks a corner and becomes flag 1; other states become 0, smooth.
            // PathForShape applies the inverse.
            for (uint8_t state : curve.second)
                flags.push_back(state == 0 ? 1 : 0);
            curves.emplace_back(std::move(points), std::move(flags));
        }
    }
    if (node.kind == BwdNode::Kind::BezierPath)
        shape.bezierCurves = std::move(beziers);
    else
        shape.curves = std::move(curves);
    return {std::move(shape), {}};
}

// Pre-order; stops at the first usable path.
bool Walk(const BwdNode& node, const Matrix& parent, int depth, int& paths,
          std::pair<optional<Shape>, optional<Error>>& found)
{
    // Nesting beyond this is no drawing a person made.
    constexpr int kMaxDepth = 256;
    // Returning true ends the entire search, so too deep a branch reached before a usable path
    // makes the whole tree Unreadable.
    if (depth > kMaxDepth) {
        found = {{}, Error::Unreadable};
        return true;
    }
    const Matrix m = Multiply(parent, node.transform);
    if (node.kind != BwdNode::Kind::Other) {
        // Counted before the usability test, so that ShapeFromTree can tell a tree without paths
        // from one whose paths all failed.
        ++paths;
        if (Usable(node)) {
            // A conversion error ends the walk too; later paths are not tried.
            found = Convert(node, m);
            return true;
        }
    }
    for (const BwdNode& child : node.children)
        if (Walk(child, m, depth + 1, paths, found))
            return true;
    return false;
}

} // namespace

// Prefers the Bézier form and falls back to the corner-flag form. Empty when neither yields an
// outline at this size.
optional<BwdNode> PathForShape(const Shape& shape, int32_t width, int32_t height)
{
    BwdNode path;
    if (const auto bezier = shape.GetAdjustedQorBezierCurves(false, 0, width, height)) {
        path.kind = BwdNode::Kind::BezierPath;
        for (const QorBezierCurve& contour : *bezier) {
            // The catalogue has no contour without a full triple.
            if (contour.first.size() < 3 || contour.second.size() != contour.first.size())
                continue;
            BwdNode::Curve curve;
            for (std::size_t i = 0; i < contour.first.size(); ++i) {
                curve.first.push_back({float(contour.first[i].x), float(contour.first[i].y)});
                const int32_t t = int32_t(contour.second[i]);
                curve.second.push_back(t >= 3 && t <= 5 ? uint8_t(t) : kHandleState);
            }
            // Closed by repeating the first triple.
            for (std::size_t i = 0; i < 3; ++i) {
                // With the first triple appended, a contour of 6 points has 9, and p[7] equals
                // p[1], which is the closure Usable looks for.
                curve.first.push_back(curve.first[i]);
                curve.second.push_back(curve.second[i]);
            }
            path.curves.push_back(std::move(curve));
        }
    } else if (const auto corner = shape.GetAdjustedQorCurves(false, 0, width, height)) {
        path.kind = BwdNode::Kind::CurvePath;
        for (const QorCurve& contour : *corner) {
            BwdNode::Curve curve;
            for (std::size_t i = 0; i < contour.first.size(); ++i) {
                curve.first.push_back({float(contour.first[i].x), float(contour.first[i].y)});
                // A point without a flag is written as smooth.
                curve.second.push_back(i < contour.second.size() ? uint8_t(contour.second[i] != 0 ? 0 : 1) : 1);
            }
            path.curves.push_back(std::move(curve));
        }
    } else {
        return {};
    }
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (const auto& curve : path.curves)
        for (PointF p : curve.first) {
            // Handles count as well, so the box encloses the control points and may be larger than
            // the drawn curve.
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    // Without points the limits stay inverted and the node keeps its own transform. Otherwise the
    // box centre moves to the origin: left 0 and right 1000 give a shift of -500.
    if (right >= left && bottom >= top)
        path.transform = {1, 0, -(left + (right - left) / 2), 0, 1, -(top + (bottom - top) / 2)};
    return path;
}

std::pair<optional<Shape>, optional<IWordSculptController::EShapeFromBwdError>> ShapeFromTree(const BwdNode& root)
{
    int paths = 0;
    std::pair<optional<Shape>, optional<Error>> found;
    if (Walk(root, Matrix{1, 0, 0, 0, 1, 0}, 0, paths, found))
        return found;
    return {{}, paths > 0 ? Error::NoClosedPath : Error::NoPath};
}

} // namespace QorSoftware::WordSculpt::BwdShape
