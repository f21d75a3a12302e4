/*
 * Tests the gallery that the viewers are built on: sections and filters, selection, delayed
 * actions, layout and file drops. The fixture shows one-letter items in a real collection view,
 * with a delegate that can refuse items and a host that counts actions. A selection leads to a
 * check for an empty selection after 0.1 s and an action after 0.2 s, so tests stop the clock just
 * before and just after those times. Index paths count the visible sections, and after a change of
 * filter or sections the tests call ReloadData() before they use them.
 */
#include "SkeinhubUI1/Viewers/GalleryController.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <gtest/gtest.h>

#include <set>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexPath;
using Foundation::Value;
using Foundation::ValueArray;

namespace {

// Receives both the selection action and the drop action and records them for the tests.
class Host : public Foundation::Object {
    QOR_OBJECT(Host, Foundation::Object)
public:
    static void Describe(ClassBuilder<Host>& c)
    {
        c.Action("pickerChanged:", &Host::Changed).Action("fileDropped:", &Host::Dropped);
    }
    void Changed(const std::shared_ptr<Object>&) { ++actions; }
    void Dropped(const std::shared_ptr<Object>& sender)
    {
        // The sender of a drop is the gallery, not the drop itself, so the details are fetched
        // from LastFileDropped().
        auto gallery = std::dynamic_pointer_cast<QorGalleryView>(sender);
        ASSERT_TRUE(gallery);
        drops.push_back(gallery->LastFileDropped());
    }
    int actions = 0;
    std::vector<std::shared_ptr<QorGalleryViewFileDropSender>> drops;
};

// A host that never implemented the drop action.
class PlainHost : public Foundation::Object {
    QOR_OBJECT(PlainHost, Foundation::Object)
};

// Refuses the items whose text is in the set. It is asked anew when a selection is made, so a test
// can change the set at any time.
class Veto : public QorGalleryViewDel_gate {
public:
    bool CanBeSelectedInQorGalleryView(QorGalleryView&, const QorGalleryItem& item) override
    {
        return !refused.count(item.AsString());
    }
    std::set<std::string> refused;
};

class GalleryTest : public Headless::HeadlessTest {
protected:
    GalleryTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 400, 300));
        gallery = Make<QorGalleryView>(Foundation::MakeRect(0, 0, 400, 300));
        // The items are bare views; these tests look at positions and selection, not at content.
        gallery->SetClassForItem([] {
            auto item = Make<CollectionViewItem>();
            item->SetView(Make<View>());
            return item;
        });
        gallery->SetSizeForItem({40, 40});
        gallery->AwakeFromLayout();
        window->ContentView()->AddSubview(gallery);
        window->MakeKeyAndOrderFront();
        gallery->SetDelegate(veto);
        gallery->SetTarget(host);
        gallery->SetAction(Foundation::Sel("pickerChanged:"));
        // Five letters in two sections and a third section without items, which is left out unless
        // empty sections are shown.
        gallery->SetSections({QorGallerySectionModel::WithItems("Block", {Value("a"), Value("b"), Value("c")}),
                              QorGallerySectionModel::WithItems("Script", {Value("d"), Value("e")}),
                              QorGallerySectionModel::WithItems("Empty", {})});
        gallery->ReloadData();
    }
    // Pending checks and actions are cancelled while host and gallery still exist.
    ~GalleryTest() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }

    std::shared_ptr<CollectionView> Collection() { return gallery->GetCollectionView(); }
    void ClickItem(uint64_t item, uint64_t section)
    {
        // Paths are given as item, then section: ForItem(1, 0) is "b" and ForItem(0, 1) is "d".
        // The click goes to the middle of the item's frame.
        const Rect f = Collection()->FrameForItemAt(IndexPath::ForItem(item, section));
        harness.ClickAt(Collection(), {f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2});
    }
    // What the gallery reports as selected, with "-" for no item. This may be a fallback, while
    // Selection() gives what is really selected in the collection view.
    std::string Selected() { return gallery->SelectedItem().GetKind() == Value::Kind::String ? gallery->SelectedItem().AsString() : "-"; }
    IndexPathSet Selection() { return Collection()->SelectionIndexPaths(); }

    std::shared_ptr<Window> window;
    std::shared_ptr<QorGalleryView> gallery;
    // Initialised before the constructor body runs, which passes host and veto to the gallery.
    std::shared_ptr<Host> host = Make<Host>();
    std::shared_ptr<Veto> veto = std::make_shared<Veto>();
};

