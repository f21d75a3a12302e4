// The print manager: pagination of a 10,000-row table with the recording context, a
// 10 kB wrapped text fitted into a box on a page, and 20 worksheet pages of text tables
// with the standard border rendered to PDF.
#include "Platform/Graphics/GraphicsContext.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/RecordingDC.h"
#include "PrintManager/tests/PrintTestModules.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::PrintManager::Testing::CTestTable;
using SE = CPrintTableBase::SizeElement;

namespace {

// Three columns of text; row 0 the heading, repeated on every page.
class CTextTable final : public CTestTable {
public:
    // Passes the base equal rows 60 high and three columns that meet at 300 and 700 of 1000. The
    // final list names row 0 as the heading.
    explicit CTextTable(unsigned rows)
        : CTestTable(std::vector<SE>(rows, SE{60, false}),
                     {{SE{0, true}, SE{300, true}}, {SE{300, true}, SE{700, true}}, {SE{700, true}, SE{1000, true}}}, {0})
    {
    }
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override
    {
        // Works on a copy, so the caller's cell rectangle stays as it was.
        RectI r = cell;
        CFontIdentifier font = DefaultPrintFont();
        // The heading row takes style 0 and all others style 1.
        font.SetFontFromStyleSheet(row == 0 ? 0 : 1);
        dc.DrawText(L"Thread " + std::to_wstring(row) + L" \u00b7 " + std::to_wstring(column), r, 0x8024, font);
    }
};

} // namespace

static void BM_PaginateTableRows(benchmark::State& state)
{
    const auto rows = unsigned(state.range(0));
    CPrintManager manager;
    manager.m_moduleSpacing = 50;
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    // The manager gets a plain pointer while the unique_ptr keeps ownership, so the border has to
    // stay alive for as long as the manager prints.
    manager.m_border = border.get();
    // The modules are added in page order: section start, table, section end.
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    manager.AddPrintModule(new CTestTable(std::vector<SE>(rows, SE{45, false}), {{SE{0, true}, SE{1000, true}}}, {0}), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    CRecordingDC dc;
    // With logging on, the recording would add its own cost to the pagination being timed.
    dc.SetLogging(false);
    OSX::PrintInfo info;
    for (auto _ : state) {
        manager.OnBeginPrinting(dc, info);
        benchmark::DoNotOptimize(info.GetMaxPage());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
    state.counters["pages"] = info.GetMaxPage();
}
BENCHMARK(BM_PaginateTableRows)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_DrawTextExWrapped(benchmark::State& state)
{
    std::wstring text;
    // Whole sentences are appended until the text is long enough, then the resize cuts it to
    // exactly 10,000 characters, so the amount of work is fixed.
    while (text.size() < 10000)
        text += L"Satin stitches along the outline of the lettering, then a fill. ";
    text.resize(10000);
    // 595 x 842 is A4 in points, one pixel to a point. The context draws straight into this
    // vector, which must therefore outlive it.
    std::vector<uint32_t> pixels(size_t(595) * 842, 0);
    const auto ctx = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 595, 842, 1.0);
    // Set before the device context is made, so that the drawing calls find a current context to
    // draw into.
    QorPlatform::Graphics::GraphicsContext::SetCurrentContext(ctx);
    const OSX::PageSetupScope operation(OSX::PageSetup{});
    const std::unique_ptr<CDC> dc(OSX::MakeDC());
    dc->SetupDCForPrinting();
    DrawTextParams params;
    for (auto _ : state) {
        // 18 cm wide, 10 cm high: about two thirds of the text fit.
        RectI rect{100, 2500, 1900, 1500};
        benchmark::DoNotOptimize(dc->DrawTextEx(text, rect, 0x82950, DefaultPrintFont(), &params));
    }
    // The current context is global state pointing at local pixels, so it is cleared before they
    // go away.
    QorPlatform::Graphics::GraphicsContext::SetCurrentContext(nullptr);
    // Counts each character as one byte, whatever the size of wchar_t.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["drawn"] = params.lengthDrawn;
}
BENCHMARK(BM_DrawTextExWrapped)->Unit(benchmark::kMillisecond);

static void BM_PrintPagesToPdf(benchmark::State& state)
{
    CPrintManager manager;
    manager.m_moduleSpacing = 50;
    manager.m_formatter = new OSX::Str();
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    manager.m_border = border.get();
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    // 47 rows a page after the heading: 20 pages.
    manager.AddPrintModule(new CTextTable(20 * 47 - 20), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    OSX::PdfPrintResult result;
    for (auto _ : state) {
        result = OSX::PrintToPdf(manager, OSX::PageSetup{});
        benchmark::DoNotOptimize(result.pdf.data());
    }
    state.counters["pages"] = result.pages;
    // The items are pages, taken from the last result, so the rate reads as pages a second.
    state.SetItemsProcessed(int64_t(state.iterations()) * result.pages);
}
BENCHMARK(BM_PrintPagesToPdf)->Unit(benchmark::kMillisecond);
