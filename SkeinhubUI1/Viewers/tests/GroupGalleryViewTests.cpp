/*
 * Drives the group gallery headlessly and checks its rows, selection, scrolling and measuring. The
 * fixture puts a gallery of three groups, one of them empty, into a window and pumps the run loop
 * until the cells have measured themselves. Tests then click, scroll or set new content and
 * compare what the gallery, its grids and its table report. A recording target shows which
 * selection changes were sent as actions, and a delegate can refuse items. Cells exist only after
 * the table has asked for them, so new content must settle before a test looks into a grid.
 */
#include "SkeinhubUI1/Viewers/GroupGalleryView.h"

#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexSet;
using Foundation::Value;
using Foundation::ValueArray;

namespace {

constexpr double kItem = 40;

class Host : public Foundation::Object {
    QOR_OBJECT(Host, Foundation::Object)
public:
    // The name registered here must be the one the fixture gives to SetAction, or the action does
    // not reach Changed.
    static void Describe(ClassBuilder<Host>& c) { c.Action("groupChanged:", &Host::Changed); }
    void Changed(const std::shared_ptr<Object>& sender)
    {
        auto gallery = std::dynamic_pointer_cast<QorGroupGalleryView>(sender);
        // A failed ASSERT leaves this method, so an action from another sender records nothing.
        ASSERT_TRUE(gallery);
        const Value& item = gallery->selectedItem();
        // Each action adds one entry, with "-" for an empty selection, so the list shows both the
        // order and the number of actions.
        seen.push_back(item.IsNil() ? "-" : item.AsString());
    }
    std::vector<std::string> seen;
};

class Veto : public QorGroupGalleryViewDelegate {
public:
    // The set is looked up at each call, so a test can refuse an item halfway through.
    bool canBeSelected(const QorGalleryItem& item) override { return !refused.count(item.AsString()); }
    std::set<std::string> refused;
};

QorGroupGalleryView::ItemPrototype Prototype(double side)
{
    // Each call makes a new item with its own view, so cells never share one. The side is captured
    // by value because the function outlives this call.
    return [side] {
        auto item = Make<CollectionViewItem>();
        item->SetView(Make<View>(Foundation::MakeRect(0, 0, side, side)));
        return item;
    };
}

// Items("a", 3) gives a0, a1 and a2; a count of 0 gives an empty array.
ValueArray Items(const std::string& prefix, int n)
{
    ValueArray items;
    for (int i = 0; i < n; ++i)
        items.push_back(Value(prefix + std::to_string(i)));
    return items;
}

class GroupGalleryTest : public Headless::HeadlessTest {
protected:
    GroupGalleryTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 300, 400));
        gallery = QorGroupGalleryView::initWithFrame(Foundation::MakeRect(0, 0, 300, 400));
        gallery->SetAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
        gallery->setItemPrototype(Prototype(kItem));
        // The host and the veto already exist here: their member initialisers run before the
        // constructor's body.
        gallery->SetTarget(host);
        gallery->SetAction(Foundation::Sel("groupChanged:"));
        gallery->setDelegate(veto);
        window->ContentView()->AddSubview(gallery);
        window->MakeKeyAndOrderFront();
        // 7 items of 40 in 300 points: rows of 6 (10 apart), so two rows in the first group.
        gallery->setContent({QorGroupGallerySectionModel::WithItems("Flowers", Items("a", 7)),
                             QorGroupGallerySectionModel::WithItems("Empty", {}),
                             QorGroupGallerySectionModel::WithItems("Letters", Items("b", 3))});
        Settle();
    }
    // The main run loop is shared between tests. A timer left over could fire into the next test
    // and would keep its Settle() looping, as that counts timers.
    ~GroupGalleryTest() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }

    // Until the cells have measured their grids and the selection scroll has run.
    void Settle()
    {
        // Three rounds run even when no timer is set yet; after that the loop goes on only while
        // timers remain. Forty rounds of 0.25 seconds, 10 seconds of harness time, are the limit,
        // so a repeating timer cannot hang the test.
        for (int i = 0; i < 40 && (i < 3 || Foundation::RunLoop::Main().TimerCount() > 0); ++i) {
            harness.RunUntilIdle();
            harness.Advance(0.25);
        }
        // Finishes the work queued by the last advance of the clock.
        harness.RunUntilIdle();
    }
    // The grid's items per row at its width.
    uint64_t PerRow(uint64_t row) { return uint64_t((Grid(row)->Bounds().size.width + 10) / (kItem + 10)); }
    // Rows count the arranged groups, not the content. In the fixture row 1 is "Letters", because
    // "Empty" gets no row. A row past the end throws.
    std::shared_ptr<QorGallerySectionCellView> Cell(uint64_t row) { return gallery->arrangedGroups().at(row)->cachedCell(); }
    // Needs a row whose cell has been made; without one the cell pointer is null.
    std::shared_ptr<CollectionView> Grid(uint64_t row) { return Cell(row)->collectionView(); }
    // A click at the middle of an item, routed through the gallery as the window does.
    void ClickItem(uint64_t row, uint64_t index, uint64_t modifiers = 0)
    {
        auto grid = Grid(row);
        const Rect f = grid->FrameForItemAtIndex(index);
        const Point inGrid{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
        // A null view stands for the window's coordinates. The point goes from grid to window to
        // the gallery's superview, because HitTest takes its point in the superview's coordinates.
        const Point inWindow = grid->ConvertPointToView(inGrid, nullptr);
        const Point inSuperview = gallery->Superview()->ConvertPointFromView(inWindow, nullptr);
        // The hit must be the grid itself, not the item's view on top. On failure this leaves the
        // helper before the click, but the test that called it carries on.
        ASSERT_EQ(gallery->HitTest(inSuperview), grid);
        harness.ClickAt(grid, inGrid, 1, modifiers);
        harness.RunUntilIdle();
    }
    std::string Selected() const
    {
        return gallery->selectedItem().IsNil() ? "-" : gallery->selectedItem().AsString();
    }
    // Gives the first selected index only, so a second selected item in the same grid would not
    // show here.
    std::string GridSelection(uint64_t row)
    {
        const auto s = Grid(row)->SelectionIndexes();
        return s->Empty() ? "-" : std::to_string(s->FirstIndex());
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<QorGroupGalleryView> gallery;
    std::shared_ptr<Host> host = Make<Host>();
    std::shared_ptr<Veto> veto = std::make_shared<Veto>();
};

} // namespace

