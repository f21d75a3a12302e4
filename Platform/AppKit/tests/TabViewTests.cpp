/*
 * Checks how a tab view changes its selection, whom it asks and tells, and how it stays in step
 * with its pages. A selection by call, click or key goes through the delegate as should, will,
 * did; Recorder writes these into one log, so tests compare the order as well as the result. Tabs
 * builds a window with pages a to d, of which a is selected from the start. Later tests use a
 * controller, where child controllers take the place of items and the selected index can be bound
 * to a model.
 */
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class TabViewTest : public Headless::HeadlessTest {};

// Writes every notice into one log; may refuse identifiers and may act inside notices.
class Recorder : public TabViewDelegate {
public:
    std::vector<std::string> log;
    std::string refuse;
    std::function<void(TabView&, TabViewItem&)> onWill;
    bool ShouldSelectTabViewItem(TabView&, TabViewItem& item) override
    {
        log.push_back("should " + item.Identifier());
        // Logged before the answer, so a refused selection leaves "should" in the log with no
        // "will" or "did" after it.
        return item.Identifier() != refuse;
    }
    void WillSelectTabViewItem(TabView& tv, TabViewItem& item) override
    {
        log.push_back("will " + item.Identifier());
        // Runs after the "will" line is written and before the selection is complete, which lets a
        // test start another change in the middle of this one.
        if (onWill)
            onWill(tv, item);
    }
    void DidSelectTabViewItem(TabView&, TabViewItem& item) override { log.push_back("did " + item.Identifier()); }
    void DidChangeNumberOfTabViewItems(TabView& tv) override { log.push_back("count " + std::to_string(tv.NumberOfTabViewItems())); }
};

std::shared_ptr<TabViewItem> Page(const std::string& id)
{
    auto item = Make<TabViewItem>(id);
    item->SetLabel("Page " + id);
    // Each page gets a view of its own, so that the view shown tells which item is selected.
    item->SetView(Make<View>());
    return item;
}

struct Tabs {
    std::shared_ptr<Window> window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    std::shared_ptr<TabView> tabs = Make<TabView>(Foundation::MakeRect(0, 0, 400, 300));
    std::shared_ptr<Recorder> recorder = Make<Recorder>();
    Tabs()
    {
        window->ContentView()->AddSubview(tabs);
        for (const char* id : {"a", "b", "c", "d"})
            tabs->AddTabViewItem(Page(id));
        // Set after the pages are added, so the count notices and the first selection stay out of
        // the log and each test starts with an empty one.
        tabs->SetDelegate(recorder);
        window->MakeKeyAndOrderFront();
    }
    std::string Selected() const { return tabs->SelectedTabViewItem() ? tabs->SelectedTabViewItem()->Identifier() : ""; }
};

