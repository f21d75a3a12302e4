/*
 * Checks how a document finds, deletes and converts the points of its paths and renames its nodes.
 * Most tests build a small document from a tree text, run an edit through the document's Path()
 * and then compare points, states or tree dumps. A log attached before the edit collects change
 * notifications and the names of stored undo steps, which tells a real edit from a refused or dry
 * one. The curve functions beneath are also called directly, with tables of curves and point
 * indexes.
 */
#include "Brushwise/Application/PathPoints.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// In the tree text c is a CQorCurvePath, B a CQorBezierPath and G a group. Bars enclose a node's
// name and an asterisk marks it as selected.
std::unique_ptr<IDocument> PointsDocumentOf(const char* tree)
{
    std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(TestSupport::DrawTreeParser(tree).Root());
    return document;
}

std::string PointsDump(IDocument& d) { return DumpStructure(*d.RootNode().Get(), true, false); }

// Notifications as "flag:sender" (sender "path" for the facet, "tool" for the test's
// own sender) and the names of stored undo steps.
class PointsLog {
public:
    // Its address alone matters: it gives the tests a sender that is neither the document's facet
    // nor null.
    static inline int toolSender = 0;
    explicit PointsLog(IDocument& document) : m_document(&document)
    {
        // The observer list is global and the document argument is ignored here, so edits made to
        // another document while a log is alive are recorded as well.
        m_id = g_ntfyDocumentDidChange.AddObserver([this](IDocument*, const DocumentChangeFlags& flags, void* sender) {
            // One notification can carry several flags, and each flag becomes an entry of its own.
            for (EDocumentChangeFlag f : flags.Values())
                entries.push_back(std::to_string(static_cast<int>(f)) +
                                  (sender == &m_document->Path() ? ":path" : sender == &toolSender ? ":tool" : ":other"));
        });
        // The callback keeps a pointer to this log, so the log must be alive whenever the document
        // stores a step.
        document.UndoRedo().SetNtfyDidStoreUndoStateFunction(
            [this](IDocument*, const Localization::LocalizableString& name) { stored.push_back(name.english); });
    }
    ~PointsLog() { g_ntfyDocumentDidChange.RemoveObserver(m_id); }
    std::vector<std::string> entries;
    std::vector<std::string> stored;

private:
    IDocument* m_document;
    int m_id = 0;
};

void* Tool() { return &PointsLog::toolSender; }

template <class States>
CCurve<States> PointsCurve(std::vector<PointF> points, States state)
{
    CCurve<States> c;
    // The states are sized first, because the next statement moves the points away and their count
    // with them.
    c.states = std::vector<States>(points.size(), state);
    c.points = std::move(points);
    return c;
}

std::vector<PointF> PointsOf(const CCurve<StatesCornerNonCorner>& c) { return c.points.Items(); }
std::vector<PointF> PointsOf(const CCurve<StatesBezierPoint>& c) { return c.points.Items(); }

// Triples around each anchor with both handles on it.
CCurve<StatesBezierPoint> TriplesAt(const std::vector<PointF>& anchors)
{
    CCurve<StatesBezierPoint> c;
    std::vector<PointF> points;
    std::vector<StatesBezierPoint> states;
    for (PointF a : anchors) {
        // Anchor i lands at index 3i + 1 with its handles at 3i and 3i + 2, so the second anchor
        // is point 4 and its handles are 3 and 5.
        points.insert(points.end(), {a, a, a});
        states.insert(states.end(), {ControlPoint, CornerAnchor, ControlPoint});
    }
    c.points = points;
    c.states = states;
    return c;
}

// Needs a root with at least one child. The reference points into the present tree, which is why
// tests call this again after an undo.
CNode& FirstChild(IDocument& d) { return *d.RootNode().GetAsNode()->Children().front(); }

} // namespace

