/*
 * Checks where page borders put their lines, page number and title, and how far they shrink the
 * area left for modules. A manager is filled with section marks and blocks and paginated by
 * OnBeginPrinting; the border then prints one page at a time into a recording context, whose log
 * is compared line by line. Pagination has to come first, since the top and bottom lines depend on
 * the pages where the marks landed. Rectangles read left, top, right, bottom in page units with y
 * up, so 2970 is the top edge.
 */
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/RecordingDC.h"
#include "PrintTestModules.h"

#include <gtest/gtest.h>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::PrintManager::Testing::CBlockModule;

namespace {

// A section of three pages: blocks that each need a whole page.
std::vector<std::string> BorderOfPage(CPrintManager& manager, const CPrintPageBordersBase& border, int page)
{
    CRecordingDC dc;
    OSX::PrintInfo info;
    info.SetCurrentPage(page);
    info.SetUseablePrintingArea(RectI{0, 2970, 2100, 0});
    (void)manager;
    // The border was given its manager when it was made, so it needs just the page number and the
    // area here; the manager argument goes unused.
    border.OnPrint(dc, info);
    return dc.Log();
}

} // namespace

TEST(PageBorders, FactoriesFillTheDefaultsOrTakeRectanglesLiterally)
{
    CPrintManager manager;
    RectI expand;
    const std::unique_ptr<CQORStandardBorder> standard(MakeQORStandardBorder(&manager, rcDefault, rcDefault, &expand));
    EXPECT_EQ(standard->m_pageMargins, (RectI{150, 20, 200, 65}));
    EXPECT_EQ(standard->m_frameInset, (RectI{50, 10, 50, 15}));
    // Margin less inset: 150 - 50 = 100, 20 - 10 = 10 and 200 - 50 = 150. At the bottom 65 - 15 =
    // 50 shows up as the footer border instead, and the expansion there is 0.
    EXPECT_EQ(expand, (RectI{100, 10, 150, 0}));
    EXPECT_EQ(standard->GetFooterBorder(), 50);
    RectI area{0, 2970, 2100, 0};
    standard->AdjustPageSizeForBorders(area);
    EXPECT_EQ(area, (RectI{150, 2950, 1900, 65}));

    // Explicit zeros mean no margins at all, unlike rcDefault or a left-out argument, which bring
    // in the defaults.
    const std::unique_ptr<CQORSimpleBorder> none(MakeQORSimpleBorder(&manager, false, RectI{0, 0, 0, 0}));
    area = RectI{0, 2970, 2100, 0};
    none->AdjustPageSizeForBorders(area);
    EXPECT_EQ(area, (RectI{0, 2970, 2100, 0}));
    const std::unique_ptr<CQORSimpleBorder> simple(MakeQORSimpleBorder(&manager, true));
    simple->AdjustPageSizeForBorders(area);
    EXPECT_EQ(area, (RectI{50, 2960, 2050, 15}));
    EXPECT_EQ(simple->GetFooterBorder(), 0);
    EXPECT_EQ(MakeQORReaderWriterBorder(), nullptr);
    AddReaderWriterPrintSheet(&manager, nullptr);
    EXPECT_TRUE(manager.m_modules.empty());
}

TEST(PageBorders, TheStandardFrameIsOpenBetweenThePagesOfASection)
{
    CPrintManager manager;
    manager.m_formatter = new OSX::Str();
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    manager.m_border = border.get();
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    // The standard margins leave 2950 - 65 = 2885 units of height, so two blocks of 2000 cannot
    // share a page.
    for (int i = 0; i < 3; ++i)
        manager.AddPrintModule(new CBlockModule(2000, 2000), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    ASSERT_EQ(info.GetMaxPage(), 3);
    EXPECT_EQ(BorderOfPage(manager, *border, 1), (std::vector<std::string>{
                                                     "line 50,2960 50,15 w1 #000000 style0",
                                                     "line 2050,2960 2050,15 w1 #000000 style0",
                                                     "line 50,2960 2050,2960 w1 #000000 style0",
                                                     "text \"1\" at 2020,20 size 20x40 left Arial Bold 100",
                                                 }));
    EXPECT_EQ(BorderOfPage(manager, *border, 2), (std::vector<std::string>{
                                                     "line 50,2960 50,15 w1 #000000 style0",
                                                     "line 2050,2960 2050,15 w1 #000000 style0",
                                                     "text \"2\" at 2020,20 size 20x40 left Arial Bold 100",
                                                 }));
    // On the closing page the sides stop at 65 instead of 15, which leaves room under the bottom
    // line for the title and the number.
    EXPECT_EQ(BorderOfPage(manager, *border, 3), (std::vector<std::string>{
                                                     "line 50,2960 50,65 w1 #000000 style0",
                                                     "line 2050,2960 2050,65 w1 #000000 style0",
                                                     "line 50,65 2050,65 w1 #000000 style0",
                                                     "text \"Skeinhub\u2122 Embroidery System\" at 780,20 size 1260x40 left Arial Bold 100",
                                                     "text \"3\" at 2020,20 size 20x40 left Arial Bold 100",
                                                 }));
}

TEST(PageBorders, AOnePageSectionIsClosedAndWithoutFormatterUntitled)
{
    CPrintManager manager;
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    manager.m_border = border.get();
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    // A later section starting on the same page: one match is enough.
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    // Start and end mark share page 1, so both the top and the bottom line are drawn; the second
    // start mark adds no second top line.
    EXPECT_EQ(BorderOfPage(manager, *border, 1), (std::vector<std::string>{
                                                     "line 50,2960 50,65 w1 #000000 style0",
                                                     "line 2050,2960 2050,65 w1 #000000 style0",
                                                     "line 50,2960 2050,2960 w1 #000000 style0",
                                                     "line 50,65 2050,65 w1 #000000 style0",
                                                 }));
    // No markings at all: only the side lines.
    CPrintManager bare;
    const std::unique_ptr<CQORStandardBorder> plain(MakeQORStandardBorder(&bare));
    // This manager has no marks and was not paginated, so no page counts as the start or end of a
    // section.
    EXPECT_EQ(BorderOfPage(bare, *plain, 1).size(), 2u);
}

TEST(PageBorders, TheSimpleBorderStrokesItsMarginsWhenAsked)
{
    CPrintManager manager;
    const std::unique_ptr<CQORSimpleBorder> framed(MakeQORSimpleBorder(&manager, true));
    // The default margins give the frame: 0 + 50, 2970 - 10, 2100 - 50 and 0 + 15.
    EXPECT_EQ(BorderOfPage(manager, *framed, 1), std::vector<std::string>{"rect {50,2960,2050,15} w1 #000000"});
    const std::unique_ptr<CQORSimpleBorder> open(MakeQORSimpleBorder(&manager, false));
    EXPECT_TRUE(BorderOfPage(manager, *open, 1).empty());
}
