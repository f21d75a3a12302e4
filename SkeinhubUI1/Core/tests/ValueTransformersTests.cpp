/*
 * Checks the value transformers that bindings look up by name: zoom percentage to slider position,
 * percentage text, comparison with a fixed number, text colour from a flag, and fill angle. Most
 * checks bind two small holder objects through a transformer and read the far end, forward from
 * model to view or back from view to model. The names must be registered before the first binding,
 * which the fixture does once for the suite. Zoom and angle arithmetic is also called directly,
 * where the exact numbers matter.
 */
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using QorPlatform::AppKit::Bind;
using QorPlatform::AppKit::BindingOptions;
using QorPlatform::AppKit::PushBindingValue;
using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Object;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueTransformer;

// A model key and a view key of any kind, bound through a named transformer.
class Holder : public Object {
    QOR_OBJECT(Holder, Object)
public:
    static void Describe(ClassBuilder<Holder>& c)
    {
        // Property and binding share one name, so the same class can stand at either end of a
        // binding.
        c.Property("value", &Holder::Get, &Holder::Set).Binding("value");
    }
    Value Get() const { return m_value; }
    // The key given here must stay the one registered in Describe, since bindings refer to the
    // property by that name.
    void Set(Value v) { QorPlatform::Foundation::SetObserved(*this, "value", m_value, std::move(v)); }

private:
    Value m_value;
};

class Transformers : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite; the lookups by name in the tests below depend
    // on it.
    static void SetUpTestSuite() { RegisterQorValueTransformers(); }
    // The view's value after binding it to a model holding `v` through `name`.
    Value Shown(const char* name, const Value& v)
    {
        auto model = Make<Holder>(), view = Make<Holder>();
        // Set before binding, so the view's value comes from Bind itself and not from a later
        // change of the model.
        model->Set(v);
        BindingOptions options;
        options.transformerName = name;
        Bind(view, "value", model, "value", options);
        return view->Get();
    }
    // The model's value after the view pushes `v` back through `name`.
    Value Stored(const char* name, const Value& v)
    {
        auto model = Make<Holder>(), view = Make<Holder>();
        // Starts from a known 0, so any other result must have come through the push.
        model->Set(Value(0));
        BindingOptions options;
        options.transformerName = name;
        Bind(view, "value", model, "value", options);
        // A refused push is reported here, as the model's value alone would not tell it from a
        // transformer that gives 0.
        EXPECT_TRUE(PushBindingValue(*view, "value", v));
        return model->Get();
    }
};

TEST_F(Transformers, ZoomPercentagesAndSliderPositions)
{
    const QORZoomPercentageTransformer t;
    EXPECT_EQ(t.SliderToPercentage(1000), 8.0f);
    EXPECT_EQ(t.SliderToPercentage(3000), 3200.0f);
    // Position 2000 is the middle of the slider but not of the percentages: a linear scale from 8
    // to 3200 would give 1604 there and a geometric one 160.
    EXPECT_EQ(t.SliderToPercentage(2000), 100.0f);
    // Percentages outside the range stop at the slider's ends: 0 is below 8 and gives 1000, 10000
    // is above 3200 and gives 3000.
    EXPECT_EQ(t.PercentageToSlider(0), 1000.0f);
    EXPECT_EQ(t.PercentageToSlider(10000), 3000.0f);
    const float hundred = t.PercentageToSlider(100);
    EXPECT_GT(hundred, 1900.0f);
    EXPECT_LT(hundred, 2100.0f);
    // Where the scale is 99.6 the percentage shown is the whole 100.
    const float at996 = t.PercentageToSlider(99.6f);
    // The adjuster returns the scale unrounded, while SliderToPercentage rounds it to a whole
    // number, so the same position reads as 99.6 here and as 100 below.
    EXPECT_NEAR(t.ZoomAdjuster().SliderToScale(at996), 99.6f, 1e-3);
    EXPECT_EQ(t.SliderToPercentage(at996), 100.0f);
    // The class functions make an instance of the class named, with its own range.
    EXPECT_EQ(QORZoomPercentageTransformer::SliderToPercentageOf<QORZoomPercentageTransformer25to400>(1000), 25.0f);
    EXPECT_EQ(QORZoomPercentageTransformer::SliderToPercentageOf<QORZoomPercentageTransformer25to400>(3000), 400.0f);
    EXPECT_NEAR(QORZoomPercentageTransformer::PercentageToSliderOf<QORZoomPercentageTransformer>(8), 1000.0f, 1e-3);
    // Positions beyond the ends or not numbers at all give a limit, never an undefined conversion.
    EXPECT_EQ(t.SliderToPercentage(std::numeric_limits<float>::infinity()), 3200.0f);
    EXPECT_EQ(t.SliderToPercentage(-1e38f), 8.0f);
    // Not-a-number compares false with both limits, so plain range checks would let it through;
    // the lower limit is expected.
    EXPECT_EQ(t.SliderToPercentage(std::nanf("")), 8.0f);
    // By selector, as the editors call them.
    auto made = QORZoomPercentageTransformer::StaticClass().MakeInstance();
    EXPECT_EQ(made->Perform(QorPlatform::Foundation::Sel("sliderToPercentage:"), Value(3000.0)).AsDouble(), 3200.0);
}

