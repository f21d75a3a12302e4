// The font manager: 500 user fonts in 20 categories listed into its gallery; the grid of
// a 200-character set rebuilt; one baseline drag step over a 50,000-stitch character
// with the redraw the run loop then makes.
#include "SkeinhubUI1/FontManager/FontManager.h"
#include "SkeinhubUI1/FontManager/ImportPurchasedFonts/ImportPurchasedFontsSheet.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace QorPlatform;

// All three benchmarks drive real window controllers under a headless AppKit harness, with
// settings that point the font folders into a scratch folder. The order of setup matters: harness,
// folder and settings come first, then the controller and its window, and only then the timed
// loop. At the end the controller is released while harness and folder still exist, and the
// settings are emptied after it. The first benchmark needs a tree of font items on disk, the
// second an empty one, and the third a design built in memory and handed to the sheet's
// controller.
constexpr int kBenchFonts = 500;
// With 500 fonts this gives 25 in each category.
constexpr int kBenchCategories = 20;
constexpr int kBenchStitches = 50000;

std::string BenchPng()
{
    // The size matches the 200x45 in the file names of the previews. One encoded picture serves
    // all fonts.
    auto rep = Graphics::BitmapImageRep::Create(200, 45, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    return std::string(png.begin(), png.end());
}

void BM_List500FontsIn20CategoriesIntoTheGallery(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    QorTest::ScratchFolder folder;
    const std::string png = BenchPng();
    for (int i = 0; i < kBenchFonts; ++i) {
        const std::string dir = "usr/Category " + std::to_string(i % kBenchCategories) + "/";
        const std::string name = "Font " + std::to_string(i);
        // The font file holds a single byte, while the preview beside it is a real PNG. The
        // listing is therefore measured without glyph data.
        folder.write(dir + name + ".efnt", "f");
        folder.write(dir + name + "_200x45.png", png);
        folder.write(dir + name + ".qorres",
                     QorTest::Descriptor("font", "uuid-" + std::to_string(i), name,
                                         {{"font", name + ".efnt"}, {"preview", name + "_200x45.png"}}));
    }
    // Nothing is written below sys, so all 500 fonts come from the user root.
    QorTest::InstallSettings({{"SysFontsRootFolder", folder.wpath("sys")}, {"UsrFontsRootFolder", folder.wpath("usr")}});
    auto manager = Foundation::Make<FontManager>();
    // Asking for the window here keeps its first creation out of the measured time.
    manager->GetWindow();
    for (auto _ : state)
        manager->InitialiseFontsWithSelection("uuid-250");
    // Font 250 lies in Category 10, as 250 % 20 is 10. If the listing missed it, the run reports
    // an error instead of a time that looks good.
    if (manager->GetSelectedFontUUID() != "uuid-250")
        state.SkipWithError("the font was not selected");
    // Released by hand, since at the end of the scope it would go only after the settings had been
    // emptied.
    manager.reset();
    QorTest::InstallSettings({});
    state.SetItemsProcessed(state.iterations() * kBenchFonts);
}
BENCHMARK(BM_List500FontsIn20CategoriesIntoTheGallery)->Unit(benchmark::kMillisecond);

// A set of some 200 characters, shown again.
void BM_RebuildTheGridOfA200CharacterSet(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    QorTest::ScratchFolder folder;
    QorTest::InstallSettings({{"UsrFontsRootFolder", folder.wpath("usr")}});
    auto sheet = Foundation::Make<ImportPurchasedFontsSheet>();
    sheet->GetWindow();
    const int32_t set = 3; // Latin 1
    // The tag stays the same on every pass, so the figure stands for a rebuild only as long as
    // setting an unchanged tag still rebuilds the grid.
    for (auto _ : state)
        sheet->SetTagOfCharset(set);
    // The count is read from the grid itself, so the rate follows the real size of the set.
    state.SetItemsProcessed(state.iterations() * int64_t(sheet->GridCharacters().size()));
    sheet.reset();
    QorTest::InstallSettings({});
}
BENCHMARK(BM_RebuildTheGridOfA200CharacterSet)->Unit(benchmark::kMillisecond);

void BM_OneBaselineDragStepOverA50000StitchCharacter(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    QorTest::ScratchFolder folder;
    QorTest::InstallSettings({{"UsrFontsRootFolder", folder.wpath("usr")}});
    auto sheet = Foundation::Make<ImportPurchasedFontsSheet>();
    auto window = sheet->GetWindow();
    window->MakeKeyAndOrderFront();
    using namespace QorSoftware::Qh4;
    CEmbSubDesign design;
    design.AddColourStitch(MakeEmbThread(255, 0, 0, 40, MaterialType::Rayon, "M", "1", "Red"), {0, 0});
    // Neighbouring stitches lie 7 and 13 units apart until a coordinate wraps, within 0 to 399 and
    // 0 to 599. Stitch 100 lands at 300, 100. The pattern of positions repeats after 1200
    // stitches.
    for (int i = 0; i < kBenchStitches; ++i)
        design.AddStitch(CEmbStitch({(i * 7) % 400, (i * 13) % 600}, EmbStitchType::Stitch, false, true));
    // The design is stored under the same character code that is then made current.
    sheet->GetController().SetEmbroideryForCharacter(kImportFontsCharA, design, 0);
    sheet->SetUnichar(kImportFontsCharA, false);
    auto view = sheet->PreviewView();
    // The press has to land on the baseline for the drag to take hold of it, so its height is
    // asked from the sheet.
    const double y = sheet->BaselineY();
    sheet->mouseDownFromView(*view, {{0, y}, {}});
    double step = 0;
    for (auto _ : state) {
        // Every event moves one unit further than the last, so there is a new position to draw
        // each time; the third pass is at y + 3.
        step += 1;
        sheet->mouseDraggedFromView(*view, {{0, y + step}, {}});
        // What the run loop's pass redraws after the event.
        window->DisplayIfNeeded();
    }
    // Ends the drag where the last event left it, before the sheet is released.
    sheet->mouseUpFromView(*view, {{0, y + step}, {}});
    // Counts stitches, not drag steps: one step stands for 50,000 items.
    state.SetItemsProcessed(state.iterations() * kBenchStitches);
    sheet.reset();
    QorTest::InstallSettings({});
}
BENCHMARK(BM_OneBaselineDragStepOverA50000StitchCharacter)->Unit(benchmark::kMillisecond);

} // namespace
