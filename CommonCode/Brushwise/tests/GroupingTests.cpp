/*
 * Checks Group, Ungroup and UngroupAll on documents written as text, where c is a path, G a group,
 * a star marks a selected node and braces hold children. Dump writes a tree back in the same form
 * with its nodes numbered in pre-order. A typical test gives the groups a transform, notes where
 * the paths lie on the page, tries the command as a dry run and then for real. It then compares
 * the tree, the places, the logged changes and the undo step. A change log is made after the
 * setup, so it records the commands alone.
 */
#include "Brushwise/Application/Document.h"
#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using namespace QorSoftware::Brushwise::TestSupport;
using CommonTypes::PointF;
using Maths::CMatrix3x3;

namespace {

// The root is made anew by an undo; every other node keeps its id.
std::vector<UUID> GroupingIdsOf(CNode& root)
{
    std::vector<UUID> ids;
    for (CNode& n : NodeRange(root))
        if (&n != &root)
            ids.push_back(n.GetObjectID());
    return ids;
}

// Where each path's point (1, 2) lies on the page, keyed by the path's name.
std::vector<std::pair<std::wstring, PointF>> GroupingPagePlaces(CNode& root)
{
    // The point (1, 2) is used rather than the origin, since the origin would reveal a wrong
    // translation but not a wrong scale.
    std::vector<std::pair<std::wstring, PointF>> places;
    for (CNode& n : NodeRange(root))
        if (n.IsPathNode())
            places.emplace_back(n.GetName(), n.GetCTM().Transform({1, 2}));
    // Regrouping changes the pre-order, so both lists are put in name order before they are
    // compared. As text "10" sorts before "2", which does no harm because both lists sort alike.
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return places;
}

// Names the paths 0, 1, 2 ... in pre-order, so that their places can be matched after a move.
void GroupingNamePaths(CNode& root)
{
    // Must run before the places are noted, since the names are what ties a path's place before
    // the command to its place after.
    int k = 0;
    for (CNode& n : NodeRange(root))
        if (n.IsPathNode())
            n.SetName(std::to_wstring(k++));
}

void GroupingExpectSamePlaces(const std::vector<std::pair<std::wstring, PointF>>& a,
                      const std::vector<std::pair<std::wstring, PointF>>& b, const char* what)
{
    // A failed assertion leaves this helper, so the loop cannot run past the end of the shorter
    // list. The test that called it goes on.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first) << what;
        EXPECT_NEAR(a[i].second.x, b[i].second.x, 1e-4) << what << " path " << i;
        EXPECT_NEAR(a[i].second.y, b[i].second.y, 1e-4) << what << " path " << i;
    }
}

// Undoing a parent's transform needs its inverse, and a scale of zero would bring infinity or NaN
// into the matrices. This looks for either in all nodes, the root included.
bool GroupingTransformsFinite(CNode& root)
{
    for (CNode& n : NodeRange(root))
        for (const auto& row : n.GetTransform().m)
            for (float v : row)
                if (!std::isfinite(v))
                    return false;
    return true;
}

} // namespace

