/*
 * Runs whole editing sessions as a user would: open a drawing from file bytes, edit it through the
 * document's facets, undo and redo the steps, save and read it back. The first follows one curve
 * through point, width, colour and mirror edits, keeping a text of the paths after each step to
 * compare with undo. The second draws a freehand stroke and extracts it as a line for stitching.
 * The last covers turning a multiply mode on, replacing, cancelling and finalising it.
 */
#include "Brushwise/Application/Editing.h"
#include "Brushwise/Application/FillLineFacet.h"
#include "Brushwise/Application/NodeOrDocument.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Application/PathPoints.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "Brushwise/Draw/FreehandCurves.h"
#include "Brushwise/Draw/Multiply.h"
#include "BwdTestFiles.h"
#include "DrawTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Each curve path as its points in document coordinates with "~" on non-corners, its
// line width and colours: "c(0,0 100~,0) w5 l0000ff f0000ff".
std::string PointScenarioPaths(const CNode& root)
{
    std::string out;
    // The walk covers nested nodes too, and paths that are not a CQorCurvePath are left out of the
    // text.
    for (const CNode& n : NodeRangeC(root)) {
        const auto* c = dynamic_cast<const CQorCurvePath*>(&n);
        if (!c)
            continue;
        out += out.empty() ? "c(" : " c(";
        const CMatrix3x3 ctm = n.GetCTM();
        // The text covers a path's first curve, so a path must have at least one, and changes to
        // further curves would not show.
        const auto& curve = c->curves.front();
        for (std::size_t i = 0; i < curve.points.size(); ++i) {
            const PointF p = ctm.Transform(curve.points[i]);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s%g%s,%g", i ? " " : "", p.x, curve.states[i] == NonCorner ? "~" : "",
                          p.y);
            out += buf;
        }
        char tail[96];
        // The mask drops the top byte of the colour. A minus sign marks a line that is switched
        // off or a fill whose kind is not 1.
        std::snprintf(tail, sizeof tail, ") w%g l%06x%s f%06x%s", c->line.width, c->line.color & 0xFFFFFFu,
                      c->line.enabled ? "" : "-", c->fill.color & 0xFFFFFFu, c->fill.kind == 1 ? "" : "-");
        out += tail;
    }
    return out;
}

// Leaves the centre when the test ends, also on a failed assertion.
struct PointScenarioObserver {
    explicit PointScenarioObserver(std::function<void(IDocument*, const DocumentChangeFlags&, void*)> fn)
        : id(g_ntfyDocumentDidChange.AddObserver(std::move(fn)))
    {
    }
    ~PointScenarioObserver() { g_ntfyDocumentDidChange.RemoveObserver(id); }
    int id;
};

} // namespace

