// Each of the editor's property sheets shown once under the desktop backend on Qt's
// offscreen platform: it settles and its window grabs.
#include "Apps/Embroidery/DialogTypeWindow/LetterPropertiesController.h"
#include "Apps/Embroidery/DialogTypeWindow/MiniDesignPropertiesController.h"
#include "Apps/Embroidery/DialogTypeWindow/ModifyDesignController.h"
#include "Apps/Embroidery/DialogTypeWindow/PreferencesController.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using namespace QorSoftware::Studio;

namespace {

// Walks six sheet controllers through one offscreen session, one after the other: make the
// controller, bring its window to the front, wait until the window settles, write a PNG grab and
// close it. A failed ASSERT ends the whole run at that sheet, while a failed grab lets the later
// sheets have their turn.
constexpr double kWait = 10; // seconds

TEST(EditorSheetsDesktop, EachSheetSettlesAndGrabsOffscreen)
{
    // The process id in the name keeps test processes running side by side out of one another's
    // grabs.
    const auto folder = std::filesystem::temp_directory_path() / ("qor-editor-sheets-qt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Factories rather than finished controllers: the list is built before the session starts, and
    // a controller may come to life only inside it.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<AppKit::WindowController>()>>> sheets = {
        {"lettering", [] { return Foundation::Make<LetterPropertiesController>(); }},
        {"superdesign", [] { return Foundation::Make<MiniDesignPropertiesController>(); }},
        {"designsize", [] { return Foundation::Make<ModifyDesignController>(); }},
        {"block", [] { return Foundation::Make<ModifyEditBlockController>(); }},
        {"preferences", [] { return Foundation::Make<PreferencesController>(); }},
        {"settings", [] { return Foundation::Make<EditSettingsController>(); }},
    };
    {
        // The inner block ends the session before the timers are invalidated and the application
        // is reset below.
        AppKit::QtBackend::OffscreenSession session;
        for (const auto& [name, make] : sheets) {
            auto controller = make();
            auto window = controller->GetWindow();
            ASSERT_TRUE(window) << name;
            window->MakeKeyAndOrderFront();
            ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowSettled(*window); }, kWait)) << name;
            const std::string png = (folder / (std::string(name) + ".png")).string();
            EXPECT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*window, png)) << name;
            // Catches a grab that reports success but leaves an empty file.
            EXPECT_GT(std::filesystem::file_size(png), 0u) << name;
            window->Close();
        }
    }
    Foundation::RunLoop::Main().InvalidateAllTimers();
    AppKit::Application::ResetForTesting();
    std::filesystem::remove_all(folder);
}

} // namespace
