/*
 * Checks how a split view shares its length between panes and dividers. Five tests build a Split,
 * which puts a split view with a limiting delegate into a 600 by 300 window and lays it out once;
 * they then move a divider, drag, resize or restart, and compare pane widths. Changes of divider
 * style or window size are followed by DisplayIfNeeded before widths are read, while a divider's
 * position is read straight after it is set. The last test drives the same limits through a
 * controller and its items.
 */
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/SplitView.h"
#include "Platform/Foundation/Log.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class SplitViewTest : public Headless::HeadlessTest {};

// Limits for divider 0 and which panes may collapse.
class Limits : public SplitViewDelegate {
public:
    double min = 0, max = 1e9;
    bool collapse = false;
    int resized = 0;
    // Dividers other than 0 get the proposal back unchanged. The limit can only tighten: with min
    // 100 a proposed 0 becomes 100, while a proposed 120 stays 120.
    double ConstrainMinCoordinate(SplitView&, double proposed, std::size_t d) override { return d == 0 ? std::max(proposed, min) : proposed; }
    double ConstrainMaxCoordinate(SplitView&, double proposed, std::size_t d) override { return d == 0 ? std::min(proposed, max) : proposed; }
    bool CanCollapseSubview(SplitView& sv, View& pane) override { return collapse && sv.Subviews().front().get() == &pane; }
    bool ShouldCollapseSubviewForDoubleClickOnDivider(SplitView&, View&, std::size_t) override { return true; }
    void DidResizeSubviews(SplitView&) override { ++resized; }
};

struct Split {
    std::shared_ptr<Window> window = Make<Window>(Foundation::MakeRect(0, 0, 600, 300));
    std::shared_ptr<SplitView> split = Make<SplitView>(Foundation::MakeRect(0, 0, 600, 300));
    std::vector<std::shared_ptr<View>> panes;
    std::shared_ptr<Limits> limits = Make<Limits>();
    explicit Split(std::size_t count = 3, bool vertical = true)
    {
        split->SetVertical(vertical);
        split->SetDelegate(limits);
        // Ties the split view to the window's content size; without this the priorities test could
        // resize the window and leave the panes as they were.
        split->SetAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
        for (std::size_t i = 0; i < count; ++i) {
            panes.push_back(Make<View>(Foundation::MakeRect(0, 0, 100, 100)));
            split->AddArrangedSubview(panes.back());
        }
        window->ContentView()->AddSubview(split);
        window->MakeKeyAndOrderFront();
        window->DisplayIfNeeded();
    }
    // A collapsed pane counts as 0 whatever width its frame still holds, so sums and comparisons
    // need no separate check for collapse.
    std::vector<double> Widths() const
    {
        std::vector<double> w;
        for (const auto& p : panes)
            w.push_back(split->IsSubviewCollapsed(*p) ? 0 : p->Frame().size.width);
        return w;
    }
};

TEST_F(SplitViewTest, PanesFillTheRoomBesideTheirDividers)
{
    Split s;
    // 600 less two thick dividers, shared by the equal panes.
    EXPECT_EQ(s.Widths(), (std::vector<double>{194, 194, 194}));
    EXPECT_EQ(s.split->DividerRect(0), Foundation::MakeRect(194, 0, 9, 300));
    EXPECT_EQ(s.panes[1]->Frame().origin.x, 203);
    s.split->SetDividerStyle(SplitViewDividerStyle::Thin);
    s.window->DisplayIfNeeded();
    EXPECT_EQ(s.split->DividerThickness(), 1);
    // Two thin dividers leave 598 points, which three panes cannot share in equal whole points, so
    // the sum is checked and not each width.
    EXPECT_EQ(s.Widths()[0] + s.Widths()[1] + s.Widths()[2] + 2, 600);

    // Horizontal dividers: the first pane on top, across the whole width.
    Split h(2, false);
    // 300 less one divider of 9 leaves 291; the first pane gets the odd point, 146 against 145.
    EXPECT_EQ(h.panes[0]->Frame(), Foundation::MakeRect(0, 0, 600, 146));
    // A frame origin of y 0 does not tell top from bottom. The pane's own y 146 landing on window
    // y 300, the top edge, does.
    EXPECT_EQ(h.panes[0]->ConvertPointToView({0, 146}, nullptr).y, 300);
}

