// Image views, progress indicators and boxes; and a window of every control drawn
// twice the same, the reference a toolkit backend's grab is compared with.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <cstdlib>
#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Gives each test a key window of 360 by 240 points; tests add their own views to it or hang
// sheets on it.
class IndicatorTest : public Headless::HeadlessTest {
protected:
    IndicatorTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 360, 240));
        window->MakeKeyAndOrderFront();
    }
    std::shared_ptr<Window> window;
};

TEST_F(IndicatorTest, ImageViewsScaleAndAlignTheirImage)
{
    auto view = Make<ImageView>(Foundation::MakeRect(0, 0, 100, 50));
    // With no image set there is nothing to place, so the rectangle is empty.
    EXPECT_TRUE(Foundation::IsEmpty(view->ImageRect()));
    struct Case {
        Graphics::SizeF image;
        ImageScaling scaling;
        ImageAlignment alignment;
        Rect expected;
    };
    // The view is 100 by 50. A 200 by 200 image shrinks by the smaller of 0.5 and 0.25 to 50 by
    // 50, centred at x = (100 - 50) / 2 = 25. One of 20 by 10 is not enlarged by
    // ProportionallyDown, but grows five times with UpOrDown. TopRight puts it at y = 50 - 10 =
    // 40, as y runs upwards. An image without width gives an empty rectangle instead of a division
    // by zero.
    const Case cases[] = {
        {{200, 200}, ImageScaling::ProportionallyDown, ImageAlignment::Center, Foundation::MakeRect(25, 0, 50, 50)},
        {{20, 10}, ImageScaling::ProportionallyDown, ImageAlignment::Center, Foundation::MakeRect(40, 20, 20, 10)},
        {{20, 10}, ImageScaling::ProportionallyUpOrDown, ImageAlignment::Center, Foundation::MakeRect(0, 0, 100, 50)},
        {{20, 10}, ImageScaling::None, ImageAlignment::TopRight, Foundation::MakeRect(80, 40, 20, 10)},
        {{20, 10}, ImageScaling::None, ImageAlignment::BottomLeft, Foundation::MakeRect(0, 0, 20, 10)},
        {{20, 10}, ImageScaling::AxesIndependently, ImageAlignment::Left, Foundation::MakeRect(0, 0, 100, 50)},
        {{0, 10}, ImageScaling::ProportionallyDown, ImageAlignment::Center, Rect{}},
    };
    for (const auto& c : cases) {
        view->SetImage(std::make_shared<Graphics::Image>(c.image));
        view->SetImageScaling(c.scaling);
        view->SetImageAlignment(c.alignment);
        EXPECT_EQ(view->ImageRect(), c.expected) << c.image.width << "x" << c.image.height;
    }
}

TEST_F(IndicatorTest, ProgressClampsAndAnimatesOnTheClock)
{
    auto bar = Make<ProgressIndicator>(Foundation::MakeRect(10, 10, 200, 20));
    window->ContentView()->AddSubview(bar);
    bar->SetIndeterminate(false);
    // The value is held between 0 and 100, and a NaN, which compares false with both limits, must
    // end as 0. That last entry also leaves the bar at 0 for the increment below, so 0 + 30 gives
    // 30.
    for (auto [set, expected] : std::initializer_list<std::pair<double, double>>{{50, 50}, {-1, 0}, {250, 100}, {std::nan(""), 0}}) {
        bar->SetDoubleValue(set);
        EXPECT_DOUBLE_EQ(bar->DoubleValue(), expected);
    }
    bar->IncrementBy(30);
    EXPECT_DOUBLE_EQ(bar->DoubleValue(), 30);
    bar->SetIndeterminate(true);
    bar->StartAnimation();
    // Three and a half intervals end midway between two steps, so three steps have run and
    // rounding in the clock can't add or lose one.
    harness.Advance(ProgressIndicator::kAnimationInterval * 3.5);
    EXPECT_EQ(bar->AnimationPhase(), 3);
    const auto moving = harness.RecordingText(*window);
    // One more interval brings the total to 4.5 and the phase to 4; the drawing must change with
    // it.
    harness.Advance(ProgressIndicator::kAnimationInterval);
    EXPECT_NE(harness.RecordingText(*window), moving);
    bar->StopAnimation();
    // A whole second passes after the stop, and the phase must stay where it was.
    harness.Advance(1);
    EXPECT_EQ(bar->AnimationPhase(), 4);
    bar->SetStyle(ProgressStyle::Spinning);
    // The bar is stopped at this point, so hiding it when stopped and showing it again must give
    // two different drawings.
    bar->SetDisplayedWhenStopped(false);
    const auto hidden = harness.RecordingText(*window);
    bar->SetDisplayedWhenStopped(true);
    EXPECT_NE(harness.RecordingText(*window), hidden);
}

