// The stitch editor driven as a user drives it: the sample opened from the command line
// and shown over fabric and hoop, saved and read back through the engine; a machine file
// opened untitled and saved as a Qh4 container in My Designs; a container holding
// lettering answered No, then Yes; Open Recent; files that do not open; a stitch moved
// from the stitch coordinates window, undone and redone from the Edit menu, and saved;
// the design commands switching the active design.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Panels/StitchCoordinates.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Apps/Modify/View/View.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "SkeinhubUI1/Core/ProgramHelp.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StEdCommon/Application/OpenDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <sys/stat.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace Modify;

namespace {

namespace fs = std::filesystem;

// Reads the file through the engine, apart from the open document, so a test compares what is on
// disk with what it expects and not with the window's memory. A file that does not read is
// reported in the result's failed flag, which callers check before they use the designs.
StitchEditing::OpenResult ReadBack(const std::string& path)
{
    return StitchEditing::OpenZudizoRuzodeDesignFromFile(fs::path(path).wstring(), {});
}

// The colour is packed with red in the lowest byte, as the background check in the first test
// builds it. The tolerance is passed through to the shared helper.
bool ShowsColour(const Window& window, uint32_t rgb, int tolerance)
{
    return Modify::Testing::WindowShowsColour(window, rgb, tolerance);
}

// Adds nothing to the shared fixture but a name of its own for these tests. They launch the
// program with or without paths, act through menu items and the document controller, and prepare
// answers for modal panels beforehand, because a modal call does not return until it is answered.
// The results are then checked in the documents, in the window's pixels and in the files written.
class ModifyScenarioTest : public Modify::Testing::ModifyTest {};

} // namespace

TEST_F(ModifyScenarioTest, TheSampleOpensShowsItsThreadsInTheHoopAndSavesBack)
{
    const std::string flower = Flower();
    Launch({flower});
    // A path on the command line takes the place of the untitled document that a launch without
    // files makes.
    ASSERT_EQ(Docs().size(), 1u);
    auto doc = Doc();
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title(), "Flower");
    EXPECT_EQ(doc->FileType(), kQh4DocumentType);
    EXPECT_FALSE(doc->IsDocumentEdited());
    ASSERT_FALSE(doc->designList().designs.empty());
    // The last design in the file starts as the active one: with two designs, index 1. The list is
    // asserted not empty first, because size() - 1 on an empty list would wrap to a huge number.
    EXPECT_EQ(doc->designList().activeDesign, doc->designList().designs.size() - 1);
    ASSERT_TRUE(doc->hoopId());
    EXPECT_TRUE(doc->designIsEditable());

    // The view fits the hoop and its margin.
    auto view = doc->mainView();
    ASSERT_TRUE(view);
    const auto hoop = doc->hoopId()->hoopSize();
    EXPECT_DOUBLE_EQ(view->DocumentSize().width, hoop.width + kDocumentSizeMargin);

    // Flat drawing shows each thread colour as it is.
    doc->setDrawMode(kDrawModeFlat);
    // Draws at once, so the pixel checks below see the new draw mode and not the picture made
    // before it.
    window->Display();
    const auto& design = *doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    for (size_t i = 0; i < design.GetColourCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ShowsColour(*window, design.GetColour(i).colours.front().rgb, 24));
    }
    // The background colour shows round the hoop.
    const auto bg = QORConfigureSettingsBase::kDefaultBackground;
    // The components run from 0 to 1 and become bytes by adding 0.5 before the cut, so 0.5 gives
    // 128. Red goes into the low byte, green into the next and blue into the third.
    EXPECT_TRUE(ShowsColour(*window, uint32_t(bg.red * 255 + 0.5) | uint32_t(bg.green * 255 + 0.5) << 8 | uint32_t(bg.blue * 255 + 0.5) << 16, 40));

    // Save writes the container back: stitches, threads and hoop as they were.
    const auto opened = ReadBack(flower);
    // The document opened unedited, so it is marked as changed by hand; otherwise the check after
    // the save would pass even if saving never cleared the mark. The engine's reading of the file
    // was taken just before, because the save writes over the same path.
    doc->UpdateChangeCount(DocumentChange::Done);
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->IsDocumentEdited());
    const auto saved = ReadBack(flower);
    ASSERT_FALSE(saved.failed);
    // Asserted and not just expected, because the loop uses one index for both lists.
    ASSERT_EQ(saved.designs.size(), opened.designs.size());
    for (size_t i = 0; i < saved.designs.size(); ++i) {
        const auto& a = *opened.designs[i].design;
        const auto& b = *saved.designs[i].design;
        EXPECT_EQ(a.GetStitchCount(), b.GetStitchCount());
        ASSERT_EQ(a.GetColourCount(), b.GetColourCount());
        for (size_t c = 0; c < a.GetColourCount(); ++c)
            EXPECT_EQ(a.GetColour(c).colours, b.GetColour(c).colours);
    }
    // The document's hoop: the file's, or the default hoop it opened in.
    ASSERT_TRUE(saved.hoop);
    // A file without a hoop has nothing to compare with. The save then stores the hoop the
    // document opened in, which the last check covers in both cases.
    if (opened.hoop) {
        EXPECT_EQ(*saved.hoop, *opened.hoop);
    }
    EXPECT_EQ(saved.hoop->ID, doc->hoopId()->hoopId());
}

