// The thread selector over databases written here: the nearest thread in a range of
// 10,000, a number search over 5,000 threads, the range lists of a database of 200 ranges,
// and the colour data view's sample design sewn at 200 x 200 points.
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"

#include "Platform/AppKit/Headless/Harness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace PickersTest;

namespace {

// Threads of many colours, so the nearest one is somewhere in the middle of the list.
std::vector<CEmbThread> ColourfulThreads(const std::string& range, int count)
{
    std::vector<CEmbThread> threads;
    // Each colour component is a multiple of the index cut to 8 bits: thread 10 gets 370, 910 and
    // 130, which become 114, 142 and 130. The colours repeat after 256 threads, while the numbers
    // go on counting from 1000.
    for (int i = 0; i < count; ++i)
        threads.push_back(Thread(range, std::to_string(1000 + i), Bgr(uint8_t(i * 37), uint8_t(i * 91), uint8_t(i * 13))));
    return threads;
}

// Writes the ranges into a scratch folder for as long as the object lives. A failed write is only
// printed, and the run goes on. The destructor's body runs before the folder member is destroyed,
// so the settings are replaced while the folder still exists.
struct Databases {
    explicit Databases(const std::vector<RangeSpec>& ranges)
    {
        if (const std::string problem = WriteThreadDatabases(folder, ranges); !problem.empty())
            std::fprintf(stderr, "cannot write the thread databases: %s\n", problem.c_str());
    }
    ~Databases() { QorTest::InstallSettings({}); }
    QorTest::ScratchFolder folder;
};

std::shared_ptr<ThreadSelectorViewController> SelectorOn(const std::string& range)
{
    auto selector = ThreadSelectorViewController::initWithEffects(false, true);
    // The view is loaded before the range is chosen, so the selection is made on a selector whose
    // controls are in place.
    selector->GetView();
    selector->setSelectedManufacturerByName(range);
    return selector;
}

void BM_NearestThreadIn10000(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    // Declared before the selector, so the files are written by the time it is made and stay until
    // after it is destroyed.
    Databases db({{"Big", false, ColourfulThreads("Big", 10000)}});
    const auto selector = SelectorOn("Big");
    // Two colours far apart, taken in turn by the low bit of the counter, so no call repeats the
    // search just made.
    const CEmbThread wanted[2] = {Thread("Other", "x", Bgr(12, 200, 77)), Thread("Other", "y", Bgr(250, 3, 140))};
    int turn = 0;
    for (auto _ : state)
        selector->setThreadIndexFromColourData(&wanted[turn++ & 1]);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_NearestThreadIn10000)->Unit(benchmark::kMillisecond);

void BM_NumberSearchOver5000(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    Databases db({{"Big", false, ColourfulThreads("Big", 5000)}});
    const auto selector = SelectorOn("Big");
    // One plain text and one with a question mark, used in turn, so the filter changes on each
    // pass. The thread numbers they are matched against run from 1000 to 5999.
    const char* texts[2] = {"12", "4?9"};
    int turn = 0;
    for (auto _ : state)
        selector->setThreadFilterText(texts[turn++ & 1]);
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_NumberSearchOver5000)->Unit(benchmark::kMillisecond);

void BM_RangesOf200(benchmark::State& state)
{
    std::vector<RangeSpec> ranges;
    // The ranges hold no threads, so the cost is in the lists alone. Every fourth range has its
    // flag set, 50 in all. Every tenth gets a number from 1 to 20, so range 0 has 1 and range 190
    // has 20, and the rest have 0.
    for (int i = 0; i < 200; ++i)
        ranges.push_back({"Range " + std::to_string(i), i % 4 == 0, {}, i % 10 == 0 ? i / 10 + 1 : 0});
    Databases db(ranges);
    for (auto _ : state) {
        // Made anew on each pass, so no list kept by an earlier object can shorten the work.
        ThreadCollections collections;
        benchmark::DoNotOptimize(collections.getManufacturerNames());
        benchmark::DoNotOptimize(collections.getManufacturerNamesMyThreadRanges());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_RangesOf200)->Unit(benchmark::kMillisecond);

void BM_SampleDesignAt200(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto view = QorPlatform::Foundation::Make<QorColorDataView>(QorPlatform::Foundation::MakeRect(0, 0, 200, 200));
    const CEmbThread threads[2] = {Thread("M", "1", Bgr(200, 30, 30)), Thread("M", "2", Bgr(30, 30, 200))};
    int turn = 0;
    // The thread alternates between two colours, so each call brings a real change for the view to
    // show.
    for (auto _ : state)
        view->setEmbThread(threads[turn++ & 1]);
    // Checked once after the loop: a run in which the view showed no design is reported as an
    // error and not as a very fast result.
    if (!view->showsPreviewDesign())
        state.SkipWithError("no sample design");
}
BENCHMARK(BM_SampleDesignAt200)->Unit(benchmark::kMillisecond);

} // namespace
