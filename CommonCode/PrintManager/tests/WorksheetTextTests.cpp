/*
 * Checks the text tables of a printed worksheet: which rows they show, where the texts land, how
 * tall the tables are and on which page they start. Many cases drive a single module through
 * PrintAlone, which lays it out with OnPrintEstimate, then draws it with OnPrint into a recording
 * context whose log is compared as text. The paging cases hand modules to a CPrintManager and read
 * the page indexes after OnBeginPrinting, and the last case prints a real PDF and reads its text
 * back. Modules take the design as a raw pointer, so the cases hold its shared pointer in a local
 * while they print.
 */
#include "Platform/Foundation/tests/CommandRunner.h"
#include "PrintManager/InformationModules.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintManager/TextModules.h"
#include "PrintTestModules.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::EmbTextType;

namespace {

// An area 1000 high and 400 wide: 20 glyphs a line, 25 lines of the recording context.
const RectI kArea{10, 1010, 410, 10};

// Coordinates are tenths of a millimetre, so a span of 1234 prints as 123.4 mm, and two points
// count as two stitches.
std::shared_ptr<CEmbSubDesign> Design(std::initializer_list<PointI> points)
{
    return Testing::StitchedDesign(points);
}

using Manager = Testing::WorksheetManager;

// The drawn texts of a log, in order.
std::vector<std::string> Texts(const std::vector<std::string>& log) { return Testing::DrawnTexts(log); }

// Estimates a module alone at the top of a page and prints its first page.
std::vector<std::string> PrintAlone(CPrintTableBase& table, CRecordingDC& dc, int y = 1010)
{
    // The estimate has to come first, as it works out the layout that OnPrint draws. Clearing the
    // log between the two leaves only what the drawing itself recorded.
    unsigned page = 1;
    table.OnPrintEstimate(dc, y, page, kArea, true);
    dc.ClearLog();
    OSX::PrintInfo info;
    info.SetCurrentPage(1);
    table.OnPrint(dc, info);
    return dc.Log();
}

} // namespace

TEST(InformationModules, DimensionsAndTechnicalDistancesInBothUnits)
{
    Manager manager;
    // The spans are 1034 + 200 = 1234 and 400 + 100 = 500, hence 123.4 mm and 50.0 mm; in inches
    // the width is 123.4 / 25.4 = 4.858, shown as 4.86.
    auto design = Design({{-200, -100}, {1034, 400}});
    CRecordingDC dc;
    CDimensionsModule metric(&manager, design.get(), true);
    EXPECT_EQ(Texts(PrintAlone(metric, dc)),
              (std::vector<std::string>{"Dimensions", "Width: 123.4 mm", "Height: 50.0 mm", "Stitches: 2"}));
    CDimensionsModule inches(&manager, design.get(), false);
    EXPECT_EQ(Texts(PrintAlone(inches, dc))[1], "Width: 4.86\"");

    // With the last flag false the distances run from the origin (0, 0) to the bounds. The
    // smallest y, -100, is the top edge, so y grows downwards in a design.
    CTechInfoModule origin(&manager, design.get(), true, false);
    EXPECT_EQ(Texts(PrintAlone(origin, dc)),
              (std::vector<std::string>{"Technical Information", "Distance From Center", "Top: 10.0 mm",
                                        "Bottom: 40.0 mm", "Left: 20.0 mm", "Right: 103.4 mm"}));
    // From the centre (417, 150): the halves differ by at most one unit.
    CTechInfoModule centre(&manager, design.get(), true, true);
    EXPECT_EQ(Texts(PrintAlone(centre, dc)),
              (std::vector<std::string>{"Technical Information", "Distance From Center", "Top: 25.0 mm",
                                        "Bottom: 25.0 mm", "Left: 61.7 mm", "Right: 61.7 mm"}));
}

