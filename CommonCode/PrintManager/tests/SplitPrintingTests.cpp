/*
 * Checks the printing of a design split over several hoopings: an overview grid of the pieces, an
 * information table and a template. Most tests fill a module through its setters, let it draw into
 * a CRecordingDC and compare the logged calls, while the last sends all three modules through a
 * manager into a PDF and reads its text back. SetContentArea comes before SetCuts and SetHoop,
 * because piece offsets and block size follow from the area and the grid. Lengths are tenths of a
 * millimetre, and a block rectangle has its vertical values negated against design coordinates.
 */
#include "Platform/Foundation/tests/CommandRunner.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintManager/SplitPrinting.h"
#include "PrintTestModules.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::PrintManager::Testing::TempFolder;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::EmbSubDesignType;
using QorSoftware::Qh4::IEmbSubDesign;

namespace {

// The stitches keep the order of the points, so GetStitchAt(i) answers to the i-th point given
// here. The type decides which list of the overview a piece ends up in: m_pieces, or m_beadPieces
// for Beads.
std::shared_ptr<IEmbSubDesign> Piece(std::initializer_list<PointI> points, EmbSubDesignType type = EmbSubDesignType::Embroidery)
{
    return QorSoftware::PrintManager::Testing::StitchedDesign(points, type);
}

std::vector<std::string> Lines(const std::vector<std::string>& log, const char* prefix)
{
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the very start, so this is a plain
    // "starts with" test. The prefix is not a whole word: "text" would also pick up "textex"
    // calls.
    for (const auto& l : log)
        if (l.rfind(prefix, 0) == 0)
            found.push_back(l);
    return found;
}

} // namespace

// "First" means the placeholder numbered 1, not its first occurrence: "%1%1" becomes 12341234. A
// doubled percent sign gives one, while other numbers and a lone percent sign vanish. All digits
// belong to the number, so "x%10y" holds placeholder ten and gives "xy", not "x12340y".
TEST(SplitPrinting, FormatStringReplacesTheFirstPlaceholderOnly)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"%1 stitches", L"1234 stitches"}, {L"100%%", L"100%"}, {L"a%2b", L"ab"},
        {L"%", L""},                        {L"%1%1", L"12341234"}, {L"x%10y", L"xy"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(FormatString(format, 1234), expected) << std::wstring(format).size();
}

TEST(SplitOverview, PiecesFillTheGridRowByRowMovedApartByTheirGap)
{
    CSplitOverviewPrint overview(nullptr);
    overview.SetContentArea(RectI{0, 0, 3000, 2000}, 3, 2);
    EXPECT_EQ(overview.m_gapX, 50);
    EXPECT_EQ(overview.m_gapY, 50);
    // Three columns have two gaps between them and two rows have one: 3000 + 2 * 50 = 3100 wide
    // and 2000 + 50 = 2050 high, the height negated.
    EXPECT_EQ(overview.m_blockRect, (RectI{0, 0, 3100, -2050}));
    // Each call fills the next cell. The null design is passed over without taking a place, and
    // the four point lists hold 2, 0, 1 and 0 points.
    for (int i = 0; i < 4; ++i)
        overview.SetCuts({Piece({{10, 10}, {20, 20}}), nullptr, Piece({{0, 0}, {5, 5}}, EmbSubDesignType::Beads)},
                         L"P" + std::to_wstring(i), {{0, 0}, {100, 0}}, {}, {{7, 7}}, {});
    ASSERT_EQ(overview.m_pieces.size(), 4u);
    // The fourth piece: row 1, column 0.
    EXPECT_EQ(overview.m_pieces[3]->GetStitchAt(0).pt, (PointI{10, 60}));
    // The third piece sits in column 2, so two gaps of 50 move it from x = 10 to x = 110; row 0
    // leaves y alone.
    EXPECT_EQ(overview.m_pieces[2]->GetStitchAt(0).pt, (PointI{110, 10}));
    // Bead pieces get the same shift as the stitches of their cell: one gap turns (5, 5) into (55,
    // 5).
    EXPECT_EQ(overview.m_beadPieces[1]->GetStitchAt(1).pt, (PointI{55, 5}));
    EXPECT_EQ(overview.m_beadPieces[1]->GetStitchCount(), 2u);
    // Four cut lines a piece, empty ones included.
    EXPECT_EQ(overview.m_cutEnds, (std::vector<int>{2, 2, 3, 3, 5, 5, 6, 6, 8, 8, 9, 9, 11, 11, 12, 12}));
    // Only the two-point lines are drawn, each after the empty and one-point lines before it.
    CRecordingDC dc;
    overview.PrintPartUsingTrueCoordinates(dc, RectI{0, 0, 3100, 2050});
    // Four stitch pieces and four bead pieces, each drawn by a call of its own.
    EXPECT_EQ(Lines(dc.Log(), "design").size(), 8u);
    EXPECT_EQ(Lines(dc.Log(), "line"), (std::vector<std::string>{"line 0,0 100,0 w2 #000000 style0",
                                                                  "line 50,0 150,0 w2 #000000 style0",
                                                                  "line 100,0 200,0 w2 #000000 style0",
                                                                  "line 0,50 100,50 w2 #000000 style0"}));
}

