// The editor driven as a user drives it: the sample opened from the command line, moved
// with the mouse, saved, read back through the engine, moved again and reverted; a
// machine file opened as an untitled project, from the command line and from Open…;
// Open Recent; closing and quitting; the document actions one after another, undone.
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Apps/Embroidery/Documents/EditorAssistantSheets.h"
#include "Apps/Embroidery/Printing/WorksheetPicture.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/SheetSteps.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"
#include "StitchFormats/LoadSave.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using QorSoftware::CommonTypes::RectI;

namespace {

namespace fs = std::filesystem;

// Plays whole user sessions against the editor in the test process: mouse and menu input goes in
// through the harness, and results are read from documents, windows, the undo menu and files on
// disk. Design positions are turned into view points before a click or drag, and saved files are
// read back by a separate engine document. Panels and alerts are answered by handlers queued
// before the command that raises them. After a command that opens a sheet or a panel, the harness
// runs until idle before the outcome is checked.
RectI FirstDesignRect(EmbroideryEditing::CEmbroideryDocument& doc)
{
    return doc.GetDesignList()->CShDesignAt(0)->GetDisplayRectangle();
}

// The file read back through the engine: the first design's rectangle.
std::optional<RectI> RectInFile(const std::string& path)
{
    // A fresh document with no window reads the file, so the result comes from the disk and not
    // from the state of the open editor.
    auto check = std::make_shared<EmbroideryEditing::CEditingWindowDocument>();
    check->SetEmbroiderySettings(std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
    // A file that does not open and a file without designs both give an empty result; callers must
    // test it before using the rectangle.
    if (!check->Open(fs::path(path).wstring()).Succeeded() || check->GetDesignList()->DesignCount() == 0)
        return std::nullopt;
    return FirstDesignRect(*check);
}

// Dividing by 2.0 keeps the half: edges at 1 and 4 give 2.5, where integer division would give 2.
Point Centre(const RectI& r) { return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0}; }
// A third of the way in from the left and top, which stays clear of the centre and the edges: a
// 300 by 150 rectangle at the origin gives (100, 50).
Point Body(const RectI& r) { return {r.left + (r.right - r.left) / 3.0, r.top + (r.bottom - r.top) / 3.0}; }

class EditorScenarioTest : public Studio::Testing::EditorTest {
protected:
    // Selects the first design and drags its body by (dx, dy) design units.
    void MoveFirstDesign(EmbroideryDocument& doc, double dx, double dy)
    {
        auto view = doc.mainWindowController()->EditingView();
        // Measured once, before the click. The click only selects, so the rectangle still holds
        // when the drag's starting point is taken from it.
        const RectI r = FirstDesignRect(*doc.getCommonDocument());
        harness.ClickAt(view, view->ViewPointForDesign(Centre(r)));
        const Point from = Body(r);
        harness.Drag(view, view->ViewPointForDesign(from), view->ViewPointForDesign({from.x + dx, from.y + dy}), 4);
        harness.RunUntilIdle();
    }
    // The sample opened in a hoop it fits with room to spare.
    std::shared_ptr<EmbroideryDocument> OpenFlowerInALargeHoop()
    {
        const std::string flower = Temp("Flower.qh4");
        fs::copy_file(QOR_SAMPLE_DESIGN, flower);
        Launch({flower});
        auto doc = Document();
        if (!doc)
            return nullptr;
        // The hoop is changed before updateInHoop, which has to work with the new size. A failed
        // launch returned null above, so callers assert the document first.
        doc->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(3000, 3000));
        doc->updateInHoop();
        return doc;
    }
    // File > Print… answered with this PDF file after the panel's options were seen.
    void PrintToPdf(const std::string& pdf, std::function<void(Foundation::ValueDictionary&)> options = {})
    {
        // The path and the callback are captured by value, so the queued answer keeps its own
        // copies whenever the harness runs it.
        harness.AnswerModal([pdf, options](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
            // The callback is optional, and calling an empty std::function throws. It runs before
            // the disposition and path are set, so those two settings have the last word.
            if (options)
                options(r.printPanel->GetPrintInfo()->Dictionary());
            // Sends the job to a file at the given path instead of a printer.
            r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
            r.printPanel->GetPrintInfo()->SetSavePath(pdf);
            return kModalResponseOK;
        });
        EXPECT_TRUE(harness.ChooseMenuItem("File/Print…"));
        harness.RunUntilIdle();
        EXPECT_TRUE(fs::exists(pdf)) << pdf;
    }
};

} // namespace

