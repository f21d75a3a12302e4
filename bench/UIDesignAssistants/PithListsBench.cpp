// The project-in-the-hoop lists over a catalogue of 500 resource items (10 categories,
// 25 styles each, two variations per style): the catalogue read, the categories and the
// styles of every category folded into sub-styles, each wrapped in its list item, as
// the assistant does on opening and on each category change. Reported as items/s.
#include "EmbroideryEditing/ProjectInTheHoop/ProjectInTheHoop.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/ProjectInTheHoopItem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Writes a catalogue of small descriptor files to a scratch folder, points the resource settings
// at it and times building the complete list from it. Each round makes a new controller, asks it
// for the categories and then for the styles of each category by its id, and wraps the results in
// list items. The settings must be installed before the first controller is made, and they are
// reset while the folder still exists.
constexpr int kCategories = 10, kStylesPerCategory = 25, kVariations = 2;
constexpr int kItems = kCategories * kStylesPerCategory * kVariations;

void WriteCatalogue(const QorTest::ScratchFolder& dir)
{
    for (int n = 0; n < kItems; ++n) {
        // Items n and n + 250 share category and style and differ only in variation: 23 and 273
        // both give category 3 and style 2, with variation 0 and 1. This gives the sub-style
        // folding a pair to join for each style.
        const int category = n % kCategories, style = (n / kCategories) % kStylesPerCategory, variation = n / (kCategories * kStylesPerCategory);
        const std::string name = "item" + std::to_string(n);
        // Starts with a comma because it continues the descriptor's list of fields. The style id
        // contains the category, as in s3-2, so equal style numbers in two categories stay
        // separate styles.
        const std::string body = ",\"categoryId\":\"cat" + std::to_string(category) + "\"\n,\"categoryName\":{\"en\":\"Category " +
                                 std::to_string(category) + "\"}\n,\"styleId\":\"s" + std::to_string(category) + "-" +
                                 std::to_string(style) + "\"\n,\"styleName\":{\"en\":\"Style " + std::to_string(style) +
                                 "\"}\n,\"variation1\":\"" + (variation ? "Postcard" : "Folding Card") +
                                 "\"\n,\"variation2\":\"Portrait\"\n";
        dir.write("pith/" + name + "/" + name + ".qorres",
                  QorTest::Descriptor("projectInTheHoop", "uuid-" + name, name,
                                      {{"qh4", name + ".qh4"}, {"styleImage", name + ".png"}, {"categoryImage", name + ".png"}, {"instructionsPdf", name + ".pdf"}}, body));
        // One byte is enough for the files named in the descriptor to exist; they hold no real
        // design, picture or document.
        dir.write("pith/" + name + "/" + name + ".qh4", "x");
        dir.write("pith/" + name + "/" + name + ".png", "x");
        dir.write("pith/" + name + "/" + name + ".pdf", "x");
    }
}

void BM_PithCategoryAndStyleLists(benchmark::State& state)
{
    QorTest::ScratchFolder dir;
    WriteCatalogue(dir);
    QorTest::InstallSettings({{"SysProjITH_QorresRootFolder", dir.wpath("pith")}});
    namespace PITH = QorSoftware::EmbroideryEditing::ProjectInTheHoop;
    size_t styles = 0;
    for (auto _ : state) {
        auto controller = PITH::MakeProjectInTheHoopController();
        std::vector<std::shared_ptr<ProjectInTheHoopItem>> items;
        for (const auto& category : controller->GetCategories({})) {
            items.push_back(ProjectInTheHoopItem::MakeCategoryItem(category));
            for (const auto& style : controller->GetStylesWithSubStyleFilteringForCategory(category.categoryId, {}))
                items.push_back(ProjectInTheHoopItem::MakeStyleItem(style));
        }
        // Counts categories and styles together: 10 + 250 = 260 once the two variations of each
        // style are folded into one.
        styles = items.size();
        benchmark::DoNotOptimize(items);
    }
    QorTest::InstallSettings({});
    state.counters["listItems"] = double(styles);
    // The rate is in catalogue items, 500 a round, not in the list items made from them.
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

} // namespace

BENCHMARK(BM_PithCategoryAndStyleLists)->Unit(benchmark::kMillisecond);
