// The export dialog: the options model mapped to the export settings for 50 designs,
// the PES and JEF hoop decisions over a catalogue of 200 machines of 30 hoops each, and
// a switch between two cached format pages of the headless dialog.
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/JefHoopLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/PesHoopLogic.h"
#include "SkeinhubUI1/Export/tests/ExportTestDesigns.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace QorSoftware::ExportEmbroideryOSX;
namespace Foundation = QorPlatform::Foundation;
namespace Hoops = QorSoftware::Hoops;

namespace {

// Times the export dialog's logic and its pages separately: mapping options to settings, choosing
// PES and JEF hoops, listing hoops for the picker, measuring a design's box, switching formats and
// opening the dialog. The hoop benchmarks share a generated catalogue, which they install in a
// process-wide mock database before their loop and take out again after it. The dialog benchmarks
// run the harness until idle inside the timed loop, so that work queued by an action counts
// towards that action.
constexpr int kMachines = 200, kHoopsPerMachine = 30;

// Half Brother, half Janome; every machine has hoops of its own, coded and growing.
void InstallLargeCatalogue()
{
    // Both strings start with the opening brace, so a size above 1 means that an entry is already
    // there and the next one needs a comma before it.
    std::string hoops = "{", machines = "{";
    for (int m = 0; m < kMachines; ++m) {
        const bool brother = m < kMachines / 2;
        const std::string maker = brother ? "brother" : "janome";
        std::string list;
        for (int h = 0; h < kHoopsPerMachine; ++h) {
            // The machine number runs on across both makers, so Brother has 0 to 99 and Janome 100
            // to 199. The benchmarks below name hoops and machines by this pattern, such as
            // brother_99_29 or janome_100_0, and must change with it or with the counts.
            const std::string id = maker + "_" + std::to_string(m) + "_" + std::to_string(h);
            // Hoop 0 is 500 x 800 and hoop 29 is 1950 x 2250, the same for every machine.
            const int size = 500 + 50 * h;
            hoops += (hoops.size() > 1 ? "," : "") + std::string("\"") + id + "\": {\"nameMm\": \"h\", \"nameInch\": \"h\", " +
                     "\"naturalWidth\": \"" + std::to_string(size) + "\", \"naturalHeight\": \"" + std::to_string(size + 300) +
                     "\", \"hoopIdPesJef\": \"" + std::to_string(h + 1) + "\", \"fileVerPesJef\": \"5\"" +
                     (brother ? "" : ", \"isExportJefSelectableHoop\": \"1\"") + "}";
            list += id + ";";
        }
        machines += (machines.size() > 1 ? "," : "") + std::string("\"") + maker + "M" + std::to_string(m) +
                    "\": {\"displayName\": \"M\", \"manufacturer\": \"" + maker + "\", \"hoopList\": \"" + list + "\"" +
                    (brother ? ", \"brotherMachineType\": \"home\"" : "") + "}";
    }
    hoops += "}";
    machines += "}";
    const char* makers = R"({"brother": {"displayName": "Brother"}, "janome": {"displayName": "Janome"}})";
    // The database stays installed after this function returns, so each caller sets it back to
    // null when it is done.
    Hoops::MockHoopDatabaseForPlatform::Set(
        Hoops::MakeHoopsDb(hoops, makers, machines, "{}", [](const std::string&) { return std::string(); }));
}

} // namespace

static void BM_MapOptionsForFiftyDesigns(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    const auto options = Foundation::Make<ExportEmbroidery2Settings>();
    ExportInputSource source;
    // Fifty designs made with different arguments, 0 to 4900. The count is repeated in the items
    // processed below.
    for (int i = 0; i < 50; ++i)
        source.designs.push_back(ExportDialogTest::Rose(100 * i));
    options->setExportInputSource(source);
    options->setSelectedFormat(eDst);
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeExportSettings(*options, "/d/Rose", "dst"));
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_MapOptionsForFiftyDesigns)->Unit(benchmark::kMicrosecond);

// A hoop only the last Brother machine lists, asked for the first one: the whole
// catalogue is searched for a lister.
static void BM_PesDecisionOverTheCatalogue(benchmark::State& state)
{
    InstallLargeCatalogue();
    const BrotherLastGoodHoop last;
    const RectI design{-600, -800, 600, 800};
    const std::string hoop = "brother_99_29", machine = "brotherM0";
    for (auto _ : state)
        benchmark::DoNotOptimize(DeterminePesHoopForChangeHoop(design, true, hoop, machine, last));
    Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
}
BENCHMARK(BM_PesDecisionOverTheCatalogue)->Unit(benchmark::kMillisecond);

// The hoop asked for is listed only by janomeM199, while the machine given is janomeM100, so the
// two do not match. The remembered last hoop, janome_100_0, is one that janomeM100 does list. The
// startup decision is then passed on to the orientation decision, and both are timed together.
static void BM_JefDecisionOverTheCatalogue(benchmark::State& state)
{
    InstallLargeCatalogue();
    const JefHoopInformation last(false, "janome_100_0", "janomeM100", EJanomeHoopOrientation::Natural, true, false);
    const RectI design{-600, -800, 600, 800};
    for (auto _ : state) {
        const auto start = DetermineJefHoopAtStartup(std::string("janome_199_29"), std::string("janomeM100"),
                                                     EJanomeHoopOrientation::Rotated, last);
        benchmark::DoNotOptimize(DetermineJefHoopOrientation(start, design, true));
    }
    Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
}
BENCHMARK(BM_JefDecisionOverTheCatalogue)->Unit(benchmark::kMillisecond);

