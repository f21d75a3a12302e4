/*
 * Edits the paths of a document: adds nodes, cuts, transforms, joins and closes. The facet's
 * transforms, cuts and joins take an undo recorder before they try the change, and call it and the
 * notification only once the change has succeeded. A join gathers both curves in document
 * coordinates, writes the result in the second path's own coordinates and takes the first path out
 * of its group. The facet keeps plain pointers, so the document and its undo object must outlive
 * it.
 */
#include "Brushwise/Application/Editing.h"

#include "Brushwise/Application/Knife.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/AddPath.h"
#include "Brushwise/Draw/PathClosing.h"
#include "Brushwise/Draw/PathConversions.h"
#include "Brushwise/Draw/TreeTransforms.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

const Localization::LocalizableString kUndoTransform{"undo.transform", "Transform"};
const Localization::LocalizableString kUndoRotate45{"undo.rotate45", "Rotate 45 Degree"};
const Localization::LocalizableString kUndoMirrorSideSide{"undo.mirror_sideside", "Mirror Side-Side"};
const Localization::LocalizableString kUndoMirrorTopBottom{"undo.mirror_topbottom", "Mirror Top-Bottom"};
const Localization::LocalizableString kUndoKnife{"undo.knife_tool", "Knife Tool"};
const Localization::LocalizableString kUndoJoin{"undo.join", "Join"};

using JoinPos = IEditing::JoinPos;
using JoinMode = IEditing::JoinMode;

template <class T>
void JoinReverse(std::vector<T>& v)
{
    std::reverse(v.begin(), v.end());
}

// The curve's points in document coordinates with its states, the joined end last
// (first for the second path).
template <class States>
struct JoinSide {
    // The two lists run in parallel, so whatever reorders, cuts or extends one must do the same to
    // the other.
    std::vector<PointF> points;
    std::vector<States> states;
};

template <class States>
JoinSide<States> JoinSideOf(const CNode& node, const CCurve<States>& curve, bool reversed)
{
    JoinSide<States> side{TransformedPointArrayImpl(curve.points.Items(), node.GetCTM()), curve.states.Items()};
    // Reversing the whole list also suits Bezier triples: in, anchor, out read backwards is out,
    // anchor, in, so each anchor stays in the middle of its triple and the two handles swap roles,
    // as a reversed direction needs.
    if (reversed) {
        JoinReverse(side.points);
        JoinReverse(side.states);
    }
    return side;
}

// Removes the first path of a join from its group; the group's pictures go stale.
void JoinRemoveFirst(CPathBase& a)
{
    // Both joins call this as their last step, after the first path's points have been copied into
    // the result. A path whose parent is not a group stays where it is.
    CNode* parent = a.GetParent();
    auto* group = dynamic_cast<CGroupBase*>(parent);
    if (!group)
        return;
    group->ChildRemove(&a);
    CNode::IncrementChangeIDDeep(*group, true);
}

// JoinPoints takes the front curve and drops or changes its last element, so an empty curve has to
// be refused here.
bool JoinCurveUsable(const CCurve<StatesCornerNonCorner>& c)
{
    return !c.points.empty() && c.points.size() == c.states.size();
}

// Whole triples are required because JoinBeziers addresses the last one as n - 3, n - 2 and n - 1,
// and the second curve's first anchor as k + 1.
bool JoinCurveUsable(const CCurve<StatesBezierPoint>& c)
{
    return c.points.size() >= 3 && c.points.size() % 3 == 0 && c.points.size() == c.states.size();
}