TEST_F(EditorScenarioTest, OpenMoveSaveReadBackMoveAgainAndRevert)
{
    const std::string flower = Temp("Flower.qh4");
    // Works on a copy, because the test saves over the file it opened.
    fs::copy_file(QOR_SAMPLE_DESIGN, flower);
    Launch({flower});

    ASSERT_EQ(Documents().size(), 1u);
    auto doc = Document();
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title(), "Flower.qh4");
    EXPECT_EQ(doc->FileType(), kQh4DocumentType);
    EXPECT_FALSE(window->IsDocumentEdited());
    EXPECT_EQ(UndoTitle(), ""); // nothing to undo right after opening

    const RectI opened = FirstDesignRect(*doc->getCommonDocument());
    MoveFirstDesign(*doc, 200, 100);
    const RectI moved = FirstDesignRect(*doc->getCommonDocument());
    // The drag is checked only for having moved the design. Exact positions matter further down,
    // where the saved file must agree with what the window showed.
    EXPECT_NE(moved.left, opened.left);
    EXPECT_TRUE(window->IsDocumentEdited());

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    EXPECT_FALSE(window->IsDocumentEdited());
    const auto saved = RectInFile(flower);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->left, moved.left);
    EXPECT_EQ(saved->top, moved.top);

    // Makes an unsaved change for Revert to throw away. The result is compared with the saved
    // position and not the opened one, as reverting goes back to the last save.
    MoveFirstDesign(*doc, -300, 0);
    EXPECT_NE(FirstDesignRect(*doc->getCommonDocument()).left, moved.left);
    ASSERT_TRUE(harness.ChooseMenuItem("File/Revert to Saved"));
    harness.RunUntilIdle();
    EXPECT_EQ(FirstDesignRect(*doc->getCommonDocument()).left, moved.left);
    EXPECT_FALSE(window->IsDocumentEdited());
}

TEST_F(EditorScenarioTest, MachineFileOpensUntitledAndSavesAsQh4InMyDesigns)
{
    const std::string flower = Temp("Flower.qh4");
    fs::copy_file(QOR_SAMPLE_DESIGN, flower);
    const std::string dst = Temp("Rose.dst");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(dst, Services::Testing::Blocks(2)));
    // The order on the command line decides the index: the sample is document 0 and the machine
    // file document 1.
    Launch({flower, dst});

    ASSERT_EQ(Documents().size(), 2u);
    auto imported = Document(1);
    // The import takes its name from the file but is not tied to it. That is why Save has to ask
    // for a place further down.
    EXPECT_FALSE(imported->HasFile());
    EXPECT_EQ(imported->DisplayName(), "Rose");
    EXPECT_EQ(imported->FileType(), kQh4DocumentType);
    EXPECT_EQ(imported->WindowForSheet()->Title(), "Rose");

    // Open Recent lists both files.
    auto file = Application::Shared()->MainMenu()->ItemWithTitle("File")->Submenu();
    auto recent = file->ItemWithTitle("Open Recent")->Submenu();
    // The submenu is filled by this call, so it has to come before the items are read.
    Controller()->UpdateOpenRecentMenu(*recent);
    std::vector<std::string> titles;
    for (const auto& item : recent->Items())
        titles.push_back(item->Title());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Flower.qh4"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Rose.dst"), titles.end());

    // Save asks in ~/Skeinhub/My Designs/ with "qh4" only; the import is never overwritten.
    const auto dstBytes = Services::Testing::ReadBytes(dst);
    // Two documents are open and the menu's Save goes to the one in front, so the import's window
    // is made key first.
    imported->WindowForSheet()->MakeKeyAndOrderFront();
    std::string folder;
    std::vector<std::string> allowed;
    const std::string target = Home("/Skeinhub/My Designs/Rose.qh4");
    // The folder and file types are noted before the handler puts its own target in. The captured
    // locals stay alive because the handler runs before this test goes on to its checks.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        folder = r.panel->DirectoryURL();
        allowed = r.panel->AllowedFileTypes();
        // The panel takes URL strings and not plain paths, hence the conversion.
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(target).AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    EXPECT_EQ(folder, Home("/Skeinhub/My Designs/"));
    EXPECT_EQ(allowed, std::vector<std::string>{"qh4"});
    // Passes only if the engine can open the new file and finds at least one design in it.
    EXPECT_TRUE(RectInFile(target));
    EXPECT_EQ(Services::Testing::ReadBytes(dst), dstBytes);
    EXPECT_EQ(imported->WindowForSheet()->Title(), "Rose.qh4");
}