TEST_F(GroupGalleryTest, RowsAreTheGroupsWithItemsEachAsHighAsItsGrid)
{
    auto table = gallery->tableView();
    ASSERT_TRUE(table);
    // The table's superview is the clip view, and the clip view's superview is the scroll view.
    EXPECT_EQ(gallery->scrollView(), std::dynamic_pointer_cast<ScrollView>(table->Superview()->Superview()));
    EXPECT_EQ(table->GetSelectionHighlightStyle(), SelectionHighlightStyle::None);
    // Three groups were set; the empty one has no row by default.
    ASSERT_EQ(table->NumberOfRows(), 2u);
    EXPECT_EQ(Cell(0)->nameTextField()->StringValue(), "Flowers");
    EXPECT_EQ(Cell(1)->nameTextField()->StringValue(), "Letters");
    EXPECT_EQ(Cell(0)->Identifier(), kQorGroupGallerySectionsColumn);
    // Name field plus the grid's lowest item: two rows of 40 with 10 between them.
    EXPECT_EQ(Cell(0)->maxCellHeight(), uint64_t(kQorGroupGalleryNameHeight + 90));
    EXPECT_EQ(Cell(1)->maxCellHeight(), uint64_t(kQorGroupGalleryNameHeight + 40));
    EXPECT_EQ(table->RectOfRow(0).size.height, kQorGroupGalleryNameHeight + 90);
    // The second row starts where the first ends, so there is no space between rows.
    EXPECT_EQ(table->RectOfRow(1).origin.y, kQorGroupGalleryNameHeight + 90);
    // Item 6 is the first of the second row: 40 points of item and 10 of gap above it.
    EXPECT_EQ(Grid(0)->FrameForItemAtIndex(6).origin.y, 50);
    // The grid's items show the group's items.
    EXPECT_EQ(Grid(1)->Content(), Value(Items("b", 3)));
    // A group's cell is made once.
    const auto cell = Cell(0);
    // A reload makes the table ask for its cells again. The same pointer afterwards shows that the
    // group kept its cell.
    table->ReloadData();
    Settle();
    EXPECT_EQ(Cell(0), cell);

    // A default group is named "Section" and starts with no items.
    auto plain = Make<QorGroupGallerySectionModel>();
    EXPECT_EQ(plain->Name(), "Section");
    EXPECT_TRUE(plain->contentController()->ArrangedObjects().empty());
    // The height starts at 1, not 0, before anything has been measured.
    EXPECT_EQ(plain->calculatedHeight(), 1);
}

