// A design larger than the hoop split from the editor's Design menu: the hoop chosen on
// the split page, the sections saved as numbered VP3 files and read back through the
// engine, the overview printed to PDF; and the menu's viewer and split rules.
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/InterfaceTools/RibbonTools.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASaveEmbroideryVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASplitEmbroideryVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SplitProjectAssistant.h"
#include "StitchFormats/LoadSave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;

namespace {

namespace fs = std::filesystem;

// Shared steps for the split tests: OpenLargeDesign supplies the document, while MenuItemEnabled
// and TextOf read back what the menus and sheets show a user.
class EditorSplitProjectTest : public Studio::Testing::EditorTest {
protected:
    // Gives null when the file does not open, so callers assert the result first. The hoop is set
    // after opening, once there is a document to hold it.
    std::shared_ptr<EmbroideryDocument> OpenLargeDesign()
    {
        // 148 x 98 mm: two 100 mm hoopings across with the 50 mm overlap, one down.
        const std::string path = Temp("Name.qh4");
        // Coordinates are tenths of a millimetre and the design is centred on the origin: it runs
        // from -740 to 740 across and from -490 to 490 down. Two 100 mm hoopings that overlap by
        // 50 mm cover 100 + 50 = 150 mm, enough for the 148 mm width, and 98 mm fits one hooping
        // down.
        EXPECT_TRUE(Services::Testing::WriteQh4(path, {Services::Testing::Blocks(1, {-740, -490}, 1480, 980)}));
        auto doc = OpenFile(path);
        if (doc)
            doc->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000));
        return doc;
    }
    // Update validates the menu first, since an enabled state read without it could be left from
    // an earlier moment. An item that is not found counts as disabled, but the top-level menu has
    // to exist.
    bool MenuItemEnabled(const std::string& menu, const std::string& title)
    {
        auto m = Application::Shared()->MainMenu()->ItemWithTitle(menu)->Submenu();
        m->Update();
        auto item = m->ItemWithTitle(title);
        return item && item->IsEnabled();
    }
    std::string TextOf(Window& window, const char* id)
    {
        // A missing view, or one that is no text field, gives an empty string, so the caller's
        // comparison fails instead of crashing.
        auto field = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(window, id));
        return field ? field->StringValue() : std::string();
    }
};

} // namespace