TEST_F(GalleryTest, VisibleSectionsHaveHeadersWithTheirNamesAndEmptyOnesDisappear)
{
    ASSERT_TRUE(Collection());
    // Empty has no items, so two of the three sections are left.
    EXPECT_EQ(Collection()->NumberOfSections(), 2u);
    EXPECT_EQ(Collection()->NumberOfItemsInSection(0), 3u);
    EXPECT_EQ(Collection()->NumberOfItemsInSection(1), 2u);
    EXPECT_EQ(Collection()->FrameForHeaderInSection(1).size.height, kQorGalleryHeaderHeight);
    auto& controller = *gallery->Vgc();
    auto header = controller.HeaderViewForSection(*Collection(), 1);
    ASSERT_TRUE(header);
    auto field = std::dynamic_pointer_cast<Control>(header->ViewWithTag(kQorGallerySectionNameTag));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->StringValue(), "Script");

    gallery->SetShowEmptySections(true);
    gallery->ReloadData();
    EXPECT_EQ(Collection()->NumberOfSections(), 3u);
    // A filter that hides the first section: index paths count the visible ones.
    gallery->SetShowEmptySections(false);
    gallery->SetFilterPredicate(Foundation::Predicate::WithBlock([](const Value& v) { return v.AsString() >= "d"; }));
    gallery->ReloadData();
    // The predicate keeps "d" and "e". Block is now empty and vanishes, so Script moves to section
    // 0 and "e" is at item 1 of it.
    EXPECT_EQ(Collection()->NumberOfSections(), 1u);
    EXPECT_EQ(gallery->ItemAt(IndexPath::ForItem(1, 0)), Value("e"));

    gallery->SetHasSectionHeaders(false);
    // Without headers both the height and the view must go; a height alone would leave a gap.
    EXPECT_EQ(controller.ReferenceSizeForHeaderInSection(0).height, 0);
    EXPECT_EQ(controller.HeaderViewForSection(*Collection(), 0), nullptr);
}

TEST_F(GalleryTest, SelectedItemsFallBackWhenTheSelectionIsEmpty)
{
    // The hidden item is "a" (filtered out); "b" and "c" are refused in some cases.
    struct Case {
        const char* lastGood;
        std::set<std::string> refused;
        bool filterOutA;
        const char* expected;
    } cases[] = {
        {"c", {}, false, "c"},                       // the last good item, still acceptable
        {"c", {"c"}, false, "a"},                    // refused now: the first acceptable visible
        {nullptr, {"a", "b"}, false, "c"},           // no last good: the first acceptable
        {nullptr, {"b", "c", "d", "e"}, true, "a"},  // only a hidden one is acceptable
        {nullptr, {"a", "b", "c", "d", "e"}, false, "-"},
    };
    // The fallback is tried in steps: the last good item if it is accepted, then the first
    // accepted visible item, then a hidden one. With "c" refused the answer is "a"; with "a"
    // filtered out and the rest refused it is still "a", and with all refused there is none.
    for (const Case& c : cases) {
        veto->refused = c.refused;
        gallery->SetLastGoodSelectedItem(c.lastGood ? Value(c.lastGood) : Value());
        gallery->SetFilterPredicate(c.filterOutA ? Foundation::Predicate::WithBlock([](const Value& v) { return v.AsString() != "a"; })
                                                 : nullptr);
        gallery->ReloadData();
        Collection()->SetSelectionIndexPaths({});
        EXPECT_EQ(Selected(), c.expected) << (c.lastGood ? c.lastGood : "none");
        EXPECT_TRUE(Selection().empty()); // answering changes nothing
    }
}