TEST(PathPointsEditPath, SelectedFirstThenAnyInReversePreOrder)
{
    struct Case {
        const char* tree;
        const char* name; // nullptr: none
        bool bezier;
    };
    // With no selection the walk starts from the end of the tree: b is taken before a, and last
    // before first inside a group. A selected path wins over a later one, as a does over b. A
    // selected group without paths gives no edit path.
    const Case cases[] = {
        {"{ c|a|(0,0 1,1) B|b|(0,0 1,1 2,2) }", "b", true},
        {"{ c*|a|(0,0 1,1) B|b|(0,0 1,1 2,2) }", "a", false},
        {"{ G { C*|in|(0,0 1,1) } c|top|(0,0 1,1) }", "in", false},
        {"{ G* { c|in|(0,0 1,1) } G* { } }", "in", false},
        {"{ G { c|first|(0,0 1,1) B|last|(0,0 1,1 2,2) } }", "last", true},
        {"{ G* { } }", nullptr, false},
    };
    for (const Case& c : cases) {
        const auto d = PointsDocumentOf(c.tree);
        const IPath::EditPathRef edit = d->Path().GetEditPath();
        ASSERT_EQ(edit.found, c.name != nullptr) << c.tree;
        if (!c.name) {
            EXPECT_FALSE(edit.bezierPath || edit.curvePath);
            continue;
        }
        EXPECT_EQ(edit.bezierPath != nullptr, c.bezier) << c.tree;
        EXPECT_EQ(edit.curvePath == nullptr, c.bezier) << c.tree;
        // The cast gives both arms of the conditional the type CNode*, as the two path classes are
        // otherwise unrelated pointer types here.
        const CNode* node = edit.bezierPath ? static_cast<CNode*>(edit.bezierPath) : edit.curvePath;
        EXPECT_EQ(node->GetName(), Utf8ToUtf16(c.name)) << c.tree;
    }
}

// The two searches follow opposite rules, so neither can stand in for the other: one takes the
// last match and includes the tolerance itself, the other takes the first match and excludes it.
TEST(PathPointsHits, LaterCurvesAndPointsWinAndTheToleranceEdgesDiffer)
{
    const auto d = PointsDocumentOf("{ c*(0,0 3,4 0.5,0) }");
    auto& path = static_cast<CQorCurvePath&>(FirstChild(*d));
    const PointF second[] = {{0.25f, 0}};
    const int corner[] = {1};
    struct Case {
        PointF at;
        float tolerance;
        bool found;
        std::uint32_t curve, point;
    };
    // One curve: the highest index within reach, not the nearest; exactly 5 reaches (3, 4).
    for (const Case& c : {Case{{0, 0}, 1, true, 0, 2}, Case{{0, 0}, 5, true, 0, 2}, Case{{6, 8}, 5, true, 0, 1},
                          Case{{6, 8}, 4.99f, false, 0, 0}}) {
        // From (6, 8) to (3, 4) is the square root of 9 + 16, exactly 5, so a tolerance of 5 hits
        // and 4.99 misses. From (0, 0) with tolerance 1, points 0 and 2 are both in reach and
        // point 2 is reported although point 0 is nearer.
        const IPath::PathPointHit hit = d->Path().FindPointOnQorCurve(c.at, c.tolerance);
        EXPECT_EQ(hit.found, c.found) << c.at.x << " " << c.tolerance;
        if (c.found) {
            EXPECT_EQ((std::pair{hit.curveIndex, hit.pointIndex}), (std::pair{c.curve, c.point}));
        }
    }
    // The added point lies 0.25 from the origin. Point 2 of the first curve, 0.5 away, is still in
    // reach, yet the later curve is the one reported.
    path.AddCurve(second, corner, 1);
    const IPath::PathPointHit later = d->Path().FindPointOnQorCurve({0, 0}, 1);
    EXPECT_EQ((std::pair{later.curveIndex, later.pointIndex}), (std::pair{1u, 0u}));
    // The tolerance of 100 covers the whole path, so the miss comes from the kind of path and not
    // from distance.
    EXPECT_FALSE(d->Path().CanConvertBezierPoint({0, 0}, 100).found);

    // Anchors only, first curve first, strictly below the tolerance.
    const auto b = PointsDocumentOf("{ B*(0,0 3,4 0,0 9,9 3,4 9,9) B(7,7 3,4 7,7) }");
    // Anchors are points 1 and 4 of the first curve and point 1 of the second, all at (3, 4). A
    // handle right under the pointer, as at (0, 0) or (9, 9), does not count, and of three
    // coinciding anchors the first is reported.
    for (const Case& c : {Case{{0, 0}, 5, false, 0, 0}, Case{{0, 0}, 5.01f, true, 0, 1}, Case{{9, 9}, 1, false, 0, 0},
                          Case{{3, 4}, 0.5f, true, 0, 1}}) {
        const IPath::PathPointHit hit = b->Path().CanConvertBezierPoint(c.at, c.tolerance);
        EXPECT_EQ(hit.found, c.found) << c.at.x << " " << c.tolerance;
        if (c.found) {
            EXPECT_EQ((std::pair{hit.curveIndex, hit.pointIndex}), (std::pair{c.curve, c.point}));
        }
    }
    EXPECT_FALSE(b->Path().FindPointOnQorCurve({3, 4}, 100).found);
}