// Builds one list that runs through the first curve to its joined end and on from the second
// curve's joined end. Divivir keeps both end points, so a new segment lies between them; merging
// drops the first curve's end point. Curves of 2 and 3 points thus give 5 points or 4.
bool JoinPoints(CQorCurvePath& a, JoinPos posA, CQorCurvePath& b, JoinPos posB, JoinMode mode,
                const CMatrix3x3& inverseB)
{
    // The joined end has to come last, so a first curve joined at its start is reversed. The
    // second curve is reversed in the opposite case, when it is joined at its end.
    JoinSide<StatesCornerNonCorner> joined = JoinSideOf(a, a.curves.front(), posA != JoinPos::End);
    if (mode == JoinMode::Divivir) {
        joined.states.back() = Corner;
    } else {
        joined.points.pop_back();
        joined.states.pop_back();
    }
    // k is the index at which the second curve's joined point will land. Its state is set to
    // Corner below, since the directions of the two curves need not agree there.
    const std::size_t k = joined.points.size();
    const JoinSide<StatesCornerNonCorner> second = JoinSideOf(b, b.curves.front(), posB != JoinPos::Start);
    joined.points.insert(joined.points.end(), second.points.begin(), second.points.end());
    joined.states.insert(joined.states.end(), second.states.begin(), second.states.end());
    joined.states[k] = Corner;
    // The list is in document coordinates and the path stores local ones, hence the inverse of its
    // full matrix. The second curve was copied out before this line overwrites it.
    b.curves.front().points = TransformedPointArrayImpl(joined.points, inverseB);
    b.curves.front().states = joined.states;
    CNode::IncrementChangeIDDeep(b, true);
    JoinRemoveFirst(a);
    return true;
}

// Does for triples what JoinPoints does for single points. The Bezier forms may be converted
// copies, while a and b are the paths in the drawing, so matrices, style and parent are taken from
// a and b.
bool JoinBeziers(CPathBase& a, const CQorBezierPath& bezierA, JoinPos posA, CPathBase& b,
                 const CQorBezierPath& bezierB, JoinPos posB, JoinMode mode, const CMatrix3x3& inverseB)
{
    JoinSide<StatesBezierPoint> joined = JoinSideOf(a, bezierA.curves.front(), posA != JoinPos::End);
    const std::size_t n = joined.points.size();
    // Copied before the merge cuts off the last triple, because the handle computed further down
    // still needs both points.
    const PointF in = joined.points[n - 3];
    const PointF anchor = joined.points[n - 2];
    if (mode == JoinMode::Divivir) {
        joined.states[n - 2] = CornerAnchor;
        // The outgoing handle is laid on its anchor. Together with the second curve's incoming
        // handle, collapsed in the same way below, this makes the connecting segment straight.
        joined.points[n - 1] = joined.points[n - 2];
    } else {
        joined.points.resize(n - 3);
        joined.states.resize(n - 3);
    }
    const std::size_t k = joined.points.size();
    const JoinSide<StatesBezierPoint> second = JoinSideOf(b, bezierB.curves.front(), posB != JoinPos::Start);
    joined.points.insert(joined.points.end(), second.points.begin(), second.points.end());
    joined.states.insert(joined.states.end(), second.states.begin(), second.states.end());
    // k is the first index of the second curve's first triple, so its anchor is at k + 1.
    joined.states[k + 1] = CornerAnchor;
    if (mode == JoinMode::Divivir)
        joined.points[k] = joined.points[k + 1];
    else
        joined.points[k] = PointF{in.x - anchor.x + joined.points[k + 1].x, in.y - anchor.y + joined.points[k + 1].y};
    // When merging, the first curve's last segment now ends at the second curve's anchor, and its
    // handle has kept its offset from the anchor. A handle at (8, 4) for an anchor at (10, 4)
    // becomes (10, 5) when the new anchor is (12, 5).
    const std::vector<PointF> local = TransformedPointArrayImpl(joined.points, inverseB);

    if (auto* bezier = dynamic_cast<CQorBezierPath*>(&b)) {
        bezier->curves.front().points = local;
        bezier->curves.front().states = joined.states;
        CNode::IncrementChangeIDDeep(*bezier, true);
    } else {
        // A curve path meeting a Bezier path becomes a Bezier path in its place.
        std::shared_ptr<CQorBezierPath> replacement(MakeQorBezierPath());
        // The points were brought into b's local coordinates, so they are right only under b's
        // transform and in b's group.
        replacement->SetTransform(b.GetTransform());
        replacement->SetFlags(b.GetFlags());
        replacement->fill = b.fill;
        replacement->line = b.line;
        replacement->AddCurveWithPointTriples(local.data(), joined.states.data(), local.size());
        // The unchecked cast relies on JoinPathAtEndsImpl, which refuses a curve path as second
        // path unless its parent is a group.
        auto* group = static_cast<CGroupBase*>(b.GetParent());
        group->ChildReplace(&b, replacement);
        CNode::IncrementChangeIDDeep(*replacement, true);
    }
    JoinRemoveFirst(a);
    return true;
}