TEST(SplitOverview, AppliqueIsHiddenFromTheOverviewAndEmptyPiecesAreLeftOut)
{
    auto withApplique = Piece({{0, 0}, {10, 0}});
    // This third stitch is the one the overview must hide. It starts out visible, which the last
    // expectation relies on.
    withApplique->AddStitch(CEmbStitch(PointI{5, 5}, EmbStitchType::Applique, true, true));
    CSplitOverviewPrint overview(nullptr);
    overview.SetContentArea(RectI{0, 0, 1000, 1000}, 2, 1);
    overview.SetCuts({withApplique}, L"A", {}, {}, {}, {});
    overview.SetCuts({}, L"empty", {}, {}, {}, {});
    CRecordingDC dc;
    overview.PrintPartUsingTrueCoordinates(dc, RectI{0, 0, 1000, 1000});
    // The stitch piece only: the empty piece and both empty bead pieces are skipped.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"design 3 {0,0,1000,1000} mode0"}));
    // The view hides the appliqué stitch however it is read; the piece keeps it.
    const CNoAppliqueView view(*overview.m_pieces[0]);
    // The first counter catches appliqué stitches that still arrive as visible, the second proves
    // that the visitor ran at all.
    int visible = 0, seen = 0;
    const auto count = [&](const CEmbStitch& s, unsigned, unsigned) {
        visible += s.stitchType == EmbStitchType::Applique && s.visible;
        ++seen;
        return IEmbSubDesign::VisitContinuation::Continue;
    };
    view.VisitStitches(count);
    view.VisitStitchesR(count);
    // Three stitches, visited once forwards and once in reverse. Hidden stitches are still
    // visited, so counts and indices stay those of the piece.
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(visible, 0);
    EXPECT_FALSE(view.GetStitchAt(2).visible);
    EXPECT_TRUE(view.GetStitchAt(1).visible);
    EXPECT_EQ(view.GetColourCount(), 1u);
    EXPECT_TRUE(overview.m_pieces[0]->GetStitchAt(2).visible);
}

