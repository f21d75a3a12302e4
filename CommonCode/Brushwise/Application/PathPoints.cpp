/*
 * Finds the path being edited, hit-tests its points, deletes or converts them, and renames nodes.
 * The free functions work on a single curve and know nothing of undo; PathFacet picks the curve,
 * calls them and adds the undo step, the new change id and the notification. A closed curve stores
 * its start again at its end, one point for a corner curve and a whole triple for a Bezier curve,
 * and each edit has to keep the two ends alike. Undo state must be captured before a curve is
 * written.
 */
#include "Brushwise/Application/PathPoints.h"

#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Maths/BezierCurve.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace QorSoftware::Brushwise {

namespace {

const Localization::LocalizableString kUndoRename{"undo.object_name_changed", "Change Object Name"};
const Localization::LocalizableString kUndoDeletePoint{"undo.delete_point", "Delete Point"};
const Localization::LocalizableString kUndoToCorner{"undo.convert_point_to_corner", "Convert Point to Corner"};
const Localization::LocalizableString kUndoToCurve{"undo.convert_point_to_curve", "Convert Point to Curve"};

float PathPointsDistance(PointF a, PointF b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Measured after the transform, so the threshold means the same distance whatever the node's
// scale.
bool PathPointsCoincide(PointF a, PointF b, const CMatrix3x3& ctm)
{
    return PathPointsDistance(ctm.Transform(a), ctm.Transform(b)) < 1e-7f;
}

// Point conversion uses this strict test for a closed curve, in the node's own coordinates;
// deletion uses the tolerant one above.
bool PathPointsExactlyEqual(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }

// The curve's points and states without the marked indices.
template <class States>
CCurve<States> PathPointsWithout(const CCurve<States>& curve, const std::vector<bool>& gone)
{
    // States are read by point index, so the curve needs one state per point; DeleteOn checks that
    // before it calls.
    std::vector<PointF> points;
    std::vector<States> states;
    points.reserve(curve.points.size());
    states.reserve(curve.points.size());
    for (std::size_t k = 0; k < curve.points.size(); ++k)
        if (!gone[k]) {
            points.push_back(curve.points[k]);
            states.push_back(curve.states[k]);
        }
    CCurve<States> result;
    result.points = std::move(points);
    result.states = std::move(states);
    return result;
}

// Closes a curve again by repeating its first points at the end: one for a corner curve, three for
// a Bezier curve. Values go through locals because the arrays being read are the ones that grow.
// The curve must hold at least count points.
template <class States>
void PathPointsAppendCopies(CCurve<States>& curve, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        const PointF p = curve.points[k];
        const States s = curve.states[k];
        curve.points.push_back(p);
        curve.states.push_back(s);
    }
}

template <class States>
bool PathPointsCurveSound(const CCurve<States>& curve)
{
    return curve.points.size() == curve.states.size();
}

PointF PathPointsMirror(PointF centre, PointF other) { return {2 * centre.x - other.x, 2 * centre.y - other.y}; }

} // namespace

// Deleting either end of a closed curve removes both copies of that point and closes the rest on
// its new start: A B C D A without index 0 leaves B C D and becomes B C D B. An index past the end
// removes nothing.
CCurve<StatesCornerNonCorner> DeleteToNewCurve(const CCurve<StatesCornerNonCorner>& curve, std::size_t i,
                                              const CMatrix3x3& ctm)
{
    const std::size_t n = curve.points.size();
    std::vector<bool> gone(n, false);
    bool closingGone = false;
    if (n > 0 && PathPointsCoincide(curve.points[0], curve.points[n - 1], ctm) && (i == 0 || i == n - 1)) {
        gone[0] = gone[n - 1] = true;
        closingGone = true;
    } else if (i < n) {
        gone[i] = true;
    }
    CCurve<StatesCornerNonCorner> result = PathPointsWithout(curve, gone);
    const std::size_t m = result.points.size();
    // What is left no longer draws a line: at most one point, or two in the same place, as when B
    // goes from A B A. The empty result tells DeleteOn to remove the whole subpath.
    if (m <= 1 || (m == 2 && PathPointsCoincide(result.points[0], result.points[1], ctm))) {
        result.points.clear();
        result.states.clear();
    } else if (closingGone) {
        PathPointsAppendCopies(result, 1);
    }
    return result;
}

