// The base view: lengths in millimetres or inches, tenths rounded as the field shows
// them, emptied fields (a default after the current event, or the old value kept),
// texts the field refuses, the replacement title and limits a layout lacks.
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/ObjectViews/LineViews/LineStitchViews.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

using namespace QorPlatform::AppKit;
using QorSoftware::CanObjViews::PropertyViewBuilder;

// A double stitch view whose length has a default for an emptied field.
class DefaultingDoubleVC : public DoubleStitchVC {
    QOR_OBJECT(DefaultingDoubleVC, DoubleStitchVC)
public:
    static constexpr float kDefault = 2.5f;
    std::function<void()> NullSetterForKey(const std::string& key) override
    {
        // An empty function means that the key has no default, and the field then keeps its old
        // value.
        if (key != "stitchLength")
            return {};
        // Runs after the current event and holds a bare pointer, so the view must still exist by
        // then.
        return [this] { SetStitchLength(kDefault); };
    }
};

// A view whose layout lacks one of the limits it reads.
class HalfLimitedVC : public DoubleStitchVC {
    QOR_OBJECT(HalfLimitedVC, DoubleStitchVC)
public:
    // The layout of this name is registered by the test that uses the class, which has to happen
    // before the view loads.
    HalfLimitedVC() : DoubleStitchVC("BaseCanVCTestsView") {}
    void AwakeFromLayout() override
    {
        // Calls the base directly, past the wiring of the double stitch view, so that the length
        // is bound here, with its limits looked up by name in the layout.
        BaseCanVC::AwakeFromLayout();
        BindLengthToLimits(true, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", "MinStitchLength",
                           "MaxStitchLength");
    }
};

// Shows a view in a window of its own and types into its fields as a user would, with the number
// format fixed to the C locale.
class BaseCanVCTest : public Headless::HeadlessTest {
protected:
    BaseCanVCTest()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
    }
    ~BaseCanVCTest() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }

    // Loads the view and puts it into a key window of its size. The caller keeps the returned
    // window for as long as it types into the fields.
    std::shared_ptr<Window> Show(const std::shared_ptr<BaseCanVC>& vc)
    {
        auto view = vc->GetView();
        auto window = QorPlatform::Foundation::Make<Window>(
            QorPlatform::Foundation::MakeRect(100, 100, view->Frame().size.width, view->Frame().size.height));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        return window;
    }
    // Types into the field and presses Return; the refusal's message, if one came.
    std::string Enter(const std::shared_ptr<Window>& window, const std::shared_ptr<TextField>& field, const std::string& text)
    {
        EXPECT_TRUE(window->MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        // An empty text cannot be typed, so the selected text is deleted instead.
        if (text.empty())
            harness.PressKey(KeyCode::kDelete, 0, "\x7f");
        else
            harness.Type(text);
        QorPlatform::Foundation::Value ignored;
        std::string expected, refusal;
        // Asks the field's formatter beforehand whether it will refuse the text. An answer is
        // queued only then, because one that no alert uses up would stay pending and could answer
        // a later one.
        const bool refused = !text.empty() && !field->GetFormatter()->GetObjectValue(text, ignored, expected);
        if (refused)
            harness.AnswerModal([&](ModalRequest& r) {
                // The question mark keeps the result non-empty if the modal request carries no
                // alert, so it still counts as a refusal.
                refusal = r.alert ? r.alert->MessageText() : "?";
                return kAlertFirstButtonReturn;
            });
        harness.PressKey(KeyCode::kReturn, 0, "\r");
        // A refused text leaves the field in editing; Escape drops it, so the next entry starts
        // from the stored value.
        if (refused)
            harness.PressKey(KeyCode::kEscape, 0, "\x1b");
        return refusal;
    }
    std::string m_locale;
};

