/*
 * Prints whole jobs to PDF and measures texts, checking the results against outside tools and
 * known numbers. The worksheet tests build a manager with AddWorksheet, print it to a file in a
 * temporary folder and have poppler's tools read it back: WordsOf turns the word boxes of
 * pdftotext into a list that Find searches by page, and rendered pages are compared with stored
 * pictures. The PageMeasures tests need no file; they put a page setup in scope, make a DC and
 * look at the rectangles, heights and lengths it returns. Tests that rely on command-line tools
 * are skipped when one is missing.
 */
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/PdfPageDocument.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/TextFitting.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintManager.h"
#include "PrintTestModules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::PrintManager::Testing::CBlockModule;
using QorSoftware::PrintManager::Testing::TempFolder;

namespace {

// A page unit is a tenth of a millimetre, 254 to the inch, and a PDF point is 1/72 inch, so the
// 2100 units across an A4 page make 595.28 points.
constexpr double kPointsPerUnit = 72.0 / 254.0;
constexpr double kHalfMillimetre = 72.0 / 25.4 / 2;

// A heading in the standard font on its page, with a frame below it.
class CHeadingModule : public CBlockModule {
public:
    explicit CHeadingModule(std::wstring text) : CBlockModule(2000, 2000, 0xC0C0C0), m_text(std::move(text)) {}
    void OnPrint(CDC& dc, CPrintInfo& info) override
    {
        if (info.GetCurrentPage() != int(m_page))
            return;
        info.SetContinuePrinting(true);
        // With y running up, the heading takes the top 100 units of the module and the frame
        // starts 50 units below it.
        RectI line{m_rect.left, m_rect.top, m_rect.right, m_rect.top - 100};
        dc.DrawText(m_text, line, 0x8024, DefaultPrintFont());
        dc.StrokeRectangle(RectI{m_rect.left, m_rect.top - 150, m_rect.right, m_rect.bottom}, Pen{2.0f, 0x0000FF});
    }
    std::wstring m_text;
};

// One word as pdftotext places it: pages count from 1, and the box is in points with y growing
// down from the top of the page.
struct Word {
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// Goes through the listing line by line: a page tag raises the counter, and a word is booked to
// the page last opened. At most one word is taken from a line, which is how pdftotext writes them.
// The text stays escaped as in the HTML, so an angle bracket has to be searched for as its entity.
std::vector<Word> WordsOf(const std::string& bboxHtml)
{
    std::vector<Word> words;
    int page = 0;
    const std::regex pageStart("<page ");
    // The raw string needs a delimiter of its own, since the pattern itself contains a closing
    // bracket followed by a quote.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream lines(bboxHtml);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, pageStart))
            ++page;
        std::smatch m;
        if (std::regex_search(line, m, word))
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

// Gives the first exact match on the page, or null. The pointer reaches into the vector, so it
// holds only while the vector lives unchanged.
const Word* Find(const std::vector<Word>& words, int page, const std::string& text)
{
    for (const auto& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

// One bordered section of a page for each heading, as the worksheet print view sets it up;
// the border is the caller's.
std::unique_ptr<CQORStandardBorder> AddWorksheet(CPrintManager& manager, const std::vector<std::wstring>& headings)
{
    manager.m_moduleSpacing = 50;
    manager.m_formatter = new OSX::Str();
    std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    // The manager gets a plain pointer, so callers must hold the returned border until printing is
    // done, even if they do not use it again.
    manager.m_border = border.get();
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    for (const auto& h : headings)
        manager.AddPrintModule(new CHeadingModule(h), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    return border;
}

} // namespace

TEST(PdfPrinting, ThreeBorderedPagesHaveTheirFooterNumberAndTitleInPlace)
{
    if (!QorTest::HaveTool("pdfinfo") || !QorTest::HaveTool("pdftotext") || !QorTest::HaveTool("pdffonts"))
        GTEST_SKIP() << "poppler-utils missing";
    CPrintManager manager;
    std::wstring threads = L"Threads";
    for (int i = 0; i < 40; ++i)
        threads += L" Rayon " + std::to_wstring(1800 + i);
    const auto border = AddWorksheet(manager, {L"Hoop", L"<b>Notes</b> & more", threads});
    TempFolder folder;
    const std::string pdf = folder.path + "/sheet.pdf";
    OSX::PdfPrintResult result;
    ASSERT_TRUE(OSX::PrintToPdfFile(manager, OSX::PageSetup{}, pdf, &result));
    EXPECT_EQ(result.pages, 3u);
    EXPECT_EQ(result.pagesNeeded, 3u);

    const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "' 2>&1");
    ASSERT_TRUE(info.ok()) << info.output;
    EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info.output;

    const auto fonts = QorTest::RunCommand("pdffonts '" + pdf + "' 2>&1");
    EXPECT_NE(fonts.output.find("LiberationSans-Bold"), std::string::npos) << fonts.output;
    // The trailing blank matters: without it the name of the bold face would match as well. The
    // footer is set in bold, the headings in the regular face.
    EXPECT_NE(fonts.output.find("LiberationSans "), std::string::npos) << fonts.output;

    const auto text = QorTest::RunCommand("pdftotext -bbox '" + pdf + "' - 2>&1");
    ASSERT_TRUE(text.ok()) << text.output;
    const auto words = WordsOf(text.output);
    // The height of A4 in points turns the y axis over: y 40 becomes 841.89 - 40 * 72 / 254 =
    // 830.55 from the top.
    const double pageHeight = 841.89;
    // y-up page units to pdftotext's y-down points.
    const auto down = [&](double units) { return pageHeight - units * kPointsPerUnit; };
    // The footer's text box runs from x 60 to 2040, y 25 to 55.
    const double textRight = 2040 * kPointsPerUnit, textMiddle = down(40), textCentre = 1050 * kPointsPerUnit;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const Word* number = Find(words, page, std::to_string(page));
        ASSERT_NE(number, nullptr) << text.output;
        EXPECT_NEAR(number->xMax, textRight, kHalfMillimetre);
        EXPECT_NEAR((number->yMin + number->yMax) / 2, textMiddle, kHalfMillimetre);
        // The title belongs to the last page of the section, so finding it on page 1 or 2 is as
        // wrong as missing it on page 3.
        EXPECT_EQ(Find(words, page, "Skeinhub\u2122") != nullptr, page == 3);
    }
    const Word* first = Find(words, 3, "Skeinhub\u2122");
    const Word* last = Find(words, 3, "System");
    ASSERT_TRUE(first && last);
    EXPECT_NEAR((first->xMin + last->xMax) / 2, textCentre, kHalfMillimetre);
    EXPECT_NEAR((first->yMin + first->yMax) / 2, textMiddle, kHalfMillimetre);
    // The headings: left in the modules' area (x 150), in the top 10 mm of it.
    const Word* hoop = Find(words, 1, "Hoop");
    ASSERT_NE(hoop, nullptr);
    EXPECT_NEAR(hoop->xMin, 150 * kPointsPerUnit, kHalfMillimetre);
    EXPECT_NEAR((hoop->yMin + hoop->yMax) / 2, down(2950 - 50), kHalfMillimetre);
    // A heading too long for its line ends in an ellipsis within the area (x 1900); the
    // ellipsis carries the text it stands for, so the text is still found.
    const Word* lastOnPage3 = nullptr;
    // There is no break, so the last match in list order wins. The bound at y 2850, the bottom of
    // the heading's line, keeps the footer out.
    for (const auto& w : words)
        if (w.page == 3 && w.yMax < down(2850))
            lastOnPage3 = &w;
    ASSERT_NE(lastOnPage3, nullptr);
    EXPECT_NE(lastOnPage3->text.find("Rayon 1839"), std::string::npos) << lastOnPage3->text;
    EXPECT_LE(lastOnPage3->xMax, 1900 * kPointsPerUnit);
    // Text is set as it is: markup is never read.
    EXPECT_NE(Find(words, 2, "&lt;b&gt;Notes&lt;/b&gt;"), nullptr) << text.output;
}

TEST(PdfPrinting, PagePicturesMatchTheirGoldens)
{
    if (!QorTest::HaveTool("pdftoppm") || !QorTest::HaveTool("compare"))
        GTEST_SKIP() << "poppler-utils or ImageMagick missing";
    CPrintManager manager;
    const auto border = AddWorksheet(manager, {L"Hoop", L"Notes", L"Threads"});
    TempFolder folder;
    const std::string pdf = folder.path + "/sheet.pdf";
    ASSERT_TRUE(OSX::PrintToPdfFile(manager, OSX::PageSetup{}, pdf));
    const auto render = QorTest::RunCommand("pdftoppm -r 150 -png '" + pdf + "' '" + folder.path + "/page' 2>&1");
    ASSERT_TRUE(render.ok()) << render.output;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // pdftoppm pads the number to the width of the page count: three pages give page-1 to
        // page-3, but ten would give page-01 and so on.
        const std::string picture = folder.path + "/page-" + std::to_string(page) + ".png";
        const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/worksheet-page-" + std::to_string(page) + ".png";
        // The variable counts as soon as it is set, whatever its value. The stored picture is then
        // replaced first, and the comparison below is of the new picture with its own copy.
        if (std::getenv("QOR_UPDATE_GOLDENS"))
            std::filesystem::copy_file(picture, golden, std::filesystem::copy_options::overwrite_existing);
        // compare prints the count of differing pixels; it exits 1 when there are any.
        const auto diff = QorTest::RunCommand("compare -metric AE -fuzz 2% '" + picture + "' '" + golden + "' null: 2>&1");
        EXPECT_EQ(diff.output, "0") << diff.output;
    }
}

TEST(PdfPrinting, PagesPastTheLimitAreCutAndReported)
{
    CPrintManager manager;
    for (int i = 0; i < 1001; ++i) {
        auto* m = new CBlockModule(10);
        // A form feed after each small block gives it a page of its own, so 1001 blocks need 1001
        // pages, of which the PDF holds 999.
        m->SetPostFormFeed(true);
        manager.AddPrintModule(m, true);
    }
    const OSX::PdfPrintResult result = OSX::PrintToPdf(manager, OSX::PageSetup{});
    EXPECT_EQ(result.pages, 999u);
    EXPECT_EQ(result.pagesNeeded, 1001u);
    EXPECT_FALSE(result.pdf.empty());
}

TEST(PdfPrinting, NothingIsWrittenForNoPagesOrAPaperOfNoSize)
{
    TempFolder folder;
    const std::string pdf = folder.path + "/none.pdf";
    {
        std::ofstream(pdf) << "old";
    }
    CPrintManager empty;
    EXPECT_FALSE(OSX::PrintToPdfFile(empty, OSX::PageSetup{}, pdf));
    CPrintManager manager;
    manager.AddPrintModule(new CBlockModule(10), true);
    OSX::PageSetup none;
    none.paperWidth = 0;
    EXPECT_FALSE(OSX::PrintToPdfFile(manager, none, pdf));
    std::ifstream in(pdf);
    std::string kept;
    in >> kept;
    // Both refusals have to come before the target is opened for writing, or the old content would
    // be gone.
    EXPECT_EQ(kept, "old");
    EXPECT_FALSE(OSX::PrintToPdfFile(manager, OSX::PageSetup{}, folder.path + "/missing/folder/x.pdf"));
}

TEST(PageMeasures, TextIsMeasuredInLiberationSansForArial)
{
    const OSX::PageSetupScope operation(OSX::PageSetup{});
    const std::unique_ptr<CDC> dc(OSX::MakeDC());
    // The capital height of Liberation Sans is 0.729 em of 12 pt: 30.9 units.
    const int capital = dc->GetTextHeight(DefaultPrintFont());
    EXPECT_GE(capital, 29);
    EXPECT_LE(capital, 32);
    RectI arial{0, 1000, 5000, 0}, liberation = arial, helvetica = arial;
    dc->DrawTextEx(L"Embroidery worksheet", arial, DT_CALCRECT, DefaultPrintFont(), nullptr);
    dc->DrawTextEx(L"Embroidery worksheet", liberation, DT_CALCRECT, CFontIdentifier(0, L"Liberation Sans", 120), nullptr);
    // Despite its name, helvetica is measured in DejaVu Serif, a font of other widths. It shows
    // that the font name does change the result, so the equal sizes are not just one fallback used
    // for every name.
    dc->DrawTextEx(L"Embroidery worksheet", helvetica, DT_CALCRECT, CFontIdentifier(0, L"DejaVu Serif", 120), nullptr);
    EXPECT_EQ(arial, liberation);
    EXPECT_NE(arial, helvetica);
    // A4 without margins: 595.28 x 841.89 points.
    EXPECT_EQ(dc->GetPhysicalPageRectangle(), (RectI{0, 2970, 2100, 0}));
    // Markup stays text: the tags take room.
    RectI plain{0, 1000, 5000, 0}, tagged = plain;
    dc->DrawTextEx(L"Notes", plain, DT_CALCRECT, DefaultPrintFont(), nullptr);
    dc->DrawTextEx(L"<b>Notes</b>", tagged, DT_CALCRECT, DefaultPrintFont(), nullptr);
    EXPECT_GT(tagged.right - tagged.left, 2 * (plain.right - plain.left));
}

TEST(PageMeasures, AWrappedTextIsCutToTheBoxOnThePage)
{
    const OSX::PageSetupScope operation(OSX::PageSetup{});
    const std::unique_ptr<CDC> dc(OSX::MakeDC());
    std::wstring text;
    for (int i = 0; i < 200; ++i)
        text += L"stitch ";
    struct Case {
        RectI rect;
        bool some;
    };
    // The cases read left, top, right, bottom. A height of 300 holds some text even at a width of
    // 1, while a height of 1, or a width or height of 0, holds none.
    const Case cases[] = {{{0, 300, 1000, 0}, true}, {{0, 1, 1000, 0}, false}, {{0, 300, 1, 0}, true},
                          {{0, 300, 0, 0}, false}, {{0, 0, 1000, 0}, false}};
    for (const auto& c : cases) {
        RectI rect = c.rect;
        DrawTextParams params;
        const int used = dc->DrawTextEx(text, rect, 0x82950, DefaultPrintFont(), &params);
        EXPECT_LE(used, std::max(c.rect.top - c.rect.bottom, 0));
        EXPECT_EQ(params.lengthDrawn > 0, c.some) << c.rect.top << " " << c.rect.right;
        EXPECT_LT(params.lengthDrawn, text.size());
    }
}

TEST(PageMeasures, TextsOfAMegabyteAreFittedAndDrawn)
{
    const OSX::PageSetupScope scope(OSX::PageSetup{});
    QorPlatform::Graphics::PdfPageDocument document;
    QorPlatform::Graphics::GraphicsContext::SaveGraphicsState();
    // The page's context must be current before the DC is set up for printing; the saved state is
    // put back before Finish closes the document.
    QorPlatform::Graphics::GraphicsContext::SetCurrentContext(document.BeginPage(595, 842));
    const std::unique_ptr<CDC> dc(OSX::MakeDC());
    dc->SetupDCForPrinting();
    std::wstring text;
    while (text.size() < (1u << 20))
        text += L"Satin along the outline, then a fill. ";
    RectI box{100, 2000, 1900, 1000};
    DrawTextParams params;
    const int used = dc->DrawTextEx(text, box, 0x82950, DefaultPrintFont(), &params);
    // The box is 1000 units high, so at least 900 used means that it was filled to near its
    // bottom. Of about a million characters fewer than 4000 find room.
    EXPECT_GT(used, 900);
    EXPECT_LE(used, 1000);
    EXPECT_GT(params.lengthDrawn, 1000u);
    EXPECT_LT(params.lengthDrawn, 4000u);
    RectI line{100, 900, 1900, 800};
    dc->DrawText(text.substr(0, 65536), line, 0x8024, DefaultPrintFont());
    // Boxes narrower than a character or without height end too.
    for (RectI tiny : {RectI{100, 700, 103, 600}, RectI{100, 600, 1900, 600}, RectI{100, 600, 100, 500}}) {
        dc->DrawText(text.substr(0, 1000), tiny, 0x8024, DefaultPrintFont());
        EXPECT_LE(dc->DrawTextEx(text, tiny, 0x82950, DefaultPrintFont(), &params), 100);
        // The first call left more than 1000 in params, so this also shows that the length is
        // written anew by each call.
        EXPECT_LT(params.lengthDrawn, 100u);
    }
    QorPlatform::Graphics::GraphicsContext::RestoreGraphicsState();
    EXPECT_FALSE(document.Finish().empty());
}

TEST(PageMeasures, PageRectangleFollowsThePageSetUp)
{
    EXPECT_EQ(OSX::PageRectWithoutMargins().width, 0);
    OSX::PageSetup setup;
    setup.marginLeft = 36;
    setup.marginBottom = 18;
    setup.marginRight = 36;
    setup.marginTop = 18;
    const OSX::PageSetupScope operation(setup);
    const auto page = OSX::PageRectWithoutMargins();
    EXPECT_DOUBLE_EQ(page.x, 36);
    EXPECT_DOUBLE_EQ(page.y, 18);
    EXPECT_NEAR(page.width, 595.2756 - 72, 1e-9);
    const std::unique_ptr<CDC> dc(OSX::MakeDC());
    // The rectangle starts at 0, 0 whatever the margins, and just its size shrinks: (841.8898 -
    // 36) * 254 / 72 gives 2843 and (595.2756 - 72) * 254 / 72 gives 1846.
    EXPECT_EQ(dc->GetPhysicalPageRectangle(), (RectI{0, int(std::trunc((841.8898 - 36) * 254 / 72)), int(std::trunc((595.2756 - 72) * 254 / 72)), 0}));
}

TEST(PageMeasures, ALongTextIsCutAsIfLaidOutWhole)
{
    namespace G = QorPlatform::Graphics;
    // The oracle: every measure on the whole text.
    struct Whole final : OSX::ITextCellMeasures {
        Whole()
        {
            cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
            ctx = G::GraphicsContext::WithVectorSurface(surface, 1000, 1000);
            // This drops the creator's reference; the context goes on measuring with the surface
            // and so has to hold a reference of its own.
            cairo_surface_destroy(surface);
        }
        // The methods below ignore their font argument. The run is fixed at Arial of 120 tenths of
        // a point, so the oracle can be set against DefaultPrintFont but not against other fonts.
        std::vector<G::TextRun> Runs(const std::wstring& t) const
        {
            G::TextRun run;
            run.text = QorSoftware::Utf16ToUtf8(t);
            run.family = "Arial";
            run.size = 120 * kUnitsPerTenthPoint;
            return {run};
        }
        void NaturalSize(const std::wstring& t, const CFontIdentifier&, double& w, double& h) override
        {
            const auto s = ctx->MeasureText(Runs(t), 0);
            w = t.empty() ? 0 : s.width;
            h = t.empty() ? 0 : s.height;
        }
        bool Wraps(const std::wstring& t, const CFontIdentifier& f, double width, double, double& w, double& h) override
        {
            NaturalSize(t, f, w, h);
            return w > width;
        }
        double WrappedHeight(const std::wstring& t, const CFontIdentifier&, double width) override
        {
            return t.empty() ? 0 : ctx->MeasureText(Runs(t), width).height;
        }
        size_t VisibleLength(const std::wstring& t, const CFontIdentifier&, double width, double height, double& vh) override
        {
            const auto m = ctx->MeasureTextOnce(Runs(t), width);
            const size_t bytes = m->VisibleBytes(height, &vh);
            // VisibleBytes counts UTF-8 bytes while the caller wants UTF-16 units, so the visible
            // part is converted back and counted: an accented e is two bytes but one unit.
            return QorSoftware::Utf8ToUtf16(QorSoftware::Utf16ToUtf8(t).substr(0, bytes)).size();
        }
        std::shared_ptr<G::GraphicsContext> ctx;
    } whole;
    const std::unique_ptr<CDC> dc(OSX::MakeDC());
    std::wstring text;
    // 7919 shares no factor with 1000, so the numbers jump about (0, 919, 838) and the line widths
    // vary. Every ninth step adds accented letters, whose byte and character counts differ.
    for (int i = 0; text.size() < 12000; ++i)
        text += L"Stitch " + std::to_wstring(i * 7919 % 1000) + (i % 9 ? L" " : L" \u00e9t\u00e9 satin, ");
    const RectI boxes[] = {{0, 1000, 1800, 0}, {0, 200, 600, 0}, {0, 2500, 900, 0}, {0, 60, 3000, 0}, {0, 4000, 300, 0}};
    for (const size_t length : {size_t(400), size_t(3000), text.size()})
        for (const RectI& box : boxes) {
            const std::wstring t = text.substr(0, length);
            RectI a = box, b = box;
            DrawTextParams params;
            const int used = dc->DrawTextEx(t, a, 0x82950, DefaultPrintFont(), &params);
            // The reference fit takes its measures from the whole text; the cut and the height
            // used must match it exactly, since a cut one character off would lose or repeat text.
            const auto fit = OSX::DrawTextEx_Algorithm2(whole, t, b, 0x82950, DefaultPrintFont());
            EXPECT_EQ(params.lengthDrawn, fit.cell.text.size()) << length << " in " << box.right << "x" << box.top;
            EXPECT_EQ(used, fit.heightUsed);
        }
}
