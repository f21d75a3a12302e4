/*
 * Checks how a stack view places its views, which ones it detaches when room runs short, and how
 * column widths divide a row. The stack tests mostly use Stack, a 400-point window with a stack of
 * spacing 10; Width resizes it and lays it out, and Frames turns the result into one comparable
 * string. The detached state belongs to the stack, while the delegate is told of changes and may
 * give detached views another parent. The last test works without a stack: it sets width holders
 * and reads the frames of a row's subviews.
 */
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/ColumnWidth.h"
#include "Platform/AppKit/StackView.h"
#include "Platform/Foundation/Log.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class StackViewTest : public Headless::HeadlessTest {};

class Notices : public StackViewDelegate {
public:
    std::vector<std::string> log;
    static std::string Names(const std::vector<std::shared_ptr<View>>& views)
    {
        std::string s;
        for (const auto& v : views)
            s += (s.empty() ? "" : ",") + v->Identifier();
        return s;
    }
    // Names are logged in the order the stack hands them over, so a log line also shows in which
    // order views were detached, not just which ones.
    void WillDetachViews(StackView&, const std::vector<std::shared_ptr<View>>& views) override { log.push_back("detach " + Names(views)); }
    void DidReattachViews(StackView&, const std::vector<std::shared_ptr<View>>& views) override { log.push_back("reattach " + Names(views)); }
};

std::shared_ptr<View> Item(const std::string& id, double width = 40, double height = 20)
{
    auto v = Make<View>(Foundation::MakeRect(0, 0, width, height));
    v->SetIdentifier(id);
    return v;
}

struct Stack {
    std::shared_ptr<Window> window = Make<Window>(Foundation::MakeRect(0, 0, 400, 40));
    std::shared_ptr<StackView> stack = Make<StackView>(Foundation::MakeRect(0, 0, 400, 40));
    std::shared_ptr<Notices> notices = Make<Notices>();
    Stack()
    {
        // Lets the stack follow the window's width, which is how Width puts it under pressure.
        stack->SetAutoresizingMask(kViewWidthSizable);
        stack->SetDelegate(notices);
        stack->SetSpacing(10);
        window->ContentView()->AddSubview(stack);
        window->MakeKeyAndOrderFront();
    }
    void Width(double w)
    {
        window->SetContentSize({w, 40});
        window->DisplayIfNeeded();
    }
    std::string Frames() const
    {
        std::string s;
        // Detached views are skipped because their frames say nothing about the stack's layout.
        // Each entry reads id@x+width, so "b@50+40" is b at x 50, 40 wide.
        for (const auto& v : stack->Views()) {
            if (stack->IsDetached(*v))
                continue;
            const Rect f = v->Frame();
            s += (s.empty() ? "" : " ") + v->Identifier() + "@" + std::to_string(int(f.origin.x)) + "+" + std::to_string(int(f.size.width));
        }
        return s;
    }
    // Each view is a subview of the stack or detached, never both, never neither.
    void ExpectOnePlaceEach() const
    {
        for (const auto& v : stack->Views()) {
            const bool attached = v->Superview() == stack;
            // The two flags must differ: both true would mean a view in two places, both false a
            // view lost.
            EXPECT_NE(attached, stack->IsDetached(*v)) << v->Identifier();
        }
        EXPECT_EQ(stack->Subviews().size() + stack->DetachedViews().size(), stack->Views().size());
    }
};

