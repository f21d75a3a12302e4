// The demonstration window driven headless: its bindings, menu rules, sheet, panel,
// timer and zoom, and a checksum pin of its picture.
#include "Platform/AppKit/Accessibility.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/Goldens.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Graphics::Color;

namespace {

// Each test starts with a fresh controller and a window that is shown and idle. Several rely on
// the starting state: a length of 25 in millimetres, an enabled field and a zoom of 1.
class DemoTest : public Headless::HeadlessTest {
protected:
    DemoTest()
    {
        Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
        demo = Demo::MakeDemo();
        demo->ShowWindow();
        window = demo->GetWindow();
        harness.RunUntilIdle();
    }
    // Gives null both when no view has the identifier and when the view is of another type.
    template <class T> std::shared_ptr<T> Get(const std::string& id)
    {
        return std::dynamic_pointer_cast<T>(harness.ViewWithIdentifier(*window, id));
    }
    // Edits as a user would: a click puts the caret in the field, Command-A selects the old text
    // so that typing replaces it, and Return commits. Nothing reaches the model's length in these
    // tests without that last key.
    void TypeIntoLength(const std::string& text)
    {
        harness.Click(Get<TextField>("length"));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
        harness.PressKey(KeyCode::kReturn, 0, "\r");
    }
    std::shared_ptr<Demo::DemoController> demo;
    std::shared_ptr<Window> window;
};


} // namespace

TEST_F(DemoTest, CheckBoxEnablesTheFieldThroughItsBinding)
{
    auto field = Get<TextField>("length");
    auto editable = Get<Button>("editable");
    EXPECT_TRUE(field->IsEnabled());
    // Follows the binding from the box through the model to the field; the second half of the test
    // starts from the model instead.
    harness.Click(editable);
    EXPECT_FALSE(demo->model->FieldEnabled());
    EXPECT_FALSE(field->IsEnabled());
    // The model's change reaches the box and the field.
    demo->model->SetFieldEnabled(true);
    EXPECT_EQ(editable->State(), kOnState);
    EXPECT_TRUE(field->IsEnabled());
}

TEST_F(DemoTest, FieldSliderAndStepperShareOneLengthInEitherUnit)
{
    auto field = Get<TextField>("length");
    auto slider = Get<Slider>("slider");
    auto stepper = Get<Stepper>("stepper");
    TypeIntoLength("40");
    EXPECT_DOUBLE_EQ(demo->model->Length(), 40);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 40);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 40);
    harness.ClickAt(stepper, {10, 21}); // the upper arrow
    // One step of the stepper adds one millimetre, so 40 becomes 41.
    EXPECT_DOUBLE_EQ(demo->model->Length(), 41);

    // Inches from the pop-up: shown through the transformer, typed back in millimetres.
    auto unit = Get<PopUpButton>("unit");
    unit->SelectItemAtIndex(1);
    // Choosing an item from code does not send the action by itself, so it is sent here as a
    // user's choice would.
    unit->SendAction();
    harness.RunUntilIdle();
    // 41 / 25.4 is 1.6142, shown with two decimals. The model still holds 41 millimetres.
    EXPECT_EQ(field->DisplayedText(), "1.61");
    TypeIntoLength("2");
    // 2 inches times 25.4 is 50.8, so the typed text is converted back before it is stored.
    EXPECT_DOUBLE_EQ(demo->model->Length(), 50.8);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 50.8);

    // A refused text keeps the old value and shows the formatter's message.
    harness.AnswerModal(kAlertFirstButtonReturn);
    // 1e999 is too large for a double, so the formatter has to refuse it.
    TypeIntoLength("1e999");
    EXPECT_DOUBLE_EQ(demo->model->Length(), 50.8);
    harness.RunUntilIdle();
    // No answer left over proves that the alert really came up and used the one queued above.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(DemoTest, MenuRulesUndoAndKeyEquivalents)
{
    auto menu = Application::Shared()->MainMenu();
    auto reset = menu->ItemAtPath("View/Reset Zoom");
    // Updating the submenu runs the validation; without it the item would still show its earlier
    // state.
    menu->ItemAtPath("View")->Submenu()->Update();
    EXPECT_FALSE(reset->IsEnabled());
    harness.Magnify(Get<View>("scroll"), 0.5);
    // Magnifying by 0.5 multiplies the zoom by 1 + 0.5, so it goes from 1 to 1.5. Reset Zoom is
    // enabled only once the zoom has left 1.
    EXPECT_DOUBLE_EQ(demo->canvas->Zoom(), 1.5);
    menu->ItemAtPath("View")->Submenu()->Update();
    EXPECT_TRUE(reset->IsEnabled());
    // Goes through the key equivalent and not the item, so the shortcut is tested as well as the
    // action.
    harness.PressKey(29, kCommandKeyMask, "0");
    EXPECT_DOUBLE_EQ(demo->canvas->Zoom(), 1);

    TypeIntoLength("30");
    harness.PressKey(0, kCommandKeyMask, "z");
    // One undo takes back the whole committed edit, from 30 to 25, and not just the last typed
    // digit.
    EXPECT_DOUBLE_EQ(demo->model->Length(), 25);
    menu->ItemAtPath("Edit")->Submenu()->Update(); // validation names the action
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo Length"));
    EXPECT_DOUBLE_EQ(demo->model->Length(), 30);
}

