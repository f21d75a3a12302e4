// A panel with a length field and its stepper, loaded from a layout and wired to a
// model in millimetres: typed in millimetres, switched to inches, typed again at the
// limits, its tool tip read, and unbound at the end.
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Object;
using QorPlatform::Foundation::Value;

// The model: a width with its limits, all in millimetres.
class Border : public Object {
    QOR_OBJECT(Border, Object)
public:
    // These names are the keys that the bindings use to read, write and watch the model.
    static void Describe(ClassBuilder<Border>& c)
    {
        c.Property("width", &Border::Width, &Border::SetWidth)
            .Property("minWidth", &Border::MinWidth, &Border::SetMinWidth)
            .Property("maxWidth", &Border::MaxWidth, &Border::SetMaxWidth);
    }
    float Width() const { return m_width; }
    // SetObserved stores the number and tells the observers; a plain assignment would leave the
    // bound field and tool tip showing the old width.
    void SetWidth(float v) { QorPlatform::Foundation::SetObserved(*this, "width", m_width, v); }
    float MinWidth() const { return m_min; }
    void SetMinWidth(float v) { QorPlatform::Foundation::SetObserved(*this, "minWidth", m_min, v); }
    float MaxWidth() const { return m_max; }
    void SetMaxWidth(float v) { QorPlatform::Foundation::SetObserved(*this, "maxWidth", m_max, v); }

private:
    // The first expectations of both tests rest on these values: 50 mm between 10 and 100.
    float m_width = 50, m_min = 10, m_max = 100;
};

// The layout's owner.
class BorderPanel : public Object {
    QOR_OBJECT(BorderPanel, Object)
public:
    // Each outlet name must match a name that BuildBorderPanel passes to Connect, or the member is
    // not filled.
    static void Describe(ClassBuilder<BorderPanel>& c)
    {
        c.Outlet("window", &BorderPanel::window)
            .Outlet("widthField", &BorderPanel::widthField)
            .Outlet("widthStepper", &BorderPanel::widthStepper);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<TextField> widthField;
    std::shared_ptr<Stepper> widthStepper;
};

// Builds the window with its two controls and hands them to the owner by outlet name. The fixture
// registers it as a layout, so it runs when that layout is loaded.
void BuildBorderPanel(LayoutContext& ctx)
{
    auto window = ctx.Make<Window>(QorPlatform::Foundation::MakeRect(100, 100, 300, 120));
    auto field = ctx.Make<TextField>(QorPlatform::Foundation::MakeRect(20, 50, 120, 22));
    auto stepper = ctx.Make<Stepper>(QorPlatform::Foundation::MakeRect(145, 50, 15, 22));
    field->SetIdentifier("widthField");
    window->ContentView()->AddSubview(field);
    window->ContentView()->AddSubview(stepper);
    ctx.Connect("window", window);
    ctx.Connect("widthField", field);
    ctx.Connect("widthStepper", stepper);
}

class MeasurementEditScenario : public Headless::HeadlessTest {
protected:
    MeasurementEditScenario()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The expected texts use a decimal point, so the locale is fixed before anything is
        // formatted.
        std::setlocale(LC_NUMERIC, "C");
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                          QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
        // The registry outlives one fixture, so the second test to run in the same process finds
        // the layout already there.
        if (!HasLayout("MeasurementEditBorderPanel"))
            RegisterLayout("MeasurementEditBorderPanel", BuildBorderPanel);
        panel = Make<BorderPanel>();
        // Loading fills the panel's outlets; the window, field and stepper are null until then.
        LoadLayout("MeasurementEditBorderPanel", panel);
        panel->window->MakeKeyAndOrderFront();
    }
    ~MeasurementEditScenario() override
    {
        // The strings and the locale belong to the whole process and are put back for the tests
        // that follow.
        QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable, {});
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    // Replaces the field's text and presses Return; the refusal's message, if any.
    std::string Enter(const std::string& text)
    {
        EXPECT_TRUE(panel->window->MakeFirstResponder(panel->widthField));
        // Command-A selects the old text, so that what is typed replaces it instead of being added
        // to it.
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
        // An alert comes only for a refused text: answer it only then.
        Value ignored;
        std::string expected, refusal;
        // The field's own formatter is asked first whether it will refuse the text, because the
        // answer to the alert has to be queued before Return is pressed.
        const bool refused = !panel->widthField->GetFormatter()->GetObjectValue(text, ignored, expected);
        if (refused)
            harness.AnswerModal([&](ModalRequest& r) {
                // Runs while the alert is up and keeps its message for the caller.
                refusal = r.alert ? r.alert->MessageText() : "?";
                return kAlertFirstButtonReturn;
            });
        harness.PressKey(KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
        // A queued answer that was not used would mean that the expected alert never came.
        EXPECT_EQ(harness.PendingAnswers(), 0u) << text;
        // After a refusal, Escape gives up the edit so that the next entry does not start from the
        // refused text.
        if (refused)
            harness.PressKey(KeyCode::kEscape, 0, "\x1b");
        // Empty when the text was accepted.
        return refusal;
    }

    std::string m_locale;
    std::shared_ptr<BorderPanel> panel;
    // Each test gets a new model, so widths and limits changed in one test do not reach the other.
    std::shared_ptr<Border> model = Make<Border>();
    std::shared_ptr<QorMeasurementEditUnbinder> unbinder = Make<QorMeasurementEditUnbinder>();
};

TEST_F(MeasurementEditScenario, MillimetresThenInchesAtTheLimitsThenUnbound)
{
    auto field = panel->widthField;
    auto stepper = panel->widthStepper;
    // Type 1 shows millimetres. This one call sets the formatter, binds the value, limits and tool
    // tip by the given keys, and records the bindings in the unbinder.
    auto formatter = QorMeasurementEditHelper::SetFormatterByType(1, model, field, stepper, "width", "minWidth", "maxWidth",
                                                                  unbinder);
    EXPECT_EQ(field->GetFormatter(), formatter);
    EXPECT_EQ(field->StringValue(), "50 mm");
    // The tip gives the value in the other unit: 50 / 25.4 is 1.9685, shown as 1.969.
    EXPECT_EQ(field->ToolTip(), "1.969\"\nMinimum: 10 mm (0.394\")\nMaximum: 100 mm (3.937\")");
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 50); // limits bound after the value keep it
    EXPECT_EQ(formatter->Minimum(), std::optional<double>(10));

