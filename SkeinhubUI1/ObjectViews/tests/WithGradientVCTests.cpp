// The density section: the derived constant-density key, the preview redrawn only for a
// colour gradient's density, markers added from an object and read back, and a scenario
// that edits a colour gradient in the sheet and ends with OK or Cancel, then picks a fill
// pattern in the selector's sheet.
#include "SkeinhubUI1/ObjectViews/OtherUI/WithGradientVC.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/GradientSelectorWC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using QorSoftware::CanObjViews::PropertyViewBuilder;
using QorSoftware::Qh4::CEmbThread;

// Everything but the colour is fixed, so the tests can tell threads apart by their rgb value
// alone.
CEmbThread Thread(unsigned char r, unsigned char g, unsigned char b)
{
    return QorSoftware::Qh4::MakeEmbThread(r, g, b, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
}

// 24 built-in patterns in two named pages and 13 fills of the user's.
void ScenarioSystemFills(uint32_t counts[2], int32_t* numbers, int32_t* keys, const char** names)
{
    // counts[0] is the number of patterns and counts[1] the number of named pages. Both are set
    // even when the arrays are null, so a caller can ask for the sizes alone; otherwise it must
    // supply room for 24 numbers and 2 pages.
    counts[0] = 24;
    counts[1] = 2;
    for (int32_t i = 0; numbers && i < 24; ++i)
        numbers[i] = i + 1;
    if (keys && names) {
        // A key is the first pattern number of its page: Basic holds 1 to 12 and Curves 13 to 24.
        keys[0] = 1;
        names[0] = "Basic";
        keys[1] = 13;
        names[1] = "Curves";
    }
}
// Patterns 501 to 513 without named pages, so the page arguments are ignored. 503, typed in the
// scenario, is the third of them.
void ScenarioUserFills(uint32_t counts[2], int32_t* numbers, int32_t*, const char**)
{
    counts[0] = 13;
    counts[1] = 0;
    for (int32_t i = 0; numbers && i < 13; ++i)
        numbers[i] = 501 + i;
}

// A density section with a minimal layout of its own. The two answers a real section would give,
// whether it is multi-coloured and its highest density, come from public fields that a test can
// change before opening the sheet.
class TestGradientVC : public WithGradientVC {
    QOR_OBJECT(TestGradientVC, WithGradientVC)
public:
    TestGradientVC() : WithGradientVC("WithGradientVCTestsView")
    {
        // Layouts are registered for the whole process, so only the first instance adds this one.
        // It is added after the base constructor has run but before a test can ask for the view.
        static bool registered = false;
        if (!registered) {
            registered = true;
            QorSoftware::CanObjViews::AddObjectViewLayouts(
                {{"WithGradientVCTestsView",
                  [](LayoutContext& ctx) {
                      PropertyViewBuilder b(ctx, "WithGradientVCTestsView", "Test");
                      b.Push("Gradient...", "clickGradientButton:", "gradientButton");
                      auto preview = ctx.Make<ImageView>(Foundation::MakeRect(0, 0, 200, 30));
                      b.Custom(preview, 30);
                      // Push is given the outlet name for its button, while Custom is given none,
                      // so the preview is connected by hand.
                      ctx.Connect("gradientPreview", preview);
                      b.Finish();
                  },
                  {},
                  {}}});
        }
    }
    bool isMultiColourGradient() const override { return multiColour; }
    int32_t GradientSelectorMaxDensity() const override { return maxDensity; }
    bool multiColour = true;
    int32_t maxDensity = 40;
};

// Runs each test with the C numeric locale, so that typed and printed numbers use a decimal point,
// and puts the former locale back afterwards.
class WithGradientVCTest : public Headless::HeadlessTest {
protected:
    WithGradientVCTest()
    {
        // Copied into a string, because the next setlocale call may overwrite the text that the
        // returned pointer refers to.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
    }
    ~WithGradientVCTest() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }
    std::shared_ptr<Window> Show(const std::shared_ptr<ViewController>& vc)
    {
        auto view = vc->GetView();
        const auto size = view->Frame().size;
        // At least 560 by 360, even when the section itself is smaller.
        auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, std::max(size.width, 560.0),
                                                                    std::max(size.height, 360.0)));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        return window;
    }
    // Calls the button's action directly and lets the loop run. The tests that use this have
    // called Show first, so the section is already in a window; the result is null if no sheet was
    // opened.
    std::shared_ptr<GradientSelectorWC> OpenSheet(const std::shared_ptr<TestGradientVC>& vc)
    {
        vc->clickGradientButton(nullptr);
        harness.RunUntilIdle();
        return vc->gradientPicker();
    }
    std::string m_locale;
};

