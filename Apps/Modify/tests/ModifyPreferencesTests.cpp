// The preferences window: one window made on first use, its pages from the tool bar,
// each length field and stepper within its limits in millimetres or inches, the
// stabilizing-line fields following the two switches, bad stored values, help per page.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Panels/Preferences/Preferences.h"
#include "Apps/Modify/SharedData.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Toolbar.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/ProgramHelp.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Modify;
using namespace QorPlatform;
using Foundation::Value;

namespace {

// Each test starts from a program launched without files. Open makes the window through the Edit
// menu, Control brings the page that holds a control into view and returns the control, and Stored
// reads back what reached the defaults file. The tests then compare the shown text, the shared
// settings and the file, since a value can be right in one of these and wrong in another.
class PreferencesTest : public Modify::Testing::ModifyTest {
protected:
    void SetUp() override { Launch({}); }
    // The unit lives in the shared settings, and the inches test switches it. Restoring it here
    // also covers a test that stopped at a failed assertion, so that one expecting "5 mm" does not
    // find inches.
    void TearDown() override { SharedData::configureSettings().SetIsMetric(Value(true)); }
    // The controller comes from the delegate after the queue has run. A failed menu choice is
    // recorded but does not stop the test, so the result can be null and callers assert it before
    // use.
    std::shared_ptr<Preferences> Open()
    {
        EXPECT_TRUE(harness.ChooseMenuItem("Edit/Preferences…"));
        harness.RunUntilIdle();
        return delegate->preferences();
    }
    // Depth-first, with a view tested before its subviews, so the first match in that order wins.
    // It starts from any view, which lets it look inside a page that is not part of the window.
    // Null comes back for a null start or no match.
    static std::shared_ptr<AppKit::View> FindView(const std::shared_ptr<AppKit::View>& v, const std::string& id)
    {
        if (!v)
            return nullptr;
        if (v->Identifier() == id)
            return v;
        for (const auto& sub : v->Subviews())
            if (auto found = FindView(sub, id))
                return found;
        return nullptr;
    }
    // The control, its page shown first (a page not shown is out of the window).
    template <class T> std::shared_ptr<T> Control(Preferences& p, const std::string& id)
    {
        // An identifier found on no page leaves the selection alone and goes straight to the
        // window lookup below. The help test depends on this: asking for helpButton must not
        // change the page it has just chosen.
        for (const auto& page : p.tabView.lock()->TabViewItems())
            if (FindView(page->GetView(), id)) {
                p.selectTabWithIdentifier(page->Identifier());
                harness.RunUntilIdle();
                break;
            }
        // The cast gives null for a control of another class as well as for a missing one, so one
        // check by the caller catches both.
        return std::dynamic_pointer_cast<T>(harness.ViewWithIdentifier(*p.GetWindow(), id));
    }
    std::string SelectedPage(Preferences& p)
    {
        auto item = p.tabView.lock()->SelectedTabViewItem();
        return item ? item->Identifier() : std::string();
    }
    // What the program's defaults file holds now.
    static Value Stored(const std::string& key)
    {
        // A second defaults object on the same domain, so the answer does not come from the object
        // the window writes through.
        Foundation::UserDefaults fresh(kModifyDefaultsDomain);
        return fresh.ObjectForKey(key);
    }
    // The steps run back to back and the queue runs once at the end, so callers see the settled
    // result, not the values between.
    void Step(const std::shared_ptr<AppKit::Stepper>& stepper, bool up, int times)
    {
        for (int i = 0; i < times; ++i)
            stepper->Step(up);
        harness.RunUntilIdle();
    }
};

} // namespace