TEST(SplitOverview, LabelsSitInTheirCellsAndAreKeptInsideThePicture)
{
    CPrintManager manager;
    manager.m_formatter = QorSoftware::PrintManager::Strings::MakeSplitOverviewFormatter();
    CSplitOverviewPrint overview(&manager);
    overview.SetContentArea(RectI{0, 0, 1000, 1000}, 2, 1);
    overview.SetCuts({Piece({{0, 0}, {1, 1}})}, L"Left", {}, {}, {}, {});
    overview.SetCuts({Piece({{0, 0}, {1, 1}, {2, 2}})}, L"Right", {}, {}, {}, {});
    CRecordingDC dc;
    // The font is set up on the same context before the labels are measured and drawn.
    overview.SetupFont(dc);
    overview.m_innerRect = RectI{0, 1000, 400, 0}; // narrow: the labels are pushed inside
    overview.PrintText(dc, RectI{0, 1000, 2000, 0});
    const auto fills = Lines(dc.Log(), "fill");
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(fills.size(), 2u);
    // "Left\n2 stitches" is 10 characters of 20 wide on the widest line: its box starts
    // at the inner left edge after the push.
    EXPECT_EQ(fills[0].rfind("fill {0,", 0), 0u) << fills[0];
    const auto texts = Lines(dc.Log(), "textex");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("Right"), std::string::npos);
    EXPECT_NE(texts[1].find("3 stitches"), std::string::npos);
    // A cell centre outside the area passed draws no label; no formatter, no labels.
    dc.ClearLog();
    overview.PrintText(dc, RectI{0, 1000, 100, 0});
    EXPECT_EQ(Lines(dc.Log(), "fill").size(), 1u);
    CSplitOverviewPrint bare(nullptr);
    bare.SetContentArea(RectI{0, 0, 1000, 1000}, 1, 1);
    bare.SetCuts({Piece({{0, 0}, {1, 1}})}, L"x", {}, {}, {}, {});
    dc.ClearLog();
    // Without a manager there is no formatter to build the stitch count text, and the module then
    // leaves out the whole label, its background included.
    bare.PrintText(dc, RectI{0, 1000, 2000, 0});
    EXPECT_TRUE(dc.Log().empty());
}

TEST(SplitInformation, RowTexts)
{
    CPrintManager manager;
    manager.m_formatter = QorSoftware::PrintManager::Strings::MakeSplitOverviewFormatter();
    CSplitInformation table(&manager);
    // The first argument selects millimetres. Sizes come in tenths, so 2400 prints as 240.0 mm and
    // the overlap of 100 as 10.0 mm; the last argument picks the name of the alignment stitches.
    table.SetInformation(true, SizeI{2400, 1600}, SizeI{4500, 3000}, 2, 2, 100, 1);
    EXPECT_EQ(table.RowText(0), L"Split Information");
    EXPECT_EQ(table.RowText(1), L"Hoop Size: 240.0 mm x 160.0 mm");
    EXPECT_EQ(table.RowText(2), L"Total Size: 450.0 mm x 300.0 mm(2 x 2 Hoops)");
    EXPECT_EQ(table.RowText(3), L"Overlap: 10.0 mm");
    EXPECT_EQ(table.RowText(4), L"Alignment Stitches: Corner");
    table.SetInformation(false, SizeI{2400, 1600}, SizeI{4500, 3000}, 2, 2, 100, 3);
    // A tenth of a millimetre is 1/254 inch: 2400 / 254 = 9.449 and 1600 / 254 = 6.299, rounded to
    // two places.
    EXPECT_EQ(table.RowText(1), L"Hoop Size: 9.45\" x 6.30\"");
    // Kind 3 has no name, so the row keeps its label and ends after the colon.
    EXPECT_EQ(table.RowText(4), L"Alignment Stitches: ");
    CSplitInformation bare(nullptr);
    EXPECT_TRUE(bare.RowText(0).empty());
}

