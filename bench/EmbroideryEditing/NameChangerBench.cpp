// Name changer: one embroidery made for a new name from a template of a plain design and
// a 20-letter lettering (embroideries/s), and the export of 200 names as VP3 files into a
// temporary folder (files/s).
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "EmbroideryEditing/tests/support/NameChangerDesigns.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Times two uses of a name changer: making one embroidery after the names text changes, and
// exporting a whole list of names to files. Both benchmarks build a template and hand it to
// Changer, which sets the line endings, the delimiter, the template design and its lettering; the
// names text is set after that. The export advances in phases and gets its settings, path and
// answers through the delegate's callbacks.
std::unique_ptr<INameChanger> Changer(const NameChangerDesigns::Template& t)
{
    auto changer = MakeNameChanger();
    changer->SetTextLineEndingCharacters({L"\n"});
    changer->SetLineDelimiters(L",");
    changer->SetTemplateDesign(t.list);
    changer->SetLetteringInTemplate(t.lettering);
    return changer;
}

} // namespace

static void NameChangerOneEmbroidery(benchmark::State& state)
{
    LetteringFonts::LetteringRoots roots;
    const auto t = NameChangerDesigns::MakeTemplate(L"AbcAbcAbcAbcAbcAbcAb", 1);
    auto changer = Changer(t);
    // Picks the suffix of one to five letters: the text has 16 to 20 letters and returns after
    // five iterations, but differs from the one just before it.
    int n = 0;
    for (auto _ : state) {
        // A new name each time, so that nothing is reused.
        changer->SetNamesText(L"AbcbcAbcbcAbcbc" + std::wstring(size_t(n++ % 5 + 1), L'b'));
        benchmark::DoNotOptimize(changer->GetEmbroideryAtIndex(0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NameChangerOneEmbroidery)->Unit(benchmark::kMillisecond);

static void NameChangerExportTwoHundredNames(benchmark::State& state)
{
    LetteringFonts::LetteringRoots roots;
    const auto t = NameChangerDesigns::MakeTemplate(L"Abc", 1);
    auto changer = Changer(t);
    std::wstring names;
    // The letters repeat every seven names, but the number after the comma keeps the lines
    // distinct: i = 8 gives "Abcb,8".
    for (int i = 0; i < 200; ++i)
        names += L"Abc" + std::wstring(size_t(i % 7), L'b') + L"," + std::to_wstring(i) + L"\n";
    changer->SetNamesText(names);
    // The count is dropped; the call stands before the loop so that its cost stays out of the
    // export's time.
    changer->GetNumberOfValidEmbroideries();
    Export::Settings settings;
    settings.format = Export::FormatVp3;
    for (auto _ : state) {
        state.PauseTiming();
        QorTest::TempFolder folder{"nc-bench"};
        NameChangerExportDelegate d;
        d.showExportOptions = [&](auto k) { k(settings); };
        d.showSaveAs = [&](auto k) { k((folder.path() / "Names.vp3").string()); };
        d.showOverwriteWarning = [](auto k) { k(NameChangerExportDelegate::eOk); };
        d.showOutOfHoopWarning = [](auto k) { k(NameChangerExportDelegate::eOk); };
        // The continuation is called even after an error, so that the export can go on and the
        // phase loop can end.
        d.showSaveError = [&](auto, auto k) {
            state.SkipWithError("save error");
            k();
        };
        d.pathLess = CaseInsensitivePathLess;
        d.hoopSize = [] { return CommonTypes::SizeI{20000, 20000}; };
        state.ResumeTiming();
        auto exporter = changer->MakeNameChangerExport();
        while (!exporter->IsFinished())
            exporter->NextPhase(d);
        state.PauseTiming();
        // The empty braces make the end iterator, so the distance counts the folder's entries. Two
        // names written to one path would give fewer than 200.
        if (std::distance(std::filesystem::directory_iterator(folder.path()), {}) != 200)
            state.SkipWithError("not 200 files");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(NameChangerExportTwoHundredNames)->Unit(benchmark::kMillisecond);