TEST_F(TabViewTest, SelectionByIndexIdentifierItemAndStepsAsksTheDelegate)
{
    struct Case {
        const char* name;
        std::function<void(TabView&)> act;
        std::string refuse, expected;
        std::vector<std::string> log;
    };
    // An empty log is part of the expectation: a bad index, an unknown identifier, a step before
    // the first page or the page already selected must not even ask the delegate. Stepping back
    // from a does not wrap round to d.
    const std::vector<Case> cases = {
        {"index", [](TabView& t) { t.SelectTabViewItemAtIndex(2); }, "", "c", {"should c", "will c", "did c"}},
        {"identifier", [](TabView& t) { t.SelectTabViewItemWithIdentifier("d"); }, "", "d", {"should d", "will d", "did d"}},
        {"item", [](TabView& t) { t.SelectTabViewItem(t.TabViewItemAtIndex(1)); }, "", "b", {"should b", "will b", "did b"}},
        {"next", [](TabView& t) { t.SelectNextTabViewItem(); }, "", "b", {"should b", "will b", "did b"}},
        {"previous at the first", [](TabView& t) { t.SelectPreviousTabViewItem(); }, "", "a", {}},
        {"last", [](TabView& t) { t.SelectLastTabViewItem(); }, "", "d", {"should d", "will d", "did d"}},
        {"refused", [](TabView& t) { t.SelectTabViewItemAtIndex(2); }, "c", "a", {"should c"}},
        {"out of range", [](TabView& t) { t.SelectTabViewItemAtIndex(9); }, "", "a", {}},
        {"negative", [](TabView& t) { t.SelectTabViewItemAtIndex(-1); }, "", "a", {}},
        {"unknown identifier", [](TabView& t) { t.SelectTabViewItemWithIdentifier("zz"); }, "", "a", {}},
        {"the selected one again", [](TabView& t) { t.SelectTabViewItemAtIndex(0); }, "", "a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tabs t;
        t.recorder->refuse = c.refuse;
        c.act(*t.tabs);
        EXPECT_EQ(t.Selected(), c.expected);
        EXPECT_EQ(t.recorder->log, c.log);
        // The page shown is the selected item's, in the content rectangle.
        ASSERT_EQ(t.tabs->Subviews().size(), 1u);
        // The page is the tab view's one subview, so the view of the page shown before must have
        // been taken out, not just covered.
        EXPECT_EQ(t.tabs->Subviews()[0], t.tabs->SelectedTabViewItem()->GetView());
        EXPECT_EQ(t.tabs->Subviews()[0]->Frame(), t.tabs->ContentRect());
    }
}

TEST_F(TabViewTest, TabTypesAndClicksOnTabs)
{
    Tabs t;
    harness.RunUntilIdle();
    const Rect tab = t.tabs->TabRect(2);
    ASSERT_FALSE(Foundation::IsEmpty(tab));
    // Aims at the middle of the third tab as TabRect reports it, so the click also checks that the
    // reported rectangle is where the tab takes clicks.
    harness.ClickAt(t.tabs, {tab.origin.x + tab.size.width / 2, tab.origin.y + tab.size.height / 2});
    harness.RunUntilIdle();
    EXPECT_EQ(t.Selected(), "c");
    // Arrow keys move along the row while it has the focus.
    harness.PressKey(KeyCode::kRightArrow);
    harness.RunUntilIdle();
    EXPECT_EQ(t.Selected(), "d");

    t.tabs->SetTabViewType(TabViewType::NoTabsNoBorder);
    // Types without tabs report an empty rectangle for a tab, and the content takes the freed
    // room.
    EXPECT_TRUE(Foundation::IsEmpty(t.tabs->TabRect(0)));
    EXPECT_EQ(t.tabs->ContentRect(), t.tabs->Bounds());
    t.tabs->SetTabViewType(TabViewType::NoTabsBezelBorder);
    // The border takes one point on each side: 400 - 2 = 398 and 300 - 2 = 298.
    EXPECT_EQ(t.tabs->ContentRect(), Foundation::MakeRect(1, 1, 398, 298));
}

TEST_F(TabViewTest, RemovingTheSelectedItemSelectsItsNeighbourAndTellsTheCount)
{
    Tabs t;
    t.tabs->SelectTabViewItemAtIndex(3);
    t.recorder->log.clear();
    t.tabs->RemoveTabViewItem(t.tabs->TabViewItemAtIndex(3));
    EXPECT_EQ(t.Selected(), "c");
    // The step to c is forced by the removal, so the delegate is neither asked nor told about a
    // selection; it hears only the new count.
    EXPECT_EQ(t.recorder->log, (std::vector<std::string>{"count 3"}));
    t.tabs->InsertTabViewItem(Page("e"), 0);
    EXPECT_EQ(t.tabs->IndexOfTabViewItemWithIdentifier("e"), 0);
    // The selection belongs to the item, not to the index: c moves from index 2 to 3 when e goes
    // in front.
    EXPECT_EQ(t.Selected(), "c");
}

TEST_F(TabViewTest, KeyboardFocusMovesIntoThePageShown)
{
    Tabs t;
    auto first = Make<TextField>(Foundation::MakeRect(10, 10, 100, 22));
    auto second = Make<TextField>(Foundation::MakeRect(10, 10, 100, 22));
    t.tabs->TabViewItemAtIndex(0)->GetView()->AddSubview(first);
    t.tabs->TabViewItemAtIndex(1)->GetView()->AddSubview(second);
    t.tabs->TabViewItemAtIndex(1)->SetInitialFirstResponder(second);
    harness.RunUntilIdle();
    // Focus has to start inside the page about to leave, so that the switch must find it a new
    // place.
    t.window->MakeFirstResponder(first);
    t.tabs->SelectTabViewItemAtIndex(1);
    EXPECT_EQ(t.window->FirstResponder(), second);
    // Without an initial first responder: the page's first key view.
    auto third = Make<TextField>(Foundation::MakeRect(10, 10, 100, 22));
    t.tabs->TabViewItemAtIndex(2)->GetView()->AddSubview(third);
    t.tabs->SelectTabViewItemAtIndex(2);
    // The focus was in the second page's field, which has just left with its page, and this page
    // names no first responder of its own.
    EXPECT_EQ(t.window->FirstResponder(), third);
}

TEST_F(TabViewTest, ASelectionBegunInsideANoticeWaitsUntilTheChangeHasFinished)
{
    Tabs t;
    // The inner call returns without effect and runs after "did b". If it ran at once, "should d"
    // would come between "will b" and "did b". The test for b keeps the notice for d from asking
    // for d again.
    t.recorder->onWill = [&](TabView& tv, TabViewItem& item) {
        if (item.Identifier() == "b")
            tv.SelectTabViewItemAtIndex(3);
    };
    t.tabs->SelectTabViewItemAtIndex(1);
    EXPECT_EQ(t.recorder->log, (std::vector<std::string>{"should b", "will b", "did b", "should d", "will d", "did d"}));
    EXPECT_EQ(t.Selected(), "d");

    // A popover shown from a tab notice waits as well.
    auto anchor = Make<View>(Foundation::MakeRect(10, 10, 40, 20));
    t.window->ContentView()->AddSubview(anchor);
    auto vc = Make<ViewController>();
    vc->SetView(Make<View>(Foundation::MakeRect(0, 0, 100, 60)));
    auto popover = Make<Popover>();
    popover->SetContentViewController(vc);
    // Starts as true so that the check below also fails if the notice is never sent.
    bool shownDuringNotice = true;
    t.recorder->onWill = [&](TabView&, TabViewItem&) {
        popover->ShowRelativeToRect({}, anchor, RectEdge::MaxY);
        shownDuringNotice = popover->IsShown();
    };
    t.recorder->log.clear();
    // The popover is requested inside this call but shows only once the change has finished, which
    // is before the call returns.
    t.tabs->SelectTabViewItemAtIndex(0);
    EXPECT_FALSE(shownDuringNotice);
    EXPECT_TRUE(popover->IsShown());
    popover->Close();
}

// Two pages with fields; the controller's children are the pages' controllers.
class PageController : public ViewController {
public:
    void LoadView() override { SetView(Make<View>(Foundation::MakeRect(0, 0, 300, 200))); }
};

std::shared_ptr<PageController> MakePage(const std::string& title)
{
    auto page = Make<PageController>();
    page->SetTitle(title);
    return page;
}

TEST_F(TabViewTest, ControllerChildrenAreTheItemsAndTheIndexIsBindable)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    auto controller = Make<TabViewController>();
    window->ContentView()->AddSubview(controller->GetView());
    std::vector<std::shared_ptr<PageController>> pages;
    for (const char* title : {"General", "Hoop", "Threads"}) {
        pages.push_back(MakePage(title));
        controller->AddChildViewController(pages.back());
    }
    // Inserted in front of the selected General page, so its index moves from 0 to 1 while the
    // same page stays selected.
    controller->InsertChildViewController(MakePage("First"), 0);
    ASSERT_EQ(controller->ChildViewControllers().size(), 4u);
    EXPECT_EQ(controller->ChildViewControllers()[0]->Title(), "First");
    EXPECT_EQ(controller->GetTabView()->TabViewItemAtIndex(0)->Label(), "First");
    EXPECT_EQ(controller->SelectedTabViewItemIndex(), 1); // the first added stays selected

    auto model = Make<Foundation::DictionaryObject>();
    model->SetValueForKey(Value(int64_t(0)), "page");
    // Binding copies the model's value at once: the controller goes from 1 to 0 without a further
    // change to the model.
    Bind(controller, "selectedTabViewItemIndex", model, "page");
    EXPECT_EQ(controller->SelectedTabViewItemIndex(), 0);
    model->SetValueForKey(Value(int64_t(2)), "page");
    EXPECT_EQ(controller->SelectedTabViewItemIndex(), 2);
    // A choice in the view reaches the model.
    controller->GetTabView()->SelectTabViewItemAtIndex(3);
    EXPECT_EQ(model->ValueForKey("page").AsInteger(), 3);
    int notices = 0;
    auto token = Foundation::Observe(controller, "selectedTabViewItemIndex", 0, [&](const Foundation::ObservedChange&) { ++notices; });
    // The binding is still in place and carries the new index to the model. The count of one shows
    // that this does not come back as a second change, and that observing sent no notice at the
    // start.
    controller->SetSelectedTabViewItemIndex(1);
    EXPECT_EQ(notices, 1);
    Unbind(controller, "selectedTabViewItemIndex");
}