TEST_F(ModifyScenarioTest, AMachineFileOpensUntitledAndSavesAsQh4InMyDesigns)
{
    const std::string flower = Flower();
    const std::string dst = Temp("Rose.dst");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(dst, Services::Testing::Blocks(2)));
    // Documents come in the order of the paths, so Doc(1) is the machine file.
    Launch({flower, dst});
    ASSERT_EQ(Docs().size(), 2u);
    auto imported = Doc(1);
    // Without a file of its own, the document cannot save over the .dst; Save has to ask for a
    // name.
    EXPECT_FALSE(imported->HasFile());
    EXPECT_EQ(imported->DisplayName(), "Rose");
    EXPECT_EQ(imported->FileType(), kQh4DocumentType);
    EXPECT_EQ(imported->WindowForSheet()->Title(), "Rose");

    auto file = Application::Shared()->MainMenu()->ItemWithTitle("File")->Submenu();
    auto recent = file->ItemWithTitle("Open Recent")->Submenu();
    // The submenu is filled on request, so it is updated here before its items are read. They
    // carry file names with their extensions, and the machine file is listed although its document
    // is untitled.
    AppKit::DocumentController::Shared()->UpdateOpenRecentMenu(*recent);
    std::vector<std::string> titles;
    for (const auto& item : recent->Items())
        titles.push_back(item->Title());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Flower.qh4"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Rose.dst"), titles.end());

    // Taken before the save and compared after it, to show that writing the Qh4 container leaves
    // the imported file as it was.
    const auto dstBytes = Services::Testing::ReadBytes(dst);
    // Two documents are open and Save acts on the one in front.
    imported->WindowForSheet()->MakeKeyAndOrderFront();
    std::string folder;
    std::vector<std::string> allowed;
    const std::string target = Home("/Skeinhub/My Designs/Rose.qh4");
    // Plays the user in the save panel. It notes the folder and the file types the panel offers
    // before it sets the chosen path, so the checks below see the program's own proposal.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        folder = r.panel->DirectoryURL();
        allowed = r.panel->AllowedFileTypes();
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(target).AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    EXPECT_EQ(folder, Home("/Skeinhub/My Designs/"));
    EXPECT_EQ(allowed, std::vector<std::string>{"qh4"});
    const auto saved = ReadBack(target);
    ASSERT_FALSE(saved.failed);
    EXPECT_EQ(saved.designs.size(), 1u);
    EXPECT_EQ(Services::Testing::ReadBytes(dst), dstBytes);
    // The title is still the name without its extension, now that the document has a file.
    EXPECT_EQ(imported->WindowForSheet()->Title(), "Rose");
}