// Points come in triples of control, anchor, control, and an index anywhere in a triple removes
// all of it: index 7 gives 3 * (7 / 3) = 6 and drops 6 to 8. On a closed curve the first and last
// triples hold the same anchor, so hitting either drops both, and the new first triple is repeated
// at the end.
CCurve<StatesBezierPoint> DeleteTripleToNewCurve(const CCurve<StatesBezierPoint>& curve, std::size_t i,
                                                const CMatrix3x3& ctm)
{
    const std::size_t n = curve.points.size();
    std::vector<bool> gone(n, false);
    auto dropTriple = [&](std::size_t first) {
        for (std::size_t k = first; k < first + 3 && k < n; ++k)
            gone[k] = true;
    };
    // The first anchor is at 1 and the last at n - 2; the controls beside them may differ and are
    // not compared.
    const bool closed = n >= 2 && PathPointsCoincide(curve.points[1], curve.points[n - 2], ctm);
    bool closingGone = false;
    if (closed && (i <= 2 || i / 3 + 1 == n / 3)) {
        dropTriple(0);
        // With 12 points this is 3 * (10 / 3) = 9, the start of the last triple.
        dropTriple(3 * ((n - 2) / 3));
        closingGone = true;
    } else {
        dropTriple(3 * (i / 3));
    }
    CCurve<StatesBezierPoint> result = PathPointsWithout(curve, gone);
    const std::size_t m = result.points.size();
    // A section needs two anchors, so fewer than six points cannot draw one. Six points with
    // coinciding anchors are a closed curve reduced to a single place, and are emptied as well.
    if (m < 6 || (m == 6 && PathPointsCoincide(result.points[1], result.points[4], ctm))) {
        result.points.clear();
        result.states.clear();
    } else if (closingGone) {
        PathPointsAppendCopies(result, 3);
    }
    return result;
}

// Answers false without a change when the point already has the wanted state, which lets the
// caller skip the undo step.
bool ConvertQorCurvePointToType(CCurve<StatesCornerNonCorner>& curve, std::size_t index, std::uint8_t target)
{
    if (target > 1 || index >= curve.points.size() || !PathPointsCurveSound(curve) ||
        curve.states[index] == target)
        return false;
    const auto state = static_cast<StatesCornerNonCorner>(target);
    curve.states[index] = state;
    const std::size_t last = curve.points.size() - 1;
    // A closed curve holds its start point twice, so the state is copied to the other end;
    // otherwise the same point would be a corner at one end and not at the other.
    if (PathPointsExactlyEqual(curve.points[0], curve.points[last])) {
        if (index == 0)
            curve.states[last] = state;
        else if (index == last)
            curve.states[0] = state;
    }
    return true;
}

// Sets an anchor's type and works out its two handles. p is an index into the points and is taken
// to be an anchor's, 1, 4, 7 and so on, since the neighbouring anchors are read three away. Every
// refusal comes before the first write, so false means the curve is unchanged.
bool ConvertBezierPointToType(CCurve<StatesBezierPoint>& curve, std::size_t p, const CMatrix3x3& ctm,
                              std::int32_t type)
{
    const std::size_t n = curve.points.size();
    if (type < 3 || type > 5 || p == 0 || n < 2 || p > n - 2 || !PathPointsCurveSound(curve) ||
        curve.states[p] == type)
        return false;
    const std::vector<PointF>& s = curve.points.Items();
    // An anchor with a handle already lying on it is refused as a corner.
    if (type == CornerAnchor && (PathPointsExactlyEqual(s[p], s[p - 1]) || PathPointsExactlyEqual(s[p], s[p + 1])))
        return false;
    // The handles are worked out in document coordinates and stored back in the
    // node's own; without an inverse they could not be.
    const optional<CMatrix3x3> inverse = FiniteAffineInverse(ctm);
    if (!inverse)
        return false;

    // Both handles on the anchor is the corner form; the other types replace them below.
    PointF in = s[p], out = s[p];
    if (type != CornerAnchor) {
        auto T = [&](std::size_t k) { return ctm.Transform(s[k]); };
        const bool closed = n >= 3 && PathPointsExactlyEqual(s[1], s[n - 2]);
        optional<PointF> previous;
        if (p != 1)
            previous = T(p - 3);
        else if (closed) {
            // The last anchor is the first one again, so the real predecessor is one triple
            // earlier: with 12 points the anchors are 1, 4, 7 and 10, and 12 - 5 gives 7. A lone
            // triple has no predecessor and is refused further down.
            if (n >= 5)
                previous = T(n - 5);
        } else if (n >= 6) {
            // An open end has no neighbour, so the one on the other side is mirrored through the
            // anchor: anchor (10, 0) and next (14, 2) give (6, -2).
            previous = PathPointsMirror(T(1), T(4));
        }
        optional<PointF> next;
        if (p != n - 2) {
            next = T(p + 3);
        } else if (n > 2 && PathPointsExactlyEqual(s[1], s[p])) {
            // Here p is the closing copy of the first anchor, so its successor is the second
            // anchor at 4.
            if (n < 5)
                return false;
            next = T(4);
        } else {
            if (p < 3)
                return false;
            next = PathPointsMirror(T(p), T(p - 3));
        }
        if (!previous)
            return false;
        Maths::PointTriple before, after;
        before.point = *previous;
        after.point = *next;
        const auto handles = Maths::DetermineQorBezierCurveInsertPositions(T(p), before, after,
                                                                           static_cast<Maths::EPointTripleType>(type));
        in = inverse->Transform(handles.first);
        out = inverse->Transform(handles.second);
    }
    curve.points[p - 1] = in;
    curve.points[p + 1] = out;
    curve.states[p] = static_cast<StatesBezierPoint>(type);

    // The anchor itself has not moved, so this still recognises a closed curve. The whole triple
    // is copied to the other end, handles included: with 12 points, 0 to 2 go to 9 to 11 or the
    // reverse.
    if (PathPointsExactlyEqual(curve.points[1], curve.points[n - 2])) {
        if (p == 1) {
            for (std::size_t k = 0; k < 3; ++k)
                curve.points[n - 3 + k] = PointF(curve.points[k]);
            curve.states[n - 2] = StatesBezierPoint(curve.states[1]);
        } else if (p == n - 2) {
            for (std::size_t k = 0; k < 3; ++k)
                curve.points[k] = PointF(curve.points[n - 3 + k]);
            curve.states[1] = StatesBezierPoint(curve.states[n - 2]);
        }
    }
    return true;
}