TEST(InformationModules, APageWorksOutTheBoundsAfreshFromTheDesign)
{
    // A page reads the bounds once for all its cells; the next print sees a changed design.
    Manager manager;
    auto design = Design({{-200, -100}, {1034, 400}});
    CRecordingDC dc;
    CDimensionsModule dimensions(&manager, design.get(), true);
    CTechInfoModule tech(&manager, design.get(), true, false);
    EXPECT_EQ(Texts(PrintAlone(dimensions, dc))[1], "Width: 123.4 mm");
    EXPECT_EQ(Texts(PrintAlone(tech, dc))[5], "Right: 103.4 mm");
    // Moving the last stitch from x = 1034 to 1534 widens the design to 1734. Both modules are
    // printed again without being rebuilt, so bounds kept from the first print would show up here
    // as the old figures.
    design->stitches.back().pt = {1534, 400};
    EXPECT_EQ(Texts(PrintAlone(dimensions, dc))[1], "Width: 173.4 mm");
    EXPECT_EQ(Texts(PrintAlone(tech, dc))[5], "Right: 153.4 mm");
}

TEST(InformationModules, TableRowsAndCellsGolden)
{
    Manager manager;
    auto design = Design({{0, 0}, {1000, 500}});
    CRecordingDC dc;
    // The second distance column starts at 10 + 350 = 360 and is 350 wide, so it ends at 710, far
    // beyond the right edge at 410. That is why its texts are wrapped in save, clip and restore,
    // while those of the first column, ending at 330, are not.
    CTechInfoModule tech(&manager, design.get(), true, false);
    const auto log = PrintAlone(tech, dc);
    // Heading 30 + 12 high, body rows 30 + 6; cells deflated 3 at top and bottom; the
    // distance columns 32 mm and 35..70 mm wide.
    // Heading 30 + 12 high, body rows 30 + 6; cells deflated 3 at top and bottom; the
    // distance columns 0..32 mm and 35..70 mm, the second reaching past the table's edge.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "text \"Technical Information\" at 10,969 size 400x40 left Arial Bold 100 ellipsis",
                       "text \"Distance From Center\" at 10,930 size 400x40 left Arial 100 ellipsis",
                       "text \"Top: 0.0 mm\" at 10,894 size 320x40 left Arial 100 ellipsis",
                       "save",
                       "clip {10,1010,410,10}",
                       "text \"Bottom: 50.0 mm\" at 360,894 size 350x40 left Arial 100 ellipsis",
                       "restore",
                       "text \"Left: 0.0 mm\" at 10,858 size 320x40 left Arial 100 ellipsis",
                       "save",
                       "clip {10,1010,410,10}",
                       "text \"Right: 100.0 mm\" at 360,858 size 350x40 left Arial 100 ellipsis",
                       "restore",
                       // No grid lines: the boundaries draw nothing.
                       "save",
                       "clip {10,1010,410,10}",
                       "restore",
                       "save",
                       "clip {10,1010,410,10}",
                       "restore",
                   }));
    // One heading row of 42 and three body rows of 36 make 150. The minimum for the first page
    // equals the full height, so the table asks for room for all its rows at once.
    EXPECT_EQ(tech.GetTableHeight(), 42u + 3 * 36);
    EXPECT_EQ(tech.GetMinimumFirstPageHeight(), tech.GetTableHeight());

    CHoopInfoModule hoop(&manager, L"Large hoops", L"260 mm x 160 mm");
    EXPECT_EQ(Texts(PrintAlone(hoop, dc)), (std::vector<std::string>{"Hoop", "Large hoops", "260 mm x 160 mm"}));
    // Without a manager only the hoop lines print; rows keep their heights.
    CHoopInfoModule bare(nullptr, L"A", L"B");
    EXPECT_EQ(Texts(PrintAlone(bare, dc)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(bare.GetTableHeight(), 42u + 2 * 36);
}

TEST(InformationModules, ExportOptionRowsFollowTheOptions)
{
    // The four flags stand in the order of the module's constructor arguments; texts holds the
    // expected rows, heading included.
    struct Case {
        bool combine, removeOverlap, colourSort, optimise;
        std::vector<std::string> texts;
    };
    // The second case sets removeOverlap without combine and expects no row for it: Remove Overlap
    // is listed only together with Combine. The heading prints even when no option is on.
    const Case cases[] = {
        {false, false, false, false, {"Export Options"}},
        {false, true, true, false, {"Export Options", "ColorSort enabled"}},
        {true, true, true, true,
         {"Export Options", "Combine enabled", "Remove Overlap enabled", "ColorSort enabled",
          "Optimize Stitch Length enabled"}},
        {true, false, false, true, {"Export Options", "Combine enabled", "Optimize Stitch Length enabled"}},
    };
    Manager manager;
    CRecordingDC dc;
    for (const auto& c : cases) {
        CExportOptionModule m(&manager, c.combine, c.removeOverlap, c.colourSort, c.optimise);
        // The row count is the heading plus the options shown. Row 0 is the heading, so an index
        // equal to the count is one past the end and must give an empty text, as must a null
        // formatter.
        EXPECT_EQ(m.GetTableSize().height, int(c.texts.size()));
        EXPECT_EQ(Texts(PrintAlone(m, dc)), c.texts);
        EXPECT_TRUE(m.GetContentTextAtRow(nullptr, 1).empty());
        EXPECT_TRUE(m.GetContentTextAtRow(manager.m_formatter, unsigned(c.texts.size())).empty());
    }
}

TEST(KeepWithHeading, AHeadingMovesToThePageWhereItsTableStarts)
{
    // Both runs lay out the same three modules; only the heading's detached flag differs. An
    // attached heading follows its table to page 2, a detached one stays on page 1, where its 42
    // still fit into the 60 left.
    for (bool detached : {false, true}) {
        CPrintManager manager;
        auto design = Design({{0, 0}, {10, 10}});
        CRecordingDC dc;
        OSX::PrintInfo info;
        // Leaves 60 on the first page: room for the heading (42), not for the table (150).
        auto* block = new Testing::CBlockModule(2970 - 20 - 60);
        auto* heading = new CSingleLineTextModule(L"Dimensions of the rose", CSingleLineTextModule::Left, 0, detached);
        auto* table = new CDimensionsModule(&manager, design.get(), true);
        manager.AddPrintModule(block, true);
        manager.AddPrintModule(heading, true);
        manager.AddPrintModule(table, true);
        // Paging is worked out here, so the page indexes are read only after this call.
        manager.OnBeginPrinting(dc, info);
        EXPECT_EQ(table->GetFirstPageIndex(), 2);
        EXPECT_EQ(heading->GetFirstPageIndex(), detached ? 1 : 2);
    }
}

TEST(KeepWithHeading, APictureBeforeTheTableChangesNothing)
{
    CPrintManager manager;
    auto design = Design({{0, 0}, {10, 10}});
    // A block is no heading, so it must not be tied to the table after it. Its 100 and the table's
    // two rows fit together on page 1.
    auto* block = new Testing::CBlockModule(100);
    auto* table = new CExportOptionModule(&manager, true, false, false, false);
    manager.AddPrintModule(block, true);
    manager.AddPrintModule(table, true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    EXPECT_EQ(block->GetFirstPageIndex(), 1);
    EXPECT_EQ(table->GetFirstPageIndex(), 1);
}

TEST(NotesModule, BreaksTheTextIntoPageSections)
{
    CRecordingDC dc;
    const CFontIdentifier font = DefaultPrintFont();
    std::vector<std::wstring> sections;
    std::vector<int> heights;
    // Fits below the first top: one section as high as its two lines.
    CNotesModule::BreakupNotesIntoSections(dc, std::wstring(30, L'a'), font, kArea, 500, sections, heights);
    EXPECT_EQ(sections, (std::vector<std::wstring>{std::wstring(30, L'a')}));
    EXPECT_EQ(heights, (std::vector<int>{90}));
    // Measuring must restore each context state it saves.
    EXPECT_EQ(dc.SaveDepth(), 0);

    // Three pages from the middle of a page: 11 lines, a whole area of 24, then 20 (lines
    // 40 high, a text 10 more).
    CNotesModule::BreakupNotesIntoSections(dc, std::wstring(1100, L'b'), font, kArea, 468, sections, heights);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].size(), 220u);
    EXPECT_EQ(sections[1].size(), 480u);
    EXPECT_EQ(sections[2].size(), 400u);
    EXPECT_EQ(heights, (std::vector<int>{458, 1000, 810}));
}

