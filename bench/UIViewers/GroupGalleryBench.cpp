// A group gallery of 50 groups of 100 items in a window 800 points wide: the groups
// given again, the rows that show made, every cell's grid measured and the rows re-tiled.
#include "SkeinhubUI1/Viewers/GroupGalleryView.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace QorPlatform;

namespace {

constexpr int kGroups = 50;
constexpr int kItemsPerGroup = 100;

void BM_GroupGalleryLayoutOf50GroupsOf100Items(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 800, 600));
    auto gallery = QorGroupGalleryView::initWithFrame(Foundation::MakeRect(0, 0, 800, 600));
    gallery->setItemPrototype([] {
        auto item = Foundation::Make<AppKit::CollectionViewItem>();
        item->SetView(Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, 64, 64)));
        return item;
    });
    window->ContentView()->AddSubview(gallery);
    QorGroupGallerySections groups;
    for (int g = 0; g < kGroups; ++g) {
        Foundation::ValueArray items;
        for (int i = 0; i < kItemsPerGroup; ++i)
            items.push_back(Foundation::Value("item " + std::to_string(g * kItemsPerGroup + i)));
        groups.push_back(QorGroupGallerySectionModel::WithItems("Group " + std::to_string(g), std::move(items)));
    }
    for (auto _ : state) {
        gallery->setContent(groups);
        // Every cell measured, as the refresh timers would once they fire.
        auto& table = *gallery->tableView();
        for (uint64_t row = 0; row < table.NumberOfRows(); ++row)
            if (auto cell = std::dynamic_pointer_cast<QorGallerySectionCellView>(
                    gallery->ViewForTableColumn(table, *table.TableColumns().front(), row)))
                cell->refreshRowHeightTimerFunc();
        benchmark::DoNotOptimize(gallery->tableView()->RectOfRow(kGroups - 1));
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kItemsPerGroup);
    Foundation::RunLoop::Main().InvalidateAllTimers();
}
BENCHMARK(BM_GroupGalleryLayoutOf50GroupsOf100Items)->Unit(benchmark::kMillisecond);

} // namespace