namespace {

// Keeps plain pointers to the document and its undo store, so both must outlive it. The edit path
// is looked up anew in each call and not kept, since the tree or the selection may have changed in
// between.
class PathFacet final : public IPath {
public:
    PathFacet(IDocument& document, IUndoRedo& undo) : m_document(&document), m_undo(&undo) {}

    EditPathRef GetEditPath() override
    {
        CNode* root = m_document->RootNode().GetAsNode();
        if (!root)
            return {};
        // The first pass accepts only selected paths, the second any path, so an unselected one is
        // used only when no selected path qualifies. Both walk the tree in reverse and take the
        // first match. The type name decides the cast; the two curve types share the
        // corner/non-corner base.
        for (const bool selectedOnly : {true, false})
            for (CNode& node : NodeRangeR(*root)) {
                if (!node.IsPathNode() || (selectedOnly && (node.GetFlags() & kDrawNodeSelected) == 0))
                    continue;
                const char* type = node.GetTypeName();
                if (std::strcmp(type, "QorBezierPath") == 0)
                    return {true, static_cast<CQorBezierPath*>(&node), nullptr};
                if (std::strcmp(type, "QorCurvePath") == 0 || std::strcmp(type, "CardinalPath") == 0)
                    return {true, nullptr, static_cast<CPathBaseT<StatesCornerNonCorner>*>(&node)};
            }
        return {};
    }

    bool ChangeNameOfNode(const UUID& uuid, const std::wstring& name) override
    {
        CNode* root = m_document->RootNode().GetAsNode();
        if (!root)
            return false;
        // The recorder is made before any name changes but run only after a match, so an unknown
        // id leaves no undo step. The walk does not stop at the first match: each node carrying
        // the id is renamed.
        const UndoRecorder record = m_undo->MakeBackdatedStorePreUndoFn(kUndoRename, true);
        bool renamed = false;
        for (CNode& node : NodeRange(*root))
            if (std::memcmp(&node.GetObjectID(), &uuid, sizeof(UUID)) == 0) {
                node.SetName(name);
                // The filmstrip keys its items by object and change id.
                CNode::IncrementChangeIDDeep(node, true);
                renamed = true;
            }
        if (!renamed)
            return false;
        record();
        g_ntfyObjectAppearanceDidChange(m_document, this);
        return true;
    }

    PathPointHit FindPointOnQorCurve(PointF position, float tolerance) override
    {
        const EditPathRef edit = GetEditPath();
        if (!edit.curvePath)
            return {};
        const CMatrix3x3 ctm = edit.curvePath->GetCTM();
        const auto& curves = edit.curvePath->curves;
        // Searched from the end, so where points overlap the later one wins; on a closed curve
        // that is the closing copy, not the start. Distances are taken after the node's transform,
        // so position and tolerance are in document coordinates, and a point exactly at the
        // tolerance counts.
        for (std::size_t c = curves.size(); c-- > 0;)
            for (std::size_t k = curves[c].points.size(); k-- > 0;)
                if (PathPointsDistance(ctm.Transform(curves[c].points[k]), position) <= tolerance)
                    return {true, static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(k)};
        return {};
    }

