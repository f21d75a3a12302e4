// OpenGL views on the software rasteriser: reading back, converting and flipping a
// 1920 x 1080 frame, a 1280 x 720 frame of the demonstration's lit, textured cube, and
// making contexts and framebuffers.
#include "Platform/AppKit/OpenGL/FramePixels.h"
#include "Platform/AppKit/OpenGL/Framebuffer.h"
#include "Platform/AppKit/OpenGL/OpenGLContext.h"
#include "Platform/AppKit/OpenGL/OpenGLView.h"
#include "Platform/AppKit/UIDemo/CubeWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Measures the CPU conversion of frames and the OpenGL work around it. The benchmarks that touch
// OpenGL first call CurrentContext, which shares one context between them, and return untimed when
// it gives null. The order matters, because framebuffers and gl calls act on whatever context is
// current. Failures reach the report through SkipWithError, with the reason string filled in by
// the call that failed.
constexpr int32_t kFullWidth = 1920, kFullHeight = 1080, kHdWidth = 1280, kHdHeight = 720;

// The environment is set before the context is created, because EGL and Mesa read these variables
// while starting up. Failure is reported on the state and as null, so a caller only has to return.
std::shared_ptr<OpenGLContext> CurrentContext(benchmark::State& state)
{
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    try {
        // Initialised on the first successful call. If Create throws, the static stays unset and
        // the next benchmark tries again. Making it current is repeated on each call.
        static auto context = OpenGLContext::Create(OpenGLView::DefaultPixelFormat());
        context->MakeCurrentContext();
        return context;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void BM_ConvertAndFlipFullHdFrame(benchmark::State& state)
{
    std::vector<uint8_t> rgba(std::size_t(kFullWidth) * kFullHeight * 4);
    // The shift makes the pattern drift: byte 0 is 0, while byte 2048 is 14336 + 1, which wraps to
    // 1.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 7 + (i >> 11));
    std::vector<uint32_t> argb(std::size_t(kFullWidth) * kFullHeight);
    const bool encode = state.range(0) != 0;
    for (auto _ : state) {
        if (encode)
            GLRowsToEncodedRGBAWords(rgba.data(), kFullWidth, kFullHeight, argb.data());
        else
            GLRowsToPremultipliedARGB32(rgba.data(), kFullWidth, kFullHeight, argb.data());
        benchmark::DoNotOptimize(argb.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kFullWidth) * kFullHeight); // pixels
}
BENCHMARK(BM_ConvertAndFlipFullHdFrame)->Arg(0)->Arg(1)->ArgName("encoded")->Unit(benchmark::kMillisecond);

void BM_ReadBackConvertAndFlipFullHdFrame(benchmark::State& state)
{
    auto context = CurrentContext(state);
    if (!context)
        return;
    std::string reason;
    auto fb = Framebuffer::Make(kFullWidth, kFullHeight, {}, reason);
    if (!fb)
        return state.SkipWithError(reason.c_str());
    std::vector<uint32_t> argb(std::size_t(kFullWidth) * kFullHeight);
    for (auto _ : state) {
        // Drawing stays outside the timed part. Without glFinish the clear could still be pending
        // when the clock resumes, and its cost would be counted as read-back.
        state.PauseTiming();
        fb->Bind();
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        state.ResumeTiming();
        // The conversion runs inside the callback, on the rows ReadBack hands over, so both are
        // timed together.
        fb->ReadBack([&](const uint8_t* rgba) { GLRowsToPremultipliedARGB32(rgba, kFullWidth, kFullHeight, argb.data()); }, reason);
        benchmark::DoNotOptimize(argb.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kFullWidth) * kFullHeight); // pixels
}
BENCHMARK(BM_ReadBackConvertAndFlipFullHdFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LitTexturedCubeFrame720p(benchmark::State& state)
{
    if (!CurrentContext(state))
        return;
    auto cube = std::make_shared<Demo::CubeView>(Foundation::MakeRect(0, 0, kHdWidth, kHdHeight));
    std::string reason;
    for (auto _ : state) {
        // The scene is drawn by the callback at the same size as the offscreen target. An empty
        // result ends the run with the reason.
        auto words = cube->RenderOffscreenWords({kHdWidth, kHdHeight}, [&] { cube->DrawScene(kHdWidth, kHdHeight); }, &reason);
        if (!words)
            return state.SkipWithError(reason.c_str());
        benchmark::DoNotOptimize(words->data());
    }
    state.SetItemsProcessed(state.iterations()); // frames
}
BENCHMARK(BM_LitTexturedCubeFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MakeContext(benchmark::State& state)
{
    if (!CurrentContext(state))
        return;
    auto format = OpenGLView::DefaultPixelFormat();
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenGLContext::Create(format));
    state.SetItemsProcessed(state.iterations()); // contexts
}
BENCHMARK(BM_MakeContext)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MakeFramebuffer720p(benchmark::State& state)
{
    if (!CurrentContext(state))
        return;
    std::string reason;
    for (auto _ : state) {
        auto fb = Framebuffer::Make(kHdWidth, kHdHeight, {}, reason);
        benchmark::DoNotOptimize(fb.get());
        // Waits for the driver, so that work queued by one framebuffer is not charged to a later
        // iteration.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations()); // framebuffers
}
BENCHMARK(BM_MakeFramebuffer720p)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
