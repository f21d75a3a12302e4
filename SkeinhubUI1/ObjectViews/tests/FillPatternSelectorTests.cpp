// The fill pattern selector: pages and their names from both sources, empty user rows
// skipped, opening on the wanted pattern or 37, page turning round both ends by buttons
// and swipes with the place kept, typed numbers, the grid's selection pair, the cover
// scale of the cells, and a snapshot of the sheet.
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector.h"

#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

// What the fake sources answer.
struct Sources {
    // The system source numbers its patterns from 1 up to this count, without gaps.
    int32_t systemCount = 0;
    // Each pair holds a pattern number and a name; the name goes to the page that contains that
    // number.
    std::vector<std::pair<int32_t, std::string>> systemNames;
    // Fill numbers in row order. Zero or a negative number stands for an empty row.
    std::vector<int32_t> user;
};
// Global because the getters are plain function pointers and cannot carry state. It has to be
// filled before the selector or MakeCategories calls them.
Sources g_sources;

// Works in two steps: the counts are written on every call, patterns first and names second, and
// the arrays are filled only when the caller passes them. A caller can thus ask for the sizes,
// allocate, and call again.
void SystemSource(uint32_t counts[2], int32_t* numbers, int32_t* keys, const char** names)
{
    counts[0] = uint32_t(g_sources.systemCount);
    counts[1] = uint32_t(g_sources.systemNames.size());
    for (int32_t i = 0; numbers && i < g_sources.systemCount; ++i)
        numbers[i] = i + 1;
    for (std::size_t i = 0; keys && names && i < g_sources.systemNames.size(); ++i) {
        keys[i] = g_sources.systemNames[i].first;
        // The pointer refers to the string inside g_sources, so it is valid only until g_sources
        // is assigned again.
        names[i] = g_sources.systemNames[i].second.c_str();
    }
}

// Reports no names, so the selector has to number the user pages itself.
void UserSource(uint32_t counts[2], int32_t* numbers, int32_t*, const char**)
{
    counts[0] = uint32_t(g_sources.user.size());
    counts[1] = 0;
    for (std::size_t i = 0; numbers && i < g_sources.user.size(); ++i)
        numbers[i] = g_sources.user[i];
}

// Gives n user fill numbers starting at 501, so Fills(3) is 501, 502, 503.
std::vector<int32_t> Fills(int32_t n)
{
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= n; ++i)
        out.push_back(500 + i);
    return out;
}