    bool DeletePointOnEditPath(std::uint32_t curveIndex, std::uint32_t pointIndex, bool dryRun, void* sender) override
    {
        const EditPathRef edit = GetEditPath();
        if (edit.bezierPath)
            return DeleteOn(*edit.bezierPath, curveIndex, pointIndex, dryRun, sender, DeleteTripleToNewCurve);
        if (edit.curvePath)
            return DeleteOn(*edit.curvePath, curveIndex, pointIndex, dryRun, sender, DeleteToNewCurve);
        return false;
    }

    PathPointHit CanConvertBezierPoint(PointF position, float tolerance) override
    {
        const EditPathRef edit = GetEditPath();
        if (!edit.bezierPath)
            return {};
        const CMatrix3x3 ctm = edit.bezierPath->GetCTM();
        const auto& curves = edit.bezierPath->curves;
        for (std::size_t c = 0; c < curves.size(); ++c) {
            if (curves[c].points.size() < 2)
                continue;
            // Starting at 1 in steps of three visits anchors only, so a control point is not hit.
            // The forward search finds the start of a closed curve before its closing copy. The
            // comparison is strict, so a tolerance of 0 finds nothing.
            for (std::size_t k = 1; k < curves[c].points.size(); k += 3)
                if (PathPointsDistance(ctm.Transform(curves[c].points[k]), position) < tolerance)
                    return {true, static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(k)};
        }
        return {};
    }

    bool ConvertQorCurvePointToCorner(std::uint32_t curveIndex, std::uint32_t pointIndex) override
    {
        return ConvertCurvePoint(curveIndex, pointIndex, Corner, kUndoToCorner);
    }
    bool ConvertQorCurvePointToNonCorner(std::uint32_t curveIndex, std::uint32_t pointIndex) override
    {
        return ConvertCurvePoint(curveIndex, pointIndex, NonCorner, kUndoToCurve);
    }
    bool ConvertQorBezierPointToCorner(std::uint32_t curveIndex, std::uint32_t anchorIndex) override
    {
        return ConvertAnchor(curveIndex, anchorIndex, CornerAnchor, kUndoToCorner);
    }
    bool ConvertQorBezierPointToNonCorner(std::uint32_t curveIndex, std::uint32_t anchorIndex) override
    {
        return ConvertAnchor(curveIndex, anchorIndex, SmoothAnchor, kUndoToCurve);
    }

    // The hit's indices belong to the path GetEditPath chose during the search; nothing changes
    // between the two lookups, so the second returns the same path.
    bool ConvertBezierPoint(PointF position, float tolerance, EConvertBezierPointType type) override
    {
        const PathPointHit hit = CanConvertBezierPoint(position, tolerance);
        if (!hit.found)
            return false;
        const EditPathRef edit = GetEditPath();
        if (!edit.bezierPath)
            return false;
        return ConvertBezierPointToType(edit.bezierPath->curves[hit.curveIndex], hit.pointIndex,
                                        edit.bezierPath->GetCTM(), type);
    }

    bool DeleteSubpathOnPath(CPathBase& node, std::uint32_t curveIndex, const Localization::LocalizableString& undoName,
                             void* sender) override
    {
        // Read before the deletion, because the node may leave the tree and can then no longer be
        // asked.
        const bool wasSelected = (node.GetFlags() & kDrawNodeSelected) != 0;
        if (auto* corner = dynamic_cast<CPathBaseT<StatesCornerNonCorner>*>(&node))
            return DeleteSubpath(*corner, curveIndex, undoName, sender, wasSelected);
        if (auto* bezier = dynamic_cast<CPathBaseT<StatesBezierPoint>*>(&node))
            return DeleteSubpath(*bezier, curveIndex, undoName, sender, wasSelected);
        return false;
    }

private:
    // Shared by both curve kinds; remove is the matching free function. It builds a separate
    // curve, so a dry run ends with the path untouched and answers true for any valid index, even
    // if the deletion would empty the curve.
    template <class States, class Delete>
    bool DeleteOn(CPathBaseT<States>& path, std::uint32_t curveIndex, std::uint32_t pointIndex, bool dryRun,
                  void* sender, Delete remove)
    {
        if (curveIndex >= path.curves.size() || pointIndex >= path.curves[curveIndex].points.size() ||
            !PathPointsCurveSound(path.curves[curveIndex]))
            return false;
        CCurve<States> remaining = remove(path.curves[curveIndex], pointIndex, path.GetCTM());
        if (dryRun)
            return true;
        // The subpath deletion stores its own undo step, so this branch must come before StoreUndo
        // or one deletion would take two steps.
        if (remaining.points.empty())
            return DeleteSubpathOnPath(path, curveIndex, kUndoDeletePoint, sender);
        StoreUndo(kUndoDeletePoint);
        auto& curve = path.curves[curveIndex];
        curve.points = remaining.points.Items();
        curve.states = remaining.states.Items();
        CNode::IncrementChangeIDDeep(path, true);
        g_ntfyObjectAppearanceDidChange(m_document, sender);
        return true;
    }