TEST(PathPointsDelete, CornerCurvesStayClosedOrEmpty)
{
    const PointF A{0, 0}, B{10, 0}, C{10, 10}, D{0, 10};
    struct Case {
        const char* what;
        std::vector<PointF> points;
        std::size_t index;
        std::vector<PointF> left;
    };
    // A curve is closed when its last point repeats its first. Deleting either end of A, B, C, A
    // removes both copies of A and repeats B, giving B, C, B. What would be left as a single
    // point, or as two equal ones such as A, A, becomes an empty curve.
    const Case cases[] = {
        {"first of a closed curve", {A, B, C, A}, 0, {B, C, B}},
        {"last of a closed curve", {A, B, C, A}, 3, {B, C, B}},
        {"inside a closed curve", {A, B, C, A}, 1, {A, C, A}},
        {"A, B, A emptied", {A, B, A}, 1, {}},
        {"open pair", {A, B}, 0, {}},
        {"open three", {A, B, C}, 1, {A, C}},
        {"index past the end", {A, B, C, D}, 9, {A, B, C, D}},
        {"empty curve", {}, 0, {}},
    };
    for (const Case& c : cases) {
        const auto curve = PointsCurve(c.points, NonCorner);
        const auto left = DeleteToNewCurve(curve, c.index, CMatrix3x3{});
        EXPECT_EQ(PointsOf(left), c.left) << c.what;
        // States and points are parallel arrays, so a deletion has to shorten or extend both
        // together.
        EXPECT_EQ(left.states.size(), left.points.size()) << c.what;
    }
}

TEST(PathPointsDelete, TriplesOfOpenAndClosedCurves)
{
    const PointF A{0, 0}, B{10, 0}, C{10, 10}, D{0, 10};
    struct Case {
        const char* what;
        std::vector<PointF> anchors;
        std::size_t index;
        std::vector<PointF> left;
    };
    // Whichever point of a triple is named, the whole triple goes: index / 3 selects it, so 4 and
    // 5 both mean the second anchor. In A, B, A the first and last triples are one place, and
    // removing them leaves B alone, which empties the curve. Index 40 lies past the 12 points and
    // changes nothing.
    const Case cases[] = {
        {"two triples", {A, B}, 4, {}},
        {"open three, the middle handle", {A, B, C}, 5, {A, C}},
        {"open three, the first", {A, B, C}, 0, {B, C}},
        {"closed three, the first", {A, B, A}, 1, {}},
        {"closed three, the last", {A, B, A}, 8, {}},
        {"closed four, the first", {A, B, C, A}, 2, {B, C, B}},
        {"closed four, the middle", {A, B, C, A}, 4, {A, C, A}},
        {"closed three, the middle leaving two that coincide", {A, B, A}, 4, {}},
        {"index past the end", {A, B, C, D}, 40, {A, B, C, D}},
    };
    for (const Case& c : cases) {
        const auto left = DeleteTripleToNewCurve(TriplesAt(c.anchors), c.index, CMatrix3x3{});
        EXPECT_EQ(PointsOf(left), PointsOf(TriplesAt(c.left))) << c.what;
        // Comparing with freshly built triples shows that the handle, anchor, handle pattern
        // survives the deletion.
        EXPECT_EQ(left.states.Items(), TriplesAt(c.left).states.Items()) << c.what;
    }
}

