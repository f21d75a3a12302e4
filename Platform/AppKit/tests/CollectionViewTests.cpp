/*
 * Checks a collection view in a headless window: where the flow layout puts items and headers,
 * which item lies under a point, how clicks and arrow keys change the selection, and how items
 * come and go while scrolling. The fixture puts the view inside a scroll view and gives it one
 * object as both data source and delegate. Tests steer that object through its public fields and
 * read back what it recorded. New counts or a new item factory take effect through a reload, and
 * new delegate sizes through setting the layout again. The last test uses no data source and feeds
 * a second view through bindings to an array controller.
 */
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Foundation/Log.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexPath;
using Foundation::IndexSet;
using Foundation::MakeRect;

namespace {

class Thumb : public CollectionViewItem {
    QOR_OBJECT(Thumb, CollectionViewItem)
};

// Factory for both ways of supplying items: registered under an identifier in the fixture, and set
// as the item prototype in the binding test. The item gets its view here, so the collection view
// has something to place in the cell.
std::shared_ptr<CollectionViewItem> MakeThumb()
{
    auto item = Make<Thumb>();
    item->SetView(Make<View>());
    return item;
}

// Plays data source and delegate at once. It answers from the public fields, which a test may
// change between steps, and records the calls that the tests look at later.
class Sections : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    explicit Sections(std::vector<uint64_t> counts) : counts(std::move(counts)) {}
    uint64_t NumberOfSections(CollectionView&) override { return counts.size(); }
    // No range check: the section must be below what NumberOfSections returned, so shrinking
    // counts needs a reload before the view asks again.
    uint64_t NumberOfItemsInSection(CollectionView&, uint64_t s) override { return counts[s]; }
    std::shared_ptr<CollectionViewItem> ItemForRepresentedObjectAt(CollectionView& view, const IndexPath& p) override
    {
        // Counts requests for items, not items alive; a test that compares it must first set it
        // back to 0, because the fixture's own reload has already raised it.
        ++made;
        auto item = view.MakeItemWithIdentifier("thumb", p);
        // The text puts the section first while ForItem takes the item first: ForItem(199, 49) is
        // shown as "49.199".
        item->SetRepresentedObject(Value(std::to_string(p.Section()) + "." + std::to_string(p.Item())));
        return item;
    }
    std::shared_ptr<View> HeaderViewForSection(CollectionView&, uint64_t) override { return Make<View>(); }
    // Sizes repeat by item number and are the same in every section: with three sizes, item 3 gets
    // the first again. The list must not be empty, or the remainder divides by zero. The layout
    // uses this answer just when sizesFromDelegate is set; until then items measure 80 by 60
    // although this returns 50 by 50.
    Size SizeForItemAt(CollectionView&, const IndexPath& p, Size) override { return sizes.at(p.Item() % sizes.size()); }
    IndexPathSet ShouldSelect(CollectionView&, const IndexPathSet& paths) override
    {
        // Answers with the asked paths less the vetoed ones, so a veto on one path leaves the
        // others free to be selected.
        IndexPathSet out;
        for (const IndexPath& p : paths)
            if (!vetoSelect.count(p))
                out.insert(p);
        // Adds a path nobody asked about and that no section has, to see whether the view takes
        // the answer on trust or keeps to its own question.
        if (answerOutside)
            out.insert(IndexPath::ForItem(99, 99));
        return out;
    }
    IndexPathSet ShouldDeselect(CollectionView&, const IndexPathSet& paths) override
    {
        IndexPathSet out;
        for (const IndexPath& p : paths)
            if (!vetoDeselect.count(p))
                out.insert(p);
        return out;
    }
    // Keeps the number of paths in each call, one entry per call, not the paths themselves.
    void DidSelect(CollectionView&, const IndexPathSet& p) override { selected.push_back(p.size()); }
    void DidDeselect(CollectionView&, const IndexPathSet& p) override { deselected.push_back(p.size()); }

    std::vector<uint64_t> counts;
    std::vector<Size> sizes{{50, 50}};
    IndexPathSet vetoSelect, vetoDeselect;
    bool answerOutside = false;
    std::vector<std::size_t> selected, deselected;
    uint64_t made = 0;
};

