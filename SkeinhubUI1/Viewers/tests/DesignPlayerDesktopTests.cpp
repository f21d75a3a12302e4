// The design player under the desktop backend on Qt's offscreen platform: the player
// sheet's grab equals its headless snapshot pixel for pixel.
#include "SkeinhubUI1/Viewers/DesignPlayer.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"
#include "SkeinhubUI1/Viewers/tests/PlayerScene.h"

#include <gtest/gtest.h>

#include <string>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

// An upper limit and not a fixed pause: the wait ends as soon as its condition holds.
constexpr double kWait = 20; // seconds

} // namespace

// Plays the same steps under both backends, one after the other, and compares the two files. Each
// backend lives in its own block, so its scene and session are gone before the application is
// reset for the next.
TEST(DesignPlayerDesktop, TheOffscreenGrabOfThePlayerSheetEqualsTheHeadlessSnapshot)
{
    QorTest::TempFolder folder("qor-player-qt");
    // The same suite settings (and so the same fabric) for both backends.
    ScopedEnv config("XDG_CONFIG_HOME", (folder.path() / "config").string());
    const std::string headlessPng = (folder.path() / "headless.png").string();
    const std::string grabPng = (folder.path() / "grab.png").string();
    {
        AppKit::Headless::Harness harness;
        QorPlayerTest::PlayerScene scene;
        ASSERT_TRUE(scene.player);
        scene.player->setSliderPosition(0.4f);
        // Setting the position does not stand for a drag by itself, so the slider's action is
        // called as well to ask for the frame.
        scene.player->sliderMoved(nullptr);
        scene.player->DrainFrameQueue();
        harness.RunUntilIdle();
        // Without a frame, two empty players could match and the test would pass for nothing.
        ASSERT_TRUE(scene.player->lastFrame());
        ASSERT_TRUE(harness.WriteSnapshotPng(*scene.window, headlessPng));
        scene.player->clickClose(nullptr);
        harness.RunUntilIdle();
        scene.parent->Close();
    }
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        QorPlayerTest::PlayerScene scene;
        ASSERT_TRUE(scene.player);
        scene.player->setSliderPosition(0.4f);
        scene.player->sliderMoved(nullptr);
        scene.player->DrainFrameQueue();
        // Waits for the frame and for the window to settle, since a grab taken earlier could miss
        // the picture.
        ASSERT_TRUE(session.ProcessUntil(
            [&] { return scene.player->lastFrame() && AppKit::QtBackend::IsWindowSettled(*scene.window); }, kWait));
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*scene.window, grabPng));
        scene.player->clickClose(nullptr);
        // The condition is never true, so this simply runs the loop for 0.05 seconds to let the
        // sheet close before its parent does.
        session.ProcessUntil([] { return false; }, 0.05);
        scene.parent->Close();
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();

    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = QorTest::PngSamples(headlessPng, w1, h1);
    const auto grab = QorTest::PngSamples(grabPng, w2, h2);
    ASSERT_FALSE(headless.empty());
    // The sizes are compared first, because a pixel count means little between pictures of
    // different shape.
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(QorTest::DifferingPixels(headless, grab), 0u);
}
