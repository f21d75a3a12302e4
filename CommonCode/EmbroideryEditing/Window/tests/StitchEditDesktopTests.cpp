// Stitch-edit mode of an editing window under the desktop backend on Qt's offscreen
// platform: the same mouse events select and move the first colour block as under the
// headless backend, and the window's grab equals the headless picture pixel for pixel.
#include "EmbroideryEditing/Window/tests/support/StitchEditWindowScene.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Upper limit for each wait on a condition; a wait ends as soon as its condition holds.
constexpr double kWait = 10; // seconds

} // namespace

// Runs the same scene twice, headless first, because its stitches and picture are the reference
// for the desktop run. Each run has its own block, so its scene and backend are destroyed before
// the application is reset.
TEST(StitchEditDesktop, TheOffscreenGrabEqualsTheHeadlessPicture)
{
    namespace AppKit = QorPlatform::AppKit;
    // The process id keeps test processes running at the same time from sharing a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qor-stitch-edit-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string headlessPng = (folder / "headless.png").string(), grabPng = (folder / "grab.png").string();
    std::vector<QorSoftware::CommonTypes::PointI> headlessStitches;
    {
        AppKit::Headless::Harness harness;
        QorTest::StitchEditWindowScene scene;
        ASSERT_TRUE(scene.Enter());
        harness.RunUntilIdle();
        const auto before = QorTest::StitchPoints(*scene.stitchView->StitchDesign()->subDesign);
        scene.PostSelectAndMoveFirstBlock();
        harness.RunUntilIdle();
        headlessStitches = QorTest::StitchPoints(*scene.stitchView->StitchDesign()->subDesign);
        // Proves that the gesture changed the stitches; otherwise the desktop run could match the
        // reference without moving anything.
        ASSERT_NE(headlessStitches, before);
        EXPECT_EQ(scene.stitchView->UndoString(), L"Move stitches");
        ASSERT_TRUE(harness.WriteSnapshotPng(*scene.w.window, headlessPng));
    }

    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        QorTest::StitchEditWindowScene scene;
        ASSERT_TRUE(scene.Enter());
        // The mouse events are posted only once the window is exposed.
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowExposed(*scene.w.window); }, kWait));
        scene.PostSelectAndMoveFirstBlock();
        // Compares with the headless result, so the wait ends only when the desktop run has
        // reached exactly the same stitches.
        const auto moved = [&] {
            return QorTest::StitchPoints(*scene.stitchView->StitchDesign()->subDesign) == headlessStitches;
        };
        ASSERT_TRUE(session.ProcessUntil(moved, kWait));
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*scene.w.window); }, kWait));
        // Settled: the design's picture is not made again at every paint.
        const size_t pictures = scene.stitchView->PicturesMade();
        // The condition is never true, so events are processed for the full half second; a picture
        // made again in that time would raise the count.
        session.ProcessUntil([] { return false; }, 0.5);
        EXPECT_EQ(scene.stitchView->PicturesMade(), pictures);
        EXPECT_TRUE(AppKit::QtBackend::IsWindowSettled(*scene.w.window));
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*scene.w.window, grabPng));
        scene.w.window->Close();
        // Timers on the main run loop would otherwise outlive the window and the session, so they
        // are stopped before both go away.
        QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();

    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = QorTest::PngSamples(headlessPng, w1, h1);
    const auto grab = QorTest::PngSamples(grabPng, w2, h2);
    // Stops here if no samples were read, so two empty pictures cannot pass as equal.
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(QorTest::DifferingPixels(headless, grab), 0u);
    std::error_code ec;
    // With an error code remove_all reports failure without throwing, so a failed cleanup does not
    // fail the test.
    std::filesystem::remove_all(folder, ec);
}
