// The colour table of a worksheet: rows and per-block statistics of 200 colour blocks over
// 500,000 stitches, and its pagination with the recording context; the full worksheet of
// that design with five pages of notes, paginated and printed to PDF, and its picture alone.
#include "PrintManager/ColourInfoModule.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintManager/WorksheetAssembly.h"
#include "DesignPictureBench.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;

// Times a worksheet at several scopes, all on the large design built here: the colour table alone,
// pagination, PDF output and the picture alone. The design has 200 blocks of 2,500 stitches, each
// opened by a colour stitch, which is why the inner loop starts at 1. FullWorksheet keeps design,
// manager, border and parameters together, and its Assemble has to run before the manager prints,
// as it adds the modules.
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
        // Position and page start afresh for every pass, like the table itself. Here y falls down
        // the page, from 2900 at the top to 0 at the bottom.
        int y = 2900;
        unsigned page = 1;
        table.OnPrintEstimate(dc, y, page, RectI{0, 2900, 2000, 0}, true);
        benchmark::DoNotOptimize(table.m_rows.data());
    }
}
BENCHMARK(BM_ColourTable)->Unit(benchmark::kMillisecond);

// Members are built in the order they are declared, before the constructor body runs, so the body
// can already take pointers to the border and the design.
struct FullWorksheet {
    FullWorksheet()
    {
        manager.m_moduleSpacing = 50;
        manager.m_formatter = new Strings::CTableFormatter(Strings::CTableFormatter::Table::Worksheet);
        manager.m_border = border.get();
        std::string notes;
        for (int line = 0; line < 5 * 60; ++line)
            notes += "Line " + std::to_string(line) + " of the notes for the machine operator\n";
        design->SetDesignText(QorSoftware::Qh4::EmbTextType::Notes, notes);
        params.titles = {L"Big"};
        // A plain pointer; the shared pointer in this struct keeps the design alive as long as the
        // parameters.
        params.designs = {design.get()};
        params.hoopSize = SizeI{2000, 2000};
    }
    void Assemble()
    {
        // Clears the modules of the previous assembly first, or repeated calls would pile up
        // several worksheets.
        manager.ResetModules();
        AddStandardSingleDesignWorksheet(&manager, &params);
    }
    std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> design = BigDesign();
    CPrintManager manager;
    // Must stay below manager, whose address it takes: it is then built after the manager and
    // destroyed before it.
    std::unique_ptr<CQORStandardBorder> border{MakeQORStandardBorder(&manager)};
    DesignWorksheetParams params;
};

void BM_PaginateFullWorksheet(benchmark::State& state)
{
    FullWorksheet sheet;
    OSX::PrintInfo info;
    for (auto _ : state) {
        // Assembled again in each pass, so the figure covers building the modules as well as
        // paginating them. The PDF benchmark below assembles only once, before its loop.
        sheet.Assemble();
        CRecordingDC dc;
        sheet.manager.OnPreparePrinting(info);
        sheet.manager.OnBeginPrinting(dc, info);
    }
    state.counters["pages"] = info.GetMaxPage();
}
BENCHMARK(BM_PaginateFullWorksheet)->Unit(benchmark::kMillisecond);

void BM_FullWorksheetToPdf(benchmark::State& state)
{
    FullWorksheet sheet;
    sheet.Assemble();
    OSX::PdfPrintResult result;
    for (auto _ : state) {
        result = OSX::PrintToPdf(sheet.manager, OSX::PageSetup{});
        benchmark::DoNotOptimize(result.pdf.data());
    }
    state.counters["pages"] = result.pages;
}
BENCHMARK(BM_FullWorksheetToPdf)->Unit(benchmark::kMillisecond);

// The worksheet design's picture alone, as its block's page draws it.
void BM_WorksheetDesignPicture(benchmark::State& state)
{
    // The temporary shared pointer lives until the call returns, so the reference stays valid
    // throughout.
    RenderAtPrintResolution(state, *BigDesign(), int32_t(state.range(0)));
}
BENCHMARK(BM_WorksheetDesignPicture)->Arg(0)->Arg(1)->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
