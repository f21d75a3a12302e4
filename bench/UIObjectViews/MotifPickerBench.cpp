// The motif picker over a category of 500 motifs written here: the grid filled when the
// category is chosen, and 500 thumbnails made on the background queue and stored on the
// main queue.
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "MotifManager/MultiMotifCachedDb.h"
#include "MotifManager/tests/MotifStoredForm.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/SerialQueue.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Times filling the picker's grid and making thumbnails, both over the same written database. Each
// benchmark builds Databases first, so that the motif cache already serves the 500 rows when the
// picker or the items ask for them. Work finishes in stages, so the loops also run the main queue
// until it is idle, and the thumbnail loop drains the background queue before that. A check on the
// result marks the run as skipped if the motifs or the thumbnail did not come.
constexpr int kMotifs = 500;

// A system database of one category of 500 waves of different lengths, served to the cache.
struct Databases {
    Databases()
    {
        std::vector<MotifTest::Row> rows;
        for (int i = 0; i < kMotifs; ++i) {
            MotifTest::Row r;
            r.id = i + 1;
            r.category = 100;
            r.categoryName = "Many";
            // Lengths run from 40 to 99 and then repeat. A length of 40 gives points at x = 0, 10,
            // 20, 30 and 40, with a dip and a rise of 10.
            const int length = 40 + i % 60;
            r.points = {{0, 0}, {length / 4, -10}, {length / 2, 0}, {3 * length / 4, 10}, {length, 0}};
            r.order = i;
            rows.push_back(r);
        }
        if (!MotifTest::WriteRows(folder.wpath("system_mtf.sqlite"), "System", rows))
            std::fprintf(stderr, "the bench's motif database was not written\n");
        QorTest::InstallSettings({{"SystemMotifsDb", folder.wpath("system_mtf.sqlite")},
                                  {"UserMotifsDb", folder.wpath("user.sqlite")}});
        // The refresh comes after the settings are installed, so that the cache reads the new
        // files, and the lock is held while it does.
        MotifRun::CMultiMotifDbLock lock;
        lock.get()->ForceRefresh();
    }
    ~Databases() { QorTest::InstallSettings({}); }
    QorTest::ScratchFolder folder;
};

void BM_FillMotifCategoryOf500(benchmark::State& state)
{
    Databases databases;
    QorPlatform::AppKit::Headless::Harness harness;
    auto picker = QorPlatform::Foundation::Make<MotifPickerWC>();
    // Motif 1 is in the one category written, so this leads the picker to it.
    picker->setMotifId(1);
    auto window = picker->GetWindow();
    for (auto _ : state) {
        benchmark::DoNotOptimize(picker->fillMotifsForCategory());
        harness.RunUntilIdle();
    }
    if (picker->collection().size() != std::size_t(kMotifs))
        state.SkipWithError("the category was not filled");
    state.SetItemsProcessed(state.iterations() * kMotifs);
}
BENCHMARK(BM_FillMotifCategoryOf500)->Unit(benchmark::kMillisecond);

void BM_500ThumbnailsOnTheBackgroundQueue(benchmark::State& state)
{
    Databases databases;
    QorPlatform::AppKit::Headless::Harness harness;
    for (auto _ : state) {
        std::vector<std::shared_ptr<MotifItem>> items;
        for (int i = 0; i < kMotifs; ++i)
            items.push_back(MotifItem::motifItemWithIndex(i + 1, i + 1, {65, 45}));
        // The first request starts the making of each thumbnail; its result is ignored because the
        // picture arrives later.
        for (const auto& item : items)
            (void)item->image()->image();
        // The order matters: draining lets the background jobs finish and post their results, and
        // only then can the main queue store them.
        QorCachedImage::Queue().Drain();
        harness.RunUntilIdle();
        // Checks the last item requested, as a sign that the queue was worked through to its end.
        if (!items.back()->image()->image())
            state.SkipWithError("a thumbnail did not arrive");
    }
    state.SetItemsProcessed(state.iterations() * kMotifs);
}
// Wall time is used because the drawing happens on another thread, which the CPU time of this one
// would miss.
BENCHMARK(BM_500ThumbnailsOnTheBackgroundQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
