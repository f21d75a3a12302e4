// The design and background browsers: listing a folder of 500 design files, one
// 130-pixel design thumbnail, the decoration thumbnail of a ribbon design of 200
// ribbons, and 200 background thumbnails made in parallel.
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "SharedCode/tests/TestDesigns.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace QorPlatform;
namespace Testing = QorSoftware::Services::Testing;

namespace {

constexpr int kFiles = 500;
constexpr int kRibbons = 200;
constexpr int kBackgrounds = 200;

// Built up piece by piece: g++ 12 warns wrongly about the plain concatenation at -O3.
std::string Numbered(const char* before, int i, const char* after)
{
    // "design", 7 and ".dst" give design7.dst. The number isn't padded, so in plain text order
    // design10 comes before design2.
    std::string text(before);
    text.append(std::to_string(i)).append(after);
    return text;
}

void BM_ListA500FileFolder(benchmark::State& state)
{
    Testing::TempFolder folder;
    // This one file is the source of all the others, so the benchmark can't go on without it.
    if (!Testing::WriteMachineFile(folder / "design0.dst", Testing::Blocks(3))) {
        state.SkipWithError("no design written");
        return;
    }
    const auto bytes = Testing::ReadBytes(folder / "design0.dst");
    // Starts at 1 because design0.dst is already there; with the 499 copies the folder holds
    // kFiles files of identical content.
    for (int i = 1; i < kFiles; ++i)
        Testing::WriteBytes(folder / Numbered("design", i, ".dst"), bytes);
    // Made after the files are written and outside the loop, so the time covers the listing and
    // not the model's construction.
    QorEmbroideryBrowserModel model(folder.path());
    for (auto _ : state) {
        auto items = model.getItemsListForTreeItem(model.rootItemAtIndex(0), {130, 130});
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListA500FileFolder)->Unit(benchmark::kMillisecond);

// The design file is written once, before the loop; each pass asks for its thumbnail by path.
void BM_OneDesignThumbnailOf130Pixels(benchmark::State& state)
{
    Testing::TempFolder folder;
    if (!Testing::WriteMachineFile(folder / "design.pes", Testing::Blocks(6, {-500, -400}, 160, 800))) {
        state.SkipWithError("no design written");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QorDesignThumbnail(folder / "design.pes", {130, 130}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneDesignThumbnailOf130Pixels)->Unit(benchmark::kMillisecond);

// The design is put together in memory, with no file, so neither writing nor reading one is part
// of the time.
void BM_RibbonThumbnailOf200Ribbons(benchmark::State& state)
{
    namespace Recreation = QorSoftware::Qh4::RecreationParams;
    auto record = std::make_shared<Recreation::CEmbRibbonParam>();
    for (int i = 0; i < kRibbons; ++i) {
        Recreation::RibbonObject ribbon;
        // i stays below 200 and fits in a byte, so no two ribbons have the same colour.
        ribbon.Colour = {uint8_t(i), 40, 160};
        ribbon.Width = 30;
        const float y = float(i * 20);
        // Each ribbon is a bend of three points whose middle lies 60 further along y. Ribbons
        // start 20 apart, so the last runs from y = 3,980 to 4,040, and the whole design is 600
        // wide and 4,040 high between its points.
        ribbon.points = {{{0, y}, 0}, {{300, y + 60}, 0}, {{600, y}, 0}};
        record->ribbons.push_back(ribbon);
    }
    auto sub = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    sub->SetType(QorSoftware::Qh4::EmbSubDesignType::Ribbon);
    sub->SetRecreationParams(record);
    QorSoftware::Qh4::Qh4DesignData design;
    // The ribbon sub-design is the design's sole content, as the ribbon-only picture made below
    // calls for.
    design.subDesigns = {sub};
    for (auto _ : state) {
        auto image = QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(design, {130, 130});
        // Recorded once, then drawn as a window would.
        benchmark::DoNotOptimize(image->TIFFRepresentation());
    }
    // Counted in ribbons, 200 for each picture, so the rate stays comparable if kRibbons changes.
    state.SetItemsProcessed(state.iterations() * kRibbons);
}
BENCHMARK(BM_RibbonThumbnailOf200Ribbons)->Unit(benchmark::kMillisecond);

void BM_200BackgroundThumbnailsInParallel(benchmark::State& state)
{
    QorTest::ScratchFolder dir;
    // Installed before the model is made, so that it finds its backgrounds under the scratch
    // folder.
    QorTest::InstallSettings({{"SysBackgroundRootFolder", dir.wpath("sys")}, {"UsrBackgroundRootFolder", dir.wpath("usr")}});
    auto rep = Graphics::BitmapImageRep::Create(640, 480, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    // Encoded once, with no pixels drawn into it; the same bytes serve as picture and as mask.
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    dir.write("sys/Fabrics/Cotton/picture.png", std::string(png.begin(), png.end()));
    dir.write("sys/Fabrics/Cotton/mask.png", std::string(png.begin(), png.end()));
    // The 200 descriptors differ in file name and title but name the same two PNG files, so there
    // are 200 items to show and a single picture and mask on disk.
    for (int i = 0; i < kBackgrounds; ++i)
        dir.write(Numbered("sys/Fabrics/Cotton/b", i, ".qorres"),
                  QorTest::Descriptor("fabricBackground", Numbered("B", i, ""), "Background",
                                      {{"image", "picture.png"}, {"mask", "mask.png"}}));
    QorBackgroundBrowserModel model;
    // The category is looked up by its title, the name of the folder written above, so the search
    // doesn't depend on the order of the root's children. An empty root ends the loop before it is
    // used.
    auto* root = AsFileViewerTreeItem(model.rootItemAtIndex(0));
    std::shared_ptr<Foundation::Object> cotton;
    for (uint64_t i = 0; root && i < root->numberOfChildren(); ++i)
        if (AsFileViewerTreeItem(root->childAtIndex(i))->title() == "Cotton")
            cotton = root->childAtIndex(i);
    // The tree search is done by now; a pass is one call that returns the items of the whole
    // category.
    for (auto _ : state)
        benchmark::DoNotOptimize(model.getItemsListForTreeItem(cotton, {130, 130}));
    state.SetItemsProcessed(state.iterations() * kBackgrounds);
    // Emptied before the cache is cleared, so that a later benchmark in the same process starts
    // with neither the scratch paths nor items found through them.
    QorTest::InstallSettings({});
    QorSoftware::QorResources::ClearCacheForFindItem();
}
BENCHMARK(BM_200BackgroundThumbnailsInParallel)->Unit(benchmark::kMillisecond);

} // namespace