// Both ends are included, so Range(25, 30) has six numbers.
std::vector<int32_t> Range(int32_t first, int32_t last)
{
    std::vector<int32_t> out;
    for (int32_t i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

// A comparable copy of a page record, so that a whole list of pages can be checked with one
// EXPECT_EQ.
struct Page {
    std::string description; // "-" for none
    std::vector<int32_t> values;
    friend bool operator==(const Page&, const Page&) = default;
};

std::vector<Page> Pages(const Foundation::ValueArray& records)
{
    std::vector<Page> out;
    for (const auto& r : records)
        out.push_back({FillPatternSelector::PageDescription(r).value_or("-"), FillPatternSelector::PageValues(r)});
    return out;
}

TEST(FillPatternCategories, PagesAreCutNamedAndSorted)
{
    // A page holds twelve patterns, so 30 system patterns give 1 to 12, 13 to 24 and 25 to 30. In
    // the case with empty rows the kept numbers must also rise: 502 is dropped because it follows
    // 503, and so is the second 504.
    const struct {
        const char* name;
        Sources sources;
        bool system, user;
        std::vector<Page> pages;
    } cases[] = {
        {"a nameless page first, B before W, the name keyed 20 on the page of 13 to 24",
         {30, {{1, "Woven"}, {20, "Basic"}}, {}},
         true,
         false,
         {{"-", Range(25, 30)}, {"Basic", Range(13, 24)}, {"Woven", Range(1, 12)}}},
        {"13 user fills give two user pages",
         {0, {}, Fills(13)},
         false,
         true,
         {{"My Patterns 1", Range(501, 512)}, {"My Patterns 2", {513}}}},
        {"both sources, the user's after the system's names",
         {12, {{5, "Basic"}}, Fills(2)},
         true,
         true,
         {{"Basic", Range(1, 12)}, {"My Patterns 1", {501, 502}}}},
        {"rows left empty by a delete are skipped and the later fills keep their numbers",
         {0, {}, {501, 0, 503, -7, 502, 504, 504}},
         false,
         true,
         {{"My Patterns 1", {501, 503, 504}}}},
        {"no patterns, no pages", {0, {{1, "Woven"}}, {}}, true, true, {}},
        {"no sources", {40, {}, Fills(3)}, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_sources = c.sources;
        // A null getter contributes no pages, even when g_sources has data for it.
        EXPECT_EQ(Pages(FillPatternSelector::MakeCategories(c.system ? SystemSource : nullptr, c.user ? UserSource : nullptr)),
                  c.pages);
    }

    // 120 fills make ten pages, and their names are sorted as text, so page 10 comes right after
    // page 1. It starts after nine pages of twelve: 500 + 9 * 12 + 1 = 609.
    g_sources = {0, {}, Fills(120)};
    const auto pages = Pages(FillPatternSelector::MakeCategories(nullptr, UserSource));
    ASSERT_EQ(pages.size(), 10u);
    EXPECT_EQ(pages[0].description, "My Patterns 1");
    EXPECT_EQ(pages[1].description, "My Patterns 10");
    EXPECT_EQ(pages[1].values.front(), 609);
    EXPECT_EQ(pages[2].description, "My Patterns 2");
}

// The readers must cope with a nil value, a bare string and a dictionary whose entry has the wrong
// type. Each gives an empty result.
TEST(FillPatternCategories, RecordsThatAreNoPagesHoldNothing)
{
    EXPECT_TRUE(FillPatternSelector::PageValues(Foundation::Value()).empty());
    EXPECT_TRUE(FillPatternSelector::PageValues(Foundation::Value(std::string("pageValues"))).empty());
    EXPECT_TRUE(FillPatternSelector::PageValues(Foundation::Value(Foundation::ValueDictionary{{"pageValues", 3}})).empty());
    EXPECT_FALSE(FillPatternSelector::PageDescription(Foundation::Value(Foundation::ValueDictionary{{"description", 3}})));
}

TEST(FillImageCell, PicturesCoverTheFrameCentred)
{
    // The larger of the two ratios is used, so the frame is filled and the excess hangs over
    // equally on both sides. For 200 by 100 in 100 by 64 the ratios are 0.5 and 0.64; 0.64 gives
    // 128 by 64, and x is (100 - 128) / 2 = -14. A picture of no width has no ratio and gives an
    // empty rectangle.
    const struct {
        Foundation::Size image;
        Foundation::Rect frame, drawn;
    } cases[] = {
        {{200, 100}, Foundation::MakeRect(0, 0, 100, 64), Foundation::MakeRect(-14, 0, 128, 64)},
        {{200, 400}, Foundation::MakeRect(10, 10, 100, 64), Foundation::MakeRect(10, -58, 100, 200)},
        {{200, 1}, Foundation::MakeRect(0, 0, 100, 64), Foundation::MakeRect(-6350, 0, 12800, 64)},
        {{0, 100}, Foundation::MakeRect(0, 0, 100, 64), Foundation::Rect{}},
    };
    for (const auto& c : cases) {
        const auto r = QorFillImageCell::CoverRect(c.image, c.frame);
        EXPECT_NEAR(r.origin.x, c.drawn.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.drawn.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.drawn.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.drawn.size.height, 1e-3);
    }
}

// Gives each test a visible parent window to hang the selector's sheet on, and records the code
// with which the sheet ends.
class FillPatternSelectorSheet : public Headless::HeadlessTest {
protected:
    FillPatternSelectorSheet()
    {
        parent = Foundation::Make<Window>(Foundation::MakeRect(50, 50, 700, 500));
        parent->MakeKeyAndOrderFront();
    }
    // The fake data, wanted pattern and getters are all in place before GetWindow is called, so
    // the sheet finds them when it loads. With user false the selector gets no user getter at all,
    // which differs from one that answers with no fills.
    std::shared_ptr<FillPatternSelector> Open(int32_t fillPattern, Sources sources, bool user = true)
    {
        g_sources = std::move(sources);
        auto s = Foundation::Make<FillPatternSelector>();
        s->setFillPattern(fillPattern);
        s->fnSystemGetter = SystemSource;
        s->fnUserGetter = user ? UserSource : nullptr;
        parent->BeginSheet(s->GetWindow(), [this](long c) { code = c; });
        harness.RunUntilIdle();
        return s;
    }
    std::shared_ptr<QorFillPatternCollectionView> Grid(const std::shared_ptr<FillPatternSelector>& s)
    {
        return s->fpcv->collectionView;
    }
    // The selected page's name and the grid's pair.
    static std::string PageName(const std::shared_ptr<FillPatternSelector>& s)
    {
        // A nil category and a page without a name both read as "-".
        return FillPatternSelector::PageDescription(s->selectedCategory()).value_or("-");
    }
    // The pair is the pattern number and its index on the page, so pattern 10 on a page starting
    // at 1 is (10, 9). Without a selection it is (-1, -1).
    static FillPatternCollectionVC::Selection Pair(const std::shared_ptr<FillPatternSelector>& s)
    {
        return s->fpcv->selectedPattern();
    }
    // Every item of the page shows its thumbnail.
    static bool AllPictures(const std::shared_ptr<FillPatternSelector>& s)
    {
        const auto& grid = s->fpcv->collectionView;
        // An item of another class counts as having no picture. A page without items passes at
        // once.
        for (uint64_t i = 0; i < grid->NumberOfItemsInSection(0); ++i) {
            auto item = std::dynamic_pointer_cast<QorFillPatternItem>(grid->ItemAt(Foundation::IndexPath::ForItem(i, 0)));
            if (!item || !item->picture())
                return false;
        }
        return true;
    }
    // Pictures arrive while the main loop runs, so the test has to keep it turning. The result is
    // false if they are not all there within 60 seconds.
    static bool WaitForPictures(const std::shared_ptr<FillPatternSelector>& s)
    {
        return Foundation::RunMainLoopUntil([&] { return AllPictures(s); }, std::chrono::seconds(60));
    }
    void Swipe(const std::shared_ptr<FillPatternSelector>& s, double dx, double dy = 0, bool precise = true)
    {
        // Without this pause the scroll would join the previous one, and a gesture turns one page
        // at most.
        harness.Advance(1); // a gesture of its own
        harness.Scroll(Grid(s), dx, dy, precise);
    }
    std::shared_ptr<Window> parent;
    // Starts at -1 so that a sheet still open can be told from one ended by Cancel, 0, or OK, 1.
    long code = -1;
};

// Page A holds 1 to 12, B holds 13 to 24 and C the remaining five, 25 to 29. The short last page
// matters for the tests that keep the place on the page.
const Sources kThreePages{29, {{1, "A"}, {13, "B"}, {25, "C"}}, {}};

TEST_F(FillPatternSelectorSheet, OpensOnTheWantedPatternElse37ElseTheFirstPage)
{
    // 700 is in neither source, so 37 is taken. In the last row there are only 30 system patterns,
    // so 37 is missing too and the first pattern of the first page is selected. The name keyed 37
    // then has no page to go to.
    const struct {
        int32_t wanted;
        int32_t systemCount;
        int32_t selected;
        std::string page;
    } cases[] = {{45, 50, 45, "Basic"}, {0, 50, 37, "Basic"}, {700, 50, 37, "Basic"}, {503, 50, 503, "My Patterns 1"},
                 {0, 30, 1, "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        auto s = Open(c.wanted, {c.systemCount, {{37, "Basic"}}, Fills(3)});
        EXPECT_EQ(s->selectedPattern(), c.selected);
        EXPECT_EQ(s->fillPattern(), c.selected);
        EXPECT_EQ(PageName(s), c.page);
        // The pop-up shows an empty title for a page without a name, where PageName gives "-".
        EXPECT_EQ(s->categoriesPopup.lock()->TitleOfSelectedItem(), c.page == "-" ? "" : c.page);
        EXPECT_TRUE(s->hasSelection());
        EXPECT_TRUE(s->canJumpToMyFills());
        // The sheet is ended on every turn, which leaves the shared parent window free for the
        // next one.
        parent->EndSheet(s->GetWindow(), 0);
    }
}

TEST_F(FillPatternSelectorSheet, NothingToShowShowsNothing)
{
    auto s = Open(5, {0, {}, {}});
    EXPECT_EQ(s->categoriesPopup.lock()->NumberOfItems(), 0u);
    EXPECT_TRUE(s->fpcv->items().empty());
    EXPECT_FALSE(s->hasSelection());
    EXPECT_FALSE(s->canJumpToMyFills());
    EXPECT_FALSE(harness.ControlWithTitle(*s->GetWindow(), "OK")->IsEnabled());
    EXPECT_FALSE(harness.ControlWithTitle(*s->GetWindow(), "My Patterns")->IsEnabled());
    // With no pages there is no index to wrap round to, so the button and the swipe must leave the
    // category nil.
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), ">"));
    Swipe(s, -80);
    EXPECT_TRUE(s->selectedCategory().IsNil());
}

TEST_F(FillPatternSelectorSheet, PagesTurnRoundBothEnds)
{
    // The user source is left out, so the ring is just A, B, C, and one step back from A lands on
    // C.
    auto s = Open(3, kThreePages, false);
    ASSERT_EQ(PageName(s), "A");
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), "<"));
    EXPECT_EQ(PageName(s), "C");
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), ">"));
    EXPECT_EQ(PageName(s), "A");
    Swipe(s, 80); // fingers to the right: back
    EXPECT_EQ(PageName(s), "C");
    Swipe(s, -80);
    EXPECT_EQ(PageName(s), "A");
    Swipe(s, -80);
    EXPECT_EQ(PageName(s), "B");
    EXPECT_EQ(s->categoriesPopup.lock()->TitleOfSelectedItem(), "B");
}

