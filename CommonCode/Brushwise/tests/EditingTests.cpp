/*
 * Checks the editing commands of a document: adding nodes, transforming, the closed-curve tests
 * and the knife. Most tests parse a tree text into a new document, run a command, then compare the
 * dumped tree, the points in document coordinates and the name of the undo step. A log listens to
 * the change notifications and stored undo names, so that a refused or dry command can be shown to
 * leave no trace.
 */
#include "Brushwise/Application/Editing.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "Brushwise/Draw/PathClosing.h"
#include "Brushwise/tests/RecordingTools.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

std::unique_ptr<CRoot> EditingTreeOf(const char* text) { return TestSupport::DrawTreeParser(text).Root(); }

// Setting the root stores no undo step, which the tests rely on when they expect CanUndo to be
// empty after a refused command.
std::unique_ptr<IDocument> EditingDocumentOf(const char* tree)
{
    std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(EditingTreeOf(tree));
    return document;
}

std::string Dump(IDocument& d) { return DumpStructure(*d.RootNode().Get(), true, false); }

// Every notification of the document-did-change centre as "flag:sender-is-editing".
class EditingLog {
public:
    // The observer sits in a global centre and captures this, so the destructor has to remove it
    // before the object goes. The document must outlive the log, since the callback reads it
    // through a plain pointer.
    explicit EditingLog(IDocument& document) : m_document(&document)
    {
        m_id = g_ntfyDocumentDidChange.AddObserver([this](IDocument* d, const DocumentChangeFlags& flags, void* sender) {
            // One notification can carry several flags and then gives one entry for each, in the
            // order of Values.
            for (EDocumentChangeFlag f : flags.Values())
                entries.push_back(std::to_string(static_cast<int>(f)) +
                                  (d == m_document && sender == &m_document->Editing() ? ":editing" : ":other"));
        });
        document.UndoRedo().SetNtfyDidStoreUndoStateFunction(
            [this](IDocument*, const Localization::LocalizableString& name) { stored.push_back(name.english); });
    }
    ~EditingLog() { g_ntfyDocumentDidChange.RemoveObserver(m_id); }
    std::vector<std::string> entries;
    std::vector<std::string> stored;

private:
    IDocument* m_document;
    int m_id = 0;
};

class FakeSelectionTool final : public ISelectionTool {
public:
    // The tool gives back a fixed answer and counts the calls, so a test can tell whether it was
    // asked as well as what followed from the answer.
    explicit FakeSelectionTool(std::int32_t answer) : answer(answer) {}
    std::int32_t Rotate45(EDryRun) override
    {
        ++asked;
        return answer;
    }
    std::int32_t answer;
    int asked = 0;
};

// Walks child indices down from the root: {0, 1} is the second child of the first child, and an
// empty path is the root itself. Indices are not checked, so a path must fit the tree.
CNode& Child(IDocument& d, const std::vector<unsigned>& path)
{
    CNode* n = d.RootNode().GetAsNode();
    for (unsigned i : path)
        n = n->Children()[i].get();
    return *n;
}

// The cast is unchecked, so the node must be a Bezier path with a curve. Index 1 is the first
// anchor and 4 the second.
PointF DocPoint(CNode& path, std::size_t i)
{
    return path.GetCTM().Transform(static_cast<CQorBezierPath&>(path).curves.front().points[i]);
}

} // namespace

TEST(EditingAddNodes, AddedGroupsBecomeTheSelectionInOneUndoStep)
{
    const std::unique_ptr<IDocument> d = EditingDocumentOf("{ B*(0,0 0,0 0,0) }");
    EditingLog log(*d);
    std::unique_ptr<CRoot> made = EditingTreeOf("{ G { B(1,1 1,1 1,1) } G { c(2,2 3,3) } }");
    std::vector<std::shared_ptr<CNode>> nodes{made->GetChild(0), made->GetChild(1)};
    // The later child goes first, because removing child 0 would move the other down to index 0.
    // The vector keeps both nodes alive once they have left their old root.
    made->ChildRemove(1u);
    made->ChildRemove(0u);
    d->Editing().AddNewNodes(nodes, {"undo.add", "Add"});
    // The old path loses its mark, and both the groups and the paths inside them get one.
    EXPECT_EQ(Dump(*d), "{ B1 G2* { B3* } G4* { c5* } }");
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.add"));
    EXPECT_EQ(log.stored, std::vector<std::string>{"Add"});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"1:editing", "0:editing"}));
    d->UndoRedo().ApplyUndo();
    // Undo also brings back the former selection, not just the former nodes.
    EXPECT_EQ(Dump(*d), "{ B1* }");

    // An empty vector clears the selection and still announces both.
    EditingLog empty(*d);
    // This clears the selection and notifies, yet stores no undo state.
    d->Editing().AddNewPathNodes({}, {"undo.add", "Add"});
    EXPECT_EQ(Dump(*d), "{ B1 }");
    EXPECT_TRUE(empty.stored.empty());
    EXPECT_EQ(empty.entries, (std::vector<std::string>{"1:editing", "0:editing"}));
}