TEST_F(Transformers, ZoomThroughBindingsByName)
{
    EXPECT_EQ(Shown("QORZoomPercentageTransformer", Value(0)).AsDouble(), 1000.0);
    EXPECT_NEAR(Shown("QORZoomPercentageTransformer", Value(8)).AsDouble(), 1000.0, 1e-3);
    EXPECT_NEAR(Shown("QORZoomPercentageTransformer25to400", Value(400)).AsDouble(), 3000.0, 1e-3);
    // The limit belongs to the class named: 1e9 stops at 400, which is position 3000 for this
    // range.
    EXPECT_EQ(Shown("QORZoomPercentageTransformer25to400", Value(1e9)).AsDouble(), 3000.0);
    EXPECT_EQ(Stored("QORZoomPercentageTransformer", Value(2000.0)).AsDouble(), 100.0);
    EXPECT_EQ(Stored("QORZoomPercentageTransformer25to400", Value(1000)).AsDouble(), 25.0);
    // Nil stays nil, whereas a value of the wrong kind comes out as the name of its class, in the
    // forward and in the reverse direction alike.
    EXPECT_TRUE(Shown("QORZoomPercentageTransformer", Value()).IsNil());
    EXPECT_EQ(Shown("QORZoomPercentageTransformer", Value("abc")).AsString(), "NSString");
    EXPECT_EQ(Stored("QORZoomPercentageTransformer", Value(QorPlatform::Foundation::ValueArray{})).AsString(), "NSArray");
}

