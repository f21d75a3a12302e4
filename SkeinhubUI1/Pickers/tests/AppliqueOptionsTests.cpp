// The appliqué options view: the method's text and the enabling of the match check box,
// both layouts, the steppers' ends, and OK committing a typed length while Cancel
// drops it.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// Methods 1 to 4 each bring their own text and enabling. The check box's value is set beforehand
// to show that disabling it does not clear it.
TEST(AppliqueOptions, MethodSetsTheTextAndTheEnablingOnlyForKnownMethods)
{
    const struct {
        int64_t method;
        bool enabled;
        // The texts of methods 1 and 2 begin alike and part only at "layer" and "piece", so these
        // starts must reach that word to tell them apart.
        const char* textStart;
    } rows[] = {{1, true, "A running stitch outline is stitched first that shows where the appliqu\xC3\xA9 layer"},
                {2, true, "A running stitch outline is stitched first that shows where the appliqu\xC3\xA9 piece"},
                {3, false, "Before starting to stitch"},
                {4, false, "A double stitch outline is stitched first"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        auto options = Make<AppliqueOptions>();
        options->SetMatchPlacementLine(true);
        options->SetMethod(row.method);
        EXPECT_EQ(options->Method(), row.method);
        EXPECT_EQ(options->MatchPlacementLineEnabled(), row.enabled);
        EXPECT_TRUE(options->MatchPlacementLine()); // never changed by the method
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(options->AppliqueMethodInfo().rfind(row.textStart, 0), 0u);
        EXPECT_EQ(options->AppliqueMethodInfo(), AppliqueOptions::TextForMethod(row.method));
    }
    // An unknown number is stored, but text and enabling stay as they were. Method 3 is set first
    // because it disables the box, while a fresh object has it enabled; a fall back to the
    // defaults would show.
    for (int64_t other : {0, 5, -1, 9}) {
        auto options = Make<AppliqueOptions>();
        options->SetMethod(3);
        options->SetMethod(other);
        EXPECT_EQ(options->Method(), other);
        EXPECT_FALSE(options->MatchPlacementLineEnabled());
        EXPECT_EQ(options->AppliqueMethodInfo(), AppliqueOptions::TextForMethod(3));
        EXPECT_EQ(AppliqueOptions::TextForMethod(other), "");
    }
    auto fresh = Make<AppliqueOptions>();
    EXPECT_EQ(fresh->Method(), 1);
    EXPECT_TRUE(fresh->MatchPlacementLineEnabled());
    EXPECT_FALSE(fresh->MatchPlacementLine());
    EXPECT_EQ(fresh->RunningStitchLength(), 2.0);
    EXPECT_EQ(fresh->DoubleStitchLength(), 2.0);
    EXPECT_EQ(fresh->PieceMargin(), 1.0);
}

// Runs the options view in a sheet over a parent window. The numeric locale is forced to "C" so
// that "1.5 mm" and typed values use a decimal point, and is put back afterwards. The old name is
// copied into a string because a later setlocale call may overwrite the buffer it returned.
class AppliqueOptionsSheet : public Headless::HeadlessTest {
protected:
    AppliqueOptionsSheet()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        parent = Make<Window>(MakeRect(50, 50, 700, 600));
        parent->MakeKeyAndOrderFront();
    }
    ~AppliqueOptionsSheet() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }

    // Sets lengths and margin that differ from the defaults of 2.0, 2.0 and 1.0, so a test can
    // tell kept values from reset ones. They are set before the view is fetched, and the fields
    // are expected to show them from the start.
    std::shared_ptr<AppliqueOptions> Begin(bool withStitchLengths = true)
    {
        auto options = Make<AppliqueOptions>(withStitchLengths);
        options->SetMethod(2);
        options->SetRunningStitchLength(2.5);
        options->SetDoubleStitchLength(3.0);
        options->SetPieceMargin(1.5);
        auto view = options->GetView();
        sheet = Make<Window>(view->Frame());
        sheet->SetContentView(view);
        parent->BeginSheet(sheet, [this](long c) { code = c; });
        return options;
    }
    // Selects the whole text with Command-A so that typing replaces it, and leaves the edit open,
    // uncommitted. A failed assertion here returns from this helper only; the test goes on.
    void Enter(const std::shared_ptr<TextField>& field, const std::string& text)
    {
        ASSERT_TRUE(sheet->MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
    }
    std::shared_ptr<Control> Button(const std::string& title) { return harness.ControlWithTitle(*sheet, title); }

    std::string m_locale;
    std::shared_ptr<Window> parent, sheet;
    // Stays -1 until the sheet ends, so -1 after a click means that the sheet is still open.
    long code = -1;
};