TEST_F(PreferencesTest, EditPreferencesMakesOneWindowWhosePagesTheToolBarChooses)
{
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    auto window = prefs->GetWindow();
    EXPECT_TRUE(window->IsVisible());
    auto tabs = prefs->tabView.lock();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->GetTabViewType(), AppKit::TabViewType::NoTabsNoBorder);
    EXPECT_EQ(SelectedPage(*prefs), "idGeneral");
    auto toolbar = window->GetToolbar();
    ASSERT_TRUE(toolbar);
    const std::vector<std::string> ids = {"idGeneral", "idResize", "idCutwork"};
    EXPECT_EQ(prefs->AllowedItemIdentifiers(*toolbar), ids);
    EXPECT_EQ(prefs->DefaultItemIdentifiers(*toolbar), ids);
    EXPECT_EQ(prefs->SelectableItemIdentifiers(*toolbar), ids);
    const auto& items = toolbar->Items();
    ASSERT_EQ(items.size(), 3u);
    const char* labels[] = {"General", "Resize", "Cutwork"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->Label(), labels[i]);
        EXPECT_TRUE(items[i]->Image()) << ids[i];
        EXPECT_TRUE(items[i]->IsEnabled());
    }
    EXPECT_FALSE(prefs->imageForIdentifier("idOther"));
    // A click on an item shows its page; an unknown identifier leaves it.
    prefs->clickToolbarButton(items[2]);
    EXPECT_EQ(SelectedPage(*prefs), "idCutwork");
    EXPECT_EQ(prefs->selectedItemIdentifier(), "idCutwork");
    // Cutwork is selected by now, not the first page. A wrong fall back to General for an unknown
    // identifier or a null item would therefore show.
    prefs->selectTabWithIdentifier("idNone");
    EXPECT_EQ(SelectedPage(*prefs), "idCutwork");
    prefs->clickToolbarButton(nullptr);
    EXPECT_EQ(SelectedPage(*prefs), "idCutwork");

    // Closed and asked again: the same window.
    window->PerformClose();
    harness.RunUntilIdle();
    // Comparing the pointers proves that closing neither dropped the controller nor made the menu
    // build a second one.
    EXPECT_EQ(Open(), prefs);
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(PreferencesTest, InchesShowTwoAndThreeDecimalsAndTheStepperWritesMillimetresToTheDefaultsFile)
{
    // Has to come before Open, because the window takes its unit when it is made and keeps it.
    SharedData::configureSettings().SetIsMetric(Value(false));
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    // A later change of the unit leaves the window as it was made.
    SharedData::configureSettings().SetIsMetric(Value(true));
    EXPECT_FALSE(prefs->isMetric());
    auto grid = Control<AppKit::TextField>(*prefs, "gridSizeTf");
    auto basting = Control<AppKit::TextField>(*prefs, "bastingStitchLengthTF");
    ASSERT_TRUE(grid && basting);
    // The grid's 5 mm is 0.1969 inch, which at two decimals is 0.20 and is shown without its last
    // zero. The basting length keeps three decimals: 4 mm is 0.1575 inch, shown as 0.157.
    EXPECT_EQ(grid->StringValue(), "0.2 \"");
    EXPECT_EQ(basting->StringValue(), "0.157 \"");
    EXPECT_EQ(prefs->significantLength1(), "0.023 \"");
    EXPECT_EQ(prefs->significantLength3(), "0.039 \"");
    auto stepper = Control<AppKit::Stepper>(*prefs, "gridSizeSt");
    // The stepper counts in the shown unit, but one step is still a whole millimetre, 0.03937
    // inch. From 5 mm one step up must store 6.0, and the field then shows 6 / 25.4 = 0.236 as
    // 0.24.
    EXPECT_NEAR(stepper->Increment(), 1 / 25.4, 1e-6);
    Step(stepper, true, 1);
    EXPECT_NEAR(Stored("gridSize").AsDouble(), 6.0, 1e-4) << "millimetres in the file";
    EXPECT_NEAR(SharedData::configureSettings().FloatValue("gridSize"), 6.0, 1e-4);
    EXPECT_EQ(grid->StringValue(), "0.24 \"");
}

