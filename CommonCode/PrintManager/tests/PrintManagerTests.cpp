/*
 * Runs the print manager against a context that records drawing calls as strings, so that page
 * breaks and output can be compared exactly. The manager tests add modules, call OnBeginPrinting,
 * whose estimate gives modules their pages and rectangles and sets the page count, then set the
 * current page and call OnPrint. The estimate can write to the log too, which is why the log is
 * cleared before a page is compared. Rectangles are {left, top, right, bottom} with y growing
 * upwards, 10 units to the millimetre. Further tests cover fonts, print texts, number formats,
 * colours and quarter turns.
 */
#include "PrintManager/OSX/DrawingContext.h"
#include "PrintManager/PageBorders.h"
#include "PrintManager/PrintHelperFunctions.h"
#include "PrintManager/PrintManager.h"
#include "PrintManager/RecordingDC.h"
#include "PrintTestModules.h"
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <gtest/gtest.h>

#include <thread>

#include <clocale>

#include <climits>

using namespace QorSoftware::PrintManager;
using namespace QorSoftware::PrintManager::PrintModule;
using QorSoftware::PrintManager::Testing::CBlockModule;

namespace {

struct Block {
    int height;
    unsigned minimum = 0;
    bool pre = false;
    bool post = false;
};

struct PaginationCase {
    const char* name;
    std::vector<Block> blocks;
    std::vector<unsigned> pages;
    unsigned count;
};

// A module that reports whatever first and last page it is given.
class CPagesModule : public CPrintModuleBase {
public:
    CPagesModule(int first, int last, int advance) : m_first(first), m_last(last), m_advance(advance) {}
    void OnPrintEstimate(CDC&, int& y, unsigned& page, const RectI&, bool) override
    {
        // Computed in 64 bits and held at INT_MIN: taking an advance of INT_MAX from a y already
        // far below zero would overflow int, which is undefined.
        y = int(std::max<int64_t>(int64_t(y) - m_advance, INT_MIN));
        // Unsigned addition wraps instead of overflowing: from page 1, a last page of -7 gives
        // 4294967290.
        page += unsigned(m_last);
    }
    void OnPrint(CDC&, CPrintInfo&) override {}
    unsigned GetMinimumFirstPageHeight() const override { return 0; }
    int GetFirstPageIndex() const override { return m_first; }
    int GetLastPageIndex() const override { return m_last; }
    Win32::GUID GetModuleID() const override { return Win32::GUID{7}; }
    int m_first, m_last, m_advance;
};

// Finds no identifier (though it sets a text) and formats nothing.
struct CNothingFormatter final : Strings::FormatterBase {
    std::wstring FormatFloat(float, unsigned) override { return {}; }
    std::wstring FormatInteger(int) override { return {}; }
    IFormatter* Clone() const override { return new CNothingFormatter(); }
    size_t StrLen(const wchar_t*) override { return 0; }
    bool FindIdentifier(const Strings::Identifier&, std::wstring& text) override
    {
        // Set although the result is false, so that a caller that takes the text without looking
        // at the result shows up in the output.
        text = L"ignored";
        return false;
    }
};

} // namespace

TEST(PrintManager, AnEmptyManagerHasNoPagesAndTouchesNoContext)
{
    CPrintManager manager;
    CRecordingDC dc;
    OSX::PrintInfo info;
    // Any page but 1 would do: OnBeginPrinting must put it back to 1 even with nothing to print.
    info.SetCurrentPage(5);
    EXPECT_FALSE(manager.OnPreparePrinting(info));
    // Preparing returns false for want of modules, yet beginning still succeeds; a false from here
    // marks a cut at the page limit, as in the test with 1200 blocks.
    EXPECT_TRUE(manager.OnBeginPrinting(dc, info));
    EXPECT_EQ(info.GetMaxPage(), 0);
    EXPECT_EQ(info.GetCurrentPage(), 1);
    EXPECT_TRUE(dc.Log().empty());
}