TEST_F(GalleryTest, TheEmptySelectionGuardReselectsAfterATenthOfASecond)
{
    // Unlike the fallback answer, the guard really changes the selection, so an item has to be
    // visible to qualify. With "b" filtered out it takes "a"; with the whole of Block refused it
    // goes on to "d", the first item of section 1.
    struct Case {
        const char* lastGood;
        std::set<std::string> refused;
        bool filterOutB;
        std::optional<IndexPath> expected;
    } cases[] = {
        {"b", {}, false, IndexPath::ForItem(1, 0)},          // the last good item again
        {"b", {}, true, IndexPath::ForItem(0, 0)},           // gone from view: the first selectable
        {nullptr, {"a", "b", "c"}, false, IndexPath::ForItem(0, 1)}, // refused ones are passed over
        {nullptr, {"a", "b", "c", "d", "e"}, false, std::nullopt},   // nothing qualifies: stays empty
    };
    for (const Case& c : cases) {
        veto->refused = c.refused;
        gallery->SetLastGoodSelectedItem(c.lastGood ? Value(c.lastGood) : Value());
        gallery->SetFilterPredicate(c.filterOutB ? Foundation::Predicate::WithBlock([](const Value& v) { return v.AsString() != "b"; })
                                                 : nullptr);
        gallery->ReloadData();
        Collection()->SetSelectionIndexPaths({});
        // Clearing the selection in code starts no check here, so the test schedules one itself.
        gallery->Vgc()->ScheduleCheckSelectionIsNotZero();
        harness.Advance(0.09);
        EXPECT_TRUE(Selection().empty());
        // 0.09 + 0.02 = 0.11 s, just past the tenth of a second.
        harness.Advance(0.02);
        if (c.expected)
            EXPECT_EQ(Selection(), IndexPathSet{*c.expected}) << (c.lastGood ? c.lastGood : "none");
        else
            EXPECT_TRUE(Selection().empty());
    }
    EXPECT_EQ(host->actions, 0); // the guard sends no action
}

TEST_F(GalleryTest, ABurstOfUserSelectionsGivesOneCheckAndOneActionLater)
{
    // Other timers may already be running, so the test compares with this count and not with zero.
    const std::size_t timersBefore = Foundation::RunLoop::Main().TimerCount();
    ClickItem(0, 0);
    harness.Advance(0.05);
    ClickItem(2, 0);
    harness.Advance(0.05);
    ClickItem(1, 1);
    // One check and one action pending, whatever the number of clicks.
    EXPECT_EQ(Foundation::RunLoop::Main().TimerCount(), timersBefore + 2);
    EXPECT_EQ(Selected(), "e");
    EXPECT_EQ(gallery->LastGoodSelectedItem(), Value("e"));
    // The clicks were 0.05 s apart, and a new click restarts the wait. Counted from the last one,
    // nothing has been sent after 0.19 s and one action after 0.21 s.
    harness.Advance(0.19);
    EXPECT_EQ(host->actions, 0);
    harness.Advance(0.02);
    EXPECT_EQ(host->actions, 1);
    // A full second more shows that the earlier clicks left no action behind.
    harness.Advance(1);
    EXPECT_EQ(host->actions, 1);

    // A refused item leaves the selection as it was.
    veto->refused = {"a"};
    ClickItem(0, 0);
    harness.Advance(1);
    EXPECT_EQ(Selected(), "e");
    EXPECT_EQ(host->actions, 1);
}

TEST_F(GalleryTest, ProgrammaticSelectionSendsOnceAndSelectAndScrollSendsNothing)
{
    // Three selections in a row end with "d" selected and are reported by a single action 0.2 s
    // later.
    gallery->SetSelectedItemNow(Value("d"), true);
    gallery->SetSelectedItemNow(Value("c"), true);
    gallery->SetSelectedItemNow(Value("d"), true);
    EXPECT_EQ(Selection(), IndexPathSet{IndexPath::ForItem(0, 1)});
    harness.Advance(0.19);
    EXPECT_EQ(host->actions, 0);
    harness.Advance(0.02);
    EXPECT_EQ(host->actions, 1);

    // An item that does not show changes nothing.
    gallery->SetSelectedItemNow(Value("zz"), true);
    harness.Advance(1);
    EXPECT_EQ(Selected(), "d");
    EXPECT_EQ(host->actions, 1);

    gallery->SelectAndScrollToMatchingItem([](const QorGalleryItem& v) { return v.AsString() == "b"; });
    EXPECT_EQ(Selected(), "b");
    // The counter is back at zero once the call has returned.
    EXPECT_EQ(gallery->SelectionAndScrollCounter(), 0u);
    harness.Advance(1);
    EXPECT_EQ(host->actions, 1);

    // Equal items in two sections: both selected, the later one the last good.
    gallery->SetSections({QorGallerySectionModel::WithItems("One", {Value("x"), Value("y")}),
                          QorGallerySectionModel::WithItems("Two", {Value("y")})});
    gallery->ReloadData();
    // Both items called "y" can be selected together only with multiple selection allowed.
    Collection()->SetAllowsMultipleSelection(true);
    gallery->SetSelectedItemNow(Value("y"), false);
    EXPECT_EQ(Selection(), (IndexPathSet{IndexPath::ForItem(1, 0), IndexPath::ForItem(0, 1)}));
}

