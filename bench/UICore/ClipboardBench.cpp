// The embroidery clipboard: a design of 100,000 stitches copied to the general
// pasteboard and pasted back, and the periodic check of 100 state objects.
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "SkeinhubUI1/Core/tests/ClipboardFixture.h"

#include "Platform/AppKit/Pasteboard.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times sending to the embroidery pasteboard, reading back from it and the state check as three
// separate runs. Data passes from the send call to the read call only through the pasteboard, so
// the paste run makes its own copy first and does not depend on the copy run.
constexpr int kStitches = 100'000;
constexpr int kStateObjects = 100;

void BM_CopyDesign(benchmark::State& state)
{
    // Built once outside the loop, so that making the stitches is not part of the measured time.
    const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs{ClipboardFixture::Design(kStitches)};
    for (auto _ : state) {
        const bool ok = QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns(designs, nullptr, nullptr, nullptr,
                                                                                std::string("Bench"), {});
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_CopyDesign)->Unit(benchmark::kMillisecond);

void BM_PasteDesign(benchmark::State& state)
{
    // This untimed copy is what the rounds read back; without it the result would depend on what
    // the pasteboard held before.
    QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns({ClipboardFixture::Design(kStitches)}, nullptr, nullptr,
                                                            nullptr, std::string("Bench"), {});
    for (auto _ : state) {
        // New in each round, so designs from an earlier round cannot satisfy the emptiness test
        // below.
        std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs;
        std::string title;
        const bool ok = QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, nullptr, nullptr, nullptr, &title);
        if (!ok || designs.empty())
            state.SkipWithError("nothing pasted");
        benchmark::DoNotOptimize(designs);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_PasteDesign)->Unit(benchmark::kMillisecond);

// Each round the pasteboard changes, so every object evaluates its availability.
void BM_CheckStateObjects(benchmark::State& state)
{
    std::vector<std::shared_ptr<QORPasteboard>> objects;
    for (int i = 0; i < kStateObjects; ++i)
        objects.push_back(QORPasteboard::pasteboardStateQorEmbroidery());
    auto& general = QorPlatform::AppKit::Pasteboard::General();
    for (auto _ : state) {
        // The clear is timed too: a round costs one clear and 100 checks, while the item count
        // covers the checks alone.
        general.ClearContents();
        for (const auto& o : objects)
            o->checkPasteboard();
        benchmark::DoNotOptimize(objects.back()->isAvailable());
    }
    state.SetItemsProcessed(state.iterations() * kStateObjects);
}
BENCHMARK(BM_CheckStateObjects);

} // namespace