TEST_F(FillPatternSelectorSheet, OnlyAClearHorizontalTrackpadGestureIsASwipe)
{
    auto s = Open(3, kThreePages, false);
    // Each of these three must fail for its own reason: 20 is too short, the second is long enough
    // but comes from a wheel, and the third moves 50 across but 90 down.
    Swipe(s, -20);
    Swipe(s, -80, 0, false); // a wheel
    Swipe(s, -50, 90);       // mostly vertical
    EXPECT_EQ(PageName(s), "A");
    // One page per gesture, however far it goes.
    harness.Advance(1);
    // No time passes between the six steps, so they form one gesture of 150 in total. It goes well
    // past the distance of a swipe and still turns a single page.
    for (int i = 0; i < 6; ++i)
        harness.Scroll(Grid(s), -25, 0, true);
    EXPECT_EQ(PageName(s), "B");
}

TEST_F(FillPatternSelectorSheet, PageChangesKeepThePlaceOnThePage)
{
    auto s = Open(10, kThreePages, false);
    // Index 9 is the place to keep. On page B it is 13 + 9 = 22.
    ASSERT_EQ(Pair(s), FillPatternCollectionVC::Selection(10, 9));
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), ">"));
    EXPECT_EQ(Pair(s), FillPatternCollectionVC::Selection(22, 9));
    EXPECT_EQ(s->fillPattern(), 22);
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), ">")); // 5 patterns
    // Page C has five patterns and no index 9, so the selection falls back to its first one, 25.
    EXPECT_EQ(Pair(s), FillPatternCollectionVC::Selection(25, 0));

    // Through the pop-up as well.
    s->fpcv->setSelectedPattern(3, true);
    auto popup = s->categoriesPopup.lock();
    // Selecting an item from code does not send the pop-up's action, so categoryChosen is called
    // by hand. Index 3 is kept, which on page A is pattern 4.
    popup->SelectItemAtIndex(0);
    s->categoryChosen(popup);
    EXPECT_EQ(Pair(s), FillPatternCollectionVC::Selection(4, 3));
    // A click in the grid is followed by fillPattern and OK.
    const auto grid = Grid(s);
    // Index 6 on page A is pattern 7. The offset of 10 puts the click inside the cell and not on
    // its corner.
    harness.ClickAt(grid, Foundation::Point{grid->FrameForItemAtIndex(6).origin.x + 10, grid->FrameForItemAtIndex(6).origin.y + 10});
    EXPECT_EQ(s->fillPattern(), 7);
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), "OK"));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(s->fillPattern(), 7);
}