TEST_F(IndicatorTest, BoxesHoldTheirContentInsideTheBorderBelowTheTitle)
{
    auto box = Make<Box>(Foundation::MakeRect(10, 10, 200, 120));
    window->ContentView()->AddSubview(box);
    const Rect plain = box->ContentView()->Frame();
    EXPECT_EQ(plain, Foundation::MakeRect(Box::kContentMargin, Box::kContentMargin, 200 - 2 * Box::kContentMargin,
                                          120 - 2 * Box::kContentMargin));
    // A title takes its room from the top. As y runs upwards, the content loses height while its
    // origin stays put.
    box->SetTitle("Hoop");
    const Rect titled = box->ContentView()->Frame();
    EXPECT_LT(titled.size.height, plain.size.height);
    EXPECT_EQ(titled.origin, plain.origin);
    // Without a border the margin goes too, so the content starts at the box's own corner and,
    // after the resize below, takes the full width of 300.
    box->SetBorder(false);
    EXPECT_EQ(box->ContentView()->Frame().origin, (Point{0, 0}));
    box->SetFrameSize(Size{300, 200});
    EXPECT_EQ(box->ContentView()->Frame().size.width, 300);
    auto content = Make<View>();
    // The box becomes the superview of the content it is given.
    box->SetContentView(content);
    EXPECT_EQ(content->Superview(), box);
    // A separator is just a line, so the box hides its content view and need not drop it.
    box->SetBoxType(BoxType::Separator);
    EXPECT_TRUE(content->IsHidden());
}

TEST_F(IndicatorTest, AWindowOfControlsDrawsTheSameEachTimeAndAtTwiceTheScale)
{
    auto content = window->ContentView();
    auto push = Make<Button>(Foundation::MakeRect(10, 200, 100, 22));
    push->SetTitle("Stitch");
    auto check = Make<Button>(Foundation::MakeRect(120, 200, 120, 22), ButtonType::Switch);
    check->SetTitle("Trim");
    check->SetState(kOnState);
    auto radio = Make<Button>(Foundation::MakeRect(250, 200, 100, 22), ButtonType::Radio);
    radio->SetTitle("Satin");
    auto field = Make<TextField>(Foundation::MakeRect(10, 160, 120, 22));
    field->SetStringValue("12.5 mm");
    auto placeholder = Make<TextField>(Foundation::MakeRect(140, 160, 120, 22));
    placeholder->SetPlaceholderString("Name");
    auto slider = Make<Slider>(Foundation::MakeRect(10, 120, 200, 22));
    slider->SetDoubleValue(0.3);
    slider->SetNumberOfTickMarks(5);
    auto stepper = Make<Stepper>(Foundation::MakeRect(220, 120, 15, 22));
    auto bar = Make<ProgressIndicator>(Foundation::MakeRect(10, 90, 200, 20));
    bar->SetIndeterminate(false);
    bar->SetDoubleValue(40);
    auto box = Make<Box>(Foundation::MakeRect(220, 10, 130, 100));
    box->SetTitle("Hoop");
    auto scroll = Make<ScrollView>(Foundation::MakeRect(10, 10, 200, 70));
    scroll->SetHasVerticalScroller(true);
    scroll->SetDocumentView(Make<View>(Foundation::MakeRect(0, 0, 185, 300)));
    // The element type is spelled out because the pointers are of different classes, from which no
    // common type could be deduced.
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{push, check, radio, field, placeholder, slider, stepper, bar, box, scroll})
        content->AddSubview(v);
    // Focus is fixed before the first recording, as the focus ring and the selection are part of
    // the drawing.
    ASSERT_TRUE(window->MakeFirstResponder(field));
    const auto recording = harness.RecordingText(*window);
    // This is a copy of the pixels, so the comparison after the second recording is between two
    // moments, not of the store with itself.
    const auto pixels = window->BackingStore();
    EXPECT_EQ(harness.RecordingText(*window), recording);
    EXPECT_EQ(window->BackingStore(), pixels);
    // Focus shows: the ring and the selection move with the first responder.
    ASSERT_TRUE(window->MakeFirstResponder(push));
    EXPECT_NE(harness.RecordingText(*window), recording);
    const auto path = (std::filesystem::path(harness.ConfigFolder()) / "controls.png").string();
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, path));
    // The outside check of the PNG runs just where the tool is installed; elsewhere the test goes
    // on without it.
    if (QorTest::HaveTool("pngcheck")) {
        EXPECT_EQ(std::system(("pngcheck -q '" + path + "' >/dev/null").c_str()), 0);
    }
    // The pixel size follows the scale: 360 x 2 = 720 and 240 x 2 = 480.
    window->SetBackingScaleFactor(2);
    window->Display();
    EXPECT_EQ(window->BackingWidth(), 720);
    EXPECT_EQ(window->BackingHeight(), 480);
}