TEST_F(ModifyScenarioTest, LetteringAsksOnceAndNoLeavesNoWindow)
{
    Qh4::EmbIO::RegisterExtraChunks();
    // Builds a new design with its own lettering on each call, so the two designs in the container
    // share no objects.
    auto lettered = [] {
        auto d = Services::Testing::Blocks(2);
        auto l = std::make_shared<Qh4::RecreationParams::CEmbLetteringParam>();
        l->Text = "Abc";
        d->SetRecreationParams(l);
        return d;
    };
    const std::string path = Temp("Name.qh4");
    // Two lettered designs in one file, so that a question asked for each design would be counted
    // twice below.
    ASSERT_TRUE(Services::Testing::WriteQh4(path, {lettered(), lettered()}));
    Launch({});
    // Counts the launch's untitled document too, so the checks compare with this number and not
    // with zero.
    const size_t before = Docs().size();
    // The second button is No and the first is Yes. No goes first and must leave the count of
    // documents unchanged, so the Yes round starts from the same state.
    for (const long answer : {kAlertSecondButtonReturn, kAlertFirstButtonReturn}) {
        SCOPED_TRACE(answer);
        std::vector<std::string> asked;
        // Gives this round's answer to the lettering question and the first button to anything
        // else. A request can be a panel without an alert, so the pointer is tested before it is
        // read. The handler refers to this round's list, so its answers have to be used up before
        // the round ends.
        auto respond = [&](ModalRequest& r) {
            if (r.alert)
                asked.push_back(r.alert->MessageText());
            return r.alert && r.alert->MessageText().starts_with("This design contains") ? answer : kAlertFirstButtonReturn;
        };
        // One prepared answer serves one modal request. Yes meets a single alert; No meets the
        // question and then the failure message, which is why a second answer is added below.
        harness.AnswerModal(respond);
        // No fails the open, which says so.
        if (answer == kAlertSecondButtonReturn)
            harness.AnswerModal(respond);
        AppKit::DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(path), true);
        harness.RunUntilIdle();
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(asked.front().starts_with("This design contains design information that would be fixed"));
        // One question for the file, however many of its designs hold lettering. The failure
        // message begins with other words and is not counted.
        EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const std::string& t) { return t.starts_with("This design"); }), 1);
        if (answer == kAlertSecondButtonReturn) {
            EXPECT_EQ(Docs().size(), before);
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_NE(asked.back().find("could not be opened"), std::string::npos);
            continue;
        }
        ASSERT_EQ(Docs().size(), before + 1);
        // After Yes the designs stay as plain stitches: their recreation parameters, which held
        // the lettering, are gone.
        for (const auto& entry : Docs().back()->designList().designs)
            EXPECT_EQ(entry->zudizoRuzodeDesign->subDesign->GetRecreationParams(), nullptr);
        // Brings the count back to its starting value, which the check with the setting off relies
        // on.
        Docs().back()->Close();
        harness.RunUntilIdle();
    }
    // With the setting off it opens without a question.
    SharedData::configureSettings().SetNumberForKey("warnDesignsWillBeFixed", Foundation::Value(false));
    AppKit::DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(path), true);
    harness.RunUntilIdle();
    EXPECT_EQ(Docs().size(), before + 1);
    // The setting is shared, so it is put back for whatever runs next.
    SharedData::configureSettings().SetNumberForKey("warnDesignsWillBeFixed", Foundation::Value(true));
}

