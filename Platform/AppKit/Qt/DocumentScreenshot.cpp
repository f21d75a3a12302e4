// The --screenshot option of the document programs: the first document window's grab,
// once the desktop has shown and painted it, then the end of the program.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <cstdio>

namespace QorPlatform::AppKit::QtBackend {

namespace {
// Polls on a timer until the first document window and any attached sheet have settled, writes the
// window's picture as a PNG and ends the application. The result travels through shared flags,
// since the timer sets it while the run loop runs and RunApplicationWithScreenshot reads it
// afterwards for the exit status.
constexpr double kExposeCheckSeconds = 0.02;
// A desktop that never shows the window ends the screenshot with an error.
constexpr double kExposeTimeoutSeconds = 20;

// Documents without a window are passed over; null means none has one yet, and the timer tries
// again.
std::shared_ptr<Window> FirstDocumentWindow()
{
    auto dc = DocumentController::Shared();
    if (!dc)
        return nullptr;
    for (const auto& doc : dc->Documents())
        if (auto window = doc->WindowForSheet())
            return window;
    return nullptr;
}
} // namespace

std::shared_ptr<const bool> ScheduleDocumentWindowScreenshot(const std::string& path, const std::string& programName)
{
    auto written = std::make_shared<bool>(false);
    // Shared because the lambda captures by copy. It adds up ticks, not clock time: 20 s at 0.02 s
    // is about 1000 ticks.
    auto waited = std::make_shared<double>(0);
    Foundation::Timer::Scheduled(kExposeCheckSeconds, true, [=](Foundation::Timer& t) {
        *waited += kExposeCheckSeconds;
        auto window = FirstDocumentWindow();
        const auto sheet = window ? window->AttachedSheet() : nullptr;
        const bool settled = window && IsWindowSettled(*window) && (!sheet || IsWindowSettled(*sheet));
        // At the timeout this falls through with settled false, so nothing is grabbed, the error
        // is printed and the program still ends.
        if (!settled && *waited < kExposeTimeoutSeconds)
            return;
        t.Invalidate();
        *written = settled && WriteWindowGrabPng(*window, path);
        if (!*written)
            std::fprintf(stderr, "%s: could not write %s\n", programName.c_str(), path.c_str());
        Application::Shared()->Terminate();
    });
    return written;
}

int RunApplicationWithScreenshot(int argc, char** argv, const std::shared_ptr<Foundation::Object>& delegate,
                                 const std::string& screenshot, const std::string& programName,
                                 const std::function<void(std::function<void()>)>& setAfterLaunch)
{
    // A pointer to a pointer, because the inner flag doesn't exist until the launch callback has
    // run.
    auto written = std::make_shared<std::shared_ptr<const bool>>();
    if (!screenshot.empty())
        setAfterLaunch([written, screenshot, programName] {
            *written = ScheduleDocumentWindowScreenshot(screenshot, programName);
        });
    const int status = RunApplication(argc, argv, delegate);
    if (status != 0)
        return status;
    // The condition covers the whole "or": 0 without a screenshot or with one written, and 1 if
    // the callback never ran or the write failed.
    return screenshot.empty() || (*written && **written) ? 0 : 1;
}

} // namespace QorPlatform::AppKit::QtBackend
