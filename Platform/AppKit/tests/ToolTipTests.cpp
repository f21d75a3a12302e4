/*
 * Checks when tool tips appear, what they say and when they go, by moving a simulated mouse and
 * advancing a simulated clock. The case arrays are scripts, not independent rows: each entry acts
 * on the mouse position, clock and tip that the entry before it left, so their order matters. The
 * visible tip is reached through free functions, so the fixtures hide it when they are destroyed.
 * The last test needs neither mouse nor clock and checks how a segmented control adds up its
 * fitted width.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Graphics/Image.h"

#include <cmath>
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/ToolTip.h"
#include "Platform/AppKit/tests/TableTestSupport.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class ToolTipTest : public Headless::HeadlessTest, public QorTest::ThreadTableScene {
protected:
    // This body runs before the scene's own members are destroyed, so a tip left open by a test
    // goes while its views still exist.
    ~ToolTipTest() override { HideToolTip(); }
};

TEST_F(ToolTipTest, ShowsAfterTheMouseRestsAndFollowsTheHideRules)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    // The delay here is one second of rest: 0.9 s shows nothing and the next 0.1 s completes it. A
    // move inside the button keeps the tip, while a move to another row hides it and starts a new
    // wait, so 0.5 s on the next row is still empty and another 0.5 s shows its text. The key and
    // mouse entries expect an open tip to close.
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
        // An expected empty text means that no tip window exists at all, not that an empty one is
        // showing.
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
    // This is the text of row 0, where the mouse rests, so the window must be exactly as large as
    // the view asks for that text.
    const Size size = ToolTipView::SizeForText("Thread Navy 1042");
    EXPECT_EQ(tip->Frame().size, size);
    // The theme's box: a border, the base inside, the text.
    EXPECT_NE(harness.RecordingText(*tip).find("fill-rect 1 1 97 18"), std::string::npos);
    // Only the start of the drawing command is matched, so this fixes where the text begins and
    // leaves its content and style open.
    EXPECT_NE(harness.RecordingText(*tip).find("text 4 4"), std::string::npos);
}

TEST_F(ToolTipTest, TheDelayIsADefault)
{
    Application::Shared()->SetDefaultsDomain("org.qor.tooltiptest");
    // The default counts milliseconds while the harness advances in seconds, so 250 is met by the
    // 0.25 below. It is set before the mouse enters the button, so the wait begins with it in
    // place.
    Application::Shared()->Defaults()->SetObject(kInitialToolTipDelayKey, Value(250));
    harness.MoveMouseTo(button, {5, 5});
    harness.Advance(0.25);
    EXPECT_EQ(VisibleToolTip(), "Opens the hoop list");
    Application::Shared()->SetDefaultsDomain("");
}

} // namespace

namespace {

class SegmentToolTipTest : public Headless::HeadlessTest {
protected:
    ~SegmentToolTipTest() override { HideToolTip(); }
};

TEST_F(SegmentToolTipTest, EachSegmentShowsItsOwnTipAndKeepsItWhenTheControlIsResized)
{
    auto window = Make<Window>(Foundation::MakeRect(100, 100, 300, 100));
    auto content = Make<View>(Foundation::MakeRect(0, 0, 300, 100));
    auto segments = Make<SegmentedControl>(Foundation::MakeRect(10, 10, 90, 24));
    segments->SetSegmentCount(3);
    segments->SetToolTip(0, "Design");
    segments->SetToolTip(2, "Create");
    content->AddSubview(segments);
    window->SetContentView(content);
    window->MakeKeyAndOrderFront();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    // Three segments share 90 points, so x 15, 45 and 75 are their middles. At 180 points each is
    // 60 wide: x 45 now falls in the first segment, and x 150, outside the old control, is the
    // middle of the third. The last two entries visit the first segment before the third, so the
    // tip has to be looked up again instead of staying from the previous entry.
    const Case cases[] = {
        {"first segment", [&] { harness.MoveMouseTo(segments, {15, 12}); harness.Advance(1); }, "Design"},
        {"the one without a tip", [&] { harness.MoveMouseTo(segments, {45, 12}); harness.Advance(1); }, ""},
        {"third", [&] { harness.MoveMouseTo(segments, {75, 12}); harness.Advance(1); }, "Create"},
        {"wider: the third moved", [&] { segments->SetFrameSize({180, 24}); harness.MoveMouseTo(segments, {45, 12}); harness.Advance(1); harness.MoveMouseTo(segments, {150, 12}); harness.Advance(1); }, "Create"},
        {"tip removed", [&] { segments->SetToolTip(2, ""); harness.MoveMouseTo(segments, {15, 12}); harness.Advance(1); harness.MoveMouseTo(segments, {150, 12}); harness.Advance(1); }, ""},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(VisibleToolTip(), c.expected) << c.name;
    }
    EXPECT_EQ(segments->ToolTipForSegment(0), "Design");
    // An index past the three segments gives an empty text instead of failing.
    EXPECT_EQ(segments->ToolTipForSegment(7), "");
}

TEST(SegmentWidths, FixedWidthsAreReadBackAndTheFittedWidthCoversEveryContent)
{
    auto segments = Make<SegmentedControl>(Foundation::MakeRect(5, 7, 10, 24));
    segments->SetSegmentCount(3);
    segments->SetWidth(0, 30);
    segments->SetLabel(1, "Create");
    segments->SetImage(2, std::make_shared<Graphics::Image>(Graphics::SizeF{16, 16}));
    EXPECT_EQ(segments->WidthForSegment(0), 30);
    // Zero stands for no fixed width: the label of segment 1 does not change what is read back. An
    // index out of range, such as 9, reads as zero too.
    EXPECT_EQ(segments->WidthForSegment(1), 0);
    EXPECT_EQ(segments->WidthForSegment(9), 0);
    // The label's part is its measured width rounded up to a whole point, with the inset once on
    // each side.
    const double label = std::ceil(Theme::MeasureText("Create", segments->GetTextStyle()).width) + 2 * Theme::kTextInset;
    // The sum is 30 for the fixed segment, the label's part, and 24 for the image, which is 8 more
    // than its own width of 16.
    EXPECT_DOUBLE_EQ(segments->FittingWidth(), 30 + label + 24);
    segments->SizeToFit();
    // Only the width changes: the origin (5, 7) and the height 24 stay as they were made.
    EXPECT_EQ(segments->Frame(), Foundation::MakeRect(5, 7, 30 + label + 24, 24));
}

} // namespace
