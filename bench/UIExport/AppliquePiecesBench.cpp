// The appliqué pieces dialog's cutter export: 200 square pieces of one design written
// as SVG through the dialog's export call, the save panel answered by the harness.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace Qh4 = QorSoftware::Qh4;
namespace fs = std::filesystem;

namespace {

// Builds one design holding a grid of appliqué squares and times the dialog's export of it to an
// SVG file. Each iteration prepares its own folder and the answer to the save panel with the clock
// stopped, so that only the export call is measured. The design and the dialog are made once and
// shared by all iterations.
constexpr int kPieces = 200;

std::shared_ptr<Qh4::IEmbSubDesign> TwoHundredPieces()
{
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    design->AddStitch(Qh4::CEmbStitch(QorSoftware::CommonTypes::PointI{0, 0}, Qh4::EmbStitchType::Stitch, true, true));
    for (int i = 0; i < kPieces; ++i) {
        // Twenty squares to a row, 250 apart with sides of 200, so neighbours keep a gap of 50 and
        // never touch. Piece 21 starts at (250, 250).
        const float x = float(i % 20) * 250, y = float(i / 20) * 250, s = 200;
        Qh4::CEmbStitch stitch(QorSoftware::CommonTypes::PointI{}, Qh4::EmbStitchType::Applique, true, true);
        auto data = std::make_unique<Qh4::AppliqueData>();
        data->shapes = {{{{x, y}, true}, {{x + s, y}, true}, {{x + s, y + s}, false}, {{x, y + s}, true}}};
        // The stitch takes over ownership of the piece data, so the stitch itself is moved into
        // the design on the next line.
        stitch.stitchData = std::move(data);
        design->AddStitch(std::move(stitch));
    }
    return design;
}

void BM_CutterExportOf200PiecesToSvg(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    const QorTest::TempFolder out("appliquebench");
    auto dialog = QorPlatform::Foundation::Make<ExportAppliquePieces>();
    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs = {TwoHundredPieces()};
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each run, so that the export does not find the file of the run before.
        const fs::path folder = fs::path(out.path()) / std::to_string(run++);
        fs::create_directories(folder);
        const std::string target = (folder / "Pieces.svg").string();
        // The answer has to be in place before the export call that raises the request. It
        // captures the target by value, and a request without a panel is just answered with 1.
        harness.AnswerModal([target](QorPlatform::AppKit::ModalRequest& r) {
            if (r.panel)
                r.panel->SetURLs({target});
            return long(1);
        });
        FoldersAndFiles place{folder.wstring(), L"Pieces.svg", std::nullopt};
        state.ResumeTiming();
        if (ExportAppliquePieces::algorithmWithSettings(*dialog, designs, place) != 2)
            state.SkipWithError("the export failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPieces);
}
BENCHMARK(BM_CutterExportOf200PiecesToSvg)->Unit(benchmark::kMillisecond);

} // namespace