TEST(PointEditingScenario, DeleteSmoothWidthSwapMultiplyUndoEachAndSave)
{
    std::unique_ptr<CRoot> drawn =
        TestSupport::DrawTreeParser("{ B|Leaf|(0,0 0,0 0,0 90,0 90,0 90,0) c*|Star|(0,0 100,0 100,100 0,100 0,0) }")
            .Root();
    static_cast<CPathBase&>(*drawn->GetChild(1)).fill.color = 0xFF00FF00;
    const std::unique_ptr<IDocument> d = MakeDocument();
    // The drawing goes through file bytes first, so the session starts from what a saved file
    // keeps, which does not include the selection.
    d->RootNode().Set(TestSupport::RootOfBwdBytes(TestSupport::BwdBytesOf(drawn.get())));
    IUndoRedo& undo = d->UndoRedo();
    std::vector<std::string> stored;
    undo.SetNtfyDidStoreUndoStateFunction(
        [&](IDocument*, const Localization::LocalizableString& name) { stored.push_back(name.english); });
    std::vector<int> flags;
    const PointScenarioObserver observer([&](IDocument*, const DocumentChangeFlags& f, void*) {
        for (EDocumentChangeFlag flag : f.Values())
            flags.push_back(static_cast<int>(flag));
    });
    const auto tree = [&] { return DumpStructure(*d->RootNode().Get(), true, false); };
    const auto paths = [&] { return PointScenarioPaths(*d->RootNode().Get()); };
    // The file keeps no selection: the user picks the star.
    ASSERT_EQ(tree(), "{ B1 c2 }");
    d->RootNode().Get()->GetChild(1)->AddFlags(kDrawNodeSelected);
    // One entry is added after each undoable step and none is removed, so the list can be walked
    // backwards during the undos.
    std::vector<std::string> states{paths()};
    ASSERT_EQ(states.back(), "c(0,0 100,0 100,100 0,100 0,0) w5 l0000ff f00ff00");

    // The pointer over (100, 100) finds the point, which goes.
    const IPath::PathPointHit hit = d->Path().FindPointOnQorCurve({101, 99}, 3);
    ASSERT_TRUE(hit.found);
    ASSERT_TRUE(d->Path().DeletePointOnEditPath(hit.curveIndex, hit.pointIndex, false, nullptr));
    states.push_back(paths());
    EXPECT_EQ(states.back(), "c(0,0 100,0 0,100 0,0) w5 l0000ff f00ff00");
    ASSERT_TRUE(d->Path().ConvertQorCurvePointToNonCorner(0, 1));
    states.push_back(paths());
    EXPECT_EQ(states.back(), "c(0,0 100~,0 0,100 0,0) w5 l0000ff f00ff00");

    IFillLineProperties& fillLine = d->FillLineProperties();
    // The argument is not the width itself: passing 5 gives w20 in the text, while the path began
    // at w5.
    fillLine.SetLineWidth(5);
    states.push_back(paths());
    EXPECT_EQ(states.back(), "c(0,0 100~,0 0,100 0,0) w20 l0000ff f00ff00");
    // Line and fill trade places: l0000ff f00ff00 becomes l00ff00 f0000ff.
    fillLine.SwapColors(fillLine.GetProperties({}));
    states.push_back(paths());
    EXPECT_EQ(states.back(), "c(0,0 100~,0 0,100 0,0) w20 l00ff00 f0000ff");

    // A mirror about the y axis, finalised into a real copy after its source.
    auto mirror = std::make_shared<Multiply>();
    mirror->mode = 0;
    // Counters by hand: the process-wide one is left to its own test.
    mirror->counter = 7001;
    // One matrix means one copy, so a single new path is expected after finalising.
    ASSERT_EQ(mirror->GetMatrices().size(), 1u);
    d->Multiply().SetMultiplyMode(mirror);
    // Setting null while a mode is on turns its copies into real nodes. Here x changes sign, so
    // 100 becomes -100, and the copy is selected along with its source.
    d->Multiply().SetMultiplyMode(nullptr);
    EXPECT_FALSE(d->Multiply().GetMultiplyMode());
    states.push_back(paths());
    EXPECT_EQ(tree(), "{ B1 c2* c3* }");
    EXPECT_EQ(states.back(), "c(0,0 100~,0 0,100 0,0) w20 l00ff00 f0000ff c(0,0 -100~,0 0,100 0,0) w20 l00ff00 f0000ff");

    EXPECT_EQ(stored, (std::vector<std::string>{"Delete Point", "Convert Point to Curve", "Line Size", "Swap Colors",
                                                "Apply Multiply"}));
    // The four edits before the mirror send one 0 each. The remaining 0, 1, 0, 1 come from turning
    // the mode on and finalising it.
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 1}));

    // Newest first, the order in which undo meets the steps.
    const std::vector<std::string> names{"undo.finalise.multiply", "undo.properties_swap_colors",
                                         "undo.properties_set_line_width", "undo.convert_point_to_curve",
                                         "undo.delete_point"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(undo.ApplyUndo(), optional<std::string>(names[i]));
        // There are six states for five steps. The first undo (i = 0) must give states[4], the
        // text before the mirror, and the last (i = 4) states[0], the drawing as opened.
        EXPECT_EQ(paths(), states[states.size() - 2 - i]) << names[i];
    }
    // The selection was set directly and not by an undoable step, so it outlives the undos.
    EXPECT_EQ(tree(), "{ B1 c2* }");
    EXPECT_FALSE(undo.CanUndo());
    // The test comes before the decrement, so the body sees 4 down to 0 and the unsigned index
    // stops at zero. Redo thus meets the oldest step first.
    for (std::size_t i = names.size(); i-- > 0;)
        EXPECT_EQ(undo.ApplyRedo(), optional<std::string>(names[i]));
    EXPECT_EQ(paths(), states.back());

    const std::unique_ptr<CRoot> back = TestSupport::RootOfBwdBytes(TestSupport::BwdBytesOf(d->RootNode().Get()));
    // The file keeps names, not the selection.
    EXPECT_EQ(DumpStructure(*back, true, true), "{ B1|Leaf| c2|Star| c3|Star| }");
    EXPECT_EQ(PointScenarioPaths(*back), states.back());
}