TEST(PathPointsDelete, OnTheEditPathOneNamedStepOrTheWholeCurve)
{
    // A, B, C, A loses its closing point and stays closed.
    const auto d = PointsDocumentOf("{ c*(0,0 10,0 10,10 0,0) }");
    PointsLog log(*d);
    auto& path = static_cast<CQorCurvePath&>(FirstChild(*d));
    const std::uint32_t id = path.GetChangeID();
    // With the third argument true the call reports whether the deletion is possible and leaves
    // the curve, the undo list and the observers alone.
    EXPECT_TRUE(d->Path().DeletePointOnEditPath(0, 0, true, Tool()));
    EXPECT_EQ(path.curves[0].points.size(), 4u);
    EXPECT_TRUE(log.stored.empty());
    EXPECT_TRUE(d->Path().DeletePointOnEditPath(0, 0, false, Tool()));
    // Both copies of (0, 0) are gone and (10, 0) is repeated at the end, so four points become
    // three.
    EXPECT_EQ(PointsOf(path.curves[0]), (std::vector<PointF>{{10, 0}, {10, 10}, {10, 0}}));
    EXPECT_GT(path.GetChangeID(), id);
    EXPECT_EQ(log.stored, std::vector<std::string>{"Delete Point"});
    EXPECT_EQ(log.entries, std::vector<std::string>{"0:tool"});
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.delete_point"));
    d->UndoRedo().ApplyUndo();
    // The node is fetched afresh, so this check does not depend on the earlier reference still
    // pointing into the tree after the undo.
    EXPECT_EQ(static_cast<CQorCurvePath&>(FirstChild(*d)).curves[0].points.size(), 4u);

    // Out of range and empty curves change nothing.
    PointsLog none(*d);
    // The undo brought back four points in one curve, so curve 1 and point 4 are each the first
    // index out of range. The dry run refuses a bad index just as the real call does.
    EXPECT_FALSE(d->Path().DeletePointOnEditPath(1, 0, false, Tool()));
    EXPECT_FALSE(d->Path().DeletePointOnEditPath(0, 4, true, Tool()));
    EXPECT_FALSE(PointsDocumentOf("{ c*() }")->Path().DeletePointOnEditPath(0, 0, false, Tool()));
    EXPECT_FALSE(PointsDocumentOf("{ }")->Path().DeletePointOnEditPath(0, 0, false, Tool()));
    EXPECT_TRUE(none.stored.empty());
    EXPECT_TRUE(none.entries.empty());
}

TEST(PathPointsDelete, TheOnlyCurveTakesItsNodeAndUngroupsALoneChild)
{
    struct Case {
        const char* tree;
        std::vector<std::string> entries;
        const char* after;
    };
    // Removing the middle of (0,0 10,0 0,0) leaves two equal points, so the curve empties and its
    // node goes. In the first case the group is left with one child and is dissolved; in the
    // second it is left with none and stays. Deleting the selected node sends flag 1, while the
    // unselected one sends nothing.
    const Case cases[] = {
        {"{ G { c*(0,0 10,0 0,0) c(5,5 6,6) } }", {"1:tool"}, "{ c1 }"},
        {"{ c(5,5 6,6) G { c(0,0 10,0 0,0) } }", {}, "{ c1 G2 { } }"},
    };
    for (const Case& c : cases) {
        const auto d = PointsDocumentOf(c.tree);
        const std::string before = PointsDump(*d);
        // The log is attached after the tree has been set, so it holds the deletion's own
        // notifications and steps.
        PointsLog log(*d);
        // The dry run answers true though the node would go.
        ASSERT_TRUE(d->Path().GetEditPath().curvePath) << c.tree;
        EXPECT_TRUE(d->Path().DeletePointOnEditPath(0, 1, true, Tool()));
        EXPECT_EQ(PointsDump(*d), before);
        EXPECT_TRUE(d->Path().DeletePointOnEditPath(0, 1, false, Tool())) << c.tree;
        EXPECT_EQ(PointsDump(*d), c.after) << c.tree;
        EXPECT_EQ(log.entries, c.entries) << c.tree;
        EXPECT_EQ(log.stored, std::vector<std::string>{"Delete Point"}) << c.tree;
        d->UndoRedo().ApplyUndo();
        // The dump includes selection marks, so one undo must restore the node, its group and its
        // selected state together.
        EXPECT_EQ(PointsDump(*d), before) << c.tree;
    }
}