TEST_F(ModifyScenarioTest, FilesThatDoNotOpenSayWhyAndLeaveNoWindow)
{
    Launch({});
    const size_t before = Docs().size();
    // The bytes of a real design, cut in half below. That file starts like a good container and
    // ends early, so the reader fails inside the data and not at its beginning.
    const auto flowerBytes = Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN);
    const std::string pes = Temp("real.pes");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(pes, Services::Testing::Blocks(1)));
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // An empty file, a single byte, a container cut short, another format under the wrong
    // extension and an empty machine file. The .pes is a well-formed file, so its case shows that
    // a name ending in .qh4 is not enough.
    std::vector<Case> cases = {
        {"empty.qh4", {}},
        {"one.qh4", {0x51}},
        {"half.qh4", std::vector<uint8_t>(flowerBytes.begin(), flowerBytes.begin() + flowerBytes.size() / 2)},
        {"pes.qh4", Services::Testing::ReadBytes(pes)},
        {"empty.dst", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        Services::Testing::WriteBytes(path, c.bytes);
        std::string said;
        // Keeps what the alert said, message and detail together. The text starts empty for each
        // file, so an open that fails in silence is caught by the last check in the loop.
        harness.AnswerModal([&](ModalRequest& r) {
            if (r.alert)
                said = r.alert->MessageText() + " " + r.alert->InformativeText();
            return kAlertFirstButtonReturn;
        });
        AppKit::DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(path), true);
        harness.RunUntilIdle();
        EXPECT_EQ(Docs().size(), before);
        EXPECT_FALSE(said.empty());
    }
    // No regular file: a folder and a FIFO, which is never waited on; a name that is no UTF-8.
    const std::string folder = Temp("folder.qh4"), fifo = Temp("pipe.qh4"), odd = Temp("\xff\xfe.qh4");
    fs::create_directory(folder);
    // Opening a FIFO for reading normally blocks until something opens it for writing. Nothing
    // does here, so a plain open would hang the test instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, yet a Linux file system accepts them in a
    // name. The path has to survive the trip through a URL or at least end in a message.
    Services::Testing::WriteBytes(odd, {0x51, 0x48});
    for (const std::string& path : {folder, fifo, odd}) {
        std::string said;
        harness.AnswerModal([&](ModalRequest& r) {
            if (r.alert)
                said = r.alert->MessageText();
            return kAlertFirstButtonReturn;
        });
        AppKit::DocumentController::Shared()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(path), true);
        harness.RunUntilIdle();
        EXPECT_EQ(Docs().size(), before);
        EXPECT_FALSE(said.empty());
    }
}

TEST_F(ModifyScenarioTest, FileNewOpensAnUntitledDocumentInTheDefaultHoopAndHelpShowsAbout)
{
    Launch({});
    ASSERT_EQ(Docs().size(), 1u); // the launch's untitled document
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    harness.RunUntilIdle();
    // The new document is added beside the launch's untitled one, at the end of the list, and does
    // not replace it.
    ASSERT_EQ(Docs().size(), 2u);
    auto doc = Docs().back();
    EXPECT_FALSE(doc->HasFile());
    EXPECT_FALSE(doc->IsDocumentEdited());
    const auto hoop = SharedData::configureSettings().defaultHoop();
    // Both are checked here because both are dereferenced in the comparison below.
    ASSERT_TRUE(hoop && doc->hoopId());
    // Compares the hoops by value, since the document may hold its own object for the same hoop.
    EXPECT_TRUE(doc->hoopId()->isEqual(hoop.get()));
    ASSERT_TRUE(harness.ChooseMenuItem("Help/About Lumarin Modify"));
    harness.RunUntilIdle();
    ASSERT_TRUE(Application::Shared()->AboutPanel());
    EXPECT_TRUE(Application::Shared()->AboutPanel()->IsVisible());
}