TEST(PointEditingScenario, FreehandStrokeTakenOutAsAStitchPatternUndoneAndSaved)
{
    std::unique_ptr<CRoot> drawn = TestSupport::DrawTreeParser("{ G { c(0,0 40,0 40,6) } }").Root();
    // The move is set on the group and not on the path, so the extracted points are right only if
    // the transforms of parents are applied.
    drawn->GetChild(0)->SetTransform(Maths::CMatrix3x3::Translation(500, 100));
    const std::unique_ptr<IDocument> d = MakeDocument();
    d->RootNode().Set(TestSupport::RootOfBwdBytes(TestSupport::BwdBytesOf(drawn.get())));
    const auto takeOut = [&](int maxEndHeightDifference = 10) {
        return ExtractQorCurveForSpxOrMotifs({nullptr, d.get()}, EQorCurveForSpxOrMotifsStrategy::SelectedElseFirst,
                                             true, maxEndHeightDifference);
    };
    // Nothing selected: the drawing's only line, in document units, its end closed at
    // its start height.
    const QorCurveForSpxOrMotifsResult fromFile = takeOut();
    ASSERT_FALSE(fromFile.error);
    // The offset turns (40, 6) into (540, 106). The ends differ in height by 6, within the allowed
    // 10, so a fourth point at (540, 100) brings the line back to its start height.
    const std::vector<PointI> fileLine{{500, 100}, {540, 100}, {540, 106}, {540, 100}};
    EXPECT_EQ(fromFile.points, fileLine);

    // The freehand tool: a stroke from right to left in straight pieces, added as a new
    // selected path.
    std::vector<PointF> stroke;
    // The 61 points run from (160, 40.2) to (100, 33.2). In whole units these ends are (160, 40)
    // and (100, 33), which is a height difference of 7.
    for (int i = 0; i <= 60; ++i)
        stroke.push_back({160.0f - float(i), 40.0f - float(i) * 7.0f / 60.0f + 0.2f});
    auto freehand = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    ASSERT_TRUE(AddCurveFromMousePointsWithSmoothing(*freehand, stroke, EQorCurveFit::Medium,
                                                     EAddCurveStraightLineMethod::StraightPieces));
    // The stroke is added after the group and selected, so the next extraction prefers it to the
    // line from the file.
    d->Editing().AddNewNodes({freehand}, {"undo.freehand", "Freehand"});
    EXPECT_EQ(DumpStructure(*d->RootNode().Get(), true, false), "{ G1 { c2 } c3* }");

    // The selected stroke is taken: left to right, 7 units of end height closed with a corner.
    const QorCurveForSpxOrMotifsResult stitchLine = takeOut();
    ASSERT_FALSE(stitchLine.error);
    ASSERT_GE(stitchLine.points.size(), 4u);
    // The stroke was drawn from right to left but comes out from left to right, so its drawn end
    // is now the first point. The added corner at (160, 33) is the last.
    EXPECT_EQ(stitchLine.points.front(), (PointI{100, 33}));
    EXPECT_EQ(stitchLine.points[stitchLine.points.size() - 2], (PointI{160, 40}));
    EXPECT_EQ(stitchLine.points.back(), (PointI{160, 33}));
    EXPECT_EQ(stitchLine.cornerFlags, std::vector<std::int32_t>(stitchLine.points.size(), 1));
    // Closed at its start height it is stitched as it is; taken without the corner it
    // is offered rotated or closed.
    const RunningStitchBreakup level = Breakup(stitchLine, 20);
    ASSERT_TRUE(level.plain);
    EXPECT_FALSE(level.rotated || level.cornerAdded);
    EXPECT_EQ(level.plain->front(), (PointI{100, 33}));
    EXPECT_EQ(level.plain->back(), (PointI{160, 33}));
    // With an allowance of 0 the 7 units stay open. The break-up then offers two level
    // alternatives and no plain one, each running from (100, 33) to (160, 33).
    const RunningStitchBreakup offered = Breakup(takeOut(0), 20);
    // Both results are optional, so their presence is asserted before they are read below.
    ASSERT_TRUE(offered.rotated && offered.cornerAdded);
    EXPECT_FALSE(offered.plain);
    EXPECT_EQ(offered.cornerAdded->front(), (PointI{100, 33}));
    EXPECT_EQ(offered.cornerAdded->back(), (PointI{160, 33}));
    EXPECT_EQ(offered.rotated->front(), (PointI{100, 33}));
    EXPECT_EQ(offered.rotated->back(), (PointI{160, 33}));

    // Undone, the file's line is taken again; redone and saved, the stroke comes back.
    EXPECT_EQ(d->UndoRedo().ApplyUndo(), optional<std::string>("undo.freehand"));
    // The undo removes the selected stroke, so the strategy falls back to the first line in the
    // drawing.
    EXPECT_EQ(takeOut().points, fileLine);
    EXPECT_EQ(d->UndoRedo().ApplyRedo(), optional<std::string>("undo.freehand"));
    const std::unique_ptr<CRoot> back = TestSupport::RootOfBwdBytes(TestSupport::BwdBytesOf(d->RootNode().Get()));
    // The selection is not in the file. Without this mark the extraction would take the line in
    // the group, which comes first.
    back->GetChild(1)->AddFlags(kDrawNodeSelected);
    const QorCurveForSpxOrMotifsResult reread = ExtractQorCurveForSpxOrMotifs(
        {back.get(), nullptr}, EQorCurveForSpxOrMotifsStrategy::SelectedElseFirst, true, 10);
    EXPECT_EQ(reread.points, stitchLine.points);
    EXPECT_EQ(reread.cornerFlags, stitchLine.cornerFlags);
}

