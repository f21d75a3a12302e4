// The manager of the user's fills: pictures imported within 120 to 700 pixels and refused
// otherwise, the first fill selected after an import, deletes confirmed with OK that keep
// the later fills' numbers, export as PNG named by the number, a missing database, the
// completion's changed flag, and the application-modal run checked with ImageMagick,
// pngcheck and identify.
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector_ManageMyFills.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Databases/UserFills.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

constexpr const char* kLoadFailed = "Import failed - cannot load picture - %s.";
constexpr const char* kSizeRefused =
    "Import failed - cannot load picture - %s.\nThe width and height must be between 120 to 700 pixels.";

// Puts the file name in place of the first %s. The format must contain one, as replace throws when
// find has found nothing.
std::string Message(const char* format, const std::string& name)
{
    std::string s = format;
    return s.replace(s.find("%s"), 2, name);
}

// A PNG of a black square on white, written with our own encoder.
void WritePicture(const std::string& path, int32_t width, int32_t height)
{
    // Eight bits for each of four interleaved samples, the last being alpha. The row length is
    // left at 0 for the representation to choose.
    auto rep = Graphics::BitmapImageRep::Create(width, height, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB,
                                                0, 0, 0);
    ASSERT_TRUE(rep);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Rows are stepped with BytesPerRow and not width * 4, since rows may be padded.
            uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 4;
            // Only the quarter nearest the origin is black; all pixels are opaque.
            const uint8_t v = x < width / 2 && y < height / 2 ? 0 : 255;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Gives each test its own database file in a scratch folder. The manager reaches the fills through
// static state, so that state has to be dropped whenever the setting changes, or one test would go
// on using the fills of another.
class ManageMyFills : public Headless::HeadlessTest {
protected:
    QorTest::ScratchFolder folder;
    std::shared_ptr<Window> parent;

    // The path is installed before the parent window is made and before any manager exists, so the
    // first access to the fills opens the new file.
    ManageMyFills()
    {
        QorTest::InstallSettings({{"UserFillsDb", folder.wpath("fills.sqlite")}});
        FillPatternSelector_ManageMyFills::forgetUserFills();
        parent = Foundation::Make<Window>(Foundation::MakeRect(50, 50, 700, 500));
        parent->MakeKeyAndOrderFront();
    }
    // Members are destroyed after this body, so the database is let go while its folder still
    // exists.
    ~ManageMyFills() override
    {
        FillPatternSelector_ManageMyFills::forgetUserFills();
        QorTest::InstallSettings({});
    }

    // Runs the manager as a sheet on the parent, starting at the first user fill and listing the
    // numbers that the catalogue returns. The sheet's own completion does nothing here, as these
    // tests read the manager directly.
    std::shared_ptr<FillPatternSelector_ManageMyFills> Open()
    {
        auto m = Foundation::Make<FillPatternSelector_ManageMyFills>();
        m->setFillPattern(FillPatternSelector::kFirstUserFill);
        m->fnUserGetter = ShapeListObjects::FillPatternCatalogue::GetUserFillNumbers;
        parent->BeginSheet(m->GetWindow(), [](long) {});
        harness.RunUntilIdle();
        return m;
    }
    // The next alert: its message is kept, and it is answered with the button.
    void ExpectAlert(std::string& message, long code = 1000)
    {
        // The answer has to be queued before the action that raises the alert, since the alert
        // waits for it inside that call. The message is captured by reference and must outlive the
        // answer. Code 1000 is the first button and 1001 the second.
        harness.AnswerModal([&message, code](ModalRequest& r) {
            message = r.alert ? r.alert->MessageText() : "(no alert)";
            return code;
        });
    }
    // Each call overwrites the same in.png, so a fill already imported must not depend on the file
    // any more.
    void Import(FillPatternSelector_ManageMyFills& m, int32_t width, int32_t height)
    {
        const std::string path = folder.path("in.png");
        WritePicture(path, width, height);
        m.fspImportFromURL(path);
        harness.RunUntilIdle();
    }
    // Joins the pages of all categories into one list in display order, so tests can compare fill
    // numbers without knowing how they are split into rows.
    static std::vector<int32_t> Shown(const FillPatternSelector_ManageMyFills& m)
    {
        std::vector<int32_t> out;
        for (const auto& record : m.categories())
            for (int32_t n : FillPatternSelector::PageValues(record))
                out.push_back(n);
        return out;
    }
};

TEST_F(ManageMyFills, PicturesAreTakenWithSidesFrom120To700)
{
    std::ofstream(folder.path("notes.png")) << "not a picture";
    WritePicture(folder.path("whole.png"), 200, 200);
    {
        std::ifstream in(folder.path("whole.png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Half of a valid PNG begins like a picture but has lost the rest of its data. It must be
        // refused as unreadable, not judged by its size.
        std::ofstream(folder.path("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // Both limits are inclusive: 120 and 700 are taken, 119 and 701 refused. One bad side is
    // enough, and files that cannot be read get the other message, which does not mention sizes.
    const struct {
        const char* name;
        int32_t width, height; // 0: the file is there already
        const char* refusal;   // null: taken
    } cases[] = {
        {"tall.png", 120, 700, nullptr},    {"wide.png", 700, 120, nullptr},  {"narrow.png", 119, 300, kSizeRefused},
        {"high.png", 300, 701, kSizeRefused}, {"large.png", 1500, 300, kSizeRefused}, {"notes.png", 0, 0, kLoadFailed},
        {"cut.png", 0, 0, kLoadFailed},      {"missing.png", 0, 0, kLoadFailed},
    };
    auto m = Open();
    int32_t fills = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path(c.name);
        if (c.width)
            WritePicture(path, c.width, c.height);
        std::string message;
        // An answer is queued only for the cases that should be refused. The check at the end that
        // none are left proves that each of those alerts really appeared.
        if (c.refusal)
            ExpectAlert(message);
        // The count is compared with its value just before, so a refused picture must leave it
        // alone and a taken one must raise it by exactly one.
        const int32_t before = m->modifyCount();
        m->fspImportFromURL(path);
        harness.RunUntilIdle();
        fills += c.refusal ? 0 : 1;
        EXPECT_EQ(message, c.refusal ? Message(c.refusal, c.name) : "");
        EXPECT_EQ(m->modifyCount(), before + (c.refusal ? 0 : 1));
        EXPECT_EQ(m->countOfMyFills(), fills);
    }
    // The rows are read through a separate database object, which checks what was stored and not
    // what the manager remembers. Two pictures were taken, and the first row must be the 120 by
    // 700 one.
    QorSoftware::Data::CUserFills db;
    ASSERT_TRUE(db.TryOpen(true));
    const auto rows = db.EnumerateUserFills();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Width, 120);
    EXPECT_EQ(rows[0].Height, 700);
    EXPECT_TRUE(QorSoftware::Data::GetBitmap(rows[1]));
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(ManageMyFills, DeletesAskFirstAndKeepTheLaterNumbers)
{
    auto m = Open();
    for (int k = 0; k < 5; ++k)
        Import(*m, 150, 150);
    ASSERT_EQ(Shown(*m), (std::vector<int32_t>{501, 502, 503, 504, 505}));
    // After an import the first fill is selected.
    EXPECT_EQ(m->selectedPattern(), 501);
    // Taken after the imports, so only the deletes below are counted.
    const int32_t changes = m->modifyCount();

    std::string message;
    // The second button cancels: the question is asked, but the five fills and the change count
    // stay as they were.
    ExpectAlert(message, 1001); // Cancel
    m->jumpToFillPattern(502);
    m->fpsDelete(nullptr);
    EXPECT_EQ(message, "Are you sure you want to delete the selected pattern?\nThis action cannot be undone.");
    EXPECT_EQ(Shown(*m).size(), 5u);
    EXPECT_EQ(m->modifyCount(), changes);

    // OK: 502 goes, 503 keeps its number and is selected.
    ExpectAlert(message);
    // There is no new jump here, since the cancelled delete left 502 selected. Once it is gone,
    // the selection moves to the fill that took its place, and the numbers after it do not close
    // the gap.
    m->fpsDelete(nullptr);
    EXPECT_EQ(Shown(*m), (std::vector<int32_t>{501, 503, 504, 505}));
    EXPECT_EQ(m->selectedPattern(), 503);
    EXPECT_EQ(m->modifyCount(), changes + 1);

    // The last goes with the empty row before it only when that is the end: the new last is selected.
    ExpectAlert(message);
    m->jumpToFillPattern(505);
    // Nothing follows 505, so the selection falls back to the one before it.
    m->fpsDelete(nullptr);
    EXPECT_EQ(Shown(*m), (std::vector<int32_t>{501, 503, 504}));
    EXPECT_EQ(m->selectedPattern(), 504);

    // Empties the list to reach the state with no selection. The category is then nil and both
    // delete and export must be disabled.
    for (int32_t n : {501, 503, 504}) {
        ExpectAlert(message);
        m->jumpToFillPattern(n);
        m->fpsDelete(nullptr);
    }
    EXPECT_TRUE(Shown(*m).empty());
    EXPECT_TRUE(m->selectedCategory().IsNil());
    EXPECT_FALSE(m->canDeleteMyFill());
    EXPECT_FALSE(m->canExportMyFill());
    // The last check reads the stored rows, so fills that were merely hidden from the list would
    // be found.
    QorSoftware::Data::CUserFills db;
    ASSERT_TRUE(db.TryOpen(true));
    EXPECT_TRUE(db.EnumerateUserFills().empty());
}

TEST_F(ManageMyFills, ExportWritesAPngNamedByTheNumber)
{
    auto m = Open();
    Import(*m, 160, 130);
    // The two pictures differ in size, so the size of the exported file shows which fill was
    // written.
    Import(*m, 240, 180);
    m->jumpToFillPattern(502);
    ASSERT_TRUE(m->canExportMyFill());
    const std::string target = folder.path("502.png");
    // The panel's settings can only be checked while it is running, so the checks are made inside
    // the answer. Returning 1 accepts the panel with the chosen path.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.panel->NameFieldStringValue(), "502");
        EXPECT_EQ(r.panel->AllowedFileTypes(), std::vector<std::string>{"png"});
        EXPECT_FALSE(r.panel->AllowsOtherFileTypes());
        r.panel->SetURLs({target});
        return 1L;
    });
    m->fpsExport(nullptr);
    harness.RunUntilIdle();
    std::ifstream in(target, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The file is decoded again, which proves that it is a readable picture and has the fill's
    // full size of 240 by 180.
    const auto rep = Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->PixelsWide(), 240);
    EXPECT_EQ(rep->PixelsHigh(), 180);

    // A folder that cannot be written: the export error after the panel.
    std::string message;
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({folder.path("no/such/folder/502.png")});
        return 1L;
    });
    // Answers are used in the order they are queued: the save panel takes the first and the error
    // alert the second.
    ExpectAlert(message);
    m->fpsExport(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(message, "Unable to Export My Fill image");
}

TEST_F(ManageMyFills, WithoutADatabaseImportsAndExportsFailAndDeletesDoNothing)
{
    auto m = Open();
    Import(*m, 150, 150);
    // One fill is listed and selected before the database goes, so what fails below fails for want
    // of the database and not for want of a selection.
    ASSERT_EQ(m->selectedPattern(), 501);
    // Dropping the static state makes the next access open the new path, whose folder does not
    // exist. The open manager still shows fill 501.
    FillPatternSelector_ManageMyFills::forgetUserFills();
    QorTest::InstallSettings({{"UserFillsDb", folder.wpath("no/such/folder/fills.sqlite")}});
    EXPECT_FALSE(FillPatternSelector_ManageMyFills::tryToGetUserFills());

    std::string message;
    ExpectAlert(message);
    // The picture itself is valid and of an allowed size, yet a missing database is reported with
    // the same message as an unreadable file.
    Import(*m, 150, 150);
    EXPECT_EQ(message, Message(kLoadFailed, "in.png"));
    ExpectAlert(message);
    m->fpsExport(nullptr); // no panel: the error at once
    EXPECT_EQ(message, "Unable to Export My Fill image");
    m->fpsDelete(nullptr); // no question asked
    // The count is still 1 from the first import, so neither the failed import nor the ignored
    // delete was counted as a change.
    EXPECT_EQ(m->modifyCount(), 1);
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(ManageMyFills, TheSheetRunTellsWhetherAnythingChanged)
{
    std::vector<bool> calls;
    // The handler is called once for each run. Closing without touching anything must report
    // false.
    QorRunManageMyFillsWithCompletionHandler(parent, [&](bool changed) { calls.push_back(changed); });
    harness.RunUntilIdle();
    auto sheet = parent->AttachedSheet();
    ASSERT_TRUE(sheet);
    harness.Click(harness.ControlWithTitle(*sheet, "Close"));
    harness.RunUntilIdle();
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_FALSE(parent->AttachedSheet());

    QorRunManageMyFillsWithCompletionHandler(parent, [&](bool changed) { calls.push_back(changed); });
    harness.RunUntilIdle();
    sheet = parent->AttachedSheet();
    ASSERT_TRUE(sheet);
    // The run function does not return the manager, so it is reached through the window controller
    // of the attached sheet.
    auto m = std::dynamic_pointer_cast<FillPatternSelector_ManageMyFills>(sheet->GetWindowController());
    ASSERT_TRUE(m);
    // One import followed by its delete leaves no fills, as at the start, but the run must still
    // report a change. The flag records that something was done, not a difference in the result.
    Import(*m, 150, 150);
    std::string message;
    ExpectAlert(message);
    m->fpsDelete(nullptr);
    harness.Click(harness.ControlWithTitle(*sheet, "Close"));
    harness.RunUntilIdle();
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

// The digitizer's menu command: no window, so the manager runs application-modal.
TEST_F(ManageMyFills, ScenarioApplicationModalImportExportDeleteAndClose)
{
    // The tools are looked for before anything is set up, so a machine without them skips the
    // scenario instead of failing halfway.
    for (const char* tool : {"convert", "pngcheck", "identify"})
        if (!QorTest::HaveTool(tool))
            GTEST_SKIP() << tool << " is not installed";
    const std::string tall = folder.path("tall.png"), narrow = folder.path("narrow.png"), out = folder.path("501.png");
    // These pictures come from ImageMagick and not from WritePicture, so the import is also tried
    // on files from another encoder. Here 120 by 700 is just allowed, and the next one, 119 wide,
    // is one pixel too narrow.
    ASSERT_TRUE(QorTest::RunCommand("convert -size 120x700 xc:white -fill black -draw 'rectangle 10,10 60,400' '" + tall +
                                    "' 2>&1")
                    .ok());
    ASSERT_TRUE(QorTest::RunCommand("convert -size 119x300 xc:white -fill black -draw 'circle 60,150 60,100' '" + narrow +
                                    "' 2>&1")
                    .ok());

    std::vector<bool> calls;
    std::string sizeMessage, deleteMessage;
    // With no parent the run blocks until the manager closes, so the whole scenario has to sit in
    // an answer queued beforehand. The answers queued inside it serve the panels and alerts that
    // the manager opens in turn.
    harness.AnswerModal([&](ModalRequest& r) {
        auto m = std::dynamic_pointer_cast<FillPatternSelector_ManageMyFills>(r.window->GetWindowController());
        EXPECT_TRUE(m && m->isRunModalForWindow);
        // Without a manager the steps below would dereference null, so the answer gives up and the
        // run can end.
        if (!m)
            return 0L;
        // Import through the open panel, answered with each file in turn.
        for (const std::string& file : {tall, narrow}) {
            // The file name is captured by value because the loop variable changes with each turn.
            // For the narrow picture the size alert comes after the panel, so its answer is queued
            // second.
            harness.AnswerModal([file](ModalRequest& p) {
                p.panel->SetURLs({file});
                return 1L;
            });
            if (file == narrow)
                ExpectAlert(sizeMessage);
            harness.Click(harness.ControlWithTitle(*r.window, "Import"));
            harness.RunUntilIdle();
        }
        Import(*m, 200, 200);
        Import(*m, 300, 150);
        // The refused picture used up no number, so tall.png is 501 and the two later imports are
        // 502 and 503.
        EXPECT_EQ(Shown(*m), (std::vector<int32_t>{501, 502, 503}));

        m->jumpToFillPattern(501);
        harness.AnswerModal([&](ModalRequest& p) {
            EXPECT_EQ(p.panel->NameFieldStringValue(), "501");
            p.panel->SetURLs({out});
            return 1L;
        });
        harness.Click(harness.ControlWithTitle(*r.window, "Export"));
        harness.RunUntilIdle();

        // The export left 501 selected, so this delete removes it. The exported file is already on
        // disk and is checked after the run.
        ExpectAlert(deleteMessage);
        harness.Click(harness.ControlWithTitle(*r.window, "Delete"));
        harness.RunUntilIdle();
        EXPECT_EQ(Shown(*m), (std::vector<int32_t>{502, 503}));
        EXPECT_EQ(m->selectedPattern(), 502);

        // The manager must close its window by the time the click returns, as the answer returns
        // straight after this and ends the scenario.
        harness.Click(harness.ControlWithTitle(*r.window, "Close"));
        EXPECT_FALSE(r.window->IsVisible());
        return 0L;
    });
    // This call returns only after the answer above has run, so everything it filled in can be
    // checked directly below.
    QorRunManageMyFillsWithCompletionHandler(nullptr, [&](bool changed) { calls.push_back(changed); });

    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(sizeMessage, Message(kSizeRefused, "narrow.png"));
    EXPECT_FALSE(deleteMessage.empty());
    const auto check = QorTest::RunCommand("pngcheck '" + out + "' 2>&1");
    EXPECT_TRUE(check.ok()) << check.output;
    const auto size = QorTest::RunCommand("identify -format '%w %h' '" + out + "' 2>&1");
    // The imported picture comes out at its original 120 by 700, so storing and exporting did not
    // scale it.
    EXPECT_EQ(size.output, "120 700");
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

} // namespace
