// Documents find their background, bead or font by UUID among thousands of
// descriptors; font lists read every font item of both roots.
#include "Fundamentals/QorResources/QorFontEnumerator.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorSoftware::QorResources;

// 2,000 descriptors in 200 folders (10 per folder, two levels), built once.
const QorTest::ScratchFolder& ContentTree()
{
    // The tree is written during the first call and shared by both lookup benchmarks. They ask for
    // it before their loops, so the writing is never timed.
    static const QorTest::ScratchFolder* tree = [] {
        auto* t = new QorTest::ScratchFolder;
        for (int folder = 0; folder < 200; ++folder) {
            // Twenty folders share a group, so folder 199 becomes tree/group9/f199.
            const std::string dir = "tree/group" + std::to_string(folder / 20) + "/f" + std::to_string(folder);
            for (int i = 0; i < 10; ++i) {
                // Folder and position together give each item its own number from 0 to 1999; item
                // 5 of folder 199 is 1995.
                const std::string id = std::to_string(folder * 10 + i);
                t->write(dir + "/bg" + id + ".png", "x");
                t->write(dir + "/bg" + id + ".qorres",
                         QorTest::Descriptor("fabricBackground", "uuid-" + id, "Fabric " + id, {{"image", "bg" + id + ".png"}}));
            }
        }
        return t;
    }();
    return *tree;
}

void BM_FindItemByUuidCold(benchmark::State& state)
{
    const std::wstring root = ContentTree().wpath("tree");
    for (auto _ : state) {
        // Clearing inside the loop makes every pass search the disk again. Only this cache is
        // emptied; the system's own file cache stays warm after the first pass.
        ClearCacheForFindItem();
        benchmark::DoNotOptimize(FindItemWithUUIDAndType(root, "uuid-1995", FabricBackground));
    }
    // Counts all descriptors of the tree for each lookup, however many the search had to read.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FindItemByUuidCold)->Unit(benchmark::kMillisecond);

void BM_FindItemByUuidCached(benchmark::State& state)
{
    const std::wstring root = ContentTree().wpath("tree");
    // Starts from an empty cache whether or not the cold benchmark ran before. The lookup that
    // follows fills it outside the measured loop.
    ClearCacheForFindItem();
    FindItemWithUUIDAndType(root, "uuid-1999", FabricBackground);
    int i = 0;
    // Asks for 1000 to 1998 in turn and then starts again, so the item used to fill the cache,
    // 1999, is never asked for. Building the text of the UUID is part of the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(FindItemWithUUIDAndType(root, "uuid-" + std::to_string(1000 + (i++ % 999)), FabricBackground));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindItemByUuidCached)->Unit(benchmark::kMicrosecond);

void BM_ListFiveHundredFonts(benchmark::State& state)
{
    static const QorTest::ScratchFolder fonts;
    // The library may call a benchmark function several times while it looks for a fitting number
    // of iterations. The static keeps the 500 fonts from being written again on each call.
    static const bool built = [] {
        for (int i = 0; i < 500; ++i) {
            // Odd numbers go to the user root and even ones to the system root, which leaves each
            // root five categories of 50 fonts. Font 237 goes to usr/Category7.
            const std::string dir = (i % 2 ? "usr/Category" : "sys/Category") + std::to_string(i % 10);
            const std::string id = std::to_string(i);
            fonts.write(dir + "/f" + id + ".efnt", "x");
            fonts.write(dir + "/f" + id + ".png", "x");
            fonts.write(dir + "/f" + id + ".qorres",
                        QorTest::Descriptor("font", "font-" + id, "Font " + id + " 10-40 mm",
                                            {{"font", "f" + id + ".efnt"}, {"preview", "f" + id + ".png"}}));
        }
        fonts.write("sys/fontLoc.ini", "EN;Category1;Script\nEN;Category2;Block\n");
        return true;
    }();
    (void)built;
    QorTest::InstallSettings({{"SysFontsRootFolder", fonts.wpath("sys")}, {"UsrFontsRootFolder", fonts.wpath("usr")}});
    for (auto _ : state) {
        int count = 0;
        // The callback returns true on every call, since the count is raised before it is
        // compared. The check for 500 below would notice an enumeration that ended early. A new
        // enumerator is made for each pass, so no state in the object carries over.
        QorSoftware::CQorFontEnumerator("EN").EnumerateAllFonts([&](const auto&) { return ++count > 0; });
        if (count != 500)
            state.SkipWithError("wrong font count");
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_ListFiveHundredFonts)->Unit(benchmark::kMillisecond);

} // namespace