// In the second case two blocks of 1000 and two spacings of 50 bring y from 2960 to 860, which
// leaves 850 above the bottom at 10; the third block asks for 1000 and so begins page 2.
TEST(PrintManager, ModulesArePlacedOnPagesByRoomFormFeedsAndSpacing)
{
    // The null border leaves the area {10, 2960, 2090, 10}: 2950 high.
    const PaginationCase cases[] = {
        {"two fit on one page", {{1000}, {1000}}, {1, 1}, 1},
        {"a third that needs its height begins page 2", {{1000}, {1000}, {1000, 1000}}, {1, 1, 2}, 2},
        // 2960 - 1000 - 50 = 1910 left, 1900 of it above the bottom.
        {"minimum height exactly the room stays", {{1000}, {500, 1900}}, {1, 1}, 1},
        {"minimum height above the room moves on", {{1000}, {500, 1901}}, {1, 2}, 2},
        {"pre form feed after a post form feed makes no empty page", {{100, 0, false, true}, {100, 0, true}}, {1, 2}, 2},
        {"post form feed on the last module adds no page", {{100}, {100, 0, false, true}}, {1, 1}, 1},
        {"pre form feed at the top of the first page stays", {{100, 0, true}}, {1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintManager manager;
        manager.m_moduleSpacing = 50;
        // Plain pointers for looking at the results; the manager deletes the modules at the end of
        // each round, so they must be read before that.
        std::vector<CBlockModule*> blocks;
        for (const Block& b : c.blocks) {
            auto* m = new CBlockModule(b.height, b.minimum);
            m->SetPreFormFeed(b.pre);
            m->SetPostFormFeed(b.post);
            blocks.push_back(m);
            manager.AddPrintModule(m, true);
        }
        CRecordingDC dc;
        OSX::PrintInfo info;
        EXPECT_TRUE(manager.OnBeginPrinting(dc, info));
        EXPECT_EQ(unsigned(info.GetMaxPage()), c.count);
        std::vector<unsigned> pages;
        for (const auto* m : blocks)
            pages.push_back(m->m_page);
        EXPECT_EQ(pages, c.pages);
    }
}

TEST(PrintManager, SpacingIsSubtractedOnlyBelowTheTopOfAPage)
{
    CPrintManager manager;
    manager.m_moduleSpacing = 50;
    auto* a = new CBlockModule(100, 0);
    a->SetPostFormFeed(true);
    auto* b = new CBlockModule(100);
    auto* c = new CBlockModule(100);
    for (auto* m : {a, b, c})
        manager.AddPrintModule(m, true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    EXPECT_EQ(b->m_rect.top, 2960); // after a form feed: at the top, no spacing
    EXPECT_EQ(c->m_rect.top, 2960 - 100 - 50);
    // The estimate saved, set up and restored the context.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"save", "setup", "restore"}));
}

TEST(PrintManager, TheCountIsTheLastModulesLastPage)
{
    CPrintManager manager;
    // The larger last page comes first, so a count taken as the maximum would give 4 instead of 2.
    manager.AddPrintModule(new CPagesModule(1, 4, 0), true);
    manager.AddPrintModule(new CPagesModule(1, 2, 0), true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    EXPECT_EQ(info.GetMaxPage(), 2);
}

TEST(PrintManager, ALeadingSectionWithoutBorderCountsNoPage)
{
    CPrintManager manager;
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    manager.m_border = border.get();
    // Here true asks for a section without border. The manager has a border set, but the change at
    // the very top of page 1 must not push the section to page 2.
    auto* start = new CSectionStartMarking(true);
    manager.AddPrintModule(start, true);
    auto* block = new CBlockModule(100);
    manager.AddPrintModule(block, true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    EXPECT_EQ(start->GetFirstPageIndex(), 1);
    EXPECT_EQ(info.GetMaxPage(), 1);
    // The whole-page area, 1 mm inside the page.
    EXPECT_EQ(block->m_rect, (RectI{10, 2960, 2090, 2860}));
}

// The border's area is 2885 high. The first block ends at 1950; after 50 of spacing, 1900 - 65 =
// 1835 is left, less than the 2500 the second asks for, so that one moves to page 2 and ends at
// 2950 - 2500 = 450.
TEST(PrintManager, PagesArePrintedWithTheBorderOnceAtTheFirstModuleWithContent)
{
    CPrintManager manager;
    manager.m_moduleSpacing = 50;
    manager.m_formatter = new OSX::Str();
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    manager.m_border = border.get();
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    manager.AddPrintModule(new CBlockModule(1000, 0, 1), true);
    manager.AddPrintModule(new CBlockModule(2500, 2500, 2), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    ASSERT_TRUE(manager.OnPreparePrinting(info));
    manager.OnBeginPrinting(dc, info);
    ASSERT_EQ(info.GetMaxPage(), 2);
    dc.ClearLog();
    info.SetCurrentPage(1);
    manager.OnPrint(dc, info);
    EXPECT_TRUE(info.GetContinuePrinting());
    // Frame 5 mm inside the page sides, 1 mm below its top, 1.5 mm above its bottom; the
    // modules' area is the border's: {150, 2950, 1900, 65}.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{
                            "line 50,2960 50,15 w1 #000000 style0",
                            "line 2050,2960 2050,15 w1 #000000 style0",
                            "line 50,2960 2050,2960 w1 #000000 style0",
                            "text \"1\" at 2020,20 size 20x40 left Arial Bold 100",
                            "fill {150,2950,1900,1950} #000001",
                        }));
    dc.ClearLog();
    info.SetCurrentPage(2);
    manager.OnPrint(dc, info);
    // The section ends on this page, so the frame is closed at the bottom: its sides stop at 65
    // instead of 15, a bottom line takes the place of page 1's top line, and the title is added.
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{
                            "line 50,2960 50,65 w1 #000000 style0",
                            "line 2050,2960 2050,65 w1 #000000 style0",
                            "line 50,65 2050,65 w1 #000000 style0",
                            "text \"Skeinhub\u2122 Embroidery System\" at 780,20 size 1260x40 left Arial Bold 100",
                            "text \"2\" at 2020,20 size 20x40 left Arial Bold 100",
                            "fill {150,2950,1900,450} #000002",
                        }));
    EXPECT_EQ(info.GetUseablePrintingArea(), (RectI{0, 2970, 2100, 0}));
}

// Both blocks would fit on one page, but the border changes between the sections, so the second
// begins page 2. Page 1 uses the null border's area from x 10 to 2090, page 2 the border's from
// 150 to 1900.
TEST(PrintManager, ASectionWithoutBorderGetsNoBorderOnItsPages)
{
    CPrintManager manager;
    manager.m_formatter = new OSX::Str();
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    manager.m_border = border.get();
    manager.AddPrintModule(MakeSectionStartModule(true), true);
    manager.AddPrintModule(new CBlockModule(100, 0, 1), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    manager.AddPrintModule(new CBlockModule(100, 0, 2), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    ASSERT_EQ(info.GetMaxPage(), 2);
    dc.ClearLog();
    info.SetCurrentPage(1);
    manager.OnPrint(dc, info);
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"fill {10,2960,2090,2860} #000001"}));
    dc.ClearLog();
    info.SetCurrentPage(2);
    manager.OnPrint(dc, info);
    // Stops the test on a wrong size, because entry 6 is read below.
    ASSERT_EQ(dc.Log().size(), 7u);
    EXPECT_EQ(dc.Log()[0], "line 50,2960 50,65 w1 #000000 style0");
    EXPECT_EQ(dc.Log()[6], "fill {150,2950,1900,2850} #000002");
}

