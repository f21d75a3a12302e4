// The photo view drawing its picture with nearest sampling under the desktop backend on
// Qt's offscreen platform: the window's grab equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;

namespace {

// The longest wait for the window to settle; running out of it fails the test.
constexpr double kWait = 10; // seconds
constexpr uint32_t kSide = 500;

// One-pixel stripes of red and blue, magnified four times.
struct StripesScene {
    // Both backends build this same scene, so a difference between the two pictures can only come
    // from how they draw it.
    StripesScene()
    {
        std::vector<uint32_t> stripes(size_t(kSide) * kSide);
        // The colour follows the running index. As kSide is even, every row starts with red, which
        // gives vertical stripes; an odd side would give a chequerboard.
        for (size_t i = 0; i < stripes.size(); ++i)
            stripes[i] = i % 2 ? 0xFFFF0000u : 0xFF0000FFu;
        picture = std::make_shared<Graphics::Image>();
        QorSoftware::Graphics::NSImageFromABGR(*picture, kSide, kSide, stripes.data(), true,
                                               QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                               QorSoftware::Graphics::eNSImageNotFlipped);
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 200, 160));
        view = QORZoomView::Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 200, 160));
        window->SetContentView(view);
        view->AwakeFromLayout();
        // Smoothing would mix red and blue where the stripes meet; without it each picture pixel
        // becomes a plain block four wide.
        view->imageInterpolation = Graphics::ImageInterpolation::None;
        view->setPhotoInput(picture);
        view->SetZoomViewMode(QORZoomView::kZoomFree);
        view->ZoomSet(4, false);
        window->MakeKeyAndOrderFront();
    }
    std::shared_ptr<Graphics::Image> picture;
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorViewPhoto> view;
};

} // namespace

TEST(PhotoViewDesktop, NearestSamplingGrabEqualsTheHeadlessSnapshot)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qor-photoview-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string headlessPng = (folder / "headless.png").string(), grabPng = (folder / "grab.png").string();
    {
        AppKit::Headless::Harness harness;
        StripesScene scene;
        harness.RunUntilIdle();
        ASSERT_TRUE(harness.WriteSnapshotPng(*scene.window, headlessPng));
        scene.window->Close();
    }
    // The harness and its scene are gone by the end of the block above, so the desktop session can
    // start on a fresh application object.
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        StripesScene scene;
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*scene.window); }, kWait));
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*scene.window, grabPng));
        scene.window->Close();
        // A timer left on the main run loop would outlive the scene it was set up for.
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();

    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = QorTest::PngSamples(headlessPng, w1, h1);
    const auto grab = QorTest::PngSamples(grabPng, w2, h2);
    // Two empty results would count as equal, so a failed read has to stop the test here.
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(QorTest::DifferingPixels(headless, grab), 0u);
    // The middle row holds only the picture's two colours.
    std::size_t blends = 0;
    // Two pictures blended alike would still match, so the colours are checked as well. Only the
    // middle half of the row is read, four bytes a pixel: for 200 by 160 pixels, x runs from 50 to
    // 149 in row 80.
    for (int32_t x = w2 / 4; x < w2 * 3 / 4; ++x) {
        const uint8_t* p = &grab[(size_t(h2 / 2) * size_t(w2) + size_t(x)) * 4];
        blends += !((p[0] == 255 && p[1] == 0 && p[2] == 0) || (p[0] == 0 && p[1] == 0 && p[2] == 255));
    }
    EXPECT_EQ(blends, 0u);
    std::error_code ec;
    // With an error code given, a failed clean-up does not throw and so cannot fail the test.
    std::filesystem::remove_all(folder, ec);
}
