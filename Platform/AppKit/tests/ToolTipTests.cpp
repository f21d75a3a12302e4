#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/AppKit/tests/TableTestSupport.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class ToolTipTest : public Headless::HeadlessTest, public QorTest::ThreadTableScene {
protected:
    ~ToolTipTest() override { HideToolTip(); }
};

TEST_F(ToolTipTest, ShowsAfterTheMouseRestsAndFollowsTheHideRules)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    const Case cases[] = {
        {"rests 0.9 s", [&] { harness.MoveMouseTo(button, {5, 5}); harness.Advance(0.9); }, ""},
        {"then 0.1 s more", [&] { harness.Advance(0.1); }, "Opens the hoop list"},
        {"moves inside", [&] { harness.MoveMouseTo(button, {30, 10}); harness.Advance(0.2); }, "Opens the hoop list"},
        {"mouse down", [&] { harness.Click(button); harness.Advance(2); }, ""},
        {"a row", [&] { harness.MoveMouseTo(table, RowPoint(1)); harness.Advance(1.0); }, "Thread Amber 1137"},
        {"next row", [&] { harness.MoveMouseTo(table, RowPoint(2)); harness.Advance(0.5); }, ""},
        {"rests there", [&] { harness.Advance(0.5); }, "Thread Moss 1290"},
        {"a key", [&] { harness.PressKey(KeyCode::kDownArrow); }, ""},
        {"leaves the rows", [&] { harness.MoveMouseTo(table, RowPoint(0)); harness.Advance(1); harness.MoveMouseTo(table, {20, 130}); }, ""},
        {"removed rect", [&] { RemoveToolTip(*table, tags[0]); harness.MoveMouseTo(table, RowPoint(0)); harness.Advance(3); }, ""},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(VisibleToolTip(), c.expected) << c.name;
        EXPECT_EQ(ToolTipWindow() != nullptr, !c.expected.empty()) << c.name;
    }
}

TEST_F(ToolTipTest, IsAFloatingBorderlessWindowThatNeverBecomesKey)
{
    harness.MoveMouseTo(table, RowPoint(0));
    harness.Advance(1.0);
    auto tip = ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->StyleMask(), unsigned(kBorderlessWindowMask));
    EXPECT_EQ(tip->Level(), kToolTipWindowLevel);
    EXPECT_FALSE(tip->IsKeyWindow());
    EXPECT_TRUE(window->IsKeyWindow());
    const Size size = ToolTipView::SizeForText("Thread Navy 1042");
    EXPECT_EQ(tip->Frame().size, size);
    // The theme's box: a border, the base inside, the text.
    EXPECT_NE(harness.RecordingText(*tip).find("fill-rect 1 1 97 18"), std::string::npos);
    EXPECT_NE(harness.RecordingText(*tip).find("text 4 4"), std::string::npos);
}

TEST_F(ToolTipTest, TheDelayIsADefault)
{
    Application::Shared()->SetDefaultsDomain("org.qor.tooltiptest");
    Application::Shared()->Defaults()->SetObject(kInitialToolTipDelayKey, Value(250));
    harness.MoveMouseTo(button, {5, 5});
    harness.Advance(0.25);
    EXPECT_EQ(VisibleToolTip(), "Opens the hoop list");
    Application::Shared()->SetDefaultsDomain("");
}

} // namespace