TEST_F(EditorScenarioTest, OpenPanelOpensAMachineFileUntitledAndAQh4Titled)
{
    const std::string flower = Temp("Flower.qh4");
    fs::copy_file(QOR_SAMPLE_DESIGN, flower);
    const std::string dst = Temp("Tulip.dst");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(dst, Services::Testing::Blocks(2)));
    Launch({});
    // Counted after launch, so the final check does not depend on whether a start without files
    // opens a document of its own.
    const size_t before = Documents().size();
    struct Case {
        std::string path;
        bool titled;
        const char* title;
    };
    for (const Case& c : {Case{dst, false, "Tulip"}, Case{flower, true, "Flower.qh4"}}) {
        SCOPED_TRACE(c.path);
        bool asked = false;
        harness.AnswerModal([&](ModalRequest& r) {
            // Stays false if no panel appears or if it is of another kind, so both cases fail the
            // check below.
            asked = r.kind == ModalRequest::Kind::OpenPanel;
            r.panel->SetURLs({Foundation::Url::FileUrlWithPath(c.path).AbsoluteString()});
            return kModalResponseOK;
        });
        ASSERT_TRUE(harness.ChooseMenuItem("File/Open…"));
        harness.RunUntilIdle();
        EXPECT_TRUE(asked);
        // The newly opened document is taken from the end of the list.
        auto doc = Documents().back();
        ASSERT_TRUE(doc && doc->WindowForSheet());
        // The two cases differ here and in the title, while both report the project's own type:
        // the machine file is converted on opening.
        EXPECT_EQ(doc->HasFile(), c.titled);
        EXPECT_EQ(doc->FileType(), kQh4DocumentType);
        EXPECT_EQ(doc->WindowForSheet()->Title(), c.title);
        EXPECT_GT(doc->getDesignsList()->DesignCount(), 0u);
    }
    EXPECT_EQ(Documents().size(), before + 2);
}

TEST_F(EditorScenarioTest, ClosingWithChangesAsksAndQuittingReviews)
{
    const std::string flower = Temp("Flower.qh4");
    fs::copy_file(QOR_SAMPLE_DESIGN, flower);
    Launch({flower});
    auto doc = Document();
    MoveFirstDesign(*doc, 150, 0);
    // Without an edit there would be no question on closing, and the queued answer would be left
    // for a later request.
    ASSERT_TRUE(doc->IsDocumentEdited());

    std::string asked;
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            asked = r.alert->MessageText();
        // Cancel has to keep the document open, which the count below confirms and the quitting
        // part relies on.
        return kCloseReviewCancel;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Close"));
    harness.RunUntilIdle();
    EXPECT_NE(asked.find("Flower.qh4"), std::string::npos);
    EXPECT_EQ(Documents().size(), 1u);

    // Quitting reviews it too; Don't Save lets the program end.
    asked.clear();
    // The text was cleared first, so the message from closing cannot pass for the one from
    // quitting.
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            asked = r.alert->MessageText();
        return kCloseReviewDontSave;
    });
    Application::Shared()->Terminate();
    harness.RunUntilIdle();
    EXPECT_NE(asked.find("Flower.qh4"), std::string::npos);
    EXPECT_TRUE(Application::Shared()->IsTerminated());
}