// Closes a path whose two ends were given as the pair to join. The second end is the one that
// stays put: Start moves the last point onto the first, End moves the first onto the last. With
// Divivir a segment is added and that choice plays no part.
bool JoinClose(CPathBase& path, JoinPos posB, JoinMode mode)
{
    const bool moveLastOntoFirst = posB == JoinPos::Start;
    const bool addClosingSegment = mode == JoinMode::Divivir;
    bool closed = false;
    if (auto* curve = dynamic_cast<CQorCurvePath*>(&path))
        closed = CloseAnOpenPointCurve(curve->curves.front(), moveLastOntoFirst, addClosingSegment);
    else if (auto* bezier = dynamic_cast<CQorBezierPath*>(&path))
        closed = CloseAnOpenBezierCurve(bezier->curves.front(), moveLastOntoFirst, addClosingSegment);
    if (closed)
        CNode::IncrementChangeIDDeep(path, true);
    return closed;
}

// Gives null for a path of another type and for one with no curve or several, so callers may take
// the front curve without a further test.
template <class States>
const CCurve<States>* JoinOnlyCurve(const CPathBase& path)
{
    const auto* typed = dynamic_cast<const CPathBaseT<States>*>(&path);
    return typed && typed->curves.size() == 1 ? &typed->curves.front() : nullptr;
}

// One open curve in a usable form.
bool JoinPathAcceptable(const CPathBase& path)
{
    if (const auto* c = JoinOnlyCurve<StatesCornerNonCorner>(path))
        return JoinCurveUsable(*c) && !isPointCurveClosed(*c);
    if (const auto* c = JoinOnlyCurve<StatesBezierPoint>(path))
        return JoinCurveUsable(*c) && !isQorBezierCurveClosed(*c);
    return false;
}

bool JoinPathAtEndsImpl(CPathBase* a, JoinPos posA, CPathBase* b, JoinPos posB, JoinMode mode)
{
    if (!a || !b || !JoinPathAcceptable(*a) || !JoinPathAcceptable(*b))
        return false;
    if (mode != JoinMode::Divivir)
        mode = JoinMode::Merge;
    // The same end given twice is refused. Closing works within the path's own coordinates, so it
    // comes before the inverse matrix is asked for.
    if (a == b)
        return posA != posB && JoinClose(*b, posB, mode);
    const optional<CMatrix3x3> inverseB = FiniteAffineInverse(b->GetCTM());
    if (!inverseB)
        return false;
    auto* curveA = dynamic_cast<CQorCurvePath*>(a);
    auto* curveB = dynamic_cast<CQorCurvePath*>(b);
    if (curveA && curveB)
        return JoinPoints(*curveA, posA, *curveB, posB, mode, *inverseB);
    auto* bezierA = dynamic_cast<CQorBezierPath*>(a);
    auto* bezierB = dynamic_cast<CQorBezierPath*>(b);
    if ((!curveA && !bezierA) || (!curveB && !bezierB))
        return false;
    // The replacement of a curve path needs a group to stand in.
    if (curveB && !dynamic_cast<CGroupBase*>(b->GetParent()))
        return false;
    // Reached when at least one path is a Bezier path. Only the curve paths are converted; a
    // Bezier path is used as it stands. These pointers own the converted copies, which have to
    // live until JoinBeziers has read them.
    std::unique_ptr<CQorBezierPath> tempA, tempB;
    if (curveA)
        tempA = ConvertQorCurvePathToQorBezierPath(*curveA);
    if (curveB)
        tempB = ConvertQorCurvePathToQorBezierPath(*curveB);
    const CQorBezierPath* formA = curveA ? tempA.get() : bezierA;
    const CQorBezierPath* formB = curveB ? tempB.get() : bezierB;
    // The curves are checked again because the earlier test saw the paths before conversion, and
    // JoinBeziers indexes whole triples of a single curve.
    if (!formA || !formB || formA->curves.size() != 1 || formB->curves.size() != 1 ||
        !JoinCurveUsable(formA->curves.front()) || !JoinCurveUsable(formB->curves.front()))
        return false;
    const bool joined = JoinBeziers(*a, *formA, posA, *b, *formB, posB, mode, *inverseB);
    if (tempA)
        tempA->SetParentLink(nullptr);
    if (tempB)
        tempB->SetParentLink(nullptr);
    return joined;
}