TEST_F(StackViewTest, GravityAreasDistributionsInsetsAndOrientation)
{
    struct Case {
        const char* name;
        StackViewDistribution distribution;
        EdgeInsets insets;
        std::string expected;
    };
    // With gravity, c is centred at (400 - 80) / 2 = 160 and d ends at 400. Fill shares the 170
    // spare points as 42.5 each, so a and b are 82.5 wide. Edges are rounded, not widths: a runs
    // from 0 to 83, b from 92.5 to 175, that is 93 to 175, hence 83 and 82.
    const std::vector<Case> cases = {
        {"gravity", StackViewDistribution::GravityAreas, {}, "a@0+40 b@50+40 c@160+80 d@360+40"},
        {"gravity inset", StackViewDistribution::GravityAreas, {0, 20, 0, 20}, "a@20+40 b@70+40 c@160+80 d@340+40"},
        {"fill", StackViewDistribution::Fill, {}, "a@0+83 b@93+82 c@185+123 d@318+82"},
        {"equal", StackViewDistribution::FillEqually, {}, "a@0+93 b@103+92 c@205+93 d@308+92"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stack s;
        s.stack->SetDistribution(c.distribution);
        s.stack->SetEdgeInsets(c.insets);
        s.stack->AddView(Item("a"), StackViewGravity::Leading);
        s.stack->AddView(Item("b"), StackViewGravity::Leading);
        s.stack->AddView(Item("c", 80), StackViewGravity::Center);
        s.stack->AddView(Item("d"), StackViewGravity::Trailing);
        s.window->DisplayIfNeeded();
        EXPECT_EQ(s.Frames(), c.expected);
    }
    // A column: leading is the top, views centred across.
    Stack v;
    v.stack->SetOrientation(UserInterfaceLayoutOrientation::Vertical);
    v.stack->SetFrame(Foundation::MakeRect(0, 0, 100, 200));
    auto top = Item("top", 40, 30);
    v.stack->AddView(top);
    v.window->DisplayIfNeeded();
    // Across, (100 - 40) / 2 = 30. Down, the view's origin is its lower edge, so the top place in
    // a column of 200 is 200 - 30 = 170.
    EXPECT_EQ(top->Frame(), Foundation::MakeRect(30, 170, 40, 30));
}

TEST_F(StackViewTest, BadSpacingAndInsetsAreClampedWithALogLine)
{
    struct Case {
        double value, expected;
        bool logs;
    };
    const std::vector<Case> cases = {{8, 8, false}, {0, 0, false}, {-5, 0, true}, {std::nan(""), 0, true}, {1e12, kMaxStackSpacing, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto stack = Make<StackView>();
        std::vector<std::string> logs;
        Foundation::SetLogSinkForTesting([&](const std::string& line) { logs.push_back(line); });
        stack->SetSpacing(c.value);
        stack->SetEdgeInsets({c.value, 0, 0, 0});
        Foundation::SetLogSinkForTesting(nullptr);
        EXPECT_EQ(stack->Spacing(), c.expected);
        EXPECT_EQ(stack->GetEdgeInsets().top, c.expected);
        // Spacing and insets each report the same bad value once, so a bad case gives two lines,
        // one per setter.
        EXPECT_EQ(logs.size(), c.logs ? 2u : 0u);
    }
}

TEST_F(StackViewTest, LowestPrioritiesDetachFirstAndReattachInReverseWithNotices)
{
    struct Case {
        double width;
        std::string detached;
        std::vector<std::string> log;
    };
    // Five buttons of 40 with spacing 10: 240 wide in all.
    const std::vector<Case> cases = {
        {240, "", {}},
        {100, "b,c,e", {"detach e,c,b"}}, // a and d must hold
        {190, "e", {"detach e,c,b", "reattach b,c"}},
        {150, "c,e", {"detach e,c,b", "reattach b,c", "detach c"}},
        {400, "", {"detach e,c,b", "reattach b,c", "detach c", "reattach c,e"}},
    };
    // One stack goes through all widths, so each case starts from the detached set of the one
    // before and the expected log keeps growing. At 100, e goes first with priority 200, then c
    // before b, since the later of two equals goes first: 240, 190, 140, 90. At 190, b and c fit
    // again exactly, but e would need 240.
    Stack s;
    const std::vector<std::pair<std::string, float>> buttons = {
        {"a", kStackViewVisibilityPriorityMustHold}, {"b", 500}, {"c", 500}, {"d", kStackViewVisibilityPriorityMustHold}, {"e", 200}};
    for (const auto& [id, priority] : buttons) {
        auto v = Item(id);
        s.stack->AddView(v);
        s.stack->SetVisibilityPriority(priority, v);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        s.Width(c.width);
        // The detached list comes in view order, "b,c,e", unlike the notice, which follows the
        // order of detaching, "e,c,b".
        EXPECT_EQ(Notices::Names(s.stack->DetachedViews()), c.detached);
        EXPECT_EQ(s.notices->log, c.log);
        s.ExpectOnePlaceEach();
    }
    // A view with an unusable frame takes no room.
    auto odd = Item("odd", std::nan(""), 1e300);
    s.stack->AddView(odd);
    s.window->DisplayIfNeeded();
    // Were the NaN width to enter the sum of lengths, no comparison with the available room would
    // hold, so it has to count as 0.
    EXPECT_EQ(odd->Frame().size.width, 0);
    EXPECT_FALSE(s.stack->IsDetached(*odd));
    s.stack->RemoveView(odd);
    EXPECT_EQ(odd->Superview(), nullptr);
    // Not visible: always detached, whatever the room.
    s.stack->SetVisibilityPriority(kStackViewVisibilityPriorityNotVisible, s.stack->Views()[0]);
    s.window->DisplayIfNeeded();
    EXPECT_EQ(Notices::Names(s.stack->DetachedViews()), "a");
}

// The host shows detached buttons in a panel of its own and gives them back.
class Host : public StackViewDelegate {
public:
    std::shared_ptr<View> overflow = Make<View>(Foundation::MakeRect(0, 0, 200, 200));
    // Adding a view here gives it a new parent while the stack is still detaching it. There is no
    // counterpart for the way back: the stack has to fetch a view from the overflow panel itself.
    void WillDetachViews(StackView&, const std::vector<std::shared_ptr<View>>& views) override
    {
        for (const auto& v : views)
            overflow->AddSubview(v);
    }
};

TEST_F(StackViewTest, ViewsStayInExactlyOnePlaceWhileTheWindowResizes)
{
    Stack s;
    auto host = Make<Host>();
    s.stack->SetDelegate(host);
    for (int i = 0; i < 12; ++i) {
        auto v = Item("v" + std::to_string(i));
        s.stack->AddView(v, StackViewGravity(i % 3));
        // The priorities run from 100 to 507 without repeats, so no two views tie for which goes
        // first.
        s.stack->SetVisibilityPriority(float(100 + (i * 37) % 800), v);
    }
    // Twelve views need 12 * 40 + 11 * 10 = 590 points: all fit at 600, at 580 at least one must
    // go, and at 10 none fits. Ending at 600 lets the test demand that nothing stays detached.
    for (double w : {600.0, 300.0, 120.0, 580.0, 50.0, 333.0, 211.0, 600.0, 10.0, 600.0}) {
        SCOPED_TRACE(w);
        s.Width(w);
        for (const auto& v : s.stack->Views()) {
            const bool inStack = v->Superview() == s.stack, inHost = v->Superview() == host->overflow;
            EXPECT_NE(inStack, inHost) << v->Identifier();
            EXPECT_EQ(inHost, s.stack->IsDetached(*v)) << v->Identifier();
        }
        EXPECT_LE(s.stack->LengthForViews(s.stack->Subviews()), std::max(w, 0.0) + 1e-9);
    }
    EXPECT_TRUE(s.stack->DetachedViews().empty());
    // A view taken away by someone else is no longer the stack's.
    auto gone = s.stack->Views()[0];
    gone->RemoveFromSuperview();
    s.stack->SetNeedsLayout();
    s.window->DisplayIfNeeded();
    EXPECT_EQ(s.stack->Views().size(), 11u);
}

} // namespace

// A work area with two side columns whose widths come from their holders.
TEST_F(StackViewTest, ColumnWidthHoldersSizeTheirColumnsAndTheWorkAreaTakesTheRest)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 600, 300));
    auto row = Make<ColumnRowView>(Foundation::MakeRect(0, 0, 600, 300));
    auto work = Item("work"), panel = Item("panel"), strip = Item("strip");
    for (const auto& v : {work, panel, strip})
        row->AddSubview(v);
    window->ContentView()->AddSubview(row);
    // Only panel and strip get holders; work has none and therefore takes what is left.
    auto panelWidth = Make<WidthHolder>(panel);
    auto stripWidth = Make<WidthHolder>(strip);
    struct Case {
        double panel, strip;
        double expectPanel, expectStrip;
    };
    const Case cases[] = {
        {250, 120, 250, 120},
        {0, 120, 0, 120},           // hidden panel: the work area grows
        {250, 120, 250, 120},       // and back
        {NAN, 120, 0, 120},         // not a number counts as 0
        {-5, 700, 0, 600},          // no column is wider than the row
        {1e9, 0, 600, 0},
    };
    for (const Case& c : cases) {
        panelWidth->SetConstant(c.panel);
        stripWidth->SetConstant(c.strip);
        // Frames are read right after SetConstant with no layout call between, so a holder's
        // change has to take effect at once.
        const double p = panel->Frame().size.width, s = strip->Frame().size.width;
        EXPECT_EQ(s, c.expectStrip) << c.panel << " " << c.strip;
        EXPECT_EQ(p, std::min(c.expectPanel, 600 - s)) << c.panel << " " << c.strip;
        // For 250 and 120 the work area is 230 wide, the panel starts at 230 and the strip at 480,
        // flush with the right edge.
        EXPECT_EQ(work->Frame().size.width, 600 - p - s);
        EXPECT_EQ(strip->Frame().origin.x, 600 - s);
        EXPECT_EQ(panel->Frame().origin.x, 600 - s - p);
        EXPECT_EQ(work->Frame().size.height, 300);
    }
    // A row made smaller keeps the columns and shrinks the work area.
    panelWidth->SetConstant(200);
    stripWidth->SetConstant(100);
    row->SetFrameSize({500, 200});
    // A changed row size, unlike a holder's change, is followed by a layout call here. Then 500 -
    // 200 - 100 leaves 200.
    row->LayoutSubtreeIfNeeded();
    EXPECT_EQ(work->Frame().size.width, 200);
    EXPECT_EQ(panel->Frame().origin.x, 200);
}
