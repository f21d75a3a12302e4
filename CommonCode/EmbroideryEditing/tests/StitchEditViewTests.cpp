// Stitch-edit mode without a window: the document's side, the view's lifecycle and
// history, its editing operations, the selection frame and the stitch tools.
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/InterfaceTools/StitchCommandTool.h"
#include "EmbroideryEditing/InterfaceTools/StitchSelectionTool.h"
#include "EmbroideryEditing/tests/support/DecorationTestSupport.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/StitchEditScene.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "StEdCommon/ModifyStitch/StitchCommands.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;
using QorTest::StitchEditScene;
using Qh4::EmbStitchType;

namespace {

ModifiersFlag Keys(bool shift = false, bool option = false, bool command = false)
{
    return ModifiersFlag::FromKeys(shift, option, command);
}

std::vector<EmbStitchType> Types(QorTest::TestStitchEditView& v)
{
    std::vector<EmbStitchType> types;
    for (unsigned i = 0; i < v.Stitches(); ++i)
        types.push_back(v.At(i).stitchType);
    return types;
}

// Presses and releases at the point: one click.
bool Click(CEmbroideryViewBase& v, PointI p, ModifiersFlag m = {})
{
    const bool down = v.OnLButtonDown(m, p);
    const bool up = v.OnLButtonUp(m, p);
    return down || up;
}

void Drag(CEmbroideryViewBase& v, PointI from, PointI to, ModifiersFlag m = {})
{
    v.OnLButtonDown(m, from);
    v.OnMouseMove(m, to);
    v.OnLButtonUp(m, to);
}

} // namespace

// The document's side.

TEST(StitchEditDocument, OutsideTheModeNothingIsStartedOrEnded)
{
    QorTest::StitchEditDocument doc;
    EXPECT_FALSE(doc.IsStitchEditMode());
    EXPECT_FALSE(doc.InitializeEditMode());
    EXPECT_FALSE(doc.FinalizeEditMode());
    EXPECT_FALSE(doc.GetStEditorDesign());
}

TEST(StitchEditDocument, TwoSelectedDesignsHandOutNothingAndLeaveResizeAlone)
{
    QorTest::StitchEditDocument doc;
    auto a = QorTest::LineEmbroidery(), b = QorTest::LineEmbroidery();
    doc.GetDesignList()->Add(a);
    doc.GetDesignList()->Add(b);
    doc.GetDesignList()->SetAllDesignsSelected(true);
    bool resize = true;
    EXPECT_FALSE(doc.GetEditDesign(resize));
    EXPECT_TRUE(resize);
    doc.GetDesignList()->SetAllDesignsSelected(false);
    EXPECT_FALSE(doc.GetEditDesign(resize));
}

TEST(StitchEditDocument, AMirroredDesignIsHandedOutMirroredAndLosesItsFlips)
{
    QorTest::StitchEditDocument doc;
    auto e = QorTest::LineEmbroidery();
    e->SetFlipLeftRight(true);
    e->SetFlipTopBottom(true);
    e->SetSizeMode(IResizableDesignElement::Resize);
    e->SetSelected(true);
    doc.GetDesignList()->Add(e);
    const auto finished = e->GetTemporaryFinishedDesign();
    bool resize = false;
    auto copy = doc.GetEditDesign(resize);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(resize);
    ASSERT_EQ(copy->GetStitchCount(), finished->GetStitchCount());
    EXPECT_EQ(copy->GetStitchAt(1).pt, finished->GetStitchAt(1).pt);
    EXPECT_FALSE(e->IsFlipLeftRight());
    EXPECT_FALSE(e->IsFlipTopBottom());
}