TEST(MultiplyFacet, SetReplaceFinaliseAndCancel)
{
    const auto d = MakeDocument();
    d->RootNode().Set(TestSupport::DrawTreeParser("{ c*(0,0 10,0) G { c(5,5 6,6) } }").Root());
    std::vector<std::string> stored;
    d->UndoRedo().SetNtfyDidStoreUndoStateFunction(
        [&](IDocument*, const Localization::LocalizableString& name) { stored.push_back(name.english); });
    int notified = 0;
    const PointScenarioObserver observer([&](IDocument*, const DocumentChangeFlags&, void*) { ++notified; });
    const auto tree = [&] { return DumpStructure(*d->RootNode().Get(), true, false); };
    // Collects the modes carried by nodes as plain pointers, so the checks compare identity: a
    // node must hold the very object that was set and not an equal one.
    const auto withMultiply = [&] {
        std::vector<const Multiply*> out;
        for (CNode& n : NodeRange(*d->RootNode().GetAsNode()))
            if (n.GetMultiply())
                out.push_back(n.GetMultiply().get());
        return out;
    };
    const auto modeOf = [](std::uint16_t kind) {
        auto m = std::make_shared<Multiply>();
        m->mode = kind;
        m->counter = 7100u + kind;
        return m;
    };

    // Finalising with nothing on does nothing at all.
    d->Multiply().SetMultiplyMode(nullptr);
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(d->UndoRedo().CanUndo());

    const auto first = modeOf(0);
    // The mode goes to the selected path alone; the group and its child carry none.
    d->Multiply().SetMultiplyMode(first);
    EXPECT_EQ(withMultiply(), std::vector<const Multiply*>{first.get()});
    // With nothing selected a new mode still re-points the nodes that carry one.
    d->RootNode().Get()->GetChild(0)->RemoveFlags(kDrawNodeSelected);
    const auto second = modeOf(1);
    // The node that carried the first mode now holds the second, so no node is left with a
    // replaced mode. Each of the two calls sent one notification.
    d->Multiply().SetMultiplyMode(second);
    EXPECT_EQ(withMultiply(), std::vector<const Multiply*>{second.get()});
    EXPECT_EQ(notified, 2);

    // Cancelling takes the mode off the nodes without making copies, so the tree keeps its shape
    // and there is nothing to undo.
    d->Multiply().CancelMultiplyMode();
    EXPECT_TRUE(withMultiply().empty());
    EXPECT_EQ(tree(), "{ c1 G2 { c3 } }");
    EXPECT_FALSE(d->UndoRedo().CanUndo());

    d->RootNode().Get()->GetChild(0)->AddFlags(kDrawNodeSelected);
    d->Multiply().SetMultiplyMode(modeOf(2));
    // A second object of the same kind supplies the count, so the expected number of copies is not
    // written out by hand.
    const std::size_t copies = modeOf(2)->GetMatrices().size();
    d->Multiply().SetMultiplyMode(nullptr);
    EXPECT_TRUE(withMultiply().empty());
    EXPECT_EQ(d->RootNode().Get()->ChildCount(), 2 + copies);
    // The source stays at index 0 and its copies follow at 1 up to copies, which pushes the group
    // from index 1 to copies + 1.
    EXPECT_EQ(d->RootNode().Get()->GetChild(static_cast<unsigned>(copies + 1))->GetTypeName(), std::string("Group"));
    EXPECT_EQ(stored, std::vector<std::string>{"Apply Multiply"});
    EXPECT_EQ(d->UndoRedo().CanUndo(), optional<std::string>("undo.finalise.multiply"));
}