TEST_F(PreferencesTest, TheSteppersStopAtTheLimitsAndTheStabilizingDistanceTakesATenth)
{
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->significantLength1(), "0.6 mm");
    EXPECT_EQ(prefs->significantLength2(), "0.8 mm");
    EXPECT_EQ(prefs->significantLength3(), "1.0 mm");
    const struct {
        const char* stepper;
        const char* key;
        // In millimetres, as the defaults file holds them.
        double low, high;
    } cases[] = {
        {"gridSizeSt", "gridSize", 2, 50},
        {"bastingMarginST", "bastingMargin", 0, 20},
        {"bastingStitchLengthST", "bastingStitchLength", 2, 8},
        {"distanceFromCutworkLineST", "cutworkStabilizingDistance", 0.1, 10},
        {"distanceBetweenSecurePointsST", "cutworkTabDistance", 10, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto stepper = Control<AppKit::Stepper>(*prefs, c.stepper);
        ASSERT_TRUE(stepper);
        // More steps than the range needs. The secure point distance moves 1 mm a step, so it
        // takes 70 steps from 30 to 100 and then 90 down to 10; the remaining steps push against
        // the limit and must change nothing.
        Step(stepper, true, 150);
        EXPECT_NEAR(Stored(c.key).AsDouble(), c.high, 1e-3);
        Step(stepper, false, 150);
        EXPECT_NEAR(Stored(c.key).AsDouble(), c.low, 1e-3);
    }
    // 0.1 mm typed into the distance from the cutwork line is taken.
    prefs->selectTabWithIdentifier("idCutwork");
    auto field = Control<AppKit::TextField>(*prefs, "distanceFromCutworkLineTF");
    auto window = prefs->GetWindow();
    ASSERT_TRUE(window->MakeFirstResponder(field));
    // Escape and Delete empty the field first, so that the typed text replaces the old value
    // instead of joining it.
    harness.PressKey(AppKit::KeyCode::kEscape, 0, "\x1b");
    harness.PressKey(AppKit::KeyCode::kDelete, 0, "\x7f");
    harness.Type("0.1");
    // No Return was pressed, so the entry is still being edited. Asking whether the window may
    // close is what ends the editing and stores the value.
    EXPECT_TRUE(prefs->windowShouldClose());
    harness.RunUntilIdle();
    EXPECT_NEAR(Stored("cutworkStabilizingDistance").AsDouble(), 0.1, 1e-6);
    // The limits record: thirty numbers, the lower stabilizing distance the float nearest 0.1.
    auto limits = Foundation::Make<ModifyPreferenceLimits>();
    // Fifteen settings with a minimum and a maximum each give the thirty numbers.
    EXPECT_EQ(ModifyPreferenceLimits::Limits().size(), 15u);
    // An exact comparison: 0.1f widened to double is about 0.1000000015, which is not equal to the
    // double 0.1.
    EXPECT_EQ(limits->ValueForKey("cutworkStabilizingDistanceMin").AsDouble(), double(0.1f));
    EXPECT_EQ(limits->ValueForKey("gridSizeMax").AsDouble(), 50.0);
    EXPECT_EQ(limits->ValueForKey("changeDensityFromStandardMin").AsInteger(), -10);
}

TEST_F(PreferencesTest, BothStabilizeSwitchesOffDisableTheStabilizingLineFields)
{
    auto prefs = Open();
    prefs->selectTabWithIdentifier("idCutwork");
    auto before = Control<AppKit::Button>(*prefs, "cutworkStabilizeBefore");
    auto after = Control<AppKit::Button>(*prefs, "cutworkStabilizeAfter");
    ASSERT_TRUE(before && after);
    // Lets the bindings settle, then fetches the controls again and reports them in a fixed order:
    // two fields, then their two steppers. The cast to the common Control class lets one loop
    // serve both kinds.
    auto enabled = [&] {
        harness.RunUntilIdle();
        std::vector<bool> on;
        for (const char* id : {"stabilizingLineStitchLengthTF", "distanceFromCutworkLineTF", "stabilizingLineStitchLengthST",
                               "distanceFromCutworkLineST"})
            on.push_back(Control<AppKit::Control>(*prefs, id)->IsEnabled());
        return on;
    };
    const std::vector<bool> all(4, true), none(4, false);
    EXPECT_EQ(enabled(), all);
    harness.Click(before);
    // The fields depend on either switch being on. Before off with after on keeps them enabled,
    // both off disables them, and turning one on again brings them back.
    EXPECT_EQ(enabled(), all) << "after is still on";
    EXPECT_FALSE(Stored("cutworkStabilizeBefore").AsBool());
    harness.Click(after);
    EXPECT_EQ(enabled(), none);
    EXPECT_FALSE(prefs->cutworkLineSettingsAvailable());
    harness.Click(after);
    EXPECT_EQ(enabled(), all);
}