TEST(NotesModule, AnAreaLowerThanALineEndsTheBreaking)
{
    CRecordingDC dc;
    std::vector<std::wstring> sections;
    std::vector<int> heights;
    const std::wstring megabyte(1 << 20, L'x');
    // The area is 30 high but one line needs 50, so no glyph ever fits. Breaking must stop once a
    // full area takes nothing, or it would go on adding empty sections without end. The first
    // section stays empty and the second takes the whole text, each as high as the area.
    CNotesModule::BreakupNotesIntoSections(dc, megabyte, DefaultPrintFont(), RectI{0, 30, 400, 0}, 30, sections,
                                           heights);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_TRUE(sections[0].empty());
    EXPECT_EQ(sections[1].size(), megabyte.size());
    EXPECT_EQ(heights, (std::vector<int>{30, 30}));
}

TEST(NotesModule, NotesAndSettingsPrintUnderTheirHeadingsAcrossPages)
{
    Manager manager;
    auto design = Design({{0, 0}, {10, 10}});
    // The line feed comes back from the module as U+2028, the Unicode line separator, so it breaks
    // a line without starting a new paragraph.
    design->SetDesignText(EmbTextType::Notes, std::string("Line one\nLine two"));
    design->SetDesignText(EmbTextType::Settings, std::string(1100, 's'));
    CRecordingDC dc;
    CNotesModule notes(&manager, design.get());
    EXPECT_EQ(notes.GetNoteContentString(), L"Line one\u2028Line two");
    EXPECT_EQ(Texts(PrintAlone(notes, dc))[0], "Notes");
    // Rows are the heading and one for each section, here just one.
    EXPECT_EQ(notes.GetTableSize().height, 2);

    CSettingsModule settings(&manager, design.get());
    EXPECT_EQ(settings.GetModuleID(), notes.GetModuleID());
    // Starting at 510, the heading's 42 leave a first top of 468. These are the numbers of the
    // 1100-glyph case above, so the text again splits into three sections, giving four rows on
    // pages 1 to 3.
    int y = 510;
    unsigned page = 1;
    settings.OnPrintEstimate(dc, y, page, kArea, true);
    EXPECT_EQ(settings.GetTableSize().height, 4);
    EXPECT_EQ(settings.GetFirstPageIndex(), 1);
    EXPECT_EQ(settings.GetLastPageIndex(), 3);
    EXPECT_EQ(settings.GetNoteTitleString(), L"Settings");

    // A design without the text: the heading and one empty section a line high.
    auto plain = Design({{0, 0}});
    CNotesModule empty(nullptr, plain.get());
    // Back to the top of the first page, so that the position left by the settings estimate has no
    // influence.
    y = 1010;
    page = 1;
    empty.OnPrintEstimate(dc, y, page, kArea, true);
    EXPECT_EQ(empty.m_sections, (std::vector<std::wstring>{L""}));
    EXPECT_EQ(empty.GetTableHeight(), 42u + 30);
    // Less than the heading and one line left: the notes start on the next page.
    EXPECT_EQ(empty.GetMinimumFirstPageHeight(), 42u + 36);
}