namespace {

// Stitch numbers start at 1 while the design's indices start at 0, so number 5 is GetStitchAt(4).
// The search goes by number and does not assume that row and number match. No such row gives null,
// and the test asserts that stitch 5 has one before it reads through the result.
std::shared_ptr<Stitch> RowOfStitch(const StitchCoordinates& sc, uint32_t number)
{
    for (const auto& row : sc.stitches())
        if (row->index() == number)
            return row;
    return nullptr;
}

// The same search, giving the position that the table calls need. UINT64_MAX means no such row and
// lies outside any real table. Callers look it up again for each edit, so rows rebuilt by the
// previous edit do no harm.
uint64_t RowIndexOf(const StitchCoordinates& sc, uint32_t number)
{
    for (uint64_t i = 0; i < sc.stitches().size(); ++i)
        if (sc.stitches()[i]->index() == number)
            return i;
    return UINT64_MAX;
}

// Undo and Redo carry the name of the step in their titles, and menu items are chosen by title.
// The menu has to be updated after a change and before the choice, or the new title is not there
// to be found.
void RefreshMenu(const char* title)
{
    AppKit::Application::Shared()->MainMenu()->ItemAtPath(title)->Submenu()->Update();
}

// Table positions counted from zero; a column added in front of them would shift both.
constexpr uint64_t kXColumn = 2, kYColumn = 3;

} // namespace

TEST_F(ModifyScenarioTest, StitchCoordinatesMoveAStitchUndoRedoRelativeAndSaveBack)
{
    // The typed texts below are made with the metric formatter, so the window has to read them as
    // millimetres.
    SharedData::configureSettings().SetIsMetric(Value(true));
    const std::string flower = Flower();
    Launch({flower});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    auto window = doc->WindowForSheet();
    doc->setDrawMode(kDrawModeFlat);
    window->Display();
    // A copy of the pixels, to be compared after the edit has been drawn.
    const auto pixelsBefore = window->BackingStore();
    // Serves the first edit only. After undo and redo the test fetches the design from the list
    // again, so its checks hold even if those steps put another design object in place.
    auto& sub = *doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    // Copies of both points, taken before anything moves them: stitch 5 is what Undo must restore,
    // and stitch 4 is where the relative edit must end.
    const auto stitch4 = sub.GetStitchAt(3).pt, stitch5 = sub.GetStitchAt(4).pt;

    ASSERT_TRUE(harness.ChooseMenuItem("Window/Stitch Coordinates"));
    auto sc = delegate->stitchCoordinates();
    ASSERT_TRUE(sc);
    auto table = sc->table();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->NumberOfRows(), sc->stitches().size());
    ASSERT_TRUE(RowOfStitch(*sc, 5));

    // A new X for stitch 5, 30 mm to the right: the stitch, the view and the table follow.
    const float newX = float(stitch5.x) / 10.0f + 30.0f;
    // Stitch points are in tenths of a millimetre and the table shows millimetres. A stitch at x =
    // 120 shows as 12; 30 more makes 42, which must come back as 420, the old x plus 300.
    const std::string typed = QorMeasurementGetValueString(newX, QorMakeHiFormatter(true), false);
    // Enters the text by the table's path for user edits, so parsing, the change to the design and
    // the undo step are all exercised.
    ASSERT_TRUE(table->SetObjectValueFromUserAt(Value(typed), kXColumn, RowIndexOf(*sc, 5)));
    harness.RunUntilIdle();
    EXPECT_EQ(sub.GetStitchAt(4).pt, (CommonTypes::PointI{stitch5.x + 300, stitch5.y}));
    // The row object and the table's cell are checked apart, because the cell could still show old
    // text after the row has changed.
    EXPECT_EQ(RowOfStitch(*sc, 5)->xCoordinate(), typed);
    EXPECT_EQ(table->ObjectValueAt(kXColumn, RowIndexOf(*sc, 5)), Value(typed));
    window->Display();
    EXPECT_NE(window->BackingStore(), pixelsBefore);

    // Undo and redo from the Edit menu by the step's name.
    RefreshMenu("Edit");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Edit Stitch"));
    EXPECT_EQ(doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign->GetStitchAt(4).pt, stitch5);
    EXPECT_EQ(RowOfStitch(*sc, 5)->xCoordinate(),
              QorMeasurementGetValueString(float(stitch5.x) / 10.0f, QorMakeHiFormatter(true), false));
    // The undo has just changed the titles, so the menu is updated again before Redo is looked up.
    RefreshMenu("Edit");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo Edit Stitch"));
    EXPECT_EQ(doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign->GetStitchAt(4).pt,
              (CommonTypes::PointI{stitch5.x + 300, stitch5.y}));

    // Relative: 0 and 0 put stitch 5 onto stitch 4.
    auto absolute = harness.ViewWithIdentifier(*sc->GetWindow(), "stitch-coordinates-absolute");
    // Switches the table from absolute positions to offsets from the stitch before.
    harness.Click(absolute);
    EXPECT_FALSE(sc->absolutePoints());
    const auto zero = QorMeasurementGetValueString(0.0f, QorMakeHiFormatter(true), false);
    // Shows that the offset is not zero yet, so the zeros typed next have something to change.
    EXPECT_NE(RowOfStitch(*sc, 5)->xCoordinate(), zero);
    // In relative mode the typed number is added to the previous stitch, so zero in X and then in
    // Y moves stitch 5 exactly onto stitch 4. They are two separate edits, and the row is looked
    // up again for the second.
    ASSERT_TRUE(table->SetObjectValueFromUserAt(Value(zero), kXColumn, RowIndexOf(*sc, 5)));
    harness.RunUntilIdle();
    ASSERT_TRUE(table->SetObjectValueFromUserAt(Value(zero), kYColumn, RowIndexOf(*sc, 5)));
    harness.RunUntilIdle();
    const auto& edited = *doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    EXPECT_EQ(edited.GetStitchAt(4).pt, stitch4);
    EXPECT_EQ(RowOfStitch(*sc, 5)->xCoordinate(), zero);

    // Saved and read back through the engine: the stitches where they were typed.
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    const auto saved = ReadBack(flower);
    ASSERT_FALSE(saved.failed);
    // The last design in the file is the one that was edited, because the last design is active
    // when a file opens.
    const auto& back = *saved.designs.back().design;
    // The counts must match before the loop reads both designs by the same index.
    ASSERT_EQ(back.GetStitchCount(), edited.GetStitchCount());
    for (unsigned i = 0; i < back.GetStitchCount(); ++i)
        ASSERT_EQ(back.GetStitchAt(i).pt, edited.GetStitchAt(i).pt) << i;
    EXPECT_EQ(back.GetStitchAt(4).pt, stitch4);

    // Closing the window empties the table.
    sc->GetWindow()->PerformClose();
    harness.RunUntilIdle();
    // The test still holds the controller after the window has closed, so it can see that the rows
    // were dropped.
    EXPECT_TRUE(sc->stitches().empty());
}

