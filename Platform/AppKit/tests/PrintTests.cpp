/*
 * Runs print jobs from the print info through pagination, the panel and drawing to a PDF file or a
 * spooler, and checks what comes out at the far end. The worksheet view supplies numbered pages
 * and records how it was drawn, and the PDFs are read back with poppler. A panel's answer has to
 * be queued with the harness before the job is run, because the panel takes it while the job is
 * under way. The CUPS tests call the spooling function against a fake print server, one of them
 * through a whole print operation, and the last one uses the real library with no server behind
 * it. The spooler is shared by the whole process, so the fixture removes it after each test.
 */
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/CupsSpooler.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/FileText.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <poppler.h>

#include <cmath>
#include <cstdlib>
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
    // The frame is kept between 1 and 30 pages high, while m_pages keeps the number as given.
    // Tests can so claim 0, -3 or 20'000 pages without a view of absurd size.
    explicit Worksheet(int64_t pages) : View(MakeRect(0, 0, 500, 700 * double(std::max<int64_t>(1, std::min<int64_t>(pages, 30))))), m_pages(pages) {}
    bool IsFlipped() const override { return true; }
    // Returning true makes the view responsible for its own pages, so the operation asks
    // RectForPage and does not cut the view into tiles. Both numbers go out unchecked, which lets
    // tests hand over bad ones.
    bool KnowsPageRange(int64_t& first, int64_t& count) override
    {
        first = firstPage;
        count = m_pages;
        return true;
    }
    // Pages count from 1 and the view is flipped, so page 2 starts 700 points below the top.
    Rect RectForPage(int64_t page) override { return MakeRect(0, 700 * double(page - 1), 500, 700); }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override
    {
        drawn.push_back(dirty);
        // The page number is worked out from the area to be drawn, so the text is right only if
        // each page is drawn with its own rect: a rect starting at y 700 gives 700 / 700 + 1 = 2.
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

// Gives size and text of each page, or an empty list when poppler cannot open the data, which then
// shows up as a wrong page count in the caller.
std::vector<PdfPage> ReadPdf(const std::string& path)
{
    std::vector<PdfPage> pages;
    const std::string data = QorTest::ReadFileText(path);
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
    // The document holds its own reference to the bytes, so ours can go at once, whether or not
    // opening succeeded.
    g_bytes_unref(bytes);
    if (!doc)
        return pages;
    for (int i = 0; i < poppler_document_get_n_pages(doc); ++i) {
        PopplerPage* page = poppler_document_get_page(doc, i);
        PdfPage p{};
        poppler_page_get_size(page, &p.width, &p.height);
        char* text = poppler_page_get_text(page);
        // Poppler may return no text, and a std::string must not be built from a null pointer.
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
    // Spoolers set by tests capture local variables by reference, so none may be left installed
    // for the next test.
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
    // Orientation swaps the sides that are reported; the paper itself is still Letter.
    EXPECT_EQ(info->PaperSize(), (Size{792, 612}));
    info->SetOrientation(PaperOrientation::Portrait);
    EXPECT_FALSE(info->SetPaperName("Napkin"));
    EXPECT_EQ(info->PaperName(), "Letter");
    EXPECT_TRUE(info->SetPaperSize(Size{841.89, 1190.55}));
    // Setting a size looks for a paper that has it: A3's measures bring back A3's name, while 300
    // x 400 matches none and leaves the name empty.
    EXPECT_EQ(info->PaperName(), "A3");
    EXPECT_TRUE(info->SetPaperSize(Size{300, 400}));
    EXPECT_EQ(info->PaperName(), "");

    const Size badPapers[] = {{0, 400}, {-5, 400}, {kNaN, 400}, {300, kNaN}, {15000, 400}, {100, 100}}; // the last: margins do not fit
    for (const auto& s : badPapers)
        EXPECT_FALSE(info->SetPaperSize(s)) << s.width << " x " << s.height;
    // None of the refused sizes may leave a trace; the last accepted one still stands.
    EXPECT_EQ(info->PaperSize(), (Size{300, 400}));

    struct Margins {
        double l, r, t, b;
        bool ok;
    };
    // Tried in order on the 300 x 400 paper. Left and right of 150 each use up the whole width and
    // leave nothing to print on, so they are refused, as are negative and NaN margins.
    const Margins margins[] = {{10, 10, 10, 10, true}, {0, 0, 0, 0, true},     {-1, 0, 0, 0, false},
                               {kNaN, 0, 0, 0, false}, {150, 150, 0, 0, false}, {0, 0, 200, 100, false},
                               {20000, 0, 0, 0, false}};
    for (const auto& m : margins)
        EXPECT_EQ(info->SetMargins(m.l, m.r, m.t, m.b), m.ok) << m.l << " " << m.r << " " << m.t << " " << m.b;
    // The accepted zero margins are still in force, so the whole paper is imageable; the refused
    // sets after them changed nothing.
    EXPECT_EQ(info->ImageableBounds(), MakeRect(0, 0, 300, 400));

    struct Copies {
        int64_t asked, kept;
        bool ok;
    };
    // Copies behave differently from paper and margins: a bad number is reported as false but also
    // replaced by the nearest allowed one. After 3, asking for 0 leaves 1, not the earlier 3.
    for (const auto& c : {Copies{3, 3, true}, Copies{0, 1, false}, Copies{-4, 1, false}, Copies{5'000'000, kMaxCopies, false}}) {
        EXPECT_EQ(info->SetCopies(c.asked), c.ok);
        EXPECT_EQ(info->Copies(), c.kept);
    }
    EXPECT_FALSE(info->SetScaling(0));
    EXPECT_FALSE(info->SetScaling(kNaN));
    EXPECT_TRUE(info->SetScaling(0.5));
    // Pages count from 1 and the first may not come after the last.
    EXPECT_FALSE(info->SetPageRange(0, 3));
    EXPECT_FALSE(info->SetPageRange(4, 3));
    EXPECT_TRUE(info->SetPageRange(2, 3));

    // The program's options by key path.
    info->Dictionary()["showThreads"] = Foundation::Value(true);
    EXPECT_TRUE(info->ValueForKeyPath("dictionary.showThreads").AsBool());
    // The program's options have to travel with a copy, or settings made by an accessory would be
    // lost on the way.
    EXPECT_TRUE(info->Copy()->Dictionary().count("showThreads"));
}

TEST_F(PrintTest, PaginationByTheViewOrByTiles)
{
    struct Case {
        int64_t pages;
        std::size_t printed;
        bool message;
    };
    // Too few pages give an empty list with a message. Too many are cut to the limit, and the
    // message is set although there are pages to print, so a message alone does not mean failure.
    for (const auto& c : {Case{0, 0, true}, Case{-3, 0, true}, Case{3, 3, false}, Case{20'000, std::size_t(kMaxPrintPages), true}}) {
        auto op = PrintOperation::PrintOperationWithView(std::make_shared<Worksheet>(c.pages));
        EXPECT_EQ(op->Paginate().size(), c.printed) << c.pages;
        EXPECT_EQ(op->Message().empty(), !c.message) << c.pages;
    }
    // First page numbers that would run past the largest number are refused.
    for (int64_t first : {int64_t(0), int64_t(-5), std::numeric_limits<int64_t>::max()}) {
        auto sheet = std::make_shared<Worksheet>(3);
        // Zero and -5 are refused too, since pages count from 1. With the largest number as the
        // first page, the last of three would be two past it and overflow.
        sheet->firstPage = first;
        auto op = PrintOperation::PrintOperationWithView(sheet);
        EXPECT_TRUE(op->Paginate().empty()) << first;
        EXPECT_FALSE(op->Message().empty()) << first;
    }

    // Tiles of the imageable size: 300 x 200 points at scale 1 over a 700 x 450 view.
    auto info = Foundation::Make<PrintInfo>();
    // Margins of 50 on each side take 100 from both measures: 400 x 300 becomes 300 x 200.
    ASSERT_TRUE(info->SetPaperSize(Size{400, 300}));
    ASSERT_TRUE(info->SetMargins(50, 50, 50, 50));
    auto plain = std::make_shared<View>(MakeRect(0, 0, 700, 450));
    auto tiles = PrintOperation::PrintOperationWithView(plain, info)->Paginate();
    // 700 / 300 is 2.33 and 450 / 200 is 2.25, so both round up to 3.
    ASSERT_EQ(tiles.size(), 9u); // 3 columns, 3 rows
    // The view is not flipped, so its top row lies at the largest y: 450 - 200 = 250. Tiles then
    // run left to right and row by row downwards. The last column keeps the remaining 700 - 600 =
    // 100 points, and the bottom row the remaining 50.
    EXPECT_EQ(tiles[0], MakeRect(0, 250, 300, 200)); // the top left first
    EXPECT_EQ(tiles[2], MakeRect(600, 250, 100, 200));
    EXPECT_EQ(tiles[8], MakeRect(600, 0, 100, 50));
    ASSERT_TRUE(info->SetScaling(0.5));
    // At half scale a sheet holds twice as much of the view each way, 600 x 400, so two columns
    // and two rows are enough.
    EXPECT_EQ(PrintOperation::PrintOperationWithView(plain, info)->Paginate().size(), 2u * 2u);
    // Empty views print nothing.
    auto empty = std::make_shared<View>(MakeRect(0, 0, 0, 100));
    auto op = PrintOperation::PrintOperationWithView(empty, info);
    // Without the panel no answer needs to be queued, and the job goes straight to pagination,
    // where it fails.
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
    // The border is drawn once for each page, as is the content, which is drawn with exactly that
    // page's rect.
    EXPECT_EQ(sheet->borders, 3);
    ASSERT_EQ(sheet->drawn.size(), 3u);
    EXPECT_EQ(sheet->drawn[1], MakeRect(0, 700, 500, 700));
    const auto pages = ReadPdf(Path("sheet.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // A4 in points. The page has the paper's size, not that of the 500 x 700 area drawn on it.
        EXPECT_NEAR(pages[i].width, 595.28, 0.01);
        EXPECT_NEAR(pages[i].height, 841.89, 0.01);
        EXPECT_NE(pages[i].text.find("Sheet " + std::to_string(i + 1)), std::string::npos) << pages[i].text;
    }
    // A second opinion from another reader of the file, taken only where the tool is installed.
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
    // Pages 2 to 9 of a three-page sheet come down to 2 and 3. The same operation is run again, so
    // the file from the first run is replaced.
    EXPECT_EQ(ReadPdf(Path("sheet.pdf")).size(), 2u);
    ASSERT_TRUE(op->GetPrintInfo()->SetPageRange(4, 4));
    EXPECT_FALSE(op->RunOperation());
    EXPECT_NE(op->Message().find("after the last page"), std::string::npos);
    EXPECT_EQ(ReadPdf(Path("sheet.pdf")).size(), 2u); // the old file stays
}

// Lets every other step of saving go through and fails just the rename, setting errno as the real
// call would. That is the moment when the new file would take the place of the old one.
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
    // The operation is given a plain pointer, so calls has to be alive while the job runs.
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
    // A cancelled job and a failed one both return false; WasCancelled tells them apart.
    EXPECT_TRUE(op->WasCancelled());

    // No printer: the job says so.
    harness.AnswerModal(kModalResponseOK);
    EXPECT_FALSE(op->RunOperation());
    EXPECT_EQ(op->Message(), "No printer is available.");

    // The panel picks a printer and copies; the spooler gets the PDF.
    std::vector<uint8_t> spooled;
    int64_t copies = 0;
    std::string printer;
    // Stands in for the printer. It runs in the middle of the job, which is why the current
    // operation is set here and null again once the job is over.
    SetPrintSpooler([&](const std::vector<uint8_t>& pdf, const PrintInfo& info, const std::string&, std::string&) {
        spooled = pdf;
        copies = info.Copies();
        printer = info.PrinterName();
        EXPECT_NE(PrintOperation::CurrentOperation(), nullptr);
        return true;
    });
    // The callback runs while the panel is up. It edits the panel's print info, and the spooler
    // above then sees the same printer name and number of copies.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        EXPECT_EQ(r.printPanel->AccessoryControllers().front(), accessory);
        r.printPanel->GetPrintInfo()->SetPrinterName("Office");
        r.printPanel->GetPrintInfo()->SetCopies(2);
        return kModalResponseOK;
    });
    bool done = false;
    // With no window to hang a sheet on, the panel runs modally and the handler has been called by
    // the time this returns, so done can be checked at once.
    op->RunOperationModalForWindow(nullptr, [&](bool ok) { done = ok; });
    EXPECT_TRUE(done);
    EXPECT_EQ(printer, "Office");
    EXPECT_EQ(copies, 2);
    ASSERT_GT(spooled.size(), 5u);
    // A PDF file starts with these five characters, so the spooler has been given a real document
    // and not some other form of the pages.
    EXPECT_EQ(std::string(spooled.begin(), spooled.begin() + 5), "%PDF-");
    EXPECT_EQ(PrintOperation::CurrentOperation(), nullptr);
}

// An accessory that sums up its option and names the key path that changes the preview.
class GridAccessory : public ViewController, public PrintPanelAccessorizing {
public:
    // Reads the option anew from the represented print info on each call, so the summary follows a
    // change made while the panel is up. A missing option, or a represented object that is no
    // print info, counts as Off.
    std::vector<PrintSummaryItem> LocalizedSummaryItems() const override
    {
        bool grid = false;
        if (auto info = RepresentedObject().As<PrintInfo>())
            if (auto it = info->Dictionary().find("showGrid"); it != info->Dictionary().end())
                grid = it->second.AsBool();
        return {{"Grid", grid ? "On" : "Off"}};
    }
    std::set<std::string> KeyPathsForValuesAffectingPreview() const override
    {
        // The path starts at the accessory itself: its represented object is the job's print info,
        // and the option lives in that object's dictionary.
        return {"representedObject.dictionary.showGrid"};
    }
};

TEST_F(PrintTest, AccessoriesSumUpTheirChoicesAndTheirKeyPathsRedoThePreview)
{
    auto op = PrintOperation::PdfOperationWithView(std::make_shared<Worksheet>(1), Path("grid.pdf"));
    // PDF jobs run without the panel unless told otherwise, and the accessories are of use only in
    // the panel.
    op->SetShowsPrintPanel(true);
    auto accessory = Foundation::Make<GridAccessory>();
    auto plain = Foundation::Make<ViewController>(); // no summary, no key paths
    op->GetPrintPanel()->AddAccessoryController(plain);
    op->GetPrintPanel()->AddAccessoryController(accessory);
    int handled = 0;
    op->GetPrintPanel()->SetPreviewChangeHandler([&] { ++handled; });
    harness.AnswerModal([&](ModalRequest& r) {
        PrintPanel& panel = *r.printPanel;
        // The accessories edit the job's own print info.
        EXPECT_EQ(accessory->RepresentedObject().As<PrintInfo>(), op->GetPrintInfo());
        EXPECT_EQ(plain->RepresentedObject().As<PrintInfo>(), op->GetPrintInfo());
        auto items = panel.SummaryItems();
        // Two accessories but one line: the plain controller offers no summary and is passed over.
        EXPECT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front().name + "=" + items.front().description, "Grid=Off");
        // A control bound to the key path writes into the dictionary; the preview is redone.
        accessory->SetValueForKeyPath(Foundation::Value(true), "representedObject.dictionary.showGrid");
        // One write to the option counts as one change, and the handler set above is called once
        // for it.
        EXPECT_EQ(panel.PreviewChangeCount(), 1);
        EXPECT_EQ(panel.SummaryItems().front().description, "On");
        return kModalResponseOK;
    });
    EXPECT_TRUE(op->RunOperation()) << op->Message();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(op->GetPrintInfo()->Dictionary().at("showGrid").AsBool());
    // Once the panel is gone its observations are too.
    accessory->SetValueForKeyPath(Foundation::Value(false), "representedObject.dictionary.showGrid");
    // Both counts stay at 1 although the option has just been written again; an observer left
    // behind would have raised them.
    EXPECT_EQ(op->GetPrintPanel()->PreviewChangeCount(), 1);
    EXPECT_EQ(handled, 1);
}

TEST_F(PrintTest, ThePanelIsASheetOnTheWindowAndTheJobFollowsTheAnswer)
{
    auto window = Foundation::Make<Window>(MakeRect(0, 0, 400, 300));
    window->OrderFront();
    struct Case {
        long answer;
        bool printed, cancelled;
    };
    for (const Case c : {Case{kModalResponseOK, true, false}, Case{kModalResponseCancel, false, true}}) {
        // Removes the file of the earlier round, so that its presence at the end tells only about
        // this one.
        std::remove(Path("sheet.pdf").c_str());
        auto op = PrintOperation::PdfOperationWithView(std::make_shared<Worksheet>(2), Path("sheet.pdf"));
        op->SetShowsPrintPanel(true);
        bool asSheet = false;
        // Unlike a panel without a window, this one is answered later, from the event loop. The
        // variables captured by reference must therefore live until RunUntilIdle has run.
        harness.AnswerModal([&](ModalRequest& r) {
            asSheet = r.asSheet;
            EXPECT_EQ(window->AttachedSheet(), r.window);
            return c.answer;
        });
        // Optional, so that "not decided yet" can be told from a job that ended with false.
        std::optional<bool> result;
        op->RunOperationModalForWindow(window, [&](bool ok) { result = ok; });
        // The window's work goes on: nothing has been decided yet.
        EXPECT_FALSE(result.has_value());
        EXPECT_NE(window->AttachedSheet(), nullptr);
        // The answer is taken here, and printing, the handler and the removal of the sheet follow
        // from it before the loop is idle again.
        harness.RunUntilIdle();
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(asSheet);
        EXPECT_EQ(*result, c.printed);
        EXPECT_EQ(op->WasCancelled(), c.cancelled);
        EXPECT_EQ(window->AttachedSheet(), nullptr);
        EXPECT_EQ(std::ifstream(Path("sheet.pdf")).good(), c.printed);
        EXPECT_EQ(PrintOperation::CurrentOperation(), nullptr);
    }
}

// The print server as a test sees it: its destinations and what it was sent.
class FakeCups : public CupsCalls {
public:
    std::vector<PrinterDestination> destinations;
    std::string createError, sendError;
    std::string printer, title;
    CupsOptions options;
    std::size_t bytes = 0;
    std::vector<int> cancelled;

    std::vector<PrinterDestination> Destinations() override { return destinations; }
    // Keeps what it was given even when it fails, so a test can look at a refused job too. An
    // empty createError means success and gives job 42; otherwise the job number is 0, which
    // stands for no job.
    int CreateJob(const std::string& p, const std::string& t, const CupsOptions& o, std::string& error) override
    {
        printer = p;
        title = t;
        options = o;
        error = createError;
        return createError.empty() ? 42 : 0;
    }
    bool SendDocument(const std::string&, int, const std::string&, const std::vector<uint8_t>& pdf, std::string& error) override
    {
        bytes = pdf.size();
        error = sendError;
        return sendError.empty();
    }
    void CancelJob(const std::string&, int job) override { cancelled.push_back(job); }
    // Gives an empty string for an option that was not sent, which is how the tests check that
    // page-ranges is left out.
    std::string Option(const std::string& name) const
    {
        std::string value;
        for (const auto& [n, v] : options)
            if (n == name)
                value = v; // the last one counts
        return value;
    }
};

TEST_F(PrintTest, CupsJobsGoToTheChosenOrDefaultPrinterWithTheJobsOptions)
{
    const std::vector<uint8_t> pdf = {'%', 'P', 'D', 'F', '-'};
    FakeCups cups;
    // Office appears twice, once plain and once as the instance "draft" with saved options of its
    // own. Home is the default, though it comes last.
    cups.destinations = {{"Office", "", false, {}},
                         {"Office", "draft", false, {{"print-quality", "3"}, {"copies", "5"}}},
                         {"Home", "", true, {}}};
    EXPECT_EQ(AvailablePrinters(cups).size(), 3u);
    ASSERT_TRUE(DefaultPrinter(cups).has_value());
    EXPECT_EQ(DefaultPrinter(cups)->FullName(), "Home");

    struct Case {
        std::string printer; // as the panel names it
        int64_t copies;
        bool duplex;
        PaperOrientation orientation;
        std::string queue, sides, media;
    };
    // An empty name means the default printer, and "Office/draft" is sent to the queue Office with
    // the instance's options. Two-sided printing turns on the long edge in portrait and on the
    // short edge in landscape.
    const Case cases[] = {
        {"", 1, false, PaperOrientation::Portrait, "Home", "one-sided", "A4"},
        {"Office", 3, true, PaperOrientation::Portrait, "Office", "two-sided-long-edge", "A4"},
        {"Office/draft", 2, true, PaperOrientation::Landscape, "Office", "two-sided-short-edge", "A4"},
    };
    for (const auto& c : cases) {
        PrintInfo info;
        info.SetPrinterName(c.printer);
        info.SetCopies(c.copies);
        info.SetDuplex(c.duplex);
        info.SetOrientation(c.orientation);
        info.SetPageRange(2, 3); // drawn into the PDF already: not sent again
        std::string error;
        EXPECT_TRUE(SpoolThroughCups(pdf, info, "Notes", error, cups)) << error;
        EXPECT_EQ(cups.printer, c.queue);
        EXPECT_EQ(cups.title, "Notes");
        EXPECT_EQ(cups.bytes, pdf.size());
        // For the draft instance the saved options say 5 copies and the job says 2. Both may be in
        // the list, and 2 has to win because it comes later.
        EXPECT_EQ(cups.Option("copies"), std::to_string(c.copies)) << c.printer;
        EXPECT_EQ(cups.Option("sides"), c.sides);
        EXPECT_EQ(cups.Option("media"), c.media);
        EXPECT_EQ(cups.Option("page-ranges"), "");
    }
    // The instance's own options come along, ours after them.
    EXPECT_EQ(cups.Option("print-quality"), "3");

    // A size of its own goes as a custom size in points, portrait.
    PrintInfo custom;
    ASSERT_TRUE(custom.SetPaperSize(Size{300, 400}));
    custom.SetOrientation(PaperOrientation::Landscape);
    std::string error;
    EXPECT_TRUE(SpoolThroughCups(pdf, custom, "Notes", error, cups));
    // The sides are given as 300 x 400 although the job is landscape; swapping them would name a
    // different sheet.
    EXPECT_EQ(cups.Option("media"), "Custom.300x400");
}

TEST_F(PrintTest, CupsFailuresAreToldAndAJobWithoutItsDocumentIsCancelled)
{
    const std::vector<uint8_t> pdf = {'%', 'P', 'D', 'F', '-'};
    struct Case {
        std::vector<PrinterDestination> destinations;
        std::string printer, createError, sendError;
        std::string message;
        std::vector<int> cancelled;
    };
    // The cases fail one step later each time: no printers, none marked as default, a name that is
    // not known, a job refused, and a document that cannot be sent. Only in the last does a job
    // exist, so only there is job 42 cancelled; otherwise it would stay in the queue without a
    // document.
    const Case cases[] = {
        {{}, "", "", "", "No printer is available.", {}},
        {{{"Office", "", false, {}}}, "", "", "", "No printer is available.", {}}, // none is the default
        {{{"Office", "", true, {}}}, "Attic", "", "", "The printer “Attic” is not available.", {}},
        {{{"Office", "", true, {}}}, "", "Printer is stopped", "",
         "The printer “Office” refused the job: Printer is stopped", {}},
        {{{"Office", "", true, {}}}, "", "", "Broken pipe",
         "The document could not be sent to the printer “Office”: Broken pipe", {42}},
    };
    for (const auto& c : cases) {
        FakeCups cups;
        cups.destinations = c.destinations;
        cups.createError = c.createError;
        cups.sendError = c.sendError;
        PrintInfo info;
        info.SetPrinterName(c.printer);
        std::string error;
        EXPECT_FALSE(SpoolThroughCups(pdf, info, "Notes", error, cups));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(cups.cancelled, c.cancelled) << c.message;
    }

    // Through a print operation the reason reaches the user.
    FakeCups stopped;
    stopped.destinations = {{"Office", "", true, {}}};
    stopped.createError = "Printer is stopped";
    // Hands the job to the same CUPS code as above, but with the fake server, so the error text
    // takes the whole way from CreateJob to the operation's message.
    SetPrintSpooler([&](const std::vector<uint8_t>& bytes, const PrintInfo& info, const std::string& title, std::string& error) {
        return SpoolThroughCups(bytes, info, title, error, stopped);
    });
    auto op = PrintOperation::PrintOperationWithView(std::make_shared<Worksheet>(1));
    // No answer is queued for a panel in this test, so it must not be shown.
    op->SetShowsPrintPanel(false);
    op->SetJobTitle("Notes");
    EXPECT_FALSE(op->RunOperation());
    EXPECT_EQ(op->Message(), "The printer “Office” refused the job: Printer is stopped");
    // The title set on the operation reaches the print server unchanged, even for a job that is
    // then refused.
    EXPECT_EQ(stopped.title, "Notes");
}

TEST_F(PrintTest, WithoutAPrintServerTheRealLibraryHasNoPrinters)
{
    // A server address where nothing listens: libcups answers no destinations.
    const std::string socket = harness.ConfigFolder() + "/no-cups.sock";
    // The library reads its server from the environment, which belongs to the whole process, so
    // the variable is set only around the calls that need it.
    setenv("CUPS_SERVER", socket.c_str(), 1);
    const auto printers = AvailablePrinters();
    unsetenv("CUPS_SERVER");
    if (!printers.empty())
        GTEST_SKIP() << "this machine's CUPS settings name printers of their own";
    EXPECT_FALSE(DefaultPrinter().has_value());
    PrintInfo info;
    std::string error;
    setenv("CUPS_SERVER", socket.c_str(), 1);
    // No fake is passed here, so the real library is asked. The one-byte document never has to be
    // valid: the call ends as soon as no printer is found.
    EXPECT_FALSE(SpoolThroughCups({'%'}, info, "Notes", error));
    unsetenv("CUPS_SERVER");
    EXPECT_EQ(error, "No printer is available.");
}

} // namespace
