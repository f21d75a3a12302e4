/*
 * Joins open paths at chosen ends, or closes one path by joining its own two ends, through
 * JoinPathAtEnds. Divivir keeps both end points and links them with a segment, while Merge lets
 * the second path's end point stand for both. The second path keeps its place in the tree and the
 * first is removed, so results are read from the second and compared in document coordinates
 * through DocPointsOf. Tests set up points and transforms first, then note change IDs, then join.
 */
#include "Brushwise/Application/Editing.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "Brushwise/Draw/PathClosing.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using JoinPos = IEditing::JoinPos;
using JoinMode = IEditing::JoinMode;

std::unique_ptr<IDocument> JoinDocumentOf(const char* tree)
{
    std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(TestSupport::DrawTreeParser(tree).Root());
    return document;
}

// Gives the points of the first curve only, mapped through the node's combined matrix, so paths
// under different groups can be compared. It needs at least one curve, and a node of neither path
// type gives an empty list.
std::vector<PointF> DocPointsOf(const CNode& node)
{
    std::vector<PointF> out;
    const CMatrix3x3 ctm = node.GetCTM();
    if (const auto* p = dynamic_cast<const CPathBaseT<StatesCornerNonCorner>*>(&node))
        for (PointF q : p->curves.front().points)
            out.push_back(ctm.Transform(q));
    if (const auto* p = dynamic_cast<const CPathBaseT<StatesBezierPoint>*>(&node))
        for (PointF q : p->curves.front().points)
            out.push_back(ctm.Transform(q));
    return out;
}

// Bezier points come in threes with the anchor in the middle, so anchors sit at 1, 4, 7 and so on.
std::vector<PointF> Anchors(const std::vector<PointF>& triples)
{
    std::vector<PointF> out;
    for (std::size_t i = 1; i < triples.size(); i += 3)
        out.push_back(triples[i]);
    return out;
}

} // namespace

