/*
 * Carries one small drawing through a click cut, a line cut, a join, undo, redo and a save,
 * checking tree text and anchor positions as it goes. The stages share one document, so each
 * builds on the result of the one before and their order matters. DumpStructure shows which nodes
 * exist and where they sit, while Shapes shows where their points lie, so an edit that is right in
 * only one of these still fails.
 */
#include "Brushwise/Application/Editing.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "BwdTestFiles.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Each path's anchors (its points for curve paths) in document coordinates, rounded
// to tenths: "B(0,0 99,150) c(300,0 349,0)".
std::string Shapes(const CNode& root)
{
    std::string out;
    const auto add = [&out](const char* tag, const CNode& n, const std::vector<PointF>& pts, std::size_t from,
                            std::size_t step) {
        out += out.empty() ? "" : " ";
        out += tag;
        out += "(";
        const CMatrix3x3 ctm = n.GetCTM();
        // Bezier points come in threes with the anchor in the middle, so from 1 and step 3 read
        // points 1, 4, 7 and skip the handles. Curve paths start at 0 with step 1.
        for (std::size_t i = from; i < pts.size(); i += step) {
            const PointF p = ctm.Transform(pts[i]);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s%g,%g", i == from ? "" : " ", std::round(p.x * 10) / 10,
                          std::round(p.y * 10) / 10);
            out += buf;
        }
        out += ")";
    };
    for (const CNode& n : NodeRangeC(root)) {
        if (const auto* b = dynamic_cast<const CQorBezierPath*>(&n))
            add("B", n, b->curves.front().points.Items(), 1, 3);
        else if (const auto* c = dynamic_cast<const CQorCurvePath*>(&n))
            add("c", n, c->curves.front().points.Items(), 0, 1);
    }
    return out;
}

} // namespace

TEST(EditingScenario, CutAtAClickAndAlongALineJoinUndoRedoAndSave)
{
    const std::unique_ptr<CRoot> drawn = TestSupport::DrawTreeParser(
                                             "{ B|Arch|(0,0 0,0 0,200 200,200 200,0 200,0) G { c|Wave|(300,0 400,0 500,0) } }")
                                             .Root();
    const std::unique_ptr<IDocument> d = MakeDocument();
    // The parsed tree is written to bytes and read back before the document gets it, so the edits
    // run on a drawing as loading makes it.
    d->RootNode().Set(TestSupport::RootOfBwdBytes(TestSupport::BwdBytesOf(drawn.get())));
    IEditing& editing = d->Editing();
    IUndoRedo& undo = d->UndoRedo();
    const auto tree = [&] { return DumpStructure(*d->RootNode().Get(), true, false); };
    const auto shapes = [&] { return Shapes(*d->RootNode().Get()); };
    ASSERT_EQ(tree(), "{ B1 G2 { c3 } }");

    // The click lies on the arch at its midpoint: x = 0.375*200 + 0.125*200 = 100 and y =
    // 0.375*200 + 0.375*200 = 150. The two pieces end at 99 and 101, leaving a gap around the
    // click.
    ASSERT_TRUE(editing.CutPathsByPoint({100, 150}, 3));
    EXPECT_EQ(tree(), "{ B1 B2 G3 { c4 } }");
    EXPECT_EQ(shapes(), "B(0,0 99,150) B(101,150 200,0) c(300,0 400,0 500,0)");
    EXPECT_EQ(undo.CanUndo(), optional<std::string>("undo.knife_tool"));
    const std::string afterClick = shapes();

    // The line at x = 350 meets only the wave, whose new piece goes into the root after the group,
    // not into the group.
    ASSERT_TRUE(editing.CutPathsByLine({350, -10}, {350, 10}));
    EXPECT_EQ(tree(), "{ B1 B2 G3 { c4 } c5 }");
    EXPECT_EQ(shapes(), "B(0,0 99,150) B(101,150 200,0) c(300,0 349,0) c(351,0 400,0 500,0)");
    const std::string afterLine = shapes();

    CRoot& root = *d->RootNode().Get();
    // End of the first piece meets Start of the second. Merging leaves one anchor there, at
    // 101,150, and 99,150 is gone.
    ASSERT_TRUE(editing.JoinPathAtEnds(static_cast<CPathBase*>(root.GetChild(0).get()), IEditing::JoinPos::End,
                                       static_cast<CPathBase*>(root.GetChild(1).get()), IEditing::JoinPos::Start,
                                       IEditing::JoinMode::Merge));
    EXPECT_EQ(tree(), "{ B1 G2 { c3 } c4 }");
    EXPECT_EQ(shapes(), "B(0,0 101,150 200,0) c(300,0 349,0) c(351,0 400,0 500,0)");
    EXPECT_EQ(undo.CanUndo(), optional<std::string>("undo.join"));

    // Two undos pass the join and the line cut, so the state after the click returns. One redo
    // restores the line cut and leaves the join to be redone.
    EXPECT_EQ(undo.ApplyUndo(), optional<std::string>("undo.join"));
    EXPECT_EQ(undo.ApplyUndo(), optional<std::string>("undo.knife_tool"));
    EXPECT_EQ(tree(), "{ B1 B2 G3 { c4 } }");
    EXPECT_EQ(shapes(), afterClick);
    EXPECT_EQ(undo.ApplyRedo(), optional<std::string>("undo.knife_tool"));
    EXPECT_EQ(tree(), "{ B1 B2 G3 { c4 } c5 }");
    EXPECT_EQ(shapes(), afterLine);
    EXPECT_EQ(undo.CanRedo(), optional<std::string>("undo.join"));

    // Saving after undo and redo must give the current state, names included, not that of the
    // undone join.
    const std::unique_ptr<CRoot> back = TestSupport::RootOfBwdBytes(TestSupport::BwdBytesOf(d->RootNode().Get()));
    EXPECT_EQ(DumpStructure(*back, true, true), DumpStructure(*d->RootNode().Get(), true, true));
    EXPECT_EQ(Shapes(*back), afterLine);
}
