// The font lists: 500 embroidery fonts in ten categories listed by category (each list
// read afresh from the folders, as the font viewer does), and 200 previews of the
// desktop's fonts for a pop-up list made on the global queue.
#include "SkeinhubUI1/Viewers/FontEnumerator.h"
#include "SkeinhubUI1/Viewers/FontList.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Fonts/Font.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The first benchmark writes a font tree into a scratch folder, points the settings at it and
// times a full listing, checking the count at the end. The second needs no files of its own: it
// pairs up names of the installed font families and times making all their previews in one call.
constexpr int kFonts = 500;
constexpr int kCategories = 10;
constexpr int kPreviews = 200;

void BM_Enumerate500FontsByCategory(benchmark::State& state)
{
    QorTest::ScratchFolder folder;
    for (int i = 0; i < kFonts; ++i) {
        // Font 37 goes to Category 7; each category gets 50 fonts.
        const std::string category = "sys/Category " + std::to_string(i % kCategories) + "/";
        const std::string uuid = "font-" + std::to_string(i);
        folder.write(category + uuid + ".efnt", "f");
        folder.write(category + uuid + ".png", "p");
        // A font is three files with one stem: the font, its picture and this descriptor, which
        // names the other two.
        folder.write(category + uuid + ".qorres",
                     QorTest::Descriptor("font", uuid, "Font " + std::to_string(i) + " 10-40mm",
                                         {{"font", uuid + ".efnt"}, {"preview", uuid + ".png"}}));
    }
    // Nothing is written under "usr", so all the fonts come from the system root.
    QorTest::InstallSettings({{"SysFontsRootFolder", folder.wpath("sys")}, {"UsrFontsRootFolder", folder.wpath("usr")}});
    std::size_t listed = 0;
    for (auto _ : state) {
        // A new enumerator each time, so that nothing held in the object carries over from the
        // last pass.
        QorFontEnumerator enumerator;
        // Set back to zero so that the check after the loop compares a single pass with 500.
        listed = 0;
        for (const auto& category : enumerator.AvailableFontFolders())
            listed += enumerator.AvailableFonts(category->Name()).size();
        benchmark::DoNotOptimize(listed);
    }
    // The settings name paths in the scratch folder, which goes when this function ends.
    QorTest::InstallSettings({});
    if (listed != std::size_t(kFonts))
        state.SkipWithError("not every font was listed");
    state.SetItemsProcessed(state.iterations() * kFonts);
}
BENCHMARK(BM_Enumerate500FontsByCategory)->Unit(benchmark::kMillisecond);

void BM_200SystemFontPreviewsOnTheGlobalQueue(benchmark::State& state)
{
    const auto families = QorPlatform::Fonts::AvailableFontFamilies();
    // An empty list would make the remainder below a division by zero.
    if (families.empty()) {
        state.SkipWithError("no fonts installed");
        return;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    // Families repeat when fewer than 200 are installed: with 60 of them, entry 75 is family 15.
    for (int i = 0; i < kPreviews; ++i)
        entries.emplace_back(families[std::size_t(i) % families.size()], families[std::size_t(i) % families.size()]);
    for (auto _ : state)
        benchmark::DoNotOptimize(QorFontListPreviews(entries));
    state.SetItemsProcessed(state.iterations() * kPreviews);
}
// Work on the queue's threads does not show in this thread's CPU time, so the wall clock is
// measured.
BENCHMARK(BM_200SystemFontPreviewsOnTheGlobalQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
