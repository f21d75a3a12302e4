// The split project model: a design of 500,000 stitches split into 3 x 2 hoopings, the
// layout preview of a 600 x 400 mm layout (with the bytes its two pictures hold), and 12
// sections written as VP3 files.
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include "SplitBenchDesigns.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using QorSoftware::SplitAssistants::SPAModel;
namespace Qh4 = QorSoftware::Qh4;

// The 100 mm hoop with a 50 mm overlap.
std::unique_ptr<SPAModel> BenchModel(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    // Lengths are in tenths of a millimetre. Each further hooping adds 1000 - 500 = 500 units, so
    // n hoopings in a row span 1000 + 500 * (n - 1).
    return std::make_unique<SPAModel>(design, nullptr, QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000), 500);
}

} // namespace

static void BM_SplitFiveHundredThousandStitchesIntoThreeByTwo(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    // Three hoopings span 2000 units and two span 1500, so a design of 1980 x 1480 just fits 3 x
    // 2. A larger size or another overlap can change the layout and trip the check below.
    const auto design = SplitBenchDesign(1980, 1480, 500000);
    for (auto _ : state) {
        // Each pass needs a model that has not been split yet, so building the model is part of
        // the measured time.
        auto model = BenchModel(design);
        // The split being measured runs inside this condition. It is the last operand, so it is
        // reached only when the layout is already 3 x 2.
        if (model->hoopCountX() != 3 || model->hoopCountY() != 2 || model->splitDesign() != SPAModel::SplitDone)
            state.SkipWithError("the layout is not 3 x 2");
        benchmark::DoNotOptimize(model->splittedDesignCount());
    }
    // The count is asked of the design because SplitBenchDesign makes whole rows only: 1980 / 5 +
    // 1 = 397 stitches a row and 500000 / 397 = 1259 rows, a little under the 500,000 requested.
    state.counters["stitches/s"] =
        benchmark::Counter(double(design->GetStitchCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplitFiveHundredThousandStitchesIntoThreeByTwo)->Unit(benchmark::kMillisecond);

static void BM_LayoutPreviewOfSixHundredByFourHundredMillimetres(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    // One model serves all passes here, so neither building the design nor the model is timed.
    auto model = BenchModel(SplitBenchDesign(5980, 3980, 100000));
    const auto layout = model->multiHoopSize();
    double bytes = 0;
    for (auto _ : state) {
        auto image = model->designPreviewImage();
        if (!image) {
            state.SkipWithError("no preview");
            break;
        }
        const auto bitmap = model->designImage();
        // Four bytes are counted for each pixel. The design picture may be null and then adds
        // nothing. The value is overwritten in each pass, so the counter shows the last one.
        bytes = image->Size().width * image->Size().height * 4 +
                (bitmap ? bitmap->Size().width * bitmap->Size().height * 4 : 0);
        benchmark::DoNotOptimize(image);
    }
    state.counters["layout_mm"] = double(layout.width) / 10;
    state.counters["picture_MB"] = bytes / 1e6;
    // The preview scale applies to width and to height, hence it is multiplied in twice. Starting
    // from a double keeps the whole product out of integer arithmetic.
    state.counters["pixels/s"] = benchmark::Counter(double(layout.width) * layout.height * state.iterations() *
                                                        SPAModel::PreviewScale(layout) * SPAModel::PreviewScale(layout),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutPreviewOfSixHundredByFourHundredMillimetres)->Unit(benchmark::kMillisecond);

static void BM_ExportTwelveSectionsToVp3(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto model = BenchModel(SplitBenchDesign(2480, 1980, 120000));
    // The split happens once, before the timing. A count of exactly 12 matters further down too,
    // where the files/s counter takes 12 files a pass for granted.
    if (model->splitDesign() != SPAModel::SplitDone || model->splittedDesignCount() != 12) {
        state.SkipWithError("the layout is not 4 x 3");
        return;
    }
    // The sections are turned into export lists ahead of the loop, so the passes time the export
    // and not this conversion.
    std::vector<QorSoftware::StitchFormats::SubDesignList> groups;
    for (const auto& section : model->splittedDesigns())
        groups.push_back(section->AsVShDesigns());
    QorTest::TempFolder folder{"qor-split-bench"};
    QorSoftware::Export::Settings settings;
    settings.format = QorSoftware::Export::FormatVp3;
    settings.filePath = (folder.path() / "Bench.vp3").wstring();
    for (auto _ : state) {
        // The callback gives ExportGroupsContinue whatever path it is handed, so no pass stops to
        // ask. All passes export to the same base path in the temporary folder.
        const int result = QorSoftware::StitchFormats::ExportGroupsOfSubDesignsAsSeparateFiles(
            groups, settings, [](const std::wstring&) { return QorSoftware::StitchFormats::ExportGroupsContinue; });
        if (result != 0)
            state.SkipWithError("the export failed");
    }
    state.counters["files/s"] = benchmark::Counter(12.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportTwelveSectionsToVp3)->Unit(benchmark::kMillisecond);
