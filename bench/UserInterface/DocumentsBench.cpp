// Documents and printing: a 20 MB document with two side files saved through the save
// transaction (MB/s), autosave of ten edited documents, 100 pages of vector drawing and
// text printed to PDF (pages/s), and 50 files given on the command line opened.
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// A plain byte document serves the save, autosave and launch benchmarks, and a tall view of drawn
// pages serves the printing one. Saving calls the document directly, while autosave and launch go
// through the shared document controller, which must know the document type first. Files are
// written under the harness's configuration folder, so the harness is made before any path is
// built.
constexpr std::size_t kLargeDocument = 20u << 20;
constexpr std::size_t kSideFile = 1u << 20;

// Keeps a file's bytes as they are, with no parsing, so that the benchmarks measure the saving and
// opening around it. The side bytes are written but never read back.
class BytesDocument : public Document {
public:
    bool ReadFromData(const std::vector<uint8_t>& data, const std::string&, std::string&) override
    {
        bytes = data;
        return true;
    }
    // Returns a copy, so a large document is copied once each time its data is asked for.
    std::optional<std::vector<uint8_t>> DataOfType(const std::string&, std::string&) override { return bytes; }
    // Puts both side files into the transaction it is given, named after the document: large.bin
    // gets large.bin.threads and large.bin.notes. Both hold the same bytes, and an empty side
    // still stages both. The second is not tried if the first fails, and the caller is told.
    bool StageSideFiles(Foundation::SaveTransaction& t, const Foundation::Url& url, const std::string&, std::string&) override
    {
        return t.Stage(url.path + ".threads", std::span<const uint8_t>(side)) &&
               t.Stage(url.path + ".notes", std::span<const uint8_t>(side));
    }
    std::vector<uint8_t> bytes, side;
};

std::shared_ptr<DocumentController> Controller(Headless::Harness& harness)
{
    auto dc = DocumentController::Shared();
    // The controller is shared, so the type and the autosave folder are set only while it has no
    // types; a second call does not register the type twice.
    if (dc->Types().empty()) {
        DocumentType t;
        t.name = "Bytes";
        t.extensions = {"bin"};
        t.make = [] { return Foundation::Make<BytesDocument>(); };
        dc->RegisterType(t);
        dc->SetAutosaveFolder(harness.ConfigFolder() + "/Autosave");
    }
    return dc;
}

void BM_SaveLargeDocumentWithSideFiles(benchmark::State& state)
{
    Headless::Harness harness;
    auto doc = Foundation::Make<BytesDocument>();
    doc->bytes.resize(kLargeDocument);
    // Filled with varied bytes instead of zeros: each is bits 24 to 31 of the product.
    for (std::size_t i = 0; i < doc->bytes.size(); ++i)
        doc->bytes[i] = uint8_t(i * 2654435761u >> 24);
    doc->side.assign(kSideFile, 7);
    // Each iteration saves to the same path, so every save after the first replaces an existing
    // file.
    const auto url = Foundation::Url::FileUrlWithPath(harness.ConfigFolder() + "/large.bin");
    for (auto _ : state) {
        std::string error;
        if (!doc->WriteToUrl(url, "Bytes", SaveOperation::Save, error))
            state.SkipWithError(error.c_str());
    }
    // The side bytes count twice, once for each file: 22 MB in all for a save.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeDocument + 2 * kSideFile));
}
BENCHMARK(BM_SaveLargeDocumentWithSideFiles)->Unit(benchmark::kMillisecond);

void BM_AutosaveTenEditedDocuments(benchmark::State& state)
{
    Headless::Harness harness;
    auto dc = Controller(harness);
    std::vector<std::shared_ptr<BytesDocument>> docs;
    for (int i = 0; i < 10; ++i) {
        std::string error;
        // The cast relies on the controller making BytesDocument, the type registered just above.
        auto doc = std::static_pointer_cast<BytesDocument>(dc->OpenUntitledDocumentAndDisplay(false, error));
        // 256 KB each, filled with the document's own number.
        doc->bytes.assign(256u << 10, uint8_t(i));
        docs.push_back(doc);
    }
    for (auto _ : state) {
        // Each document is marked as edited again, because autosave is meant for documents with
        // changes.
        for (auto& d : docs)
            d->UpdateChangeCount(DocumentChange::Done);
        dc->AutosaveAll();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10);
    // Closed so that the shared controller does not keep them for the next benchmark.
    for (auto& d : docs)
        d->Close();
}
BENCHMARK(BM_AutosaveTenEditedDocuments)->Unit(benchmark::kMillisecond);