// One long session in which later steps build on earlier ones. A step that changes the design must
// also appear in the list at the end, newest first; copying, selecting, exporting and printing add
// nothing to it.
TEST_F(EditorScenarioTest, InsertClipboardDesignCommandsExportPrintAssistantsAndUndoAll)
{
    const std::string flower = Temp("Flower.qh4");
    fs::copy_file(QOR_SAMPLE_DESIGN, flower);
    Launch({flower});
    auto doc = Document();
    ASSERT_TRUE(doc);
    const size_t opened = doc->getDesignsList()->NbOfDesigns(true);
    const RectI openedRect = FirstDesignRect(*doc->getCommonDocument());
    // A hoop that holds everything the steps make.
    doc->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(3000, 3000));
    // Changing the hoop this way makes no undo step: the list at the end has no entry for it.
    doc->updateInHoop();

    // 1. Two files, one of them damaged.
    const std::string good = Temp("Rose.dst"), damaged = Temp("Broken.pes");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(good, Services::Testing::Blocks(2, {-200, -200})));
    Services::Testing::WriteBytes(damaged, {'#', 'P', 'E', 'S', '0', '0', '0', '1', 0xFF});
    // Two answers are queued and used in order, the first for the Open panel and the second for
    // the alert about the damaged file.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(good).AbsoluteString(),
                          Foundation::Url::FileUrlWithPath(damaged).AbsoluteString()});
        return kModalResponseOK;
    });
    std::string alerted;
    harness.AnswerModal([&](ModalRequest& r) {
        alerted = r.alert ? r.alert->MessageText() : "";
        return 1000L;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Insert…"));
    harness.RunUntilIdle();
    EXPECT_EQ(alerted, "The document Broken.pes could not be opened.");
    // The good file adds one design and the damaged one none, and the whole insert is a single
    // undo step.
    EXPECT_EQ(doc->getDesignsList()->NbOfDesigns(true), opened + 1);
    EXPECT_EQ(UndoTitle(), "Undo Insert");

    // 2. The clipboard, then combine all and a turn.
    doc->SetAllDesignsSelected(false);
    // With nothing selected, Copy must still supply something to paste, as the two pastes after it
    // each have to make an undo step.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy"));
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste"));
    EXPECT_EQ(UndoTitle(), "Undo Paste");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Paste Into Center"));
    EXPECT_EQ(UndoTitle(), "Undo Paste Into Center");
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Combine All"));
    EXPECT_EQ(doc->getDesignsList()->NbOfDesigns(true), 1u);
    // The selection is set again because the turn is meant for the combined design.
    doc->SetAllDesignsSelected(true);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Rotate 45°"));
    EXPECT_EQ(UndoTitle(), "Undo Rotate 45");

    // 3. PES through the export dialog.
    ASSERT_TRUE(harness.ChooseMenuItem("File/Export…"));
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    // Saved window frames are stored under this name, so changing it would lose the frame a user
    // already has.
    EXPECT_EQ(sheet->FrameAutosaveName(), "QorEE2Frame");
    // The format's title holds a "/": chosen by its tag.
    const std::string pes = Temp("Exported.pes");
    // An empty string is the helper's sign of success, so a failure shows its text in the test
    // output.
    ASSERT_EQ(Headless::SaveThroughSheetWithPopUpTag(harness, *sheet, "formatPopup", ExportEmbroideryOSX::ePes, "okButton", pes), "");
    StitchFormats::DesignList back;
    StitchFormats::DesignInfo info;
    ASSERT_TRUE(StitchFormats::Load(fs::path(pes).wstring(), back, 0, info).Succeeded());
    // The list has to hold something before its first design is used on the next line.
    ASSERT_FALSE(back.empty());
    EXPECT_GT(back[0]->GetStitchCount(), 100u);
    EXPECT_TRUE(doc->exportFinishStuff());

    // 4. A worksheet printed to a PDF file.
    const std::string pdf = Temp("Worksheet.pdf");
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        r.printPanel->GetPrintInfo()->SetSavePath(pdf);
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Print…"));
    harness.RunUntilIdle();
    ASSERT_TRUE(fs::exists(pdf));
    // The page count is an extra check: without the tool the test still requires that the PDF
    // exists.
    if (QorTest::HaveTool("pdfinfo")) {
        const auto out = QorTest::RunCommand("pdfinfo '" + pdf + "'").output;
        const auto at = out.find("Pages:");
        ASSERT_NE(at, std::string::npos) << out;
        // "Pages:" is six characters long, so the number is read from just after it; stoi skips
        // the blanks and stops at the line's end. The assertion before it matters, since npos + 6
        // would wrap round to 5.
        EXPECT_GE(std::stoi(out.substr(at + 6)), 1);
    }

    // 5. The spirograph as it comes, and quick create in a rectangle drawn with the box tool.
    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Spirograph…"));
    harness.RunUntilIdle();
    auto spiro = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(spiro);
    harness.Click(harness.ControlWithTitle(*spiro, "OK"));
    harness.RunUntilIdle();
    EXPECT_EQ(UndoTitle(), "Undo Spiro");

    // An optional tells a sheet that was never asked for from one asked for with a zero size.
    std::optional<Foundation::Size> asked;
    // Stands in for the quick create sheet: it records the requested size and delivers a design at
    // once. It is installed after the spirograph step, which runs with the slot untouched.
    EditorAssistantSheets fakes;
    fakes.quickCreate = [&](const auto&, Foundation::Size size, auto finished) {
        asked = size;
        finished(Services::Testing::Blocks(1, {0, 0}, 100, 100));
    };
    AssistantSheetsSlot().Set(fakes);
    ASSERT_TRUE(harness.ChooseMenuItem("Assistants/Quick Create in Rectangle"));
    EXPECT_EQ(doc->selectionRectangleType(), 2);
    auto view = doc->mainWindowController()->EditingView();
    // The rectangle measures 400 by 300 design units and the sheet is asked for 40 by 30, a tenth
    // of that. The tolerance of 1 leaves room for rounding on the way through view points.
    harness.Drag(view, view->ViewPointForDesign({-600, -400}), view->ViewPointForDesign({-200, -100}), 4);
    harness.RunUntilIdle();
    // The slot is shared by the whole process and the fake refers to a local of this test, so it
    // has to be emptied before the test ends.
    AssistantSheetsSlot().Set({});
    ASSERT_TRUE(asked);
    EXPECT_NEAR(asked->width, 40, 1);
    EXPECT_NEAR(asked->height, 30, 1);
    EXPECT_EQ(doc->selectionRectangleType(), 0);
    EXPECT_EQ(UndoTitle(), "Undo ZadurUvoduz");

    // 6. Every step undone from the Edit menu.
    std::vector<std::string> undone;
    // Runs until the Undo item is disabled; the limit of 20 ends the loop if undoing never empties
    // the stack.
    for (int guard = 0; guard < 20 && !UndoTitle().empty(); ++guard) {
        undone.push_back(UndoTitle());
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + undone.back()));
    }
    const std::vector<std::string> steps = {"Undo ZadurUvoduz", "Undo Spiro",  "Undo Rotate 45", "Undo Combine All",
                                            "Undo Paste Into Center", "Undo Paste", "Undo Insert"};
    EXPECT_EQ(undone, steps);
    EXPECT_EQ(UndoTitle(), "");
    // Undo gives the document a list of its own again.
    EXPECT_EQ(doc->getDesignsList()->NbOfDesigns(true), opened);
    EXPECT_EQ(FirstDesignRect(*doc->getCommonDocument()), openedRect);
}