TEST_F(GalleryTest, TheSelectionRestorerSelectsTheSameItemsAfterAFilterChange)
{
    gallery->SetSelectedItemNow(Value("d"), true);
    // Lets the action for "d" go out first, so that the count below stays fixed unless the
    // restorer sends one.
    harness.Advance(1);
    const int actions = host->actions;
    // Taken before the filter changes, because it remembers what is selected now. It is run after
    // the reload, when the items have their new places.
    auto restore = gallery->SelectionRestorer();
    gallery->SetFilterPredicate(Foundation::Predicate::WithBlock([](const Value& v) { return v.AsString() != "a"; }));
    gallery->ReloadData();
    Collection()->SetSelectionIndexPaths({});
    restore();
    // With "a" filtered out Block still has items, so Script stays section 1 and "d" keeps its
    // path.
    EXPECT_EQ(Selection(), IndexPathSet{IndexPath::ForItem(0, 1)});
    harness.Advance(1);
    EXPECT_EQ(host->actions, actions);
}

TEST_F(GalleryTest, PendingChecksAndActionsEndWhenTheGalleryLeavesItsWindow)
{
    std::weak_ptr<QorGalleryController> controller = gallery->Vgc();
    std::weak_ptr<QorGalleryView> weakGallery = gallery;
    ClickItem(1, 0);
    gallery->SetSelectedItemNow(Value("c"), true);
    // Both a click and a selection in code are pending here. After the removal and the reset the
    // test holds no strong reference, so the gallery and its controller can expire only if no
    // timer keeps them alive.
    gallery->RemoveFromSuperview();
    gallery.reset();
    harness.Advance(1);
    EXPECT_EQ(host->actions, 0);
    EXPECT_TRUE(weakGallery.expired());
    EXPECT_TRUE(controller.expired());
}

TEST_F(GalleryTest, PendingActionsEndWhenTheWindowCloses)
{
    ClickItem(1, 0);
    // Here the gallery lives on, so it is the closing window that must end the pending action.
    window->Close();
    harness.Advance(1);
    EXPECT_EQ(host->actions, 0);
}

TEST(QorCVLeftFlowLayout, LeftPackingAndGridSnapping)
{
    QorCVLeftFlowLayout layout;
    layout.settings.minimumInteritemSpacing = 10;
    using A = QorCVLeftFlowLayout::Attributes;
    // With a spacing of 10 the row is packed from its first item: 5 + 40 + 10 = 55, then 55 + 60 +
    // 10 = 125. A difference of 0.005 in height still counts as the same row, while y = 50 starts
    // a new one.
    const std::vector<A> row{{IndexPath::ForItem(0, 0), false, Foundation::MakeRect(5, 0, 40, 40)},
                             {IndexPath::ForItem(1, 0), false, Foundation::MakeRect(70, 0, 60, 40)},
                             {IndexPath::ForItem(2, 0), false, Foundation::MakeRect(150, 0.005, 40, 40)},
                             {IndexPath::ForItem(3, 0), false, Foundation::MakeRect(20, 50, 40, 40)}};
    const auto packed = layout.LayoutAttributesForElements(row);
    ASSERT_EQ(packed.size(), 4u);
    EXPECT_EQ(packed[0].frame.origin.x, 5);
    EXPECT_EQ(packed[1].frame.origin.x, 55);
    EXPECT_EQ(packed[2].frame.origin.x, 125);
    EXPECT_EQ(packed[3].frame.origin.x, 20); // a new row starts where it was
    // A single item is not packed, since its neighbours are not known; it keeps its 70.
    EXPECT_EQ(layout.LayoutAttributesForItem(row[1]).frame.origin.x, 70);
    EXPECT_TRUE(layout.LayoutAttributesForElements({}).empty());

    layout.forceSimpleLeftAlignmentLogic = true;
    // The simple logic snaps down to a grid of width plus spacing. The step is 40 + 10 = 50, and
    // 130 holds two whole steps, which gives 100.
    EXPECT_EQ(layout.LayoutAttributesForItem({IndexPath::ForItem(0, 0), false, Foundation::MakeRect(130, 0, 40, 40)}).frame.origin.x, 100);
    // This item is 60 wide, so its step is 70 and it already lies on the grid; it is no longer
    // packed to 55.
    EXPECT_EQ(layout.LayoutAttributesForElements(row)[1].frame.origin.x, 70);

    layout.settings.minimumLineSpacing = 33;
    const QorCVLeftFlowLayout copy = layout.Copy();
    EXPECT_TRUE(copy.forceSimpleLeftAlignmentLogic);
    // The copy takes over the alignment flag but not the flow settings, so the 33 is not carried
    // along and the default is back.
    EXPECT_EQ(copy.settings.minimumLineSpacing, FlowLayout{}.minimumLineSpacing);
}

