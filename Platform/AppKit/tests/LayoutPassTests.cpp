/*
 * Checks the layout pass a window runs before it draws. Views that log their names as they are
 * laid out show that a parent comes before its child and that the pass clears their marks. A view
 * that keeps marking itself again shows that the pass gives up after a fixed number of rounds and
 * logs it once.
 */
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/Log.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class Laid : public View {
    QOR_OBJECT(Laid, View)
public:
    Laid(std::string n, std::vector<std::string>& log) : View(Foundation::MakeRect(0, 0, 50, 50)), name(std::move(n)), order(log) {}
    void Layout() override
    {
        order.push_back(name);
        if (again-- > 0)
            SetNeedsLayout();
    }
    std::string name;
    // A reference to the test's own list, which is declared before the views and so outlives them.
    std::vector<std::string>& order;
    int again = 0;
};

class LayoutPass : public Headless::HeadlessTest {};

TEST_F(LayoutPass, RunsParentsFirstBeforeDrawingAndIsBounded)
{
    std::vector<std::string> order, logs;
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 200, 200));
    auto parent = Make<Laid>("parent", order);
    auto child = Make<Laid>("child", order);
    parent->AddSubview(child);
    window->ContentView()->AddSubview(parent);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    order.clear();
    // The child is marked first, so the parent-first order can't come from the order of the calls.
    child->SetNeedsLayout();
    parent->SetNeedsLayout();
    EXPECT_TRUE(child->NeedsLayout());
    harness.RunUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
    EXPECT_FALSE(child->NeedsLayout());

    // A layout that keeps asking runs 8 times in one pass, with a log line.
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    order.clear();
    child->again = 100;
    child->SetNeedsLayout();
    window->DisplayIfNeeded();
    // The sink holds a reference to the local log list and must be removed before that goes away.
    Foundation::SetLogSinkForTesting(nullptr);
    EXPECT_EQ(order.size(), 8u);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("layout"), std::string::npos);
    // About 92 requests are left over from the 100; clearing them lets later layouts settle.
    child->again = 0;
}

} // namespace
