// The tool window as a person uses it: narrowed until two tools leave, offered in a
// transient popover that a click outside closes, an assistant page refused, a divider
// dragged whose place comes back after a restart.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/UIDemo/ToolWindow.h"

#include <cstdlib>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class ToolWindowScenario : public Headless::HeadlessTest {
protected:
    std::shared_ptr<Demo::ToolWindow> Open()
    {
        Application::Shared()->SetDefaultsDomain("com.skeinhub.toolwindowtests");
        auto t = Demo::MakeToolWindow();
        t->window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        return t;
    }
    static std::string Names(const std::vector<std::shared_ptr<View>>& views)
    {
        std::string s;
        for (const auto& v : views)
            s += (s.empty() ? "" : ",") + v->Identifier();
        return s;
    }
};

TEST_F(ToolWindowScenario, NarrowToolsGoToATransientPopoverPagesAreRefusedAndPanesComeBack)
{
    auto t = Open();
    EXPECT_TRUE(t->tools->DetachedViews().empty());
    EXPECT_TRUE(t->more->IsHidden());

    // Narrower: the two least important tools leave the row, in one notice.
    t->window->SetContentSize({480, 360});
    harness.RunUntilIdle();
    EXPECT_EQ(Names(t->tools->DetachedViews()), "Grid,Hoop");
    EXPECT_EQ(t->notices, (std::vector<std::string>{"detach Hoop,Grid"}));
    EXPECT_FALSE(t->more->IsHidden());

    harness.Click(t->more);
    harness.RunUntilIdle();
    ASSERT_TRUE(t->overflow->IsShown());
    EXPECT_EQ(t->overflow->ActualEdge(), RectEdge::MinY);
    auto grid = t->tools->DetachedViews()[0];
    EXPECT_EQ(grid->GetWindow(), t->overflow->GetWindow());
    // The popover's picture: a frame whose arrow points up at the button.
    const std::string png = harness.ConfigFolder() + "/overflow.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*t->overflow->GetWindow(), png));
    if (const char* keep = std::getenv("QOR_KEEP_SNAPSHOTS")) {
        harness.WriteSnapshotPng(*t->overflow->GetWindow(), std::string(keep) + "/overflow.png");
        harness.WriteSnapshotPng(*t->window, std::string(keep) + "/tools.png");
    }

    // A click outside closes it.
    harness.Click(t->split);
    harness.RunUntilIdle();
    EXPECT_FALSE(t->overflow->IsShown());

    // The assistant refuses its locked page and shows the next.
    const Rect locked = t->assistant->TabRect(1), finish = t->assistant->TabRect(2);
    harness.ClickAt(t->assistant, {locked.origin.x + 4, locked.origin.y + 4});
    EXPECT_EQ(t->assistant->SelectedTabViewItem()->Identifier(), "general");
    harness.ClickAt(t->assistant, {finish.origin.x + 4, finish.origin.y + 4});
    EXPECT_EQ(t->assistant->SelectedTabViewItem()->Identifier(), "finish");

    // Wider again: the tools come back from the popover to the row, each in one place.
    t->window->SetContentSize({600, 360});
    harness.RunUntilIdle();
    EXPECT_TRUE(t->tools->DetachedViews().empty());
    EXPECT_EQ(grid->Superview(), t->tools);
    EXPECT_EQ(t->notices.back(), "reattach Grid,Hoop");
    EXPECT_TRUE(t->more->IsHidden());

    // The first divider dragged to 200 is there again after a restart.
    const Rect divider = t->split->DividerRect(0);
    const double y = divider.origin.y + divider.size.height / 2;
    harness.Drag(t->split, {divider.origin.x + 4, y}, {204, y});
    EXPECT_EQ(t->split->PositionOfDividerAtIndex(0), 200);
    Application::Shared()->Defaults()->Synchronize();
    t->window->Close();
    t.reset();
    harness.RestartApplication();
    auto again = Open();
    EXPECT_EQ(again->split->PositionOfDividerAtIndex(0), 200);
}

} // namespace