TEST(TenthsOfMillimetres, RoundAsTheFieldShowsThem)
{
    using QorSoftware::MeasurementTenths::TenthsFromMm;
    // Halves go away from zero: 4.25 mm is 42.5 tenths and gives 43, and -0.25 mm gives -3. A
    // value that is not a number gives 0.
    const std::pair<float, int64_t> cases[] = {
        {4.04f, 40}, {4.05f, 41}, {4.06f, 41}, {2.54f, 25}, {2.56f, 26}, {4.25f, 43}, {4.24f, 42},
        {12.25f, 123}, {-0.25f, -3}, {-0.0f, 0}, {0.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [mm, tenths] : cases)
        EXPECT_EQ(TenthsFromMm<int64_t>(mm), tenths) << mm;
    // Values beyond the target type stop at its ends, infinity included, and a negative length in
    // an unsigned type becomes 0. A plain cast of such values would be undefined.
    EXPECT_EQ(TenthsFromMm<int32_t>(1e30f), INT32_MAX);
    EXPECT_EQ(TenthsFromMm<int32_t>(-std::numeric_limits<float>::infinity()), INT32_MIN);
    EXPECT_EQ(TenthsFromMm<uint32_t>(-3.0f), 0u);
    // The way back is capped too, at the longest length that is shown.
    EXPECT_EQ(QorSoftware::MeasurementTenths::MmFromTenths(INT64_MAX), QorSoftware::MeasurementTenths::kMaxShownLengthMm);
}

TEST_F(BaseCanVCTest, InchesShowInTheFieldWhileThePropertyStaysInMillimetres)
{
    auto view = QorPlatform::Foundation::Make<DoubleStitchVC>();
    view->SetIsMetric(false);
    // The property is set in millimetres even in inch mode: 5.08 / 25.4 is the 0.2 the field
    // shows.
    view->SetStitchLength(5.08f);
    auto window = Show(view);
    EXPECT_EQ(view->stitchLengthTF.lock()->StringValue(), "0.2 \"");
    EXPECT_EQ(Enter(window, view->stitchLengthTF.lock(), "0.3"), "");
    // 0.3 inch is 7.62 mm, which is 76 tenths, so the property reads 7.6.
    EXPECT_FLOAT_EQ(view->StitchLength(), 7.6f); // 7.62 mm, back in tenths
    view->SetViewIsDoneWith();
}

// Emptying a field never stores a zero length. A view with a default for the key takes it once the
// event is over; one without returns to the old value.
TEST_F(BaseCanVCTest, EmptiedFieldsTakeTheirDefaultAfterTheEventOrKeepTheirValue)
{
    auto defaulting = QorPlatform::Foundation::Make<DefaultingDoubleVC>();
    defaulting->SetStitchLength(7.0f);
    auto window = Show(defaulting);
    // Not inside the key-value call: the default comes once the current event is over.
    defaulting->SetValueForKey(QorPlatform::Foundation::Value(), "stitchLength");
    // Still the old value: the default has only been scheduled, and it arrives when the run loop
    // is worked off in the next step.
    EXPECT_FLOAT_EQ(defaulting->StitchLength(), 7.0f);
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(defaulting->StitchLength(), DefaultingDoubleVC::kDefault);
    // The same for a field the user empties.
    defaulting->SetStitchLength(7.0f);
    Enter(window, defaulting->stitchLengthTF.lock(), "");
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(defaulting->StitchLength(), DefaultingDoubleVC::kDefault);
    EXPECT_EQ(defaulting->stitchLengthTF.lock()->StringValue(), "2.5 mm");
    defaulting->SetViewIsDoneWith();

    // The plain view has no default for this key, so both the property and the shown text go back
    // to 7 mm.
    auto keeping = QorPlatform::Foundation::Make<DoubleStitchVC>();
    keeping->SetStitchLength(7.0f);
    auto window2 = Show(keeping);
    Enter(window2, keeping->stitchLengthTF.lock(), "");
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(keeping->StitchLength(), 7.0f);
    EXPECT_EQ(keeping->stitchLengthTF.lock()->StringValue(), "7 mm");
    // Emptying the field raised no alert and left no queued answer behind.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    keeping->SetViewIsDoneWith();
}

TEST_F(BaseCanVCTest, TextsThatAreNoLengthInRangeAreRefusedAndNothingIsStored)
{
    auto view = QorPlatform::Foundation::Make<DoubleStitchVC>();
    view->SetStitchLength(3.0f);
    auto window = Show(view);
    // Read whole: a length with its unit, or a bare number in the field's unit.
    EXPECT_EQ(Enter(window, view->stitchLengthTF.lock(), "4.5 mm"), "");
    EXPECT_FLOAT_EQ(view->StitchLength(), 4.5f);
    EXPECT_EQ(Enter(window, view->stitchLengthTF.lock(), "3"), "");
    EXPECT_FLOAT_EQ(view->StitchLength(), 3.0f);
    // These are refused for different reasons: no number at all, a decimal comma in the C locale,
    // a unit without a number, or a plain number such as 12.5 that lies outside the limits. The
    // loop checks after each one that 3 mm is still stored.
    for (const char* text : {"abc", "1e40", "-0", "nan", "-inf", "12.5", "4,5", "4,5 mm", ".", "mm"}) {
        EXPECT_NE(Enter(window, view->stitchLengthTF.lock(), text), "") << text;
        EXPECT_FLOAT_EQ(view->StitchLength(), 3.0f) << text;
    }
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    view->SetViewIsDoneWith();
}

// The replacement title is read while the view loads. Set before GetView it shows; set afterwards
// it leaves the layout's own title in place.
TEST_F(BaseCanVCTest, TheReplacementTitleCountsOnlyBeforeTheViewLoads)
{
    auto before = QorPlatform::Foundation::Make<DoubleStitchVC>();
    before->SetAltTitle("Outline");
    before->GetView();
    EXPECT_EQ(before->TitleTextField()->StringValue(), "Outline");

    auto after = QorPlatform::Foundation::Make<DoubleStitchVC>();
    after->GetView();
    after->SetAltTitle("Outline");
    EXPECT_EQ(after->TitleTextField()->StringValue(), "Double Stitch");
    before->SetViewIsDoneWith();
    after->SetViewIsDoneWith();
}

TEST_F(BaseCanVCTest, ALimitTheLayoutLacksLeavesThatSideOpenAndIsLoggedOnce)
{
    // The layout names two limits but gives a value for the lower one alone, so the upper one is
    // missing when the view asks for it.
    QorSoftware::CanObjViews::AddObjectViewLayouts({{"BaseCanVCTestsView",
                                                     [](LayoutContext& ctx) {
                                                         PropertyViewBuilder b(ctx, "BaseCanVCTestsView", "Test");
                                                         b.Length("Length:", "stitchLengthTF", "stitchLengthST");
                                                         b.Finish();
                                                     },
                                                     {{"MinStitchLength", 1.0f}},
                                                     {"MinStitchLength", "MaxStitchLength"}}});
    std::vector<std::string> logged;
    // The sink writes into a local list by reference, so it is taken out again below before that
    // list goes away.
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& line) { logged.push_back(line); });
    auto view = QorPlatform::Foundation::Make<HalfLimitedVC>();
    auto window = Show(view);
    // Far beyond an ordinary stitch length, yet accepted, because a missing upper limit leaves
    // that side open.
    EXPECT_EQ(Enter(window, view->stitchLengthTF.lock(), "500"), "");
    EXPECT_FLOAT_EQ(view->StitchLength(), 500.0f);
    EXPECT_NE(Enter(window, view->stitchLengthTF.lock(), "0.5"), ""); // the given side holds
    // The limit itself reports that it is missing, while the float lookup gives 0. Taken as an
    // upper limit, that 0 would shut out every positive length, so the two must not be confused.
    EXPECT_FALSE(view->DictionaryLimit("MaxStitchLength"));
    EXPECT_EQ(view->DictionaryFloatVal("MaxStitchLength"), 0.0f);
    QorPlatform::Foundation::SetLogSinkForTesting({});
    // The missing limit was asked for by the binding and again by the two lookups above, but it
    // makes one line in the log.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("MaxStitchLength"), std::string::npos);
    view->SetViewIsDoneWith();
}