TEST_F(GalleryTest, FlowLayoutAdjustmentsDoNotAccumulate)
{
    gallery->AdjustFlowLayout([](QorCVLeftFlowLayout& l) { l.settings.minimumInteritemSpacing = 2; });
    gallery->AdjustFlowLayout([](QorCVLeftFlowLayout& l) { l.settings.minimumLineSpacing = 3; });
    // The second adjustment starts from a fresh layout, so the item spacing of 2 is gone and just
    // the line spacing of 3 remains. The item size set on the gallery is applied again; a caller
    // must make all other changes in one call.
    EXPECT_EQ(Collection()->CollectionViewLayout().minimumInteritemSpacing, FlowLayout{}.minimumInteritemSpacing);
    EXPECT_EQ(Collection()->CollectionViewLayout().minimumLineSpacing, 3);
    EXPECT_EQ(Collection()->CollectionViewLayout().itemSize.width, 40);
}

std::shared_ptr<Pasteboard> DragPasteboard(const std::vector<std::string>& urls)
{
    // A pasteboard of its own for the caller, who has to release it with ReleaseGlobally() when
    // done.
    auto pasteboard = Pasteboard::WithUniqueName();
    std::vector<Foundation::Url> list;
    for (const std::string& u : urls)
        list.push_back(*Foundation::Url::UrlWithString(u));
    pasteboard->ClearContents();
    if (!list.empty())
        pasteboard->WriteItems([&] {
            std::vector<std::shared_ptr<PasteboardItem>> items;
            for (const auto& url : list) {
                auto item = Make<PasteboardItem>();
                // One item per URL, typed by its kind, so that web links and files can be mixed in
                // a test.
                item->SetString(url.AbsoluteString(), url.IsFileUrl() ? kPasteboardTypeFileURL : kURLPboardType);
                items.push_back(item);
            }
            return items;
        }());
    return pasteboard;
}

TEST(QorGalleryController, OnlyExactlyOneFileGivesADropPath)
{
    // One file gives its path with the percent codes decoded: %20 becomes a blank. Two entries
    // give nothing even if just one of them is a file, and neither does a name whose bytes are not
    // UTF-8.
    struct Case {
        std::vector<std::string> urls;
        std::optional<std::string> path;
    } cases[] = {
        {{}, std::nullopt},
        {{"file:///tmp/one.pes"}, "/tmp/one.pes"},
        {{"file:///tmp/with%20blank.pes"}, "/tmp/with blank.pes"},
        {{"file:///tmp/one.pes", "file:///tmp/two.pes"}, std::nullopt},
        {{"https://example.org/one.pes"}, std::nullopt},
        {{"file:///tmp/one.pes", "https://example.org/two.pes"}, std::nullopt},
        {{"file:///tmp/bad%FFname.pes"}, std::nullopt}, // not UTF-8
    };
    for (const Case& c : cases) {
        auto pasteboard = DragPasteboard(c.urls);
        EXPECT_EQ(QorGalleryController::ExtractOnePathFromPasteboard(*pasteboard), c.path)
            << (c.urls.empty() ? "none" : c.urls.front());
        pasteboard->ReleaseGlobally();
    }
}

