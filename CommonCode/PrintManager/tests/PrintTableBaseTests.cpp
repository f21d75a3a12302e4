/*
 * Breaks tables of given row heights and column edges over pages and checks how their cells are
 * drawn. OnPrintEstimate lays the rows out downwards from a starting y and keeps a list of row
 * numbers for each page; OnPrint draws the list of the current page, so the estimate has to run
 * first. Some tests call the table directly with a fixed area, others go through a manager that
 * supplies the area. A size is a value with a flag: when the flag is set, the value is relative,
 * in per mille.
 */
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintTestModules.h"

#include <gtest/gtest.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::PrintManager::Testing::CTestTable;
using QorSoftware::PrintManager::Testing::Heights;
using SE = CPrintTableBase::SizeElement;

namespace {

// An area 1000 high: top 1010, bottom 10.
const RectI kArea{10, 1010, 410, 10};
const std::vector<std::pair<SE, SE>> kOneColumn{{SE{0, false}, SE{400, false}}};

// Returns the layout as text: "1:0,1|2:0,2" means rows 0 and 1 on page 1, then row 0 again and row
// 2 on page 2.
std::string Paginate(CTestTable& table, int y, unsigned page = 1)
{
    CRecordingDC dc;
    table.OnPrintEstimate(dc, y, page, kArea, true);
    return table.Pages();
}

} // namespace

TEST(PrintTable, RowsArePaginatedWithRepeatedHeaderRows)
{
    struct Case {
        const char* name;
        std::vector<SE> rows;
        std::vector<unsigned> headers;
        int y;
        const char* pages;
    };
    // In the first case rows 0 to 2 take 900 of the 1000, so row 3 with its 400 moves on. A start
    // at 200 leaves 190, too little for a header row of 300. A row taller than the area fits on no
    // page, so it has to be placed regardless, or the layout could not end.
    const Case cases[] = {
        {"header row 0 on every page", Heights({100, 400, 400, 400, 400, 400}), {0}, 1010, "1:0,1,2|2:0,3,4|3:0,5"},
        {"the header row that does not fit is not doubled", Heights({300, 400}), {0}, 200, "1:|2:0,1"},
        {"a row exactly as high as the room is placed", Heights({500, 500}), {}, 1010, "1:0,1"},
        {"a row one unit higher moves on", Heights({500, 501}), {}, 1010, "1:0|2:1"},
        {"a second row taller than a page follows row 0 at the top", Heights({300, 1500}), {}, 1010, "1:0,1"},
        {"a second row taller than a page begins the next page", Heights({300, 1500}), {}, 900, "1:0|2:1"},
        {"with headers that row follows them", Heights({300, 1500}), {0}, 900, "1:0|2:0,1"},
        {"a tall row first on a fresh page runs past it", Heights({1500, 100}), {}, 1010, "1:0|2:1"},
        {"a table without rows leaves one empty page", {}, {}, 500, "1:"},
        {"relative heights are per mille of the area", {SE{250, true}, SE{250, true}, SE{250, true}, SE{260, true}}, {}, 1010, "1:0,1,2|2:3"},
        // Below the header rows the tall row fits no page: it is placed after them.
        {"a row too tall below the headers is placed after them", Heights({300, 200, 900}), {0}, 1010, "1:0,1|2:0,2"},
        {"header rows taller than a page end", Heights({1200, 1200, 1200}), {0, 1}, 1010, "1:0|2:0,1|3:0,1,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestTable table(c.rows, kOneColumn, c.headers);
        EXPECT_EQ(Paginate(table, c.y), c.pages);
    }
}

TEST(PrintTable, HeightsAndEdgesResolveRelativeValues)
{
    CTestTable table({SE{250, true}, SE{30, false}}, {{SE{100, true}, SE{500, true}}});
    // Called for its effect alone: the estimate fixes the area behind the table height and the
    // cell edges read below.
    Paginate(table, 1010);
    // Resolved against the height passed in, not the area of the estimate: 2700 x 250 / 1000 =
    // 675.
    EXPECT_EQ(table.GetRowHeight(0, 2700), 675u);
    // 250 per mille of 1000, plus the fixed 30.
    EXPECT_EQ(table.GetTableHeight(), 280u);
    unsigned left = 0, right = 0;
    // In a width of 400 the edges lie at 40 and 200; the area's left edge of 10 is added to both.
    table.GetCellX(0, 0, left, right, 400);
    EXPECT_EQ(left, 50u);
    EXPECT_EQ(right, 210u);
    EXPECT_EQ(table.GetFirstPageIndex(), 1);
    EXPECT_EQ(table.GetLastPageIndex(), 1);
}

TEST(PrintTable, CellsAreDrawnThenTheirBoundariesAndClippedAtTheRightEdge)
{
    // Columns: inside, reaching beyond the right edge (410), wholly beyond it, empty.
    CTestTable table(Heights({100, 100}), {{SE{0, false}, SE{200, false}},
                                           {SE{200, false}, SE{500, false}},
                                           {SE{450, false}, SE{480, false}},
                                           {SE{300, false}, SE{300, false}}});
    CRecordingDC dc;
    int y = 1010;
    unsigned page = 1;
    table.OnPrintEstimate(dc, y, page, kArea, true);
    EXPECT_EQ(y, 810);
    OSX::PrintInfo info;
    info.SetCurrentPage(1);
    table.OnPrint(dc, info);
    EXPECT_TRUE(info.GetContinuePrinting());
    // All fills come before the boundaries, and a cell is filled one unit inside its boundary.
    // Column 1 ends at 510, beyond 410, so each of its drawings gets its own clip; columns 2 and 3
    // log nothing. The colour is row x 256 + column: #000101 is row 1, column 1.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{
                            "fill {11,1009,209,911} #000000",
                            "save",
                            "clip {10,1010,410,10}",
                            "fill {211,1009,509,911} #000001",
                            "restore",
                            "fill {11,909,209,811} #000100",
                            "save",
                            "clip {10,1010,410,10}",
                            "fill {211,909,509,811} #000101",
                            "restore",
                            "rect {10,1010,210,910} w1 #000000",
                            "save",
                            "clip {10,1010,410,10}",
                            "rect {210,1010,510,910} w1 #000000",
                            "restore",
                            "rect {10,910,210,810} w1 #000000",
                            "save",
                            "clip {10,1010,410,10}",
                            "rect {210,910,510,810} w1 #000000",
                            "restore",
                        }));
    dc.ClearLog();
    // Page 1 left the flag true; it is reset to show that a page without rows does not set it.
    info.SetContinuePrinting(false);
    info.SetCurrentPage(2);
    table.OnPrint(dc, info);
    EXPECT_FALSE(info.GetContinuePrinting());
    EXPECT_TRUE(dc.Log().empty());
}

