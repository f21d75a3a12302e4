/*
 * Cuts the vector paths of a node tree where a point comes near them or a line segment crosses
 * them. KnifeWalk visits the leaf paths and reaches either kind of knife through KnifeHooks. A
 * curve is taken into document coordinates, its cut positions are gathered in a map keyed by
 * section, and it is split there, joined over its seam if closed, and drawn back a little at the
 * cut ends. The first piece replaces the curve in its path. The others become new paths, held as
 * pending until the walk is over and then placed among the root's children.
 */
#include "Brushwise/Application/Knife.h"

#include "Brushwise/Draw/AddPath.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/PathClosing.h"
#include "Brushwise/Draw/PathConversions.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Maths/BezierCurve.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/LinePrimitives.h"
#include "Maths/RootFinding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

namespace QorSoftware::Brushwise {

// Reads the first two rows of the matrix only, so the matrix has to be affine. The cutters use it
// with a path's matrix to reach document coordinates and with the inverse to come back.
std::vector<PointF> TransformedPointArrayImpl(const std::vector<PointF>& points, const CMatrix3x3& m)
{
    std::vector<PointF> out;
    out.reserve(points.size());
    const float(&r)[3][3] = m.m;
    for (const PointF& p : points)
        out.push_back(PointF{r[0][0] * p.x + r[0][1] * p.y + r[0][2], r[1][0] * p.x + r[1][1] * p.y + r[1][2]});
    return out;
}

namespace {

constexpr float kKnifeSameCut = 0.00001f;

// Subtracts in double, so that two large coordinates lying close together are not rounded before
// the length is taken.
float KnifeDistance(PointF a, PointF b)
{
    return static_cast<float>(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

// Either test is enough. The position test catches cuts whose t differs although the curve hardly
// moves between them, as happens beside an anchor with its handle lying on it.
bool KnifeSameCut(const CutPositionOnCubicBezierSections& a, const CutPositionOnCubicBezierSections& b)
{
    return std::fabs(a.t - b.t) < kKnifeSameCut ||
           (std::fabs(a.position.x - b.position.x) < kKnifeSameCut &&
            std::fabs(a.position.y - b.position.y) < kKnifeSameCut);
}

// Keeps the first of every run of the same cut.
void KnifeRemoveDuplicates(CutPositionList& list)
{
    // Without this return the resize below would turn an empty list into one holding a made-up
    // cut.
    if (list.empty())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (!KnifeSameCut(list[kept], list[i]))
            list[++kept] = list[i];
    list.resize(kept + 1);
}

// Moves a cut closer than snap to an anchor onto that anchor and sets t to exactly 0 or 1, which
// the later steps compare with ==. The start is tried first, so in a section shorter than snap a
// cut near both ends goes to the start.
void KnifeSnapToAnchors(CutPositionList& list, PointF p0, PointF p3, float snap)
{
    for (CutPositionOnCubicBezierSections& c : list) {
        if (KnifeDistance(c.position, p0) < snap)
            c = {p0, 0.0f};
        else if (KnifeDistance(c.position, p3) < snap)
            c = {p3, 1.0f};
    }
}

// The steps both position finders end a section with: a cut at the section's end moves
// to the next section's start (or round to the first section of a closed curve), the
// curve's own start is no cut, and the list joins what the map holds for the section.
void KnifeFinishSection(CutPositionMap& map, CutPositionList& list, std::size_t i, std::size_t n, bool closed)
{
    KnifeRemoveDuplicates(list);
    // Looking at the last entry is enough because the list is in ascending order of t.
    if (!list.empty() && list.back().t == 1.0f) {
        const CutPositionOnCubicBezierSections moved{list.back().position, 0.0f};
        list.pop_back();
        // Sections start at every third index. With n = 9 they are 0 and 3: a cut at the end of
        // section 0 goes to key 3, while section 3 has no successor. Sections are handled in
        // rising order, so key 3 is still unset and the assignment loses nothing.
        if (i + 6 < n) {
            map[i + 3] = CutPositionList{moved};
        } else if (closed) {
            // The end of a closed curve is also its start, so the cut goes in front of whatever
            // section 0 already holds, which keeps that list in order of t.
            CutPositionList& first = map[0];
            first.insert(first.begin(), moved);
            KnifeRemoveDuplicates(first);
        }
    }
    // Before the first anchor there is nothing to separate. A seam cut on a closed curve enters
    // section 0 through the branch above, not through this list.
    if (i == 0 && !list.empty() && list.front().t == 0.0f)
        list.erase(list.begin());
    if (list.empty())
        return;
    // The previous section may have left a cut at t = 0 here. It stays in front, and if this
    // section found the same anchor itself, the two fall together as duplicates, so one anchor
    // gives one cut.
    auto it = map.find(i);
    if (it == map.end()) {
        map.emplace(i, std::move(list));
        return;
    }
    it->second.insert(it->second.end(), list.begin(), list.end());
    KnifeRemoveDuplicates(it->second);
}

// True just for a closed curve cut at its seam, since KnifeFinishSection strips a start cut from
// section 0 otherwise. The merge step needs to know this to decide whether the two ends belong
// together.
bool KnifeCutAtStart(const CutPositionMap& map)
{
    const auto it = map.find(0);
    return it != map.end() && !it->second.empty() && it->second.front().t == 0.0f;
}

// Gives a step of exactly one unit along the longer axis and in proportion along the other: from
// (0, 0) toward (4, 2) it is (1, 0.5). The points must differ, or both differences are zero and
// the division fails, so callers compare them first.
PointF KnifeStep(PointF from, PointF toward)
{
    const float dx = toward.x - from.x;
    const float dy = toward.y - from.y;
    const auto unit = [](float v) { return v > 0.0f ? 1.0f : -1.0f; };
    if (std::fabs(dx) > std::fabs(dy))
        return PointF{unit(dx), dy / std::fabs(dx)};
    return PointF{dx / std::fabs(dy), unit(dy)};
}

bool KnifeSamePoint(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }

// Moves point i by the step, the hook running before x and again before y.
template <class States>
void KnifeMovePoint(CCurve<States>& curve, std::size_t i, PointF step)
{
    curve.points[i].x += step.x;
    curve.points[i].y += step.y;
}

template <class States>
void KnifeShortenPointEnd(CCurve<States>& curve, bool back)
{
    const std::vector<PointF>& p = curve.points.Items();
    const std::size_t n = p.size();
    if (n < 2)
        return;
    // Both points are copied before the move, because p refers to the very array that
    // KnifeMovePoint changes. If they coincide there is no direction to draw back in, and the end
    // stays.
    const PointF e = back ? p[n - 1] : p[0];
    const PointF f = back ? p[n - 2] : p[1];
    if (KnifeSamePoint(e, f))
        return;
    KnifeMovePoint(curve, back ? n - 1 : 0, KnifeStep(e, f));
}

// Takes the pieces in curve order, puts the two halves around an uncut seam back together, and
// draws back the ends that a cut made, so that a gap shows between neighbours. The two function
// pointers shorten one piece at its back and at its front. The pieces must still be in document
// coordinates for the gap to be measured there.
template <class Curve>
void KnifeMergeShorten(std::vector<Curve>& pieces, bool closed, bool cutAtStart, std::size_t tail,
                       void (*back)(Curve&), void (*front)(Curve&))
{
    if (pieces.empty())
        return;
    // Splitting always begins at the first anchor, so if a closed curve was not cut there, its
    // last and first pieces are really one. The last is put in front of the first.
    if (closed && !cutAtStart) {
        if (pieces.size() >= 2) {
            const Curve last = std::move(pieces.back());
            pieces.pop_back();
            Curve& first = pieces.front();
            const std::vector<PointF>& lp = last.points.Items();
            const auto& ls = last.states.Items();
            // The end of the last piece repeats the anchor that the first piece begins with, so it
            // is left out: three entries for Bezier triples, one for plain points. A last piece of
            // six Bezier points thus adds three.
            const std::size_t keep = lp.size() >= tail ? lp.size() - tail : 0;
            const std::size_t keepStates = ls.size() >= tail ? ls.size() - tail : 0;
            first.points.insert(first.points.Items().begin(), lp.begin(), lp.begin() + static_cast<std::ptrdiff_t>(keep));
            first.states.insert(first.states.Items().begin(), ls.begin(),
                                ls.begin() + static_cast<std::ptrdiff_t>(keepStates));
        }
        // After the join each remaining end of a closed curve comes from a cut, so all pieces are
        // shortened on both sides, even a single one.
        for (Curve& c : pieces) {
            back(c);
            front(c);
        }
        return;
    }
    // With a cut at the seam there is nothing to join, and again both ends of each piece are cut
    // ends.
    if (cutAtStart) {
        for (Curve& c : pieces) {
            back(c);
            front(c);
        }
        return;
    }
    // An open curve keeps its two outer ends where they were; just the ends facing each other
    // across a cut are drawn back.
    for (std::size_t j = 0; j + 1 < pieces.size(); ++j) {
        back(pieces[j]);
        front(pieces[j + 1]);
    }
}

// Cubic coefficients of a section: B(t) = a t^3 + b t^2 + c t + p0.
struct KnifeCubic {
    PointF a, b, c, p0;
    explicit KnifeCubic(const std::array<PointF, 4>& s)
        : a{s[3].x - 3 * s[2].x + 3 * s[1].x - s[0].x, s[3].y - 3 * s[2].y + 3 * s[1].y - s[0].y},
          b{3 * s[2].x - 6 * s[1].x + 3 * s[0].x, 3 * s[2].y - 6 * s[1].y + 3 * s[0].y},
          c{3 * s[1].x - 3 * s[0].x, 3 * s[1].y - 3 * s[0].y}, p0(s[0])
    {
    }
    PointF At(float t) const
    {
        return PointF{((a.x * t + b.x) * t + c.x) * t + p0.x, ((a.y * t + b.y) * t + c.y) * t + p0.y};
    }
    // Not scaled to unit length. It is zero at an end whose handle lies on its anchor.
    PointF Derivative(float t) const
    {
        return PointF{(3 * a.x * t + 2 * b.x) * t + c.x, (3 * a.y * t + 2 * b.y) * t + c.y};
    }
};

// Points come in threes: incoming handle, anchor, outgoing handle. For the triple at i, the
// section runs from anchor i + 1 over the handles i + 2 and i + 3 to anchor i + 4, so i + 4 must
// be inside the array.
std::array<PointF, 4> KnifeSectionAt(const std::vector<PointF>& points, std::size_t i)
{
    return {points[i + 1], points[i + 2], points[i + 3], points[i + 4]};
}

// Exactly on the segment: the nearest point of the segment is the point itself.
bool KnifeExactlyOnSegment(PointF p, PointF a, PointF b)
{
    const double bx = static_cast<double>(b.x) - a.x, by = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double len2 = bx * bx + by * by;
    // The starting values cover a segment of no length: the nearest point is then a itself and w
    // passes the range check, so only a point equal to a is on it.
    double cx = a.x, cy = a.y, w = 0.5;
    if (len2 != 0.0) {
        w = (px * bx + py * by) / len2;
        if (w >= 1.0) {
            cx = b.x;
            cy = b.y;
        } else if (w > 0.0) {
            cx = a.x + w * bx;
            cy = a.y + w * by;
        }
    }
    // Written as a negated range so that a weight that is not a number is refused as well as a
    // point beyond either end.
    if (!(w >= 0.0 && w <= 1.0))
        return false;
    return std::hypot(cx - p.x, cy - p.y) == 0.0;
}

using KnifeBezierCutter = std::function<std::vector<BezierCurveT>(const BezierCurveT&, const CMatrix3x3&, optional<float>)>;
using KnifeBoundsTest = std::function<bool(const RectF&)>;
using KnifePositionFinder = std::function<CutPositionMap(const std::vector<PointF>&, bool, float)>;

// What differs between cutting by a point and by a line. Bezier and cardinal paths go through
// cutBezier as a whole, with an empty answer meaning no cut. Corner curves are split in their own
// form, so they use the bounds test and the position finder separately.
struct KnifeHooks {
    KnifeBezierCutter cutBezier;
    KnifeBoundsTest cornerCurveTest;
    KnifePositionFinder findPositions;
};

using KnifePending = std::vector<std::pair<CNode*, std::shared_ptr<CPathBase>>>;

optional<float> KnifeLineWidth(const CPathBase& path)
{
    if (path.line.enabled)
        return path.line.width;
    return nullopt;
}

// Cuts closer to an anchor than this go to the anchor. Must agree with what the Bezier cutters
// make of KnifeLineWidth, which fall back on the same default.
float KnifeSnapOf(const CPathBase& path) { return path.line.enabled ? path.line.width : kKnifeDefaultSnap; }

// Cut pieces carry no fill. A filled path without a line gets a line first, as it would otherwise
// be left with neither. The cut path is changed before its properties are copied, so it and its
// pieces look alike. Callers run this after all curves are cut, so that the new width does not
// affect the snapping.
template <class Piece>
void ChangeFillAndLinePropertiesAfterCutting(CPathBase& cut, const std::vector<std::shared_ptr<Piece>>& pieces)
{
    if (cut.fill.kind != 0) {
        if (!cut.line.enabled) {
            cut.line.color = 0xFF000000u;
            cut.line.enabled = true;
            cut.line.width = 5.0f;
        }
        cut.fill.kind = 0;
    }
    for (const std::shared_ptr<Piece>& piece : pieces) {
        piece->line = cut.line;
        piece->fill = cut.fill;
    }
}

template <class Piece>
void KnifeFinishCutPath(CPathBase& cut, DrawNodeFlags flags, const std::vector<std::shared_ptr<Piece>>& pieces,
                        KnifePending& pending)
{
    if ((flags & kDrawNodeSelected) != 0)
        for (const std::shared_ptr<Piece>& piece : pieces)
            piece->AddFlags(kDrawNodeSelected);
    // Pictures cached by object and change id must see the cut path anew.
    CNode::IncrementChangeIDDeep(cut, true);
    // Each piece is recorded as following the one before it, the first as following the cut path.
    // The raw pointers stay valid because the tree holds the cut path and an earlier pending entry
    // holds each earlier piece.
    CNode* before = &cut;
    for (const std::shared_ptr<Piece>& piece : pieces) {
        pending.emplace_back(before, piece);
        before = piece.get();
    }
}

// Pieces are in document coordinates while the curve is stored in those of its path, hence the
// inverse. The points are assigned over the curve, which so stays in its place within the path.
template <class States>
void KnifeWriteBack(CCurve<States>& curve, const CCurve<States>& piece, const CMatrix3x3& inverse)
{
    curve.points = TransformedPointArrayImpl(piece.points.Items(), inverse);
    curve.states = piece.states.Items();
}

// Keeps the points in whatever coordinates they come: document coordinates for a new path, local
// ones for the cardinal cutter's intermediate step.
std::shared_ptr<CQorBezierPath> KnifeBezierPiece(const BezierCurveT& piece, const std::wstring& name)
{
    std::shared_ptr<CQorBezierPath> path(MakeQorBezierPath());
    path->SetName(name);
    path->AddCurveWithPointTriples(piece.points.data(), piece.states.data(), piece.points.size());
    return path;
}

bool KnifeCutBezierPath(CQorBezierPath& path, const KnifeHooks& hooks, KnifePending& pending)
{
    const CMatrix3x3 ctm = path.GetCTM();
    // Without an inverse the first piece could not be brought back into the path, so the path is
    // left whole before anything has been changed.
    const optional<CMatrix3x3> inverse = FiniteAffineInverse(ctm);
    if (!inverse)
        return false;
    std::vector<std::shared_ptr<CQorBezierPath>> pieces;
    bool cut = false;
    for (BezierCurveT& curve : path.curves) {
        const std::vector<BezierCurveT> parts = hooks.cutBezier(curve, ctm, KnifeLineWidth(path));
        if (parts.empty())
            continue;
        cut = true;
        // Curves of the same path that the knife misses stay untouched beside the shortened one.
        KnifeWriteBack(curve, parts.front(), *inverse);
        for (std::size_t k = 1; k < parts.size(); ++k)
            pieces.push_back(KnifeBezierPiece(parts[k], path.GetName()));
    }
    if (!cut)
        return false;
    ChangeFillAndLinePropertiesAfterCutting(path, pieces);
    KnifeFinishCutPath(path, path.GetFlags(), pieces, pending);
    return true;
}

// Works on a Bezier twin, since the cutters understand no cardinal curves, and converts the pieces
// back. The twin's curves are matched to the path's by index.
bool KnifeCutCardinalPath(CCardinalPath& path, const KnifeHooks& hooks, KnifePending& pending)
{
    std::unique_ptr<CQorBezierPath> twin = ConvertCardinalToQorBezierPath(path);
    // A dropped curve would put the pieces of one curve into another.
    if (!twin || twin->curves.size() != path.curves.size())
        return false;
    // The twin borrows the transform and the parent link so that GetCTM gives the same matrix as
    // for the real path. The flags, fill and line come along for the snapping and for the pieces.
    twin->SetTransform(path.GetTransform());
    twin->SetParentLink(path.GetParent());
    twin->SetFlags(path.GetFlags());
    twin->fill = path.fill;
    twin->line = path.line;
    const CMatrix3x3 ctm = twin->GetCTM();
    const optional<CMatrix3x3> inverse = FiniteAffineInverse(ctm);
    if (!inverse)
        return false;
    std::vector<std::shared_ptr<CQorBezierPath>> pieces;
    bool cut = false;
    for (std::size_t j = 0; j < twin->curves.size(); ++j) {
        const std::vector<BezierCurveT> parts = hooks.cutBezier(twin->curves[j], ctm, KnifeLineWidth(*twin));
        if (parts.empty())
            continue;
        BezierCurveT local;
        KnifeWriteBack(local, parts.front(), *inverse);
        const std::shared_ptr<CQorBezierPath> first = KnifeBezierPiece(local, path.GetName());
        const std::unique_ptr<CCardinalPath> back = ConvertQorBezierPathToCardinal(*first);
        // Checked before the path is touched: if the first piece cannot be converted back, the
        // curve stays whole and none of its other pieces are collected.
        if (!back || back->curves.empty())
            continue;
        cut = true;
        path.curves[j].points = back->curves.front().points.Items();
        path.curves[j].states = back->curves.front().states.Items();
        for (std::size_t k = 1; k < parts.size(); ++k)
            pieces.push_back(KnifeBezierPiece(parts[k], path.GetName()));
    }
    twin->SetParentLink(nullptr);
    if (!cut)
        return false;
    // Fill and line are set on the Bezier pieces, and nothing here sets them again afterwards, so
    // the conversion to cardinal paths has to carry them over. The names are set anew.
    ChangeFillAndLinePropertiesAfterCutting(path, pieces);
    std::vector<std::shared_ptr<CCardinalPath>> cardinals = Knife::ConvertQorBezierPathsToCardinalPaths(pieces);
    for (const auto& c : cardinals)
        c->SetName(path.GetName());
    KnifeFinishCutPath(path, twin->GetFlags(), cardinals, pending);
    return true;
}

std::vector<int> KnifeCornerFlags(const PointCurveT& piece)
{
    std::vector<int> flags;
    flags.reserve(piece.states.size());
    for (StatesCornerNonCorner s : piece.states)
        flags.push_back(s == Corner ? 1 : 0);
    return flags;
}

// The stored curve has only points and corner flags. A Bezier form is derived to find and make the
// cuts, but the pieces are points and flags again.
bool KnifeCutCurvePath(CQorCurvePath& path, const KnifeHooks& hooks, KnifePending& pending)
{
    const CMatrix3x3 ctm = path.GetCTM();
    const optional<CMatrix3x3> inverse = FiniteAffineInverse(ctm);
    if (!inverse)
        return false;
    const float snap = KnifeSnapOf(path);
    std::vector<std::shared_ptr<CQorCurvePath>> pieces;
    bool cut = false;
    for (PointCurveT& curve : path.curves) {
        const std::vector<PointF> doc = TransformedPointArrayImpl(curve.points.Items(), ctm);
        const BezierCurveT bezier = Knife::makeBezierCurveData(doc, curve.states.Items());
        // A cheap test before the search for positions. It also skips curves too short to have a
        // section and the empty curve that makeBezierCurveData returns on failure.
        const optional<RectF> bounds = Knife::GetBoundsOfQorBezierCurve(bezier.points.Items());
        if (!bounds || !hooks.cornerCurveTest(*bounds))
            continue;
        const bool closed = isPointCurveClosed(curve);
        const CutPositionMap map = hooks.findPositions(bezier.points.Items(), closed, snap);
        if (map.empty())
            continue;
        std::vector<PointCurveT> parts = Knife::makeAllCutsOnPointCurve(bezier.points.Items(), curve.states.Items(), map);
        // Counted before the merge on purpose. One cut inside a closed curve gives two parts here,
        // which the merge joins into a single opened curve; counted afterwards, that would look
        // like no cut.
        if (parts.size() < 2)
            continue;
        Knife::MergeShortenPointCurveCutResults(parts, closed, KnifeCutAtStart(map));
        cut = true;
        KnifeWriteBack(curve, parts.front(), *inverse);
        for (std::size_t k = 1; k < parts.size(); ++k) {
            std::shared_ptr<CQorCurvePath> piece(MakeQorCurvePath());
            piece->SetName(path.GetName());
            const std::vector<int> flags = KnifeCornerFlags(parts[k]);
            piece->AddCurve(parts[k].points.data(), flags.data(), flags.size());
            pieces.push_back(piece);
        }
    }
    if (!cut)
        return false;
    ChangeFillAndLinePropertiesAfterCutting(path, pieces);
    KnifeFinishCutPath(path, path.GetFlags(), pieces, pending);
    return true;
}

// The pieces of the paths under one top-level node follow that node among the root's
// children, in walk order, keeping their place in document coordinates.
void addNewSplitPathsToRoot(CNode& root, const KnifePending& pending)
{
    if (pending.empty())
        return;
    const optional<CMatrix3x3> inverseRoot = FiniteAffineInverse(root.GetCTM());
    if (!inverseRoot)
        return;
    std::unordered_map<const CNode*, const CNode*> topOf;
    std::unordered_map<const CNode*, std::vector<std::shared_ptr<CNode>>> following;
    std::vector<std::shared_ptr<CNode>> atEnd;
    for (const auto& [before, piece] : pending) {
        if (!piece)
            continue;
        // A piece has no parent yet, so its top-level node is looked up from the piece recorded
        // before it. For a path in the tree the search climbs until the parent is the root. If it
        // finds none, the piece goes to the end.
        const CNode* top = nullptr;
        if (const auto known = topOf.find(before); known != topOf.end()) {
            top = known->second;
        } else {
            const CNode* n = before;
            while (n && n->GetParent() != &root)
                n = n->GetParent();
            top = n;
        }
        topOf[piece.get()] = top;
        piece->SetName(before->GetName());
        // The points already contain the matrices of all groups above the cut path, and the piece
        // hangs directly under the root, so only the root's own matrix has to be undone.
        piece->SetTransform(*inverseRoot * piece->GetTransform());
        (top ? following[top] : atEnd).push_back(piece);
    }
    std::vector<std::shared_ptr<CNode>> order;
    // With children A, G, B and a path inside G cut into three, the order becomes A, G, piece 2,
    // piece 3, B.
    order.reserve(root.ChildCount() + pending.size());
    for (const std::shared_ptr<CNode>& child : root.Children()) {
        order.push_back(child);
        if (const auto it = following.find(child.get()); it != following.end())
            order.insert(order.end(), it->second.begin(), it->second.end());
    }
    order.insert(order.end(), atEnd.begin(), atEnd.end());
    // The list above shares ownership of the children, so they survive the removal. Going from the
    // back keeps the remaining indices valid.
    for (std::size_t i = root.ChildCount(); i-- > 0;)
        root.ChildRemove(i);
    for (std::shared_ptr<CNode>& node : order)
        root.ChildAppend(std::move(node));
    CNode::IncrementChangeIDDeep(root, false);
}

bool KnifeWalk(CNode& root, const KnifeHooks& hooks)
{
    KnifePending pending;
    bool cut = false;
    // New pieces are only collected during this loop. Adding them at once would change the tree
    // under the running walk and could offer them to the knife again.
    for (CNode& node : NodeRange(root)) {
        if (node.ChildCount() != 0)
            continue;
        // The call stands before the ||, so it runs even when an earlier path was cut. The other
        // way round, the walk would cut one path at most.
        if (auto* bezier = dynamic_cast<CQorBezierPath*>(&node))
            cut = KnifeCutBezierPath(*bezier, hooks, pending) || cut;
        else if (auto* cardinal = dynamic_cast<CCardinalPath*>(&node))
            cut = KnifeCutCardinalPath(*cardinal, hooks, pending) || cut;
        else if (auto* curve = dynamic_cast<CQorCurvePath*>(&node))
            cut = KnifeCutCurvePath(*curve, hooks, pending) || cut;
    }
    addNewSplitPathsToRoot(root, pending);
    return cut;
}

// The left and top edges belong to the box, the right and bottom ones do not. A box from 0 to 10
// with tolerance 2 takes x = -2 but not x = 12.
bool KnifeInsideWidened(const RectF& r, PointF p, float tolerance)
{
    const float left = r.left - tolerance, top = r.top - tolerance;
    const float width = r.width + 2 * tolerance, height = r.height + 2 * tolerance;
    return left <= p.x && p.x < left + width && top <= p.y && p.y < top + height;
}

// Shared by both cutters once the map is known.
std::vector<BezierCurveT> KnifePiecesOfMap(const BezierCurveT& curve, const std::vector<PointF>& doc, bool closed,
                                           const CutPositionMap& map)
{
    // An empty answer tells the path cutters to leave the curve as it is.
    if (map.empty())
        return {};
    std::vector<BezierCurveT> pieces = Knife::makeAllCutsOnBezierCurve(curve, doc, map);
    if (pieces.size() < 2)
        return {};
    Knife::MergeShortenBezierCurveCutResults(pieces, closed, KnifeCutAtStart(map));
    return pieces;
}

} // namespace

namespace Knife {

// Measures the points as they are given, through a temporary path with the identity matrix. Fewer
// than six points are less than two triples, so there is no section and no box.
optional<RectF> GetBoundsOfQorBezierCurve(const std::vector<PointF>& points)
{
    if (points.size() < 6)
        return {};
    CQorBezierPath path;
    // No states are passed in, so they are made up by position: the anchors are at 1, 4, 7 and so
    // on, the rest are handles.
    std::vector<StatesBezierPoint> states(points.size(), ControlPoint);
    for (std::size_t i = 1; i < states.size(); i += 3)
        states[i] = SmoothAnchor;
    path.AddCurveWithPointTriples(points.data(), states.data(), points.size());
    return GetBoundBoxT(path, true, CMatrix3x3::Identity());
}

BezierCurveT makeBezierCurveData(const std::vector<PointF>& points, const std::vector<StatesCornerNonCorner>& states)
{
    BezierCurveT curve;
    if (points.size() != states.size())
        return curve;
    std::vector<std::int32_t> types;
    types.reserve(states.size());
    for (StatesCornerNonCorner s : states)
        types.push_back(s == Corner ? 1 : 0);
    const Maths::CQorBezierCurve bezier = Maths::CQorBezierCurve::MakeFromQorCurve(points.data(), types.data(), points.size());
    std::vector<PointF> p;
    std::vector<StatesBezierPoint> s;
    p.reserve(3 * bezier.size());
    s.reserve(3 * bezier.size());
    for (const Maths::PointTriple& t : bezier.Triples()) {
        p.push_back(t.before);
        p.push_back(t.point);
        p.push_back(t.after);
        s.push_back(ControlPoint);
        const auto kind = static_cast<std::int32_t>(t.type);
        // A triple of another kind adds no anchor state. Four triples with one such kind give 12
        // points but 11 states, so the size check below returns the empty curve instead of one
        // with shifted states.
        if (kind >= 3 && kind <= 5)
            s.push_back(static_cast<StatesBezierPoint>(kind));
        s.push_back(ControlPoint);
    }
    if (p.size() != s.size() || p.size() % 3 != 0)
        return curve;
    curve.points = std::move(p);
    curve.states = std::move(s);
    curve.bounds.reset();
    return curve;
}

// Uses find, not [], so a section without cuts adds no entry to the map.
CutPositionList collectCutPositionsForSection(const CutPositionMap& map, std::uint64_t key)
{
    const auto it = map.find(key);
    return it == map.end() ? CutPositionList{} : it->second;
}

// Splits the document points at the positions in the map and takes the states from the curve. The
// pieces come in curve order, with the seam of a closed curve still open, which
// MergeShortenBezierCurveCutResults deals with. If a split fails, the whole result is empty.
std::vector<BezierCurveT> makeAllCutsOnBezierCurve(const BezierCurveT& curve, const std::vector<PointF>& points,
                                                   const CutPositionMap& map)
{
    const std::size_t n = points.size();
    const std::vector<StatesBezierPoint>& st = curve.states.Items();
    if (n < 6 || st.size() != n)
        return {};
    std::vector<BezierCurveT> result;
    // At the start of each section the working piece ends with the incoming handle of the
    // section's first anchor; the anchor itself is still to be added. Each branch in the loop has
    // to restore this.
    std::vector<PointF> wp{points[0]};
    std::vector<StatesBezierPoint> ws{st[0]};
    const auto emit = [&]() {
        BezierCurveT piece;
        piece.points = wp;
        piece.states = ws;
        piece.bounds.reset();
        result.push_back(std::move(piece));
    };
    const auto append = [&](PointF p, StatesBezierPoint s) {
        wp.push_back(p);
        ws.push_back(s);
    };
    for (std::size_t i = 0; i + 5 < n; i += 3) {
        CutPositionList cuts = collectCutPositionsForSection(map, i);
        std::size_t from = 0;
        // A cut on an anchor finishes the piece with that anchor and its outgoing handle, and the
        // next piece starts from the same incoming handle. For the first anchor there is no piece
        // to finish, so the entry is only skipped.
        if (!cuts.empty() && cuts.front().t == 0.0f) {
            if (i > 0) {
                append(points[i + 1], st[i + 1]);
                append(points[i + 2], st[i + 2]);
                emit();
                wp.assign(1, points[i]);
                ws.assign(1, ControlPoint);
            }
            from = 1;
        }
        if (from == cuts.size()) {
            for (std::size_t k = 1; k <= 3; ++k)
                append(points[i + k], st[i + k]);
            continue;
        }
        PointF section[4] = {points[i + 1], points[i + 2], points[i + 3], points[i + 4]};
        float prev = 0.0f;
        for (std::size_t c = from; c < cuts.size(); ++c) {
            PointF split[7];
            // After a cut just the rest of the section is left, so t is rescaled to it: cuts at
            // 0.25 and 0.5 are made at 0.25 and then at (0.5 - 0.25) / 0.75 = 1/3. The divisor
            // stays above zero because KnifeFinishSection has moved cuts at t = 1 to the next
            // section.
            if (!Maths::InsertPointInCubicBezierSection(section, (cuts[c].t - prev) / (1.0f - prev), split))
                return {};
            append(split[0], st[i + 1]);
            append(split[1], st[i + 2]);
            append(split[2], ControlPoint);
            append(split[3], SmoothAnchor);
            append(split[4], ControlPoint);
            emit();
            wp.assign(1, split[2]);
            ws.assign(1, ControlPoint);
            // Just the last cut adds the start of the remaining part, up to the next anchor's
            // incoming handle. After an earlier cut the next round adds it from the shortened
            // section; adding it here too would double the anchor.
            if (c + 1 == cuts.size()) {
                append(split[3], SmoothAnchor);
                append(split[4], ControlPoint);
                append(split[5], ControlPoint);
            }
            std::copy(split + 3, split + 7, section);
            prev = cuts[c].t;
        }
    }
    // The loop stops at the last anchor's incoming handle, so the anchor and its outgoing handle
    // complete the last triple.
    if (!wp.empty()) {
        append(points[n - 2], st[n - 2]);
        append(points[n - 1], st[n - 1]);
        emit();
    }
    // KnifeMergeShorten drops the last triple when it joins the ends of a closed curve. Its
    // incoming handle is therefore put into the first piece here, or the join would lose the bend
    // on that side.
    if (isQorBezierCurveClosed(curve) && !result.empty()) {
        const std::vector<PointF>& last = result.back().points.Items();
        if (last.size() >= 3)
            result.front().points[0] = last[last.size() - 3];
    }
    return result;
}

// The same walk as for Bezier curves, but just the anchors are kept, as a point curve stores no
// handles. Each triple in bp stands for one point, so section i belongs to state i / 3. Here emit
// empties the working piece, and the next append starts a new one.
std::vector<PointCurveT> makeAllCutsOnPointCurve(const std::vector<PointF>& bp,
                                                 const std::vector<StatesCornerNonCorner>& states,
                                                 const CutPositionMap& map)
{
    const std::size_t n = bp.size();
    if (n < 6 || n % 3 != 0 || states.size() != n / 3)
        return {};
    std::vector<PointCurveT> result;
    std::vector<PointF> wp;
    std::vector<StatesCornerNonCorner> ws;
    const auto emit = [&]() {
        PointCurveT piece;
        piece.points = wp;
        piece.states = ws;
        piece.bounds.reset();
        result.push_back(std::move(piece));
        wp.clear();
        ws.clear();
    };
    const auto append = [&](PointF p, StatesCornerNonCorner s) {
        wp.push_back(p);
        ws.push_back(s);
    };
    for (std::size_t i = 0; i + 5 < n; i += 3) {
        const std::size_t k = i / 3;
        CutPositionList cuts = collectCutPositionsForSection(map, i);
        std::size_t from = 0;
        if (!cuts.empty() && cuts.front().t == 0.0f) {
            if (i > 0) {
                append(bp[i + 1], Corner);
                emit();
            }
            from = 1;
        }
        if (from == cuts.size()) {
            // The working piece is empty at the start of the curve and right after a cut on an
            // anchor. The point then opens a piece and becomes a corner, whatever its state was.
            append(bp[i + 1], wp.empty() ? Corner : states[k]);
            continue;
        }
        PointF section[4] = {bp[i + 1], bp[i + 2], bp[i + 3], bp[i + 4]};
        float prev = 0.0f;
        for (std::size_t c = from; c < cuts.size(); ++c) {
            PointF split[7];
            if (!Maths::InsertPointInCubicBezierSection(section, (cuts[c].t - prev) / (1.0f - prev), split))
                return {};
            append(split[0], states[k]);
            append(split[3], Corner);
            emit();
            // The cut point ends one piece and also begins the next. Between two cuts in one
            // section it is not added here, because the next round adds it as split[0].
            if (c + 1 == cuts.size())
                append(split[3], Corner);
            std::copy(split + 3, split + 7, section);
            prev = cuts[c].t;
        }
    }
    if (!wp.empty()) {
        append(bp[n - 2], states.back());
        emit();
    }
    return result;
}

// Draws the last anchor back toward its incoming handle. With the anchor at (10, 0) and the handle
// at (6, 0) the step is (-1, 0), giving (9, 0) and (5, 0).
void ShortendQorBezierCurveAtBack(BezierCurveT& curve)
{
    const std::vector<PointF>& p = curve.points.Items();
    const std::size_t n = p.size();
    if (n < 6)
        return;
    const PointF e = p[n - 2];
    // A handle lying on its anchor gives no direction, so the previous anchor is used. If that
    // coincides too, the end stays where it is.
    const PointF r = KnifeSamePoint(p[n - 3], e) ? p[n - 5] : p[n - 3];
    if (KnifeSamePoint(r, e))
        return;
    const PointF step = KnifeStep(e, r);
    // The whole triple moves, so the handles keep their offsets from the anchor and the direction
    // at the end is unchanged.
    for (std::size_t i = n - 3; i < n; ++i)
        KnifeMovePoint(curve, i, step);
}

void ShortendQorBezierCurveAtFront(BezierCurveT& curve)
{
    const std::vector<PointF>& p = curve.points.Items();
    if (p.size() < 6)
        return;
    const PointF e = p[1];
    // The mirror of the back end: the outgoing handle gives the direction, or else the next
    // anchor.
    const PointF r = KnifeSamePoint(p[2], e) ? p[4] : p[2];
    if (KnifeSamePoint(r, e))
        return;
    const PointF step = KnifeStep(e, r);
    for (std::size_t i = 0; i < 3; ++i)
        KnifeMovePoint(curve, i, step);
}

void ShortendPointCurveAtBack(PointCurveT& curve) { KnifeShortenPointEnd(curve, true); }
void ShortendPointCurveAtFront(PointCurveT& curve) { KnifeShortenPointEnd(curve, false); }

void MergeShortenBezierCurveCutResults(std::vector<BezierCurveT>& pieces, bool closed, bool cutAtStart)
{
    KnifeMergeShorten(pieces, closed, cutAtStart, 3, &ShortendQorBezierCurveAtBack, &ShortendQorBezierCurveAtFront);
}

void MergeShortenPointCurveCutResults(std::vector<PointCurveT>& pieces, bool closed, bool cutAtStart)
{
    KnifeMergeShorten(pieces, closed, cutAtStart, 1, &ShortendPointCurveAtBack, &ShortendPointCurveAtFront);
}

std::vector<std::shared_ptr<CCardinalPath>>
ConvertQorBezierPathsToCardinalPaths(const std::vector<std::shared_ptr<CQorBezierPath>>& paths)
{
    std::vector<std::shared_ptr<CCardinalPath>> out;
    out.reserve(paths.size());
    for (const auto& path : paths)
        if (path)
            out.push_back(std::shared_ptr<CCardinalPath>(ConvertQorBezierPathToCardinal(*path)));
    return out;
}

// Finds where the section comes closest to the point, in rising t, and keeps the places within
// tolerance. There can be several, for example where a loop passes the point twice, and each
// becomes a cut.
CutPositionList CubicBezierLocationsWithinRange(const std::array<PointF, 4>& s, PointF point, const float& tolerance)
{
    const KnifeCubic cubic(s);
    // Half the derivative of the squared distance to the point. It is zero where the distance is
    // smallest or largest; the largest ones usually fall out at the tolerance test.
    const auto f = [&](float t) {
        const PointF b = cubic.At(t);
        const PointF d = cubic.Derivative(t);
        return (b.x - point.x) * d.x + (b.y - point.y) * d.y;
    };
    // A slice is 2^-6 wide, so 15 halvings bring it below this width.
    constexpr float kNarrowest = 9.5367431640625e-7f; // 2^-20
    const auto narrow = [](float width, float) { return width < kNarrowest; };
    const double limit = static_cast<double>(tolerance) * tolerance;
    CutPositionList out;
    float fLo = f(0.0f);
    for (int k = 0; k < 64; ++k) {
        const float lo = static_cast<float>(k) / 64.0f;
        const float hi = static_cast<float>(k + 1) / 64.0f;
        const float fHi = f(hi);
        // Zero counts as a change of sign, so a root exactly on the border of two slices can turn
        // up twice. KnifeRemoveDuplicates takes the second one out later.
        if (fLo * fHi <= 0.0f) {
            const Maths::BisectionRootResult root = Maths::BisectPure(f, lo, hi, 20, narrow, narrow);
            if (root.found) {
                // The position is worked out again in double from the four points, so the distance
                // test does not suffer from the float coefficients. The test is strict, so a
                // tolerance of zero finds nothing.
                const double t = root.x, u = 1.0 - t;
                const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                const double x = w0 * s[0].x + w1 * s[1].x + w2 * s[2].x + w3 * s[3].x;
                const double y = w0 * s[0].y + w1 * s[1].y + w2 * s[2].y + w3 * s[3].y;
                const double dx = x - point.x, dy = y - point.y;
                if (dx * dx + dy * dy < limit)
                    out.push_back({PointF{static_cast<float>(x), static_cast<float>(y)}, root.x});
            }
        }
        fLo = fHi;
    }
    return out;
}

CutPositionMap collectAllPointCutPositions(const std::vector<PointF>& points, bool closed, PointF point,
                                           float& tolerance, float snap)
{
    CutPositionMap map;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 5 < n; i += 3) {
        const std::array<PointF, 4> section = KnifeSectionAt(points, i);
        CutPositionList list;
        // An anchor can be the nearest place without being a root of the search, as at a corner,
        // so it is tested on its own. It goes in first to keep the list in order of t. A section's
        // end is covered as the start of the next one.
        if (KnifeDistance(point, section[0]) < snap)
            list.push_back({section[0], 0.0f});
        const CutPositionList found = CubicBezierLocationsWithinRange(section, point, tolerance);
        list.insert(list.end(), found.begin(), found.end());
        KnifeSnapToAnchors(list, section[0], section[3], snap);
        KnifeFinishSection(map, list, i, n, closed);
    }
    return map;
}

std::vector<BezierCurveT> CutQorBezierCurveByPoint(const BezierCurveT& curve, CMatrix3x3 ctm, PointF point,
                                                   float tolerance, optional<float> lineWidth)
{
    // Everything from here on is in document coordinates, so point, tolerance and snap are
    // compared there and the returned pieces need the inverse matrix.
    const std::vector<PointF> doc = TransformedPointArrayImpl(curve.points.Items(), ctm);
    const optional<RectF> bounds = GetBoundsOfQorBezierCurve(doc);
    if (!bounds || !KnifeInsideWidened(*bounds, point, tolerance))
        return {};
    const bool closed = isQorBezierCurveClosed(curve);
    const CutPositionMap map = collectAllPointCutPositions(doc, closed, point, tolerance, lineWidth.value_or(kKnifeDefaultSnap));
    return KnifePiecesOfMap(curve, doc, closed, map);
}

// Gathers the crossings of the segment from a to b section by section. Snapping is applied to the
// crossings alone, as the anchor cut already has its exact t.
CutPositionMap collectAllLineCutPositions(const std::vector<PointF>& points, bool closed, PointF a, PointF b, float snap)
{
    CutPositionMap map;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 5 < n; i += 3) {
        const std::array<PointF, 4> section = KnifeSectionAt(points, i);
        CutPositionList list;
        // A line exactly through an anchor gives no change of sign on either side, so the crossing
        // search misses it and the anchor is added here. The curve's first anchor is left out, as
        // KnifeFinishSection would drop it.
        if (i > 0 && KnifeExactlyOnSegment(section[0], a, b))
            list.push_back({section[0], 0.0f});
        if (const auto crossings = LineIntersectCubicBezierSection(a, b, section)) {
            CutPositionList found = *crossings;
            KnifeSnapToAnchors(found, section[0], section[3], snap);
            list.insert(list.end(), found.begin(), found.end());
        }
        KnifeFinishSection(map, list, i, n, closed);
    }
    return map;
}

std::vector<BezierCurveT> CutQorBezierCurveByLine(const BezierCurveT& curve, CMatrix3x3 ctm, PointF a, PointF b,
                                                  optional<float> lineWidth)
{
    const std::vector<PointF> doc = TransformedPointArrayImpl(curve.points.Items(), ctm);
    const optional<RectF> bounds = GetBoundsOfQorBezierCurve(doc);
    // The box is not widened here as it is for a point, since a line has to cross the curve
    // itself.
    if (!bounds || !Maths::LineCrossRectangle(a, b, *bounds))
        return {};
    const bool closed = isQorBezierCurveClosed(curve);
    const CutPositionMap map = collectAllLineCutPositions(doc, closed, a, b, lineWidth.value_or(kKnifeDefaultSnap));
    return KnifePiecesOfMap(curve, doc, closed, map);
}

// Returns true if at least one path was cut. The root's children may have been rearranged by then,
// so child indices taken before the call no longer hold.
bool CutPathsByPointImpl(CNode& root, PointF point, float tolerance)
{
    KnifeHooks hooks;
    hooks.cutBezier = [point, tolerance](const BezierCurveT& curve, const CMatrix3x3& ctm, optional<float> width) {
        return CutQorBezierCurveByPoint(curve, ctm, point, tolerance, width);
    };
    hooks.cornerCurveTest = [point, tolerance](const RectF& r) { return KnifeInsideWidened(r, point, tolerance); };
    hooks.findPositions = [point, tolerance](const std::vector<PointF>& p, bool closed, float snap) {
        // The finder takes its tolerance by non-const reference, and the captured value is const
        // inside the lambda, so a local copy is passed.
        float reach = tolerance;
        return collectAllPointCutPositions(p, closed, point, reach, snap);
    };
    return KnifeWalk(root, hooks);
}

bool CutPathsByLineImpl(CNode& root, PointF a, PointF b)
{
    KnifeHooks hooks;
    hooks.cutBezier = [a, b](const BezierCurveT& curve, const CMatrix3x3& ctm, optional<float> width) {
        return CutQorBezierCurveByLine(curve, ctm, a, b, width);
    };
    hooks.cornerCurveTest = [a, b](const RectF& r) { return Maths::LineCrossRectangle(a, b, r); };
    hooks.findPositions = [a, b](const std::vector<PointF>& p, bool closed, float snap) {
        return collectAllLineCutPositions(p, closed, a, b, snap);
    };
    return KnifeWalk(root, hooks);
}

} // namespace Knife

// Returns the crossings of the segment a to b with the section in rising t, or nothing if there
// are none. For a line from (0, 0) to (10, 0) and a section climbing evenly from (5, -5) to (5,
// 5), g falls from 50 to -50, and the crossing is at t = 0.5 and (5, 0).
optional<std::vector<CutPositionOnCubicBezierSections>>
LineIntersectCubicBezierSection(const PointF& a, const PointF& b, const std::array<PointF, 4>& section)
{
    const KnifeCubic cubic(section);
    const PointF d{b.x - a.x, b.y - a.y};
    // Putting the curve into the line's equation leaves a cubic in t, whose sign tells the side of
    // the line and which is zero on it.
    const float c3 = d.y * cubic.a.x - d.x * cubic.a.y;
    const float c2 = d.y * cubic.b.x - d.x * cubic.b.y;
    const float c1 = d.y * cubic.c.x - d.x * cubic.c.y;
    const float c0 = d.y * (section[0].x - a.x) - d.x * (section[0].y - a.y);
    const auto g = [&](float t) { return ((c3 * t + c2) * t + c1) * t + c0; };

    std::vector<float> breaks{0.0f, 1.0f};
    // A turning point that is not a number could not be ordered; it bounds nothing.
    const auto addTurn = [&breaks](float t) {
        if (std::isfinite(t))
            breaks.push_back(t);
    };
    // The zeros of the derivative 3 c3 t^2 + 2 c2 t + c1 split the section into stretches where g
    // only rises or only falls, so each holds one crossing at most. If c3 is zero the derivative
    // is linear and has the single zero -c1 / (2 c2).
    const float disc = (2 * c2) * (2 * c2) - 4 * (3 * c3) * c1;
    if (disc >= 0.0f && 3 * c3 != 0.0f) {
        const float root = std::sqrt(disc);
        addTurn((root - 2 * c2) / (6 * c3));
        addTurn((-2 * c2 - root) / (6 * c3));
    } else if (disc >= 0.0f && 2 * c2 != 0.0f) {
        addTurn(-c1 / (2 * c2));
    }
    std::sort(breaks.begin(), breaks.end());

    std::vector<CutPositionOnCubicBezierSections> out;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        float lo = breaks[k], hi = breaks[k + 1];
        // Turning points outside 0 to 1 were sorted in too and are passed over here: of the breaks
        // -0.5, 0, 0.4, 1 just the last two stretches are searched. The product must be below
        // zero, so merely touching the line is no crossing.
        if (!(lo >= 0.0f && hi <= 1.0f) || !(g(lo) * g(hi) < 0.0f))
            continue;
        float mid = (lo + hi) / 2;
        // The bracket halves each round; the cap only guards values that are not finite.
        for (int round = 0; round < 200; ++round) {
            const float gm = g(mid);
            // Keeps the ends on opposite sides of the line. If neither end shares the sign of the
            // middle, the middle is on the line or not a number, and the search ends.
            if (g(lo) * gm > 0.0f)
                lo = mid;
            else if (g(hi) * gm > 0.0f)
                hi = mid;
            else
                break;
            const float next = (lo + hi) / 2;
            const bool settled = std::fabs(next - mid) < 0.00001f;
            mid = next;
            if (settled)
                break;
        }
        const PointF at = cubic.At(mid);
        optional<float> s;
        // Measures the place along the segment on its longer axis, to divide by the larger
        // difference. If neither exceeds 1e-10 the segment has no usable length, s stays empty and
        // the crossing is dropped.
        if (std::fabs(d.x) >= std::fabs(d.y)) {
            if (std::fabs(d.x) > 1e-10f)
                s = (at.x - a.x) / d.x;
        } else if (std::fabs(d.y) > 1e-10f) {
            s = (at.y - a.y) / d.y;
        }
        // g describes the endless line, so crossings beyond a or b are sorted out here. The
        // reported position is taken from the segment, not from the curve.
        if (!s || !(*s >= 0.0f && *s <= 1.0f))
            continue;
        out.push_back({PointF{a.x + *s * d.x, a.y + *s * d.y}, mid});
    }
    if (out.empty())
        return {};
    return out;
}

} // namespace QorSoftware::Brushwise