TEST(StitchEditDocument, AnEmptyDesignDeletesTheSelectionAndStitchesReplaceTheSource)
{
    QorTest::StitchEditDocument doc;
    auto e = QorTest::LineEmbroidery();
    e->SetSelected(true);
    doc.GetDesignList()->Add(e);
    auto stitches = QorTest::TestDesign({{0, 0}, {5, 5}});
    EXPECT_TRUE(doc.SetEditDesign(stitches, true));
    EXPECT_EQ(e->GetTemporaryFinishedDesign()->GetStitchCount(), 2u);
    EXPECT_EQ(e->GetSizeMode(), IResizableDesignElement::Resize);
    EXPECT_TRUE(doc.SetEditDesign(nullptr, false));
    EXPECT_FALSE(doc.GetDesignList()->HasDesigns());
    EXPECT_FALSE(doc.SetEditDesign(stitches, false));
}

TEST(StitchEditDocument, AGroupBecomesOnePlainDesignHoldingTheStitches)
{
    QorTest::StitchEditDocument doc;
    auto group = std::make_shared<CGroupElement>("g", doc.GetEmbroiderySettings());
    for (int i = 0; i < 50; ++i)
        group->Add(QorTest::LineEmbroidery());
    group->SetSelected(true);
    doc.GetDesignList()->Add(group);
    // A group has no stitches of its own to edit.
    bool resize = false;
    EXPECT_FALSE(doc.GetEditDesign(resize));
    EXPECT_TRUE(doc.SetEditDesign(QorTest::TestDesign({{1, 1}, {2, 2}, {3, 3}}), false));
    auto list = doc.GetDesignList();
    auto merged = std::dynamic_pointer_cast<CEmbroidery>(list->GetFirstSelectedDesign());
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->GetTemporaryFinishedDesign()->GetStitchCount(), 3u);
    int leaves = 0;
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement>) { return ++leaves, true; });
    EXPECT_EQ(leaves, 1);
}

// The view's lifecycle.

TEST(StitchEditView, TheModeStartsWithAnInitialStepThatCannotBeUndone)
{
    StitchEditScene s;
    ASSERT_TRUE(s.started);
    EXPECT_TRUE(s.doc.IsStitchEditMode());
    EXPECT_FALSE(s.doc.IsUndoValid());
    EXPECT_EQ(s.doc.UndoString(), L"");
    EXPECT_EQ(s.view().History().Count(), 1u);
    EXPECT_EQ(s.view().Stitches(), 10u);
    EXPECT_FALSE(s.view().IsStitchesSelected());
    EXPECT_EQ(s.doc.GetStEditorDesign().get(), s.view().StitchDesign().get());
    EXPECT_EQ(s.view().DefaultToolIdentifier(), 11);
}

TEST(StitchEditView, FinalizeWithoutAnEditWritesTheUnchangedStitchesBack)
{
    StitchEditScene s;
    const size_t documentSteps = s.doc.History().Count();
    EXPECT_TRUE(s.doc.FinalizeEditMode());
    EXPECT_FALSE(s.view().StitchDesign());
    EXPECT_EQ(s.view().History().Count(), 0u);
    auto e = std::dynamic_pointer_cast<CEmbroidery>(s.doc.GetDesignList()->GetFirstSelectedDesign());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetTemporaryFinishedDesign()->GetStitchCount(), 10u);
    EXPECT_EQ(s.doc.History().Count(), documentSteps);
}

TEST(StitchEditView, ModesThatHaveNothingToEditAreRefused)
{
    // All colour blocks hidden is a mode that starts but finds no stitch.
    auto empty = std::make_shared<CEmbroidery>();
    empty->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    StitchEditScene e(empty);
    if (e.started) {
        EXPECT_FALSE(e.view().InsertTrimCommand({0, 0}));
        EXPECT_FALSE(e.view().DeleteStitchCommand({0, 0}));
        EXPECT_EQ(e.view().History().Count(), 1u);
    }
    StitchEditScene hidden;
    hidden.view().StitchDesign()->colourVisibility.assign(2, false);
    EXPECT_FALSE(hidden.view().InsertTrimCommand({0, 0}));
    EXPECT_FALSE(hidden.view().FindNearestStitchPoint({0, 0}).first);
    EXPECT_EQ(hidden.view().History().Count(), 1u);
}

TEST(StitchEditView, SavingStopsWithAStatusWhenTheEditsCannotBeWrittenBack)
{
    StitchEditScene s;
    s.doc.GetDesignList()->SetAllDesignsSelected(false);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(s.doc.Save(bytes), optional<int32_t>(kEditedDesignNotWritten));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(s.view().StitchDesign());
}