TEST_F(DemoTest, AlertSheetAndOpenPanelAnswer)
{
    // The answer is queued before the click that raises the sheet, since the sheet takes it as
    // soon as it opens.
    harness.AnswerModal(kAlertSecondButtonReturn);
    harness.Click(Get<Button>("alert"));
    harness.RunUntilIdle();
    EXPECT_EQ(demo->lastAlertAnswer, kAlertSecondButtonReturn);
    EXPECT_EQ(demo->statusLabel->StringValue(), "Kept");

    harness.AnswerModal([](ModalRequest& r) {
        r.panel->SetURLs({"/tmp/rose.qh4"});
        return kModalResponseOK;
    });
    harness.Click(Get<Button>("open"));
    EXPECT_EQ(demo->lastOpened, "/tmp/rose.qh4");
}

TEST_F(DemoTest, MarkerMovesOnItsTimerAndTheCanvasShowsACrosshair)
{
    demo->canvas->SetAnimates(true);
    harness.Advance(0.4);
    // Ten ticks in 0.4 seconds, one every 0.04. The count must still be 10 after the same time
    // with the animation off.
    EXPECT_EQ(demo->canvas->Ticks(), 10);
    harness.MoveMouseTo(Get<View>("canvas"), {100, 100});
    EXPECT_EQ(harness.CurrentCursorName(), "Crosshair");
    demo->canvas->SetAnimates(false);
    harness.Advance(0.4);
    EXPECT_EQ(demo->canvas->Ticks(), 10);
}

TEST_F(DemoTest, TheCanvasShowsItsDesignWhereTheWindowOpens)
{
    auto canvas = demo->canvas;
    ASSERT_FALSE(canvas->Design().empty());
    const Rect design = canvas->DesignBounds();
    const Rect visible = canvas->VisibleRect();
    // The intersection equals the design only if the whole design lies inside the visible part.
    EXPECT_TRUE(Foundation::Intersection(visible, design) == design);
    // Thread-coloured pixels across the design, away from the marker in its corner.
    const Rect inWindow = canvas->ConvertRectToView(design, nullptr);
    const int w = window->BackingWidth(), h = int(window->Frame().size.height);
    int threadPixels = 0;
    for (int y = int(inWindow.origin.y); y < int(inWindow.MaxY()); ++y)
        for (int x = int(inWindow.origin.x); x < int(inWindow.MaxX()); ++x) {
            // Window coordinates run upwards while the store begins with the top row, so y = 0 is
            // read from row h - 1. The height comes from the frame in points, which fits the
            // store's rows at a backing scale of 1.
            const uint32_t px = window->BackingStore()[size_t(h - 1 - y) * size_t(w) + size_t(x)];
            // Looks for a strong red with little green and blue. The starting thread colour
            // #D93340 passes, as D9 is above B0 and both 33 and 40 are below 80.
            if (((px >> 16) & 0xFF) > 0xB0 && ((px >> 8) & 0xFF) < 0x80 && (px & 0xFF) < 0x80)
                ++threadPixels;
        }
    // At least a twentieth of the design's box has to be thread: a box of 200 by 100 needs more
    // than 1000 such pixels.
    EXPECT_GT(threadPixels, int(inWindow.size.width * inWindow.size.height / 20));
}

