/*
 * Checks how a block is placed on pages whole, in bands, turned or as tiles, and how the extended
 * block adds a frame, a grid, a scale line and a caption. An estimate turns the block rectangle
 * into records, each with a page, the part of the block shown there and the rectangle it goes to;
 * OnPrint then draws the records of the current page. The tests compare the records, or the calls
 * logged by a recording context. Rectangles read left, top, right, bottom with y growing upwards,
 * so a block that starts at 0 has a negative bottom and the position falls towards 0.
 */
#include "PrintManager/ContentBlockModuleExt.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;

namespace {

// The records as "page:part>dest" joined by "|".
std::string Records(const CContentBlockModule& m)
{
    std::string s;
    for (const auto& c : m.PageContents())
        s += (s.empty() ? "" : "|") + std::to_string(c.page) + ":" + LogText(c.partRect) + ">" + LogText(c.destRect);
    return s;
}

// A picture that shows which part of it is drawn.
class CLoggingBlock : public CContentBlockModuleExt {
public:
    // The visible part arrives in design coordinates with y growing downwards: the part
    // {0,0,400,-950} is logged as {0,0,400,950}. The fill shows both which part was asked for and
    // where the picture comes in the order of calls.
    void PrintPartUsingTrueCoordinates(CDC& dc, RectI visible) override { dc.FillSolidRect(visible, 0x123456); }
};

const RectI kPage{0, 1000, 500, 0}; // 500 wide, 1000 high

// Estimates from page 1 at the position; the page after it.
unsigned Estimate(CContentBlockModule& m, int& pos, RectI pageRect = kPage)
{
    unsigned page = 1;
    CRecordingDC dc;
    m.OnPrintEstimate(dc, pos, page, pageRect, false);
    return page;
}

} // namespace