// Each block ends its page with a form feed and the last feed adds no page, so 1200 blocks need
// 1200 pages. The count stops at 999, while GetPagesNeeded keeps the full number.
TEST(PrintManager, PagesStopAt999AndTheCutIsReported)
{
    CPrintManager manager;
    for (int i = 0; i < 1200; ++i) {
        // The index serves as the colour and tells which block a page shows: page 999 holds block
        // 998, which is 0x0003E6.
        auto* m = new CBlockModule(10, 0, uint32_t(i));
        m->SetPostFormFeed(true);
        manager.AddPrintModule(m, true);
    }
    CRecordingDC dc;
    dc.SetLogging(false);
    OSX::PrintInfo info;
    EXPECT_FALSE(manager.OnBeginPrinting(dc, info));
    EXPECT_EQ(info.GetMaxPage(), 999);
    EXPECT_EQ(manager.GetPagesNeeded(), 1200u);
    dc.SetLogging(true);
    info.SetCurrentPage(999);
    manager.OnPrint(dc, info);
    EXPECT_TRUE(info.GetContinuePrinting());
    EXPECT_EQ(dc.Log(), (std::vector<std::string>{"fill {10,2960,2090,2950} #0003E6"}));
    dc.ClearLog();
    info.SetCurrentPage(1000);
    manager.OnPrint(dc, info);
    EXPECT_FALSE(info.GetContinuePrinting());
    EXPECT_TRUE(dc.Log().empty());
}