TEST(PathPointsDelete, SubpathsOfSeveralCurvesAndBadArguments)
{
    const auto d = PointsDocumentOf("{ c*(0,0 1,1) }");
    auto& path = static_cast<CQorCurvePath&>(FirstChild(*d));
    const PointF more[] = {{5, 5}, {6, 6}};
    const int corners[] = {1, 1};
    path.AddCurve(more, corners, 2);
    PointsLog log(*d);
    const Localization::LocalizableString name{"undo.cut", "Cut Subpath"};
    // The path has curves 0 and 1, so index 2 is refused before a step is stored.
    EXPECT_FALSE(d->Path().DeleteSubpathOnPath(path, 2, name, Tool()));
    EXPECT_TRUE(log.stored.empty());
    // The caller's text names the undo step: its key comes back from CanUndo and its English form
    // reaches the store callback. The second curve moves down to index 0.
    EXPECT_TRUE(d->Path().DeleteSubpathOnPath(path, 0, name, Tool()));
    ASSERT_EQ(path.curves.size(), 1u);
    EXPECT_EQ(PointsOf(path.curves[0]), (std::vector<PointF>{{5, 5}, {6, 6}}));
    EXPECT_EQ(log.stored, std::vector<std::string>{"Cut Subpath"});
    EXPECT_EQ(log.entries, std::vector<std::string>{"0:tool"});
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.cut"));

    // A path outside any group cannot go.
    auto loose = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    loose->AddCurve(more, corners, 2);
    // Taking the last curve means taking the node out of its parent. This path has no parent, so
    // the call fails and the curve stays.
    EXPECT_FALSE(d->Path().DeleteSubpathOnPath(*loose, 0, name, Tool()));
    EXPECT_EQ(loose->curves.size(), 1u);
}

TEST(PathPointsConvert, CornerAndNonCornerPointsWithClosedEnds)
{
    const auto d = PointsDocumentOf("{ c*(0,0 10,0 10,10 0,0) }");
    auto& path = static_cast<CQorCurvePath&>(FirstChild(*d));
    PointsLog log(*d);
    // Four different refusals: the point is already a corner, point 4 is past the end, curve 1
    // does not exist, and the Bezier call meets a path of the other kind.
    EXPECT_FALSE(d->Path().ConvertQorCurvePointToCorner(0, 1));
    EXPECT_FALSE(d->Path().ConvertQorCurvePointToNonCorner(0, 4));
    EXPECT_FALSE(d->Path().ConvertQorCurvePointToNonCorner(1, 0));
    EXPECT_FALSE(d->Path().ConvertQorBezierPointToNonCorner(0, 1));
    EXPECT_TRUE(log.stored.empty());

    const std::uint32_t id = path.GetChangeID();
    // Points 0 and 3 are the same place on a closed curve, so their states change together.
    // Otherwise the join would be a corner from one side and smooth from the other. The conversion
    // back goes through point 3 and must reach point 0.
    EXPECT_TRUE(d->Path().ConvertQorCurvePointToNonCorner(0, 0));
    EXPECT_EQ(path.curves[0].states.Items(),
              (std::vector<StatesCornerNonCorner>{NonCorner, Corner, Corner, NonCorner}));
    EXPECT_GT(path.GetChangeID(), id);
    EXPECT_EQ(log.stored, std::vector<std::string>{"Convert Point to Curve"});
    // The conversion calls take no sender, so the facet itself is reported as one.
    EXPECT_EQ(log.entries, std::vector<std::string>{"0:path"});
    EXPECT_TRUE(d->Path().ConvertQorCurvePointToCorner(0, 3));
    EXPECT_EQ(path.curves[0].states.Items(), (std::vector<StatesCornerNonCorner>(4, Corner)));
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.convert_point_to_corner"));
}