    // Removes one curve, or the whole node when it is the only one, so that no path without curves
    // stays behind.
    template <class States>
    bool DeleteSubpath(CPathBaseT<States>& path, std::uint32_t curveIndex, const Localization::LocalizableString& name,
                       void* sender, bool wasSelected)
    {
        if (curveIndex >= path.curves.size())
            return false;
        if (path.curves.size() == 1) {
            auto* group = dynamic_cast<CGroupBase*>(path.GetParent());
            if (!group)
                return false;
            // The removal can still fail, so the undo state is captured first and recorded only
            // once it has succeeded. From there on the code works with the group and the
            // wasSelected flag and leaves path alone.
            const UndoRecorder record = m_undo->MakeBackdatedStorePreUndoFn(name, true);
            if (!group->ChildRemove(&path))
                return false;
            CNode::IncrementChangeIDDeep(*group, true);
            record();
            if (wasSelected)
                g_ntfySelectionDidChange(m_document, sender);
            if (CNode* root = m_document->RootNode().GetAsNode())
                CleanseGroups(*root, ECleanseGroups::KeepEmptyGroups);
            return true;
        }
        // The index is already checked and the erase cannot be refused, so the undo state is
        // stored at once, while the curve is still there.
        StoreUndo(name);
        path.curves.erase(path.curves.begin() + curveIndex);
        CNode::IncrementChangeIDDeep(path, true);
        g_ntfyObjectAppearanceDidChange(m_document, sender);
        return true;
    }

    // The conversion checks and edits in one call, so the recorder has to exist beforehand; when
    // the conversion answers false it is dropped without being run.
    bool ConvertCurvePoint(std::uint32_t curveIndex, std::uint32_t pointIndex, std::uint8_t target,
                           const Localization::LocalizableString& name)
    {
        const EditPathRef edit = GetEditPath();
        if (!edit.curvePath || curveIndex >= edit.curvePath->curves.size())
            return false;
        const UndoRecorder record = m_undo->MakeBackdatedStorePreUndoFn(name, true);
        if (!ConvertQorCurvePointToType(edit.curvePath->curves[curveIndex], pointIndex, target))
            return false;
        return Converted(*edit.curvePath, record);
    }

    // The anchor index counts points, not anchors: the second anchor is 4.
    bool ConvertAnchor(std::uint32_t curveIndex, std::uint32_t anchorIndex, std::int32_t type,
                       const Localization::LocalizableString& name)
    {
        const EditPathRef edit = GetEditPath();
        if (!edit.bezierPath || curveIndex >= edit.bezierPath->curves.size())
            return false;
        const UndoRecorder record = m_undo->MakeBackdatedStorePreUndoFn(name, true);
        if (!ConvertBezierPointToType(edit.bezierPath->curves[curveIndex], anchorIndex, edit.bezierPath->GetCTM(),
                                      type))
            return false;
        return Converted(*edit.bezierPath, record);
    }

    // The shared end of a successful conversion. Observers are told last, when the new change id
    // and the undo step are already in place.
    bool Converted(CNode& path, const UndoRecorder& record)
    {
        // A new shape under the same change id would keep the old thumbnail.
        CNode::IncrementChangeIDDeep(path, true);
        record();
        g_ntfyObjectAppearanceDidChange(m_document, this);
        return true;
    }

    // For edits already known to go ahead; those that may still fail use a recorder instead. It
    // must run before the change, as it stores the state at the moment of the call. The follow-up
    // function is optional and gets the full name, while the store gets only its key.
    void StoreUndo(const Localization::LocalizableString& name)
    {
        m_undo->StorePreUndoState(name.key);
        if (const auto fn = m_undo->GetNtfyDidStoreUndoStateFunction())
            fn(m_document, name);
    }

    IDocument* m_document;
    IUndoRedo* m_undo;
};

} // namespace

std::unique_ptr<IPath> MakePathFacet(IDocument& document, IUndoRedo& undo)
{
    return std::make_unique<PathFacet>(document, undo);
}

} // namespace QorSoftware::Brushwise