TEST_F(BaseCanVCTest, ATableOfFieldsIsWiredInALoopWithItsValuesForEmptyFields)
{
    auto view = QorPlatform::Foundation::Make<DoubleStitchZZRVC>();
    // The field pointers are filled when the view loads, so this has to come before the table
    // locks them.
    view->GetView();
    view->SetViewIsDoneWith(); // its own wiring gone; the table wires the fields again
    // Each row joins a field and its stepper to a property, with the lowest and highest value and,
    // last, the value for an emptied field. The second row has none.
    const MeasurementEditInitializer rows[] = {
        {1, view->stitchLengthTF.lock(), view->stitchLengthST.lock(), "stitchLength", 1.0f, 12.0f, 3.0f},
        {0, view->zigzagWidthTF.lock(), view->zigzagWidthST.lock(), "zigzagWidth", 0.0f, 6.0f, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_NE(row.SetupFormatter(*view), nullptr);
    EXPECT_EQ(view->stitchLengthTF.lock()->GetFormatter()->Class().Name(), "NSNumberFormatterWithInchConversion");
    view->SetStitchLength(4.0f);
    EXPECT_EQ(view->stitchLengthTF.lock()->StringValue(), "4 mm");
    // The view is already loaded and wired from the table; here it is only put into a window so
    // that keys can reach the field.
    auto window = Show(view);
    Enter(window, view->stitchLengthTF.lock(), "");
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(view->StitchLength(), 3.0f); // the row's value for an emptied field
    view->SetViewIsDoneWith();
    // Ending the view also releases the bindings made by the table, so none is left in the
    // unbinder.
    EXPECT_EQ(view->GetUnbinder()->Count(), 0u);
}

} // namespace
