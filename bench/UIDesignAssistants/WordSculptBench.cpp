// The word sculpt assistant: the preview picture of a 50,000-stitch design (stitches/s),
// and the steps the main queue runs while the engine letters a 200-word text in the
// background (the longest pass of the main loop is reported in milliseconds).
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculpt.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "WordSculpt/tests/WordFonts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

using namespace QorPlatform;
namespace Qh4 = QorSoftware::Qh4;

namespace {

constexpr int kStitches = 50000;
constexpr int kWords = 200;

// Rows of zigzag stitches over a 200 x 150 mm area, in four colours.
std::shared_ptr<Qh4::IEmbSubDesign> ZigzagDesign()
{
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    constexpr int kPerRow = 500, kRowHeight = 6, kStep = 4;
    for (int k = 0; k < kStitches; ++k) {
        const int row = k / kPerRow, column = k % kPerRow;
        const int x = (row % 2 ? kPerRow - 1 - column : column) * kStep;
        const QorSoftware::CommonTypes::PointI p{x, row * kRowHeight * 2 + (column % 2) * kRowHeight};
        if (k % (kStitches / 4) == 0)
            design->AddColourStitch(Qh4::MakeSoldierBlue(), p);
        else
            design->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    }
    return design;
}

void BM_WordSculptPreviewPicture(benchmark::State& state)
{
    const auto design = ZigzagDesign();
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignPreviewImage({design}));
    state.counters["stitches/s"] =
        benchmark::Counter(double(kStitches) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WordSculptPreviewPicture)->Unit(benchmark::kMillisecond);

std::string Words(int seed)
{
    const char* pieces[] = {"ABC", "CAB", "BA", "CCA", "ABBA", "AC", "BCA", "CABBA"};
    std::string text;
    for (int k = 0; k < kWords; ++k)
        text += std::string(pieces[(k + seed) % 8]) + (k + 1 < kWords ? " " : "");
    return text;
}

void BM_WordSculptMainQueueStepsWhileLettering(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    WordSculptTest::WordFonts fonts;
    auto assistant = WordSculpt::init();
    assistant->GetView();
    auto params = assistant->wordSculptParams();
    auto* controller = params->getWordSculptController();
    // Each pass of the main loop is timed: a pass runs every step queued by then, so its
    // time bounds that of its longest step from above.
    double longest = 0, total = 0;
    std::size_t steps = 0;
    auto pump = [&] {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t ran = Foundation::RunMainLoopOnce(std::chrono::milliseconds(1));
        if (ran == 0)
            return;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, ms);
        total += ms;
        steps += ran;
    };
    auto current = [&] {
        return controller->IsDesignsForWordsIsUpToDate() && !assistant->totalDesignInfo().stitchCount.IsNil();
    };
    int round = 0;
    for (auto _ : state) {
        params->setText(Words(round++));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!current() && std::chrono::steady_clock::now() < deadline)
            pump();
        if (!current()) {
            state.SkipWithError("the engine did not finish");
            break;
        }
    }
    state.counters["longest_pass_ms"] = longest;
    state.counters["mean_step_ms"] = steps ? total / double(steps) : 0;
    state.counters["steps"] = double(steps);
    assistant.reset();
    harness.RunUntilIdle();
}
BENCHMARK(BM_WordSculptMainQueueStepsWhileLettering)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
