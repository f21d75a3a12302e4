// The embroidery clipboard under the desktop backend: the copy is offered to the desktop
// under its MIME type, another program's copy pastes, and between two processes on an
// X server the design arrives with its stitches, hoop and title.
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "SkeinhubUI1/Core/tests/ClipboardFixture.h"

#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace AppKit = QorPlatform::AppKit;

namespace {

// Written out here, so that a change of the type offered to other programs fails the test.
constexpr const char* kClipboardMime = "application/x-skeinhub-embroidery-clipboard";

// Copies and pastes within one process, checking each stage on its own: the state object before
// and after the copy, the raw bytes on the desktop side, then the design, hoop and title read
// back.
TEST(ClipboardDesktop, ACopyIsOfferedToTheDesktopAndAStateObjectSeesIt)
{
    AppKit::Application::ResetForTesting();
    {
        // The inner block ends the session before the application is reset again at the bottom.
        AppKit::QtBackend::OffscreenSession session;
        const auto catalogue = ClipboardFixture::MakeCatalogue();
        QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(catalogue);
        AppKit::Pasteboard::General().ClearContents();
        const auto state = QORPasteboard::pasteboardStateQorEmbroidery();
        state->setTimerLength(0.05);
        state->startObserving();
        // Waiting for the empty state first makes the later available state a change the observer
        // noticed, not a value left from before. Events are processed during the wait, so the
        // state's timer can fire.
        EXPECT_TRUE(session.ProcessUntil([&] { return state->isAvailable() == kPasteNotAvailable; }, 5));

        const auto hoop = QORHoopIdentifier::hoopWithIdentifier("UniLarge2", true, catalogue.get());
        ASSERT_TRUE(QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns({ClipboardFixture::Design(30)}, hoop.get(),
                                                                           nullptr, nullptr, std::string("Rose"), {}));
        AppKit::Pasteboard& general = AppKit::Pasteboard::General();
        const auto mimes = general.DesktopMimeTypes();
        EXPECT_NE(std::find(mimes.begin(), mimes.end(), kClipboardMime), mimes.end());
        // The desktop must get the same bytes under the MIME type as the suite reads under its own
        // type.
        EXPECT_EQ(general.DesktopDataForMimeType(kClipboardMime), general.DataForType(AppKit::kEmbroideryClipboardType));
        EXPECT_TRUE(session.ProcessUntil([&] { return state->isAvailable() == kPasteAvailable; }, 5));

        std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs;
        std::shared_ptr<QORHoopIdentifier> pastedHoop;
        std::string title;
        ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, &pastedHoop, nullptr,
                                                                           catalogue.get(), &title));
        ASSERT_EQ(designs.size(), 1u);
        EXPECT_EQ(designs[0]->GetStitchCount(), 30u);
        ASSERT_TRUE(pastedHoop);
        EXPECT_TRUE(pastedHoop->isEqualToHoop(*hoop));
        EXPECT_EQ(title, "Rose");
        // Observing stops before the contents are cleared. Clipboard, main run loop and mock
        // database outlive this test, so each is put back for the next one.
        state->stopObserving();
        general.ClearContents();
        QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
        QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
    }
    AppKit::Application::ResetForTesting();
}

TEST(ClipboardDesktop, ADesignCopiedInOneProcessPastesInASecondThroughX11)
{
    if (!QorTest::HaveTool("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    // libxkbcommon-x11 hands strndup a keymap name without a terminator, which the
    // sanitizer's strict string checks report; the rest of its options stay.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The extra option comes last, so it wins over the same option set earlier in the variable.
    // The inner single quotes keep the values whole inside the double-quoted sh command below.
    const std::string env = "env QT_QPA_PLATFORM=xcb ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                            ":strict_string_checks=0' '" + std::string(QOR_CLIPBOARD_PEER) + "'";
    // Both programs share one X server: the copier runs in the background with its output
    // discarded, and only the paster's output is read. The final wait keeps the shell, and with it
    // the server, up until the copier has left too.
    const auto result = QorTest::RunCommand("xvfb-run -a sh -c \"" + env + " --copy 1000 >/dev/null 2>&1 & " + env +
                                            " --paste 2>/dev/null; wait\"");
    // A stitch's position depends on its index alone, so a design of 2 gives the same second
    // stitch as the copied one of 1000: 7,13.
    const auto expected = ClipboardFixture::Design(2)->GetStitchAt(1).pt;
    // The copier asks for the hoop with natural off, so the 1300 x 1800 of the catalogue arrives
    // turned, as width 1800 and height 1300.
    EXPECT_NE(result.output.find("pasted=1 designs=1 stitches=1000 title=Rose hoop=UniLarge2 natural=0 width=1800 "
                                 "height=1300 hint=alpha_one"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("second=" + std::to_string(expected.x) + "," + std::to_string(expected.y)),
              std::string::npos)
        << result.output;
}

} // namespace
