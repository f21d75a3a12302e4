// The zoom views of the scroll-view scene under the desktop backend on Qt's offscreen
// platform: magnified, panned and fitted as under the headless backend, the window's
// grab equals the headless picture pixel for pixel.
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

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Samples of a PNG file, or nothing.
std::vector<uint8_t> Samples(const std::string& path, int32_t& width, int32_t& height)
{
    const auto bytes = ReadFile(path);
    const auto rep = QorPlatform::Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    if (!rep)
        return {};
    width = rep->PixelsWide();
    height = rep->PixelsHigh();
    std::vector<uint8_t> samples;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t s[4];
            rep->GetSamples8(x, y, s);
            samples.insert(samples.end(), s, s + 4);
        }
    return samples;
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

    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = Samples(headlessPng, w1, h1);
    const auto grab = Samples(grabPng, w2, h2);
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    size_t differing = 0;
    for (size_t i = 0; i < std::min(headless.size(), grab.size()); i += 4)
        differing += !std::equal(headless.begin() + long(i), headless.begin() + long(i) + 4, grab.begin() + long(i));
    EXPECT_EQ(differing, 0u);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