TEST(PathPointsConvert, BezierHandlesFromTheNeighbours)
{
    struct Case {
        const char* what;
        std::vector<PointF> anchors;
        std::size_t p;
        std::int32_t type;
        bool converted;
        PointF in, out;
    };
    // The lengths fit a third of the distance to the neighbour with a least value of 10. From 90,
    // a neighbour 90 away gives 30 and the handle at 60; one 9 away would give 3, gets 10 and
    // lands at 100. Symmetric uses the shorter length on both sides, hence 80 and 100. An end
    // anchor mirrors its one neighbour, and a lone anchor has no direction to follow.
    const Case cases[] = {
        {"smooth, 90 and 9 away", {{0, 0}, {90, 0}, {99, 0}}, 4, 4, true, {60, 0}, {100, 0}},
        {"symmetric, 90 and 9 away", {{0, 0}, {90, 0}, {99, 0}}, 4, 5, true, {80, 0}, {100, 0}},
        {"first of two, the mirrored previous", {{0, 0}, {0, 60}}, 1, 4, true, {0, -20}, {0, 20}},
        {"last of two, the mirrored next", {{0, 0}, {0, 60}}, 4, 5, true, {0, 40}, {0, 80}},
        {"the only anchor", {{0, 0}}, 1, 4, false, {}, {}},
        {"the current type", {{0, 0}, {0, 60}}, 1, 3, false, {}, {}},
        {"a type out of range", {{0, 0}, {0, 60}}, 1, 6, false, {}, {}},
        {"a handle index", {{0, 0}, {0, 60}}, 0, 4, false, {}, {}},
        {"past the end", {{0, 0}, {0, 60}}, 7, 4, false, {}, {}},
    };
    for (const Case& c : cases) {
        auto curve = TriplesAt(c.anchors);
        const auto before = curve.points.Items();
        EXPECT_EQ(ConvertBezierPointToType(curve, c.p, CMatrix3x3{}, c.type), c.converted) << c.what;
        if (!c.converted) {
            EXPECT_EQ(curve.points.Items(), before) << c.what;
            continue;
        }
        // The handles sit directly before and after the anchor, which is why p must name an anchor
        // and a handle index is refused.
        EXPECT_EQ(curve.points[c.p - 1], c.in) << c.what;
        EXPECT_EQ(curve.points[c.p + 1], c.out) << c.what;
        EXPECT_EQ(curve.states[c.p], c.type) << c.what;
    }

    // Worked out in document coordinates and stored back; a flat transform is refused.
    auto scaled = TriplesAt({{0, 0}, {45, 0}, {49.5f, 0}});
    // Doubled, the anchors are 0, 90 and 99 as in the first case, so the handles come to 60 and
    // 100 and are stored as 30 and 50. Working in the curve's own units would put the second at 45
    // + 10 = 55.
    EXPECT_TRUE(ConvertBezierPointToType(scaled, 4, CMatrix3x3::MakeScale(2, 2, 0, 0), 4));
    EXPECT_EQ(scaled.points[3], (PointF{30, 0}));
    EXPECT_EQ(scaled.points[5], (PointF{50, 0}));
    auto flat = TriplesAt({{0, 0}, {45, 0}, {49.5f, 0}});
    // An x scale of 0 has no inverse, so a result could not be carried back into the curve's own
    // coordinates.
    EXPECT_FALSE(ConvertBezierPointToType(flat, 4, CMatrix3x3::MakeScale(0, 2, 0, 0), 4));

    // A closed curve's first and last triples stay equal; a corner puts the handles on it.
    auto closed = TriplesAt({{0, 0}, {30, 0}, {30, 30}, {0, 0}});
    // The four anchors make 12 points, with the first anchor at 1 and the last at 10. Changing one
    // end rewrites both triples.
    EXPECT_TRUE(ConvertBezierPointToType(closed, 1, CMatrix3x3{}, 4));
    const std::vector<PointF> p = closed.points.Items();
    EXPECT_EQ((std::vector<PointF>(p.begin(), p.begin() + 3)), (std::vector<PointF>(p.end() - 3, p.end())));
    EXPECT_EQ(closed.states[10], SmoothAnchor);
    // The same rule from the other end: converting point 10 must also reset the first triple.
    EXPECT_TRUE(ConvertBezierPointToType(closed, 10, CMatrix3x3{}, 3));
    EXPECT_EQ(closed.points[0], (PointF{0, 0}));
    EXPECT_EQ(closed.states[1], CornerAnchor);
}