// Goes through the assistant's pages in their order, as the save and print pages are reached with
// Continue and work on the split made before them. RunUntilIdle follows the clicks so that sheets
// and pages are in place before they are looked up.
TEST_F(EditorSplitProjectTest, SplitSaveReadBackAndPrintFromTheDesignMenu)
{
    Launch({});
    auto doc = OpenLargeDesign();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(MenuItemEnabled("Design", "Split Project…"));
    EXPECT_TRUE(MenuItemEnabled("Assistants", "Cross Stitch…"));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Split Project…"));
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    auto assistant = std::dynamic_pointer_cast<SplitProjectAssistant>(sheet->GetWindowController());
    ASSERT_TRUE(assistant);
    auto splitPage = std::dynamic_pointer_cast<SPASplitEmbroideryVC>(assistant->currentPage());
    ASSERT_TRUE(splitPage);
    // The model holds the overlap in tenths of a millimetre, 500, while the page below reports the
    // same overlap in millimetres, 50. The picker takes millimetres too.
    EXPECT_EQ(assistant->model()->overlap(), 500);

    // 1. The hoop: 100 x 100 mm entered in the picker.
    harness.Click(harness.ViewWithIdentifier(*sheet, "changeHoopBtn"));
    harness.RunUntilIdle();
    auto picker = splitPage->hoopPicker();
    ASSERT_TRUE(picker);
    picker->setEnterSize(true);
    picker->setHoopWidth(100);
    picker->setHoopHeight(100);
    picker->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(TextOf(*sheet, "hoopsCountTF"), "Hoops Across: 2  Hoops Down: 1");
    EXPECT_EQ(splitPage->overlap(), 50);
    ASSERT_TRUE(splitPage->previewImage());

    // 2. The save page: two sections, saved through the export dialog as VP3.
    harness.Click(harness.ControlWithTitle(*sheet, "Continue"));
    harness.RunUntilIdle();
    auto savePage = std::dynamic_pointer_cast<SPASaveEmbroideryVC>(assistant->currentPage());
    ASSERT_TRUE(savePage);
    EXPECT_EQ(TextOf(*sheet, "navigationInfoTF"), "Section 1 of 2");
    harness.Click(harness.ViewWithIdentifier(*sheet, "exportBtn"));
    harness.RunUntilIdle();
    auto exportSheet = sheet->AttachedSheet();
    ASSERT_TRUE(exportSheet);
    EXPECT_EQ(exportSheet->FrameAutosaveName(), "QorEE2Frame");
    auto popup = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*exportSheet, "formatPopup"));
    ASSERT_TRUE(popup && popup->SelectItemWithTag(ExportEmbroideryOSX::eVp3));
    PushBindingValue(*popup, "selectedTag", Foundation::Value(int64_t(ExportEmbroideryOSX::eVp3)));
    popup->SendAction();
    harness.RunUntilIdle();
    const std::string chosen = Temp("Name.vp3");
    std::string proposed;
    // The answer is registered before the click that leads to the panel, as the panel waits for
    // it. The chosen path has no number: the export puts _01 and _02 before the extension, one for
    // each section.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        proposed = r.panel->NameFieldStringValue();
        EXPECT_EQ(r.panel->AllowedFileTypes(), std::vector<std::string>{"vp3"});
        r.panel->SetURLs({chosen});
        return kModalResponseOK;
    });
    harness.Click(harness.ViewWithIdentifier(*exportSheet, "okButton"));
    harness.RunUntilIdle();
    EXPECT_EQ(proposed, "Name Exported");
    EXPECT_TRUE(savePage->hasBeenExported());
    for (const char* name : {"Name_01.vp3", "Name_02.vp3"}) {
        SCOPED_TRACE(name);
        StitchFormats::DesignList back;
        StitchFormats::DesignInfo info;
        ASSERT_TRUE(StitchFormats::Load(fs::path(Temp(name)).wstring(), back, 0, info).Succeeded());
        ASSERT_FALSE(back.empty());
        EXPECT_GT(back[0]->GetStitchCount(), 10u);
        // Centred on its own hooping: within the 100 mm hoop round the origin.
        const auto r = back[0]->GetDesignRectangle();
        // Half of the 100 mm hoop is 500 tenths of a millimetre. The unsplit design reaches 740,
        // so a section that kept the whole design or its old position would break these bounds.
        EXPECT_GE(r.left, -500);
        EXPECT_LE(r.right, 500);
        EXPECT_GE(r.top, -500);
        EXPECT_LE(r.bottom, 500);
    }
    EXPECT_FALSE(fs::exists(Temp("Name_03.vp3")));

    // 3. The print page: the overview into a PDF.
    harness.Click(harness.ControlWithTitle(*sheet, "Continue"));
    harness.RunUntilIdle();
    const std::string pdf = Temp("Overview.pdf");
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        r.printPanel->GetPrintInfo()->SetSavePath(pdf);
        return kModalResponseOK;
    });
    harness.Click(harness.ViewWithIdentifier(*sheet, "onPrintOverviewPressed:"));
    harness.RunUntilIdle();
    ASSERT_TRUE(fs::exists(pdf));
    // The text is checked where pdftotext is installed; elsewhere the file's existence has to do.
    // The dash sends the text to standard output, and the redirection adds the tool's errors to
    // what a failure prints.
    if (QorTest::HaveTool("pdftotext")) {
        const auto text = QorTest::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
        ASSERT_TRUE(text.ok()) << text.output;
        for (const char* expected : {"Split Information", "Overview of Name", "01", "02"})
            EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
    }
}

