// The sample design edited stitch by stitch in an editing window, driven through the
// window's screen view with the mouse: box selection, frame drags, command sheets
// answered by the test, the Edit menu's undo and redo inside the mode, and the one
// document step that leaving the mode records.
#include "EmbroideryEditing/Window/StitchEditWindow.h"
#include "EmbroideryEditing/Window/tests/support/EditMenu.h"
#include "EmbroideryEditing/Window/tests/support/StitchEditWindowScene.h"

#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EditUndoRedoStack.h"
#include "EmbroideryEditing/InterfaceTools/StitchSelectionTool.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

Point At(PointI p) { return {double(p.x), double(p.y)}; }

class StitchEditScenarioTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        edit = QorTest::InstallEditMenu();
        scene = std::make_unique<QorTest::StitchEditWindowScene>(false);
        harness.RunUntilIdle();
    }
    void TearDown() override { scene.reset(); }
    std::string UndoTitle() { return QorTest::UndoTitle(*edit); }
    // A redraw renews the view's tracking area, whose first move only takes the pointer
    // in: a move beside the point first.
    void Hover(Point p)
    {
        harness.MoveMouseTo(scene->w.view, {p.x + 1, p.y});
        harness.MoveMouseTo(scene->w.view, p);
    }
    Qh4::IEmbSubDesign& Edited() { return *scene->stitchView->StitchDesign()->subDesign; }
    RectI Frame() { return StitchEditing::GetSelectionRectangle(*scene->stitchView->StitchDesign()); }
    // The first stitch of the type; 0 when there is none.
    unsigned First(Qh4::EmbStitchType type)
    {
        for (unsigned i = 1; i < Edited().GetStitchCount(); ++i)
            if (Edited().GetStitchAt(i).stitchType == type)
                return i;
        return 0;
    }

    std::shared_ptr<Menu> edit;
    std::unique_ptr<QorTest::StitchEditWindowScene> scene;
};

} // namespace