TEST(ContentBlock, PlacementCases)
{
    struct Case {
        const char* what;
        RectI block;
        int pos;
        bool allowRotation;
        std::string records;
        int posAfter;
        unsigned pageAfter;
        bool rotated;
    };
    // A block no wider than the page stays upright: it moves to the next page if it fits there
    // whole, and is cut into bands from the current position if it is taller than a page. A wider
    // block is turned if turning is allowed and its height fits the page width. Otherwise it is
    // tiled in the direction that needs fewer pages: 1000 x 1100 takes 2 x 2 upright but 3 x 1
    // turned. For 1000 x 600 both ways take two pages, and upright wins.
    const Case cases[] = {
        {"fits", {0, 0, 400, -300}, 1000, true, "1:{0,0,400,-300}>{0,1000,400,700}", 700, 1, false},
        {"exactly the room left", {0, 0, 400, -300}, 300, true, "1:{0,0,400,-300}>{0,300,400,0}", 0, 1, false},
        {"too little room", {0, 0, 400, -300}, 200, true, "2:{0,0,400,-300}>{0,1000,400,700}", 700, 2, false},
        {"as wide as the page", {0, 0, 500, -300}, 1000, true, "1:{0,0,500,-300}>{0,1000,500,700}", 700, 1, false},
        {"bands from the current position", {0, 0, 500, -2500}, 600, true,
         "1:{0,0,500,-600}>{0,600,500,0}|2:{0,-600,500,-1600}>{0,1000,500,0}|3:{0,-1600,500,-2500}>{0,1000,500,100}",
         100, 3, false},
        {"turned whole", {0, 0, 800, -300}, 1000, true, "1:{0,0,800,-300}>{0,1000,300,200}", 200, 1, true},
        {"turned in bands", {0, 0, 1500, -300}, 400, true,
         "1:{0,0,400,-300}>{0,400,300,0}|2:{400,0,1400,-300}>{0,1000,300,0}|3:{1400,0,1500,-300}>{0,1000,300,900}", 900,
         3, true},
        {"no turning: tiled upright on the page bottoms", {0, 0, 800, -300}, 1000, false,
         "1:{0,0,400,-300}>{100,300,500,0}|2:{400,0,800,-300}>{0,300,400,0}", 0, 2, false},
        {"2.5 page widths: 0.75, 1, 0.75", {0, 0, 1250, -300}, 1000, false,
         "1:{0,0,375,-300}>{125,300,500,0}|2:{375,0,875,-300}>{0,300,500,0}|3:{875,0,1250,-300}>{0,300,375,0}", 0, 3,
         false},
        {"a tie tiles upright", {0, 0, 1000, -600}, 1000, true,
         "1:{0,0,500,-600}>{0,600,500,0}|2:{500,0,1000,-600}>{0,600,500,0}", 0, 2, false},
        {"turned tiles need fewer pages", {0, 0, 1000, -1100}, 1000, true,
         "1:{0,-800,1000,-1100}>{200,1000,500,0}|2:{0,-300,1000,-800}>{0,1000,500,0}|3:{0,0,1000,-300}>{0,1000,300,0}",
         0, 3, true},
        {"upright rows and columns", {0, 0, 1000, -1600}, 1000, false,
         "1:{0,0,500,-800}>{0,800,500,0}|2:{500,0,1000,-800}>{0,800,500,0}|3:{0,-800,500,-1600}>{0,1000,500,200}|"
         "4:{500,-800,1000,-1600}>{0,1000,500,200}",
         200, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CContentBlockModule m;
        m.m_allowRotation = c.allowRotation;
        m.SetBlockRectangle(c.block);
        int pos = c.pos;
        unsigned page = 1;
        CRecordingDC dc;
        m.OnPrintEstimate(dc, pos, page, kPage, false);
        // Tiles lie against the page edges where they meet their neighbours. A width of 1250 is
        // split into 375 + 500 + 375, the first at the right edge of its page and the last at the
        // left edge. With two rows the upper one stands on the page bottom and the lower one hangs
        // from the page top, so 1600 in height ends at 1000 - 800 = 200.
        EXPECT_EQ(Records(m), c.records);
        EXPECT_EQ(pos, c.posAfter);
        EXPECT_EQ(page, c.pageAfter);
        EXPECT_EQ(m.m_rotated, c.rotated);
        // This is the page of the first record, not the page the estimate started on: with too
        // little room on page 1 it is 2.
        EXPECT_EQ(m.GetFirstPageIndex(), int(m.PageContents().front().page));
        // A second estimate gives the same records.
        pos = c.pos;
        page = 1;
        const std::string first = Records(m);
        m.OnPrintEstimate(dc, pos, page, kPage, false);
        EXPECT_EQ(Records(m), first);
    }
}

TEST(ContentBlock, TilesMeetWithoutGapsAndMapTheWholeBlock)
{
    // An odd width: the last column takes the odd unit.
    CContentBlockModule m;
    m.m_allowRotation = false;
    m.SetBlockRectangle(RectI{0, 0, 1251, -300});
    int pos = 1000;
    Estimate(m, pos);
    // The middle column takes the full 500, and the remaining 751 are split into 375 and 376.
    ASSERT_EQ(m.PageContents().size(), 3u);
    EXPECT_EQ(m.PageContents()[0].partRect.right, m.PageContents()[1].partRect.left);
    EXPECT_EQ(m.PageContents()[2].partRect.right, 1251);
    // The content rectangle of the middle tile places the block 375 left of the page.
    EXPECT_EQ(m.PageContents()[1].contentRect, (RectI{-375, 300, 876, 0}));
}

TEST(ContentBlock, RecalculatedContentOfATurnedPart)
{
    CContentBlockModule m;
    m.SetBlockRectangle(RectI{0, 0, 1500, -300});
    // No estimate runs here, so the turn is set by hand. On a turned block x runs down the page:
    // the 400 units before this part lie above the page top, at 1000 + 400 = 1400, and the whole
    // length ends at 1400 - 1500 = -100.
    m.m_rotated = true;
    // The second band {400..1400} placed at the top of a page, 300 across and 1000 down.
    EXPECT_EQ(m.RecalculateContentRectangle(RectI{400, 0, 1400, -300}, RectI{0, 1000, 300, 0}),
              (RectI{0, 1400, 300, -100}));
}

TEST(ContentBlock, HugeBlocksStopAtThePageLimit)
{
    for (bool bands : {true, false}) {
        CContentBlockModule m;
        m.m_allowRotation = false;
        // The first block would take 50,000 bands of 1000. The second would take 4,000,000 columns
        // and 2,000,000 rows, whose product no longer fits 32 bits.
        m.SetBlockRectangle(bands ? RectI{0, 0, 500, -50000000} : RectI{0, 0, 2000000000, -2000000000});
        int pos = 1000;
        Estimate(m, pos);
        // Placing ends one page past the limit, with one record for each page.
        EXPECT_EQ(m.GetLastPageIndex(), int(kMaxPrintedPages) + 1);
        EXPECT_EQ(m.PageContents().size(), kMaxPrintedPages + 1);
    }
    // Nothing is placed on a page without extent.
    CContentBlockModule m;
    m.SetBlockRectangle(RectI{0, 0, 100, -100});
    int pos = 0;
    Estimate(m, pos, RectI{0, 0, 0, 0});
    EXPECT_TRUE(m.PageContents().empty());
    EXPECT_EQ(m.GetFirstPageIndex(), 0);
}

TEST(ContentBlock, PlainPrintingClipsEachPartOfTheCurrentPage)
{
    // PrintPart is handed the place of the whole block, not of the part, so the fill can be larger
    // than the clip around it.
    struct CPartLog : CContentBlockModule {
        void PrintPart(CDC& dc, const RectI& content) override { dc.FillSolidRect(content, 1); }
    } m;
    m.m_allowRotation = false;
    m.SetBlockRectangle(RectI{0, 0, 800, -300});
    int pos = 1000;
    Estimate(m, pos);
    CRecordingDC dc;
    OSX::PrintInfo info;
    info.SetCurrentPage(2);
    dc.ClearLog();
    m.OnPrint(dc, info);
    // Page 2 shows the right half of the block, 400 to 800, from the left page edge on. The whole
    // block therefore starts at -400, and the clip hides the half that belongs to page 1.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"save", "clip {0,300,400,0}", "fill {-400,300,400,0} #000001",
                                                  "restore"}));
    // The block does not end the print job, not even on its last page.
    EXPECT_TRUE(info.GetContinuePrinting());
}

