// The thread selector with effects under the desktop backend on Qt's offscreen platform:
// the window's grab equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/AppKit/Headless/PngSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using namespace PickersTest;

namespace {

// Upper bound for the wait on the Qt window: ProcessUntil gets it with the settled test, so a
// window that does not settle fails the test.
constexpr double kWait = 10; // seconds

// Built once under each backend, after the harness or the session exists. Both pictures come from
// the same thread, the same effect and the same steps, so a differing pixel points to the backend.
struct SelectorScene {
    SelectorScene()
    {
        selector = ThreadSelectorViewController::initWithEffects(true, true);
        selector->setInitialThread(Thread("Rayon 40", "1002", Bgr(0, 200, 0)));
        window = selector->makeSheetWindow();
        // Turned on before the window is shown, so both pictures are taken with the twin needle
        // already on.
        selector->clickTwinNeedle(nullptr);
        window->MakeKeyAndOrderFront();
    }
    std::shared_ptr<ThreadSelectorViewController> selector;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

TEST(ThreadSelectorDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    ThreadDbFixture db({{"Rayon 40", false,
                         {Thread("Rayon 40", "1001", Bgr(200, 0, 0), "Red"), Thread("Rayon 40", "1002", Bgr(0, 200, 0), "Green"),
                          Thread("Rayon 40", "1003", Bgr(0, 0, 200), "Blue")}},
                        {"Aurora", false, {Thread("Aurora", "A1", Bgr(10, 10, 10), "Black")}}});
    // The process id keeps test processes that run at the same time out of each other's pictures.
    const auto folder = std::filesystem::temp_directory_path() / ("qor-threadselector-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string headlessPng = (folder / "headless.png").string(), grabPng = (folder / "grab.png").string();
    {
        AppKit::Headless::Harness harness;
        SelectorScene scene;
        harness.RunUntilIdle();
        ASSERT_TRUE(harness.WriteSnapshotPng(*scene.window, headlessPng));
        scene.window->Close();
    }
    // The application object is shared by the whole process. It is reset between the two scenes so
    // that the Qt session does not start on the headless one's state, and again at the end for
    // later tests.
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        SelectorScene scene;
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*scene.window); }, kWait));
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*scene.window, grabPng));
        scene.window->Close();
        // The main run loop outlives this block, so timers left in it could fire after the scene
        // is gone.
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();

    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = QorTest::PngSamples(headlessPng, w1, h1);
    const auto grab = QorTest::PngSamples(grabPng, w2, h2);
    // Two pictures that both failed to load could compare as equal, so an empty one stops the test
    // first.
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(QorTest::DifferingPixels(headless, grab), 0u);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
