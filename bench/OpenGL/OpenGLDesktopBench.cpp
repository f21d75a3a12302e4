// An animated 1280 x 720 OpenGL view presented through the desktop backend under Qt's
// offscreen platform: a frame drawn, read back and shown per iteration.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/UIDemo/CubeWindow.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

constexpr double kWidth = 1280, kHeight = 720, kExposeTimeout = 10;

QtBackend::OffscreenSession& Session()
{
    // Kept to the end: Qt's own statics go before a static session could.
    static auto* session = new QtBackend::OffscreenSession;
    return *session;
}

void BM_PresentAnimatedOpenGLView720p(benchmark::State& state)
{
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    auto& session = Session();
    auto w = Make<Window>(Foundation::MakeRect(0, 0, kWidth, kHeight), kTitledWindowMask);
    auto cube = std::make_shared<Demo::CubeView>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    w->ContentView()->AddSubview(cube);
    w->MakeKeyAndOrderFront();
    session.ProcessUntil([&] { return QtBackend::IsWindowExposed(*w); }, kExposeTimeout);
    const std::vector<Foundation::Rect> whole{Foundation::MakeRect(0, 0, kWidth, kHeight)};
    double yaw = 0;
    for (auto _ : state) {
        cube->MouseDragged([&] {
            Event e;
            e.locationInWindow = {yaw += 1, 0};
            return e;
        }());
        w->DisplayIfNeeded();
        benchmark::DoNotOptimize(session.Present(*w, whole));
    }
    if (!cube->LastError().empty())
        state.SkipWithError(cube->LastError().c_str());
    state.SetItemsProcessed(state.iterations()); // frames
    w->Close();
}
BENCHMARK(BM_PresentAnimatedOpenGLView720p)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
