// The colour table under the desktop backend on Qt's offscreen platform: the window's
// grab equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/Viewers/ColorTableView.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4Values/ColourEffect.h"
#include "SkeinhubUI1/Core/tests/PngSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using QorSoftware::Qh4::CEmbThread;

namespace {

constexpr double kWait = 10; // seconds

struct ColorTableScene {
    ColorTableScene()
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 220, 120));
        table = Foundation::Make<QorColorTableView>(Foundation::MakeRect(0, 0, 220, 120));
        table->SetRowHeight(25);
        window->SetContentView(table);
        table->awakeFromNib();
        std::vector<CEmbThread> threads;
        for (int i = 0; i < 4; ++i)
            threads.push_back(QorSoftware::Qh4::MakeEmbThread(uint8_t(60 * i), uint8_t(200 - 40 * i), 90, 40,
                                                              QorSoftware::Qh4::MaterialType::Rayon, "Maker",
                                                              std::to_string(i), "Thread"));
        table->setColors(&threads);
        window->MakeKeyAndOrderFront();
    }
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorColorTableView> table;
};

} // namespace

TEST(ColorTableViewDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    const auto folder = std::filesystem::temp_directory_path() / ("qor-colortable-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string headlessPng = (folder / "headless.png").string(), grabPng = (folder / "grab.png").string();
    {
        AppKit::Headless::Harness harness;
        ColorTableScene scene;
        harness.RunUntilIdle();
        ASSERT_TRUE(harness.WriteSnapshotPng(*scene.window, headlessPng));
        scene.window->Close();
    }
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        ColorTableScene scene;
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*scene.window); }, kWait));
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*scene.window, grabPng));
        scene.window->Close();
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();

    EXPECT_TRUE(QorTest::SamePngPictures(headlessPng, grabPng));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