TEST_F(GroupGalleryTest, EmptyGroupsGetARowOfTheDefaultHeightOnlyWhenShown)
{
    auto table = gallery->tableView();
    gallery->setDisplayEmptyGroups(true);
    // Setting the same content again arranges the rows under the new flag.
    gallery->setContent(gallery->content());
    ASSERT_EQ(table->NumberOfRows(), 3u);
    // Until its cell has measured its grid, the empty group's row is 100 points high.
    gallery->ViewForTableColumn(*table, *table->TableColumns().front(), 1);
    EXPECT_EQ(gallery->HeightOfRow(*table, 1), kQorGroupGalleryDefaultRowHeight);
    Settle();
    // An empty grid measures 0, so its row is only the name high ... once measured.
    EXPECT_EQ(Cell(1)->maxCellHeight(), uint64_t(kQorGroupGalleryNameHeight));
    EXPECT_EQ(table->RectOfRow(1).size.height, kQorGroupGalleryNameHeight);
    gallery->setDisplayEmptyGroups(false);
    gallery->setContent(gallery->content());
    EXPECT_EQ(table->NumberOfRows(), 2u);
}

TEST_F(GroupGalleryTest, OneSelectionAcrossGroupsAndOneActionPerChange)
{
    ClickItem(0, 2);
    EXPECT_EQ(Selected(), "a2");
    EXPECT_EQ(GridSelection(0), "2");
    EXPECT_EQ(GridSelection(1), "-");
    // A click in the second grid must clear the first one. That clearing is not a user change of
    // its own, so two clicks give two actions, not three.
    ClickItem(1, 1);
    EXPECT_EQ(Selected(), "b1");
    EXPECT_EQ(GridSelection(0), "-");
    EXPECT_EQ(GridSelection(1), "1");
    EXPECT_EQ(host->seen, (std::vector<std::string>{"a2", "b1"}));
}

TEST_F(GroupGalleryTest, ARefusedItemRestoresThePreviousSelectionWithoutAction)
{
    ClickItem(0, 0);
    // Refused only now, after a0 has been accepted, so there is an earlier selection to go back
    // to.
    veto->refused = {"b2"};
    ClickItem(1, 2);
    EXPECT_EQ(Selected(), "a0");
    EXPECT_EQ(GridSelection(0), "0");
    EXPECT_EQ(GridSelection(1), "-");
    // Neither the refused click nor the return to a0 sends an action.
    EXPECT_EQ(host->seen, (std::vector<std::string>{"a0"}));
}

