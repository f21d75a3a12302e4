/*
 * Applies matrices to a document's selection and checks which paths move, what is notified and
 * whether an undo step is stored. Each test builds a tree from text, in which a star marks a
 * selected node, and then picks nodes by position, depth first with the root as 0. The two logs
 * are attached after the tree is set up, so they hold only what the tested call causes. Places are
 * compared in document coordinates, through the whole chain of parents, because a path's own
 * matrix alone does not tell where it lands.
 */
#include "Brushwise/Application/Document.h"
#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using namespace QorSoftware::Brushwise::TestSupport;
using CommonTypes::PointF;
using Maths::CMatrix3x3;

namespace {

const Localization::LocalizableString kMove{"undo.move", "Move"};

PointF TransformPlaceOf(const CNode& node, PointF p = {0, 0})
{
    return node.GetCTM().Transform(p);
}

// Looks at each node's own matrix rather than the combined one, so a bad entry is found at the
// node that holds it. NaN and infinity both count as failures.
bool TransformTreeFinite(CNode& root)
{
    for (CNode& n : NodeRange(root))
        for (const auto& row : n.GetTransform().m)
            for (float v : row)
                if (!std::isfinite(v))
                    return false;
    return true;
}

// The callback captures this, so the log has to stay at one address and be alive whenever the
// document stores a step through it.
struct TransformDidStoreLog {
    explicit TransformDidStoreLog(IDocument& document)
    {
        document.UndoRedo().SetNtfyDidStoreUndoStateFunction(
            [this](IDocument*, const Localization::LocalizableString& name) { names.push_back(name.key); });
    }
    std::vector<std::string> names;
};

} // namespace

TEST(SelectionTransform, MovesSelectedPathsInDocumentCoordinatesWithOneStep)
{
    DocumentOverTree doc("{ G { c*(0,0 10,0) c(0,0 5,5) } c*(0,0 10,0) c(1,1 2,2) }");
    doc.Nth(1).SetTransform(CMatrix3x3::MakeScale(2, 2, 0, 0));   // the group
    doc.Nth(4).SetTransform(CMatrix3x3::Translation(7, -3));      // a loose path with its own place
    // Under the group's scale of 2, (3, 4) lies at (6, 8) and must end at (16, 8). The loose path
    // puts the same point at (10, 1), to end at (20, 1).
    const PointF inGroupBefore = TransformPlaceOf(doc.Nth(2), {3, 4});
    const PointF looseBefore = TransformPlaceOf(doc.Nth(4), {3, 4});
    // Read after both SetTransform calls, so whatever those do to the ids is already in the
    // baseline.
    const std::uint32_t groupChange = doc.Nth(1).GetChangeID();
    const std::uint32_t untouchedChange = doc.Nth(5).GetChangeID();
    TransformDidStoreLog stored(*doc.document);
    ChangeLog log(*doc.document);
    int sender = 0;

    doc.Selection().ApplyTransform(CMatrix3x3::Translation(10, 0), true, &sender, kMove);

    // The path in the group scaled by 2 changes its own translation by (5, 0).
    EXPECT_FLOAT_EQ(doc.Nth(2).GetTransform().m[0][2], 5.0f);
    EXPECT_FLOAT_EQ(TransformPlaceOf(doc.Nth(2), {3, 4}).x, inGroupBefore.x + 10);
    EXPECT_FLOAT_EQ(TransformPlaceOf(doc.Nth(2), {3, 4}).y, inGroupBefore.y);
    EXPECT_FLOAT_EQ(TransformPlaceOf(doc.Nth(4), {3, 4}).x, looseBefore.x + 10);
    EXPECT_FLOAT_EQ(TransformPlaceOf(doc.Nth(4), {3, 4}).y, looseBefore.y);
    EXPECT_EQ(doc.Nth(1).GetTransform().m[0][0], 2.0f); // group transforms stay
    EXPECT_GT(doc.Nth(1).GetChangeID(), groupChange);   // ancestors' change ids rise
    EXPECT_EQ(doc.Nth(5).GetChangeID(), untouchedChange);
    // Two paths move, yet one entry is expected: the call reports once for the whole selection,
    // not once for each path.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"{0}?"}));
    EXPECT_EQ(log.senders, (std::vector<void*>{&sender}));
    EXPECT_EQ(stored.names, (std::vector<std::string>{"undo.move"}));
    EXPECT_EQ(doc.document->UndoRedo().CanUndo(), optional<std::string>("undo.move"));

    doc.document->UndoRedo().ApplyUndo();
    EXPECT_FLOAT_EQ(TransformPlaceOf(doc.Nth(2), {3, 4}).x, inGroupBefore.x);
    EXPECT_FLOAT_EQ(TransformPlaceOf(doc.Nth(4), {3, 4}).x, looseBefore.x);
}

