// The zoom views of the scroll-view scene under the desktop backend on Qt's offscreen
// platform: magnified, panned and fitted as under the headless backend, the window's
// grab equals the headless picture pixel for pixel.
#include "Platform/AppKit/Headless/PngSamples.h"
#include "SkeinhubUI1/Core/tests/ZoomViewScene.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kWait = 10; // seconds

// Magnified by a pinch, panned, the right view fitted on its own: what both backends do.
void Operate(ZoomViewScene& scene)
{
    QorPlatform::AppKit::Event pinch;
    pinch.type = QorPlatform::AppKit::EventType::Magnify;
    pinch.magnification = 1.5;
    scene.left->MagnifyWithEvent(pinch);
    scene.left->PanDocumentPoint({1000, 700}, {900, 650});
    scene.right->ZoomFit();
}

} // namespace

TEST(ZoomViewDesktop, TheOffscreenGrabEqualsTheHeadlessPicture)
{
    const auto folder = std::filesystem::temp_directory_path() / ("qor-zoom-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string headlessPng = (folder / "headless.png").string(), grabPng = (folder / "grab.png").string();
    float headlessZoom = 0;
    {
        QorPlatform::AppKit::Headless::Harness harness;
        ZoomViewScene scene;
        harness.RunUntilIdle();
        Operate(scene);
        harness.RunUntilIdle();
        headlessZoom = scene.left->CurrentZoom();
        ASSERT_TRUE(harness.WriteSnapshotPng(*scene.window, headlessPng));
    }

    QorPlatform::AppKit::Application::ResetForTesting();
    {
        QorPlatform::AppKit::QtBackend::OffscreenSession session;
        ZoomViewScene scene;
        ASSERT_TRUE(session.ProcessUntil([&] { return QorPlatform::AppKit::QtBackend::IsWindowExposed(*scene.window); }, kWait));
        Operate(scene);
        // Settled: nothing asks to be drawn again and again.
        session.ProcessUntil([] { return false; }, 0.5);
        const int drawn = scene.left->drawn;
        session.ProcessUntil([] { return false; }, 0.5);
        EXPECT_EQ(scene.left->drawn, drawn) << "drawn again and again";
        EXPECT_FLOAT_EQ(scene.left->CurrentZoom(), headlessZoom);
        EXPECT_EQ(scene.right->GetZoomViewMode(), QORZoomView::kZoomFit);
        ASSERT_TRUE(QorPlatform::AppKit::QtBackend::WriteWindowGrabPng(*scene.window, grabPng));
        scene.window->Close();
        QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    QorPlatform::AppKit::Application::ResetForTesting();

    EXPECT_TRUE(QorTest::SamePngPictures(headlessPng, grabPng));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