TEST_F(FillPatternSelectorSheet, TypedNumbersJumpToTheirPage)
{
    auto s = Open(3, {30, {}, Fills(13)});
    // The rows run in order on one selector, and a rejected text leaves the last good selection in
    // place. Leading blanks, a plus sign and trailing letters are accepted, so "  +12abc" gives
    // 12. 4294967309 is 2^32 + 13: cut to 32 bits it would select pattern 13, so staying on 12
    // shows that the overflow is caught.
    const struct {
        const char* text;
        int32_t selected;
    } cases[] = {{"513", 513}, {"9999", 513}, {"  +12abc", 12}, {"abc", 12}, {"-3", 12}, {"4294967309", 12}, {"503", 503}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        s->setSearchText(c.text);
        EXPECT_EQ(s->selectedPattern(), c.selected);
    }
    EXPECT_EQ(PageName(s), "My Patterns 1");
    EXPECT_TRUE(s->jumpToFillPattern(25));
    // The system patterns end at 30 and the user's start at 501, so 31 does not exist. The jump
    // returns false and 25 stays selected.
    EXPECT_FALSE(s->jumpToFillPattern(31));
    EXPECT_EQ(s->selectedPattern(), 25);
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), "My Patterns"));
    // The button goes to the first user fill, not to the one chosen last.
    EXPECT_EQ(s->selectedPattern(), 501);
    harness.Click(harness.ControlWithTitle(*s->GetWindow(), "Cancel"));
    EXPECT_EQ(code, 0);
}

