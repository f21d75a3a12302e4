// The life view under the desktop backend on Qt's offscreen platform: the sheet's grab
// equals its headless snapshot but for the rim of the design quad.
#include "SkeinhubUI1/LifeView/LifeViewWC.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <gtest/gtest.h>

#include <string>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

// Longest wait for a window to settle; ProcessUntil returning false after it fails the test.
constexpr double kWait = 20; // seconds

// Both runs build the sheet through this one constructor, with the same parent frame, design and
// file name, so a difference between the pictures comes from the backend. Create it only after the
// harness or session, because it opens its windows straight away.
struct LifeViewSheet {
    LifeViewSheet()
    {
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 900, 700));
        parent->MakeKeyAndOrderFront();
        std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs{QorPlayerTest::ZigZag(200, 3, 600, 400)};
        wc = QorLifeViewWC::initWithDesigns(&designs, nullptr, std::string("Rose.qh4"));
        window = wc->GetWindow();
        parent->BeginSheet(window, [](long) {});
    }
    // The sheet is dismissed first, while its parent is still open. Callers run the event loop
    // once more afterwards so that work queued by closing is done before the backend goes.
    void Close()
    {
        wc->clickClose(nullptr);
        parent->Close();
    }
    std::shared_ptr<AppKit::Window> parent, window;
    std::shared_ptr<QorLifeViewWC> wc;
};

} // namespace

TEST(LifeViewDesktop, TheOffscreenGrabOfTheLifeViewSheetEqualsTheHeadlessSnapshot)
{
    QOR_REQUIRE_GL();
    QorTest::TempFolder folder("qor-lifeview-qt");
    // Settings and data go to the temporary folder, so the user's own cannot change either
    // picture.
    ScopedEnv config("XDG_CONFIG_HOME", (folder.path() / "config").string());
    ScopedEnv data("XDG_DATA_HOME", (folder.path() / "data").string());
    const std::string headlessPng = (folder.path() / "headless.png").string();
    const std::string grabPng = (folder.path() / "grab.png").string();
    {
        // The inner block ends the harness before the application is reset, and the Qt session
        // starts only after that.
        AppKit::Headless::Harness harness;
        LifeViewSheet s;
        harness.RunUntilIdle();
        ASSERT_NE(s.wc->lifeView(), nullptr);
        ASSERT_TRUE(harness.WriteSnapshotPng(*s.window, headlessPng));
        s.Close();
        harness.RunUntilIdle();
    }
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        LifeViewSheet s;
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*s.window); }, kWait));
        ASSERT_NE(s.wc->lifeView(), nullptr);
        // The grab has to show a completed frame. A redraw is requested, events are then processed
        // for the full 0.2 seconds because the predicate stays false, and the window must settle
        // again.
        s.wc->lifeViewOGL()->SetNeedsDisplay(true);
        session.ProcessUntil([] { return false; }, 0.2);
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*s.window); }, kWait));
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*s.window, grabPng));
        s.Close();
        session.ProcessUntil([] { return false; }, 0.05);
        // The main run loop outlives this block, so timers still scheduled on it are dropped
        // before the reset.
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();
    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = QorTest::PngSamples(headlessPng, w1, h1);
    const auto grab = QorTest::PngSamples(grabPng, w2, h2);
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    // Everything but the rim of the design quad is the same pixel for pixel; the rim's
    // filtering differs between the two backends.
    EXPECT_LE(QorTest::DifferingPixels(headless, grab), std::size_t(w1) * std::size_t(h1) / 200);
}
