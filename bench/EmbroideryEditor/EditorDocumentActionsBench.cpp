// The editor's document actions: 200 designs of 500,000 stitches in all copied to the
// embroidery clipboard (target under 150 ms) and pasted back (under 150 ms); ten files of
// 100,000 stitches inserted (under 1 s); a 500,000-stitch project prepared for the
// worksheet up to its print operation (under 300 ms).
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace AppKit = QorPlatform::AppKit;

namespace {

constexpr size_t kCopiedDesigns = 200, kCopiedStitches = 500000;
constexpr size_t kInsertedFiles = 10, kInsertedStitches = 100000;

struct ActionsBench {
    AppKit::Headless::Harness harness;
    std::shared_ptr<AppDelegate> delegate;
    ActionsBench()
    {
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        delegate = PrepareEditorApplication({});
    }
};

// A document of `designs` zig-zag designs of `stitches` stitches in all, side by side in
// two rows of five (450 x 1000 units each).
std::shared_ptr<EmbroideryDocument> DocumentOf(size_t designs, size_t stitches)
{
    auto doc = MakeEmbroideryDocument();
    auto list = doc->getDesignsList();
    for (size_t i = 0; i < designs; ++i) {
        auto design = QorBench::ZigZag(stitches / designs);
        const float dx = float(int(i % 5) * 450 - 900), dy = float(int(i / 5 % 4) * 1000 - 1500);
        Qh4::StitchAlgorithms::Transform(*design, Maths::AffineTransform{1, 0, 0, 1, dx, dy});
        auto e = std::make_shared<EmbroideryEditing::CEmbroidery>();
        e->SetSourceDesign(design);
        list->Add(e);
    }
    doc->MakeWindowControllers();
    return doc;
}

void BM_CopyTwoHundredDesignsToTheClipboard(benchmark::State& state)
{
    ActionsBench bench;
    auto doc = DocumentOf(kCopiedDesigns, kCopiedStitches);
    for (auto _ : state)
        doc->copyAction();
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * kCopiedStitches, benchmark::Counter::kIsRate);
    doc->Close();
}
BENCHMARK(BM_CopyTwoHundredDesignsToTheClipboard)->Unit(benchmark::kMillisecond);

void BM_PasteTwoHundredDesignsFromTheClipboard(benchmark::State& state)
{
    ActionsBench bench;
    auto source = DocumentOf(kCopiedDesigns, kCopiedStitches);
    source->copyAction();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = DocumentOf(0, 0);
        state.ResumeTiming();
        target->pasteAction(false);
        state.PauseTiming();
        target->Close();
        state.ResumeTiming();
    }
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * kCopiedStitches, benchmark::Counter::kIsRate);
    source->Close();
}
BENCHMARK(BM_PasteTwoHundredDesignsFromTheClipboard)->Unit(benchmark::kMillisecond);

void BM_InsertTenFilesOfHundredThousandStitches(benchmark::State& state)
{
    ActionsBench bench;
    const auto folder = std::filesystem::temp_directory_path() / "qor-editor-insert-bench";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    {
        auto one = DocumentOf(1, kInsertedStitches);
        EmbroideryDocument::SaveResult saved;
        const auto bytes = one->getEmbroideryDataToWrite(saved);
        one->Close();
        if (!bytes) {
            state.SkipWithError("no container");
            return;
        }
        for (size_t i = 0; i < kInsertedFiles; ++i) {
            paths.push_back((folder / ("Design" + std::to_string(i) + ".qh4")).string());
            std::ofstream(paths.back(), std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = DocumentOf(0, 0);
        state.ResumeTiming();
        doc->insertDesignsImpl(paths);
        state.PauseTiming();
        doc->Close();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * kInsertedFiles * kInsertedStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertTenFilesOfHundredThousandStitches)->Unit(benchmark::kMillisecond);

void BM_PrepareHalfAMillionStitchesForTheWorksheet(benchmark::State& state)
{
    ActionsBench bench;
    auto doc = DocumentOf(10, kCopiedStitches);
    doc->setHoopId(QORHoopIdentifier::enterSizeHoopWithWidth(3000, 3000));
    doc->updateInHoop();
    for (auto _ : state)
        if (!doc->printOperationWithSettings(nullptr)) {
            state.SkipWithError("no print operation");
            break;
        }
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * kCopiedStitches, benchmark::Counter::kIsRate);
    doc->Close();
}
BENCHMARK(BM_PrepareHalfAMillionStitchesForTheWorksheet)->Unit(benchmark::kMillisecond);

} // namespace
