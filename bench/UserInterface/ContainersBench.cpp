// Containers under the layout pass: a window with a split view of three panes and a
// stack of 40 buttons resized back and forth (layouts/s, some detaching and reattaching
// buttons), and selecting through the 100 pages of a tab view (selections/s).
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/SplitView.h"
#include "Platform/AppKit/StackView.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Each benchmark builds its window once, shows it and lets the main loop settle, so that the first
// layout is not timed. The resize loop changes the window's width and forces the layout at once
// instead of waiting for the loop. The tab loop only changes the selection.
constexpr int kButtons = 40;
constexpr int kPages = 100;

void BM_ResizeSplitAndStackOf40Buttons(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 1600, 600));
    auto content = window->ContentView();
    // The stack takes the top 40 points and the split view the 560 below, which together fill the
    // window's height.
    auto stack = Make<StackView>(Foundation::MakeRect(0, 560, 1600, 40));
    // The margin below may stretch, which keeps the stack at the top edge.
    stack->SetAutoresizingMask(kViewWidthSizable | kViewMinYMargin);
    for (int i = 0; i < kButtons; ++i) {
        auto b = Make<Button>(Foundation::MakeRect(0, 0, 32, 22));
        b->SetTitle(std::to_string(i));
        // Buttons go to the three gravities in turn: 14 to the first and 13 to each of the others.
        stack->AddView(b, StackViewGravity(i % 3));
        // 53 shares no factor with 900, so no two of the 40 buttons have the same priority, and
        // which one is to give way first is not left to a tie. Button 17 gets 101, just above
        // button 0 with 100.
        stack->SetVisibilityPriority(float(100 + (i * 53) % 900), b);
    }
    content->AddSubview(stack);
    auto split = Make<SplitView>(Foundation::MakeRect(0, 0, 1600, 560));
    split->SetVertical(true);
    split->SetAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
    for (int i = 0; i < 3; ++i)
        split->AddArrangedSubview(Make<View>(Foundation::MakeRect(0, 0, 400, 560)));
    // Only the first pane is given a priority; the other two keep their default.
    split->SetHoldingPriorityForSubviewAtIndex(kSplitViewHoldingPriorityHigh, 0);
    content->AddSubview(split);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    int step = 0;
    for (auto _ : state) {
        // Widths jump about between 600 and 1,599: 600, 737, 874 and, at the ninth step, 696. At
        // their starting 32 points the buttons need 1,280 before spacing, so narrow widths cannot
        // hold them all.
        const double width = 600 + double((step++ * 137) % 1000);
        window->SetContentSize({width, 600});
        content->LayoutSubtreeIfNeeded();
        benchmark::DoNotOptimize(stack->DetachedViews().size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("layouts");
}
BENCHMARK(BM_ResizeSplitAndStackOf40Buttons)->Unit(benchmark::kMicrosecond);

void BM_SelectThrough100Tabs(benchmark::State& state)
{
    Headless::Harness harness;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 800, 600));
    auto tabs = Make<TabView>(Foundation::MakeRect(0, 0, 800, 600));
    tabs->SetTabViewType(TabViewType::NoTabsBezelBorder);
    for (int i = 0; i < kPages; ++i) {
        auto item = Make<TabViewItem>(std::to_string(i));
        // Each page has a view of its own, so a selection has a real view to switch to.
        item->SetView(Make<View>());
        tabs->AddTabViewItem(item);
    }
    window->ContentView()->AddSubview(tabs);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    for (auto _ : state) {
        // A pass ends on page 99 and the next begins at page 0, so each selection in it changes
        // the page.
        for (int i = 0; i < kPages; ++i)
            tabs->SelectTabViewItemAtIndex(i);
        benchmark::DoNotOptimize(tabs->IndexOfSelectedTabViewItem());
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_SelectThrough100Tabs)->Unit(benchmark::kMicrosecond);

} // namespace