TEST_F(GroupGalleryTest, AnEmptiedGridKeepsTheSelectionUnlessEmptySelectionIsAllowed)
{
    ClickItem(0, 3);
    // Command-click on the selected item deselects it in the grid.
    ClickItem(0, 3, kCommandKeyMask);
    // The gallery keeps its item although the grid was emptied, and sends nothing, so the count
    // stays at 1.
    EXPECT_EQ(Selected(), "a3");
    EXPECT_EQ(host->seen.size(), 1u);

    gallery->setAllowEmptySelection(true);
    ClickItem(0, 4);
    ClickItem(0, 4, kCommandKeyMask);
    EXPECT_EQ(Selected(), "-");
    // With empty selection allowed, the same Command-click counts as a change: the third action
    // arrives with a nil item, recorded as "-".
    EXPECT_EQ(host->seen, (std::vector<std::string>{"a3", "a4", "-"}));
}

TEST_F(GroupGalleryTest, ProgrammaticSelectionNeverComesBackAsAUserChange)
{
    // Changes the grid alone: the gallery's selected item stays nil and no action goes out.
    gallery->setCollectionViewSelectionIndexes(*Grid(1), IndexSet(2));
    EXPECT_EQ(GridSelection(1), "2");
    EXPECT_EQ(Selected(), "-");
    // The observation is attached again afterwards: a click still counts.
    ClickItem(1, 0);
    EXPECT_EQ(Selected(), "b0");
    EXPECT_EQ(host->seen, (std::vector<std::string>{"b0"}));
}

TEST_F(GroupGalleryTest, MatchingItemIsSelectedAndShownEverywhereWithoutAction)
{
    ClickItem(0, 1);
    // b2 is item 2 of "Letters", in row 1, so the selection moves to another group and a1 must be
    // cleared in the first.
    gallery->selectAndScrollToMatchingItem([](const Value& v) { return v.AsString() == "b2"; });
    EXPECT_EQ(Selected(), "b2");
    EXPECT_EQ(GridSelection(0), "-");
    EXPECT_EQ(GridSelection(1), "2");
    EXPECT_EQ(gallery->tableView()->SelectedRow(), 1);
    // The one action is from the click on a1; selecting by match added none.
    EXPECT_EQ(host->seen.size(), 1u);
    // No match changes nothing.
    gallery->selectAndScrollToMatchingItem([](const Value&) { return false; });
    EXPECT_EQ(Selected(), "b2");
}

TEST_F(GroupGalleryTest, HeightChangesScrollToTheSelectedItemAfterADelay)
{
    // Enough groups to scroll: the selected item lies far below.
    QorGroupGallerySections groups;
    // Six items fit in one row, so the items alone take 12 times 40, or 480 points, more than the
    // gallery's 400.
    for (int g = 0; g < 12; ++g)
        groups.push_back(QorGroupGallerySectionModel::WithItems("G" + std::to_string(g), Items("g" + std::to_string(g) + "-", 6)));
    // The item is set before the content that holds it. It is found by value once the groups
    // arrive: group 10, item 3.
    gallery->setSelectedItem(Value("g10-3"));
    gallery->setContent(groups);
    auto clip = gallery->scrollView()->ContentView();
    // The scroll waits for a timer, so nothing has moved before Settle().
    EXPECT_EQ(clip->Bounds().origin.y, 0);
    Settle();
    EXPECT_FALSE(gallery->HasPendingSelectionScroll());
    EXPECT_GT(clip->Bounds().origin.y, 0);
    EXPECT_EQ(gallery->tableView()->SelectedRow(), 10);
    EXPECT_EQ(GridSelection(10), "3");
    EXPECT_TRUE(host->seen.empty());
}