namespace {

// Estimates at the top of page 1 of the page and prints every page it takes; the log
// with a "page N" line before each page.
std::vector<std::string> PrintAllPages(CContentBlockModule& m, RectI pageRect = kPage, int pos = kPage.top)
{
    CRecordingDC dc;
    unsigned page = 1;
    m.OnPrintEstimate(dc, pos, page, pageRect, false);
    std::vector<std::string> log;
    OSX::PrintInfo info;
    // The caption is placed by this area, so it has to be the one the estimate was made with.
    info.SetUseablePrintingArea(pageRect);
    // A last page below 0 would turn into a huge count as an unsigned number, so it is raised to 0
    // first.
    for (unsigned p = 1; p <= unsigned(std::max(m.GetLastPageIndex(), 0)); ++p) {
        dc.ClearLog();
        info.SetCurrentPage(int(p));
        m.OnPrint(dc, info);
        log.push_back("page " + std::to_string(p));
        log.insert(log.end(), dc.Log().begin(), dc.Log().end());
    }
    return log;
}

} // namespace

TEST(ExtendedContentBlock, CallLogOfABandedBlock)
{
    CLoggingBlock m;
    m.m_showScale = false;
    m.m_showGrid = false;
    m.SetBlockRectangle(RectI{0, 0, 400, -1500}); // 400 x 1500 with a 50 frame: 500 x 1600
    // Page 1 takes 1000 of the 1600: the upper frame band of 50 and 950 of the picture. Page 2
    // takes the other 600, which are 550 of the picture and the lower band, and ends at 400. Each
    // clip is one unit larger on every side than the rectangle it belongs to. Both pages draw the
    // border of the whole block and leave it to the clip to cut it.
    EXPECT_EQ(PrintAllPages(m), (std::vector<std::string>{
                                    "page 1",
                                    "save",
                                    "clip {-1,1001,501,-1}",
                                    "save",
                                    "clip {49,951,451,-551}",
                                    "save",
                                    // the frame bands are left out of the mapping
                                    "truesize {0,0,400,-950} {50,950,450,0} 1",
                                    "fill {0,0,400,950} #123456",
                                    "restore",
                                    "restore",
                                    "rect {0,1000,500,-600} w1 #000000",
                                    "restore",
                                    "page 2",
                                    "save",
                                    "clip {-1,1001,501,399}",
                                    "save",
                                    "clip {49,1951,451,449}",
                                    "save",
                                    "truesize {0,-950,400,-1500} {50,1000,450,450} 1",
                                    "fill {0,950,400,1500} #123456",
                                    "restore",
                                    "restore",
                                    // the whole block mapped: it reaches above the page
                                    "rect {0,2000,500,400} w1 #000000",
                                    "restore",
                                }));
}