class Editing_t final : public IEditing {
public:
    Editing_t(IDocument& document, IUndoRedo& undo) : m_document(&document), m_undo(&undo) {}

    void AddNewNodes(std::vector<std::shared_ptr<CNode>> nodes, Localization::LocalizableString name) override
    {
        auto* root = dynamic_cast<CGroupBase*>(m_document->RootNode().GetAsNode());
        if (!root)
            return;
        bool stored = false;
        std::vector<CNode*> added;
        for (const std::shared_ptr<CNode>& node : nodes) {
            // A node that already hangs somewhere would end up in two child lists.
            if (!node || node->GetParent())
                continue;
            // The undo step is stored just before the first node that qualifies, so a list of null
            // or already parented nodes leaves no step behind, and several nodes share one.
            if (!stored) {
                m_undo->StorePreUndoState(name.key);
                if (const auto fn = m_undo->GetNtfyDidStoreUndoStateFunction())
                    fn(m_document, name);
                stored = true;
            }
            if (AddPath(node, *root, nullopt))
                added.push_back(node.get());
        }
        // Clearing must come before selecting, since this walk also passes through the nodes just
        // added.
        for (CNode& n : NodeRange(*root))
            n.RemoveFlags(kDrawNodeSelected);
        for (CNode* node : added)
            for (CNode& n : NodeRange(*node))
                n.AddFlags(kDrawNodeSelected);
        g_ntfySelectionDidChange(m_document, this);
        g_ntfyObjectAppearanceDidChange(m_document, this);
    }

    bool InsertShape(const DrawShape& shape, QorSoftware::Tools::ITools* tools, const std::string& name) override
    {
        return InsertShapeInto(*m_document, shape, tools, name);
    }

    bool InsertLettering(const TextParams& params, QorSoftware::Tools::ITools* tools) override
    {
        return InsertLetteringInto(*m_document, params, tools);
    }

    bool CutPathsByPoint(PointF point, float tolerance) override
    {
        // A reach that is negative or not a number reaches nothing.
        if (!(tolerance >= 0.0f))
            return false;
        return RunKnife(
            [point, tolerance](CNode& root) { return Knife::CutPathsByPointImpl(root, point, tolerance); });
    }

    bool CutPathsByLine(PointF from, PointF to) override
    {
        return RunKnife([from, to](CNode& root) { return Knife::CutPathsByLineImpl(root, from, to); });
    }

    bool ApplyTransformToSelectedOrAll(const CMatrix3x3& m, void* sender,
                                       optional<Localization::LocalizableString> name, EDryRun dryRun) override
    {
        const Localization::LocalizableString undoName = name.value_or(kUndoTransform);
        // In a dry run the recorder stays empty, and the test below keeps it from being called.
        UndoRecorder record;
        if (dryRun == EDryRun::No)
            record = m_undo->MakeBackdatedStorePreUndoFn(undoName, true);
        const bool transformed = ApplyTransformImplToSelectedOrAllImpl(m, dryRun);
        if (dryRun == EDryRun::No && transformed) {
            record();
            g_ntfyObjectAppearanceDidChange(m_document, sender);
        }
        return transformed;
    }

    bool Rotate45ToSelectedOrAll(const PointF& centre) override { return Rotate45About(centre, EDryRun::No); }

    bool Rotate45(QorSoftware::Tools::ITools& tools, EDryRun dryRun) override
    {
        auto* tool = dynamic_cast<ISelectionTool*>(tools.GetActionTool().first);
        if (!tool)
            return false;
        // The tool has the first say. With 1 it has dealt with the rotation and nothing more
        // happens here; with 0 or 2 the paths are rotated about the document's origin instead;
        // other values count as failure. The dry run is passed on in both cases, so the answer
        // follows the same route as the action.
        switch (tool->Rotate45(dryRun)) {
        case 1:
            return true;
        case 0:
        case 2:
            return Rotate45About(PointF{0, 0}, dryRun);
        default:
            return false;
        }
    }

