#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/FileText.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <poppler.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A worksheet of `pages` pages of 500 x 700 points stacked downwards, each with its
// number as text.
class Worksheet : public View {
public:
    explicit Worksheet(int64_t pages) : View(MakeRect(0, 0, 500, 700 * double(std::max<int64_t>(1, std::min<int64_t>(pages, 30))))), m_pages(pages) {}
    bool IsFlipped() const override { return true; }
    bool KnowsPageRange(int64_t& first, int64_t& count) override
    {
        first = firstPage;
        count = m_pages;
        return true;
    }
    Rect RectForPage(int64_t page) override { return MakeRect(0, 700 * double(page - 1), 500, 700); }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override
    {
        drawn.push_back(dirty);
        const int64_t page = int64_t(dirty.origin.y / 700) + 1;
        ctx.FillRect(Graphics::RectF{20, dirty.origin.y + 20, 200, 100}, Graphics::Color{0.1, 0.5, 0.2, 1},
                     Graphics::CompositingOperation::SourceOver);
        Graphics::TextRun run;
        run.text = "Sheet " + std::to_string(page);
        ctx.DrawText({run}, Graphics::RectF{20, dirty.origin.y + 200, 300, 40});
    }
    void DrawPageBorder(Size, Graphics::GraphicsContext&) override { ++borders; }
    std::vector<Rect> drawn;
    int borders = 0;
    int64_t firstPage = 1;

private:
    int64_t m_pages;
};

struct PdfPage {
    double width, height;
    std::string text;
};

std::vector<PdfPage> ReadPdf(const std::string& path)
{
    std::vector<PdfPage> pages;
    const std::string data = QorTest::ReadFileText(path);
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
    g_bytes_unref(bytes);
    if (!doc)
        return pages;
    for (int i = 0; i < poppler_document_get_n_pages(doc); ++i) {
        PopplerPage* page = poppler_document_get_page(doc, i);
        PdfPage p{};
        poppler_page_get_size(page, &p.width, &p.height);
        char* text = poppler_page_get_text(page);
        p.text = text ? text : "";
        g_free(text);
        g_object_unref(page);
        pages.push_back(p);
    }
    g_object_unref(doc);
    return pages;
}

class PrintTest : public Headless::HeadlessTest {
protected:
    ~PrintTest() override { SetPrintSpooler(nullptr); }
    std::string Path(const std::string& name) const { return harness.ConfigFolder() + "/" + name; }
};

TEST_F(PrintTest, PrintInfoRefusesOrClampsValuesOutOfRange)
{
    auto info = Foundation::Make<PrintInfo>();
    EXPECT_EQ(info->PaperName(), "A4");
    EXPECT_TRUE(info->SetPaperName("Letter"));
    EXPECT_EQ(info->PaperSize(), (Size{612, 792}));
    info->SetOrientation(PaperOrientation::Landscape);
    EXPECT_EQ(info->PaperSize(), (Size{792, 612}));
    info->SetOrientation(PaperOrientation::Portrait);
    EXPECT_FALSE(info->SetPaperName("Napkin"));
    EXPECT_EQ(info->PaperName(), "Letter");
    EXPECT_TRUE(info->SetPaperSize(Size{841.89, 1190.55}));
    EXPECT_EQ(info->PaperName(), "A3");
    EXPECT_TRUE(info->SetPaperSize(Size{300, 400}));
    EXPECT_EQ(info->PaperName(), "");

    const Size badPapers[] = {{0, 400}, {-5, 400}, {kNaN, 400}, {300, kNaN}, {15000, 400}, {100, 100}}; // the last: margins do not fit
    for (const auto& s : badPapers)
        EXPECT_FALSE(info->SetPaperSize(s)) << s.width << " x " << s.height;
    EXPECT_EQ(info->PaperSize(), (Size{300, 400}));

    struct Margins {
        double l, r, t, b;
        bool ok;
    };
    const Margins margins[] = {{10, 10, 10, 10, true}, {0, 0, 0, 0, true},     {-1, 0, 0, 0, false},
                               {kNaN, 0, 0, 0, false}, {150, 150, 0, 0, false}, {0, 0, 200, 100, false},
                               {20000, 0, 0, 0, false}};
    for (const auto& m : margins)
        EXPECT_EQ(info->SetMargins(m.l, m.r, m.t, m.b), m.ok) << m.l << " " << m.r << " " << m.t << " " << m.b;
    EXPECT_EQ(info->ImageableBounds(), MakeRect(0, 0, 300, 400));

    struct Copies {
        int64_t asked, kept;
        bool ok;
    };
    for (const auto& c : {Copies{3, 3, true}, Copies{0, 1, false}, Copies{-4, 1, false}, Copies{5'000'000, kMaxCopies, false}}) {
        EXPECT_EQ(info->SetCopies(c.asked), c.ok);
        EXPECT_EQ(info->Copies(), c.kept);
    }
    EXPECT_FALSE(info->SetScaling(0));
    EXPECT_FALSE(info->SetScaling(kNaN));
    EXPECT_TRUE(info->SetScaling(0.5));
    EXPECT_FALSE(info->SetPageRange(0, 3));
    EXPECT_FALSE(info->SetPageRange(4, 3));
    EXPECT_TRUE(info->SetPageRange(2, 3));

    // The program's options by key path.
    info->Dictionary()["showThreads"] = Foundation::Value(true);
    EXPECT_TRUE(info->ValueForKeyPath("dictionary.showThreads").AsBool());
    EXPECT_TRUE(info->Copy()->Dictionary().count("showThreads"));
}