TEST(PrintTable, ARowPlacedBelowTheHeadersDespiteItsHeightIsClipped)
{
    CTestTable table(Heights({300, 900}), kOneColumn, {0});
    CRecordingDC dc;
    int y = 500;
    unsigned page = 1;
    table.OnPrintEstimate(dc, y, page, kArea, true);
    ASSERT_EQ(table.Pages(), "1:0|2:0,1");
    OSX::PrintInfo info;
    info.SetCurrentPage(2);
    table.OnPrint(dc, info);
    // Row 1 runs from 710 to 710 - 900 = -190, below the area's bottom at 10. The header cell is
    // clipped too, although it lies inside the area.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{
                            "save", "clip {10,1010,410,10}", "fill {11,1009,409,711} #000000", "restore",
                            "save", "clip {10,1010,410,10}", "fill {11,709,409,-189} #000100", "restore",
                            "save", "clip {10,1010,410,10}", "rect {10,1010,410,710} w1 #000000", "restore",
                            "save", "clip {10,1010,410,10}", "rect {10,710,410,-190} w1 #000000", "restore",
                        }));
}

TEST(PrintTable, TablesPaginateAcrossPagesInAManager)
{
    CPrintManager manager;
    manager.m_moduleSpacing = 50;
    std::vector<SE> rows(1, SE{60, false});
    for (int i = 0; i < 200; ++i)
        rows.push_back(SE{40, false});
    auto* table = new CTestTable(rows, kOneColumn, {0});
    manager.AddPrintModule(table, true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    // 2950 a page: the header row and 72 rows on the first page, then 72 more a page.
    EXPECT_EQ(info.GetMaxPage(), 3);
    ASSERT_EQ(table->PageContents().size(), 3u);
    for (const auto& content : table->PageContents())
        EXPECT_EQ(content->rows.front(), 0u);
    EXPECT_EQ(table->PageContents()[0]->rows.size(), 73u);
    // The header row and the 56 rows that two pages of 72 leave over.
    EXPECT_EQ(table->PageContents()[2]->rows.size(), 1u + 200 - 144);
}

TEST(PrintTable, BadRowsEndThePagination)
{
    // Negative heights, sums beyond int and extreme per mille values. No exact layout is expected,
    // only that the estimate ends within a bounded number of pages and that page 1 can be printed.
    const std::vector<std::vector<SE>> tables = {
        {SE{-5, false}, SE{-5, false}},
        {SE{INT32_MAX, false}, SE{INT32_MAX, false}, SE{INT32_MAX, false}},
        {SE{INT32_MAX, true}, SE{INT32_MIN, true}},
    };
    for (const auto& rows : tables) {
        CTestTable table(rows, kOneColumn, {0});
        CRecordingDC dc;
        int y = 1010;
        unsigned page = 1;
        table.OnPrintEstimate(dc, y, page, kArea, true);
        EXPECT_LE(table.PageContents().size(), 2 * rows.size() + 1);
        OSX::PrintInfo info;
        info.SetCurrentPage(1);
        table.OnPrint(dc, info);
    }
    // A zero-sized area.
    CTestTable table(Heights({10, 10, 10}), kOneColumn, {0});
    CRecordingDC dc;
    int y = 0;
    unsigned page = 1;
    table.OnPrintEstimate(dc, y, page, RectI{}, true);
    // At most one page for each of the three rows, and one more.
    EXPECT_LE(table.PageContents().size(), 4u);
}

TEST(PrintTable, ATableAcrossPagesPrintsItsHeaderRowAtTheTopOfEachPage)
{
    CPrintManager manager;
    manager.m_moduleSpacing = 50;
    // The null border's area is 2950 high: the header row (950) and two rows of 950 fill
    // page 1; row 3 goes to page 2 below the repeated header row.
    manager.AddPrintModule(new CTestTable(Heights({950, 950, 950, 950}), {{SE{0, false}, SE{1000, false}}}, {0}), true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    ASSERT_EQ(info.GetMaxPage(), 2);
    dc.ClearLog();
    info.SetCurrentPage(2);
    manager.OnPrint(dc, info);
    // Row 0 is drawn again from 2960 to 2010 and row 3 below it down to 1060; #000300 is row 3,
    // column 0. The column ends at 1010, inside the area, so nothing is clipped.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{
                            "fill {11,2959,1009,2011} #000000",
                            "fill {11,2009,1009,1061} #000300",
                            "rect {10,2960,1010,2010} w1 #000000",
                            "rect {10,2010,1010,1060} w1 #000000",
                        }));
}
