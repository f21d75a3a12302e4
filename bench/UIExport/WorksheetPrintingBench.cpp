// Worksheet printing: laying out 20 records behind an overview page, one worksheet page
// drawn into a PDF, and the print texts' table made once.
#include "Fundamentals/TextEncodings.h"
#include "Localization/ILocalization.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/PdfPageDocument.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/Strings.h"
#include "SkeinhubUI1/Export/Printing/PrintWorksheetView.h"
#include "SkeinhubUI1/Export/tests/WorksheetScene.h"

#include <benchmark/benchmark.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace G = QorPlatform::Graphics;

namespace {

// Times pagination, the drawing of one page and the building of the text table. TwentyRecords
// joins twenty zigzag designs, made with sizes from 200 to 580 in steps of 20, into one print
// view, which the two page benchmarks hand to a print operation. Both keep a Harness alive for the
// whole run and build the view before the loop, so only paginating or drawing is timed. The table
// benchmark needs neither view nor harness.
std::shared_ptr<PrintWorksheetView> TwentyRecords()
{
    std::vector<PrintDesign::SubDesign> designs;
    for (int i = 0; i < 20; ++i)
        designs.push_back(QorTest::Zigzag(200 + 20 * i));
    auto view = Foundation::Make<PrintWorksheetView>();
    view->initWithDesignsCommon(PrintWorksheetView::preparePrintDesignsWithDesigns(designs, {}, {}, {}, {}, {}, false),
                                L"Rose", nullptr);
    return view;
}

} // namespace

static void BM_PaginateTwentyRecordsWithOverview(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto view = TwentyRecords();
    auto op = AppKit::PrintOperation::PrintOperationWithView(view);
    int64_t pages = 0;
    // Each pass paginates again from the start, and the counter reports the page count of the last
    // pass.
    for (auto _ : state)
        pages = int64_t(op->Paginate().size());
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PaginateTwentyRecordsWithOverview)->Unit(benchmark::kMillisecond);

static void BM_OneWorksheetPageToPdf(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto view = TwentyRecords();
    auto op = AppKit::PrintOperation::PrintOperationWithView(view);
    // Paginated once, outside the timing, because the loop needs only the page rectangles.
    const auto pages = op->Paginate();
    const auto paper = op->GetPrintInfo()->PaperSize();
    for (auto _ : state) {
        G::PdfPageDocument pdf;
        auto ctx = pdf.BeginPage(paper.width, paper.height);
        // Pages are numbered from 1 here while the vector counts from 0, so page 2 goes with
        // pages.at(1). The returned rectangle is dropped, so the call matters only for what it
        // does to the view before DrawRect.
        view->RectForPage(2);
        view->DrawRect(pages.at(1), *ctx);
        pdf.EndPage();
        benchmark::DoNotOptimize(pdf.Finish());
    }
}
BENCHMARK(BM_OneWorksheetPageToPdf)->Unit(benchmark::kMillisecond);

static void BM_PrintTextsTableBuilt(benchmark::State& state)
{
    // The process makes its table once; this makes one the same way each time: every
    // English text translated and widened.
    for (auto _ : state) {
        std::map<QorSoftware::PrintManager::Strings::Identifier, std::wstring> table;
        // A text without a translation falls back to its English form, and emplace keeps the first
        // entry if an identifier comes twice.
        for (const auto& [id, text] : QorSoftware::PrintManager::Strings::WorksheetTexts())
            table.emplace(id, QorSoftware::Utf8ToUtf16(QorSoftware::Localization::TranslateEnglishText(text).value_or(text)));
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_PrintTextsTableBuilt)->Unit(benchmark::kMicrosecond);