TEST(TitleModule, OneNameOrSeveralAreCentredWithTheirLabel)
{
    Manager manager;
    CRecordingDC dc;
    CTitleModule one(&manager);
    // A single name is drawn in one piece with its label, so only one text is logged. The label's
    // x is 10 + (400 - 250) / 2 = 85.
    one.m_titles = {L"Rose"};
    auto log = PrintAlone(one, dc);
    // "Design: Rose" measures 12 glyphs and the context's 10, 250, in an area 400 wide
    // from 10.
    EXPECT_EQ(one.m_labelX, 85);
    ASSERT_EQ(Texts(log), (std::vector<std::string>{"Design: Rose"}));
    EXPECT_NE(log[0].find("at 85,"), std::string::npos) << log[0];

    CTitleModule three(&manager);
    // With several names the label and each name are separate texts, and the names share one left
    // edge. Label and widest name have 9 glyphs each, 9 * 20 + 10 = 190; together 380, so the pair
    // starts at 10 + (400 - 380) / 2 = 20 and the names at 20 + 190 = 210.
    three.m_titles = {L"Rose", L"Tulip", L"Daisy bed"};
    log = PrintAlone(three, dc);
    // "Designs: " and the widest name both 190 wide: label at 20, names at 210.
    EXPECT_EQ(three.m_labelX, 20);
    EXPECT_EQ(three.m_namesX, 210);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"Designs: ", "Rose", "Tulip", "Daisy bed"}));
}