TEST(StitchEditView, AWriteBackThatFailsOnTheCopyLeavesTheListAndKeepsTheEdits)
{
    StitchEditScene s;
    ASSERT_TRUE(s.view().InsertTrimCommand({120, 0}));
    ASSERT_EQ(s.view().Stitches(), 11u);
    // The selection becomes a group of two ribbons, from which merging makes no plain
    // design: the write-back fails after converting the copy of the list.
    auto list = s.doc.GetDesignList();
    list->SetAllDesignsSelected(false);
    for (int i = 0; i < 2; ++i) {
        auto ribbon = std::make_shared<CRibbonElement>();
        ribbon->SetSelected(true);
        list->Add(ribbon);
    }
    list->GroupSelectedDesigns();
    ASSERT_TRUE(std::dynamic_pointer_cast<CGroupElement>(list->GetFirstSelectedDesign()));
    const auto elements = [&] {
        std::vector<const IBaseElement*> all;
        list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
            all.push_back(e.get());
            return true;
        }));
        return all;
    };
    const std::vector<const IBaseElement*> before = elements();
    const size_t documentSteps = s.doc.History().Count();

    std::vector<unsigned char> bytes;
    EXPECT_EQ(s.doc.Save(bytes), optional<int32_t>(kEditedDesignNotWritten));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(s.view().ReplaceEditedDesign());
    // The same list, holding the same elements, the group unmerged.
    EXPECT_EQ(s.doc.GetDesignList(), list);
    EXPECT_EQ(elements(), before);
    EXPECT_TRUE(std::dynamic_pointer_cast<CGroupElement>(list->GetFirstSelectedDesign()));
    EXPECT_EQ(s.doc.History().Count(), documentSteps);
    // The edits are still there to be written once a design is selected again.
    ASSERT_TRUE(s.view().StitchDesign());
    EXPECT_EQ(s.view().UndoString(), L"Insert trim command");
    EXPECT_EQ(s.view().Stitches(), 11u);
    list->SetAllDesignsSelected(false);
    s.design->SetSelected(true);
    EXPECT_TRUE(s.view().ReplaceEditedDesign());
    auto written = std::dynamic_pointer_cast<CEmbroidery>(s.doc.GetDesignList()->GetFirstSelectedDesign());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GetTemporaryFinishedDesign()->GetStitchCount(), 11u);
}

TEST(StitchEditView, ACopyInResizeModeCarriesTheRecordToMakeItAgain)
{
    using Qh4::RecreationParams::CEmbTransformationParam;
    auto element = QorTest::LineEmbroidery();
    element->SetSizeMode(IResizableDesignElement::Resize);
    element->SetColour(1, QorTest::TestThread(0, 90, 0));
    element->Offset(12.5f, -3.5f, false);
    StitchEditScene s(element);
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.view().GetResizeRescale());
    s.view().SelectAllVisibleStitches();
    const std::unique_ptr<Qh4::IEmbSubDesign> copy = s.view().MakeDesignFromSelection();
    ASSERT_TRUE(copy);
    const auto record = std::dynamic_pointer_cast<const CEmbTransformationParam>(copy->GetRecreationParams());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsResize);
    EXPECT_FALSE(record->IsFlipLeftToRight);
    EXPECT_FALSE(record->IsFlipTopToBottom);
    EXPECT_EQ(record->ScaleX, 1.0f);
    EXPECT_EQ(record->ScaleY, 1.0f);
    EXPECT_EQ(record->Rotation, 0);
    // The element's translation: the line's centre (90, 0) and the offset.
    ASSERT_EQ(element->GetPosition(), (CommonTypes::PointF{102.5f, -3.5f}));
    EXPECT_EQ(record->Translation.x, 102.5f);
    EXPECT_EQ(record->Translation.y, -3.5f);
    // The source stands where the untranslated element would: moved back by (103, -4),
    // the translation rounded half away from zero.
    ASSERT_TRUE(record->design);
    ASSERT_EQ(record->design->GetStitchCount(), copy->GetStitchCount());
    for (unsigned i = 0; i < copy->GetStitchCount(); ++i)
        EXPECT_EQ(record->design->GetStitchAt(i).pt,
                  (CommonTypes::PointI{copy->GetStitchAt(i).pt.x - 103, copy->GetStitchAt(i).pt.y + 4}));
    ASSERT_EQ(record->replacements.size(), 1u);
    EXPECT_EQ(record->replacements[0].ColourIndex, 1);
    EXPECT_EQ(record->replacements[0].thread.colours, QorTest::TestThread(0, 90, 0).colours);

    // Rescaling copies carry nothing.
    s.view().ToggleResizeRescaleForSelection();
    const auto rescaled = s.view().MakeDesignFromSelection();
    ASSERT_TRUE(rescaled);
    EXPECT_FALSE(rescaled->GetRecreationParams());
}