TEST_F(PreferencesTest, ANamedPageOpensTheWindowOnItAndHelpFollowsThePage)
{
    std::vector<std::string> opened;
    Services::HelpEnvironment environment;
    // Stands in for the network with a table of page names and numbers, so a number in the opened
    // address can be traced to one page.
    environment.download = [](const std::string&) {
        Skeinhub::UrlRequestResult<std::string> r;
        r.httpStatus = 200;
        r.value = "PreferencesGeneral, 71\nPreferencesResize, 72\nPreferencesCutwork, 73\n";
        return r;
    };
    environment.open = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    environment.preference = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    environment.genericHelpLogging = []() -> std::optional<long long> { return std::nullopt; };
    delegate->help().SetEnvironment(environment);

    // Nothing has asked for the window yet, so the command below has to make it as well as choose
    // its page.
    EXPECT_FALSE(delegate->preferences());
    // By name, with the sender and the page, as a command sends it.
    const auto select = Foundation::Sel("selectPreferencesTab:withIdentifier:");
    EXPECT_FALSE(performSelectorIfRespond(delegate, select, Value(), Value("idResize")).IsNil());
    harness.RunUntilIdle();
    auto prefs = delegate->preferences();
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->GetWindow()->IsVisible());
    EXPECT_EQ(SelectedPage(*prefs), "idResize");
    // Hidden here so that the visibility check below proves the command shows an existing window
    // again. This second call also passes a sender, where the first passed none.
    prefs->GetWindow()->OrderOut();
    performSelectorIfRespond(delegate, select, Value(delegate), Value("idCutwork"));
    EXPECT_EQ(delegate->preferences(), prefs) << "the same window, shown again";
    EXPECT_TRUE(prefs->GetWindow()->IsVisible());
    EXPECT_EQ(SelectedPage(*prefs), "idCutwork");
    for (const auto& [page, map] : {std::pair{"idCutwork", "73"}, std::pair{"idGeneral", "71"}}) {
        prefs->selectTabWithIdentifier(page);
        harness.Click(Control<AppKit::Button>(*prefs, "helpButton"));
        // Stops before back() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(opened.empty());
        EXPECT_NE(opened.back().find(std::string("rhmapid=") + map), std::string::npos) << opened.back();
    }
}

TEST_F(PreferencesTest, StoredValuesOfTheWrongKindOrOutOfRangeShowTheDefaultAndNeverLeaveTheLimits)
{
    auto& defaults = *AppKit::Application::Shared()->Defaults();
    // Stored before the window is made, so its first reading meets them: text in place of a
    // number, a distance under its minimum of 10, a margin far over its maximum of 20 and a count
    // out of range.
    defaults.SetObject("gridSize", Value("wide"));
    defaults.SetObject("cutworkTabDistance", Value(-1.0));
    defaults.SetObject("bastingMargin", Value(1e30));
    defaults.SetObject("fillPatternSensitivity", Value(int64_t(99)));
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(Control<AppKit::TextField>(*prefs, "gridSizeTf")->StringValue(), "5 mm");
    EXPECT_EQ(Control<AppKit::TextField>(*prefs, "bastingMarginTF")->StringValue(), "5 mm");
    EXPECT_EQ(Control<AppKit::TextField>(*prefs, "distanceBetweenSecurePointsTF")->StringValue(), "30 mm");
    EXPECT_EQ(Control<AppKit::TextField>(*prefs, "fillPatternSensitivityTF")->StringValue(), "5");
    // Stepping from the shown default writes a value inside the limits.
    Step(Control<AppKit::Stepper>(*prefs, "distanceBetweenSecurePointsST"), false, 1);
    // 30 - 1 = 29: the step counts from the default on show, not from the stored -1, and the
    // result replaces that bad value in the file.
    EXPECT_NEAR(Stored("cutworkTabDistance").AsDouble(), 29.0, 1e-4);
    // A value outside the limits set through the binding's key path is refused.
    prefs->values()->SetValueForKey(Value(1e30), "cutworkTabDistance");
    // NaN is false in every ordered comparison, so a check for too low or too high alone would let
    // it through.
    prefs->values()->SetValueForKey(Value(std::nan("")), "gridSize");
    EXPECT_NEAR(Stored("cutworkTabDistance").AsDouble(), 29.0, 1e-4);
    // Showing a default does not repair the file; the bad text stays there until an accepted value
    // is written.
    EXPECT_EQ(Stored("gridSize"), Value("wide")) << "nothing written for it";
}

