// qor-ui-demo [--headless] [--screenshot FILE] [--scale FACTOR]
// The user-interface model's demonstration window on the desktop (Qt) or headless;
// --screenshot writes the window's PNG once it is laid out and drawn, then quits;
// --scale sets the headless backing scale (the desktop's comes from its screens).
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

constexpr double kExposeCheckSeconds = 0.02;
// A desktop that never shows the window ends the screenshot with an error.
constexpr double kExposeTimeoutSeconds = 20;

struct Options {
    bool headless = false;
    std::string screenshot;
    double scale = 1;
};

class DemoDelegate : public Foundation::Object {
    QOR_OBJECT(DemoDelegate, Foundation::Object)
public:
    static void Describe(ClassBuilder<DemoDelegate>& c)
    {
        c.Method("applicationDidFinishLaunching:", [](DemoDelegate& d, const Value&) {
             d.Launch();
             return Value();
         }).Method("applicationShouldTerminateAfterLastWindowClosed:", [](DemoDelegate&, const Value&) { return true; });
    }
    void Launch()
    {
        Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
        demo = Demo::MakeDemo();
        demo->ShowWindow();
        if (options.screenshot.empty()) {
            demo->canvas->SetAnimates(true);
            return;
        }
        std::weak_ptr<Window> window = demo->GetWindow();
        waited = 0;
        Foundation::Timer::Scheduled(kExposeCheckSeconds, true, [this, window](Foundation::Timer& t) {
            auto w = window.lock();
            waited += kExposeCheckSeconds;
            if (w && !QtBackend::IsWindowExposed(*w) && waited < kExposeTimeoutSeconds)
                return;
            t.Invalidate();
            ok = w && QtBackend::IsWindowExposed(*w) && QtBackend::WriteWindowGrabPng(*w, options.screenshot);
            if (!ok)
                std::fprintf(stderr, "qor-ui-demo: could not write %s\n", options.screenshot.c_str());
            Application::Shared()->Terminate();
        });
    }
    Options options;
    std::shared_ptr<Demo::DemoController> demo;
    double waited = 0;
    bool ok = true;
};

int RunHeadless(const Options& options)
{
    Headless::Harness::Options h;
    h.backingScale = options.scale;
    Headless::Harness harness(h);
    Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
    auto demo = Demo::MakeDemo();
    demo->ShowWindow();
    harness.RunUntilIdle();
    if (!options.screenshot.empty() && !harness.WriteSnapshotPng(*demo->GetWindow(), options.screenshot)) {
        std::fprintf(stderr, "qor-ui-demo: could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    for (const auto& f : harness.Failures())
        std::fprintf(stderr, "qor-ui-demo: %s\n", f.c_str());
    return harness.Failures().empty() ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: qor-ui-demo [--headless] [--screenshot FILE] [--scale FACTOR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (a == "--scale" && i + 1 < argc) {
            const char* s = argv[++i];
            const auto r = std::from_chars(s, s + std::strlen(s), options.scale);
            if (r.ec != std::errc() || *r.ptr != '\0' || !(options.scale > 0))
                return Usage();
        } else if (a.rfind("-", 0) == 0 && !a.starts_with("-platform")) {
            return Usage();
        }
    }
    if (options.headless)
        return RunHeadless(options);
    auto delegate = Make<DemoDelegate>();
    delegate->options = options;
    const int status = QtBackend::RunApplication(argc, argv, delegate);
    return status != 0 ? status : delegate->ok ? 0 : 1;
}
