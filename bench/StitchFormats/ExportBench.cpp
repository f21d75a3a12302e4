// Export of a 100,000-stitch design to every file format with the optimisation on
// (combining, colour sort, short-stitch removal); figures are stitches per second.
// PCS is left out: the format holds fewer stitches than the design. SHV goes onto a
// machine floppy in a folder: the disk is read, emptied and written every time.
#include "Fundamentals/TextConversions.h"
#include "Qh4Values/EmbThread.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

namespace {

// Times writing one generated design list to each file format. The registrations at the end pass a
// format to ExportTo, which prepares a private temporary folder and the settings, exports in the
// timed loop and removes the folder afterwards. The list is built on first use and shared by all
// formats, so they all export the same stitches. This count is both the size of that list and the
// basis of the reported rate, so the two must stay in step.
constexpr int kStitches = 100000;

// Four sub-designs of rows of 3 mm stitches in five threads each, over 80 x 60 mm.
const SubDesignList& Designs()
{
    // Built once, by the first caller, with a fixed seed so that the random draws start from the
    // same state in every run.
    static const SubDesignList designs = [] {
        SubDesignList list;
        std::mt19937 rng(11);
        for (int d = 0; d < 4; ++d) {
            auto sub = std::make_shared<Qh4::CEmbSubDesign>();
            // Sub-designs start 100 units (10 mm) apart, at y = -300, -200, -100 and 0, so their
            // rows overlap once they wrap.
            int x = -400, y = -300 + 100 * d, dir = 1;
            for (int c = 0; c < 5; ++c) {
                sub->AddColourStitch(Qh4::MakeEmbThread(std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()),
                                                        40, Qh4::MaterialType::Rayon, "M", std::to_string(c), "T"),
                                     PointI{x, y});
                // Starts at 1 because the colour stitch is the first of its block: 4 sub-designs x
                // 5 colours x 5,000 stitches make 100,000.
                for (int i = 1; i < kStitches / 20; ++i) {
                    // Steps of 28 to 32 units, about 3 mm.
                    x += dir * (28 + int(rng() % 5));
                    if (x > 400 || x < -400) {
                        // A step past the edge is cut back to it before the direction turns: from
                        // 390 a step of 30 gives 420, which becomes 400, and the next row runs
                        // left. Rows climb by 4 and restart at -300 after reaching 300.
                        x = dir > 0 ? 400 : -400;
                        dir = -dir;
                        y = y >= 300 ? -300 : y + 4;
                    }
                    sub->AddStitch(Qh4::CEmbStitch(PointI{x, y}, Qh4::EmbStitchType::Stitch, true, true));
                }
            }
            list.push_back(sub);
        }
        return list;
    }();
    return designs;
}

void ExportTo(benchmark::State& state, Export::FormatID format)
{
    // The process id keeps benchmarks running at the same time out of each other's folders.
    const auto dir = std::filesystem::temp_directory_path() / ("qor_export_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Export::Settings settings;
    settings.format = format;
    // One path for all passes, so each export after the first meets the file left by the previous
    // one.
    settings.filePath = (dir / ("bench." + Utf16ToUtf8(Export::GetFormatExt(format)))).wstring();
    if (format == Export::FormatPes) {
        settings.hoop.brand = Export::Settings::Hoop::brandPes;
        settings.hoop.width = settings.hoop.height = 3600;
    }
    if (format == Export::FormatShv) {
        // The disk goes into the same temporary folder, so the clean-up below removes it too.
        settings.processing.atelierIOptions.saveToFolder = true;
        settings.processing.atelierIOptions.folderPath = dir.wstring();
    }
    for (auto _ : state)
        if (ExportDesignsToFiles(Designs(), settings, false) != ExportOk)
            state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * kStitches);
    // After the loop, so the deletion is not timed.
    std::filesystem::remove_all(dir);
}

} // namespace

// The second argument only labels the result, which is why it may differ from the format's own
// name, as with Toyota10o and ShvFloppy.
BENCHMARK_CAPTURE(ExportTo, Qh4, Export::FormatQh4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Vp3, Export::FormatVp3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Pes, Export::FormatPes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Pec, Export::FormatPec)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Xxx, Export::FormatXxx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Vip, Export::FormatVip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Hus, Export::FormatHus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Jef, Export::FormatJef)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Sew, Export::FormatSew)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Exp, Export::FormatExp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Dst, Export::FormatDst)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, Toyota10o, Export::Format10o)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportTo, ShvFloppy, Export::FormatShv)->Unit(benchmark::kMillisecond);