TEST_F(WithGradientVCTest, ConstantDensityIsDerivedFromTheType)
{
    auto vc = Foundation::Make<TestGradientVC>();
    EXPECT_TRUE(vc->isConstantDensity());
    EXPECT_EQ(vc->constantDensity(), 4);
    EXPECT_TRUE(vc->densityMarkers().empty());
    int notices = 0;
    // The key has no setter in this test: its notice must come from the change of the density type
    // it is derived from.
    auto token = Foundation::Observe(vc, "isConstantDensity", Foundation::kObserveNew,
                                     [&](const Foundation::ObservedChange&) { ++notices; });
    vc->setDensityType(1);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(vc->isConstantDensity());
    // Emptying the density must leave 4 and not 0.
    vc->NullSetterForKey("constantDensity")();
    EXPECT_EQ(vc->constantDensity(), 4);
}

TEST_F(WithGradientVCTest, MarkersAddedFromAnObjectAreReadBack)
{
    auto vc = Foundation::Make<TestGradientVC>();
    const CEmbThread red = Thread(255, 0, 0);
    // The fourth number is a factor and the last the base density: 1.5 times 4 is read back as 6.
    vc->addDensityMarkerWithEmbThread(&red, 0.25f, 0.5f, 1.5f, 4);
    vc->addDensityMarkerWithEmbThread(nullptr, 0.75f, -0.5f, 2, 4);
    ASSERT_EQ(vc->getDensityMarkerCount(), 2u);
    // A colour that neither marker has, so a thread that was left alone can be told from one that
    // was written.
    CEmbThread out = Thread(1, 2, 3);
    float position = 0, halfway = 0, density = 0;
    ASSERT_TRUE(vc->getDensityMarkerAtIndex(0, out, position, halfway, density));
    EXPECT_FLOAT_EQ(density, 6);
    EXPECT_EQ(out.colours.front().rgb, red.colours.front().rgb);
    // The read of marker 0 wrote red into it, so it is reset before the marker without a thread is
    // read.
    out = Thread(1, 2, 3);
    ASSERT_TRUE(vc->getDensityMarkerAtIndex(1, out, position, halfway, density));
    EXPECT_EQ(out.colours.front().rgb, Thread(1, 2, 3).colours.front().rgb); // no thread: left as it was
    EXPECT_FLOAT_EQ(position, 0.75f);
    EXPECT_FLOAT_EQ(halfway, -0.5f);
    // An index equal to the count is refused by the return value.
    EXPECT_FALSE(vc->getDensityMarkerAtIndex(2, out, position, halfway, density));
}

TEST_F(WithGradientVCTest, TheSheetGetsTheSectionsLimitsAndChoices)
{
    // The two kinds of section: one offers the choice of gradient type, the other hides it and
    // allows a higher density.
    const struct {
        bool multiColour;
        int32_t max;
    } cases[] = {{true, 40}, {false, 80}};
    for (const auto& c : cases) {
        auto vc = Foundation::Make<TestGradientVC>();
        vc->multiColour = c.multiColour;
        vc->maxDensity = c.max;
        auto window = Show(vc);
        auto wc = OpenSheet(vc);
        ASSERT_TRUE(wc);
        EXPECT_EQ(wc->MaxDensity(), c.max);
        EXPECT_EQ(wc->gradientFillView.lock()->maxDensity(), c.max);
        EXPECT_EQ(wc->isTypeSelectionHidden(), !c.multiColour);
        EXPECT_EQ(wc->gradientTypePopUp.lock()->IsHidden(), !c.multiColour);
        // The sheet is ended from its parent window, without OK or Cancel, and the section must
        // still let go of its picker.
        window->EndSheet(wc->GetWindow(), 0);
        harness.RunUntilIdle();
        EXPECT_FALSE(vc->gradientPicker());
    }
}