TEST_F(TabViewTest, APageWhoseViewControllerGoesWhileShownLeavesQuietly)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    auto controller = Make<TabViewController>();
    window->ContentView()->AddSubview(controller->GetView());
    window->MakeKeyAndOrderFront();
    auto one = MakePage("One");
    auto two = MakePage("Two");
    controller->AddChildViewController(one);
    controller->AddChildViewController(two);
    auto recorder = Make<Recorder>();
    harness.RunUntilIdle();
    EXPECT_EQ(controller->SelectedTabViewItemIndex(), 0);
    // Taken away from its parent while its page shows: the page goes at the next layout.
    one->RemoveFromParentViewController();
    harness.RunUntilIdle();
    ASSERT_EQ(controller->GetTabView()->NumberOfTabViewItems(), 1u);
    EXPECT_EQ(controller->GetTabView()->SelectedTabViewItem()->GetViewController(), two);
    EXPECT_EQ(controller->GetTabView()->Subviews().at(0), two->GetView());

    // A bare tab view: the item's controller is kept by its owner and goes.
    Tabs t;
    auto vc = MakePage("Gone");
    auto item = TabViewItem::WithViewController(vc);
    item->SetIdentifier("gone");
    t.tabs->AddTabViewItem(item);
    t.tabs->SelectTabViewItem(item);
    harness.RunUntilIdle();
    t.recorder->log.clear();
    // Drops the test's only reference. The item must not keep the controller alive, or the page
    // would stay.
    vc.reset();
    harness.RunUntilIdle();
    EXPECT_EQ(t.tabs->NumberOfTabViewItems(), 4u);
    // The lost page was the fifth, at index 4, so the selection falls back to d at index 3.
    EXPECT_EQ(t.Selected(), "d");
    // Unlike RemoveTabViewItem, which sends a count, this removal sends no notice at all.
    EXPECT_TRUE(t.recorder->log.empty());
}

} // namespace
