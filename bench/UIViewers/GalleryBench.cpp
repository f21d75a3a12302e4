// A gallery of 2,000 pictures in 30 sections laid out in a window 800 points wide: the
// sections asked for again, every frame placed and the items that show made.
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace QorPlatform;

namespace {

// The window, the gallery and its sections are made once, and each iteration times one reload
// followed by a question about an item's frame. Items are bare views without content, so the time
// goes to the gallery's own work rather than to drawing pictures.
constexpr int kItems = 2000;
constexpr int kSections = 30;

void BM_GalleryLayoutOf2000ItemsIn30Sections(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 800, 600));
    auto gallery = Foundation::Make<QorGalleryView>(Foundation::MakeRect(0, 0, 800, 600));
    // Called whenever the gallery needs an item; it must return one that already has a view.
    gallery->SetClassForItem([] {
        auto item = Foundation::Make<AppKit::CollectionViewItem>();
        item->SetView(Foundation::Make<AppKit::View>());
        return item;
    });
    gallery->SetSizeForItem({64, 64});
    gallery->AwakeFromLayout();
    window->ContentView()->AddSubview(gallery);
    QorGallerySections sections;
    for (int s = 0; s < kSections; ++s) {
        Foundation::ValueArray items;
        // 2,000 does not divide evenly by 30: the first 20 sections get 67 items and the other ten
        // 66.
        for (int i = s; i < kItems; i += kSections)
            items.push_back(Foundation::Value("item " + std::to_string(i)));
        sections.push_back(QorGallerySectionModel::WithItems("Section " + std::to_string(s), std::move(items)));
    }
    gallery->SetSections(std::move(sections));
    for (auto _ : state) {
        gallery->ReloadData();
        // The first item of the last section, which exists because no section is empty.
        benchmark::DoNotOptimize(gallery->GetCollectionView()->FrameForItemAt(Foundation::IndexPath::ForItem(0, kSections - 1)));
    }
    // Counts all the items in the gallery, however few of them show.
    state.SetItemsProcessed(state.iterations() * kItems);
    // Timers left on the shared main run loop would otherwise outlast this gallery.
    Foundation::RunLoop::Main().InvalidateAllTimers();
}
BENCHMARK(BM_GalleryLayoutOf2000ItemsIn30Sections)->Unit(benchmark::kMillisecond);

} // namespace