    bool MirrorSideSideToSelectedOrAll(const float& x) override
    {
        CMatrix3x3 m;
        m.m[0][0] = -1;
        // Mirrored about the vertical line at x, a point p goes to 2x - p: with x = 10, a point at
        // 4 lands on 16 and a point at 10 stays.
        m.m[0][2] = 2 * x;
        return ApplyTransformToSelectedOrAll(m, this, kUndoMirrorSideSide, EDryRun::No);
    }

    bool MirrorTopBottomToSelectedOrAll(const float& y) override
    {
        CMatrix3x3 m;
        m.m[1][1] = -1;
        // The same for the horizontal line at y: with y = 5, a point at 8 lands on 2.
        m.m[1][2] = 2 * y;
        return ApplyTransformToSelectedOrAll(m, this, kUndoMirrorTopBottom, EDryRun::No);
    }

    bool JoinPathAtEnds(CPathBase* first, JoinPos firstEnd, CPathBase* second, JoinPos secondEnd,
                        JoinMode mode) override
    {
        const UndoRecorder record = m_undo->MakeBackdatedStorePreUndoFn(kUndoJoin, true);
        // The checks in the call come before its changes, so a refused join leaves the paths as
        // they were and the recorder is dropped unused.
        if (!JoinPathAtEndsImpl(first, firstEnd, second, secondEnd, mode))
            return false;
        record();
        g_ntfyObjectAppearanceDidChange(m_document, this);
        return true;
    }

private:
    // Both cuts share this frame. The walk does the cutting and returns whether it cut something;
    // when it did not, no undo step is recorded and no notification is sent.
    template <class Walk>
    bool RunKnife(Walk walk)
    {
        CNode* root = m_document->RootNode().GetAsNode();
        if (!root)
            return false;
        const UndoRecorder record = m_undo->MakeBackdatedStorePreUndoFn(kUndoKnife, true);
        if (!walk(*root))
            return false;
        record();
        g_ntfyObjectAppearanceDidChange(m_document, this);
        return true;
    }

    // The factor serves as both cosine and sine of 45 degrees. The last column is c minus the
    // rotated c, which makes c the fixed point: for c = (10, 0) it is about (2.93, -7.07), and
    // (10, 0) maps to (7.07 + 2.93, 7.07 - 7.07), itself again.
    bool Rotate45About(PointF c, EDryRun dryRun)
    {
        const float k = kRotate45Factor;
        CMatrix3x3 m;
        m.m[0][0] = k;
        m.m[0][1] = -k;
        m.m[0][2] = c.x - k * c.x + k * c.y;
        m.m[1][0] = k;
        m.m[1][1] = k;
        m.m[1][2] = c.y - k * c.x - k * c.y;
        return ApplyTransformToSelectedOrAll(m, this, kUndoRotate45, dryRun);
    }

    // The targets are the selected paths, or every path when none is selected; each
    // takes m in document coordinates through its parent's matrix. A target under a
    // parent matrix that cannot be inverted is left as it is and does not count.
    bool ApplyTransformImplToSelectedOrAllImpl(const CMatrix3x3& m, EDryRun dryRun)
    {
        CNode* root = m_document->RootNode().GetAsNode();
        if (!root)
            return false;
        bool selectedOnly = false;
        // Whether a selection exists has to be settled for the whole tree first. Decided during
        // the second walk, unselected paths ahead of the first selected one would be transformed
        // too.
        for (const CNode& n : NodeRange(*root))
            if (n.IsPathNode() && (n.GetFlags() & kDrawNodeSelected) != 0) {
                selectedOnly = true;
                break;
            }
        bool any = false;
        for (CNode& n : NodeRange(*root)) {
            if (!n.IsPathNode() || (selectedOnly && (n.GetFlags() & kDrawNodeSelected) == 0))
                continue;
            if (!FiniteAffineInverse(n.GetPTM()))
                continue;
            // One usable target settles the answer. The test sits after the two filters, so a dry
            // run says yes exactly when a real run would reach a path to transform.
            if (dryRun == EDryRun::Yes)
                return true;
            ApplyMatrix(n, m);
            any = true;
        }
        return any;
    }