// Both pages made before timing: each switch shows a cached page.
static void BM_FormatSwitchBetweenCachedPages(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto document = Foundation::Make<QorPlatform::AppKit::Window>(Foundation::MakeRect(100, 100, 900, 700));
    document->MakeKeyAndOrderFront();
    auto dialog = Foundation::Make<ExportEmbroidery2>();
    SetupEE2(dialog, {nullptr, {ExportDialogTest::Rose()}}, "Rose", 1, nullptr);
    auto sheet = dialog->BeginSheetOn(document, nullptr);
    // Finishes the work of opening the sheet, so that the first timed switch does not pay for it.
    harness.RunUntilIdle();
    int32_t format = eDst;
    for (auto _ : state) {
        // Starting from eDst, the first iteration goes to eQh4 and then they alternate, so every
        // iteration is a real change of format.
        format = format == eDst ? eQh4 : eDst;
        // The model gets the new format first; the dialog is then told with a null sender, which
        // carries no format of its own.
        dialog->ee2stgs()->setSelectedFormat(format);
        dialog->selectedFormatChanged(nullptr);
        harness.RunUntilIdle();
    }
    document->EndSheet(sheet, 0);
}
BENCHMARK(BM_FormatSwitchBetweenCachedPages)->Unit(benchmark::kMillisecond);

// The format pages: the picker's hoop list over the large catalogue, and the bounding box
// of a 500,000-stitch design.
#include "SkeinhubUI1/Export/ExportEmbroidery2/FormatPages.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPickerHelper.h"

static void BM_PickerHoopListOverTheCatalogue(benchmark::State& state)
{
    InstallLargeCatalogue();
    for (auto _ : state) {
        // A new helper in each iteration, so that building the list is part of the time.
        ExportHoopPickerWCHelper list(true, PesOrJef::Pes);
        benchmark::DoNotOptimize(list.Hoops().size());
    }
    Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
}
BENCHMARK(BM_PickerHoopListOverTheCatalogue)->Unit(benchmark::kMillisecond);

static void BM_DesignBBoxOf500000Stitches(benchmark::State& state)
{
    namespace Qh4 = QorSoftware::Qh4;
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    design->AddColourStitch(Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), {0, 0});
    // Starts at 1 because the colour stitch above is already the first of the 500,000. The
    // stitches fill a grid of 1000 x 500 points, each used once, so the box reaches from (0, 0) to
    // (999, 499).
    for (int i = 1; i < 500000; ++i)
        design->AddStitch(Qh4::CEmbStitch({i % 1000, i / 1000}, Qh4::EmbStitchType::Stitch, true, true));
    auto model = Foundation::Make<ExportEmbroidery2Settings>();
    model->setExportInputSource({nullptr, {design}});
    for (auto _ : state) {
        // The page is new in each iteration, so no result kept in an earlier page can be reused.
        // The model with the design is shared.
        auto page = std::make_shared<QorExpEmb2_OtherExt>();
        page->setEe2stgs(model);
        benchmark::DoNotOptimize(page->getDesignBBox());
    }
}
BENCHMARK(BM_DesignBBoxOf500000Stitches)->Unit(benchmark::kMillisecond);

// From a new dialog to its first page shown with the preview of a 100,000-stitch design,
// in 8 colours over a 100 x 100 mm area.
static void BM_DialogToFirstPageWithPreview(benchmark::State& state)
{
    namespace Qh4 = QorSoftware::Qh4;
    QorPlatform::AppKit::Headless::Harness harness;
    ExportDialogTest::InstallCatalogue();
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    constexpr int kStitches = 100000, kColours = 8;
    for (int i = 0; i < kStitches; ++i) {
        // 37 and 1000 have no common factor, so any 1000 stitches in a row visit each column once,
        // while the row moves up by one every 100 stitches. Subtracting 500 centres the design:
        // both coordinates run from -500 to 499.
        const QorSoftware::CommonTypes::PointI p{(i * 37) % 1000 - 500, (i / 100) % 1000 - 500};
        // A colour starts every 12,500 stitches, the first at stitch 0, so the design opens with a
        // colour stitch. The first thread component is 30 times the colour's number, at most 210,
        // which fits in a byte.
        if (i % (kStitches / kColours) == 0)
            design->AddColourStitch(Qh4::MakeEmbThread(uint8_t(30 * (i / (kStitches / kColours))), 80, 160, 40,
                                                       Qh4::MaterialType::Rayon, "M", std::to_string(i), "N"),
                                    p);
        else
            design->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    }
    auto document = Foundation::Make<QorPlatform::AppKit::Window>(Foundation::MakeRect(100, 100, 900, 700));
    document->MakeKeyAndOrderFront();
    for (auto _ : state) {
        auto dialog = Foundation::Make<ExportEmbroidery2>();
        SetupEE2(dialog, {nullptr, {design}}, "Rose", 1, nullptr);
        // Chosen before the sheet opens, so that the eDst page is the first one shown.
        dialog->ee2stgs()->setSelectedFormat(eDst);
        auto sheet = dialog->BeginSheetOn(document, nullptr);
        harness.RunUntilIdle();
        benchmark::DoNotOptimize(sheet->BackingStore());
        state.PauseTiming();
        // Closing is kept out of the time, but has to be finished before the next iteration opens
        // its sheet on the same document window.
        document->EndSheet(sheet, 0);
        harness.RunUntilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
    // Takes out the catalogue installed at the start, so that later benchmarks do not see it.
    Hoops::MockHoopDatabaseForPlatform::Set(nullptr);
}
BENCHMARK(BM_DialogToFirstPageWithPreview)->Unit(benchmark::kMillisecond);
