// Opening the fill pattern selector as a sheet over 300 built-in patterns in 25 named
// pages and 24 user fills, up to the first page shown with its thumbnails still on their
// way, then closing it.
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Times opening and closing the fill pattern selector with two made-up catalogues behind it. The
// selector gets its patterns through two function pointers, which are set before its window is
// asked for and shown as a sheet. Each getter reports its counts on every call and fills an array
// only if the caller passed one, so the sizes can be asked for before there is room for the data.
constexpr int32_t kSystemPatterns = 300, kUserFills = 24;

void SystemPatterns(uint32_t counts[2], int32_t* numbers, int32_t* keys, const char** names)
{
    // Static because the caller receives bare c_str pointers, which must stay valid after the call
    // returns.
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < kSystemPatterns / 12; ++i)
            out.push_back("Category " + std::to_string(i + 1));
        return out;
    }();
    counts[0] = kSystemPatterns;
    counts[1] = uint32_t(titles.size());
    for (int32_t i = 0; numbers && i < kSystemPatterns; ++i)
        numbers[i] = i + 1;
    // Each key is the first pattern number of a page of 12: 1, 13, 25 and so on up to 289, whose
    // page ends at 300.
    for (std::size_t i = 0; keys && names && i < titles.size(); ++i) {
        keys[i] = int32_t(i * 12 + 1);
        names[i] = titles[i].c_str();
    }
}

// Numbers 501 to 524, clear of the built-in 1 to 300. There are no named pages, so the key and
// name arrays are left untouched.
void UserFills(uint32_t counts[2], int32_t* numbers, int32_t*, const char**)
{
    counts[0] = kUserFills;
    counts[1] = 0;
    for (int32_t i = 0; numbers && i < kUserFills; ++i)
        numbers[i] = 501 + i;
}

void BM_OpenFillPatternSelector(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto parent = QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 700, 500));
    parent->MakeKeyAndOrderFront();
    for (auto _ : state) {
        auto selector = QorPlatform::Foundation::Make<FillPatternSelector>();
        // Pattern 150 belongs to the page that starts at 145, the thirteenth.
        selector->setFillPattern(150);
        selector->fnSystemGetter = SystemPatterns;
        selector->fnUserGetter = UserFills;
        parent->BeginSheet(selector->GetWindow(), [](long) {});
        benchmark::DoNotOptimize(selector->selectedPattern());
        // Ends the sheet while the selector still exists, leaving the parent free for the next
        // pass.
        parent->EndSheet(selector->GetWindow(), 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenFillPatternSelector)->Unit(benchmark::kMillisecond);

} // namespace