TEST(EditingAddNodes, ANodeKeepsItsPlaceUnderAMovedRoot)
{
    const std::unique_ptr<IDocument> d = EditingDocumentOf("{ }");
    d->RootNode().Get()->SetTransform(CMatrix3x3::Translation(10, 20));
    const std::unique_ptr<CRoot> made = EditingTreeOf("{ B(5,5 5,5 5,5) }");
    const std::shared_ptr<CNode> path = made->GetChild(0);
    made->ChildRemove(0u);
    d->Editing().AddNewNodes({path}, {"undo.add", "Add"});
    EXPECT_EQ(path->GetParent(), d->RootNode().GetAsNode());
    // The root shifts its content by (10, 20), so the added path needs an opposite shift of (-10,
    // -20) to stay at (5, 5) in the document.
    EXPECT_EQ(DocPoint(*path, 1), (PointF{5, 5}));
}

TEST(EditingTransform, TargetsTheSelectedPathsOrAllWhateverGroupsLieAbove)
{
    struct Case {
        const char* what;
        const char* tree;
        std::vector<std::vector<unsigned>> moved, kept;
    };
    // Moved and kept hold index paths from the root. In the last case the selected group holds no
    // selected path, so this counts as no selection and the path outside the group moves too.
    const Case cases[] = {
        {"a selected path inside a group", "{ G { B*(0,0 0,0 0,0) B(1,1 1,1 1,1) } B(2,2 2,2 2,2) }", {{0, 0}},
         {{0, 1}, {1}}},
        {"nothing selected", "{ G { B(0,0 0,0 0,0) } B(2,2 2,2 2,2) }", {{0, 0}, {1}}, {}},
        {"a selected group alone", "{ G* { B(0,0 0,0 0,0) } B(2,2 2,2 2,2) }", {{0, 0}, {1}}, {}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IDocument> d = EditingDocumentOf(c.tree);
        // The shifted group makes document and local coordinates differ, so the check below is on
        // where the point ends up in the document.
        Child(*d, {0}).SetTransform(CMatrix3x3::Translation(100, 0));
        std::vector<PointF> before;
        for (const auto& p : c.moved)
            before.push_back(DocPoint(Child(*d, p), 1));
        const CMatrix3x3 groupBefore = Child(*d, {0}).GetTransform();
        ASSERT_TRUE(d->Editing().ApplyTransformToSelectedOrAll(CMatrix3x3::Translation(3, 4), nullptr, nullopt,
                                                              EDryRun::No))
            << c.what;
        EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.transform")) << c.what;
        // The group's own matrix must stay as it was. Were the group moved along with its path,
        // the point would shift by (6, 8) instead of (3, 4).
        EXPECT_EQ(Child(*d, {0}).GetTransform().m[0][2], groupBefore.m[0][2]) << c.what;
        for (std::size_t i = 0; i < c.moved.size(); ++i)
            EXPECT_EQ(DocPoint(Child(*d, c.moved[i]), 1), (PointF{before[i].x + 3, before[i].y + 4})) << c.what;
        // Kept paths never had a shift of their own, so the x translation in m[0][2] must still be
        // 0.
        for (const auto& p : c.kept)
            EXPECT_EQ(Child(*d, p).GetTransform().m[0][2], 0.0f) << c.what;
    }
}

TEST(EditingTransform, DryRunsChangeNothingAndEmptyGroupsFindNoTarget)
{
    const std::unique_ptr<IDocument> paths = EditingDocumentOf("{ G { B(0,0 0,0 0,0) } }");
    EditingLog log(*paths);
    // A dry run answers whether there is something to transform: true here, although matrix, undo
    // stack and log stay untouched.
    EXPECT_TRUE(paths->Editing().ApplyTransformToSelectedOrAll(CMatrix3x3::Translation(3, 4), nullptr, nullopt,
                                                               EDryRun::Yes));
    EXPECT_EQ(Child(*paths, {0, 0}).GetTransform().m[0][2], 0.0f);
    EXPECT_FALSE(paths->UndoRedo().CanUndo());
    EXPECT_TRUE(log.entries.empty());

    const std::unique_ptr<IDocument> groups = EditingDocumentOf("{ G { } G { G { } } }");
    for (EDryRun dry : {EDryRun::Yes, EDryRun::No})
        EXPECT_FALSE(groups->Editing().ApplyTransformToSelectedOrAll(CMatrix3x3::Translation(3, 4), nullptr, nullopt,
                                                                     dry));
    EXPECT_FALSE(groups->UndoRedo().CanUndo());

    // Under a parent scaled by 0 a target cannot be placed: skipped, not counted.
    const std::unique_ptr<IDocument> flat = EditingDocumentOf("{ G { B(0,0 0,0 0,0) } }");
    CMatrix3x3 zero;
    // With both scales at 0 the group's matrix has no inverse, so a shift in the document cannot
    // be turned into one inside the group. As this is the only target, the command returns false.
    zero.m[0][0] = zero.m[1][1] = 0;
    Child(*flat, {0}).SetTransform(zero);
    EXPECT_FALSE(flat->Editing().ApplyTransformToSelectedOrAll(CMatrix3x3::Translation(3, 4), nullptr, nullopt,
                                                               EDryRun::No));
    EXPECT_FALSE(flat->UndoRedo().CanUndo());
}

TEST(EditingTransform, RotationsAndMirrors)
{
    const std::unique_ptr<IDocument> d = EditingDocumentOf("{ B(10,0 10,0 10,0 20,0 20,0 20,0) }");
    CNode& path = Child(*d, {0});
    ASSERT_TRUE(d->Editing().Rotate45ToSelectedOrAll({10, 0}));
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.rotate45"));
    EXPECT_EQ(DocPoint(path, 1), (PointF{10, 0})) << "the centre stays";
    ASSERT_TRUE(d->Editing().Rotate45ToSelectedOrAll({10, 0}));
    // The second anchor starts at (20, 0), 10 to the right of the centre, and after 90 degrees
    // lies 10 below or above it at (10, 10) depending on which way y points. Rounding in two 45
    // degree turns calls for a tolerance.
    const PointF turned = DocPoint(path, 4);
    EXPECT_NEAR(turned.x, 10, 1e-5f);
    EXPECT_NEAR(turned.y, 10, 1e-5f) << "two turns make 90 degrees towards +y";

    const std::unique_ptr<IDocument> m = EditingDocumentOf("{ B(0,3 0,3 0,3) }");
    CNode& mp = Child(*m, {0});
    const CMatrix3x3 start = mp.GetTransform();
    ASSERT_TRUE(m->Editing().MirrorSideSideToSelectedOrAll(5));
    // Mirroring at x = 5 takes 0 to 2*5 - 0 = 10 and leaves y alone.
    EXPECT_EQ(DocPoint(mp, 1), (PointF{10, 3}));
    EXPECT_EQ(m->UndoRedo().CanUndo(), optional<std::string>("undo.mirror_sideside"));
    ASSERT_TRUE(m->Editing().MirrorSideSideToSelectedOrAll(5));
    // Two mirrors at the same axis must cancel exactly, so the matrices are compared without a
    // tolerance.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(mp.GetTransform().m[r][c], start.m[r][c]);
    ASSERT_TRUE(m->Editing().MirrorTopBottomToSelectedOrAll(1));
    // Mirroring at y = 1 takes 3 to 2*1 - 3 = -1.
    EXPECT_EQ(DocPoint(mp, 1), (PointF{0, -1}));
    EXPECT_EQ(m->UndoRedo().CanUndo(), optional<std::string>("undo.mirror_topbottom"));
}

TEST(EditingTransform, Rotate45AsksTheSelectionToolFirst)
{
    struct Case {
        std::int32_t answer;
        bool result;
        bool drawingTurned;
    };
    // Answer 1 means success without turning the drawing, 0 and 2 go on to turn the drawing, and 7
    // makes the command fail with nothing changed.
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, true, true}, Case{7, false, false}}) {
        const std::unique_ptr<IDocument> d = EditingDocumentOf("{ B(10,0 10,0 10,0) }");
        FakeSelectionTool tool(c.answer);
        TestSupport::RecordingTools tools;
        tools.actionTool = &tool;
        EXPECT_EQ(d->Editing().Rotate45(tools, EDryRun::No), c.result) << c.answer;
        EXPECT_EQ(tool.asked, 1);
        const PointF p = DocPoint(Child(*d, {0}), 1);
        // Comparing x is enough only because the turn is not centred on this anchor, which would
        // otherwise stay at 10.
        EXPECT_EQ(p.x != 10.0f, c.drawingTurned) << c.answer;
        EXPECT_EQ(d->UndoRedo().CanUndo().has_value(), c.drawingTurned) << c.answer;
    }
    const std::unique_ptr<IDocument> d = EditingDocumentOf("{ B(10,0 10,0 10,0) }");
    TestSupport::RecordingTools none;
    // Without an action tool to ask, the command fails and does not fall back to turning the
    // drawing.
    EXPECT_FALSE(d->Editing().Rotate45(none, EDryRun::No));
}