TEST_F(PrintTest, PaginationByTheViewOrByTiles)
{
    struct Case {
        int64_t pages;
        std::size_t printed;
        bool message;
    };
    for (const auto& c : {Case{0, 0, true}, Case{-3, 0, true}, Case{3, 3, false}, Case{20'000, std::size_t(kMaxPrintPages), true}}) {
        auto op = PrintOperation::PrintOperationWithView(std::make_shared<Worksheet>(c.pages));
        EXPECT_EQ(op->Paginate().size(), c.printed) << c.pages;
        EXPECT_EQ(op->Message().empty(), !c.message) << c.pages;
    }
    // First page numbers that would run past the largest number are refused.
    for (int64_t first : {int64_t(0), int64_t(-5), std::numeric_limits<int64_t>::max()}) {
        auto sheet = std::make_shared<Worksheet>(3);
        sheet->firstPage = first;
        auto op = PrintOperation::PrintOperationWithView(sheet);
        EXPECT_TRUE(op->Paginate().empty()) << first;
        EXPECT_FALSE(op->Message().empty()) << first;
    }

    // Tiles of the imageable size: 300 x 200 points at scale 1 over a 700 x 450 view.
    auto info = Foundation::Make<PrintInfo>();
    ASSERT_TRUE(info->SetPaperSize(Size{400, 300}));
    ASSERT_TRUE(info->SetMargins(50, 50, 50, 50));
    auto plain = std::make_shared<View>(MakeRect(0, 0, 700, 450));
    auto tiles = PrintOperation::PrintOperationWithView(plain, info)->Paginate();
    ASSERT_EQ(tiles.size(), 9u); // 3 columns, 3 rows
    EXPECT_EQ(tiles[0], MakeRect(0, 250, 300, 200)); // the top left first
    EXPECT_EQ(tiles[2], MakeRect(600, 250, 100, 200));
    EXPECT_EQ(tiles[8], MakeRect(600, 0, 100, 50));
    ASSERT_TRUE(info->SetScaling(0.5));
    EXPECT_EQ(PrintOperation::PrintOperationWithView(plain, info)->Paginate().size(), 2u * 2u);
    // Empty views print nothing.
    auto empty = std::make_shared<View>(MakeRect(0, 0, 0, 100));
    auto op = PrintOperation::PrintOperationWithView(empty, info);
    op->SetShowsPrintPanel(false);
    EXPECT_FALSE(op->RunOperation());
    EXPECT_FALSE(op->Message().empty());
}

TEST_F(PrintTest, AThreePageWorksheetToPdf)
{
    auto sheet = std::make_shared<Worksheet>(3);
    auto info = Foundation::Make<PrintInfo>();
    ASSERT_TRUE(info->SetMargins(36, 36, 36, 36));
    auto op = PrintOperation::PdfOperationWithView(sheet, Path("sheet.pdf"), info);
    EXPECT_EQ(PrintOperation::CurrentOperation(), nullptr);
    ASSERT_TRUE(op->RunOperation()) << op->Message();
    EXPECT_EQ(op->PageCount(), 3);
    EXPECT_EQ(sheet->borders, 3);
    ASSERT_EQ(sheet->drawn.size(), 3u);
    EXPECT_EQ(sheet->drawn[1], MakeRect(0, 700, 500, 700));
    const auto pages = ReadPdf(Path("sheet.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pages[i].width, 595.28, 0.01);
        EXPECT_NEAR(pages[i].height, 841.89, 0.01);
        EXPECT_NE(pages[i].text.find("Sheet " + std::to_string(i + 1)), std::string::npos) << pages[i].text;
    }
    if (QorTest::HaveTool("pdfinfo")) {
        const auto result = QorTest::RunCommand("pdfinfo '" + Path("sheet.pdf") + "' 2>&1");
        EXPECT_TRUE(result.ok()) << result.output;
        // pdfinfo pads its labels to a column whose width differs between versions.
        EXPECT_TRUE(std::regex_search(result.output, std::regex("\\nPages: +3\\n"))) << result.output;
        EXPECT_NE(result.output.find("595.28 x 841.89 pts (A4)"), std::string::npos) << result.output;
    }

    // A page range prints only those pages; one past the end prints nothing.
    ASSERT_TRUE(op->GetPrintInfo()->SetPageRange(2, 9));
    sheet->drawn.clear();
    ASSERT_TRUE(op->RunOperation());
    EXPECT_EQ(ReadPdf(Path("sheet.pdf")).size(), 2u);
    ASSERT_TRUE(op->GetPrintInfo()->SetPageRange(4, 4));
    EXPECT_FALSE(op->RunOperation());
    EXPECT_NE(op->Message().find("after the last page"), std::string::npos);
    EXPECT_EQ(ReadPdf(Path("sheet.pdf")).size(), 2u); // the old file stays
}

class FailingRename : public Foundation::SaveFileCalls {
public:
    int Rename(const char*, const char*) override
    {
        errno = EACCES;
        return -1;
    }
};

TEST_F(PrintTest, AFailedPdfSaveKeepsTheOldFile)
{
    std::ofstream(Path("old.pdf")) << "old";
    auto op = PrintOperation::PdfOperationWithView(std::make_shared<Worksheet>(1), Path("old.pdf"));
    FailingRename calls;
    op->SetSaveFileCallsForTesting(&calls);
    EXPECT_FALSE(op->RunOperation());
    EXPECT_FALSE(op->Message().empty());
    std::ifstream in(Path("old.pdf"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

TEST_F(PrintTest, ThePrintPanelDecidesAndPrintersGetThePdf)
{
    auto op = PrintOperation::PrintOperationWithView(std::make_shared<Worksheet>(2));
    auto accessory = Foundation::Make<ViewController>();
    op->GetPrintPanel()->AddAccessoryController(accessory);

    // Cancelled: nothing printed.
    harness.AnswerModal(kModalResponseCancel);
    EXPECT_FALSE(op->RunOperation());
    EXPECT_TRUE(op->WasCancelled());

    // No printer: the job says so.
    harness.AnswerModal(kModalResponseOK);
    EXPECT_FALSE(op->RunOperation());
    EXPECT_EQ(op->Message(), "No printer is available.");

    // The panel picks a printer and copies; the spooler gets the PDF.
    std::vector<uint8_t> spooled;
    int64_t copies = 0;
    std::string printer;
    SetPrintSpooler([&](const std::vector<uint8_t>& pdf, const PrintInfo& info, std::string&) {
        spooled = pdf;
        copies = info.Copies();
        printer = info.PrinterName();
        EXPECT_NE(PrintOperation::CurrentOperation(), nullptr);
        return true;
    });
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        EXPECT_EQ(r.printPanel->AccessoryControllers().front(), accessory);
        r.printPanel->GetPrintInfo()->SetPrinterName("Office");
        r.printPanel->GetPrintInfo()->SetCopies(2);
        return kModalResponseOK;
    });
    bool done = false;
    op->RunOperationModalForWindow(nullptr, [&](bool ok) { done = ok; });
    EXPECT_TRUE(done);
    EXPECT_EQ(printer, "Office");
    EXPECT_EQ(copies, 2);
    ASSERT_GT(spooled.size(), 5u);
    EXPECT_EQ(std::string(spooled.begin(), spooled.begin() + 5), "%PDF-");
    EXPECT_EQ(PrintOperation::CurrentOperation(), nullptr);
}

} // namespace
