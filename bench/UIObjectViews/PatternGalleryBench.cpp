// The pattern gallery's pictures: 100 patterns asked for at once, made on the global
// queue and stored on the main queue, as a gallery scrolled into view asks for them.
#include "Platform/Foundation/Dispatch.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kPictures = 100;

void BM_GalleryPictures(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::shared_ptr<SatinFillViewControllerImagePromise>> promises;
        for (int32_t n = 1; n <= kPictures; ++n) {
            auto promise = QorPlatform::Foundation::Make<SatinFillViewControllerImagePromise>();
            promise->setImageMaker([n] { return SatinFillViewController::pictureOfPattern(n); });
            promise->image();
            promises.push_back(std::move(promise));
        }
        QorPlatform::Foundation::RunMainLoopUntil(
            [&] {
                return std::all_of(promises.begin(), promises.end(), [](const auto& p) {
                    return p->state() == SatinFillViewControllerImagePromise::kMade;
                });
            },
            std::chrono::minutes(5));
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_GalleryPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