TEST(EditingClosed, TheExactTests)
{
    CCurve<StatesCornerNonCorner> one;
    one.points = std::vector<PointF>{{1, 1}};
    one.states = std::vector<StatesCornerNonCorner>{Corner};
    // A single point equals itself, yet does not count as closed.
    EXPECT_FALSE(isPointCurveClosed(one));
    CCurve<StatesCornerNonCorner> two = one;
    two.points.push_back({1, 1});
    two.states.push_back(NonCorner);
    // Point curves compare positions only: the two points coincide, and the differing states do
    // not matter.
    EXPECT_TRUE(isPointCurveClosed(two));
    CCurve<StatesBezierPoint> b;
    // The last three points repeat the first three, handles included, so only the anchor states
    // can decide the result.
    b.points = std::vector<PointF>{{0, 0}, {1, 1}, {2, 2}, {0, 0}, {1, 1}, {2, 2}};
    b.states = std::vector<StatesBezierPoint>{ControlPoint, CornerAnchor, ControlPoint, ControlPoint, SmoothAnchor, ControlPoint};
    EXPECT_FALSE(isQorBezierCurveClosed(b)) << "the anchor states differ";
    b.states[4] = CornerAnchor;
    EXPECT_TRUE(isQorBezierCurveClosed(b));
    EXPECT_FALSE(isQorBezierCurveClosed(CCurve<StatesBezierPoint>{}));
}