TEST(ExtendedContentBlock, CallLogOfATurnedBlockWithGridAndScaleLine)
{
    CLoggingBlock m;
    CPrintManager manager;
    // The word in front of the percentage comes from the formatter, so this log needs a manager
    // that has one.
    manager.m_formatter = new OSX::Str();
    m.m_printManager = &manager;
    m.m_frameWidth = 0;
    // Grid lines are counted outwards from the centre. The turned block runs from 964 down to 164,
    // so its centre is 564 and the lines fall on 364 and 764; the next ones would lie on the
    // border itself. Across the page 150 - 200 and 150 + 200 are both outside 0 to 300.
    m.m_gridSpacing = 200;
    m.SetBlockRectangle(RectI{0, 0, 800, -300});
    const auto log = PrintAllPages(m);
    std::ostringstream all;
    for (const auto& l : log)
        all << l << "\n";
    // The scale line above the block (36 high), the grid of 200 across the turned picture
    // (none fits across its 300 width), the cross, the border and the thick edge along the top.
    EXPECT_EQ(all.str(), "page 1\n"
                         "text \"Scale 100%\" at 0,962 size 500x40 left Arial 100 ellipsis\n"
                         "save\n"
                         "clip {-1,965,301,163}\n"
                         "save\n"
                         "clip {-1,965,301,163}\n"
                         "save\n"
                         "truesize {0,0,800,-300} {0,964,300,164} rotate 1\n"
                         "fill {0,0,800,300} #123456\n"
                         "restore\n"
                         "line 0,364 300,364 w2 #C0C0C0 style0\n"
                         "line 0,764 300,764 w2 #C0C0C0 style0\n"
                         "line 150,164 150,964 w1 #000000 style0\n"
                         "line 0,564 300,564 w1 #000000 style0\n"
                         "line 0,164 300,164 w1 #000000 style0\n"
                         "line 300,164 300,964 w1 #000000 style0\n"
                         "line 0,964 300,964 w1 #000000 style0\n"
                         "line 0,164 0,964 w1 #000000 style0\n"
                         "line 0,964 300,964 w4 #000000 style0\n"
                         "restore\n"
                         "rect {0,964,300,164} w1 #000000\n"
                         "restore\n");
}

TEST(ExtendedContentBlock, CallLogOfATiledBlockWithItsFrameExcluded)
{
    CLoggingBlock m;
    m.m_showScale = false;
    m.m_showGrid = false;
    m.m_allowRotation = false;
    m.SetBlockRectangle(RectI{0, 0, 900, -300}); // 1000 x 400 with the frame: two tiles
    // Each tile is 500 wide. On page 1 the left band takes 50 of it and the first 450 of the
    // picture run up to the page edge. On page 2 the other 450 begin right at the page edge, and
    // the right band follows them. The border rectangle moves one tile to the left, from 0 to
    // -500.
    EXPECT_EQ(PrintAllPages(m), (std::vector<std::string>{
                                    "page 1",
                                    "save",
                                    "clip {-1,401,501,-1}",
                                    "save",
                                    "clip {49,351,951,49}",
                                    "save",
                                    // the left, top and bottom bands excluded; the cut edge kept
                                    "truesize {0,0,450,-300} {50,350,500,50} 1",
                                    "fill {0,0,450,300} #123456",
                                    "restore",
                                    "restore",
                                    "rect {0,400,1000,0} w1 #000000",
                                    "restore",
                                    "page 2",
                                    "save",
                                    "clip {-1,401,501,-1}",
                                    "save",
                                    "clip {-451,351,451,49}",
                                    "save",
                                    "truesize {450,0,900,-300} {0,350,450,50} 1",
                                    "fill {450,0,900,300} #123456",
                                    "restore",
                                    "restore",
                                    "rect {-500,400,500,0} w1 #000000",
                                    "restore",
                                }));
}

TEST(ExtendedContentBlock, APartInsideThePictureKeepsItsRectangles)
{
    CContentBlockModuleExt m;
    m.SetBlockRectangle(RectI{0, 0, 1000, -1000});
    // Both rectangles are changed in place. This part stays 200 away from each side of the block,
    // so it holds no frame band that would have to be cut off.
    RectI part{200, -200, 800, -800}, dest{0, 900, 600, 300};
    m.ExcludeFrameWidth(part, dest);
    EXPECT_EQ(part, (RectI{200, -200, 800, -800}));
    EXPECT_EQ(dest, (RectI{0, 900, 600, 300}));
}