TEST(SingleLineText, StylesAndAlignment)
{
    CRecordingDC dc;
    // Style 2 draws nothing and takes no height.
    CSingleLineTextModule none(L"hidden", CSingleLineTextModule::Left, 2, false);
    EXPECT_TRUE(Texts(PrintAlone(none, dc)).empty());
    EXPECT_EQ(none.GetTableHeight(), 0u);
    // "Heading" is 7 glyphs or 140 wide: centred it starts at 10 + (400 - 140) / 2 = 140, on the
    // right at 410 - 140 = 270. A value outside the enumeration falls back to the left edge.
    const std::pair<CSingleLineTextModule::AlignPos, const char*> cases[] = {
        {CSingleLineTextModule::Left, "at 10,"},
        {CSingleLineTextModule::Centre, "at 140,"},
        {CSingleLineTextModule::Right, "at 270,"},
        {CSingleLineTextModule::AlignPos(7), "at 10,"}};
    for (const auto& [align, word] : cases) {
        CSingleLineTextModule line(L"Heading", align, 1, false);
        const auto log = PrintAlone(line, dc);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(word), std::string::npos) << log[0];
        EXPECT_EQ(line.GetTableHeight(), 36u);
    }
}

TEST(PrintManagerReset, ReleasesWhatItsModulesKeptAlive)
{
    CPrintManager manager;
    auto merged = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = merged;
    // Moving the pointer in leaves the manager as its only owner; a copy kept in the local would
    // hold the object alive and the weak pointer could not expire.
    manager.m_keepAlive.push_back(std::move(merged));
    manager.AddPrintModule(new Testing::CBlockModule(10), true);
    manager.ResetModules();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(manager.m_modules.empty());
}

TEST(WorksheetTablesPdf, TextsPrintInTheirOrder)
{
    Manager manager;
    auto design = Design({{0, 0}, {1234, 500}});
    design->SetDesignText(EmbTextType::Notes, std::string("Hoop with tear-away stabiliser."));
    // The raw pointer is kept so that the names can be filled in before the module joins the
    // manager.
    auto* title = new CTitleModule(&manager);
    title->m_titles = {L"Rose"};
    manager.AddPrintModule(title, true);
    manager.AddPrintModule(new CNotesModule(&manager, design.get()), true);
    manager.AddPrintModule(new CSingleLineTextModule(L"Size of the design", CSingleLineTextModule::Left, 0, false), true);
    manager.AddPrintModule(new CDimensionsModule(&manager, design.get(), true), true);
    manager.AddPrintModule(new CExportOptionModule(&manager, true, true, false, false), true);
    Testing::TempFolder folder;
    const std::string pdf = folder.path + "/tables.pdf";
    OSX::PdfPrintResult result;
    ASSERT_TRUE(OSX::PrintToPdfFile(manager, OSX::PageSetup{}, pdf, &result));
    EXPECT_EQ(result.pages, 1u);
    // Error output is merged into the captured text, so a failed run shows its reason in the
    // assertion message.
    const auto text = QorTest::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    ASSERT_TRUE(text.ok()) << text.output;
    size_t at = 0;
    // Each search starts at the previous match, so a text that is present but printed too early
    // fails as well. The expected order is that in which the modules were added.
    for (const char* expected : {"Design: Rose", "Notes", "Hoop with tear-away stabiliser.", "Size of the design",
                                 "Dimensions", "Width: 123.4 mm", "Height: 50.0 mm", "Stitches: 2", "Export Options",
                                 "Combine enabled", "Remove Overlap enabled"}) {
        const size_t found = text.output.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << text.output;
        at = found;
    }
}
