// Appliqué pieces printed through the desktop's print dialog on Qt's offscreen platform.
#include "SkeinhubUI1/Export/CutterExports/EAPPrintView.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/tests/ExportAppliqueSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Qh4 = QorSoftware::Qh4;
namespace fs = std::filesystem;

namespace {

constexpr double kWait = 20; // seconds

std::shared_ptr<Qh4::IEmbSubDesign> ThreePieces()
{
    using ExportAppliqueSupport::Square;
    return ExportAppliqueSupport::DesignWithPieces({{Square(0, 0, 300)}, {Square(400, 0, 300)}, {Square(800, 0, 300)}});
}

} // namespace

TEST(AppliquePrintDesktop, PiecesPrintToPdfThroughTheDesktopsDialog)
{
    // Checked before any window is made: the page count is read back with pdfinfo, so without that
    // tool the test skips rather than fails.
    if (!QorTest::HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const QorTest::TempFolder out("appliqueprint-qt");
    const std::string pdf = (fs::path(out.path()) / "pieces.pdf").string();
    {
        // The session, window and dialog live in this inner block, so they are destroyed before
        // ResetForTesting runs below.
        AppKit::QtBackend::OffscreenSession session;
        auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 500, 300));
        window->MakeKeyAndOrderFront();
        auto dialog = Foundation::Make<ExportAppliquePieces>();
        dialog->setMode(3);
        bool ended = false;
        // Queued before printing starts, because the print dialog that printWithDesigns brings up
        // is answered from here with the output path.
        AppKit::QtBackend::AnswerNextPrintDialog(pdf);
        dialog->printWithDesigns({ThreePieces()}, window, [&] { ended = true; });
        // Ends when the completion callback sets the flag; a dialog that never finishes fails the
        // test after kWait seconds instead of hanging it.
        ASSERT_TRUE(session.ProcessUntil([&] { return ended; }, kWait));
        window->Close();
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();
    ASSERT_TRUE(fs::exists(pdf));
    const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "'");
    ASSERT_TRUE(info.ok()) << info.output;
    const auto at = info.output.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info.output;
    // "Pages:" is six characters long, so the number is read from at + 6; stoi skips the blanks
    // before it, and "Pages:   3" gives 3.
    EXPECT_GE(std::stoi(info.output.substr(at + 6)), 1) << info.output;
}
