// Drag updates over a window of 2,000 views with 50 registered destinations
// (updates/s), headless.
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Measures how fast a drag session follows the pointer across a window tiled with small views, a
// few of which accept the dragged type. The 2,000 views of 20 points form 50 columns and 40 rows,
// filling a window of 1000 x 800. An iteration begins a foreign session, moves it through 10,000
// points of the window and cancels it, and the rate counts the moves.
constexpr int kViews = 2000, kColumns = 50, kDestinations = 50, kUpdates = 10'000;
constexpr double kSide = 20;
constexpr const char kType[] = "com.skeinhub.bench.rows";

class Target : public View, public DraggingDestination {
    QOR_OBJECT(Target, View)
public:
    using View::View;
    // Accepts a drag with a move, so an update over a target has a real operation to report.
    unsigned DraggingEntered(DraggingInfo&) override { return kDragOperationMove; }
};

void BM_DragUpdatesOverManyViews(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, kColumns * kSide, kViews / kColumns * kSide));
    // 2000 / 50 makes every 40th view a target. Views 0, 40 and 80 land at columns 0, 40 and 30,
    // so the targets are scattered over the grid.
    const int every = kViews / kDestinations;
    for (int i = 0; i < kViews; ++i) {
        const auto frame = Foundation::MakeRect((i % kColumns) * kSide, (i / kColumns) * kSide, kSide, kSide);
        // The cast gives both branches of the conditional the same pointer type.
        std::shared_ptr<View> v = i % every == 0 ? std::static_pointer_cast<View>(Make<Target>(frame)) : Make<View>(frame);
        if (i % every == 0)
            RegisterForDraggedTypes(*v, {kType});
        window->ContentView()->AddSubview(v);
    }
    window->MakeKeyAndOrderFront();
    auto contents = std::make_shared<Headless::MimeData>();
    // Stored under the MIME name of the same type the targets register for, so the two can match.
    contents->Set(MimeTypeForPasteboardType(kType), "0");
    for (auto _ : state) {
        auto session = DraggingSession::BeginForeign(contents, kDragOperationEvery);
        // Steps of 7 across and 13 down wrap at 1000 and 800, so points stay inside the window;
        // update 100 is at (700, 500). Steps shorter than a view's side mix moves within a view
        // with moves into another.
        for (int i = 0; i < kUpdates; ++i)
            benchmark::DoNotOptimize(session->MovedTo(window, {double((i * 7) % (kColumns * int(kSide))), double((i * 13) % (kViews / kColumns * int(kSide)))}));
        // Ends the session, so that the next iteration starts a new one with no drag in progress.
        session->Cancel();
    }
    state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_DragUpdatesOverManyViews)->Unit(benchmark::kMillisecond);

} // namespace