// 100 pages of curves, boxes and a line of text each.
class Sheets : public View {
public:
    Sheets() : View(Foundation::MakeRect(0, 0, 500, 700 * 100)) {}
    // With y growing downwards, page 1 lies at the top of the view and later pages follow below
    // it.
    bool IsFlipped() const override { return true; }
    bool KnowsPageRange(int64_t& first, int64_t& count) override
    {
        first = 1;
        count = 100;
        return true;
    }
    // Pages count from 1, so page 3 covers y from 1,400 to 2,100.
    Rect RectForPage(int64_t page) override { return Foundation::MakeRect(0, 700 * double(page - 1), 500, 700); }
    // Places everything from the top of the rectangle it is given, not from a page number. It
    // counts on that rectangle being one whole page, as RectForPage hands out, and then all pages
    // look alike.
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override
    {
        // The last curve starts at x 400 and ends at 450, within the page's 500.
        for (int i = 0; i < 40; ++i) {
            Graphics::BezierPath path;
            path.MoveToPoint({10.0 + i * 10, dirty.origin.y + 100});
            path.CurveToPoint({60.0 + i * 10, dirty.origin.y + 600}, {20.0 + i * 10, dirty.origin.y + 300},
                              {50.0 + i * 10, dirty.origin.y + 400});
            ctx.Stroke(path, Graphics::Color{0, 0, 0, 1});
            ctx.FillRect(Graphics::RectF{10.0 + i * 10, dirty.origin.y + 620, 8, 8}, Graphics::Color{0.8, 0.1, 0.1, 1},
                         Graphics::CompositingOperation::SourceOver);
        }
        Graphics::TextRun run;
        run.text = "Thread list and stitch counts for this page";
        ctx.DrawText({run}, Graphics::RectF{10, dirty.origin.y + 20, 400, 40});
    }
};

void BM_PrintPagesToPdf(benchmark::State& state)
{
    Headless::Harness harness;
    auto view = std::make_shared<Sheets>();
    // One operation is made and run again in each iteration, to the same PDF path.
    auto op = PrintOperation::PdfOperationWithView(view, harness.ConfigFolder() + "/sheets.pdf");
    for (auto _ : state)
        if (!op->RunOperation())
            state.SkipWithError(op->Message().c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
    state.SetLabel("items/s = pages/s");
}
BENCHMARK(BM_PrintPagesToPdf)->Unit(benchmark::kMillisecond);

void BM_OpenFiftyCommandLineFiles(benchmark::State& state)
{
    Headless::Harness harness;
    std::vector<std::string> files;
    for (int i = 0; i < 50; ++i) {
        files.push_back(harness.ConfigFolder() + "/file" + std::to_string(i) + ".bin");
        // The stream is a temporary, closed at the end of this statement, so each 64 KB file is
        // complete before it is opened. File 27 is all "b", as the letters start again after 26.
        std::ofstream(files.back(), std::ios::binary) << std::string(64u << 10, char('a' + i % 26));
    }
    Application::Shared()->SetDefaultsDomain("com.skeinhub.documentsbench");
    for (auto _ : state) {
        // The restart and the set-up of the controller are not timed, so each launch starts from a
        // fresh application and only the launch is measured.
        state.PauseTiming();
        harness.RestartApplication();
        // Set again after each restart, before anything is launched.
        Application::Shared()->SetDefaultsDomain("com.skeinhub.documentsbench");
        // The type for "bin" has to be registered before the launch opens the files.
        Controller(harness);
        state.ResumeTiming();
        LaunchApplication(files, nullptr);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 50);
}
BENCHMARK(BM_OpenFiftyCommandLineFiles)->Unit(benchmark::kMillisecond);

} // namespace
