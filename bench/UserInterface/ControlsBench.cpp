// The standard controls' hot paths: a window of 200 controls redrawn through the theme,
// and typing into a field with a number formatter's partial checks.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// One benchmark fills a window with a grid of mixed controls and redraws it whole; the other sends
// characters through the window's field editor into a field with a formatter. Both build their
// controls before the loop, so only drawing or typing is timed. The harness comes first, before
// any window is made.
constexpr int kControlColumns = 10;
constexpr int kControlRows = 20;

void BM_RedrawWindowOf200Controls(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 1000, 500));
    window->MakeKeyAndOrderFront();
    for (int row = 0; row < kControlRows; ++row)
        for (int col = 0; col < kControlColumns; ++col) {
            // Cells are 100 by 25 points with a small gap between controls. The last control ends
            // at 998 by 499, inside the 1,000 by 500 window.
            const Rect frame = Foundation::MakeRect(col * 100 + 2, row * 25 + 2, 96, 22);
            std::shared_ptr<View> v;
            // The kinds run diagonally, so neighbours in a row or column differ, and there are 50
            // of each.
            switch ((row + col) % 4) {
            case 0: {
                auto b = Make<Button>(frame);
                b->SetTitle("Stitch");
                v = b;
                break;
            }
            case 1: {
                auto b = Make<Button>(frame, ButtonType::Switch);
                b->SetTitle("Trim");
                v = b;
                break;
            }
            case 2: {
                auto f = Make<TextField>(frame);
                f->SetStringValue("12.5");
                v = f;
                break;
            }
            default: v = Make<Slider>(frame); break;
            }
            window->ContentView()->AddSubview(v);
        }
    for (auto _ : state) {
        // Nothing changes between iterations, so the window is told to draw outright rather than
        // only if needed.
        window->Display();
        benchmark::DoNotOptimize(window->BackingStore().data());
    }
    state.SetItemsProcessed(state.iterations()); // frames
}
BENCHMARK(BM_RedrawWindowOf200Controls)->Unit(benchmark::kMillisecond);

void BM_TypeIntoFormattedField(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 100));
    window->MakeKeyAndOrderFront();
    auto field = Make<TextField>(Foundation::MakeRect(10, 10, 200, 22));
    auto f = Make<NumberFormatter>();
    // A fixed locale makes "." the decimal separator whatever the desktop's settings, which the
    // typed text relies on.
    f->SetLocale("en_US");
    f->SetFormat("#,##0.00");
    field->SetFormatter(f);
    window->ContentView()->AddSubview(field);
    // The field takes the focus before the window's editor is fetched, so that the typing goes to
    // this field.
    window->MakeFirstResponder(field);
    auto editor = FieldEditor::ForWindow(*window);
    std::size_t typed = 0;
    for (auto _ : state) {
        // With everything selected, the first character replaces the last round's text. The field
        // then passes through 1, 12, 123, 1234, "1234." and 1234.5, so the formatter also meets an
        // unfinished number.
        editor->SelectAll();
        for (const char* c : {"1", "2", "3", "4", ".", "5"})
            editor->InsertText(c), ++typed;
        // One redraw for all six characters, inside the timing.
        window->DisplayIfNeeded();
    }
    state.SetItemsProcessed(int64_t(typed)); // characters
}
BENCHMARK(BM_TypeIntoFormattedField);

} // namespace