TEST_F(DemoTest, ScreenshotPinAndPngcheck)
{
    const char* pictures = std::getenv("QOR_LOOK_PICTURES");
    // Setting QOR_LOOK_PICTURES to a folder puts the picture there to be looked at; otherwise it
    // goes to the harness's own folder.
    const std::string png = (pictures ? std::string(pictures) : harness.ConfigFolder()) + "/demo.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, png));
    if (QorTest::HaveTool("pngcheck")) {
        EXPECT_EQ(std::system(("pngcheck -q '" + png + "' >/dev/null").c_str()), 0);
    }
    EXPECT_EQ(window->BackingWidth(), 640);
    EXPECT_EQ(window->BackingHeight(), 480);
    // A trip-wire for the theme, the layout and the drawing; update it on purpose only.
    EXPECT_EQ(Headless::PixelChecksum(window->BackingStore()), 18389274390773074769ull);
}

TEST_F(DemoTest, DarkSchemePinsAtScalesOneAndTwo)
{
    // The window follows the scheme; the canvas keeps its own fabric and grid colours.
    const std::vector<uint32_t> light = window->BackingStore();
    Theme::SetLook(Theme::FixedLook(Theme::Scheme::Dark));
    harness.RunUntilIdle();
    // One corner pixel is enough to show that the window's background follows the scheme.
    EXPECT_NE(window->BackingStore()[0], light[0]);
    const std::pair<double, uint64_t> pins[] = {{1, 10555716917680797622ull}, {2, 2062909505665262679ull}};
    for (const auto& [scale, checksum] : pins) {
        window->SetBackingScaleFactor(scale);
        window->Display();
        EXPECT_EQ(Headless::PixelChecksum(window->BackingStore()), checksum) << scale;
    }
    // The look belongs to the whole process and not to this window, so it is put back for whatever
    // runs next.
    Theme::SetLook(Theme::FixedLook());
}

TEST_F(DemoTest, EveryControlKeepsItsWholeTextAtEveryScale)
{
    // Each text on one line with none of its letters clipped, whatever the scale.
    const std::vector<std::string> texts = {"Length:", "25", "mm", "Editable", "Run", "Satin", "Fill", "Alert...", "Open...", "Ready"};
    for (const Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::SetLook(Theme::FixedLook(scheme));
        // The fractional scales matter most here, since rounded text widths can then exceed the
        // space laid out for them.
        for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
            window->SetBackingScaleFactor(scale);
            // Turned on before Display, so that the operations read below come from this drawing
            // at this scale.
            window->SetRecording(true);
            window->Display();
            std::vector<std::string> shown;
            for (const auto& op : window->LastRecording()) {
                if (op.kind != Graphics::DrawOperation::Kind::Text)
                    continue;
                // Collected for the search below, which needs the full string: a shortened text
                // would not match its entry in texts. Texts outside that list are still checked
                // for line count and clipping.
                shown.push_back(op.text);
                EXPECT_EQ(op.lines, 1) << op.text << " at " << scale;
                EXPECT_FALSE(op.cut) << op.text << " at " << scale;
            }
            for (const std::string& t : texts)
                EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end()) << t << " at " << scale;
        }
    }
    Theme::SetLook(Theme::FixedLook());
}

TEST_F(DemoTest, SnapshotsAtEveryScaleInBothSchemesMatchTheGoldens)
{
    for (const Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::SetLook(Theme::FixedLook(scheme));
        for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
            window->SetBackingScaleFactor(scale);
            window->Display();
            // The name carries the scheme and the scale in percent, such as demo-dark-125.png.
            // These scales are exact in binary, so the conversion to int loses nothing.
            QorTest::ExpectGolden(harness, *window, QOR_TEST_DATA_DIR,
                                  std::string("demo-") + (scheme == Theme::Scheme::Dark ? "dark-" : "light-") + std::to_string(int(scale * 100)) + ".png");
        }
    }
    Theme::SetLook(Theme::FixedLook());
}