TEST_F(ModifyScenarioTest, DisplayNextDesignSwitchesTheDesignAndTheTableFollows)
{
    const std::string path = Temp("Two.qh4");
    // Two blocks and three blocks give different stitch counts, so the number of rows tells which
    // design the table is showing.
    ASSERT_TRUE(Services::Testing::WriteQh4(path, {Services::Testing::Blocks(2), Services::Testing::Blocks(3, {0, 0})}));
    Launch({path});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->designList().designs.size(), 2u);
    ASSERT_EQ(doc->designList().activeDesign, 1u);
    ASSERT_TRUE(harness.ChooseMenuItem("Window/Stitch Coordinates"));
    auto sc = delegate->stitchCoordinates();
    const size_t rowsOfSecond = sc->stitches().size();
    EXPECT_EQ(rowsOfSecond, doc->designList().designs[1]->zudizoRuzodeDesign->subDesign->GetStitchCount());

    // The document window is the main window and takes the design commands.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Display Next Design"));
    // The file opens on index 1. Next leads to index 0 and Previous back to 1, and after each the
    // open table must hold the rows of the design now active.
    EXPECT_EQ(doc->designList().activeDesign, 0u);
    EXPECT_EQ(sc->stitches().size(), doc->designList().designs[0]->zudizoRuzodeDesign->subDesign->GetStitchCount());
    EXPECT_NE(sc->stitches().size(), rowsOfSecond);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Display Previous Design"));
    EXPECT_EQ(doc->designList().activeDesign, 1u);
    EXPECT_EQ(sc->stitches().size(), rowsOfSecond);
}