TEST_F(Transformers, PercentageTextsRoundHalvesAwayFromZeroAndSaturate)
{
    // Rounding is away from zero at halves, so -2.5 gives -3 where rounding half up would give -2.
    // Values beyond 32 bits, infinities included, stop at the int limits and not-a-number gives 0.
    // Nil and text give an empty string here, not the class name that the zoom transformer
    // returns.
    struct Case {
        Value in;
        const char* text;
    } cases[] = {
        {Value(12.5), "13%"},
        {Value(-2.5), "-3%"},
        {Value(100), "100%"},
        {Value(99.4f), "99%"},
        {Value(true), "1%"},
        {Value(1e12), "2147483647%"},
        {Value(-std::numeric_limits<double>::infinity()), "-2147483648%"},
        {Value(std::numeric_limits<double>::infinity()), "2147483647%"},
        {Value(std::nan("")), "0%"},
        {Value(), ""},
        {Value("50"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown("QORZoomStringPercentageTransformer", c.in).AsString(), c.text) << c.text;
    EXPECT_TRUE(ValueTransformer::ForName("QORZoomStringPercentageTransformer")->AllowsReverseTransformation());
}

TEST_F(Transformers, IsXAndIsNotX)
{
    // The input is reduced to an integer before it is compared: nil counts as 0, true as 1, the
    // text "3" as 3, and 4.9 is cut to 4. The huge 1e300 must not end up as 4.
    struct Case {
        const char* name;
        Value in;
        bool out;
    } cases[] = {
        {"QORTransformerIs2", Value(2), true},     {"QORTransformerIs2", Value(3), false},
        {"QORTransformerIsNot2", Value(2), false}, {"QORTransformerIsNot2", Value(3), true},
        {"QORTransformerIs0", Value(), true},      {"QORTransformerIsNot0", Value(), false},
        {"QORTransformerIs4", Value(4.9), true},   {"QORTransformerIs1", Value(true), true},
        {"QORTransformerIs3", Value("3"), true},   {"QORTransformerIsNot4", Value(1e300), true},
    };
    for (const Case& c : cases) {
        const Value shown = Shown(c.name, c.in);
        // The kind is checked separately, because AsBool alone does not show that the transformer
        // returned a real boolean.
        EXPECT_EQ(shown.GetKind(), Value::Kind::Bool) << c.name;
        EXPECT_EQ(shown.AsBool(), c.out) << c.name;
    }
    // These two names are registered like the others, but only the numbered variants can
    // transform; using them directly must throw.
    for (const char* name : {"QORTransformerIsX", "QORTransformerIsNotX"}) {
        try {
            ValueTransformer::ForName(name)->Transform(Value(1));
            ADD_FAILURE() << name << " did not throw";
        } catch (const QORTransformNotImplemented& e) {
            EXPECT_STREQ(e.what(), "You should not use QORTransformerIsX or QORTransformerIsNotX directly");
            EXPECT_STREQ(QORTransformNotImplemented::kName, "QORTransformNotImplemented");
        }
    }
    // Many inputs give the same answer, so a boolean cannot be turned back into the number it came
    // from.
    EXPECT_FALSE(ValueTransformer::ForName("QORTransformerIs2")->AllowsReverseTransformation());
}

TEST_F(Transformers, TextColourFollowsTheFlag)
{
    const auto& palette = QorPlatform::AppKit::Theme::CurrentPalette();
    // Kept in named variables so that the values outlive the colour pointers taken from them. The
    // second flag is the number 0, which must act like false.
    const Value yes = Shown("QorTextEnabledColorForBool", Value(true)), no = Shown("QorTextEnabledColorForBool", Value(0));
    const auto* on = yes.Get<QorPlatform::Foundation::Colour>();
    const auto* off = no.Get<QorPlatform::Foundation::Colour>();
    // Stops the test here if either value holds no colour, since the pointers are dereferenced
    // next.
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->red, palette.text.red);
    EXPECT_EQ(on->alpha, palette.text.alpha);
    EXPECT_EQ(off->red, palette.disabledText.red);
    EXPECT_EQ(off->blue, palette.disabledText.blue);
    EXPECT_TRUE(Shown("QorTextEnabledColorForBool", Value()).IsNil());
    EXPECT_EQ(Shown("QorTextEnabledColorForBool", Value("YES")).AsString(), "NSString");
    EXPECT_EQ(Shown("QorTextEnabledColorForBool", Value(Make<Holder>())).AsString(), "Holder");
}

TEST_F(Transformers, FillAnglesTurnBetweenConventions)
{
    const QorFillAngleTransformer t;
    EXPECT_EQ(t.Forward().sign, 1);
    // The mapping is (sign * angle + 90 * quarterTurns) % 360. Forward adds 450, so 300 becomes
    // 750 and then 30; reverse adds 630, so 30 becomes 660 and then 300. The two sums make 1080,
    // three full turns, which is why they undo each other.
    EXPECT_EQ(t.Forward().quarterTurns, 5);
    EXPECT_EQ(t.Reverse().sign, 1);
    EXPECT_EQ(t.Reverse().quarterTurns, 7);
    struct Case {
        int stored, shown;
    } cases[] = {{0, 90}, {300, 30}, {270, 0}, {90, 180}};
    for (const Case& c : cases) {
        EXPECT_EQ(Shown("QorFillAngleTransformer", Value(c.stored)).AsInteger(), c.shown) << c.stored;
        EXPECT_EQ(Stored("QorFillAngleTransformer", Value(c.shown)).AsInteger(), c.stored % 360) << c.shown;
    }
    // The remainder keeps the sign of the dividend; huge values are limited to 32 bits first.
    EXPECT_EQ(t.Forward().Apply(-500), -50);
    // The addition needs more than 32 bits: 1e12 is first limited to 2147483647, then 450 is added
    // and the remainder is 217.
    EXPECT_EQ(Shown("QorFillAngleTransformer", Value(1e12)).AsInteger(), (2147483647LL + 450) % 360);
    EXPECT_TRUE(Shown("QorFillAngleTransformer", Value()).IsNil());
    EXPECT_EQ(Shown("QorFillAngleTransformer", Value("90")).AsString(), "NSString");
    // A convention turning the other way.
    const auto mirrored = QorFillAngleTransformer::AngleMapping::Make(0, 0, 1, 3);
    // With sign -1 and four quarter turns, 90 becomes -90 + 360 = 270.
    EXPECT_EQ(mirrored.sign, -1);
    EXPECT_EQ(mirrored.quarterTurns, 4);
    EXPECT_EQ(mirrored.Apply(90), 270);
}

} // namespace