TEST_F(StitchEditScenarioTest, TheSampleIsEditedStitchByStitchAndLeavesOneDocumentStep)
{
    auto& document = *scene->document;
    auto list = document.GetDesignList();
    const auto view = scene->w.view;
    const std::vector<PointI> original = QorTest::StitchPoints(*scene->SampleDesign());
    const int documentLevel = document.History().Level();

    // A click on the design selects it in the design view; then the mode starts on it.
    const RectI shown = list->CShDesignAt(0)->GetDisplayRectangle();
    harness.ClickAt(view, {(shown.left + shown.right) / 2.0, (shown.top + shown.bottom) / 2.0});
    ASSERT_TRUE(list->CShDesignAt(0)->IsSelected(AnySelected));
    ASSERT_TRUE(scene->Enter());
    ASSERT_EQ(view->StitchEdit(), scene->stitchView);
    EXPECT_EQ(UndoTitle(), ""); // the initial state cannot be undone
    harness.RunUntilIdle();
    EXPECT_EQ(scene->stitchView->PicturesMade(), 1u);

    // The box tool is there from the start: its cursor, then a box round the first colour block.
    const RectI block = QorTest::FirstColourBlock(Edited());
    Hover(At({block.left - 20, block.top - 20}));
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_BoxSelect");
    harness.Drag(view, At({block.left - 1, block.top - 1}), At({block.right + 1, block.bottom + 1}), 4);
    ASSERT_TRUE(scene->stitchView->IsStitchesSelected());
    EXPECT_TRUE(Edited().GetStitchAt(1).selected);
    EXPECT_EQ(scene->stitchView->GetCurrentToolID(), 11); // made anew for the next box
    EXPECT_EQ(UndoTitle(), ""); // selecting is no step
    harness.RunUntilIdle();
    EXPECT_EQ(scene->stitchView->PicturesMade(), 1u); // the stitches did not change

    // Dragging the frame's body by (10, -11) moves the stitches once, on release.
    const RectI frame = Frame();
    const PointI inside{frame.left + (frame.right - frame.left) / 3, frame.top + (frame.bottom - frame.top) / 3};
    Hover(At(inside));
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_Move_(8-8)");
    const PointI before = Edited().GetStitchAt(1).pt;
    harness.Drag(view, At(inside), At({inside.x + 10, inside.y - 11}), 5);
    EXPECT_EQ(Edited().GetStitchAt(1).pt, (PointI{before.x + 10, before.y - 11}));
    EXPECT_EQ(UndoTitle(), "Undo Move stitches");
    harness.RunUntilIdle();
    EXPECT_EQ(scene->stitchView->PicturesMade(), 2u);
    const std::vector<PointI> moved = QorTest::StitchPoints(Edited());

    // The drawn frame is large enough on screen for its rotate handle, on the right edge
    // half-way down: a quarter turn round the frame's centre.
    const RectI movedFrame = Frame();
    const PointI handle{movedFrame.right, (movedFrame.top + movedFrame.bottom) / 2};
    const float zoom = scene->stitchView->GetCurrentZoom();
    ASSERT_EQ(scene->stitchView->GetSelectedStitches()->GetTrackerPoints(handle, zoom), StitchSelectionTool::kRotate);
    Hover(At(handle));
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_Rotate_(1-8)");
    const double cx = (movedFrame.left + movedFrame.right) / 2.0, cy = (movedFrame.top + movedFrame.bottom) / 2.0;
    const double radius = handle.x - cx;
    harness.MouseDownAt(view, At(handle));
    for (int i = 1; i <= 6; ++i) {
        const double angle = M_PI / 2 * i / 6;
        harness.MouseDragTo(view, {cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    harness.MouseUpAt(view, {cx, cy + radius});
    EXPECT_EQ(UndoTitle(), "Undo Rotate stitches");
    const std::vector<PointI> rotated = QorTest::StitchPoints(Edited());
    EXPECT_NE(rotated, moved);

    // A click away from the frame clears the selection, so that the next clicks reach the tools.
    harness.ClickAt(view, At({movedFrame.left - 300, movedFrame.top - 300}));
    EXPECT_FALSE(scene->stitchView->IsStitchesSelected());

    // A colour change and a stop, each through its sheet; a cancelled sheet inserts nothing.
    const size_t stitches = Edited().GetStitchCount();
    scene->stitchView->SetCurrentTool(18);
    const PointI half = Edited().GetStitchAt(unsigned(stitches / 2)).pt;
    Hover(At(half));
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_AddColourCommand");
    harness.AnswerModal(kModalResponseOK);
    harness.ClickAt(view, At(half));
    EXPECT_EQ(UndoTitle(), "Undo Insert colour command");
    const size_t colours = Edited().GetColourCount();
    scene->stitchView->SetCurrentTool(19);
    const PointI third = Edited().GetStitchAt(unsigned(stitches / 3)).pt;
    harness.AnswerModal(kModalResponseCancel);
    harness.ClickAt(view, At(third));
    EXPECT_EQ(UndoTitle(), "Undo Insert colour command"); // cancelled: nothing
    harness.AnswerModal(kModalResponseOK);
    harness.ClickAt(view, At(third));
    EXPECT_EQ(UndoTitle(), "Undo Insert stop command");
    EXPECT_EQ(scene->delegate->sheets, 3);
    ASSERT_NE(First(Qh4::EmbStitchType::Stop), 0u);

    // Delete a trim with the delete-commands tool; the sample's own, or one the trim tool puts in.
    if (First(Qh4::EmbStitchType::Trim) == 0) {
        scene->stitchView->SetCurrentTool(20);
        harness.ClickAt(view, At(Edited().GetStitchAt(unsigned(stitches / 4)).pt));
        EXPECT_EQ(UndoTitle(), "Undo Insert trim command");
    }
    const unsigned trim = First(Qh4::EmbStitchType::Trim);
    ASSERT_NE(trim, 0u);
    const size_t withTrim = Edited().GetStitchCount();
    scene->stitchView->SetCurrentTool(23);
    harness.ClickAt(view, At(Edited().GetStitchAt(trim).pt));
    EXPECT_EQ(UndoTitle(), "Undo Delete stitch command");
    EXPECT_EQ(Edited().GetStitchCount(), withTrim - 1);
    // The delete-commands tool shows the markers of the commands left.
    harness.RunUntilIdle();
    EXPECT_GE(scene->DrawnPictures(harness), 3u);

    // Three undos and one redo from the Edit menu: back to the colour change and the stop.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + UndoTitle()));
        harness.RunUntilIdle();
    }
    edit->Update();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + edit->Items()[1]->Title()));
    harness.RunUntilIdle();
    EXPECT_EQ(document.UndoString(), L"Insert stop command");
    EXPECT_EQ(Edited().GetColourCount(), colours);
    const std::vector<PointI> kept = QorTest::StitchPoints(Edited());

    // Leaving the mode: the screen view shows the designs again, the list holds the edits
    // and one new document step.
    ASSERT_TRUE(LeaveStitchEditMode(document));
    EXPECT_FALSE(document.IsStitchEditMode());
    EXPECT_EQ(view->StitchEdit(), nullptr);
    ASSERT_EQ(list, document.GetDesignList());
    ASSERT_EQ(list->DesignCount(), 1u);
    auto element = std::dynamic_pointer_cast<CEmbroidery>(list->CShDesignAt(0));
    ASSERT_TRUE(element);
    EXPECT_EQ(QorTest::StitchPoints(*element->GetTemporaryFinishedDesign()), kept);
    EXPECT_EQ(document.History().Level(), documentLevel + 1);
    EXPECT_EQ(UndoTitle(), "Undo Edit Stitches");

    // Its undo restores the design as it was, and no stitch step is left to undo.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Edit Stitches"));
    harness.RunUntilIdle();
    EXPECT_EQ(QorTest::StitchPoints(*scene->SampleDesign()), original);
    EXPECT_EQ(UndoTitle(), "");
    EXPECT_EQ(harness.Failures().size(), 0u);
}

