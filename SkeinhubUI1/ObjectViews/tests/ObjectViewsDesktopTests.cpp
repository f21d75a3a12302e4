// The running stitch view under the desktop backend on Qt's offscreen platform: the
// window's grab equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/LineObjects.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Controllers.h"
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

namespace {

// The longest the Qt half waits for its window to settle; a window that never does fails the test
// instead of hanging it.
constexpr double kWait = 10; // seconds

// Both halves build this same scene, so a differing pixel comes from the backend and not from the
// input. The controller is made from the address of line, so line is declared first: members are
// destroyed in reverse order, and line goes last.
struct RunningStitchScene {
    RunningStitchScene()
    {
        line.isCutworkNeedle = true;
        line.stitchLength = 8;
        controller = MakeFromCanObject(&line, true, 260, nullptr, {}, &box);
        auto view = controller->GetView();
        window = Foundation::Make<AppKit::Window>(
            Foundation::MakeRect(100, 100, view->Frame().size.width, view->Frame().size.height));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
    }
    ~RunningStitchScene()
    {
        // The controller is told first, while its view is still in an open window, and the data
        // behind box is freed last.
        SetViewIsDoneWith(controller);
        window->Close();
        FreeCanObjViewsData(box);
    }
    ShapeListObjects::SRunningStitch line;
    CanObjViewsData* box = nullptr;
    std::shared_ptr<AppKit::ViewController> controller;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

TEST(ObjectViewsDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    // The process id keeps test runs at the same time from writing over each other's pictures.
    const auto folder = std::filesystem::temp_directory_path() / ("qor-objectviews-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string headlessPng = (folder / "headless.png").string(), grabPng = (folder / "grab.png").string();
    {
        // The inner scope ends the scene before its harness, and both before the application is
        // reset for the other backend.
        AppKit::Headless::Harness harness;
        RunningStitchScene scene;
        harness.RunUntilIdle();
        ASSERT_TRUE(harness.WriteSnapshotPng(*scene.window, headlessPng));
    }
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        RunningStitchScene scene;
        // A grab taken before the window has settled could hold a half-finished picture.
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*scene.window); }, kWait));
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*scene.window, grabPng));
    }
    // The main run loop outlives the scene, so timers left on it could fire into later tests.
    Foundation::RunLoop::Main().InvalidateAllTimers();
    AppKit::Application::ResetForTesting();

    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = QorTest::PngSamples(headlessPng, w1, h1);
    const auto grab = QorTest::PngSamples(grabPng, w2, h2);
    // Without this check two unreadable files could pass as equal, both 0 by 0 with no samples to
    // differ.
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(QorTest::DifferingPixels(headless, grab), 0u);
    std::error_code ec;
    // The error code form does not throw, so a failed cleanup does not fail the test.
    std::filesystem::remove_all(folder, ec);
}
