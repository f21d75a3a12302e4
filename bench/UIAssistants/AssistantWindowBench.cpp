// The assistant windows: one page switch with the window redrawn (a frame is 16 ms), in
// the assistant window and between tabs, and sizing the window for twelve pages of
// different sizes (target 5 ms).
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/Window/QorTabAssistantWindow.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorPlatform;

// Besides the number of pages added, this is the modulus of the switching loops, so an index
// cannot run past the last page.
constexpr int kPages = 12;

// A page of a few fields, as the assistants' pages are.
class BenchPage : public QorAssistantPage {
    QOR_OBJECT(BenchPage, QorAssistantPage)
public:
    BenchPage(int index, Foundation::Size size) : m_key("Page" + std::to_string(index)), m_size(size) {}
    std::string key() const override { return m_key; }
    void LoadView() override
    {
        auto view = Foundation::Make<AppKit::View>(Foundation::Rect{{0, 0}, m_size});
        // The eighth field starts at 10 + 28 * 7 = 206 and ends at 228, inside the lowest page,
        // which is 250 high.
        for (int i = 0; i < 8; ++i) {
            auto field = Foundation::Make<AppKit::TextField>(Foundation::MakeRect(10, 10 + 28 * i, 160, 22));
            field->SetStringValue("Value " + std::to_string(i));
            view->AddSubview(field);
        }
        SetView(view);
    }

private:
    std::string m_key;
    Foundation::Size m_size;
};

std::shared_ptr<QorAssistantWindow> MakeAssistant()
{
    auto assistant = Foundation::Make<QorAssistantWindow>("Bench", true);
    // Widths grow while heights shrink: page 0 is 300 x 360 and page 11 is 520 x 250. No page is
    // the largest both ways, so sizing for all of them has to look at more than one. The flag is
    // true for pages 1, 4, 7 and 10.
    for (int i = 0; i < kPages; ++i)
        assistant->addPage(Foundation::Make<BenchPage>(i, Foundation::Size{300.0 + 20 * i, 240.0 + 10 * (kPages - i)}), i % 3 == 1);
    return assistant;
}

void BM_PageSwitch(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the assistant and its window.
    AppKit::Headless::Harness harness;
    auto assistant = MakeAssistant();
    auto window = assistant->GetWindow();
    window->MakeKeyAndOrderFront();
    // One full draw before the loop keeps the first drawing of the window out of the timing.
    window->Display();
    int64_t next = 1;
    for (auto _ : state) {
        assistant->activatePage(next);
        window->DisplayIfNeeded();
        // After page 11 comes (11 + 1) % 12 = 0. Successive indices differ, so a pass never asks
        // for the page the pass before it asked for.
        next = (next + 1) % kPages;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond);

void BM_FrameSizingTwelvePages(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto assistant = MakeAssistant();
    // Called for its effect alone, ahead of the loop, so that getting the window is not timed.
    assistant->GetWindow();
    for (auto _ : state)
        assistant->recalculateFrameSize();
    // One pass counts as 12 items: the rate is per page, while the time shown is for sizing all
    // twelve.
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_FrameSizingTwelvePages)->Unit(benchmark::kMillisecond);

void BM_TabSwitch(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto assistant = Foundation::Make<QorTabAssistantWindow>("Bench", true);
    for (int i = 0; i < kPages; ++i)
        assistant->addPage(Foundation::Make<BenchPage>(i, Foundation::Size{300.0 + 20 * i, 240.0 + 10 * (kPages - i)}));
    auto window = assistant->GetWindow();
    window->MakeKeyAndOrderFront();
    window->Display();
    int64_t next = 1;
    for (auto _ : state) {
        assistant->tabView()->SelectTabViewItemAtIndex(next);
        window->DisplayIfNeeded();
        next = (next + 1) % kPages;
    }
    // Checked after the loop, so that switching tabs with no page on show is reported as an error
    // and not as a fast result.
    if (assistant->currentPage() == nullptr)
        state.SkipWithError("no page shown");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

} // namespace
