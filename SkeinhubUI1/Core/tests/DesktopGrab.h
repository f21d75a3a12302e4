#pragma once
// A window's picture under the headless harness and under the desktop backend on Qt's
// offscreen platform, compared pixel for pixel: the scene is made once under each.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/AppKit/Headless/PngSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace QorTest {

// `Scene` has a `window`; `settled` says when its delayed work is done (the headless
// clock is advanced until then).
template <class Scene>
::testing::AssertionResult GrabEqualsHeadlessSnapshot(const std::string& name, const std::function<std::unique_ptr<Scene>()>& make,
                                                      const std::function<bool(Scene&)>& settled = [](Scene&) { return true; })
{
    namespace AppKit = QorPlatform::AppKit;
    constexpr double kWait = 10; // seconds
    constexpr int kHeadlessSteps = 40;
    const auto folder = std::filesystem::temp_directory_path() / ("qor-" + name + "-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string headlessPng = (folder / "headless.png").string(), grabPng = (folder / "grab.png").string();
    bool wrote = false;
    {
        AppKit::Headless::Harness harness;
        auto scene = make();
        for (int i = 0; i < kHeadlessSteps && !settled(*scene); ++i) {
            harness.RunUntilIdle();
            harness.Advance(0.25);
        }
        harness.RunUntilIdle();
        wrote = settled(*scene) && harness.WriteSnapshotPng(*scene->window, headlessPng);
        scene->window->Close();
        QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();
    if (wrote) {
        AppKit::QtBackend::OffscreenSession session;
        auto scene = make();
        wrote = session.ProcessUntil([&] { return settled(*scene) && AppKit::QtBackend::IsWindowSettled(*scene->window); }, kWait) &&
                AppKit::QtBackend::WriteWindowGrabPng(*scene->window, grabPng);
        scene->window->Close();
        QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();
    const auto result = wrote ? SamePngPictures(headlessPng, grabPng)
                              : ::testing::AssertionFailure() << "the scene did not settle or its picture was not written";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}

} // namespace QorTest