TEST_F(DemoTest, TabAndShiftTabWalkEveryControlWithAVisibleFocusRing)
{
    // The expected tab order, starting from the control that has the focus when the window opens.
    // A control added to the window's loop has to be entered here at its place.
    const std::vector<std::string> loop = {"length", "unit", "editable", "slider", "stepper", "stitch", "thread", "alert", "open"};
    auto focusedId = [&] {
        auto v = std::dynamic_pointer_cast<View>(window->FirstResponder());
        // An editing field answers through its own view.
        if (auto field = Get<TextField>("length"); field->HasKeyFocus())
            return std::string("length");
        return v ? v->Identifier() : std::string();
    };
    // The focused control shows the accent inside its frame.
    auto ringShows = [&](const std::string& id) {
        auto v = Get<View>(id);
        const Rect f = v->ConvertRectToView(v->Bounds(), nullptr);
        const Color a = Theme::Accent();
        // Scales a colour part from 0..1 to 0..255 and allows one level of rounding either way:
        // 0.5 becomes 128, so 127 to 129 pass.
        auto near = [](uint32_t px, int shift, double want) { return std::abs(int((px >> shift) & 0xFF) - int(std::lround(want * 255))) <= 1; };
        // The row through the middle of the control, counted from the top. A control 22 high at y
        // = 100 in a window 480 high gives 480 - 100 - 11 = 369.
        const int y = int(window->Frame().size.height - f.origin.y - f.size.height / 2);
        // Walks from the left edge to the right and stops at the first accent pixel, which is
        // normally the near side of the ring.
        for (int x = int(f.origin.x); x < int(f.MaxX()); ++x)
            if (const uint32_t px = window->BackingStore()[size_t(y) * size_t(window->BackingWidth()) + size_t(x)];
                near(px, 16, a.red) && near(px, 8, a.green) && near(px, 0, a.blue))
                return true;
        return false;
    };
    ASSERT_EQ(focusedId(), "length");
    for (std::size_t i = 1; i <= loop.size(); ++i) {
        harness.PressKey(KeyCode::kTab, 0, "\t");
        harness.RunUntilIdle();
        // With nine controls, the ninth Tab gives index 0, so the walk has to end at "length"
        // again.
        const std::string want = loop[i % loop.size()];
        EXPECT_EQ(focusedId(), want) << "Tab " << i;
        if (want != "length") { // the field shows its selection and caret instead
            EXPECT_TRUE(ringShows(want)) << want;
        }
    }
    for (std::size_t i = 1; i <= loop.size(); ++i) {
        harness.PressKey(KeyCode::kTab, kShiftKeyMask, "\t");
        harness.RunUntilIdle();
        // The same loop backwards, starting from "length" where the Tabs ended: the first step
        // gives (9 - 1) % 9 = 8, which is "open", and the ninth gives 0. The outer remainder turns
        // the 9 of that last step into 0.
        EXPECT_EQ(focusedId(), loop[(loop.size() - i % loop.size()) % loop.size()]) << "Shift-Tab " << i;
    }
}

TEST_F(DemoTest, EveryControlHasARoleANameAndAValueForTheAccessibilityBridge)
{
    // What a screen reader should be told about one control; the identifier only finds the view
    // and is not compared with anything announced.
    struct Want {
        std::string id;
        AccessibilityRole role;
        std::string name, value;
    };
    // The values are those of the untouched window: a length of 25, the box ticked as "1", and an
    // empty value for the plain buttons.
    const std::vector<Want> wants = {
        {"length", AccessibilityRole::TextField, "Length", "25"},
        {"unit", AccessibilityRole::PopUpButton, "Unit", "mm"},
        {"editable", AccessibilityRole::CheckBox, "Editable", "1"},
        {"slider", AccessibilityRole::Slider, "Length", "25"},
        {"stepper", AccessibilityRole::Stepper, "Length step", "25"},
        {"stitch", AccessibilityRole::SegmentedControl, "Stitch type", "Satin"},
        {"thread", AccessibilityRole::ColorWell, "Thread colour", "#D93340"},
        {"alert", AccessibilityRole::Button, "Alert...", ""},
        {"open", AccessibilityRole::Button, "Open...", ""},
        {"status", AccessibilityRole::StaticText, "Ready", "Ready"},
    };
    const auto elements = AccessibilityElements(*window);
    for (const Want& w : wants) {
        auto view = Get<View>(w.id);
        // Matched by the view itself because names are not unique: the field and the slider are
        // both called "Length".
        const auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.view.lock() == view; });
        ASSERT_NE(it, elements.end()) << w.id;
        // Compares the role names and not the enumerators, so a failure prints readable words.
        EXPECT_EQ(AccessibilityRoleName(it->role), AccessibilityRoleName(w.role)) << w.id;
        EXPECT_EQ(it->name, w.name) << w.id;
        EXPECT_EQ(it->value, w.value) << w.id;
    }
    // Covers the elements that wants does not list too, so a new control without a name fails
    // here.
    for (const auto& e : elements)
        EXPECT_FALSE(e.name.empty()) << AccessibilityRoleName(e.role);
}
