// Content blocks: a design block of 500,000 stitches printed to one PDF page, and the
// placement of a 2 m x 1 m block tiled over A4 pages; the block's picture alone.
#include "PrintManager/ContentBlockDesign.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "DesignPictureBench.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// A satin-like zigzag filling 150 x 150 mm, in colour blocks of 50,000 stitches.
std::shared_ptr<CEmbSubDesign> ZigzagDesign(int stitches)
{
    auto d = std::make_shared<CEmbSubDesign>();
    const int columns = 1500;
    for (int i = 0; i < stitches; ++i) {
        // Odd rows run backwards, so each row begins where the last one ended. Stitch 1501 is row
        // 1, column 1: x = 1498 and y = 3 + 30 = 33. After 500 rows y starts over.
        const int row = i / columns, col = i % columns;
        const PointI p{(row % 2 ? columns - 1 - col : col), row * 3 % 1500 + (col % 2) * 30};
        // True for stitch 0 as well, so the design opens with a thread.
        if (i % 50000 == 0) {
            QorSoftware::Qh4::CEmbThread thread = QorSoftware::Qh4::MakeSoldierBlue();
            // Each block lightens all three channels by 0x10: block 1 is 0x304050 and block 9 is
            // 0xB0C0D0. From block 12, at 600,000 stitches, the lowest channel would carry into
            // the next.
            thread.colours[0].rgb = uint32_t(0x203040 + i / 50000 * 0x101010);
            d->AddColourStitch(thread, p, true, true);
        } else {
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
        }
    }
    return d;
}

} // namespace

static void BM_DesignBlockToPdfPage(benchmark::State& state)
{
    const int stitches = int(state.range(0));
    const auto design = ZigzagDesign(stitches);
    CPrintManager manager;
    auto* block = new CContentBlockDesign(&manager);
    // The rectangle leaves about 50 units around the stitches, which reach 1499 in x and at most
    // 1527 in y.
    block->SetDesigns({design}, {}, {}, {}, {}, RectI{-50, -50, 1550, 1580}, CContentBlockDesign::FlipType::None);
    manager.AddPrintModule(block, true);
    OSX::PdfPrintResult result;
    // The block is set up once; a pass covers the whole print, from the manager to finished PDF
    // bytes.
    for (auto _ : state) {
        result = OSX::PrintToPdf(manager, OSX::PageSetup{});
        benchmark::DoNotOptimize(result.pdf.data());
    }
    state.counters["pages"] = result.pages;
    state.SetItemsProcessed(int64_t(state.iterations()) * stitches);
}
BENCHMARK(BM_DesignBlockToPdfPage)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The design block's picture alone.
static void BM_DesignPictureAtPrintResolution(benchmark::State& state)
{
    RenderAtPrintResolution(state, *ZigzagDesign(int(state.range(0))), int32_t(state.range(1)));
}
BENCHMARK(BM_DesignPictureAtPrintResolution)
    ->Args({500000, 0})
    ->Args({500000, 1})
    ->ArgNames({"stitches", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BM_TileTwoMetreBlockOnA4(benchmark::State& state)
{
    CContentBlockModuleExt block;
    // Units are tenths of a millimetre, so 20000 by 10000 is 2 m by 1 m. The bottom is negative
    // because y falls down the page.
    block.SetBlockRectangle(RectI{0, 0, 20000, -10000});
    CRecordingDC dc;
    size_t tiles = 0;
    for (auto _ : state) {
        int pos = 2950;
        unsigned page = 1;
        block.OnPrintEstimate(dc, pos, page, RectI{150, 2950, 1900, 65}, true);
        // Read after the estimate, which fills the page contents. Every pass has the same input,
        // so the last count can stand for all of them in the totals below.
        tiles = block.PageContents().size();
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = double(tiles);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tiles));
}
BENCHMARK(BM_TileTwoMetreBlockOnA4)->Unit(benchmark::kMicrosecond);