// The viewers need at least one design that fits the hoop, not a project that fits as a whole, and
// a document without designs is refused as well.
TEST_F(EditorSplitProjectTest, ViewersAndTheSplitNeedADesignInTheHoop)
{
    Launch({});
    auto large = OpenLargeDesign();
    ASSERT_TRUE(large);
    EXPECT_FALSE(large->canDoDesignPlayer());
    // A project too large for the hoop with one design inside it: the viewers open with that one.
    const std::string both = Temp("Both.qh4");
    ASSERT_TRUE(Services::Testing::WriteQh4(both, {Services::Testing::Blocks(1, {-740, -490}, 1480, 980),
                                                   Services::Testing::Blocks(1)}));
    auto doc = OpenFile(both);
    ASSERT_TRUE(doc);
    doc->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000));
    EXPECT_TRUE(doc->canDoDesignPlayer());
    EXPECT_TRUE(MenuItemEnabled("Design", "Design Player…"));
    EXPECT_TRUE(MenuItemEnabled("Design", "3-D View…"));
    EXPECT_EQ(doc->viewerDesigns().size(), 1u);
    const std::string far = Temp("Far.qh4");
    // 60000 tenths of a millimetre put the design 6 m from the origin on both axes, outside the
    // hoop the document opens with, so no hoop is set here.
    ASSERT_TRUE(Services::Testing::WriteQh4(far, {Services::Testing::Blocks(1, {60000, 60000})}));
    auto outside = OpenFile(far);
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->canDoDesignPlayer());
    EXPECT_TRUE(outside->viewerDesigns().empty());
    EXPECT_FALSE(MakeEmbroideryDocument()->canDoDesignPlayer());
}

TEST_F(EditorSplitProjectTest, TheSplitRefusesEmbellishmentsAlsoInAnOrdinaryHoop)
{
    Launch({});
    auto doc = OpenLargeDesign();
    ASSERT_TRUE(doc);
    doc->getDesignsList()->Add(std::make_shared<EmbroideryEditing::CRibbonElement>());
    ASSERT_TRUE(doc->projectHasEmbellishmentSubDesigns());
    // The narrower check is false in this hoop, so the refusal below has to come from the
    // embellishment alone and not from a turnable hoop.
    EXPECT_FALSE(doc->projectHasEmbellishmentSubDesignsAndHoopIsTurnable());
    std::vector<std::string> shown;
    // 1000 is the response of an alert's first button in AppKit. The list shows whether one alert
    // came up or several.
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            shown.push_back(r.alert->MessageText());
        return 1000L;
    });
    doc->splitProjectAssistant();
    harness.RunUntilIdle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Embellishment design cannot be split.");
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

// Both candidate programs are scripts that create a marker file of their own, so the marker that
// appears tells which of them was started.
TEST_F(EditorSplitProjectTest, TheCrossStitchProgramIsFoundInTheSuiteFolderBeforeItsDesktopEntry)
{
    // An install prefix with the program in bin/, and a desktop entry naming another one.
    const fs::path prefix = Temp("prefix");
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share");
    const fs::path apps = Home("/data/applications");
    fs::create_directories(apps);
    auto script = [](const fs::path& at, const fs::path& marker) {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before it is made executable and run.
        std::ofstream(at) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
        fs::permissions(at, fs::perms::owner_all);
    };
    const fs::path bySuite = Temp("by-suite"), byEntry = Temp("by-entry");
    script(prefix / "bin" / "qor-tapestrix", bySuite);
    script(Temp("other-tapestrix"), byEntry);
    std::ofstream(apps / "com.skeinhub.dirozarida1.tapestrix.desktop")
        << "[Desktop Entry]\nType=Application\nName=T\nExec=" << Temp("other-tapestrix") << "\n";
    // Set before Launch so that the application starts with this prefix. It is cleared at the end
    // because the fixture does not hold it and later tests would otherwise meet it.
    Foundation::SetInstallPrefixForTesting(prefix.string());
    Launch({});
    auto doc = OpenLargeDesign();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Cross Stitch…"));
    // The program runs as its own process, so its marker is polled for: at most 200 waits of 25
    // ms, or 5 seconds, ending as soon as the file exists.
    for (int i = 0; i < 200 && !fs::exists(bySuite); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(fs::exists(bySuite));
    EXPECT_FALSE(fs::exists(byEntry));

    // Gone from both places: the alert says so.
    fs::remove(prefix / "bin" / "qor-tapestrix");
    fs::remove(apps / "com.skeinhub.dirozarida1.tapestrix.desktop");
    std::string shown;
    harness.AnswerModal([&](ModalRequest& r) {
        shown = r.alert ? r.alert->MessageText() : "";
        return 1000L;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Cross Stitch…"));
    harness.RunUntilIdle();
    EXPECT_EQ(shown, "Cannot launch Skeinhub Tapestrix.");
    Foundation::SetInstallPrefixForTesting("");
}
