// Typing into a text view of 100,000 lines (characters/s, each keystroke laid out and
// drawn) and drawing a ruler over a 1920-point-wide document at magnifications from
// 0.01 to 100 (frames/s).
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/RulerView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Measures redraws after small changes in two scrolled views: text typed into the middle of a long
// document, and a ruler marked for display at a fixed magnification. Both put their view in a key
// window and finish their setup before the loop. In the loop a change is followed at once by
// DisplayIfNeeded, so that its drawing is timed with it and not merged with later changes.
constexpr int kTextLines = 100'000;

void BM_TypeIntoTextViewOf100000Lines(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 600, 400));
    window->MakeKeyAndOrderFront();
    std::shared_ptr<TextView> text;
    // The function returns the enclosing scroll view and hands back the text view through the
    // pointer, so text is usable only after this call.
    window->ContentView()->AddSubview(MakeScrollableTextView(Foundation::MakeRect(0, 0, 600, 400), &text));
    // The lines are plain ASCII, so half of lines.size() is the same position whether counted in
    // bytes or in characters.
    std::string lines;
    for (int i = 0; i < kTextLines; ++i)
        lines += "Stitch line " + std::to_string(i) + " of the design, with satin and fill\n";
    text->SetString(lines);
    window->MakeFirstResponder(text);
    // In the middle of the text, so every later line moves.
    text->SetSelectedRange({lines.size() / 2, 0});
    std::size_t typed = 0;
    for (auto _ : state) {
        // An iteration makes five insertions, these four and a newline, and displays after each.
        // The text is not put back, so it grows by five characters and one line per iteration.
        for (const char* c : {"a", "b", " ", "c"}) {
            text->InsertText(c), ++typed;
            window->DisplayIfNeeded();
        }
        text->InsertNewline(), ++typed;
        window->DisplayIfNeeded();
    }
    // typed counts insertions, so the rate is per keystroke and not per iteration.
    state.SetItemsProcessed(int64_t(typed)); // characters
}
BENCHMARK(BM_TypeIntoTextViewOf100000Lines)->Unit(benchmark::kMicrosecond);

void BM_DrawRulerAtMagnification(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 1000, 300));
    window->MakeKeyAndOrderFront();
    auto scroll = Make<ScrollView>(Foundation::MakeRect(0, 0, 1000, 300));
    scroll->SetDocumentView(Make<View>(Foundation::MakeRect(0, 0, 1920, 1000)));
    scroll->SetHasHorizontalRuler(true);
    scroll->SetRulersVisible(true);
    // The limits are set before the magnification, so that the extreme values are not held to the
    // view's initial range.
    scroll->SetMinMagnification(ScrollView::kMinMagnification);
    scroll->SetMaxMagnification(ScrollView::kMaxMagnification);
    window->ContentView()->AddSubview(scroll);
    auto ruler = scroll->HorizontalRulerView();
    ruler->SetMeasurementUnits(kRulerUnitMillimetres);
    // Benchmark arguments are integers, hence hundredths: 1 gives 0.01 and 10000 gives 100.
    scroll->SetMagnification(double(state.range(0)) / 100);
    for (auto _ : state) {
        // Nothing else changes between frames, so without this mark DisplayIfNeeded would have no
        // ruler to draw.
        ruler->SetNeedsDisplay();
        window->DisplayIfNeeded();
        benchmark::DoNotOptimize(window->BackingStore().data());
    }
    state.SetItemsProcessed(state.iterations()); // frames
}
// Magnification in hundredths: 0.01, 1 and 100.
BENCHMARK(BM_DrawRulerAtMagnification)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