TEST_F(EditorScenarioTest, PrintingTheFlowerWritesItsWorksheetAndTheNextPrintStartsFromItsOptions)
{
    auto doc = OpenFlowerInALargeHoop();
    ASSERT_TRUE(doc);

    // Each print answered with a PDF file; what its panel started from is kept.
    auto print = [&](const std::string& pdf, bool grid) {
        // Stays empty if the panel's options lack the key, which is different from an option that
        // is present and off.
        std::optional<bool> startedWith;
        PrintToPdf(pdf, [&startedWith, grid](Foundation::ValueDictionary& options) {
            // The old value has to be read before the next line overwrites it.
            if (const auto it = options.find(kQorPrintingGridDesign); it != options.end())
                startedWith = it->second.AsBool();
            options[kQorPrintingGridDesign] = Foundation::Value(grid);
        });
        return startedWith;
    };
    const std::string first = Temp("First.pdf");
    print(first, true);
    // The first print turns the grid on, so the second must start from true even though it then
    // sets false. What the first one started from is ignored.
    EXPECT_EQ(print(Temp("Second.pdf"), false), std::optional<bool>(true));
    if (QorTest::HaveTool("pdftotext") && QorTest::HaveTool("pdfinfo")) {
        // The "-" makes the tool write the text to its standard output, where the command runner
        // picks it up.
        const auto text = QorTest::RunCommand("pdftotext '" + first + "' -").output;
        EXPECT_NE(text.find("Flower"), std::string::npos) << text;
        const auto info = QorTest::RunCommand("pdfinfo '" + first + "'").output;
        const auto pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        EXPECT_GE(std::stoi(info.substr(pages + 6)), 1);
    }
}