TEST(SelectionTransform, StoresAndNotifiesOnlyWhenASelectedPathChanges)
{
    struct Case {
        const char* what;
        const char* tree;
        CMatrix3x3 matrix;
        // What the caller asks for; the stored field is what must come of it, which also takes a
        // path that changes.
        bool storeUndo;
        bool notified;
        bool stored;
    };
    // A single entry that is not finite must stop the whole call, with no notification and no undo
    // step.
    CMatrix3x3 nan = CMatrix3x3::Identity();
    nan.m[0][1] = NAN;
    CMatrix3x3 infinite = CMatrix3x3::Translation(INFINITY, 0);
    const std::vector<Case> cases = {
        {"the identity still counts", "{ c*(0,0 1,1) }", CMatrix3x3::Identity(), true, true, true},
        {"the store flag off", "{ c*(0,0 1,1) }", CMatrix3x3::Translation(1, 1), false, true, false},
        {"only empty groups selected", "{ G* { } G* { G* { } } c }", CMatrix3x3::Translation(1, 1), true, false,
         false},
        {"nothing selected", "{ c(0,0 1,1) }", CMatrix3x3::Translation(1, 1), true, false, false},
        {"a NaN entry", "{ c*(0,0 1,1) }", nan, true, false, false},
        {"an infinite translation", "{ c*(0,0 1,1) }", infinite, true, false, false},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        TransformDidStoreLog stored(*doc.document);
        ChangeLog log(*doc.document);
        const std::string before = doc.Dump();
        doc.Selection().ApplyTransform(c.matrix, c.storeUndo, nullptr, kMove);
        EXPECT_EQ(log.entries.size(), c.notified ? 1u : 0u) << c.what;
        EXPECT_EQ(stored.names.size(), c.stored ? 1u : 0u) << c.what;
        EXPECT_EQ(bool(doc.document->UndoRedo().CanUndo()), c.stored) << c.what;
        // The text must match even for the row that moves a path by (1, 1), so this guards the
        // tree itself and cannot show a move.
        EXPECT_EQ(doc.Dump(), before) << c.what;
        EXPECT_TRUE(TransformTreeFinite(doc.Root())) << c.what;
    }

    DocumentOverTree doc("{ c*(0,0 1,1) }");
    doc.document->RootNode().Set(std::unique_ptr<CRoot>());
    doc.Selection().ApplyTransform(CMatrix3x3::Translation(1, 1), true, nullptr, kMove);
    EXPECT_FALSE(doc.document->UndoRedo().CanUndo());
}

TEST(SelectionTransform, PathsUnderACollapsedGroupStayWhileTheOthersMove)
{
    DocumentOverTree doc("{ G { c*(0,0 10,0) } c*(0,0 10,0) }");
    // Scaling x by 0 leaves the group without an inverse, so a move in document coordinates cannot
    // be turned into one inside it. The path there is skipped and the rest of the selection still
    // moves.
    doc.Nth(1).SetTransform(CMatrix3x3::MakeScale(0, 1, 0, 0));
    const CMatrix3x3 inside = doc.Nth(2).GetTransform();
    doc.Selection().ApplyTransform(CMatrix3x3::Translation(10, 0), true, nullptr, kMove);
    EXPECT_EQ(std::memcmp(&doc.Nth(2).GetTransform(), &inside, sizeof inside), 0);
    EXPECT_FLOAT_EQ(doc.Nth(3).GetTransform().m[0][2], 10.0f);
    EXPECT_TRUE(TransformTreeFinite(doc.Root()));

    // A singular matrix collapses the paths, as asked, and keeps them finite.
    DocumentOverTree flat("{ c*(0,0 10,10) G* { c*(5,5 6,6) } }");
    flat.Selection().ApplyTransform(CMatrix3x3::MakeScale(0, 0, 3, 3), true, nullptr, kMove);
    EXPECT_TRUE(TransformTreeFinite(flat.Root()));
    EXPECT_FLOAT_EQ(TransformPlaceOf(flat.Nth(1), {10, 10}).x, 3.0f);
    // This path has no star; it moves because its group is selected. With both scales 0 every
    // point lands on (3, 3).
    EXPECT_FLOAT_EQ(TransformPlaceOf(flat.Nth(3), {6, 6}).y, 3.0f);
}
