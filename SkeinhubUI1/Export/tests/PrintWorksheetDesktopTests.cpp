// Worksheets printed through the desktop's print dialog on Qt's offscreen platform make
// the same pages as the headless panel.
#include "SkeinhubUI1/Export/Printing/PrintWorksheetView.h"

#include "Hoops/HoopDatabase.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/Printing/PrintAccessoryVC.h"
#include "SkeinhubUI1/Export/Printing/WorksheetPrinting.h"
#include "SkeinhubUI1/Export/tests/WorksheetScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace fs = std::filesystem;

namespace {

// Upper limit for the desktop dialog to finish. The wait ends as soon as the result arrives.
constexpr double kWait = 20; // seconds

// Prints the two-design worksheet of a two-part hoop on a window of its own.
struct WorksheetJob {
    // The settings get no user defaults, so the options a run stores stay in memory and cannot
    // affect the second run.
    WorksheetJob()
        : db(QorSoftware::Hoops::MakeHoopsDb(QorTest::kHoops, "{}", "{}", "{}", [](const std::string&) { return std::string(); })),
          settings([] { return static_cast<Foundation::UserDefaults*>(nullptr); })
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 500, 300));
        window->MakeKeyAndOrderFront();
        view = Foundation::Make<PrintWorksheetView>();
        const auto hoop = QORHoopIdentifier::hoopWithIdentifier("Wide", true, db.get());
        // Two designs give page titles such as "Rose 1 of 2", which the test looks for in the
        // text.
        view->initWithDesignsCommon(
            PrintWorksheetView::preparePrintDesignsWithDesigns({QorTest::Zigzag(300), QorTest::Zigzag(400)}, {}, {}, {},
                                                               {}, {}, false),
            L"Rose", hoop.get());
        auto accessory = PrintAccessoryVC::initWithOverview();
        accessory->SetTitle("Worksheet");
        // The job keeps a pointer to the settings member, so this object must stay where it is
        // while the job is in use. The scale of 75 is the option both runs start with.
        job = WorksheetPrintJob{view, owner, accessory, {{"qorPrintingScaleDesign", Foundation::Value(75)}}, nullptr,
                                &settings};
    }
    // The completion callback writes to this object, so the scene must live until it has been
    // called.
    void Run() { RunWorksheetPrintOperation(job, window, [this](bool ok) { printed = ok; }); }

    // Declared first and therefore destroyed last, after the view and job built with its hoop.
    std::unique_ptr<QorSoftware::Hoops::IDatabase> db;
    PrintSettings settings;
    std::shared_ptr<int> owner = std::make_shared<int>(1);
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<PrintWorksheetView> view;
    WorksheetPrintJob job;
    // Empty until the operation reports back, which separates "not finished" from a reported
    // failure.
    std::optional<bool> printed;
};

// A file that can't be opened reads as an empty string, so a missing page compares unequal to one
// with content.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Runs the same scene twice, first through the headless panel and then through the desktop dialog,
// and compares the two PDFs by text and by pixels. Both runs need their answer prepared before
// printing starts.
TEST(PrintWorksheetDesktop, TheDesktopsPrintDialogMakesTheHeadlessPages)
{
    if (!QorTest::HaveTool("pdftotext") || !QorTest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const fs::path folder = fs::temp_directory_path() / ("qor-worksheet-qt-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string headlessPdf = (folder / "headless.pdf").string(), desktopPdf = (folder / "desktop.pdf").string();
    {
        // Created before the scene, so the scene's window and view are destroyed while the harness
        // still exists.
        AppKit::Headless::Harness harness;
        WorksheetJob scene;
        // Plays the user: chooses saving to a file and confirms the panel.
        harness.AnswerModal([&](AppKit::ModalRequest& r) {
            r.printPanel->GetPrintInfo()->SetDisposition(AppKit::JobDisposition::Save);
            r.printPanel->GetPrintInfo()->SetSavePath(headlessPdf);
            return long(AppKit::kModalResponseOK);
        });
        scene.Run();
        // Pending work must finish before the result is checked.
        harness.RunUntilIdle();
        ASSERT_EQ(scene.printed, std::optional<bool>(true));
        scene.window->Close();
    }
    // Reset after the block has ended, when the first scene and its harness are gone, so that the
    // Qt session starts without the headless application.
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        WorksheetJob scene;
        AppKit::QtBackend::AnswerNextPrintDialog(desktopPdf);
        scene.Run();
        ASSERT_TRUE(session.ProcessUntil([&] { return scene.printed.has_value(); }, kWait));
        EXPECT_EQ(scene.printed, std::optional<bool>(true));
        scene.window->Close();
        // The main run loop outlives this block, so timers left by the scene are cancelled before
        // the session goes.
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();

    // The final dash sends the text to standard output, where the command runner collects it.
    const auto text = [](const std::string& pdf) { return QorTest::RunCommand("pdftotext -layout '" + pdf + "' -").output; };
    const std::string headlessText = text(headlessPdf);
    // Guards the comparison below, which two empty texts would also pass.
    EXPECT_NE(headlessText.find("Rose 1 of 2"), std::string::npos) << headlessText;
    EXPECT_EQ(text(desktopPdf), headlessText);
    // Page by page, the same pixels.
    ASSERT_TRUE(QorTest::RunCommand("pdftoppm -r 40 '" + headlessPdf + "' '" + (folder / "h").string() + "'").ok());
    ASSERT_TRUE(QorTest::RunCommand("pdftoppm -r 40 '" + desktopPdf + "' '" + (folder / "d").string() + "'").ok());
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Looks for the prefix at position 0 only. This passes over the desktop pages and also
        // headless.pdf, which starts with h but not with "h-".
        if (name.rfind("h-", 0) != 0)
            continue;
        ++pages;
        // A name like h-1.ppm loses two characters and becomes d-1.ppm. Comparing inside
        // EXPECT_TRUE keeps binary image data out of the failure message.
        EXPECT_TRUE(ReadAll(entry.path().string()) == ReadAll((folder / ("d-" + name.substr(2))).string())) << name;
    }
    // Without this, a folder with no rendered pages would skip the loop and pass.
    EXPECT_GE(pages, 2);
    // After a failure the PDFs and page images stay behind for inspection. The error code overload
    // keeps a failed removal from throwing.
    if (!HasFailure()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}