    IDocument* m_document;
    IUndoRedo* m_undo;
};

} // namespace

void IEditing::AddNewPathNodes(std::vector<std::shared_ptr<CNode>> nodes, Localization::LocalizableString name)
{
    AddNewNodes(nodes, name);
}

// A closed curve ends on a repeat of its first point. From A B C, adding a segment gives A B C A,
// moving the last onto the first gives A B A, and otherwise the result is C B C. Adding a segment
// takes precedence over the move flag.
bool CloseAnOpenPointCurve(CCurve<StatesCornerNonCorner>& c, bool moveLastOntoFirst, bool addClosingSegment)
{
    const std::size_t n = c.points.size();
    if (n < 2 || c.states.size() != n)
        return false;
    // Held as copies, because the pushes below may move the curve's storage.
    const PointF first = c.points.Items().front();
    const StatesCornerNonCorner firstState = c.states.Items().front();
    if (addClosingSegment) {
        c.states.back() = Corner;
        c.points.push_back(first);
        c.states.push_back(firstState);
    } else if (moveLastOntoFirst) {
        c.points.back() = first;
        c.states.back() = firstState;
    } else {
        c.points.front() = c.points.Items().back();
        c.states.front() = c.states.Items().back();
    }
    // Set after the branches, which copy states from one end to the other. First and last are the
    // same place on the closed curve, so both become corners.
    c.states.front() = Corner;
    c.states.back() = Corner;
    return true;
}

// The Bezier counterpart: the closed curve's last triple repeats its first. Two triples, six
// points, are the least it takes. The work is done on copies that are moved back at the end.
bool CloseAnOpenBezierCurve(CCurve<StatesBezierPoint>& c, bool moveLastOntoFirst, bool addClosingSegment)
{
    const std::size_t n = c.points.size();
    if (n < 6 || n % 3 != 0 || c.states.size() != n)
        return false;
    std::vector<PointF> p = c.points.Items();
    std::vector<StatesBezierPoint> s = c.states.Items();
    const auto offset = [](PointF a, PointF b, PointF plus) { return PointF{a.x - b.x + plus.x, a.y - b.y + plus.y}; };
    if (addClosingSegment) {
        // Both handles that face the new segment are laid on their anchors, which makes it
        // straight. The first triple is appended only after that, so its repeat carries the
        // collapsed handle too; six points become nine.
        s[n - 2] = CornerAnchor;
        p[n - 1] = p[n - 2];
        p[0] = p[1];
        for (std::size_t i = 0; i < 3; ++i) {
            p.push_back(p[i]);
            s.push_back(s[i]);
        }
    } else if (moveLastOntoFirst) {
        // The last segment keeps its handle's offset while its anchor moves onto the first: a
        // handle at (8, 0) for an anchor at (10, 0) becomes (-2, 0) when the first anchor is (0,
        // 0). The first triple takes the same incoming handle, so both triples end up equal.
        const PointF o = offset(p[n - 3], p[n - 2], p[1]);
        p[n - 3] = o;
        p[n - 2] = p[1];
        p[n - 1] = p[2];
        p[0] = o;
        std::copy(s.begin(), s.begin() + 3, s.end() - 3);
    } else {
        // The mirror case: the first anchor moves onto the last, its outgoing handle shifts by the
        // same amount, and the last triple's incoming handle is copied to the first.
        const PointF o = offset(p[2], p[1], p[n - 2]);
        p[2] = o;
        p[1] = p[n - 2];
        p[0] = p[n - 3];
        p[n - 1] = o;
        std::copy(s.end() - 3, s.end(), s.begin());
    }
    s[1] = CornerAnchor;
    // Counted from the current size, since the appended triple has shifted the last anchor when a
    // segment was added.
    s[s.size() - 2] = CornerAnchor;
    c.points = std::move(p);
    c.states = std::move(s);
    return true;
}

std::unique_ptr<IEditing> MakeEditingFacet(IDocument& document, IUndoRedo& undo)
{
    return std::make_unique<Editing_t>(document, undo);
}

} // namespace QorSoftware::Brushwise