class CollectionTest : public Headless::HeadlessTest {
protected:
    // Builds the whole chain before the reload: the factory is registered before the data source
    // can ask for "thumb", and the view sits in a window that is in front, so clicks and keys can
    // reach it.
    CollectionTest()
    {
        window = Make<Window>(MakeRect(100, 100, 300, 300));
        scroll = Make<ScrollView>(MakeRect(0, 0, 300, 300));
        collection = Make<CollectionView>(MakeRect(0, 0, 300, 300));
        collection->RegisterItem("thumb", MakeThumb);
        scroll->SetDocumentView(collection);
        window->SetContentView(scroll);
        window->MakeKeyAndOrderFront();
        collection->SetDataSource(source);
        collection->SetDelegate(source);
        FlowLayout layout;
        layout.itemSize = {80, 60};
        layout.minimumInteritemSpacing = 10;
        layout.minimumLineSpacing = 5;
        // Top 4, left 20, bottom 6, right 20, as the expected frames show: the first row starts at
        // 30 + 4 = 34, and a section ends 6 below its last row.
        layout.sectionInset = {4, 20, 6, 20};
        // The width of 0 has no effect here, since headers span the view's 300; the height of 30
        // is what moves the rows down.
        layout.headerReferenceSize = {0, 30};
        collection->SetCollectionViewLayout(layout);
        collection->ReloadData();
    }
    // Middle of an item in the collection view's own coordinates, as ClickAt takes them. The path
    // must name an existing item: for others the frame is empty and the result is (0, 0), a point
    // in the first header.
    Point Centre(const IndexPath& p) const
    {
        const Rect f = collection->FrameForItemAt(p);
        return {f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<CollectionView> collection;
    // Four items fill one row and start a second, the empty section tests a header with nothing
    // under it, and the last shows that later sections are pushed down. As a member initializer it
    // is ready before the constructor body hands it to the view.
    std::shared_ptr<Sections> source = std::make_shared<Sections>(std::vector<uint64_t>{4, 0, 2});
};

TEST_F(CollectionTest, FlowLayoutPlacesItemsInRowsUnderHeaders)
{
    // 300 wide less 20 + 20 of insets: three items of 80 and 10 apart to a row.
    struct Case {
        IndexPath path;
        Rect frame;
    };
    // Item 2 starts at 20 + 2 * (80 + 10) = 200, and item 3 wraps to 34 + 60 + 5 = 99. The last
    // three paths name no item, being past the end of a section, in the empty section, or one
    // index long, and give an empty rectangle rather than a failure.
    const Case cases[] = {
        {IndexPath::ForItem(0, 0), MakeRect(20, 34, 80, 60)},  {IndexPath::ForItem(2, 0), MakeRect(200, 34, 80, 60)},
        {IndexPath::ForItem(3, 0), MakeRect(20, 99, 80, 60)},  {IndexPath::ForItem(0, 2), MakeRect(20, 239, 80, 60)},
        {IndexPath::ForItem(4, 0), Rect{}},                     {IndexPath::ForItem(0, 1), Rect{}},
        {IndexPath{7}, Rect{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collection->FrameForItemAt(c.path), c.frame) << c.path.Section() << "." << c.path.Item();
    // Sections stack without gaps. Section 0 ends at 99 + 60 + 6 = 165, and the empty section
    // takes 30 + 4 + 6 = 40, so section 2 starts at 205.
    EXPECT_EQ(collection->FrameForHeaderInSection(0), MakeRect(0, 0, 300, 30));
    EXPECT_EQ(collection->FrameForHeaderInSection(1), MakeRect(0, 165, 300, 30)); // empty section: header and insets
    EXPECT_EQ(collection->FrameForHeaderInSection(2), MakeRect(0, 205, 300, 30));
    // The view grows to its contents: 205 + 30 + 4 + 60 + 6 = 305, just more than the 300 it was
    // made with.
    EXPECT_EQ(collection->Frame().size.height, 305);

    FlowLayout layout = collection->CollectionViewLayout();
    layout.maximumNumberOfColumns = 2;
    layout.sizesFromDelegate = true;
    // Item 1 gets a zero width and a height that is not a number, and item 2 a far too large
    // width; item 3 takes the good first size again.
    source->sizes = {{40, 20}, {0, std::nan("")}, {1e9, 30}};
    std::vector<std::string> logs;
    // The layout is worked out inside the call that sets it, so the sink needs to be in place just
    // around that call. It refers to the local list and must be taken out before the list goes
    // away.
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    collection->SetCollectionViewLayout(layout);
    Foundation::SetLogSinkForTesting(nullptr);
    // Both bad lengths become 1. The item starts at 20 + 40 + 10 = 70 and lies at the top of its
    // row, which is 20 high because of item 0; the next row therefore starts at 34 + 20 + 5 = 59.
    EXPECT_EQ(collection->FrameForItemAt(IndexPath::ForItem(1, 0)), MakeRect(70, 34, 1, 1));
    EXPECT_EQ(collection->FrameForItemAt(IndexPath::ForItem(2, 0)), MakeRect(20, 59, 100'000, 30)); // a row of its own
    EXPECT_EQ(logs.size(), 5u); // each bad length of items 1 (both sections) and 2
}

TEST_F(CollectionTest, HitTestsItems)
{
    struct Case {
        Point p;
        std::optional<IndexPath> path;
    };
    // Frames include their near edges and leave out their far ones: x 20 hits item 0 of section 0,
    // while x 100, which is 20 + 80, falls in the gap. The point (150, 120) is beside item 3,
    // where the second row has no more items, and (10, 10) is in a header.
    const Case cases[] = {
        {{20, 34}, IndexPath::ForItem(0, 0)}, {{99.9, 93.9}, IndexPath::ForItem(0, 0)}, {{100, 50}, std::nullopt},
        {{150, 120}, std::nullopt}, {{25, 100}, IndexPath::ForItem(3, 0)},
        {{30, 240}, IndexPath::ForItem(0, 2)}, {{10, 10}, std::nullopt}, {{std::nan(""), 40}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collection->IndexPathForItemAtPoint(c.p), c.path) << c.p.x << "," << c.p.y;
}

TEST_F(CollectionTest, SelectionUnderFlagsAndVetoes)
{
    // The third path is item 1 of section 2, so the steps also cross from one section to another.
    const IndexPath a = IndexPath::ForItem(0, 0), b = IndexPath::ForItem(1, 0), c = IndexPath::ForItem(1, 2);
    struct Step {
        IndexPath path;
        uint64_t modifiers;
        IndexPathSet expected;
    };
    struct Case {
        const char* name;
        bool multiple, empty;
        IndexPathSet vetoSelect, vetoDeselect;
        std::vector<Step> steps;
    };
    // Every case opens with a plain click on a, which gives the later steps a known start. Shift
    // adds just the clicked item, not the stretch between: {a, b} and c give {a, b, c}. A vetoed
    // select on a plain click leaves the old selection whole, and a vetoed deselect lets a stay
    // beside b even though that click would replace it.
    const Case cases[] = {
        {"single", false, true, {}, {}, {{a, 0, {a}}, {b, 0, {b}}, {b, kCommandKeyMask, {}}, {c, kShiftKeyMask, {c}}}},
        {"no empty", false, false, {}, {}, {{a, 0, {a}}, {a, kCommandKeyMask, {a}}, {IndexPath(), 0, {a}}}},
        {"multiple", true, true, {}, {}, {{a, 0, {a}}, {b, kCommandKeyMask, {a, b}}, {c, kShiftKeyMask, {a, b, c}},
                                          {a, kCommandKeyMask, {b, c}}, {IndexPath(), 0, {}}}},
        {"select vetoed", true, true, {b}, {}, {{a, 0, {a}}, {b, 0, {a}}, {b, kCommandKeyMask, {a}}, {c, kCommandKeyMask, {a, c}}}},
        {"deselect vetoed", true, true, {}, {a}, {{a, 0, {a}}, {b, 0, {a, b}}, {IndexPath(), 0, {a}}}},
    };
    for (const Case& k : cases) {
        collection->SetSelectionIndexPaths({});
        collection->SetAllowsMultipleSelection(k.multiple);
        collection->SetAllowsEmptySelection(k.empty);
        source->vetoSelect = k.vetoSelect;
        source->vetoDeselect = k.vetoDeselect;
        for (const Step& s : k.steps) {
            // An empty path stands for a click on no item: (5, 5) lies in the first header, which
            // reaches down to y 30.
            const Point p = s.path.Length() ? Centre(s.path) : Point{5, 5};
            harness.ClickAt(collection, p, 1, s.modifiers);
            EXPECT_EQ(collection->SelectionIndexPaths(), s.expected) << k.name;
        }
    }
    // The delegate's answer outside what it was asked is ignored.
    source->vetoSelect.clear();
    source->vetoDeselect.clear();
    source->answerOutside = true;
    collection->SetSelectionIndexPaths({});
    harness.ClickAt(collection, Centre(a));
    EXPECT_EQ(collection->SelectionIndexPaths(), (IndexPathSet{a}));
    // The item objects carry the state too, not just the view's set of paths; both items are in
    // sight here, so ItemAt finds them.
    EXPECT_TRUE(collection->ItemAt(a)->IsSelected());
    EXPECT_FALSE(collection->ItemAt(b)->IsSelected());
    EXPECT_FALSE(source->selected.empty());
    EXPECT_FALSE(source->deselected.empty());
}

// A cell's picture covers the cell: a click on it still selects the cell.
TEST_F(CollectionTest, AClickOnACellsPictureSelectsTheCell)
{
    // Registering the same identifier again replaces the plain factory. The picture has the size
    // of the cell and stretches with it, so no point of the cell's own view is left uncovered.
    collection->RegisterItem("thumb", [] {
        auto item = Make<Thumb>();
        auto view = Make<View>(MakeRect(0, 0, 80, 60));
        auto picture = Make<AppKit::ImageView>(MakeRect(0, 0, 80, 60));
        picture->SetAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
        view->AddSubview(picture);
        item->SetView(view);
        return std::shared_ptr<CollectionViewItem>(item);
    });
    // Without this the cells made in the fixture's constructor, which have no picture, would still
    // be on screen.
    collection->ReloadData();
    const IndexPath b = IndexPath::ForItem(1, 0);
    // Proves the setup first: the deepest view under the point must be the picture, otherwise the
    // click below would show nothing new. The null view converts the point to window coordinates.
    ASSERT_TRUE(std::dynamic_pointer_cast<AppKit::ImageView>(window->ContentView()->HitTest(
        collection->ConvertPointToView(Centre(b), nullptr))));
    harness.ClickAt(collection, Centre(b));
    EXPECT_EQ(collection->SelectionIndexPaths(), (IndexPathSet{b}));
}

TEST_F(CollectionTest, ArrowKeysSelectTheNeighbouringItemOfTheSection)
{
    // Section 0: items 0, 1, 2 in the first row, 3 below 0; left and right follow the
    // items' order across rows.
    ASSERT_TRUE(window->MakeFirstResponder(collection));
    struct Step {
        uint16_t key;
        uint64_t item;
    };
    // With nothing selected, the first right arrow picks item 0. Right stops at item 3, the last
    // of the section, and never goes on to section 2. Up from 3 reaches 0 and up from 2 stays,
    // while down from 1 lands on 3 although 3 is not straight below it. The list ends on item 2,
    // where the veto check starts.
    const Step steps[] = {
        {KeyCode::kRightArrow, 0}, {KeyCode::kRightArrow, 1}, {KeyCode::kRightArrow, 2}, {KeyCode::kRightArrow, 3},
        {KeyCode::kRightArrow, 3}, {KeyCode::kUpArrow, 0},    {KeyCode::kDownArrow, 3},  {KeyCode::kDownArrow, 3},
        {KeyCode::kLeftArrow, 2},  {KeyCode::kUpArrow, 2},    {KeyCode::kLeftArrow, 1},  {KeyCode::kDownArrow, 3},
        {KeyCode::kLeftArrow, 2},
    };
    for (const Step& s : steps) {
        harness.PressKey(s.key);
        // Must stop the test on failure, because the next lines read the first element of the set.
        ASSERT_EQ(collection->SelectionIndexPaths().size(), 1u);
        EXPECT_EQ(collection->SelectionIndexPaths().begin()->Section(), 0u);
        EXPECT_EQ(collection->SelectionIndexPaths().begin()->Item(), s.item) << s.key;
    }
    // A vetoed neighbour keeps the selection.
    source->vetoSelect = {IndexPath::ForItem(1, 0)};
    harness.PressKey(KeyCode::kLeftArrow);
    EXPECT_EQ(collection->SelectionIndexPaths(), (IndexPathSet{IndexPath::ForItem(2, 0)}));
    // The veto is lifted as well, so nothing but the selectable flag can be what holds the
    // selection at item 2.
    collection->SetSelectable(false);
    source->vetoSelect.clear();
    harness.PressKey(KeyCode::kLeftArrow);
    EXPECT_EQ(collection->SelectionIndexPaths(), (IndexPathSet{IndexPath::ForItem(2, 0)}));
}

TEST_F(CollectionTest, OnlyItemsThatShowAreMade)
{
    // Ten thousand items, of which the 300 points in sight hold few: rows start at 34, 99, 164,
    // 229 and 294, so at most five rows of three at the top. The limit of 30 leaves some slack.
    source->counts.assign(50, 200);
    source->made = 0;
    collection->ReloadData();
    EXPECT_GT(collection->VisibleItemCount(), 0u);
    EXPECT_LT(collection->VisibleItemCount(), 30u);
    // Equal numbers mean that one reload asks once for each visible item and for no others.
    EXPECT_EQ(source->made, collection->VisibleItemCount());
    const IndexPath last = IndexPath::ForItem(199, 49);
    // Items come into being within the call, since the next line finds the last one without
    // running the event loop.
    collection->ScrollToItems({last}, ScrollPosition::Bottom);
    ASSERT_NE(collection->ItemAt(last), nullptr);
    EXPECT_EQ(collection->ItemAt(last)->RepresentedObject(), Value("49.199"));
    EXPECT_EQ(collection->ItemAt(IndexPath::ForItem(0, 0)), nullptr);
    EXPECT_LT(collection->VisibleItemCount(), 30u);
    // A plain scroll, as the scroller and the wheel make: what comes into sight is made,
    // what leaves it is let go, with no layout pass or reload.
    const IndexPath middle = IndexPath::ForItem(0, 25);
    // Moves the clip view directly, the way a scroller does, so the collection view has to notice
    // the change of its visible part by itself.
    std::dynamic_pointer_cast<ClipView>(collection->Superview())->ScrollToPoint({0, collection->FrameForItemAt(middle).origin.y});
    ASSERT_NE(collection->ItemAt(middle), nullptr);
    EXPECT_EQ(collection->ItemAt(middle)->GetView()->Superview(), collection);
    EXPECT_EQ(collection->ItemAt(last), nullptr);
    const auto shown = collection->IndexPathsForItemsInRect(collection->VisibleRect());
    // Together with the loop below, this shows that the items alive are just those in sight: none
    // missing and none left over.
    EXPECT_EQ(collection->VisibleItemCount(), shown.size());
    for (const IndexPath& p : shown)
        EXPECT_NE(collection->ItemAt(p), nullptr) << p.Section() << "." << p.Item();
    harness.Scroll(collection, 0, -30);
    for (const IndexPath& p : collection->IndexPathsForItemsInRect(collection->VisibleRect()))
        EXPECT_NE(collection->ItemAt(p), nullptr) << p.Section() << "." << p.Item();
}

TEST_F(CollectionTest, ContentArrayFormBindsToAnArrayController)
{
    auto controller = Make<ArrayController>();
    controller->SetContent(Value(ValueArray{Value("a"), Value("b"), Value("c"), Value("d"), Value("e")}));
    // This grid is in no window and has no data source; its items come from the bound content and
    // the prototype.
    auto grid = Make<CollectionView>(MakeRect(0, 0, 300, 300));
    grid->SetItemPrototype(MakeThumb);
    FlowLayout layout;
    layout.itemSize = {40, 40};
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    layout.maximumNumberOfColumns = 2;
    grid->SetCollectionViewLayout(layout);
    Bind(grid, "content", controller, "arrangedObjects");
    Bind(grid, "selectionIndexes", controller, "selectionIndexes");
    // Two columns of 40 without gaps put index 3 in the second row and second column, at (40, 40).
    // Index 5 is one past the five objects and has no frame.
    EXPECT_EQ(grid->FrameForItemAtIndex(3), MakeRect(40, 40, 40, 40));
    EXPECT_EQ(grid->FrameForItemAtIndex(5), Rect{});
    EXPECT_EQ(grid->ItemAt(IndexPath::ForItem(4, 0))->RepresentedObject(), Value("e"));
    EXPECT_EQ(grid->SelectionIndexes()->Indexes(), (std::vector<uint64_t>{0}));
    // Selects as a user's click would, with no modifier keys, and the binding carries the change
    // back to the controller.
    grid->SelectFromUser(IndexPath::ForItem(2, 0), 0);
    EXPECT_EQ(controller->SelectionIndexes().Indexes(), (std::vector<uint64_t>{2}));
    // Just "c" and "e" pass the filter, so index 2 no longer exists. The selected "c" stood at 2
    // and now stands at 0, which the grid learns through both bindings.
    controller->SetFilterPredicate(Foundation::Predicate::WithFormat("SELF IN {'c', 'e'}"));
    EXPECT_EQ(grid->FrameForItemAtIndex(2), Rect{});
    EXPECT_EQ(grid->SelectionIndexes()->Indexes(), (std::vector<uint64_t>{0}));
}

} // namespace
