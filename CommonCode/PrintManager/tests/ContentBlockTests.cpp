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
        EXPECT_EQ(Records(m), c.records);
        EXPECT_EQ(pos, c.posAfter);
        EXPECT_EQ(page, c.pageAfter);
        EXPECT_EQ(m.m_rotated, c.rotated);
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
        m.SetBlockRectangle(bands ? RectI{0, 0, 500, -50000000} : RectI{0, 0, 2000000000, -2000000000});
        int pos = 1000;
        Estimate(m, pos);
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
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"save", "clip {0,300,400,0}", "fill {-400,300,400,0} #000001",
                                                  "restore"}));
    EXPECT_TRUE(info.GetContinuePrinting());
}