// Only the bounds 0 to 999 are checked, not exact counts: the estimate has to end and the first
// pages have to print with values far outside a real page.
TEST(PrintManager, BadModulesAndPagesEndWithACountWithinTheLimit)
{
    struct BadCase {
        const char* name;
        RectI page;
        // A factory rather than a module, because each round adds three and the manager deletes
        // the ones it owns.
        std::function<CPrintModuleBase*()> make;
    };
    const BadCase cases[] = {
        {"negative height", RectI{0, 2970, 2100, 0}, [] { return new CBlockModule(-100000); }},
        {"enormous height", RectI{0, 2970, 2100, 0}, [] { return new CBlockModule(INT_MAX / 2, UINT_MAX); }},
        {"zero-sized page", RectI{0, 0, 0, 0}, [] { return new CBlockModule(100, 100); }},
        {"negative page index", RectI{0, 2970, 2100, 0}, [] { return new CPagesModule(-7, -7, 0); }},
        {"huge page index", RectI{0, 2970, 2100, 0}, [] { return new CPagesModule(INT_MAX, INT_MAX, INT_MAX); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintManager manager;
        manager.m_moduleSpacing = 50;
        for (int i = 0; i < 3; ++i)
            manager.AddPrintModule(c.make(), true);
        CRecordingDC dc(c.page);
        OSX::PrintInfo info;
        manager.OnBeginPrinting(dc, info);
        EXPECT_GE(info.GetMaxPage(), 0);
        EXPECT_LE(info.GetMaxPage(), 999);
        // Three pages at most keep the run short when the count comes near the limit.
        for (int page = 1; page <= std::min(info.GetMaxPage(), 3); ++page) {
            info.SetCurrentPage(page);
            manager.OnPrint(dc, info);
        }
    }
}

TEST(PrintManager, AFormatterWithoutATableAndTextsOfAMegabytePrint)
{
    // Draws a text of 1 MB in its rectangle.
    struct CLongText final : CBlockModule {
        CLongText() : CBlockModule(200) {}
        void OnPrint(CDC& dc, CPrintInfo& info) override
        {
            // The page comes from the estimate of CBlockModule; without this check the text would
            // be drawn on whichever page is being printed.
            if (info.GetCurrentPage() != int(m_page))
                return;
            info.SetContinuePrinting(true);
            const std::wstring text(1 << 20, L'w');
            // Each call works on a copy taken anew from m_rect, so the first can affect neither
            // the second nor the stored rectangle.
            RectI r = m_rect;
            dc.DrawText(text, r, 0x8024, DefaultPrintFont());
            r = m_rect;
            dc.DrawTextEx(text, r, 0x82950, DefaultPrintFont(), nullptr);
        }
    };
    CPrintManager manager;
    // Finds no text for any identifier, so the log holds four frame lines and the module's two
    // texts.
    manager.m_formatter = new CNothingFormatter();
    const std::unique_ptr<CQORStandardBorder> border(MakeQORStandardBorder(&manager));
    manager.m_border = border.get();
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    manager.AddPrintModule(new CLongText(), true);
    manager.AddPrintModule(MakeSectionEndModule(), true);
    CRecordingDC dc;
    OSX::PrintInfo info;
    manager.OnBeginPrinting(dc, info);
    ASSERT_EQ(info.GetMaxPage(), 1);
    dc.ClearLog();
    info.SetCurrentPage(1);
    manager.OnPrint(dc, info);
    // Lines, no title or number; the long text cut to what fits in the box.
    ASSERT_EQ(dc.Log().size(), 6u);
    EXPECT_EQ(dc.Log()[3], "line 50,65 2050,65 w1 #000000 style0");
    EXPECT_EQ(dc.Log()[4].substr(0, 7), "text \"w");
    EXPECT_LT(dc.Log()[5].size(), 600u);
}

TEST(PrintManager, OwnedModulesAreDeletedAndOthersKept)
{
    // The counter is static and other tests destroy blocks too, so it has to start again here.
    CBlockModule::destroyed = 0;
    // Declared outside the inner scope so that it outlives the manager; its own destruction comes
    // after the last check and is not counted.
    CBlockModule kept(10);
    {
        CPrintManager manager;
        manager.AddPrintModule(nullptr, true);
        manager.AddPrintModule(new CBlockModule(10), true);
        manager.AddPrintModule(&kept, false);
        EXPECT_EQ(manager.m_modules.size(), 2u);
        EXPECT_EQ(manager.GetPreviousPrintModule(&kept), manager.m_modules[0]);
        EXPECT_EQ(manager.GetPreviousPrintModule(manager.m_modules[0]), nullptr);
        EXPECT_EQ(manager.GetPreviousPrintModule(nullptr), nullptr);
        manager.ResetModules();
        EXPECT_EQ(CBlockModule::destroyed, 1);
        EXPECT_TRUE(manager.m_modules.empty());
        // Left in the manager for its destructor to delete, which brings the counter from 1 to 2.
        manager.AddPrintModule(new CBlockModule(10), true);
    }
    EXPECT_EQ(CBlockModule::destroyed, 2);
}

TEST(PrintManager, ModulesAreFoundByTheirIdentifier)
{
    CPrintManager manager;
    manager.AddPrintModule(MakeSectionStartModule(false), true);
    manager.AddPrintModule(new CBlockModule(10), true);
    manager.AddPrintModule(MakeSectionStartModule(true), true);
    std::vector<const CPrintModuleBase*> found{nullptr};
    // Both start markings match whatever their border flag, in the order they were added; the
    // block between them has another identifier.
    manager.LocatePrintModules(ModuleID::SectionStart, found);
    ASSERT_EQ(found.size(), 3u); // appended, not cleared
    EXPECT_EQ(found[1], manager.m_modules[0]);
    EXPECT_EQ(found[2], manager.m_modules[2]);
}

TEST(PrintManager, OnPrepareDCSetsUpOrStopsPastTheLastPage)
{
    CPrintManager manager;
    CRecordingDC dc;
    OSX::PrintInfo info;
    info.SetMaxPage(2);
    info.SetCurrentPage(2);
    // Set beforehand, so that the clearing on page 3 can be seen.
    info.SetContinuePrinting(true);
    manager.OnPrepareDC(dc, info);
    EXPECT_EQ(dc.Log(), std::vector<std::string>{"setup"});
    info.SetCurrentPage(3);
    manager.OnPrepareDC(dc, info);
    EXPECT_FALSE(info.GetContinuePrinting());
    EXPECT_EQ(dc.Log().size(), 1u);
}

TEST(FontIdentifier, StylesOfTheStyleSheetReplaceFaceAndSize)
{
    struct Case {
        int style;
        bool known;
        const wchar_t* face;
        int size;
    };
    const Case cases[] = {{0, true, L"Arial Bold", 100}, {1, true, L"Arial", 100}, {2, true, L"Arial", 70},
                          {3, false, L"Courier", 90}, {-1, false, L"Courier", 90}};
    for (const auto& c : cases) {
        // The 7 is the starting m_reserved. A known style replaces face and size and sets it to 0;
        // an unknown one returns false and leaves all three as they were.
        CFontIdentifier font(7, L"Courier", 90);
        EXPECT_EQ(font.SetFontFromStyleSheet(c.style), c.known) << c.style;
        EXPECT_EQ(font.m_faceName, c.face);
        EXPECT_EQ(font.m_size, c.size);
        EXPECT_EQ(font.m_reserved, c.known ? 0u : 7u);
    }
}

// Each formatter has its own table. An identifier that is not in it comes back as the text itself,
// so a gap shows in print as the identifier and not as an empty place.
TEST(PrintStrings, FormattersAnswerTheirTablesAndIdentifiersOtherwise)
{
    OSX::Str worksheet;
    EXPECT_EQ(worksheet.ReadString("IDS_COLINFO"), L"Color Information");
    EXPECT_EQ(worksheet.ReadString("IDS_COMPANY_TITLE"), L"Skeinhub\u2122 Embroidery System");
    EXPECT_EQ(worksheet.ReadString("IDS_NOT_THERE"), L"IDS_NOT_THERE");
    EXPECT_EQ(worksheet.ReadString("IDS_SPW_PRINT_HOOPS"), L"IDS_SPW_PRINT_HOOPS");
    EXPECT_EQ(worksheet.FormatInteger(-42), L"-42");
    EXPECT_EQ(worksheet.FormatFloat(2.5f, 2), L"2.50");
    EXPECT_EQ(worksheet.StrLen(L"abc"), 3u);
    EXPECT_EQ(worksheet.IsSIDAvailable("IDS_COLINFO"), 2);
    // Clone hands a new object to the caller, who must delete it; the cast checks that it is an
    // OSX::Str again.
    const std::unique_ptr<Strings::IFormatter> copy(worksheet.Clone());
    EXPECT_NE(dynamic_cast<OSX::Str*>(copy.get()), nullptr);

    const std::unique_ptr<Strings::IFormatter> overview(Strings::MakeSplitOverviewFormatter());
    // The placeholder %1 comes back unfilled, since reading only looks the text up.
    EXPECT_EQ(overview->ReadString("IDS_SPW_PRINT_STITCHES"), L"%1 stitches");
    EXPECT_EQ(overview->ReadString("IDS_COLINFO"), L"IDS_COLINFO");
    EXPECT_EQ(overview->StrLen(L"abc"), 0u);
    const std::unique_ptr<Strings::IFormatter> split(Strings::MakeSplitTemplateFormatter());
    EXPECT_EQ(split->ReadString("IDS_COMPANY_TITLE"), L"Skeinhub\u2122 Embroidery System");
    EXPECT_EQ(split->ReadString("IDS_SCALE"), L"IDS_SCALE");
    // Adding or removing a worksheet text means changing this number.
    EXPECT_EQ(Strings::WorksheetTexts().size(), 56u);
}

TEST(PrintStrings, OneTableOfPrintTextsServesEveryThread)
{
    std::wstring text;
    EXPECT_TRUE(OSX::Str::Map::instance().find("IDS_RIBBONINFO_WIDTH", text));
    EXPECT_EQ(text, L"Size");
    EXPECT_FALSE(OSX::Str::Map::instance().find("IDS_NOT_THERE", text));
    // Each thread writes only its own slot, and both are joined before the slots are read, so the
    // arrays need no lock.
    const OSX::Str::Map* seen[2] = {};
    std::wstring read[2];
    std::thread first([&] { seen[0] = &OSX::Str::Map::instance(), read[0] = OSX::Str().ReadString("IDS_NOTES"); });
    std::thread second([&] { seen[1] = &OSX::Str::Map::instance(), read[1] = OSX::Str().ReadString("IDS_NOTES"); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], &OSX::Str::Map::instance());
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(read[0], L"Notes");
    EXPECT_EQ(read[1], L"Notes");
    // The lock is free again once the table stands.
    EXPECT_TRUE(OSX::TheCSLookup().try_lock());
    // A successful try_lock took the lock, so it must be given back, or another thread that wants
    // it would wait forever.
    OSX::TheCSLookup().unlock();
}

TEST(PrintStrings, NumbersFollowTheNumericLocale)
{
    // Copied, since the string that setlocale returns may be overwritten by a later call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale";
    OSX::Str worksheet;
    // Formatted under the German locale but checked only after the old one is back, so the process
    // does not stay in it whatever the checks find.
    const std::wstring decimal = worksheet.FormatFloat(1.5f, 2), whole = worksheet.FormatInteger(1234567);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(decimal, L"1,50");
    EXPECT_EQ(whole, L"1234567");
    // The same object now gives a point: the locale counts at each call, not when the formatter is
    // made. This expects the previous locale to use a point.
    EXPECT_EQ(worksheet.FormatFloat(1.5f, 2), L"1.50");
}

TEST(PrintStrings, ReadStringIsEmptyWhenTheFormatterFindsNothing)
{
    // Unlike the table formatters above, which answer an unknown identifier with itself, this one
    // gives an empty text; what FindIdentifier set must not come through.
    CNothingFormatter silent;
    EXPECT_EQ(silent.ReadString("IDS_COLINFO"), L"");
}

TEST(PrintHelperFunctions, LightColoursAreDarkenedForPaper)
{
    struct Case {
        uint32_t in, out;
    };
    // A colour that is too light is scaled until its channels sum to 690, here 3 x 230; sums of
    // 500 and 510 stay as they are.
    const Case cases[] = {
        {0xFFFFFFu, 0xE6E6E6u},   // 255 each: 255 x 690 / 765 = 230
        {0x64C8C8u, 0x64C8C8u},   // (200, 200, 100): sum 500, unchanged
        {0xFF00FFFFu, 0x00FFFFu}, // top byte cleared; sum 510
        {0xF0F0F0u, 0xE6E6E6u},   // 240 x 690 / 720 = 230
    };
    for (const auto& c : cases) {
        QorSoftware::Qh4::CEmbThread thread;
        // Two entries of the same colour show that the adjustment goes beyond the first one.
        thread.colours = {{c.in, 1}, {c.in, 2}};
        PrintHelperFunctions::AdjustColourFor2DPrinting(thread);
        EXPECT_EQ(thread.colours[0].rgb, c.out) << std::hex << c.in;
        EXPECT_EQ(thread.colours[1].rgb, c.out);
    }
    QorSoftware::ColourData grey;
    // The grey is taken from 0xF5 = 245; the other bytes, 16 and 32, do not show in the result.
    // Three times 245 is 735, and 245 x 690 / 735 = 230.
    grey.colours[0] = 0x1020F5;
    PrintHelperFunctions::AdjustColourFor2DPrinting(grey);
    EXPECT_EQ(grey.colours[0], 0xE6E6E6u);
    // Three channels of 128 sum to 384, so the value is spread to grey but not darkened.
    grey.colours[0] = 0x000080;
    PrintHelperFunctions::AdjustColourFor2DPrinting(grey);
    EXPECT_EQ(grey.colours[0], 0x808080u);
}

TEST(PrintHelperFunctions, QuarterTurnsOfPointsAndRectangles)
{
    PointI p{3, 5};
    PrintHelperFunctions::PointRotate90(p);
    EXPECT_EQ(p, (PointI{5, -3}));
    // Rectangles turn the other way from points: (x, y) becomes (-y, x) about the centre, so (0,
    // 0) stays and (10, 20) goes to (-20, 10). The corners are not sorted afterwards, and left can
    // be greater than right.
    EXPECT_EQ(PrintHelperFunctions::RotateRect90(RectI{0, 20, 10, 0}, PointI{0, 0}), (RectI{0, 0, -20, 10}));
    // About (5, 5) the corner (0, 0) goes to (10, 0) and (10, 20) to (-10, 10).
    EXPECT_EQ(PrintHelperFunctions::RotateRect90(RectI{0, 20, 10, 0}, PointI{5, 5}), (RectI{10, 0, -10, 10}));
}