// Six steps, from the view's edits and handed over by the document as the panels do,
// through a history that keeps four states: every Undo from the menu undoes one step
// until the oldest kept state, and Redo walks up again.
TEST_F(StitchEditScenarioTest, MenuUndoesStepByStepWhileTheBudgetDropsOldStates)
{
    scene->document->GetDesignList()->CShDesignAt(0)->SetSelected(true);
    ASSERT_TRUE(scene->Enter());
    auto& view = *scene->stitchView;
    view.SetHistoryBudget(view.History().StoredBytes() * 4);
    const size_t stitches = Edited().GetStitchCount();
    std::vector<int> levels;
    for (int i = 1; i <= 6; ++i) {
        Edited().PopLastStitch();
        const std::wstring name = L"Step " + std::to_wstring(i);
        levels.push_back(i % 2 ? scene->document->AddUndo(name, false) : view.AddUndo(name));
        harness.RunUntilIdle();
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(view.History().Count(), 4u);
    for (const QorTest::MenuStep& step : QorTest::kUndoThreeRedoThree) {
        SCOPED_TRACE(step.item);
        edit->Update(); // the titles, as when the menu opens
        ASSERT_TRUE(harness.ChooseMenuItem(step.item));
        harness.RunUntilIdle();
        EXPECT_EQ(view.CurrentUndoLvl(), step.level);
        EXPECT_EQ(Edited().GetStitchCount(), stitches - size_t(step.level));
        EXPECT_EQ(UndoTitle(), step.undoTitle);
        EXPECT_EQ(QorTest::RedoTitle(*edit), step.redoTitle);
    }
}

TEST_F(StitchEditScenarioTest, TheSecondPressOfADoubleClickReachesTheTool)
{
    scene->document->GetDesignList()->CShDesignAt(0)->SetSelected(true);
    ASSERT_TRUE(scene->Enter());
    const auto view = scene->w.view;
    const RectI block = QorTest::FirstColourBlock(Edited());
    harness.Drag(view, At({block.left - 1, block.top - 1}), At({block.right + 1, block.bottom + 1}), 4);
    ASSERT_TRUE(scene->stitchView->IsStitchesSelected());
    // Only the press and release counted two: the box tool clears the selection as for one.
    harness.ClickAt(view, At({block.left - 300, block.top - 300}), 2);
    EXPECT_FALSE(scene->stitchView->IsStitchesSelected());
    EXPECT_EQ(scene->stitchView->GetCurrentToolID(), 11);
}

TEST_F(StitchEditScenarioTest, TheDeleteKeyDeletesTheSelectedStitches)
{
    scene->document->GetDesignList()->CShDesignAt(0)->SetSelected(true);
    ASSERT_TRUE(scene->Enter());
    const auto view = scene->w.view;
    const size_t stitches = Edited().GetStitchCount();
    const RectI block = QorTest::FirstColourBlock(Edited());
    harness.Drag(view, At({block.left - 1, block.top - 1}), At({block.right + 1, block.bottom + 1}), 4);
    ASSERT_TRUE(scene->stitchView->IsStitchesSelected());
    harness.PressKey(KeyCode::kDelete);
    EXPECT_LT(Edited().GetStitchCount(), stitches);
    EXPECT_EQ(UndoTitle(), "Undo Delete stitches");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Delete stitches"));
    EXPECT_EQ(Edited().GetStitchCount(), stitches);
}

namespace {

struct PixelCounts {
    size_t dark = 0;     // what a thread colour at full strength gives
    size_t coloured = 0; // anything but the white ground
};

PixelCounts CountPixels(Headless::Harness& harness, Window& window)
{
    const std::string png =
        (std::filesystem::temp_directory_path() / ("qor-stitch-edit-ghost-" + std::to_string(::getpid()) + ".png"))
            .string();
    PixelCounts counts;
    if (!harness.WriteSnapshotPng(window, png))
        return counts;
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> samples = QorTest::PngSamples(png, width, height);
    std::filesystem::remove(png);
    for (size_t i = 0; i + 4 <= samples.size(); i += 4) {
        const int sum = samples[i] + samples[i + 1] + samples[i + 2];
        counts.dark += sum < 3 * 160;
        counts.coloured += sum < 3 * 250;
    }
    return counts;
}

} // namespace

TEST_F(StitchEditScenarioTest, TheOtherDesignsShowDimmedBehindTheEditedOne)
{
    auto list = scene->document->GetDesignList();
    list->CShDesignAt(0)->SetSelected(true);
    ASSERT_TRUE(scene->Enter());
    const RectI edited = list->CShDesignAt(0)->GetDisplayRectangle();
    const int width = edited.right - edited.left;
    scene->w.view->ShowDesignRectangle({edited.left, edited.top, edited.right + 2 * width, edited.bottom});
    const PixelCounts alone = CountPixels(harness, *scene->w.window);
    ASSERT_GT(alone.dark, 0u);

    // A copy beside it, not selected: drawn, but no pixel of it as dark as a thread.
    auto copy = std::shared_ptr<IBaseElement>(list->CShDesignAt(0)->Clone(true));
    copy->SetSelected(false);
    dynamic_cast<IMovableDesignElement&>(*copy).Offset(float(width + width / 2), 0, false);
    list->Add(copy);
    const PixelCounts withCopy = CountPixels(harness, *scene->w.window);
    EXPECT_GT(withCopy.coloured, alone.coloured + alone.coloured / 2);
    EXPECT_EQ(withCopy.dark, alone.dark);
}