TEST_F(WithGradientVCTest, ScenarioColourGradientEditedAndTakenWithOK)
{
    auto vc = Foundation::Make<TestGradientVC>();
    const CEmbThread blue = Thread(0, 0, 200), green = Thread(0, 160, 0);
    // Factor 1 with bases 4 and 8 gives markers of density 4 and 8.
    vc->addDensityMarkerWithEmbThread(&blue, 0.1f, 0, 1, 4);
    vc->addDensityMarkerWithEmbThread(&green, 0.9f, 0, 1, 8);
    vc->setDensityType(1);
    auto window = Show(vc);
    const auto before = vc->gradientPreview.lock()->Image();
    ASSERT_TRUE(before);

    // Cancel first: nothing changes.
    auto wc = OpenSheet(vc);
    ASSERT_TRUE(wc);
    // Adds a third marker in the sheet only. After Cancel the section must still have two, so the
    // sheet may not edit the section's own markers.
    wc->gradientFillView.lock()->clickAdd();
    harness.Click(harness.ControlWithTitle(*wc->GetWindow(), "Cancel"));
    EXPECT_EQ(vc->getDensityMarkerCount(), 2u);
    EXPECT_FALSE(vc->isColorMode());

    // A new sheet, so its editor and popup are fetched again.
    wc = OpenSheet(vc);
    auto editor = wc->gradientFillView.lock();
    auto popup = wc->gradientTypePopUp.lock();
    popup->SelectItemAtIndex(1);
    // The selection was made from code, so the action that a user's choice would trigger is called
    // by hand.
    wc->gradientTypeChanged(popup);
    ASSERT_TRUE(editor->isColorModeBool());
    // Selects marker 0: a hit value is the marker's index combined with the marker bit. Add then
    // places the new marker at 0.5, midway between 0.1 and 0.9, with the selected marker's thread.
    editor->setHitTestV(0 | QORGradientFillView::kMarkerBit);
    harness.Click(harness.ControlWithTitle(*wc->GetWindow(), "Add"));
    ASSERT_EQ(editor->densityMarkers().size(), 3u);
    ASSERT_EQ(editor->selectedMarker(), std::optional<size_t>(1)); // at 0.5, blue
    // Drag the new marker past its right neighbour.
    const auto m = editor->getGradientBoxForMarkers();
    // A position from 0 to 1 is scaled by the box width and moved by its origin. The marker is
    // grabbed 8 points outside the box edge.
    const Foundation::Point from{0.5 * m.size.width + m.origin.x, m.origin.y - 8};
    const Foundation::Point to{0.95 * m.size.width + m.origin.x, m.origin.y - 8};
    harness.Drag(editor, from, to);
    // Markers stay sorted by position: moving from 0.5 to about 0.95 passes the one at 0.9, so the
    // index goes from 1 to 2 and the selection follows the marker.
    ASSERT_EQ(editor->selectedMarker(), std::optional<size_t>(2));
    // Its thread through a double click.
    editor->setThreadChooser([&](const std::optional<CEmbThread>& initial, auto done) {
        // The chooser is handed the marker's present thread, still the blue it was created with,
        // and gives its answer through done.
        EXPECT_EQ(initial->colours.front().rgb, blue.colours.front().rgb);
        done(Thread(250, 200, 0));
    });
    // Read back instead of assuming 0.95, so the double click hits the marker wherever the drag
    // left it.
    const float x = editor->densityMarkers()[2].position;
    const Foundation::Point at{x * m.size.width + m.origin.x, m.origin.y - 8};
    harness.MouseDownAt(editor, at, 2);
    harness.MouseUpAt(editor, at, 2);
    // The overall density of the colour gradient, typed and committed by OK.
    editor->setMultiColorDensity(7);
    ASSERT_TRUE(wc->GetWindow()->MakeFirstResponder(wc->densityTF.lock()));
    // Selects the whole text, so that 12 replaces the old number instead of being added to it. No
    // Return follows: OK has to commit the field.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("12");
    harness.Click(harness.ControlWithTitle(*wc->GetWindow(), "OK"));
    harness.RunUntilIdle();

    EXPECT_FALSE(vc->gradientPicker());
    EXPECT_TRUE(vc->isColorMode());
    // The overall density and the marker's own density are separate values: 7 comes from the
    // editor, 12 from the text field.
    EXPECT_EQ(vc->constantDensity(), 7);
    ASSERT_EQ(vc->getDensityMarkerCount(), 3u);
    CEmbThread t;
    float position = 0, halfway = 0, density = 0;
    ASSERT_TRUE(vc->getDensityMarkerAtIndex(2, t, position, halfway, density));
    EXPECT_EQ(t.colours.front().rgb, Thread(250, 200, 0).colours.front().rgb);
    EXPECT_FLOAT_EQ(density, 12);
    EXPECT_GT(position, 0.9f);
    // The green marker, overtaken in the drag, is now at index 1 and has kept its position.
    ASSERT_TRUE(vc->getDensityMarkerAtIndex(1, t, position, halfway, density));
    EXPECT_FLOAT_EQ(position, 0.9f);
    const auto after = vc->gradientPreview.lock()->Image();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_DOUBLE_EQ(after->Size().width, vc->gradientPreview.lock()->Bounds().size.width);
    EXPECT_EQ(vc->densityType(), 1); // never changed by the sheet

    // The fill pattern selector as a sheet on the same window: a swipe to the next page,
    // 503 typed, OK.
    auto selector = Foundation::Make<FillPatternSelector>();
    // The pattern and both getters are set before the window is first asked for.
    selector->setFillPattern(3);
    selector->fnSystemGetter = ScenarioSystemFills;
    selector->fnUserGetter = ScenarioUserFills;
    // Neither OK nor Cancel, so a handler that is not called shows up as a failure.
    long code = -1;
    window->BeginSheet(selector->GetWindow(), [&code](long c) { code = c; });
    harness.RunUntilIdle();
    auto pages = selector->categoriesPopup.lock();
    ASSERT_EQ(pages->TitleOfSelectedItem(), "Basic");
    harness.Scroll(harness.ViewWithIdentifier(*selector->GetWindow(), "fillPatternGrid"), -80, 0, true);
    EXPECT_EQ(pages->TitleOfSelectedItem(), "Curves");
    // Pattern 3 is the third on its page; the third on Curves is 13 + 2 = 15.
    EXPECT_EQ(selector->selectedPattern(), 15); // the same place on the page
    ASSERT_TRUE(selector->GetWindow()->MakeFirstResponder(harness.ViewWithIdentifier(*selector->GetWindow(), "searchField")));
    harness.Type("503");
    // Typing a number also turns to the page that holds it.
    EXPECT_EQ(pages->TitleOfSelectedItem(), "My Patterns 1");
    harness.Click(harness.ControlWithTitle(*selector->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(selector->fillPattern(), 503);
}

TEST_F(WithGradientVCTest, PreviewRedrawnOnlyForAColourGradientsDensity)
{
    auto vc = Foundation::Make<TestGradientVC>();
    auto window = Show(vc);
    auto preview = vc->gradientPreview.lock();
    const auto first = preview->Image();
    vc->setConstantDensity(6);
    // Outside colour mode the preview does not depend on the density, so the very same image
    // object must stay.
    EXPECT_EQ(preview->Image(), first);
    vc->setIsColorMode(true);
    // Colour mode is on now, but the density is already 6, so nothing is redrawn. Only the change
    // to 8 makes a new image.
    vc->setConstantDensity(6);
    EXPECT_EQ(preview->Image(), first);
    vc->setConstantDensity(8);
    EXPECT_NE(preview->Image(), first);
}

} // namespace