TEST_F(PreferencesTest, ARefusedEntryKeepsTheFocusAndTheWindowOpen)
{
    auto prefs = Open();
    auto window = prefs->GetWindow();
    auto field = Control<AppKit::TextField>(*prefs, "gridSizeTf");
    // Text that is no number, a negative, a huge value, "nan", which common number parsers accept,
    // an empty field, and 51, one past the maximum of 50.
    for (const char* text : {"abc", "-5", "1e30", "nan", "", "51"}) {
        SCOPED_TRACE(text);
        // The refusal shows a modal alert, so its answer has to be waiting before the window is
        // asked to close.
        harness.AnswerModal(AppKit::kAlertFirstButtonReturn);
        window->MakeKeyWindow();
        ASSERT_TRUE(window->MakeFirstResponder(field));
        harness.PressKey(AppKit::KeyCode::kEscape, 0, "\x1b");
        harness.PressKey(AppKit::KeyCode::kDelete, 0, "\x7f");
        harness.Type(text);
        // Closing ends the editing first, and a refused entry must stop the close. The setting
        // then still holds its default of 5.
        EXPECT_FALSE(window->PerformClose());
        harness.RunUntilIdle();
        EXPECT_TRUE(window->IsVisible());
        EXPECT_NEAR(SharedData::configureSettings().FloatValue("gridSize"), 5.0, 1e-6);
    }
    // The same keys with a valid number, and no alert answer prepared. The close now succeeds and
    // stores 12, so it was the text that blocked it before.
    window->MakeKeyWindow();
    ASSERT_TRUE(window->MakeFirstResponder(field));
    harness.PressKey(AppKit::KeyCode::kEscape, 0, "\x1b");
    harness.PressKey(AppKit::KeyCode::kDelete, 0, "\x7f");
    harness.Type("12");
    EXPECT_TRUE(window->PerformClose());
    EXPECT_NEAR(Stored("gridSize").AsDouble(), 12.0, 1e-6);
}

TEST_F(PreferencesTest, EachPagesSnapshotShowsItsOwnControls)
{
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    auto window = prefs->GetWindow();
    const struct {
        const char* page;
        const char* field; // a length field with its value, on that page only
    } pages[] = {{"idGeneral", "gridSizeTf"}, {"idResize", "maxFillStitchLengthTF"}, {"idCutwork", "distanceBetweenSecurePointsTF"}};
    // Filled in the same order as pages, since the comparison at the end uses one index for both.
    // The assertions in the loop leave the test before the two can get out of step.
    std::vector<std::vector<uint8_t>> pictures;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        prefs->selectTabWithIdentifier(p.page);
        harness.RunUntilIdle();
        ASSERT_EQ(SelectedPage(*prefs), p.page);
        const std::string png = Home(std::string("/") + p.page + ".png");
        const auto shot = Modify::Testing::TakeSnapshot(harness, *window, png);
        ASSERT_TRUE(shot);
        EXPECT_GT(shot->Colours(nullptr).size(), 8u) << "not one flat colour";
        // Looked up in the window without Control, which would switch pages and hide a field that
        // sits on the wrong one.
        auto field = harness.ViewWithIdentifier(*window, p.field);
        ASSERT_TRUE(field);
        EXPECT_GT(shot->Colours(field.get()).size(), 2u) << "the field shows its value";
        auto help = harness.ViewWithIdentifier(*window, "helpButton");
        ASSERT_TRUE(help);
        EXPECT_GT(shot->Colours(help.get()).size(), 2u) << "the help button";
        int32_t wide = 0, high = 0;
        // Read from the saved PNG, so the pages are compared as they were written to disk.
        pictures.push_back(QorTest::PngSamples(png, wide, high));
    }
    // Each page looks different from the others.
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(QorTest::DifferingPixels(pictures[i], pictures[j]), 100u) << pages[i].page << " and " << pages[j].page;
}
