// The font manager reached from the editor's Lettering menu: the user's fonts listed,
// duplicated, renamed, moved and deleted, each change heard on the session bus, and the
// manager's font-edited notices passed on to the documents.
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/FontManager/FontManager.h"
#include "SkeinhubUI1/FontManager/ImportPurchasedFonts/ImportPurchasedFontsSheet.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace QorPlatform;
using namespace QorSoftware::Studio;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opens the font manager from the Lettering menu of a headless editor and checks what it does to
// the user's font folder. One test takes a font written in advance through duplicating, renaming
// and deleting, counting the session bus signals as it goes; the other builds a font from machine
// files through sheets stacked on the document, manager and import windows. In both, files the
// editor is to find are written before the window that reads them opens. Waits that depend on the
// bus run the main loop, and both tests end with OK, which closes the manager.
class EditorFontManagerTest : public Testing::EditorTest {};

// The font written here is only the source: the rename, move and delete act on its copy, so My
// Script.efnt must still stand in MyFonts at the end.
TEST_F(EditorFontManagerTest, ManageFontsDuplicatesRenamesMovesAndDeletesWithEachChangeOnTheBus)
{
    // The steps below are counted by signals from the bus, so without a daemon each wait would
    // only run into its timeout.
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    Launch({});
    ASSERT_EQ(Documents().size(), 1u);
    auto doc = Document();
    const fs::path root = QorSoftware::SettingsProvider::NSSettingsProviderPath("UsrFontsRootFolder");
    ASSERT_FALSE(root.empty());
    Testing::WriteUserFont(root / "MyFonts", "My Script", "5c0ffee0-0000-4000-8000-000000000001");

    int heard = 0;
    const auto observer = Foundation::AddDistributedNotificationObserver(QorEmbroideryFontsChangedSignal(),
                                                                         [&](const std::string&) { ++heard; });
    ASSERT_TRUE(harness.ChooseMenuItem("Lettering/Manage Fonts…"));
    auto manager = doc->fontManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(doc->WindowForSheet()->AttachedSheet(), manager->GetWindow());
    EXPECT_EQ(manager->GetSelectedFontName(), "My Script");

    // The manager's notices of an edited font reach the editor's own centre.
    std::vector<std::string> edited;
    const auto token = NtfyFontIsEdited().AddObserver([&](std::string uuid) { edited.push_back(uuid); });
    manager->NotifyFontIsEditedWithUuid("5c0ffee0-0000-4000-8000-000000000001");
    EXPECT_EQ(edited, (std::vector<std::string>{"5c0ffee0-0000-4000-8000-000000000001"}));
    NtfyFontIsEdited().RemoveObserver(token);

    // heard is never set back, so count is the running total: 1 after the duplicate, 2 after the
    // change, 3 after the delete. The loop has to run meanwhile for the signal to come in.
    auto waitFor = [&](int count) { return Foundation::RunMainLoopUntil([&] { return heard == count; }, 10s); };
    harness.Click(harness.ControlWithTitle(*manager->GetWindow(), "Duplicate"));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(manager->GetSelectedFontName(), "Copy of My Script");
    EXPECT_TRUE(fs::exists(root / "MyFonts" / "Copy of My Script.efnt"));

    // Renamed and moved in one change, to a category typed new.
    auto name = manager->FilenameTextField();
    ASSERT_TRUE(manager->GetWindow()->MakeFirstResponder(name));
    // Command-A selects the old name so that the typing replaces it; without it the new name would
    // be added to Copy of My Script.
    harness.PressKey(0, AppKit::kCommandKeyMask, "a");
    harness.Type("Second Script");
    auto category = manager->FontCategoryComboBox();
    ASSERT_TRUE(manager->GetWindow()->MakeFirstResponder(category));
    harness.PressKey(0, AppKit::kCommandKeyMask, "a");
    harness.Type("Scripts");
    manager->OnChangeFontNameOrCategory();
    ASSERT_TRUE(manager->IsFontEdited());
    harness.Click(harness.ControlWithTitle(*manager->GetWindow(), "Change"));
    // Name and category go through as one change, so the total rises from 1 to 2 and no further
    // signal is awaited for the move.
    ASSERT_TRUE(waitFor(2));
    EXPECT_TRUE(fs::exists(root / "Scripts" / "Second Script.efnt"));
    EXPECT_FALSE(fs::exists(root / "MyFonts" / "Copy of My Script.efnt"));
    EXPECT_EQ(manager->GetSelectedFontCategory(), "Scripts");

    // The answer is set before the click because the question comes up while the click is still
    // being handled.
    harness.AnswerModal(1000); // Yes
    harness.Click(harness.ControlWithTitle(*manager->GetWindow(), "Delete"));
    ASSERT_TRUE(waitFor(3));
    EXPECT_FALSE(fs::exists(root / "Scripts" / "Second Script.efnt"));
    EXPECT_TRUE(fs::exists(root / "MyFonts" / "My Script.efnt"));

    harness.Click(harness.ControlWithTitle(*manager->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->fontManager());
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    Foundation::RemoveDistributedNotificationObserver(observer);
}

// A font built from three designs, one per character, with B's baseline dragged; when
// the sheet closes the font is listed with its preview.
TEST_F(EditorFontManagerTest, NewFontIsBuiltFromThreeDesignsAndListedWithItsPreview)
{
    namespace Designs = QorSoftware::Services::Testing;
    for (const auto& [name, blocks] : std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 3}})
        ASSERT_TRUE(Designs::WriteMachineFile(Temp(name + ".exp"), Designs::Blocks(blocks, {0, -300}, 100, 300)));
    Launch({});
    auto doc = Document();
    ASSERT_TRUE(harness.ChooseMenuItem("Lettering/Manage Fonts…"));
    auto manager = doc->fontManager();
    ASSERT_TRUE(manager);
    harness.Click(harness.ControlWithTitle(*manager->GetWindow(), "New Font…"));
    auto importWindow = manager->GetWindow()->AttachedSheet();
    ASSERT_TRUE(importWindow);
    auto sheet = std::dynamic_pointer_cast<ImportPurchasedFontsSheet>(importWindow->GetWindowController());
    ASSERT_TRUE(sheet);

    // The name first, then "A" from the open panel.
    harness.Advance(0.02);
    auto picker = importWindow->AttachedSheet();
    ASSERT_TRUE(picker);
    auto pickerOwner = std::dynamic_pointer_cast<ImportPurchasedFontsPickName>(picker->GetWindowController());
    ASSERT_TRUE(pickerOwner);
    ASSERT_TRUE(picker->MakeFirstResponder(pickerOwner->NameTextField()));
    harness.Type("My Script");
    EXPECT_TRUE(pickerOwner->IsOKEnabled());
    // Set before OK is clicked, since confirming the name leads straight to the open panel.
    // Returning 1 with a URL picks the file; a request without a panel gets 0.
    harness.AnswerModal([&](AppKit::ModalRequest& r) -> long {
        if (!r.panel)
            return 0;
        r.panel->SetURLs({Temp("A.exp")});
        return 1;
    });
    harness.Click(harness.ControlWithTitle(*picker, "OK"));
    harness.Advance(0.02);
    harness.RunUntilIdle();
    ASSERT_EQ(sheet->SheetStage(), 2);

    // B from the panel, its baseline dragged down by 5 mm; C dropped on its character.
    harness.AnswerModal([&](AppKit::ModalRequest& r) -> long {
        if (!r.panel)
            return 0;
        r.panel->SetURLs({Temp("B.exp")});
        return 1;
    });
    // This call brings up the panel answered above; with B's design in place the baseline must be
    // free to drag.
    sheet->SetUnichar('B', true);
    ASSERT_TRUE(sheet->IsBaselineEnabled());
    auto view = sheet->PreviewView();
    // The baseline's place in the view: design points are relative to the bounds' centre.
    const auto bounds = view->Bounds().size;
    // The drag needs a point on the line itself: across, the middle of the visible part; down,
    // BaselineY plus half the height. In a view 400 high a BaselineY of 30 lies at 230.
    const double x = view->VisibleRect().origin.x + view->VisibleRect().size.width / 2;
    const double y = sheet->BaselineY() + bounds.height / 2;
    const float before = sheet->Baseline();
    harness.Drag(view, {x, y}, {x, y + 50}, 5);
    harness.RunUntilIdle();
    // The 50 points of the drag come out as 5 mm, ten points to one, and a downward drag raises
    // the value. The tolerance of 0.05 equals half a point.
    EXPECT_NEAR(sheet->Baseline(), before + 5, 0.05);
    sheet->FileWasDropped(Temp("C.exp"), 'C');
    EXPECT_TRUE(sheet->GetController().GetEmbroideryForCharacter('C'));

    ASSERT_FALSE(importWindow->AttachedSheet());
    ASSERT_TRUE(importWindow->MakeFirstResponder(nullptr));
    harness.Click(harness.ControlWithTitle(*importWindow, "Close"));
    EXPECT_FALSE(manager->GetWindow()->AttachedSheet());
    const fs::path root = QorSoftware::SettingsProvider::NSSettingsProviderPath("UsrFontsRootFolder");
    EXPECT_TRUE(fs::exists(root / "MyFonts" / "My Script.efnt"));
    EXPECT_TRUE(fs::exists(root / "MyFonts" / "My Script_200x45.png"));
    // Without a bus the announcement cannot arrive, so only the files on disk are checked.
    if (Foundation::TestSessionBus::Shared().IsRunning()) {
        // The first save's announcement reloads the manager.
        ASSERT_TRUE(Foundation::RunMainLoopUntil(
            [&] {
                // Walks each collection's arranged items; the first font called My Script decides,
                // and the wait goes on until it has its preview. An item of another type makes As
                // return null and is passed over.
                for (const auto& s : manager->FontCollections())
                    for (const auto& v : s->Items()->ArrangedObjects())
                        if (auto m = v.As<FontManagerItemModel>(); m && m->fontName == "My Script")
                            return m->preview != nullptr;
                return false;
            },
            10s));
    }
    harness.Click(harness.ControlWithTitle(*manager->GetWindow(), "OK"));
    harness.RunUntilIdle();
}

} // namespace