TEST_F(IndicatorTest, AlertsAreModelWindowsWithButtonsFromTheRight)
{
    // One alert serves the three rounds below and the suppression check after them, so it must be
    // able to run as a sheet repeatedly.
    auto alert = Make<Alert>();
    alert->SetMessageText("Save the changes to the design?");
    alert->SetInformativeText("Your changes are lost if you do not save them.");
    alert->AddButton("Save");
    alert->AddButton("Cancel");
    alert->AddButton("Don't Save");
    alert->SetShowsSuppressionButton(true);
    auto accessory = Make<View>(Foundation::MakeRect(0, 0, 200, 30));
    alert->SetAccessoryView(accessory);
    struct Case {
        std::function<void(Alert&)> answer; // presses a button of the shown alert
        long code;
    };
    // The third button is clicked directly, Return must press the first button and Escape must
    // press Cancel, the second one.
    const Case cases[] = {
        {[](Alert& a) { a.ButtonForCode(kAlertThirdButtonReturn)->PerformClick(); }, kAlertThirdButtonReturn},
        {[&](Alert&) { harness.PressKey(KeyCode::kReturn, 0, "\r"); }, kAlertFirstButtonReturn},
        {[&](Alert&) { harness.PressKey(KeyCode::kEscape, 0, "\x1b"); }, kAlertSecondButtonReturn},
    };
    for (const auto& c : cases) {
        // Starts at 0 in each round, so a code left from the round before can't pass for this
        // one's.
        long result = 0;
        // The answer is queued before the sheet begins, as the harness calls it while the alert is
        // up.
        harness.AnswerModal([&](ModalRequest& r) {
            c.answer(*r.alert);
            return 0L; // the button already ended the sheet
        });
        alert->BeginSheetModal(window, [&](long code) { result = code; });
        // The completion handler writes to a local variable by reference, so it has to run before
        // the round ends.
        harness.RunUntilIdle();
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(window->AttachedSheet(), nullptr);
    }
    const auto first = alert->ButtonForCode(kAlertFirstButtonReturn), second = alert->ButtonForCode(kAlertSecondButtonReturn),
               third = alert->ButtonForCode(kAlertThirdButtonReturn);
    // The lines below follow these pointers, so a missing button must stop the test here.
    ASSERT_TRUE(first && second && third);
    // A code past the last button added gives null.
    EXPECT_EQ(alert->ButtonForCode(kAlertThirdButtonReturn + 1), nullptr);
    // The first button stands furthest right, so x falls from the first to the third.
    EXPECT_GT(first->Frame().origin.x, second->Frame().origin.x);
    EXPECT_GT(second->Frame().origin.x, third->Frame().origin.x);
    EXPECT_EQ(accessory->GetWindow(), alert->GetWindow());
    // The suppression check box sets the alert's flag.
    auto sheet = alert->GetWindow();
    // This answer ticks the box and leaves the button to the harness: the code it returns ends the
    // sheet, unlike the 0 of the rounds above.
    harness.AnswerModal([&](ModalRequest&) {
        harness.Click(harness.ControlWithTitle(*sheet, "Do not show this message again"));
        return kAlertFirstButtonReturn;
    });
    alert->BeginSheetModal(window, nullptr);
    harness.RunUntilIdle();
    EXPECT_TRUE(alert->SuppressionChecked());
    // Drawn by the theme, the same each time.
    const auto recording = harness.RecordingText(*sheet);
    // Two empty recordings would also be equal, so the text must have something in it for the next
    // check to mean anything.
    EXPECT_FALSE(recording.empty());
    EXPECT_EQ(harness.RecordingText(*sheet), recording);
}

} // namespace