// The typed margin has not been committed when OK is clicked, so 2.3 can only arrive through the
// commit that the click brings about. The untouched length must keep its exact value.
TEST_F(AppliqueOptionsSheet, OKCommitsTheFieldBeingEdited)
{
    auto options = Begin();
    EXPECT_EQ(options->pieceMarginTF.lock()->StringValue(), "1.5 mm");
    EXPECT_EQ(options->runningStitchLengthTF.lock()->StringValue(), "2.5 mm");
    Enter(options->pieceMarginTF.lock(), "2.3");
    harness.Click(Button("OK"));
    EXPECT_EQ(code, 1);
    EXPECT_NEAR(options->PieceMargin(), 2.3, 1e-6);
    EXPECT_EQ(options->RunningStitchLength(), 2.5);
}

TEST_F(AppliqueOptionsSheet, ARefusedFieldKeepsTheSheetOpenAndCancelEndsWithZero)
{
    auto options = Begin();
    Enter(options->runningStitchLengthTF.lock(), "40"); // beyond 12 mm: refused
    // The click on OK ends the edit once, OK's own commit asks again: both refused.
    harness.AnswerModal(1000);
    harness.AnswerModal(1000);
    harness.Click(Button("OK"));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(options->RunningStitchLength(), 2.5);
    // Drops the typed 40 first, so that the click on Cancel has no refused edit left to end.
    options->runningStitchLengthTF.lock()->AbortEditing();
    harness.Click(Button("Cancel"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(options->RunningStitchLength(), 2.5);
}

// Checks the control itself, not only the property: Begin's method 2 enables it, 4 disables it and
// 1 enables it again while the sheet is up.
TEST_F(AppliqueOptionsSheet, TheMatchCheckBoxFollowsTheMethod)
{
    auto options = Begin();
    auto match = std::dynamic_pointer_cast<Control>(harness.ControlWithTitle(*sheet, "Match placement line"));
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->IsEnabled());
    options->SetMethod(4);
    EXPECT_FALSE(match->IsEnabled());
    options->SetMethod(1);
    EXPECT_TRUE(match->IsEnabled());
    // Begin leaves the box unticked, so a single click must turn the value on through the binding.
    harness.Click(match);
    EXPECT_TRUE(options->MatchPlacementLine());
    harness.Click(Button("Cancel"));
}

// Each value starts inside its range, is stepped up past the top and then down past the bottom,
// and must rest on the limit both times. The rows and the steppers are paired by index, so both
// lists need the same order.
TEST_F(AppliqueOptionsSheet, SteppersStopAtTheirEnds)
{
    const struct {
        const char* key;
        double start, lo, hi;
    } rows[] = {{"runningStitchLength", 11.5, 1, 12}, {"doubleStitchLength", 1.5, 1, 12}, {"pieceMargin", 9.5, -10, 10}};
    auto options = Begin();
    const std::shared_ptr<Stepper> steppers[] = {options->runningStitchLengthST.lock(),
                                                 options->doubleStitchLengthST.lock(), options->pieceMarginST.lock()};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].key);
        ASSERT_NE(steppers[i], nullptr);
        options->SetValueForKey(QorPlatform::Foundation::Value(rows[i].start), rows[i].key);
        // The widest range is 20, from -10 to 10, so 300 steps cross it if a step is at least
        // about 0.067; the surplus steps test the stop.
        for (int n = 0; n < 300; ++n)
            steppers[i]->Step(true);
        EXPECT_NEAR(options->ValueForKey(rows[i].key).AsDouble(), rows[i].hi, 1e-6);
        for (int n = 0; n < 300; ++n)
            steppers[i]->Step(false);
        EXPECT_NEAR(options->ValueForKey(rows[i].key).AsDouble(), rows[i].lo, 1e-6);
    }
    harness.Click(Button("Cancel"));
}

// Without the stitch lengths their outlets stay unset, and OK must still commit the margin. The
// value -4 also shows that a negative margin is accepted, and the two lengths keep what Begin gave
// them although no field shows them.
TEST_F(AppliqueOptionsSheet, TheShortLayoutBindsOnlyTheMargin)
{
    auto options = Begin(false);
    EXPECT_TRUE(options->runningStitchLengthTF.expired());
    EXPECT_TRUE(options->doubleStitchLengthST.expired());
    ASSERT_NE(options->pieceMarginTF.lock(), nullptr);
    EXPECT_EQ(options->pieceMarginTF.lock()->StringValue(), "1.5 mm");
    Enter(options->pieceMarginTF.lock(), "-4");
    harness.Click(Button("OK"));
    EXPECT_EQ(code, 1);
    EXPECT_NEAR(options->PieceMargin(), -4.0, 1e-6);
    EXPECT_EQ(options->RunningStitchLength(), 2.5);
    EXPECT_EQ(options->DoubleStitchLength(), 3.0);
}

} // namespace