TEST_F(ModifyScenarioTest, HelpMenuOpensTheStitchEditorsPagesAndAboutShowsTheBuildWithOption)
{
    Launch({Flower()});
    std::vector<std::string> opened, downloads;
    Services::HelpEnvironment environment;
    // Records each address asked for and answers with a table of one entry, so no network is used
    // and the downloads can be counted.
    environment.download = [&downloads](const std::string& url) {
        downloads.push_back(url);
        Skeinhub::UrlRequestResult<std::string> r;
        r.httpStatus = 200;
        r.value = "KeyboardShortcuts, 77\n";
        return r;
    };
    environment.open = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // Captured by reference and empty at first, so the built-in addresses apply. An entry added
    // later takes effect without setting the environment again.
    std::map<std::string, std::string> preferences;
    environment.preference = [&preferences](const std::string& key) -> std::optional<std::string> {
        const auto found = preferences.find(key);
        return found == preferences.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    environment.genericHelpLogging = []() -> std::optional<long long> { return std::nullopt; };
    delegate->help().SetEnvironment(environment);
    const std::string base = Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Modify);
    // The base address ends in a slash, which the expected addresses below rely on when they
    // append a page name directly.
    EXPECT_EQ(base.substr(base.size() - std::string("ZudizoRuzode/").size()), "ZudizoRuzode/");

    // Set before the FAQ item is chosen, because its address carries the name and the version,
    // with the spaces written as %20.
    Foundation::SetProgramInformation(Foundation::kProgramNameKey, "Lumarin Modify");
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "0.1 beta");
    for (const char* item : {"Help/Keyboard Shortcuts", "Help/Lumarin Modify Help", "Help/Learning Center", "Help/FAQs"})
        ASSERT_TRUE(harness.ChooseMenuItem(item)) << item;
    // Four items must open four addresses, in the order chosen, before they are read by index.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], base + "index.html#rhmapid=77");
    EXPECT_EQ(opened[1], base);
    EXPECT_EQ(opened[2], base + "LearningCenter/");
    EXPECT_EQ(opened[3], base + "FAQ/?App=Lumarin%20Modify&Version=0.1%20beta");
    // A single download for four items: the keyboard shortcuts page needs its number, 77, from the
    // table, while the other three addresses are built without one.
    EXPECT_EQ(downloads, (std::vector<std::string>{base + "lookups.csv"}));
    // The learning centre's address can be changed in the program's defaults.
    preferences[Services::kLearningCenterUrlDefaultsKey] = "http://example.invalid/lc/";
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Learning Center"));
    EXPECT_EQ(opened.back(), "http://example.invalid/lc/");

    // About: Option shows the verbose build text without its quotes; "" and "0" do not.
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "0.1.0");
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, "7");
    struct Case {
        const char* verbose;
        bool option;
        const char* shown;
    };
    // With Option, build "42" of today loses its quotes and is shown in the brackets. Without
    // Option, or with a verbose text that counts as none, the plain build number 7 stands there.
    for (const Case c : {Case{"build \"42\" of today", true, "Version 0.1.0 (build 42 of today)"},
                         Case{"build \"42\" of today", false, "Version 0.1.0 (7)"}, Case{"", true, "Version 0.1.0 (7)"},
                         Case{"0", true, "Version 0.1.0 (7)"}}) {
        SCOPED_TRACE(c.verbose);
        Foundation::SetProgramInformation(Foundation::kProgramVerboseBuildKey, c.verbose);
        // The modifier state reaches the program as a flags event ahead of the menu choice. It is
        // sent in every round, also with no flags, so that Option from one case does not last into
        // the next.
        Event e;
        e.type = EventType::FlagsChanged;
        e.modifierFlags = c.option ? uint64_t(kAlternateKeyMask) : 0;
        Application::Shared()->SendEvent(e);
        ASSERT_TRUE(harness.ChooseMenuItem("Help/About Lumarin Modify"));
        ASSERT_TRUE(Application::Shared()->LastAboutPanel());
        EXPECT_EQ(Application::Shared()->LastAboutPanel()->version, c.shown);
    }
    // Program information is shared by the whole process; clearing it keeps these names and
    // versions out of later tests.
    Foundation::ClearProgramInformation();
}