TEST_F(GroupGalleryTest, WheelOverAGridScrollsTheWholeTable)
{
    QorGroupGallerySections groups;
    // The groups repeat the same item values, which does no harm here because nothing is selected.
    for (int g = 0; g < 12; ++g)
        groups.push_back(QorGroupGallerySectionModel::WithItems("G" + std::to_string(g), Items("w", 6)));
    gallery->setContent(groups);
    Settle();
    auto clip = gallery->scrollView()->ContentView();
    const double before = clip->Bounds().origin.y;
    // A negative delta scrolls down, so the clip's origin grows.
    harness.Scroll(Grid(0), 0, -5);
    EXPECT_GT(clip->Bounds().origin.y, before);
    // The grid's own scroll view did not move.
    EXPECT_EQ(Grid(0)->Superview()->Bounds().origin.y, 0);
    // The table's scroller takes clicks on itself.
    auto scroller = gallery->scrollView()->VerticalScroller();
    ASSERT_TRUE(scroller);
    const Point middle{scroller->Bounds().size.width / 2, scroller->Bounds().size.height / 2};
    // Goes through window coordinates to the gallery's superview, where HitTest expects its point.
    const Point inSuperview = gallery->Superview()->ConvertPointFromView(scroller->ConvertPointToView(middle, nullptr), nullptr);
    EXPECT_EQ(gallery->HitTest(inSuperview), scroller);
}

TEST_F(GroupGalleryTest, WideningTheGalleryWidensEveryCellAndReflowsItsGrid)
{
    window->SetContentSize({520, 400});
    gallery->SetFrameSize({520, 400});
    Settle();
    // As wide as the table shows, inside its scroller.
    EXPECT_EQ(Cell(0)->Frame().size.width, gallery->scrollView()->ContentSize().width);
    EXPECT_GT(Cell(0)->Frame().size.width, 500);
    // 7 items now fit in one row.
    EXPECT_GE(PerRow(0), 7u);
    // One row has no gap to add, so the grid is 40 high instead of 90.
    EXPECT_EQ(Cell(0)->maxCellHeight(), uint64_t(kQorGroupGalleryNameHeight + 40));
}

// Large groups, empty content and an item prototype of size 0: clear results.
TEST_F(GroupGalleryTest, LargeEmptyAndDegenerateInputs)
{
    gallery->setContent({QorGroupGallerySectionModel::WithItems("Many", Items("m", 10'000))});
    Settle();
    ASSERT_EQ(gallery->tableView()->NumberOfRows(), 1u);
    // Rows of 50 less the last gap.
    const uint64_t rows = (10'000 + PerRow(0) - 1) / PerRow(0);
    // The row count is rounded up and uses the grid's actual width, which a scroller may narrow.
    // At six a row it would be 10005 / 6 = 1667 rows, and 1667 * 50 - 10 = 83340 points under the
    // name.
    EXPECT_EQ(Cell(0)->maxCellHeight(), uint64_t(kQorGroupGalleryNameHeight) + rows * 50 - 10);
    gallery->selectAndScrollToMatchingItem([](const Value& v) { return v.AsString() == "m9999"; });
    EXPECT_EQ(GridSelection(0), "9999");

    gallery->setContent({});
    Settle();
    EXPECT_EQ(gallery->tableView()->NumberOfRows(), 0u);
    // With no groups even a predicate that accepts everything finds nothing. This call and the
    // next two have no expectation of their own; they only have to return.
    gallery->selectAndScrollToMatchingItem([](const Value&) { return true; });
    gallery->selectDeselect();
    gallery->selectionTimerFunc();

    // Set before the content, so the new group's cell is built with the item of size 0.
    gallery->setItemPrototype(Prototype(0));
    gallery->setContent({QorGroupGallerySectionModel::WithItems("Tiny", Items("t", 3))});
    Settle();
    ASSERT_EQ(gallery->tableView()->NumberOfRows(), 1u);
    // Only the lower limit is checked: the name field must still fit.
    EXPECT_GE(Cell(0)->maxCellHeight(), uint64_t(kQorGroupGalleryNameHeight));

    // Without a prototype the grid shows no item views but still measures.
    auto bare = QorGroupGalleryView::initWithFrame(Foundation::MakeRect(0, 0, 200, 200));
    ASSERT_TRUE(bare->tableView());
    bare->setContent({QorGroupGallerySectionModel::WithItems("None", Items("n", 2))});
    // This gallery is in no window and was not settled, so the row count must be right as soon as
    // the content is set.
    EXPECT_EQ(bare->tableView()->NumberOfRows(), 1u);
}