TEST(EditingKnife, ACutIsOneNamedUndoStepAndAMissStoresNothing)
{
    const std::unique_ptr<IDocument> d = EditingDocumentOf("{ B(0,0 0,0 0,200 200,200 200,0 200,0) }");
    const std::string before = Dump(*d);
    EditingLog log(*d);
    // The arch rises no higher than y = 150, so a click at y = 300 with size 3 misses it.
    EXPECT_FALSE(d->Editing().CutPathsByPoint({100, 300}, 3));
    // NaN fails ordinary comparisons, so it is tried apart from the negative size.
    for (float bad : {-3.0f, std::nanf("")})
        EXPECT_FALSE(d->Editing().CutPathsByPoint({100, 150}, bad));
    // A line with equal ends has no direction and cuts nothing.
    EXPECT_FALSE(d->Editing().CutPathsByLine({50, 50}, {50, 50}));
    EXPECT_FALSE(d->UndoRedo().CanUndo());
    EXPECT_TRUE(log.entries.empty());
    ASSERT_TRUE(d->Editing().CutPathsByPoint({100, 150}, 3));
    EXPECT_EQ(Dump(*d), "{ B1 B2 }");
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.knife_tool"));
    EXPECT_EQ(log.stored, std::vector<std::string>{"Knife Tool"});
    EXPECT_EQ(log.entries, std::vector<std::string>{"0:editing"});
    // The line at x = 50 crosses only the left piece, as the right one starts beyond x = 100. One
    // more path results, and two undos are needed to get back.
    ASSERT_TRUE(d->Editing().CutPathsByLine({50, -10}, {50, 200}));
    EXPECT_EQ(Dump(*d), "{ B1 B2 B3 }");
    d->UndoRedo().ApplyUndo();
    d->UndoRedo().ApplyUndo();
    EXPECT_EQ(Dump(*d), before);
}