TEST(Grouping, GroupsTopMostSelectedNodesWhereTheLastStoodWithoutMovingThem)
{
    struct Case {
        const char* what;
        const char* tree;
        const char* after;
    };
    // In the first case the selected paths stand at 1 and 3. Once they are taken out, the place of
    // the last one moves down by the one removed before it, so the group goes to 3 - 1 = 2. In the
    // second case the first group is left with one child and is dissolved, so its path becomes c1
    // under the root.
    const std::vector<Case> cases = {
        {"A at 1 and B at 3: the group ends at 2", "{ c c* c c* c }", "{ c1 c2 G3* { c4* c5* } c6 }"},
        {"across groups", "{ G { c* c } G { c c* } }", "{ c1 G2 { c3 G4* { c5* c6* } } }"},
        {"a selected group stands for its subtree", "{ G* { c* c* } c c* }", "{ c1 G2* { G3* { c4* c5* } c6* } }"},
        {"inside a scaled group", "{ G { c* c c* } }", "{ G1 { c2 G3* { c4* c5* } } }"},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        // The groups get an uneven scale and a shift, so a node that changes parent needs a new
        // transform to stay in place. With identity transforms the check of places would pass
        // without any such correction.
        for (CNode& n : NodeRange(doc.Root()))
            if (std::string(n.GetTypeName()) == "Group")
                n.SetTransform(CMatrix3x3::MakeScale(2, 3, 1, 1) * CMatrix3x3::Translation(4, 5));
        GroupingNamePaths(doc.Root());
        const auto before = GroupingPagePlaces(doc.Root());
        const std::string dumpBefore = doc.Dump();
        const std::vector<UUID> idsBefore = GroupingIdsOf(doc.Root());
        ChangeLog log(*doc.document);
        EXPECT_TRUE(doc.Selection().Group(EDryRun::Yes)) << c.what;
        EXPECT_TRUE(doc.Selection().Group(EDryRun::No)) << c.what;
        EXPECT_EQ(doc.Dump(), c.after) << c.what;
        GroupingExpectSamePlaces(GroupingPagePlaces(doc.Root()), before, c.what);
        // The two calls together leave a single pair in the log, so the dry run before reports no
        // change.
        EXPECT_EQ(log.Joined(), "{1}{0}") << c.what;
        EXPECT_EQ(doc.document->UndoRedo().CanUndo(), optional<std::string>("undo.group")) << c.what;
        doc.document->UndoRedo().ApplyUndo();
        EXPECT_EQ(doc.Dump(), dumpBefore) << c.what;
        // Undo must bring back the same ids and not just a tree of the same shape.
        EXPECT_EQ(GroupingIdsOf(doc.Root()), idsBefore) << c.what;
    }
}

TEST(Grouping, OneNodeOrNothingToGroup)
{
    // One top-level group: no under a dry run; done anyway, the one-child group is
    // cleaned away again (its former child stays selected) and one step recorded.
    DocumentOverTree one("{ G* { c* c* } c }");
    EXPECT_FALSE(one.Selection().Group(EDryRun::Yes));
    EXPECT_TRUE(one.Selection().Group(EDryRun::No));
    EXPECT_EQ(one.Dump(), "{ G1* { c2* c3* } c4 }");
    EXPECT_EQ(one.document->UndoRedo().CanUndo(), optional<std::string>("undo.group"));

    // A tree without a selection and an empty one: both runs refuse, and neither a change nor an
    // undo step is left behind.
    for (const char* tree : {"{ c c }", "{ }"}) {
        DocumentOverTree none(tree);
        ChangeLog log(*none.document);
        EXPECT_FALSE(none.Selection().Group(EDryRun::Yes));
        EXPECT_FALSE(none.Selection().Group(EDryRun::No));
        EXPECT_TRUE(log.entries.empty());
        EXPECT_FALSE(none.document->UndoRedo().CanUndo());
    }
}

TEST(Grouping, RefusesToGroupAPathUnderACollapsedGroup)
{
    // The new group goes where the last selected node stood. In the first tree the path under the
    // collapsed group would have to move out to the root, in the second the other path would have
    // to move in, so both directions are covered.
    for (const char* tree : {"{ G { c*(0,0 10,0) c } c*(0,0 5,5) }", "{ c*(0,0 5,5) G { c c*(0,0 10,0) } }"}) {
        DocumentOverTree doc(tree);
        for (CNode& n : NodeRange(doc.Root()))
            if (std::string(n.GetTypeName()) == "Group")
                n.SetTransform(CMatrix3x3::MakeScale(0, 1, 0, 0));
        const std::string before = doc.Dump();
        ChangeLog log(*doc.document);
        EXPECT_FALSE(doc.Selection().Group(EDryRun::No)) << tree;
        EXPECT_EQ(doc.Dump(), before) << tree;
        EXPECT_FALSE(doc.document->UndoRedo().CanUndo()) << tree;
        EXPECT_TRUE(log.entries.empty()) << tree;
        EXPECT_TRUE(GroupingTransformsFinite(doc.Root())) << tree;
    }
}