    // Millimetres: a hair outside a limit is the limit, further out is refused.
    EXPECT_EQ(Enter("9.96"), "");
    EXPECT_EQ(model->Width(), 10.0f);
    EXPECT_EQ(field->ToolTip(), "0.394\"\nMinimum: 10 mm (0.394\")\nMaximum: 100 mm (3.937\")");
    EXPECT_EQ(Enter("100.04"), "");
    EXPECT_EQ(model->Width(), 100.0f);
    EXPECT_EQ(Enter("9.9"), "\xE2\x80\x9C" "9.9\xE2\x80\x9D is out of range: enter a length from 10 mm to 100 mm.");
    // A refused text does not reach the model, which keeps the earlier 100.
    EXPECT_EQ(model->Width(), 100.0f);
    EXPECT_EQ(Enter("12.34"), "");
    EXPECT_EQ(model->Width(), 12.3f); // tenths of millimetres on the way back
    EXPECT_EQ(field->StringValue(), "12.3 mm");
    // An inch mark is converted even in a millimetre field.
    EXPECT_EQ(Enter("1\""), "");
    EXPECT_EQ(model->Width(), 25.4f);
    EXPECT_EQ(Enter("1e999"), "Could not understand the string '1e999'");
    // One step adds 0.1 mm and goes through the stepper's binding into the model: 25.4 becomes
    // 25.5.
    stepper->Step(true);
    EXPECT_EQ(model->Width(), 25.5f);

    // The limits follow the model.
    model->SetMaxWidth(60);
    EXPECT_EQ(formatter->Maximum(), std::optional<double>(60));
    EXPECT_EQ(field->ToolTip(), "1.004\"\nMinimum: 10 mm (0.394\")\nMaximum: 60 mm (2.362\")");
    // The maximum is put back because the inch part below expects an upper limit of 100 mm, or
    // 3.937 inches.
    model->SetMaxWidth(100);

