// The sheets that change the whole project or export sewing aids: Design > Select Hoop…,
// File > Export Decoration Template… and Export Appliqué Pieces….
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"
#include "SkeinhubUI1/Export/CutterExports/ExportDecorationTemplate.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace EditorProjectSheets {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using Services::Testing::Blocks;
namespace fs = std::filesystem;

// Runs project-wide menu commands in an editor launched without files and checks what their sheets
// leave behind in the document, the undo menu and the stored defaults. A test opens a project of
// generated blocks, starts a command from the menu or on the document, and lets the harness run
// until idle so that the sheet is attached. It then works the sheet, runs until idle again and
// only after that reads the result. The menu helpers update a submenu before looking at it, since
// titles and enabled states follow the current document.
class ProjectSheetsTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { Launch({}); }
    // Reads the first item of the Edit menu, so Undo has to stay at the top. A disabled item gives
    // an empty string, which makes "nothing to undo" a plain comparison with "".
    std::string UndoTitle()
    {
        auto edit = Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu();
        edit->Update();
        return edit->Items()[0]->IsEnabled() ? edit->Items()[0]->Title() : "";
    }
    bool Enabled(const std::string& menu, const std::string& title)
    {
        auto m = Application::Shared()->MainMenu()->ItemWithTitle(menu)->Submenu();
        m->Update();
        // An item that is not in the menu counts as disabled, so the title has to match exactly,
        // including the "…" character.
        auto item = m->ItemWithTitle(title);
        return item && item->IsEnabled();
    }
    void AddBeadLine(EmbroideryDocument& doc)
    {
        // The shared pointer takes ownership of the new element, and the document's list then
        // shares it.
        std::shared_ptr<EmbroideryEditing::CBeads> beads(EmbroideryEditing::CBeads::CreateElement());
        beads->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
        doc.getDesignsList()->Add(beads);
        doc.updateInHoop();
        // The checkpoint comes after the beads are in the list and the hoop state is updated, so
        // that the undo step covers the finished change.
        doc.undoCheckpoint("Add beads");
        harness.RunUntilIdle();
    }
    // Elements that are not design elements, or that have no source design, are passed over, so
    // beads and other objects do not disturb the count.
    static size_t AlignmentDesigns(EmbroideryDocument& doc)
    {
        size_t n = 0;
        auto list = doc.getDesignsList();
        for (size_t i = 0; i < list->DesignCount(); ++i)
            if (auto* design = dynamic_cast<EmbroideryEditing::IDesignElement*>(list->CShDesignAt(i).get()))
                if (auto sub = design->GetSourceDesign(); sub && sub->GetType() == Qh4::EmbSubDesignType::AlignmentLast)
                    ++n;
        return n;
    }
};

TEST_F(ProjectSheetsTest, SelectHoopGivesTheProjectTheTypedHoopAndCancelKeepsIt)
{
    auto doc = OpenWith({Blocks(2)});
    ASSERT_TRUE(doc && doc->hoopId());
    const auto before = doc->hoopId()->hoopSize();
    // Cancel has to go first: it is compared with the hoop the project opened with, and the OK
    // round replaces that hoop.
    for (const bool ok : {false, true}) {
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Select Hoop…"));
        harness.RunUntilIdle();
        auto sheet = doc->WindowForSheet()->AttachedSheet();
        ASSERT_TRUE(sheet);
        auto picker = std::dynamic_pointer_cast<HoopPicker>(sheet->GetWindowController());
        ASSERT_TRUE(picker);
        picker->setEnterSize(true);
        picker->setHoopWidth(300);
        picker->setHoopHeight(200);
        // Sends the button's action straight to the picker by its selector, without a mouse click.
        picker->Perform(Foundation::Sel(ok ? "clickOK:" : "clickCancel:"), Foundation::Value());
        harness.RunUntilIdle();
        EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
        const auto size = doc->hoopId()->hoopSize();
        if (ok) {
            // The picker takes 300 by 200 and the hoop reports 3000 by 2000, ten units for each
            // one typed. Comparing the longer and the shorter side accepts the hoop in either
            // orientation.
            EXPECT_FLOAT_EQ(std::max(size.width, size.height), 3000);
            EXPECT_FLOAT_EQ(std::min(size.width, size.height), 2000);
        } else {
            EXPECT_EQ(size.width, before.width);
            EXPECT_EQ(size.height, before.height);
        }
    }
}

// The dialog opens over a project with beads and writes through its Save panel; the
// alignment design it makes goes in place of the one added before, one undo step each.
TEST_F(ProjectSheetsTest, DecorationTemplateOpensForBeadsAndItsAlignmentDesignReplacesTheLastOne)
{
    auto doc = OpenWith({Blocks(2)});
    ASSERT_TRUE(doc);
    // Checked before the beads are added, so that the enabled state afterwards can be put down to
    // them.
    EXPECT_FALSE(Enabled("File", "Export Decoration Template…"));
    AddBeadLine(*doc);
    ASSERT_TRUE(Enabled("File", "Export Decoration Template…"));
    ASSERT_TRUE(harness.ChooseMenuItem("File/Export Decoration Template…"));
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->StyleMask() & kResizableWindowMask);
    std::string proposed;
    // The answer has to be queued before the click, because the Save panel asks for it while the
    // click is being handled. It notes the proposed name and then cancels, so nothing is exported.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        if (r.panel)
            proposed = r.panel->NameFieldStringValue();
        return kModalResponseCancel;
    });
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    // No answer left over shows that the panel really appeared; without this check a click that
    // did nothing would be harder to tell from a cancelled save.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    EXPECT_EQ(proposed, "Project");
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    EXPECT_EQ(AlignmentDesigns(*doc), 0u);

    // The count is taken once, before both rounds. The first insert raises it by one and the
    // second must leave it there, which shows a replacement and not a second addition.
    const size_t designs = doc->getDesignsList()->DesignCount();
    for (int round = 0; round < 2; ++round) {
        doc->insertDecorationAlignmentDesign(Blocks(1, {0, 0}));
        EXPECT_EQ(AlignmentDesigns(*doc), 1u) << round;
        EXPECT_EQ(doc->getDesignsList()->DesignCount(), designs + 1);
        EXPECT_EQ(UndoTitle(), "Undo Insert Decoration Alignment Design");
    }
}

// Cancel in the appliqué dialog stores nothing; without appliqué the item is disabled.
TEST_F(ProjectSheetsTest, AppliquePiecesNeedAppliqueAndACancelledDialogStoresNothing)
{
    auto doc = OpenWith({Blocks(2)});
    ASSERT_TRUE(doc);
    EXPECT_FALSE(Enabled("File", "Export Appliqué Pieces…"));
    // Reached as the menu sends it: the designs without appliqué still open the dialog.
    doc->exportAppliquePieces();
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->StyleMask() & kResizableWindowMask);
    // Leaves through the Cancel button itself, so the dialog's own closing path is what must not
    // write the defaults.
    harness.Click(harness.ViewWithIdentifier(*sheet, "cancelButton"));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    auto* defaults = Application::Shared()->Defaults();
    ASSERT_TRUE(defaults);
    // Nil means that nothing is stored under the key, which is stricter than finding an empty
    // folder or default parameters.
    EXPECT_TRUE(defaults->ObjectForKey(kExportAppliquePiecesFolder).IsNil());
    EXPECT_TRUE(defaults->ObjectForKey(kExportAppliquePiecesParameters).IsNil());
    // The default folder was made for the Save panel to start in.
    EXPECT_TRUE(fs::is_directory(Home("/Skeinhub/My Designs")));
}

} // namespace EditorProjectSheets