TEST(ExtendedContentBlock, ABlockAtThePageTopMovesDownForTheScaleLine)
{
    CLoggingBlock m;
    CPrintManager manager;
    manager.m_formatter = new OSX::Str();
    m.m_printManager = &manager;
    // The scale applies to the picture and not to the frame: 400 x 0.8 + 2 x 50 = 420 across.
    m.m_scale = 0.8;
    m.m_showGrid = false;
    m.SetBlockRectangle(RectI{0, 0, 400, -500});
    int pos = 20; // no room: a new page
    CRecordingDC dc;
    unsigned page = 1;
    m.OnPrintEstimate(dc, pos, page, kPage, false);
    ASSERT_EQ(m.PageContents().size(), 1u);
    EXPECT_EQ(m.PageContents()[0].page, 2u);
    // 320 x 400 scaled, 420 x 500 with the frame, one line (36) below the page top.
    EXPECT_EQ(m.PageContents()[0].destRect, (RectI{0, 964, 420, 464}));
    OSX::PrintInfo info;
    info.SetUseablePrintingArea(kPage);
    info.SetCurrentPage(2);
    m.OnPrint(dc, info);
    EXPECT_EQ(dc.Log().front(), "text \"Scale 80%\" at 0,962 size 500x40 left Arial 100 ellipsis");
    // Without a formatter the percentage stands alone.
    m.m_printManager = nullptr;
    dc.ClearLog();
    m.OnPrint(dc, info);
    EXPECT_EQ(dc.Log().front(), "text \"80%\" at 0,962 size 500x40 left Arial 100 ellipsis");
}

TEST(ExtendedContentBlock, FitToPageShrinksTheScaleForAFullPage)
{
    CContentBlockModuleExt m;
    m.m_fitToPage = true;
    m.m_showScale = false;
    m.SetBlockRectangle(RectI{0, 0, 800, -800}); // twice the width left inside the frame
    int pos = 500;                                // half the page free: fitted to a whole page
    CRecordingDC dc;
    unsigned page = 1;
    // The fitting happens inside the estimate, which writes the new scale and the minimum height
    // back into the module. The frame leaves 500 - 2 x 50 = 400 of the page width for a picture of
    // 800.
    m.OnPrintEstimate(dc, pos, page, kPage, false);
    EXPECT_DOUBLE_EQ(m.m_scale, 400.0 / 800.0);
    EXPECT_EQ(m.m_minimumFirstPageHeight, 100 + 400);
    // 500 free is not less than the 500 the fitted block needs.
    EXPECT_EQ(page, 1u);
    EXPECT_EQ(m.PageContents()[0].destRect, (RectI{0, 500, 500, 0}));
}

TEST(ExtendedContentBlock, GridSpacingOfZeroDrawsOnlyCrossBorderAndEdge)
{
    // Steps of 0 or less would never reach the edge, so no grid line may be drawn. What remains
    // are two lines of the cross, four of the border and the thick edge.
    for (int spacing : {0, -100}) {
        CContentBlockModuleExt m;
        CRecordingDC dc;
        m.DrawGrid(dc, SizeI{400, -400}, spacing, 0xC0C0C0, PointI{0, 400});
        EXPECT_EQ(dc.Log().size(), 7u) << spacing;
    }
}

TEST(ExtendedContentBlock, CaptionUnderTheLastPartStaysInTheUsableArea)
{
    CLoggingBlock m;
    m.m_showScale = false;
    m.m_showGrid = false;
    // Hiding the frame does not give its room back: the block still takes 1500 + 2 x 50 = 1600 in
    // height, and its second part ends at 1000 - 600 = 400.
    m.m_showFrame = false;
    m.m_captionBelow = L"Mirrored";
    m.SetBlockRectangle(RectI{0, 0, 400, -1500});
    CRecordingDC dc;
    int pos = 1000;
    unsigned page = 1;
    m.OnPrintEstimate(dc, pos, page, kPage, false);
    ASSERT_EQ(m.PageContents().size(), 2u);
    OSX::PrintInfo info;
    info.SetUseablePrintingArea(kPage);
    info.SetCurrentPage(2);
    // The caption is the last call on the page and sits 38 below its reference line: 400 - 38 =
    // 362 under the part, and 300 - 38 = 262 once the top of the usable area is the limit.
    m.OnPrint(dc, info);
    // The part ends at 400, the caption line below it.
    EXPECT_EQ(dc.Log().back(), "text \"Mirrored\" at 0,362 size 500x40 left Arial 100 ellipsis");
    // A picture whose end lies above the usable area's top puts the caption at that top.
    info.SetUseablePrintingArea(RectI{0, 300, 500, 0});
    dc.ClearLog();
    m.OnPrint(dc, info);
    EXPECT_EQ(dc.Log().back(), "text \"Mirrored\" at 0,262 size 500x40 left Arial 100 ellipsis");
}