TEST_F(GalleryTest, AFileDroppedOnTheGalleryReachesItsTarget)
{
    // Not enabled: refused.
    EXPECT_EQ(harness.DragFiles({"/tmp/one.pes"}, Collection()), unsigned(kDragOperationNone));
    gallery->EnableFileDropWithTarget(host, Foundation::Sel("fileDropped:"));
    EXPECT_EQ(harness.DragFiles({"/tmp/one.pes"}, Collection()), unsigned(kDragOperationCopy));
    ASSERT_EQ(host->drops.size(), 1u);
    EXPECT_EQ(host->drops[0]->fullFilePathDropped, "/tmp/one.pes");
    // The record points to the gallery weakly, so keeping a drop does not keep the gallery alive.
    EXPECT_EQ(host->drops[0]->vgv.lock(), gallery);
    // Two parts, item and section.
    EXPECT_EQ(host->drops[0]->pathOfItemForDrop.Length(), 2u);
    EXPECT_EQ(gallery->LastFileDropped(), host->drops[0]);
    // Two files are refused while dragging, and no drop is recorded for them.
    EXPECT_EQ(harness.DragFiles({"/tmp/one.pes", "/tmp/two.pes"}, Collection()), unsigned(kDragOperationNone));
    EXPECT_EQ(host->drops.size(), 1u);
}

TEST_F(GalleryTest, ATargetWithoutTheDropActionRefusesUntilItHasGone)
{
    auto plain = Make<PlainHost>();
    gallery->EnableFileDropWithTarget(plain, Foundation::Sel("fileDropped:"));
    EXPECT_TRUE(gallery->Vgc()->DropTargetRefusesAction());
    EXPECT_EQ(harness.DragFiles({"/tmp/one.pes"}, Collection()), unsigned(kDragOperationNone));
    // The gallery does not own its drop target. Once the target has gone, there is none left that
    // could refuse the action.
    plain.reset();
    EXPECT_FALSE(gallery->Vgc()->DropTargetRefusesAction());
}

TEST_F(GalleryTest, DropsBeyondTheLastItemOrInAnEmptySectionAreReportedOnAnItemOfIt)
{
    // Needed for the third case: a hidden section has no place where a file could be dropped.
    gallery->SetShowEmptySections(true);
    gallery->SetSections({QorGallerySectionModel::WithItems("Block", {Value("a"), Value("b")}),
                          QorGallerySectionModel::WithItems("Empty", {})});
    gallery->ReloadData();
    gallery->EnableFileDropWithTarget(host, Foundation::Sel("fileDropped:"));
    struct Case {
        Point at; // in the collection view
        IndexPath reported;
    } cases[] = {{{300, 30}, IndexPath::ForItem(1, 0)}, // past the last item of the row
                 {{10, 30}, IndexPath::ForItem(0, 0)},
                 {{10, 280}, IndexPath::ForItem(0, 1)}}; // below everything: the empty section
    // The point (300, 30) lies right of the two 40 wide items and is reported as the last of them.
    // The point in the empty section is reported as item 0 of section 1, although no such item
    // exists, so a receiver must not use the path to fetch an item unchecked.
    for (const Case& c : cases) {
        auto contents = std::make_shared<Headless::MimeData>();
        contents->Set(kMimeUriList, FormatUriList({Foundation::Url::FileUrlWithPath("/tmp/one.pes")}));
        auto session = DraggingSession::BeginForeign(contents, kDragOperationCopy);
        // A null view means window coordinates, which the dragging session expects.
        const Point p = Collection()->ConvertPointToView(c.at, nullptr);
        // The move comes first, as in a real drag: it settles the operation and the place that the
        // drop then uses.
        EXPECT_EQ(session->MovedTo(window, p), unsigned(kDragOperationCopy));
        EXPECT_EQ(session->Drop(), unsigned(kDragOperationCopy));
        // Lets the drop action reach the host before its record is read.
        harness.RunUntilIdle();
        ASSERT_FALSE(host->drops.empty());
        EXPECT_EQ(host->drops.back()->pathOfItemForDrop, c.reported) << c.at.x << "," << c.at.y;
    }
}

TEST(LibraryLayouts, TheGalleryLayoutsAreTheLibrarys)
{
    // Registers the layouts first, so that their names can be found and loaded below.
    RegisterQorUIViewersLayouts();
    const auto& names = QorUIFrameworkLayoutNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "QorGalleryController"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "QorGallerySectionView"), names.end());
    EXPECT_NO_THROW(LoadQorUIFrameworkLayout("QorGallerySectionView", nullptr));
}

} // namespace