// Operations.

TEST(StitchEditView, CommandOperationsFindTheirStitchOrRecordNothing)
{
    struct Case {
        const char* what;
        std::function<bool(QorTest::TestStitchEditView&)> op;
        bool result;
        const wchar_t* step; // nullptr: none
    };
    const Case cases[] = {
        {"empty move", [](auto& v) { return v.MoveSelectedStitches({0, 0}); }, false, nullptr},
        {"trim far away", [](auto& v) { return v.InsertTrimCommand({5000, 5000}); }, true, L"Insert trim command"},
        {"delete command 6 px away", [](auto& v) { return v.DeleteStitchCommand({100, 6}); }, false, nullptr},
        {"delete command 5 px away", [](auto& v) { return v.DeleteStitchCommand({100, 5}); }, true,
         L"Delete stitch command"},
        {"colour", [](auto& v) { return v.InsertColourCommand({40, 1}, QorTest::TestThread(90, 0, 0)); }, true,
         L"Insert colour command"},
        {"stop", [](auto& v) { return v.InsertStopCommand({60, 0}, L"Änderung"); }, true, L"Insert stop command"},
        {"move colour down", [](auto& v) { return v.MoveColourDown(0); }, true, L"Move colour down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StitchEditScene s;
        EXPECT_EQ(c.op(s.view()), c.result);
        EXPECT_EQ(s.view().History().Count(), c.step ? 2u : 1u);
        if (c.step) {
            EXPECT_EQ(s.doc.UndoString(), c.step);
        }
    }
}

TEST(StitchEditView, ATrimFarAwayGoesToTheNearestStitchAndUndoRestoresTheStitches)
{
    StitchEditScene s;
    const auto before = Types(s.view());
    ASSERT_TRUE(s.view().InsertTrimCommand({5000, 0}));
    EXPECT_NE(Types(s.view()), before);
    s.doc.UndoAction();
    EXPECT_EQ(Types(s.view()), before);
    EXPECT_EQ(s.doc.RedoString(), L"Insert trim command");
    s.doc.RedoAction();
    EXPECT_NE(Types(s.view()), before);
}

TEST(StitchEditView, PastingSplicesOrdinaryDesignsOnlyAndDuplicatingAppendsBlocks)
{
    StitchEditScene s;
    auto beads = QorTest::TestDesign({{0, 0}, {1, 1}});
    beads->SetType(Qh4::EmbSubDesignType::Beads);
    auto plain = QorTest::TestDesign({{300, 0}, {310, 0}, {320, 0}}, {0, 1});
    ASSERT_TRUE(s.view().InsertDesigns({plain, beads}));
    EXPECT_EQ(s.view().Stitches(), 13u);
    EXPECT_EQ(s.view().StitchDesign()->subDesign->GetColourCount(), 4u);
    EXPECT_EQ(s.view().At(11).stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(s.view().History().Count(), 1u);

    StitchEditScene d;
    d.view().SelectWithRectangle(RectI{60, -1, 120, 1}); // stitches 3 to 6, both colours
    ASSERT_TRUE(d.view().IsStitchesSelected());
    const size_t colours = d.view().StitchDesign()->subDesign->GetColourCount();
    ASSERT_TRUE(d.view().DuplicateSelectedStitches());
    EXPECT_EQ(d.view().StitchDesign()->subDesign->GetColourCount(), colours + 2);
    EXPECT_EQ(d.doc.UndoString(), L"Duplicate selection");
}

// Events and tools.

TEST(StitchEditView, ABoxSelectionSelectsStitchesAndMakesTheBoxToolAnew)
{
    StitchEditScene s;
    s.view().OnSetCursor({}, {0, 0});
    const auto first = s.view().GetCurrentTool();
    Drag(s.view(), {-5, -5}, {45, 5});
    EXPECT_EQ(s.view().ToolStackIds(), std::vector<int>{11});
    EXPECT_NE(s.view().GetCurrentTool(), first);
    EXPECT_TRUE(s.view().At(2).selected);
    EXPECT_FALSE(s.view().At(3).selected);
    EXPECT_EQ(s.view().History().Count(), 1u);
}

TEST(StitchEditView, DeleteWithThePointSelectToolDeletesTheSelectedStitches)
{
    StitchEditScene s;
    s.view().SetCurrentTool(25);
    Click(s.view(), {40, 2});
    ASSERT_TRUE(s.view().At(2).selected);
    EXPECT_TRUE(s.view().OnDeletePressed());
    EXPECT_EQ(s.view().Stitches(), 9u);
    EXPECT_EQ(s.doc.UndoString(), L"Delete stitches");
}

TEST(StitchPointSelectTool, ModifiersPickAddAndRangeWithTheirCursors)
{
    StitchEditScene s;
    s.view().SetCurrentTool(25);
    struct Case {
        ModifiersFlag keys;
        PointI at;
        int cursor;
        std::vector<bool> selected; // stitches 0 to 5
    };
    const Case cases[] = {
        {Keys(), {20, 0}, 46, {false, true, false, false, false, false}},
        {Keys(false, false, true), {60, 0}, 47, {false, true, false, true, false, false}},
        {Keys(true), {100, 0}, 48, {false, true, true, true, true, true}},
        {Keys(), {0, 3}, 46, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        s.view().OnMouseMove(c.keys, c.at);
        EXPECT_EQ(s.view().cursor, c.cursor);
        Click(s.view(), c.at, c.keys);
        std::vector<bool> selected;
        for (unsigned i = 0; i < 6; ++i)
            selected.push_back(s.view().At(i).selected);
        EXPECT_EQ(selected, c.selected);
    }
    EXPECT_EQ(s.view().History().Count(), 1u);
}

TEST(StitchCommandTool, EachCommandActsOnItsPressAndKeepsTheTool)
{
    struct Case {
        int id;
        PointI at;
        bool answered; // the dialog's answer, where there is one
        int cursor;
        const wchar_t* step;
        const wchar_t* finish;
    };
    const Case cases[] = {
        {23, {100, 3}, true, 44, L"Delete stitch command", L"Finish Delete Commands"},
        {23, {100, 6}, true, 44, nullptr, L"Finish Delete Commands"},
        {18, {40, 0}, true, 39, L"Insert colour command", L"Finish Insert Color Change"},
        {18, {40, 0}, false, 39, nullptr, L"Finish Insert Color Change"},
        {19, {60, 0}, true, 40, L"Insert stop command", L"Finish Insert Stop"},
        {19, {60, 0}, false, 40, nullptr, L"Finish Insert Stop"},
        {20, {900, 900}, true, 41, L"Insert trim command", L"Finish Insert Trim"},
        {21, {60, 0}, true, 42, nullptr, L"Finish Insert Tie-On Stitch"},
        {22, {60, 0}, true, 43, nullptr, L"Finish Insert Tie-Off Stitch"},
        {24, {60, 0}, true, 45, nullptr, L"Finish insert stitches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        StitchEditScene s;
        if (c.answered) {
            s.view().thread = QorTest::TestThread(77, 0, 0);
            s.view().stopText = L"stop here";
        }
        s.view().SetCurrentTool(c.id);
        const bool tieAllowed = StitchEditing::CanAddTie(*s.view().StitchDesign(), 3);
        s.view().OnMouseMove({}, c.at);
        EXPECT_EQ(s.view().cursor, c.cursor);
        Click(s.view(), c.at);
        EXPECT_EQ(s.view().GetCurrentToolID(), c.id);
        const wchar_t* step = c.step;
        if ((c.id == 21 || c.id == 22) && tieAllowed)
            step = c.id == 21 ? L"Insert tie-on command" : L"Insert tie-off command";
        EXPECT_EQ(s.view().History().Count(), step ? 2u : 1u);
        if (step) {
            EXPECT_EQ(s.doc.UndoString(), step);
        }
        QorTest::CTestMenuBuilder builder;
        EXPECT_TRUE(s.view().BuildContextMenu(builder));
        ASSERT_FALSE(builder.TopMostItems().empty());
        EXPECT_EQ(builder.TopMostItems().front().text, c.finish);
    }
}

TEST(StitchCommandTool, InsertingStitchesStartsAtTheNearestStitchAndFollowsTheClicks)
{
    StitchEditScene s;
    s.view().SetCurrentTool(24);
    auto* tool = dynamic_cast<StitchCommandTool*>(s.view().GetCurrentTool().get());
    ASSERT_TRUE(tool);
    Click(s.view(), {5000, 0}); // starts at the last stitch, inserting nothing
    EXPECT_TRUE(tool->IsStarted());
    EXPECT_EQ(tool->FirstIndex(), 9u);
    EXPECT_EQ(s.view().Stitches(), 10u);
    Click(s.view(), {20, 30}); // an index at the end is refused
    EXPECT_EQ(s.view().Stitches(), 10u);

    StitchEditScene m;
    m.view().SetCurrentTool(24);
    tool = dynamic_cast<StitchCommandTool*>(m.view().GetCurrentTool().get());
    Click(m.view(), {40, 0});
    Click(m.view(), {50, 30});
    Click(m.view(), {55, 40});
    EXPECT_EQ(m.view().Stitches(), 12u);
    EXPECT_EQ(m.view().At(3).pt, (PointI{50, 30}));
    EXPECT_EQ(m.view().At(4).pt, (PointI{55, 40}));
    EXPECT_EQ(tool->InsertIndex(), 5u);
    EXPECT_EQ(m.view().History().Count(), 1u);
}

TEST(StitchEditBaseTool, MarksEveryColourChangeStopAndTrim)
{
    StitchEditScene s;
    s.view().InsertTrimCommand({60, 0});
    s.view().SetCurrentTool(23);
    QorTest::CRecordingDrawContext dc;
    s.view().OnDraw(dc);
    int markers = 0;
    for (const auto& call : dc.calls)
        markers += call.name == "DrawStitchCommand";
    EXPECT_EQ(markers, 3);
}

// The selection frame.

struct FrameScene : StitchEditScene {
    FrameScene()
    {
        // A square of stitches from (0, 0) to (200, 200), all selected.
        auto d = QorTest::TestDesign({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {100, 100}});
        view().InsertDesigns({d});
        view().SelectWithRectangle(RectI{-1, -1, 201, 201});
    }
    StitchSelectionTool& frame() { return *view().GetSelectedStitches(); }
};

TEST(StitchSelectionTool, AMoveDragMovesTheSelectionOnceAtTheRelease)
{
    FrameScene s;
    ASSERT_TRUE(s.view().GetSelectedStitches());
    const PointI before = s.view().At(10).pt;
    s.view().OnLButtonDown({}, {100, 100});
    s.view().OnMouseMove({}, {105, 95});
    EXPECT_EQ(s.view().At(10).pt, before);
    s.view().OnMouseMove({}, {110, 89});
    s.view().OnLButtonUp({}, {110, 89});
    EXPECT_EQ(s.view().At(10).pt, (PointI{before.x + 10, before.y - 11}));
    EXPECT_EQ(s.doc.UndoString(), L"Move stitches");
    EXPECT_EQ(s.view().History().Count(), 2u);
    // Released where it was pressed: nothing.
    Drag(s.view(), {100, 100}, {100, 100});
    EXPECT_EQ(s.view().History().Count(), 2u);
    EXPECT_EQ(s.frame().PreviewTransform(), Maths::AffineTransform{});
}

TEST(StitchSelectionTool, HitTestsFollowTheFrameAndItsHandles)
{
    FrameScene s;
    auto& f = s.frame();
    struct Case {
        PointI at;
        bool cornersOnly;
        int code;
    };
    const Case cases[] = {
        {{-2, -3}, true, 28},  {{205, 0}, true, 29},   {{200, 196}, true, 30}, {{0, 200}, true, 31},
        {{190, 100}, true, 1}, {{200, 100}, false, 4}, {{100, 100}, false, 5}, {{100, -5}, false, 2},
        {{-5, 100}, false, 3}, {{300, 300}, false, 0}, {{50, 50}, false, 1},
    };
    for (const Case& c : cases) {
        f.SetCornerHandlesOnly(c.cornersOnly);
        EXPECT_EQ(f.GetTrackerPoints(c.at, 1.0f), c.code) << c.at.x << "," << c.at.y;
    }
    // Nothing selected: nothing is hit and presses go to the current tool.
    s.view().ClearSelection();
    EXPECT_EQ(f.GetTrackerPoints({100, 100}, 1.0f), 0);
    EXPECT_EQ(f.GetTrackerPoints({0, 0}, 1.0f), 0);
}

TEST(StitchSelectionTool, MirrorHandlesFlipAtOnceAndRotationRecordsEvenWithoutTurning)
{
    FrameScene s;
    s.frame().SetCornerHandlesOnly(false);
    EXPECT_TRUE(s.view().OnLButtonDown({}, {100, -5}));
    EXPECT_FALSE(s.frame().IsDragging());
    EXPECT_EQ(s.doc.UndoString(), L"Flip stitches");
    s.view().OnLButtonUp({}, {100, -5});
    Drag(s.view(), {200, 100}, {200, 100});
    EXPECT_EQ(s.doc.UndoString(), L"Rotate stitches");
    EXPECT_EQ(s.view().History().Count(), 3u);
    // A quarter turn about the centre.
    const PointI corner = s.view().At(11).pt;
    s.view().OnLButtonDown({}, {200, 100});
    s.view().OnMouseMove({}, {100, 200});
    s.view().OnLButtonUp({}, {100, 200});
    const PointI turned = s.view().At(11).pt;
    EXPECT_NEAR(turned.x, 200 - corner.y, 1);
    EXPECT_NEAR(turned.y, corner.x, 1);
}

TEST(StitchSelectionTool, CornerDragsScaleAboutTheOppositeCornerOrTheCentreWithOption)
{
    struct Case {
        bool option;
        PointI to;
        PointI corner; // where the stitch at (200, 200) ends
        PointI origin; // and the one at (0, 0)
    };
    const Case cases[] = {
        {false, {200, 200}, {200, 200}, {0, 0}}, // no extent: no change
        {false, {300, 300}, {300, 300}, {0, 0}},
        {true, {300, 300}, {300, 300}, {-100, -100}},
        {false, {0, 0}, {200, 200}, {0, 0}}, // through the opposite corner: falls back
        {true, {100, 100}, {200, 200}, {0, 0}}, // through the centre about the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + (c.option ? " option" : ""));
        FrameScene s;
        s.view().OnLButtonDown({}, {200, 200});
        s.view().OnMouseMove(Keys(false, c.option), c.to);
        s.view().OnLButtonUp(Keys(false, c.option), c.to);
        EXPECT_EQ(s.doc.UndoString(), L"Resize stitches");
        EXPECT_NEAR(s.view().At(12).pt.x, c.corner.x, 1);
        EXPECT_NEAR(s.view().At(12).pt.y, c.corner.y, 1);
        EXPECT_NEAR(s.view().At(10).pt.x, c.origin.x, 1);
        EXPECT_NEAR(s.view().At(10).pt.y, c.origin.y, 1);
    }
}