TEST_F(ModifyScenarioTest, TheFirstRunZoomsTheUntitledWindowOnceAndNeverAFiledOne)
{
    Launch({Flower()});
    auto filed = Doc();
    ASSERT_TRUE(filed && filed->WindowForSheet());
    EXPECT_FALSE(filed->WindowForSheet()->IsZoomed());
    // Starting with a file still uses up the first run flag, although the file's window was not
    // zoomed.
    EXPECT_FALSE(Application::Shared()->Defaults()->BoolForKey(kFirstTimeRunKey));

    // A later start (the flag now off) leaves an untitled window as it is.
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    auto untitled = Docs().back();
    // Called directly, as a later start would, with an untitled window present and the flag
    // already off.
    delegate->firstTimeZoom();
    EXPECT_FALSE(untitled->WindowForSheet()->IsZoomed());

    // With the flag on, the untitled window is zoomed and the flag goes off.
    Application::Shared()->Defaults()->SetObject(kFirstTimeRunKey, Value(true));
    delegate->firstTimeZoom();
    EXPECT_TRUE(untitled->WindowForSheet()->IsZoomed());
    // Both windows are open during the call, so this shows that the zoom goes by whether the
    // document has a file.
    EXPECT_FALSE(filed->WindowForSheet()->IsZoomed());
    EXPECT_FALSE(Application::Shared()->Defaults()->BoolForKey(kFirstTimeRunKey));
}

TEST_F(ModifyScenarioTest, TheStartSendsTheMainPanelCommandAndTheFolderOperationsRemember)
{
    Launch({});
    EXPECT_TRUE(ProgramDelegate::showMainPanelOnStart());
    // The launch itself has already sent the command once.
    EXPECT_EQ(delegate->mainPanelRequests(), 1);
    // With no target given, the action has to find its own way to the delegate, which counts it as
    // the second request.
    ASSERT_TRUE(Application::Shared()->SendAction(Foundation::Sel("mdfyActnMainPanel:"), nullptr, nullptr));
    EXPECT_EQ(delegate->mainPanelRequests(), 2);
    ProgramDelegate::setShowMainPanelOnStart(false);
    EXPECT_FALSE(Application::Shared()->Defaults()->BoolForKey(kShowMainPanelOnStartKey));

    // The save panel's folder is remembered; without one the suite's folders answer.
    const auto folder = [](const std::string& path) { return (fs::path(path) / "").lexically_normal(); };
    fs::create_directories(Temp("designs"));
    // The file a.qh4 does not exist; what is remembered is the folder that would hold it.
    ProgramDelegate::setURLForKey(Foundation::Url::FileUrlWithPath(Temp("designs/a.qh4")), "lastSaveDirectoryURL");
    // The helper adds a trailing separator and normalises both sides, so a folder written with or
    // without its last slash compares equal.
    EXPECT_EQ(folder(ProgramDelegate::samplesURLforKey("lastSaveDirectoryURL").path), folder(Temp("designs")));
    // Nothing was stored under this key, so the answer is the suite's own folder, which differs
    // between the samples and the designs call.
    EXPECT_EQ(folder(ProgramDelegate::samplesURLforKey("lastInsertDirectoryURL").path), folder(Home("/Skeinhub")));
    EXPECT_EQ(folder(ProgramDelegate::myDesignsURLforKey("lastInsertDirectoryURL").path), folder(Home("/Skeinhub/My Designs")));
    // The test does not create this folder itself, so the program must have made it by now.
    EXPECT_TRUE(fs::is_directory(Home("/Skeinhub/My Designs")));
}
