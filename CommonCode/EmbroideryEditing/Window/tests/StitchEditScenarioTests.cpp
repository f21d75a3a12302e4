// The sample design edited stitch by stitch in an editing window: selection, frame
// drags, command sheets answered by the test, the Edit menu's undo and redo inside the
// mode, and the one document step that leaving the mode records.
#include "EmbroideryEditing/Window/StitchEditWindow.h"

#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/InterfaceTools/StitchSelectionTool.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

// The editor windows' sheets stood in for: each sheet is a modal request the harness
// answers; the thread and the text are fixed.
class TestCommandDelegate : public IStitchCommandDelegate {
public:
    std::shared_ptr<Window> MakeThreadSheet() override { return Sheet(); }
    optional<Qh4::CEmbThread> ChosenThread(Window&) override
    {
        return Qh4::MakeEmbThread(200, 10, 10, 40, Qh4::MaterialType::Rayon, "Test", "200", "t");
    }
    std::shared_ptr<Window> MakeStopSheet() override { return Sheet(); }
    optional<std::wstring> ChosenText(Window&) override { return std::wstring(L"Change the fabric"); }
    int sheets = 0;

private:
    std::shared_ptr<Window> Sheet()
    {
        ++sheets;
        auto sheet = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
        request.kind = ModalRequest::Kind::Window;
        request.window = sheet;
        request.asSheet = true;
        sheet->SetRequest(&request);
        return sheet;
    }
    ModalRequest request;
};

std::vector<PointI> Points(const Qh4::IEmbSubDesign& d)
{
    std::vector<PointI> points;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i)
        points.push_back(d.GetStitchAt(i).pt);
    return points;
}

class StitchEditScenarioTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        auto main = Foundation::Make<Menu>("Main");
        edit = Foundation::Make<Menu>("Edit");
        edit->AddItem("Undo", Foundation::Sel("undo:"), "z");
        edit->AddItem("Redo", Foundation::Sel("redo:"), "Z");
        main->AddItem("Edit", Foundation::Selector())->SetSubmenu(edit);
        Application::Shared()->SetMainMenu(main);

        document = std::make_shared<CEditingWindowDocument>();
        document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
        ASSERT_TRUE(document->Open(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring()).Succeeded());
        document->GetDesignList()->SetAllDesignsSelected(false);
        document->AddUndo(L"Open", true);
        w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 900, 500));
        w.window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
    }
    std::string UndoTitle()
    {
        edit->Update();
        return edit->Items()[0]->IsEnabled() ? edit->Items()[0]->Title() : "";
    }
    void Click(PointI p)
    {
        stitchView->OnLButtonDown({}, p);
        stitchView->OnLButtonUp({}, p);
        harness.RunUntilIdle();
    }
    void Drag(PointI from, PointI to)
    {
        stitchView->OnLButtonDown({}, from);
        stitchView->OnMouseMove({}, to);
        stitchView->OnLButtonUp({}, to);
        harness.RunUntilIdle();
    }
    Qh4::IEmbSubDesign& Edited() { return *stitchView->StitchDesign()->subDesign; }

    std::shared_ptr<Menu> edit;
    std::shared_ptr<CEditingWindowDocument> document;
    EditingWindow w;
    std::shared_ptr<CEmbroideryStEditViewOSX> stitchView;
};

} // namespace

