// The colour table of a worksheet: rows and per-block statistics of 200 colour blocks over
// 500,000 stitches, and its pagination with the recording context.
#include "PrintManager/ColourInfoModule.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;

std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> BigDesign()
{
    auto d = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    constexpr int kBlocks = 200, kStitches = 500000;
    for (int b = 0; b < kBlocks; ++b) {
        d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), PointI{0, b}, true, true);
        for (int i = 1; i < kStitches / kBlocks; ++i)
            d->AddStitch(QorSoftware::Qh4::CEmbStitch(PointI{(i % 50) * 20, b + (i & 1) * 30},
                                                       QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    }
    return d;
}

void BM_ColourTable(benchmark::State& state)
{
    const auto design = BigDesign();
    CPrintManager manager;
    manager.m_formatter = new Strings::CTableFormatter(Strings::CTableFormatter::Table::Worksheet);
    for (auto _ : state) {
        CColourInfoModule table(&manager, design.get(), nullptr, {}, {}, {}, true, 0, 0);
        CRecordingDC dc;
        int y = 2900;
        unsigned page = 1;
        table.OnPrintEstimate(dc, y, page, RectI{0, 2900, 2000, 0}, true);
        benchmark::DoNotOptimize(table.m_rows.data());
    }
}
BENCHMARK(BM_ColourTable)->Unit(benchmark::kMillisecond);

} // namespace