TEST(PathPointsConvert, ThroughTheFacetRaisesChangeIdsAndConvertBezierPointRecordsNothing)
{
    const auto d = PointsDocumentOf("{ B*(0,0 0,0 0,0 90,0 90,0 90,0 99,0 99,0 99,0) }");
    auto& path = static_cast<CQorBezierPath&>(FirstChild(*d));
    PointsLog log(*d);
    const std::uint32_t id = path.GetChangeID();
    EXPECT_TRUE(d->Path().ConvertQorBezierPointToNonCorner(0, 4));
    // The anchor at 90 has its previous neighbour 90 away, so the incoming handle moves 30 back to
    // 60. The corner conversion below returns it to 90.
    EXPECT_EQ(path.curves[0].points[3], (PointF{60, 0}));
    EXPECT_GT(path.GetChangeID(), id);
    EXPECT_EQ(log.stored, std::vector<std::string>{"Convert Point to Curve"});
    EXPECT_EQ(log.entries, std::vector<std::string>{"0:path"});
    EXPECT_TRUE(d->Path().ConvertQorBezierPointToCorner(0, 4));
    EXPECT_EQ(path.curves[0].points[3], (PointF{90, 0}));
    EXPECT_FALSE(d->Path().ConvertQorBezierPointToCorner(3, 4));
    EXPECT_EQ(log.stored.size(), 2u);

    const std::uint32_t kept = path.GetChangeID();
    // The pointer is 1 away from the anchor at (90, 0), below the tolerance of 2. The handles do
    // move, but the change ID, undo list and observers stay as they were, so a caller that needs
    // those has to see to them itself.
    EXPECT_TRUE(d->Path().ConvertBezierPoint({90, 1}, 2, IPath::ConvertToSymmetric));
    EXPECT_EQ(path.curves[0].points[3], (PointF{80, 0}));
    EXPECT_FALSE(d->Path().ConvertBezierPoint({50, 50}, 2, IPath::ConvertToSmooth));
    EXPECT_EQ(path.GetChangeID(), kept);
    EXPECT_EQ(log.stored.size(), 2u);
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST(PathPointsRename, EveryNodeWithTheIdAndNothingForAnUnknownOne)
{
    const auto d = PointsDocumentOf("{ c|a|(0,0 1,1) G|g| { c|b|(0,0 1,1) } }");
    CNode& a = FirstChild(*d);
    CNode& b = *d->RootNode().GetAsNode()->Children()[1]->Children()[0];
    // Two nodes now share one ID at different depths, so a search that stopped at the first match
    // would miss the second.
    b.SetObjectID(a.GetObjectID());
    PointsLog log(*d);
    // A new ID matches no node. The call must then store no step, or the user would get an undo
    // that does nothing.
    EXPECT_FALSE(d->Path().ChangeNameOfNode(CNode::CreateNewUuid(), L"x"));
    EXPECT_TRUE(log.stored.empty());
    EXPECT_FALSE(d->UndoRedo().CanUndo());

    const std::uint32_t idA = a.GetChangeID(), idB = b.GetChangeID();
    EXPECT_TRUE(d->Path().ChangeNameOfNode(a.GetObjectID(), L"renamed"));
    EXPECT_EQ(a.GetName(), L"renamed");
    EXPECT_EQ(b.GetName(), L"renamed");
    EXPECT_EQ(d->RootNode().GetAsNode()->Children()[1]->GetName(), L"g");
    EXPECT_GT(a.GetChangeID(), idA);
    EXPECT_GT(b.GetChangeID(), idB);
    // Two nodes were renamed, yet there is one step and one notification, so a single undo reverts
    // both.
    EXPECT_EQ(log.stored, std::vector<std::string>{"Change Object Name"});
    EXPECT_EQ(log.entries, std::vector<std::string>{"0:path"});
    d->UndoRedo().ApplyUndo();
    EXPECT_EQ(FirstChild(*d).GetName(), L"a");
}
