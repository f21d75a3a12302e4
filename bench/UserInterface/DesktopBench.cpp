// The desktop backend's hot paths under Qt's offscreen platform: presenting a
// 1920 x 1080 backing store whole and as 100 small rectangles, and key translation.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

constexpr double kWidth = 1920, kHeight = 1080;
constexpr int kSmallRects = 100;
constexpr double kSmallSide = 24;
constexpr double kExposeTimeout = 10;
// Toolkit key values (Qt::Key) and modifier bits (Qt::KeyboardModifiers) by number: this
// file names no toolkit header.
constexpr int kKeyReturn = 0x01000004, kKeyLeft = 0x01000012, kKeyShift = 0x01000020;
constexpr unsigned kShiftBit = 0x02000000, kControlBit = 0x04000000;

std::shared_ptr<Window> ShownWindow(QtBackend::OffscreenSession& session)
{
    auto w = Make<Window>(Foundation::MakeRect(0, 0, kWidth, kHeight), kTitledWindowMask);
    w->MakeKeyAndOrderFront();
    session.ProcessUntil([&] { return QtBackend::IsWindowExposed(*w); }, kExposeTimeout);
    return w;
}

QtBackend::OffscreenSession& Session()
{
    // Kept to the end: Qt's own statics go before a static session could.
    static auto* session = new QtBackend::OffscreenSession;
    return *session;
}

void BM_PresentWholeBackingStore(benchmark::State& state)
{
    auto w = ShownWindow(Session());
    const std::vector<Rect> whole{Foundation::MakeRect(0, 0, kWidth, kHeight)};
    for (auto _ : state)
        benchmark::DoNotOptimize(Session().Present(*w, whole));
    state.SetItemsProcessed(state.iterations()); // frames
    w->Close();
}
BENCHMARK(BM_PresentWholeBackingStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Present100SmallRectangles(benchmark::State& state)
{
    auto w = ShownWindow(Session());
    std::vector<Rect> rects;
    for (int i = 0; i < kSmallRects; ++i)
        rects.push_back(Foundation::MakeRect((i % 10) * (kWidth / 10), (i / 10) * (kHeight / 10), kSmallSide, kSmallSide));
    for (auto _ : state)
        benchmark::DoNotOptimize(Session().Present(*w, rects));
    state.SetItemsProcessed(state.iterations()); // frames
    w->Close();
}
BENCHMARK(BM_Present100SmallRectangles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TranslateKeyEvents(benchmark::State& state)
{
    const std::vector<QtBackend::ToolkitKey> keys = {
        {'A', 38, 0, "a"}, {'A', 0, kShiftBit, "A"}, {'Z', 52, kControlBit, "\x1a"}, {kKeyReturn, 36, 0, "\r"},
        {kKeyLeft, 113, 0, ""}, {kKeyShift, 50, kShiftBit, ""}, {'5', 0, 0, "5"}, {0x01100000, 0, 0, "\xc3\xa9"},
    };
    std::size_t n = 0;
    for (auto _ : state)
        for (const auto& k : keys) {
            benchmark::DoNotOptimize(QtBackend::TranslateKey(k, true));
            ++n;
        }
    state.SetItemsProcessed(int64_t(n)); // events
}
BENCHMARK(BM_TranslateKeyEvents);

} // namespace
