// A fabric sheet printed through the desktop's print dialog on Qt's offscreen platform
// makes the same page as the headless panel.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AplqSelPrintView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace fs = std::filesystem;

namespace {

// Upper bound for the desktop print to produce its file; the wait ends as soon as the file has
// content.
constexpr double kWait = 20; // seconds

// Both halves of the test build their sheet here. With the same colour, texture and flip setting,
// a difference between the pages has to come from the printing side.
std::shared_ptr<AppliqueSelectionWC> FabricSheet()
{
    auto record = AppliqueSelectionModel::NewAppliqueData();
    record.quickAppliqueColor = {40, 120, 200};
    record.quickAppliqueTexture = QorSoftware::Qh4::AppliqueData::TextureType(5);
    auto wc = Foundation::Make<AppliqueSelectionWC>(record);
    wc->SetPrintSheetFlipPicture(true);
    wc->GetWindow()->MakeKeyAndOrderFront();
    return wc;
}

// Binary mode keeps the image bytes exact. A file that cannot be opened gives an empty string,
// which is why the caller checks the size as well.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(AppliqueSelectionDesktop, TheDesktopsPrintDialogPrintsTheHeadlessFabricSheet)
{
    if (!QorTest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("qor-fabric-sheet-qt-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string headlessPdf = (folder / "headless.pdf").string(), desktopPdf = (folder / "desktop.pdf").string();
    {
        // The harness lives in its own block so that it is gone before the application is reset
        // and the Qt session starts.
        AppKit::Headless::Harness harness;
        auto wc = FabricSheet();
        // The answer is queued before printing starts, since the print panel asks for it while the
        // job is running.
        harness.AnswerModal([&](AppKit::ModalRequest& r) {
            r.printPanel->GetPrintInfo()->SetDisposition(AppKit::JobDisposition::Save);
            r.printPanel->GetPrintInfo()->SetSavePath(headlessPdf);
            return long(AppKit::kModalResponseOK);
        });
        wc->PrintSheet(nullptr);
        harness.RunUntilIdle();
        wc->PressCancel(nullptr);
        // The main run loop is shared by both halves, so timers left by this sheet are cleared
        // before the next one opens.
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        auto wc = FabricSheet();
        AppKit::QtBackend::AnswerNextPrintDialog(desktopPdf);
        wc->PrintSheet(nullptr);
        // The desktop print finishes while events are processed, so the test waits for a file that
        // exists and is not empty.
        ASSERT_TRUE(session.ProcessUntil([&] { return fs::exists(desktopPdf) && fs::file_size(desktopPdf) > 0; }, kWait));
        // The condition is never true, so this just processes events for another 0.2 seconds. A
        // file that already has some content may still be growing. The result is of no interest.
        session.ProcessUntil([] { return false; }, 0.2);
        wc->PressCancel(nullptr);
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();

    // Pages are compared as pictures, because two PDF writers can describe the same page with
    // different bytes. With -singlefile the output is one page named h.ppm, without a page number.
    ASSERT_TRUE(QorTest::RunCommand("pdftoppm -r 40 -singlefile '" + headlessPdf + "' '" + (folder / "h").string() + "'").ok());
    ASSERT_TRUE(QorTest::RunCommand("pdftoppm -r 40 -singlefile '" + desktopPdf + "' '" + (folder / "d").string() + "'").ok());
    const std::string headless = ReadAll((folder / "h.ppm").string());
    // Guards the comparison below: two missing pictures would both read as empty and count as
    // equal.
    EXPECT_GT(headless.size(), 1000u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole images into the log.
    EXPECT_TRUE(headless == ReadAll((folder / "d.ppm").string()));
    // After a failure the PDFs and pictures stay on disk for inspection. The error code overload
    // keeps a failed removal from throwing.
    if (!HasFailure()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}