TEST(SplitTemplate, HoopingsGetCornerAndCentreMarksAndTheAreaACropFrame)
{
    CSplitTemplatePrint t(nullptr);
    t.SetContentArea(RectI{0, 0, 1800, 1000});
    // Neighbouring hoopings share the overlap of 200, so the second starts at 1000 - 200 = 800 and
    // ends at 1800, exactly the width of the content area.
    t.SetHoop(SizeI{1000, 1000}, 2, 1, 200);
    t.AddDesigns({Piece({{0, 0}, {1, 1}})});
    EXPECT_EQ(t.m_blockRect, (RectI{0, 0, 1800, -1000}));
    CRecordingDC dc;
    // Only the second hooping (800..1800) meets this part.
    t.PrintPartUsingTrueCoordinates(dc, RectI{1500, 0, 2000, 1000});
    const auto lines = Lines(dc.Log(), "line");
    // The hooping takes twelve strokes, four for the cross at its centre and two for each of its
    // four corners; the crop frame adds its four sides.
    ASSERT_EQ(lines.size(), 12u + 4u);
    // The centre of the hooping 800..1800 by 0..1000 is (1300, 500), and each arm is 100 long.
    EXPECT_EQ(lines[0], "line 1300,500 1200,500 w2 #000000 style0");
    EXPECT_EQ(lines[4], "line 800,0 900,0 w2 #000000 style0");
    EXPECT_EQ(lines[5], "line 800,0 800,100 w2 #000000 style0");
    // The crop frame of the visible part of the area, dotted.
    EXPECT_EQ(lines[12], "line 1500,0 1800,0 w1 #000000 style2");
    EXPECT_EQ(lines[15], "line 1500,1000 1500,0 w1 #000000 style2");
    dc.ClearLog();
    // The area ends at 1800, so a part starting at 1801 misses it by one unit and gets no frame.
    t.PrintCropMark(dc, RectI{1801, 0, 2000, 10});
    EXPECT_TRUE(dc.Log().empty());
    t.PrintCropMark(dc, RectI{1800, 0, 2000, 10}); // touching meets
    EXPECT_EQ(dc.Log().size(), 4u);
}

TEST(SplitPrintingPdf, OverviewTableAndTemplatePrint)
{
    // The PDF is checked with external tools, so a machine without them skips the test instead of
    // failing it.
    if (!QorTest::HaveTool("pdfinfo") || !QorTest::HaveTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils missing";
    CPrintManager manager;
    manager.m_formatter = QorSoftware::PrintManager::Strings::MakeSplitOverviewFormatter();
    manager.AddPrintModule(MakeSectionStartModule(true), true);
    // The modules are handed over with true and not deleted here. The plain pointers stay in use
    // for the setters, and templ is read again after printing, so the manager has to keep its
    // modules until the end.
    auto* overview = new CSplitOverviewPrint(&manager);
    overview->SetContentArea(RectI{0, 0, 1800, 1000}, 2, 1);
    overview->SetCuts({Piece({{0, 0}, {900, 0}, {900, 1000}, {0, 1000}})}, L"Left", {{900, 0}, {900, 1000}}, {}, {}, {});
    overview->SetCuts({Piece({{900, 0}, {1800, 0}, {1800, 1000}, {900, 1000}})}, L"Right", {}, {}, {}, {});
    manager.AddPrintModule(overview, true);
    auto* table = new CSplitInformation(&manager);
    table->SetInformation(true, SizeI{1000, 1000}, SizeI{1800, 1000}, 2, 1, 200, 2);
    manager.AddPrintModule(table, true);
    auto* templ = new CSplitTemplatePrint(&manager);
    // The form feed before the template is what makes two pages: overview and table stay on the
    // first.
    templ->m_preFormFeed = true;
    templ->SetContentArea(RectI{0, 0, 1800, 1000});
    templ->SetHoop(SizeI{1000, 1000}, 2, 1, 200);
    templ->AddDesigns({Piece({{0, 0}, {1800, 0}, {1800, 1000}})});
    manager.AddPrintModule(templ, true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    TempFolder folder;
    const std::string pdf = folder.path + "/split.pdf";
    OSX::PdfPrintResult result;
    ASSERT_TRUE(OSX::PrintToPdfFile(manager, OSX::PageSetup{}, pdf, &result));
    EXPECT_EQ(result.pages, 2u);
    // The dash sends the text to standard output, and error output is merged into it so that a
    // failure message shows what the tool said.
    const auto text = QorTest::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    ASSERT_TRUE(text.ok()) << text.output;
    // Both pieces have four stitches, and kind 2 of the alignment stitches is printed as Baste.
    for (const char* expected : {"Split Information", "Left", "Right", "4 stitches", "Hoop Size: 100.0 mm x 100.0 mm",
                                 "Alignment Stitches: Baste", "Scale 100%"})
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
    // The template starts the second page.
    EXPECT_EQ(templ->GetFirstPageIndex(), 2);
}