TEST_F(SplitViewTest, PositionsAreClampedToTheLimitsAndUnusableOnesChangeNothing)
{
    struct Case {
        double position, min, max, expected;
        bool logs;
    };
    const double nan = std::nan("");
    // The first two panes share 388 points, so 5000 stops at 388, where the second has no width
    // left. The finite 1e300 is handled like NaN: the divider stays at 194 and is not clamped to
    // 388. Position 0 is a valid place and logs nothing.
    const std::vector<Case> cases = {
        {150, 0, 1e9, 150, false}, {50, 100, 300, 100, true},  {350, 100, 300, 300, true}, {-20, 0, 1e9, 0, true},
        {5000, 0, 1e9, 388, true}, {nan, 0, 1e9, 194, true},   {1e300, 0, 1e9, 194, true}, {0, 0, 1e9, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Split s;
        s.limits->min = c.min;
        s.limits->max = c.max;
        std::vector<std::string> logs;
        Foundation::SetLogSinkForTesting([&](const std::string& line) { logs.push_back(line); });
        s.split->SetPositionOfDividerAtIndex(c.position, 0);
        // The sink holds a reference to this iteration's logs vector, so it is taken out before
        // the vector is destroyed.
        Foundation::SetLogSinkForTesting(nullptr);
        EXPECT_EQ(s.split->PositionOfDividerAtIndex(0), c.expected);
        EXPECT_EQ(!logs.empty(), c.logs);
        // The pane after the divider gives or takes what the first one changes.
        EXPECT_EQ(s.Widths()[0] + s.Widths()[1], 388);
        EXPECT_EQ(s.Widths()[2], 194);
    }
}

TEST_F(SplitViewTest, HoldingPrioritiesDecideWhichPanesTakeAResize)
{
    struct Case {
        const char* name;
        std::vector<float> priorities;
        double width;
        std::vector<double> expected;
    };
    // The panes share the width less 18. At 700 the extra 100 goes to the 250 pane: 194 + 100 =
    // 294. At 300 the panes must lose 300: the 250 pane gives all its 194, the 500 pane the other
    // 106, leaving 88, and the 750 pane keeps 194.
    const std::vector<Case> cases = {
        {"lowest grows", {750, 250, 750}, 700, {194, 294, 194}},
        {"lowest shrinks", {750, 250, 750}, 500, {194, 94, 194}},
        {"equal share by size", {250, 250, 250}, 750, {244, 244, 244}},
        {"lowest gives all, then the next", {500, 250, 750}, 300, {88, 0, 194}},
        {"two lowest share", {250, 750, 250}, 800, {294, 194, 294}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Split s;
        for (std::size_t i = 0; i < c.priorities.size(); ++i)
            s.split->SetHoldingPriorityForSubviewAtIndex(c.priorities[i], i);
        s.window->SetContentSize({c.width, 300});
        s.window->DisplayIfNeeded();
        EXPECT_EQ(s.Widths(), c.expected);
    }
}

TEST_F(SplitViewTest, DividersAreDraggedAndCollapseWhereTheDelegateAllows)
{
    Split s;
    s.limits->min = 80;
    // The grab at 198 is 4 points into the divider at 194. That offset is kept, so a drop at 120
    // puts the divider at 116.
    harness.Drag(s.split, {198, 150}, {120, 150});
    EXPECT_EQ(s.split->PositionOfDividerAtIndex(0), 116);
    // Past half the minimum without collapsing: held at the minimum.
    harness.Drag(s.split, {120, 150}, {10, 150});
    EXPECT_EQ(s.split->PositionOfDividerAtIndex(0), 80);
    EXPECT_FALSE(s.split->IsSubviewCollapsed(*s.panes[0]));
    s.limits->collapse = true;
    // The drop at 10 asks for position 6, as in the drag before. Only the delegate's answer has
    // changed, so now the pane folds away and is not held at 80.
    harness.Drag(s.split, {84, 150}, {10, 150});
    EXPECT_TRUE(s.split->IsSubviewCollapsed(*s.panes[0]));
    EXPECT_TRUE(s.panes[0]->IsHidden());
    EXPECT_EQ(s.split->PositionOfDividerAtIndex(0), 0);
    // A double-click on the divider expands it to its former size.
    harness.ClickAt(s.split, {4, 150}, 2);
    EXPECT_FALSE(s.split->IsSubviewCollapsed(*s.panes[0]));
    EXPECT_EQ(s.Widths()[0], 80);
    harness.ClickAt(s.split, {84, 150}, 2);
    EXPECT_TRUE(s.split->IsSubviewCollapsed(*s.panes[0]));
    EXPECT_GT(s.limits->resized, 0);
}

TEST_F(SplitViewTest, AutosavedPositionsComeBackAfterARestart)
{
    Application::Shared()->SetDefaultsDomain("com.skeinhub.splittests");
    {
        Split s;
        s.split->SetAutosaveName("Editor");
        s.window->DisplayIfNeeded();
        s.split->SetPositionOfDividerAtIndex(250, 0);
        s.split->SetSubviewCollapsed(s.panes[2], true);
        // Writes the defaults out before the restart. The block then ends, so the first window and
        // its panes are gone by the time the application restarts.
        Application::Shared()->Defaults()->Synchronize();
    }
    harness.RestartApplication();
    Application::Shared()->SetDefaultsDomain("com.skeinhub.splittests");
    Split s;
    s.split->SetAutosaveName("Editor");
    s.window->DisplayIfNeeded();
    EXPECT_EQ(s.split->PositionOfDividerAtIndex(0), 250);
    EXPECT_TRUE(s.split->IsSubviewCollapsed(*s.panes[2]));
    // Saved for another number of panes: the panes stay as laid out.
    Split other(2);
    other.split->SetAutosaveName("Editor");
    other.window->DisplayIfNeeded();
    // 600 less one divider of 9 is 591, shared as 296 and 295: a fresh layout with no trace of the
    // stored 250.
    EXPECT_EQ(other.Widths(), (std::vector<double>{296, 295}));
    // A corrupt entry is left alone.
    Application::Shared()->Defaults()->SetObject("SplitViewFrames Broken", Value(std::string("x")));
    Split broken;
    broken.split->SetAutosaveName("Broken");
    broken.window->DisplayIfNeeded();
    EXPECT_EQ(broken.Widths(), (std::vector<double>{194, 194, 194}));
}

class Pane : public ViewController {
public:
    void LoadView() override { SetView(Make<View>(Foundation::MakeRect(0, 0, 100, 100))); }
};

TEST_F(SplitViewTest, ControllerItemsGiveLimitsCollapseAndLeaveWhenTheirControllerGoes)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 600, 300));
    auto controller = Make<SplitViewController>();
    auto view = controller->GetView();
    view->SetFrame(Foundation::MakeRect(0, 0, 600, 300));
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    std::vector<std::shared_ptr<SplitViewItem>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(SplitViewItem::WithViewController(Make<Pane>()));
        controller->AddSplitViewItem(items.back());
    }
    items[0]->SetMinimumThickness(150);
    items[0]->SetCanCollapse(true);
    items[1]->SetMaximumThickness(200);
    harness.RunUntilIdle();
    auto split = controller->GetSplitView();
    // The first pane keeps 150, the second may not grow past 200: the divider stops at 188.
    split->SetPositionOfDividerAtIndex(20, 0);
    // The first two panes share 388. With the second capped at 200 the first needs at least 188,
    // which is stricter than its own minimum of 150.
    EXPECT_EQ(split->PositionOfDividerAtIndex(0), 188);
    EXPECT_EQ(items[1]->GetViewController()->GetView()->Frame().size.width, 200);
    split->SetPositionOfDividerAtIndex(20, 1);
    // The second pane starts at 188 + 9 = 197 and has no minimum, so the divider stops there with
    // that pane at width 0.
    EXPECT_EQ(split->PositionOfDividerAtIndex(1), 197);
    items[0]->SetCollapsed(true);
    EXPECT_TRUE(items[0]->IsCollapsed());
    items[0]->SetCollapsed(false);
    EXPECT_FALSE(items[0]->IsCollapsed());
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& line) { logs.push_back(line); });
    items[2]->SetMinimumThickness(std::nan(""));
    Foundation::SetLogSinkForTesting(nullptr);
    EXPECT_EQ(items[2]->MinimumThickness(), 0);
    EXPECT_EQ(logs.size(), 1u);

    // Nobody removes the item by hand: it has to go because its controller left the parent.
    // Running to idle gives the split view time to drop the pane too.
    items[1]->GetViewController()->RemoveFromParentViewController();
    harness.RunUntilIdle();
    EXPECT_EQ(controller->SplitViewItems().size(), 2u);
    EXPECT_EQ(split->NumberOfPanes(), 2u);
}

} // namespace