TEST(JoinPaths, TwoCurvePathsInEveryOrder)
{
    // A: p1 (0,0), p2 (10,0) at the root; B: q1 (20,0), q2 (30,0) in a group moved by 100.
    struct Case {
        const char* what;
        JoinPos posA, posB;
        JoinMode mode;
        std::vector<PointF> expected;
    };
    // The first path's points always come first, turned round where needed so that the joined ends
    // meet in the middle. For start to end, A becomes (10,0), (0,0) and B becomes (30,0), (20,0).
    // Merge drops A's end (10,0) and keeps B's (20,0).
    const Case cases[] = {
        {"Divivir end to start", JoinPos::End, JoinPos::Start, JoinMode::Divivir, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"Merge end to start", JoinPos::End, JoinPos::Start, JoinMode::Merge, {{0, 0}, {20, 0}, {30, 0}}},
        {"start to end, both reversed", JoinPos::Start, JoinPos::End, JoinMode::Divivir,
         {{10, 0}, {0, 0}, {30, 0}, {20, 0}}},
        {"any other mode merges", JoinPos::End, JoinPos::Start, static_cast<JoinMode>(7), {{0, 0}, {20, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IDocument> d = JoinDocumentOf("{ c(0,0 10,0) G { c(20,0 30,0) } }");
        CRoot& root = *d->RootNode().Get();
        CNode& group = *root.GetChild(1);
        auto& b = static_cast<CQorCurvePath&>(*group.Children()[0]);
        // Both paths start without corners, so a corner found afterwards must have been set by the
        // join.
        b.curves.front().states = std::vector<StatesCornerNonCorner>{NonCorner, NonCorner};
        auto& a = static_cast<CQorCurvePath&>(*root.GetChild(0));
        a.curves.front().states = std::vector<StatesCornerNonCorner>{NonCorner, NonCorner};
        group.SetTransform(CMatrix3x3::Translation(100, 0));
        // The group now shifts by 100, so local -80 and -70 lie at 20 and 30 in the document. A
        // join that ignored the transforms would put A's points 100 too far along.
        b.curves.front().points = std::vector<PointF>{{-80, 0}, {-70, 0}};
        // Taken after the set-up, which itself edits the paths, so that only the join can account
        // for a higher number.
        const std::uint32_t bChange = b.GetChangeID(), rootChange = root.GetChangeID();
        // A is taken out of the tree by this call. From here on only b and root are used.
        ASSERT_TRUE(d->Editing().JoinPathAtEnds(&a, c.posA, &b, c.posB, c.mode)) << c.what;
        EXPECT_EQ(DumpStructure(root, true, false), "{ G1 { c2 } }") << c.what;
        EXPECT_EQ(DocPointsOf(b), c.expected) << c.what;
        const auto& states = b.curves.front().states;
        // The joined end of b is a corner, and with Divivir a's joined end too.
        const std::size_t k = c.mode == JoinMode::Divivir ? 2 : 1;
        EXPECT_EQ(states[k], Corner) << c.what;
        if (c.mode == JoinMode::Divivir) {
            EXPECT_EQ(states[k - 1], Corner) << c.what;
        }
        EXPECT_GT(b.GetChangeID(), bChange) << c.what;
        // The root's number must rise as well, because it has lost a child.
        EXPECT_GT(root.GetChangeID(), rootChange) << c.what;
        EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.join")) << c.what;
    }
}

TEST(JoinPaths, TwoBezierPathsConnectStraightOrMergeWithTheFirstsHandle)
{
    struct Case {
        const char* what;
        JoinMode mode;
        std::vector<PointF> expected;
    };
    // Divivir pulls both facing handles in to their anchors, (21,1) to (20,0) and (29,0) to
    // (30,0), which makes the new segment straight. Merge drops the anchor (20,0) but keeps its
    // incoming handle's offset of (-1,-1), now measured from (30,0), which gives (29,-1).
    const Case cases[] = {
        {"Divivir: a straight connecting segment", JoinMode::Divivir,
         {{-1, 0}, {0, 0}, {1, 0}, {19, -1}, {20, 0}, {20, 0}, {30, 0}, {30, 0}, {31, 0}, {39, 0}, {40, 0}, {41, 0}}},
        {"Merge: b's anchor with a's incoming handle", JoinMode::Merge,
         {{-1, 0}, {0, 0}, {1, 0}, {29, -1}, {30, 0}, {31, 0}, {39, 0}, {40, 0}, {41, 0}}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IDocument> d =
            JoinDocumentOf("{ B(-1,0 0,0 1,0 19,-1 20,0 21,1) B(29,0 30,0 31,0 39,0 40,0 41,0) }");
        CRoot& root = *d->RootNode().Get();
        CNode* b = root.GetChild(1).get();
        ASSERT_TRUE(d->Editing().JoinPathAtEnds(static_cast<CPathBase*>(root.GetChild(0).get()), JoinPos::End,
                                                static_cast<CPathBase*>(b), JoinPos::Start, c.mode))
            << c.what;
        ASSERT_EQ(root.ChildCount(), 1u) << c.what;
        EXPECT_EQ(DocPointsOf(*b), c.expected) << c.what;
        const auto& states = static_cast<CQorBezierPath&>(*b).curves.front().states;
        // The anchor where b begins is index 7 after Divivir, in the third triple, and index 4
        // after Merge, because one triple has gone.
        EXPECT_EQ(states[c.mode == JoinMode::Divivir ? 7 : 4], CornerAnchor) << c.what;
    }
}

TEST(JoinPaths, ACurvePathMeetingABezierPathGivesABezierPath)
{
    // The curve path first: the Bezier path keeps its node.
    {
        const std::unique_ptr<IDocument> d = JoinDocumentOf("{ c(0,0 10,0) B(20,0 20,0 20,0 30,0 30,0 30,0) }");
        CRoot& root = *d->RootNode().Get();
        CNode* b = root.GetChild(1).get();
        ASSERT_TRUE(d->Editing().JoinPathAtEnds(static_cast<CPathBase*>(root.GetChild(0).get()), JoinPos::End,
                                                static_cast<CPathBase*>(b), JoinPos::Start, JoinMode::Divivir));
        ASSERT_EQ(root.ChildCount(), 1u);
        EXPECT_EQ(root.GetChild(0).get(), b);
        // Only anchors are compared here, so the test does not fix where the conversion to Bezier
        // places the handles.
        EXPECT_EQ(Anchors(DocPointsOf(*b)), (std::vector<PointF>{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
    }
    // The curve path second: a new Bezier node stands in its place with its node data.
    {
        const std::unique_ptr<IDocument> d = JoinDocumentOf("{ B(0,0 0,0 0,0 10,0 10,0 10,0) G { c*(20,0 30,0) } }");
        CRoot& root = *d->RootNode().Get();
        CNode& group = *root.GetChild(1);
        auto& curve = static_cast<CQorCurvePath&>(*group.Children()[0]);
        curve.SetTransform(CMatrix3x3::Translation(5, 5));
        // Undoes the shift of (5,5), so the curve still lies at (20,0) and (30,0) in the document.
        curve.curves.front().points = std::vector<PointF>{{15, -5}, {25, -5}};
        curve.fill.kind = 2;
        curve.line.width = 9;
        const std::uint32_t groupChange = group.GetChangeID();
        // The curve node is replaced by this call, so the reference curve must not be used
        // afterwards. The new node is fetched from the group instead.
        ASSERT_TRUE(d->Editing().JoinPathAtEnds(static_cast<CPathBase*>(root.GetChild(0).get()), JoinPos::End, &curve,
                                                JoinPos::Start, JoinMode::Merge));
        ASSERT_EQ(root.ChildCount(), 1u);
        auto* made = dynamic_cast<CQorBezierPath*>(group.Children()[0].get());
        ASSERT_NE(made, nullptr);
        // The replacement has to carry over transform, selection, fill and line, since the user
        // sees it as the same object.
        EXPECT_EQ(made->GetTransform().m[0][2], 5.0f);
        EXPECT_TRUE(made->GetFlags() & kDrawNodeSelected);
        EXPECT_EQ(made->fill.kind, 2);
        EXPECT_EQ(made->line.width, 9.0f);
        EXPECT_EQ(Anchors(DocPointsOf(*made)), (std::vector<PointF>{{0, 0}, {20, 0}, {30, 0}}));
        EXPECT_GT(group.GetChangeID(), groupChange);
    }
}

TEST(JoinPaths, ClosingAPathAtItsTwoEnds)
{
    struct Case {
        const char* what;
        const char* tree;
        JoinPos posA, posB;
        JoinMode mode;
        std::size_t points;
    };
    // A closing segment adds one point to a curve path, 3 to 4, and one triple to a Bezier path, 6
    // to 9. Merging adds nothing, because the first-named end simply moves onto the other: 3 stays
    // 3 and 9 stays 9.
    const Case cases[] = {
        {"a curve path with a closing segment", "{ c(0,0 10,0 10,10) }", JoinPos::End, JoinPos::Start,
         JoinMode::Divivir, 4},
        {"a curve path, its last point moved onto the first", "{ c(0,0 10,0 10,10) }", JoinPos::End, JoinPos::Start,
         JoinMode::Merge, 3},
        {"a Bezier path of two triples with a closing segment", "{ B(0,0 0,0 0,0 10,0 10,0 10,0) }", JoinPos::End,
         JoinPos::Start, JoinMode::Divivir, 9},
        {"a Bezier path, its first anchor moved onto the last", "{ B(0,0 0,0 0,0 10,0 10,0 10,0 10,10 10,10 10,10) }",
         JoinPos::Start, JoinPos::End, JoinMode::Merge, 9},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IDocument> d = JoinDocumentOf(c.tree);
        auto& path = static_cast<CPathBase&>(*d->RootNode().Get()->GetChild(0));
        const std::uint32_t change = path.GetChangeID();
        // Passing the same path for both arguments is what asks for closing. The two ends must
        // then differ.
        ASSERT_TRUE(d->Editing().JoinPathAtEnds(&path, c.posA, &path, c.posB, c.mode)) << c.what;
        EXPECT_TRUE(isClosedPath(path)) << c.what;
        EXPECT_EQ(DocPointsOf(path).size(), c.points) << c.what;
        EXPECT_GT(path.GetChangeID(), change) << c.what;
    }
    // Merging onto the start keeps the start: the last point moves there.
    const std::unique_ptr<IDocument> d = JoinDocumentOf("{ c(0,0 10,0 10,10) }");
    auto& path = static_cast<CPathBase&>(*d->RootNode().Get()->GetChild(0));
    ASSERT_TRUE(d->Editing().JoinPathAtEnds(&path, JoinPos::End, &path, JoinPos::Start, JoinMode::Merge));
    // The old last point (10,10) is gone, replaced by a copy of the start.
    EXPECT_EQ(DocPointsOf(path), (std::vector<PointF>{{0, 0}, {10, 0}, {0, 0}}));
    // The two-triple close ends with a copy of the first triple.
    const std::unique_ptr<IDocument> b = JoinDocumentOf("{ B(0,0 0,0 0,0 10,0 10,0 10,0) }");
    auto& bezier = static_cast<CPathBase&>(*b->RootNode().Get()->GetChild(0));
    ASSERT_TRUE(b->Editing().JoinPathAtEnds(&bezier, JoinPos::End, &bezier, JoinPos::Start, JoinMode::Divivir));
    const std::vector<PointF> p = DocPointsOf(bezier);
    EXPECT_EQ(std::vector<PointF>(p.begin(), p.begin() + 3), std::vector<PointF>(p.end() - 3, p.end()));
}

TEST(JoinPaths, RefusalsLeaveDrawingAndHistoryAlone)
{
    struct Case {
        const char* what;
        const char* tree;
        int first, second; // child indices; -1 is none
        JoinPos posA, posB;
    };
    // Each row breaks one precondition: both paths present, two different ends, a single open
    // curve in each path, enough triples to close, and a path type that can be joined.
    const Case cases[] = {
        {"no first path", "{ c(0,0 10,0) }", -1, 0, JoinPos::End, JoinPos::Start},
        {"no second path", "{ c(0,0 10,0) }", 0, -1, JoinPos::End, JoinPos::Start},
        {"the same end twice", "{ c(0,0 10,0) }", 0, 0, JoinPos::End, JoinPos::End},
        {"a path of two curves", "{ c(0,0 10,0) c(20,0 30,0) }", 0, 1, JoinPos::End, JoinPos::Start},
        {"a closed curve", "{ c(0,0 10,0 0,0) c(20,0 30,0) }", 0, 1, JoinPos::End, JoinPos::Start},
        {"closing a Bezier path of one triple", "{ B(0,0 0,0 0,0) }", 0, 0, JoinPos::End, JoinPos::Start},
        {"a cardinal path", "{ C(0,0 10,0) c(20,0 30,0) }", 0, 1, JoinPos::End, JoinPos::Start},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IDocument> d = JoinDocumentOf(c.tree);
        CRoot& root = *d->RootNode().Get();
        // The tree text gives this path one curve, so the second is added here. The row is found
        // by its label, so a changed label must be changed here too, or the case would quietly
        // become a valid join.
        if (std::string(c.what) == "a path of two curves") {
            auto& two = static_cast<CQorCurvePath&>(*root.GetChild(0));
            two.curves.push_back(two.curves.front());
        }
        // An index of -1 becomes a null path pointer.
        const auto pick = [&](int i) { return i < 0 ? nullptr : static_cast<CPathBase*>(root.GetChild(i).get()); };
        const std::string before = DumpStructure(root, true, false);
        // The points are compared as well as the dump, so a refusal that came only after moving
        // points would be noticed.
        const std::vector<PointF> points = DocPointsOf(*root.GetChild(0));
        EXPECT_FALSE(d->Editing().JoinPathAtEnds(pick(c.first), c.posA, pick(c.second), c.posB, JoinMode::Merge))
            << c.what;
        EXPECT_EQ(DumpStructure(root, true, false), before) << c.what;
        EXPECT_EQ(DocPointsOf(*root.GetChild(0)), points) << c.what;
        EXPECT_FALSE(d->UndoRedo().CanUndo()) << c.what;
    }
}