    // Rewired to inches through the same unbinder: the earlier bindings go first.
    formatter = QorMeasurementEditHelper::SetFormatterByType(3, model, field, stepper, "width", "minWidth", "maxWidth",
                                                             unbinder);
    // The two entries are the field and the stepper. The field has value, minValue, maxValue and
    // toolTip; had the first wiring stayed recorded, there would be more than four.
    EXPECT_EQ(unbinder->Count(), 2u);
    EXPECT_EQ(unbinder->ObjectForKey(field)->size(), 4u);
    EXPECT_EQ(field->StringValue(), "1.004 \"");
    EXPECT_EQ(field->ToolTip(), "25.5 mm\nMinimum: 0.394\" (10 mm)\nMaximum: 3.937\" (100 mm)");
    // The step is still a tenth of a millimetre, now written in inches: about 0.003937.
    EXPECT_NEAR(stepper->Increment(), 0.1 / 25.4, 1e-9);
    EXPECT_EQ(Enter("1"), "");
    EXPECT_EQ(model->Width(), 25.4f);
    // Marked millimetres are converted before the limits are applied, so 9.96 mm is close enough
    // to count as 10 mm.
    EXPECT_EQ(Enter("9.96 mm"), "");
    EXPECT_EQ(model->Width(), 10.0f);
    EXPECT_EQ(Enter("3.9386"), "");
    EXPECT_EQ(model->Width(), 100.0f);
    // 0.3 inches is 7.62 mm, well below the minimum of 10 mm.
    EXPECT_EQ(Enter("0.3"), "\xE2\x80\x9C" "0.3\xE2\x80\x9D is out of range: enter a length from 0.394\" to 3.937\".");
    // Upper-case MM is not a unit mark, so this is 9.9 inches, about 251 mm, and it is the maximum
    // that refuses it.
    EXPECT_EQ(Enter("9.9 MM"), "\xE2\x80\x9C" "9.9 MM\xE2\x80\x9D is out of range: enter a length from 0.394\" to 3.937\".");
    EXPECT_EQ(model->Width(), 100.0f);
    EXPECT_EQ(field->ToolTip(), "100 mm\nMinimum: 0.394\" (10 mm)\nMaximum: 3.937\" (100 mm)");

    // Unbound: the model no longer reaches the field, nor the tool tip.
    unbinder->UnbindAll();
    EXPECT_EQ(unbinder->Count(), 0u);
    for (const char* name : {"value", "minValue", "maxValue", "toolTip"})
        EXPECT_FALSE(InfoForBinding(field, name)) << name;
    EXPECT_FALSE(InfoForBinding(stepper, "value"));
    // Both texts are saved before the width changes, so that any update still reaching the field
    // would show as a difference.
    const std::string shown = field->StringValue(), tip = field->ToolTip();
    model->SetWidth(42);
    EXPECT_EQ(field->StringValue(), shown);
    EXPECT_EQ(field->ToolTip(), tip);
}

TEST_F(MeasurementEditScenario, FixedLimitsAndAFieldWithoutAStepper)
{
    // Here the limits are plain numbers instead of model keys, and null stands for the stepper.
    auto formatter = QorMeasurementEditHelper::SetFormatterByType(0, model, panel->widthField, nullptr, "width", 10.0f,
                                                                  100.0f, unbinder, true);
    EXPECT_EQ(panel->widthField->StringValue(), "50 mm");
    // Type 0 gives inches to two decimals, 50 / 25.4 as 1.97, where type 1 gave three.
    EXPECT_EQ(panel->widthField->ToolTip(), "1.97\"\nMinimum: 10 mm (0.39\")\nMaximum: 100 mm (3.94\")");
    // Type 0 has no transformer: what is typed is kept, shown in whole millimetres.
    EXPECT_EQ(Enter("12.6"), "");
    EXPECT_EQ(model->Width(), 12.6f);
    EXPECT_EQ(panel->widthField->StringValue(), "13 mm");
    // Only the field is recorded, since there is no stepper, so undoing that one object is enough.
    EXPECT_EQ(unbinder->Count(), 1u);
    unbinder->UnbindAllForBoundObject(panel->widthField);
    EXPECT_FALSE(InfoForBinding(panel->widthField, "toolTip"));
}

} // namespace