TEST_F(FillPatternSelectorSheet, TheGridsPairFollowsValuesAndIndexes)
{
    auto s = Open(3, kThreePages, false);
    auto& grid = *s->fpcv;
    int notices = 0;
    // The observer sits on the selector while the changes are made on the grid's controller, so a
    // notice shows that the selector passes them on.
    auto token = Foundation::Observe(s, "hasSelection", Foundation::kObserveNew, [&](const Foundation::ObservedChange&) { ++notices; });
    // The second argument says how to read the first: false for a pattern number, true for an
    // index on the page. Number 7 gives (7, 6), and index 11 below gives (12, 11).
    grid.setSelectedPattern(7, false);
    EXPECT_EQ(grid.selectedPattern(), FillPatternCollectionVC::Selection(7, 6));
    EXPECT_GT(notices, 0);
    grid.setSelectedPattern(11, true);
    EXPECT_EQ(grid.selectedPattern(), FillPatternCollectionVC::Selection(12, 11));
    // Not on the page: nothing, and the grid's own selection stays.
    grid.setSelectedPattern(40, false);
    EXPECT_EQ(grid.selectedPattern(), FillPatternCollectionVC::Selection(-1, -1));
    // 11 is left from the call before, so the controller's pair and the grid's own selection can
    // differ after a failed lookup.
    EXPECT_EQ(grid.collectionView->SelectionIndexes()->FirstIndex(), 11u);
    EXPECT_FALSE(s->hasSelection());
    // Page A has indexes 0 to 11, so 12 is the first one past the end.
    grid.setSelectedPattern(12, true);
    EXPECT_EQ(grid.selectedPattern(), FillPatternCollectionVC::Selection(-1, -1));
}

TEST_F(FillPatternSelectorSheet, ReleasingTheSelectorClearsThePictures)
{
    auto s = Open(3, kThreePages, false);
    auto grid = Grid(s);
    // A picture finished later could enter the cache after it was cleared and spoil the count
    // below.
    ASSERT_TRUE(WaitForPictures(s)); // none is being made any more
    // Puts a known entry in the cache, so the zero at the end cannot come from a cache that was
    // empty all along.
    QorFillNumberToImageTransformer::storeInCache(3, std::make_shared<Graphics::Image>(Graphics::SizeF{200, 20}));
    parent->EndSheet(s->GetWindow(), 0);
    // Drops the test's own reference to the selector, while grid is still held. The grid therefore
    // outlives its swipe delegate and must no longer return it.
    s.reset();
    harness.RunUntilIdle();
    EXPECT_EQ(QorFillNumberToImageTransformer::cacheCount(), 0u);
    EXPECT_FALSE(grid->swipeDelegate());
}

TEST_F(FillPatternSelectorSheet, SnapshotOfTheSheetWithItsPictures)
{
    // 503 opens the first user page, 501 to 512, so the grid is full with twelve items.
    auto s = Open(503, {24, {{1, "Basic"}}, Fills(13)});
    const auto grid = Grid(s);
    ASSERT_TRUE(WaitForPictures(s));
    EXPECT_EQ(grid->NumberOfItemsInSection(0), 12u);
    const std::string folder = ::testing::TempDir();
    std::ofstream(folder + "/FillPatternSelector.txt") << harness.RecordingText(*s->GetWindow());
    ASSERT_TRUE(harness.WriteSnapshotPng(*s->GetWindow(), folder + "/FillPatternSelector.png"));
    // The check of the PNG file is skipped on machines without the tool; the write itself is still
    // required to succeed.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + folder + "/FillPatternSelector.png' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    // The pictures are the thumbnails of the page's own numbers.
    auto first = std::dynamic_pointer_cast<QorFillPatternItem>(grid->ItemAt(Foundation::IndexPath::ForItem(0, 0)));
    // Compares pointers, so the cell must show the very image held in the cache for 501.
    EXPECT_EQ(first->picture(), QorFillNumberToImageTransformer::getFromCache(501));
    EXPECT_DOUBLE_EQ(first->picture()->Size().width, 200);
}

} // namespace