TEST_F(StitchEditScenarioTest, TheSampleIsEditedStitchByStitchAndLeavesOneDocumentStep)
{
    auto list = document->GetDesignList();
    ASSERT_EQ(list->DesignCount(), 1u);
    list->CShDesignAt(0)->SetSelected(true);
    const std::vector<PointI> original = Points(*dynamic_cast<IDesignElement&>(*list->CShDesignAt(0)).GetTemporaryFinishedDesign());
    const int documentLevel = document->History().Level();

    stitchView = std::make_shared<CEmbroideryStEditViewOSX>(document, w.window);
    auto delegate = std::make_shared<TestCommandDelegate>();
    stitchView->SetDelegate(delegate);
    ASSERT_TRUE(EnterStitchEditMode(*document, stitchView));
    EXPECT_EQ(UndoTitle(), ""); // the initial state cannot be undone

    // Box-select the first colour block.
    RectI block{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (unsigned i = 0; i < Edited().GetStitchCount(); ++i) {
        const auto s = Edited().GetStitchAt(i);
        if (i > 0 && s.stitchType == Qh4::EmbStitchType::ColourChange)
            break;
        block = RectI{std::min(block.left, s.pt.x), std::min(block.top, s.pt.y), std::max(block.right, s.pt.x),
                      std::max(block.bottom, s.pt.y)};
    }
    Drag({block.left - 1, block.top - 1}, {block.right + 1, block.bottom + 1});
    ASSERT_TRUE(stitchView->IsStitchesSelected());
    EXPECT_TRUE(Edited().GetStitchAt(1).selected);

    // Move by (10, -11) with the frame.
    const RectI frame = StitchEditing::GetSelectionRectangle(*stitchView->StitchDesign());
    const PointI inside{frame.left + (frame.right - frame.left) / 3, frame.top + (frame.bottom - frame.top) / 3};
    const PointI before = Edited().GetStitchAt(1).pt;
    Drag(inside, {inside.x + 10, inside.y - 11});
    EXPECT_EQ(Edited().GetStitchAt(1).pt, (PointI{before.x + 10, before.y - 11}));
    EXPECT_EQ(UndoTitle(), "Undo Move stitches");
    const std::vector<PointI> moved = Points(Edited());

    // Rotate with the frame's rotate handle, shown once the frame is drawn large.
    stitchView->GetSelectedStitches()->SetCornerHandlesOnly(false);
    const RectI movedFrame = StitchEditing::GetSelectionRectangle(*stitchView->StitchDesign());
    const PointI handle{movedFrame.right, (movedFrame.top + movedFrame.bottom) / 2};
    const PointI centre{(movedFrame.left + movedFrame.right) / 2, (movedFrame.top + movedFrame.bottom) / 2};
    Drag(handle, {centre.x, centre.y + (movedFrame.right - movedFrame.left) / 2});
    EXPECT_EQ(UndoTitle(), "Undo Rotate stitches");
    const std::vector<PointI> rotated = Points(Edited());
    EXPECT_NE(rotated, moved);

    // A colour change and a stop, each through its sheet, with nothing selected so that
    // the clicks reach the tools.
    stitchView->ClearSelection();
    const size_t stitches = Edited().GetStitchCount();
    stitchView->SetCurrentTool(18);
    harness.AnswerModal(kModalResponseOK);
    Click(Edited().GetStitchAt(unsigned(stitches / 2)).pt);
    EXPECT_EQ(UndoTitle(), "Undo Insert colour command");
    const size_t colours = Edited().GetColourCount();
    stitchView->SetCurrentTool(19);
    harness.AnswerModal(kModalResponseCancel);
    Click(Edited().GetStitchAt(unsigned(stitches / 3)).pt);
    EXPECT_EQ(UndoTitle(), "Undo Insert colour command"); // cancelled: nothing
    harness.AnswerModal(kModalResponseOK);
    Click(Edited().GetStitchAt(unsigned(stitches / 3)).pt);
    EXPECT_EQ(UndoTitle(), "Undo Insert stop command");
    EXPECT_EQ(delegate->sheets, 3);

    // Delete a trim.
    unsigned trim = 0;
    for (unsigned i = 0; i < Edited().GetStitchCount() && !trim; ++i)
        if (Edited().GetStitchAt(i).stitchType == Qh4::EmbStitchType::Trim)
            trim = i;
    if (trim == 0) {
        stitchView->InsertTrimCommand(Edited().GetStitchAt(unsigned(stitches / 4)).pt);
        for (unsigned i = 0; i < Edited().GetStitchCount() && !trim; ++i)
            if (Edited().GetStitchAt(i).stitchType == Qh4::EmbStitchType::Trim)
                trim = i;
    }
    ASSERT_NE(trim, 0u);
    stitchView->SetCurrentTool(23);
    const std::string beforeDelete = UndoTitle();
    Click(Edited().GetStitchAt(trim).pt);
    EXPECT_EQ(UndoTitle(), "Undo Delete stitch command");
    EXPECT_NE(beforeDelete, UndoTitle());

    // Three undos and one redo from the Edit menu: back to the colour change.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + UndoTitle()));
        harness.RunUntilIdle();
    }
    edit->Update();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + edit->Items()[1]->Title()));
    harness.RunUntilIdle();
    EXPECT_EQ(document->UndoString(), L"Insert colour command");
    EXPECT_EQ(Edited().GetColourCount(), colours);
    const std::vector<PointI> kept = Points(Edited());

    // Leaving the mode: the list holds the edits and one new document step.
    ASSERT_TRUE(LeaveStitchEditMode(*document));
    EXPECT_FALSE(document->IsStitchEditMode());
    ASSERT_EQ(list, document->GetDesignList());
    ASSERT_EQ(list->DesignCount(), 1u);
    auto element = std::dynamic_pointer_cast<CEmbroidery>(list->CShDesignAt(0));
    ASSERT_TRUE(element);
    EXPECT_EQ(Points(*element->GetTemporaryFinishedDesign()), kept);
    EXPECT_EQ(document->History().Level(), documentLevel + 1);
    EXPECT_EQ(UndoTitle(), "Undo Edit Stitches");

    // Its undo restores the design as it was, and no stitch step is left to undo.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Edit Stitches"));
    harness.RunUntilIdle();
    auto restored = document->GetDesignList()->CShDesignAt(0);
    EXPECT_EQ(Points(*dynamic_cast<IDesignElement&>(*restored).GetTemporaryFinishedDesign()), original);
    EXPECT_EQ(UndoTitle(), "");
    EXPECT_EQ(harness.Failures().size(), 0u);
}