// The window's background picture prints where it lies while it is shown; hidden, the
// worksheet gets none and the rectangle shrinks to the centre.
TEST_F(EditorScenarioTest, TheWorksheetPrintsTheWindowsBackgroundPictureOnlyWhileItIsShown)
{
    auto doc = OpenFlowerInALargeHoop();
    ASSERT_TRUE(doc);
    auto wc = doc->mainWindowController();
    ASSERT_TRUE(wc);

    // 800 fully opaque pixels, for which premultiplied and plain colour values are the same.
    const std::vector<uint32_t> red(40 * 20, 0xFF0000FFu);
    auto rep = QorPlatform::Graphics::BitmapImageRep::DrawingTargetFromPremultipliedRGBA(red.data(), 40, 20, false,
                                                                          QorPlatform::Graphics::ColorSpaceName::SRGB);
    ASSERT_TRUE(rep);
    auto picture = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{40, 20});
    picture->AddRepresentation(rep);
    wc->setBackgroundImage(picture);
    wc->setBackgroundImagePoint({1000, 500});
    // The expected rectangle below has this same size: 1070 − 929 = 141 and 535 − 464 = 71.
    wc->setBackgroundSize({141, 71});
    // The turn does not enlarge the expected rectangle, which keeps the unrotated width and
    // height.
    wc->setBackgroundRotation(30);
    wc->setBackgroundOn(true);

    auto print = [&](const std::string& pdf) {
        PrintToPdf(pdf);
        // Read straight after printing, because the document gives its latest request and the next
        // print would change it.
        return doc->lastPrintRequest();
    };
    const std::string shown = Temp("Shown.pdf"), hidden = Temp("Hidden.pdf");
    const auto withPicture = print(shown);
    ASSERT_TRUE(withPicture);
    EXPECT_TRUE(withPicture->picture);
    // 40 × 20 points centred at (1000, 500), each step truncated.
    EXPECT_EQ(withPicture->pictureRect, (RectI{929, 464, 1070, 535}));
    // Ties the written-out numbers to the function, so the two cannot drift apart unnoticed.
    EXPECT_EQ(withPicture->pictureRect, WorksheetPictureRect(1000, 500, 40, 20));

    // The switch is the one setting changed between the two prints, so differences in the requests
    // come from it.
    wc->setBackgroundOn(false);
    const auto withoutPicture = print(hidden);
    ASSERT_TRUE(withoutPicture);
    EXPECT_FALSE(withoutPicture->picture);
    EXPECT_EQ(withoutPicture->pictureRect, (RectI{1000, 500, 1000, 500}));

    // The shown picture adds to the images the worksheet has without it.
    if (QorTest::HaveTool("pdfimages")) {
        const auto shownList = QorTest::RunCommand("pdfimages -list '" + shown + "'").output;
        const auto hiddenList = QorTest::RunCommand("pdfimages -list '" + hidden + "'").output;
        // Compares the number of lines in the two listings. Heading lines appear in both and
        // cancel out, which leaves the difference in images.
        EXPECT_GT(std::count(shownList.begin(), shownList.end(), '\n'),
                  std::count(hiddenList.begin(), hiddenList.end(), '\n'))
            << shownList << hiddenList;
    }
}