TEST(Grouping, UngroupDissolvesSelectedGroupsAndLiftsPathsOutOfTheirs)
{
    struct Case {
        const char* what;
        const char* tree;
        bool changed;
        const char* after;
    };
    // One call takes off one level: in the first case the nested group is selected too, yet it
    // moves up whole and stays a group. In the second case the path leaves for the place right
    // after its group. A group left with one child goes as well, so "{ G { c c* } }" ends as two
    // paths under the root.
    const std::vector<Case> cases = {
        {"a group with a path and a nested group", "{ c G* { c* G* { c* c* } } c }", true,
         "{ c1 c2* G3* { c4* c5* } c6 }"},
        {"a path inside an unselected group moves behind it", "{ G { c c* c } c }", true,
         "{ G1 { c2 c3 } c4* c5 }"},
        {"paths leaving one group keep their order", "{ G { c* c c* c } }", true, "{ G1 { c2 c3 } c4* c5* }"},
        {"a group left with one child is cleaned away", "{ G { c c* } }", true, "{ c1 c2* }"},
        {"top-level paths only", "{ c* c* }", false, "{ c1* c2* }"},
        {"nothing selected", "{ G { c c } }", false, "{ G1 { c2 c3 } }"},
        {"an empty selected group", "{ G* { } c }", true, "{ c1 }"},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        for (CNode& n : NodeRange(doc.Root()))
            if (std::string(n.GetTypeName()) == "Group")
                n.SetTransform(CMatrix3x3::MakeScale(2, 0.5f, 3, 3));
        GroupingNamePaths(doc.Root());
        const auto before = GroupingPagePlaces(doc.Root());
        const std::string dumpBefore = doc.Dump();
        ChangeLog log(*doc.document);
        // The dry run has to predict the real answer. The real call after it also shows that the
        // dry run left the tree as it was.
        EXPECT_EQ(doc.Selection().Ungroup(EDryRun::Yes), c.changed) << c.what;
        EXPECT_EQ(doc.Selection().Ungroup(EDryRun::No), c.changed) << c.what;
        EXPECT_EQ(doc.Dump(), c.after) << c.what;
        GroupingExpectSamePlaces(GroupingPagePlaces(doc.Root()), before, c.what);
        // A refused command logs nothing and records no step, so there is something to undo in the
        // changed cases alone.
        EXPECT_EQ(log.Joined(), c.changed ? "{1}{0}" : "") << c.what;
        EXPECT_EQ(bool(doc.document->UndoRedo().CanUndo()), c.changed) << c.what;
        if (c.changed) {
            doc.document->UndoRedo().ApplyUndo();
            EXPECT_EQ(doc.Dump(), dumpBefore) << c.what;
        }
    }
}

TEST(Grouping, UngroupAllTakesOnePassAndOneStepALevel)
{
    // Two levels take two passes. The first lifts c2 and the inner group to the root, the second
    // lifts c3 and c4. The undo steps below pass through the same stages backwards.
    DocumentOverTree doc("{ c G* { c* G* { c* c* } } c }");
    EXPECT_TRUE(doc.Selection().UngroupAll(EDryRun::Yes));
    EXPECT_TRUE(doc.Selection().UngroupAll(EDryRun::No));
    EXPECT_EQ(doc.Dump(), "{ c1 c2* c3* c4* c5 }");
    IUndoRedo& undo = doc.document->UndoRedo();
    ASSERT_TRUE(undo.ApplyUndo());
    EXPECT_EQ(doc.Dump(), "{ c1 c2* G3* { c4* c5* } c6 }");
    ASSERT_TRUE(undo.ApplyUndo());
    EXPECT_EQ(doc.Dump(), "{ c1 G2* { c3* G4* { c5* c6* } } c7 }");
    EXPECT_FALSE(undo.CanUndo());

    // 100 levels, each a path beside the next level: 100 passes, 100 steps.
    std::string deep = "{ ";
    for (int i = 0; i < 100; ++i)
        deep += "G* { c* ";
    // The innermost group gets a second path, so no group starts out with one child. That makes
    // 100 + 1 = 101 paths, all directly under the root at the end.
    deep += "c*";
    for (int i = 0; i < 100; ++i)
        deep += " }";
    deep += " }";
    DocumentOverTree nested(deep);
    EXPECT_TRUE(nested.Selection().UngroupAll(EDryRun::No));
    EXPECT_EQ(nested.Root().ChildCount(), 101u);
    unsigned steps = 0;
    // Ends when ApplyUndo reports that no step is left, so the count is the number of steps
    // recorded.
    while (nested.document->UndoRedo().ApplyUndo())
        ++steps;
    EXPECT_EQ(steps, 100u);
    // The tree is built anew from the text for comparison, since nested itself has been changed
    // and undone.
    EXPECT_EQ(nested.Dump(), DocumentOverTree(deep).Dump());
}
