/*
 * Checks how typed lengths become numbers and back, and how a field's bindings are recorded and
 * undone. Most tests build a formatter with a type and limits, feed it text and compare the value
 * or the refusal message; others call the string reader, the transformers, the length formatter
 * and the unbinder directly. The numeric locale and the table of message strings are shared by the
 * whole process, so the fixture sets up the strings and puts the locale back after each test.
 * Tests that depend on the decimal point choose their locale before making a formatter.
 */
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/TextField.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueTransformer;
using QorSoftware::EmbroideryEditing::kMeasurementStringsTable;
using QorSoftware::EmbroideryEditing::MeasurementStringsEnglish;

class MeasurementEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The returned pointer may refer to storage that a later setlocale call overwrites, so the
        // name is copied into a string.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The expected refusals are English literals, so the English table must be in place before
        // any text is refused.
        QorSoftware::Localization::SetProgramStringsTable(kMeasurementStringsTable, MeasurementStringsEnglish());
        RegisterMeasurementTransformers();
    }
    void TearDown() override
    {
        // Tests change the locale and do not undo it themselves; without this a German decimal
        // comma could leak into later tests.
        std::setlocale(LC_NUMERIC, m_locale.c_str());
        QorSoftware::Localization::SetProgramStringsTable(kMeasurementStringsTable, {});
    }
    // The limits are in the field's own unit: type 1 takes them in millimetres, type 3 in inches.
    static std::shared_ptr<NSNumberFormatterWithInchConversion> Formatter(int32_t type, double minimum, double maximum)
    {
        auto f = Make<NSNumberFormatterWithInchConversion>();
        f->SetType(type);
        f->SetMinimum(minimum);
        f->SetMaximum(maximum);
        return f;
    }
    std::string m_locale;
};

// One typed text and its outcome. A refused row still carries a value of 0, which is not looked
// at.
struct Typed {
    std::string text;
    bool ok;
    float value;       // in the field's unit, when read
    std::string error; // when refused
};

void Check(const NSNumberFormatterWithInchConversion& f, const Typed& c)
{
    // The trace is cut to 30 characters because one of the texts is a thousand digits long.
    SCOPED_TRACE(c.text.substr(0, 30));
    // The integer -1 is a marker: an accepted text must replace it with a float, and a refused one
    // must leave it alone.
    Value v(-1);
    std::string error;
    // A wrong outcome ends this check only; the caller goes on to its next row.
    ASSERT_EQ(f.GetObjectValue(c.text, v, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(v.GetKind(), Value::Kind::Float);
        EXPECT_EQ(float(v.AsDouble()), c.value);
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(v.AsInteger(), -1);
    }
}

// About 7.8e999, beyond the range of a double, so it is refused as not understood and not as out
// of range.
const std::string kThousandDigits(1000, '7');

TEST_F(MeasurementEditing, TypedLengthsInTheCLocale)
{
    std::setlocale(LC_NUMERIC, "C");
    const auto mm = Formatter(1, -1000, 1000);
    EXPECT_EQ(mm->GetDecimalPoint(), L'.');
    // Without strict text, a text with no number in it reads as 0 and whatever follows a number is
    // ignored, so \"1,5\" gives 1. The inch sign converts, so 1/2\" is 0.5 * 25.4 = 12.7, while
    // the letters \"in\" do not.
    for (const Typed& c : {
             Typed{"", true, 0, ""},
             Typed{" ", true, 0, ""},
             Typed{"NaN", true, 0, ""},
             Typed{"abc", true, 0, ""},
             Typed{"-0", true, -0.0f, ""},
             Typed{"1.5", true, 1.5f, ""},
             Typed{"1,5", true, 1, ""}, // the comma is no decimal point here
             Typed{"12mm", true, 12, ""},
             Typed{"12 MM", true, 12, ""}, // not a unit mark: the field's own unit
             Typed{"1in", true, 1, ""},
             Typed{"1 IN", true, 1, ""},
             Typed{"1\"", true, 25.4f, ""},
             Typed{"1/2\"", true, 12.7f, ""},
             Typed{"1e999", false, 0, "Could not understand the string '1e999'"},
             Typed{"-1e999 mm", false, 0, "Could not understand the string '-1e999 mm'"},
             Typed{kThousandDigits, false, 0, "Could not understand the string '" + kThousandDigits + "'"},
             Typed{"2000", false, 0,
                   "\xE2\x80\x9C" "2000\xE2\x80\x9D is out of range: enter a length from -1000 mm to 1000 mm."},
         })
        Check(*mm, c);
    // An inch field: bare numbers are inches, marked millimetres are converted.
    const auto inch = Formatter(3, -10, 10);
    // Only the lower-case mark converts here: \"10 mm\" becomes 10 / 25.4, about 0.394 inches, but
    // \"0.5 MM\" stays 0.5. The limits are compared in inches, so 11 is refused.
    for (const Typed& c : {
             Typed{"1", true, 1, ""},
             Typed{"25.4mm", true, 25.4f / 25.4f, ""},
             Typed{"10 mm", true, 10.0f / 25.4f, ""},
             Typed{"1\"", true, 1, ""},
             Typed{"1in", true, 1, ""},
             Typed{"0.5 MM", true, 0.5f, ""},
             Typed{"11", false, 0,
                   "\xE2\x80\x9C" "11\xE2\x80\x9D is out of range: enter a length from -10\" to 10\"."},
         })
        Check(*inch, c);
}

TEST_F(MeasurementEditing, StrictTextIsReadWholeAndABlankGivesNilOrTheDefault)
{
    std::setlocale(LC_NUMERIC, "C");
    const auto mm = Formatter(1, -1000, 1000);
    mm->SetStrictText(true);
    // The rows that the lenient reading turned into 0 or cut short, such as \"abc\" and \"1,5\",
    // are now refused. Unit marks are still understood.
    for (const Typed& c : {
             Typed{"1.5", true, 1.5f, ""},
             Typed{"12 mm", true, 12, ""},
             Typed{"1/2\"", true, 12.7f, ""},
             Typed{"-0", true, -0.0f, ""},
             Typed{"abc", false, 0, "Could not understand the string 'abc'"},
             Typed{"NaN", false, 0, "Could not understand the string 'NaN'"},
             Typed{"1,5", false, 0, "Could not understand the string '1,5'"},
         })
        Check(*mm, c);
    // Starting from -1 shows that a blank really writes nil and does not merely leave the value as
    // it was.
    Value v(-1);
    std::string error;
    ASSERT_TRUE(mm->GetObjectValue("  ", v, error));
    EXPECT_TRUE(v.IsNil());
    // With a value for an emptied field: that value, in the field's unit.
    const auto inch = Formatter(3, -10, 10);
    inch->SetStrictText(true);
    // The default is given in millimetres, so 25.4 comes out as 1 inch. In strict mode it is used
    // even though the limits -10 to 10 allow zero.
    inch->SetDefaultValueForNullMm(25.4f);
    ASSERT_TRUE(inch->GetObjectValue("", v, error));
    EXPECT_FLOAT_EQ(float(v.AsDouble()), 1.0f);
}

TEST_F(MeasurementEditing, TypedLengthsInTheGermanLocale)
{
    // A failed setlocale returns null and leaves the locale as it was, so going on would test the
    // wrong decimal point.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    const auto mm = Formatter(1, -1000, 1000);
    EXPECT_EQ(mm->GetDecimalPoint(), L',');
    // Both the comma and the point are read as decimal points here, so \"1,5\" and \"1.5\" both
    // give 1.5.
    for (const Typed& c : {
             Typed{"", true, 0, ""},
             Typed{"1,5", true, 1.5f, ""},
             Typed{"1.5", true, 1.5f, ""},
             Typed{"-0", true, -0.0f, ""},
             Typed{"2,5 mm", true, 2.5f, ""},
             Typed{"1e999", false, 0, "Could not understand the string '1e999'"},
             Typed{"1000,1", false, 0,
                   "\xE2\x80\x9C" "1000,1\xE2\x80\x9D is out of range: enter a length from -1000 mm to 1000 mm."},
         })
        Check(*mm, c);
    // The limit 10.5 must appear in the message with the locale's comma, as 10,5.
    const auto limits = Formatter(1, 10.5, 100);
    Check(*limits, {"9", false, 0, "\xE2\x80\x9C" "9\xE2\x80\x9D is out of range: enter a length from 10,5 mm to 100 mm."});
}

TEST_F(MeasurementEditing, ValuesAHairOutsideALimitAreTheLimit)
{
    const auto mm = Formatter(1, 10, 100);
    // 0.04 mm outside a limit is pulled onto it, while 0.1 mm outside is refused.
    for (const Typed& c : {
             Typed{"9.96", true, 10, ""},
             Typed{"100.04", true, 100, ""},
             Typed{"10", true, 10, ""},
             Typed{"9.9", false, 0,
                   "\xE2\x80\x9C" "9.9\xE2\x80\x9D is out of range: enter a length from 10 mm to 100 mm."},
             Typed{"100.1", false, 0,
                   "\xE2\x80\x9C" "100.1\xE2\x80\x9D is out of range: enter a length from 10 mm to 100 mm."},
         })
        Check(*mm, c);
    // The same slack in inches: 3.9386 inches is about 100.04 mm, just over the limit of 100 mm.
    const auto inch = Formatter(3, 10 / 25.4, 100 / 25.4);
    // The expected value repeats the trip to millimetres and back in float, since the comparison
    // is exact and each step rounds.
    Check(*inch, {"9.96mm", true, float(float(10 / 25.4) * 25.4f / 25.4f), ""});
    Check(*inch, {"3.9386", true, float(float(100 / 25.4) * 25.4f / 25.4f), ""});
}

TEST_F(MeasurementEditing, AnEmptyTextTakesTheDefaultOnlyWhereTheLimitsRefuseZero)
{
    // An empty text counts as 0. Limits of 1 to 10 refuse that, so the default of 5 steps in;
    // limits of -1 to 10 accept it, so 0 stays. With no default the range error quotes an empty
    // text.
    const auto away = Formatter(1, 1, 10);
    away->SetDefaultValueForNullMm(5.0f);
    Check(*away, {"", true, 5, ""});
    const auto inch = Formatter(3, 1, 10);
    inch->SetDefaultValueForNullMm(25.4f);
    Check(*inch, {"", true, 1, ""});
    const auto around = Formatter(1, -1, 10);
    around->SetDefaultValueForNullMm(5.0f);
    Check(*around, {"", true, 0, ""});
    const auto none = Formatter(1, 1, 10);
    Check(*none, {"", false, 0, "\xE2\x80\x9C\xE2\x80\x9D is out of range: enter a length from 1 mm to 10 mm."});
}

TEST_F(MeasurementEditing, ValueFromStringReadsMillimetres)
{
    float mm = -1;
    EXPECT_TRUE(QorGetMeasurementValueFromString("12.5", true, &mm));
    EXPECT_EQ(mm, 12.5f);
    EXPECT_TRUE(QorGetMeasurementValueFromString("2", false, &mm));
    EXPECT_EQ(mm, 2.0f); // a bare number is millimetres whatever the flag
    EXPECT_TRUE(QorGetMeasurementValueFromString("1\"", false, &mm));
    EXPECT_EQ(mm, 25.4f);
    // The marker shows that a refused text leaves the caller's number untouched.
    mm = -1;
    EXPECT_FALSE(QorGetMeasurementValueFromString("1e999", true, &mm));
    EXPECT_FALSE(QorGetMeasurementValueFromString(kThousandDigits, true, &mm));
    EXPECT_EQ(mm, -1.0f);
    // Beyond the 32-bit range of its limits: the range error.
    EXPECT_FALSE(QorGetMeasurementValueFromString("1e12", true, &mm));
    EXPECT_EQ(mm, -1.0f);
}

TEST_F(MeasurementEditing, TransformersRoundTheWayBackHalvesAwayFromZero)
{
    // Forward turns stored millimetres into the shown unit without rounding. Reverse rounds to
    // whole millimetres or to tenths: 2.5 becomes 3, and -0.25 becomes -0.3. Typing 0.3937 inches
    // gives 9.99998 mm, stored as 10. The last row shows a huge length held at the largest 32-bit
    // integer.
    struct Case {
        const char* name;
        double mm;   // forward
        float shown;
        double typed; // reverse
        float stored;
    } cases[] = {
        {"QorMmToMmTransformer", 12.34, 12.34f, 2.5, 3},
        {"QorMmToMmTransformer", 1, 1, -2.5, -3},
        {"QorMmToMmTransform_Hi", 12.34, 12.34f, 12.34, 12.3f},
        {"QorMmToMmTransform_Hi", 0, 0, -0.25, -0.3f},
        {"MmToInchTransformer_Hi", 25.4, 1, 1, 25.4f},
        {"MmToInchTransformer_Lo", 25.4, 1, 1, 25},
        {"MmToInchTransformer_Hi", 12.7, 0.5f, 0.3937, 10},
        {"MmToInchTransformer_Lo", 1e30, 1e30f / 25.4f, 1e30, 2147483647.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = ValueTransformer::ForName(c.name);
        EXPECT_TRUE(t->AllowsReverseTransformation());
        const Value shown = t->Transform(Value(c.mm));
        EXPECT_EQ(shown.GetKind(), Value::Kind::Float);
        EXPECT_EQ(float(shown.AsDouble()), c.shown);
        EXPECT_EQ(float(t->ReverseTransform(Value(c.typed)).AsDouble()), c.stored);
        // Nil passes through in both directions, so a missing value does not turn into 0.
        EXPECT_TRUE(t->Transform(Value()).IsNil());
        EXPECT_TRUE(t->ReverseTransform(Value()).IsNil());
        // Neither nil nor a number, such as a marker: the transformer's own class name.
        EXPECT_EQ(t->Transform(Value("several")).AsString(), c.name);
        EXPECT_EQ(t->ReverseTransform(Value(QorPlatform::Foundation::ValueArray{})).AsString(), c.name);
    }
}

TEST_F(MeasurementEditing, TheMaxLengthFormatterCountsUtf16Units)
{
    auto f = Make<QorMaxLengthFormatter>();
    // The limit is set by key, and the getter must then report the same number.
    f->SetValueForKey(Value(15), "maxLength");
    EXPECT_EQ(f->MaxLength(), 15);
    std::string error;
    EXPECT_TRUE(f->IsPartialStringValid(std::string(15, 'a'), error));
    EXPECT_FALSE(f->IsPartialStringValid(std::string(16, 'a'), error));
    // 7 + 1 + 1 + 6 = 15 units, although the UTF-8 text is 18 bytes long.
    EXPECT_TRUE(f->IsPartialStringValid(std::string(7, 'a') + "\xC3\xA9\xE2\x82\xAC" + std::string(6, 'b'), error)); // 15
    // The last character lies outside the basic plane and takes two units, so 14 + 2 = 16 is one
    // too many.
    EXPECT_FALSE(f->IsPartialStringValid(std::string(14, 'a') + "\xF0\x9F\x98\x80", error));               // 16 units
    EXPECT_EQ(f->StringForObjectValue(Value("as it is")), "as it is");
    Value v;
    EXPECT_TRUE(f->GetObjectValue("kept", v, error));
    EXPECT_EQ(v.AsString(), "kept");
}

TEST_F(MeasurementEditing, TheUnbinderRecordsByIdentityAndUnbindsInOrder)
{
    auto unbinder = Make<QorMeasurementEditUnbinder>();
    unbinder->UnbindAll(); // empty: nothing to do
    auto a = Make<QorPlatform::AppKit::TextField>(), b = Make<QorPlatform::AppKit::TextField>();
    auto model = Make<QorPlatform::Foundation::DictionaryObject>();
    model->SetValueForKey(Value(3.0), "x");
    QorPlatform::AppKit::Bind(a, "value", model, "x");
    QorPlatform::AppKit::Bind(b, "value", model, "x");
    QorPlatform::AppKit::Bind(b, "toolTip", model, "x");
    unbinder->AddBindWithBoundObject(a, "value");
    unbinder->AddBindWithBoundObject(a, "value"); // twice: unbound twice, harmlessly
    unbinder->AddBindWithBoundObject(b, "toolTip");
    // 9 is not a possible answer here, so the check below proves that the index was written.
    size_t index = 9;
    ASSERT_NE(unbinder->ObjectForKey(b, &index), nullptr);
    // Entries keep the order in which objects were first added: a is 0 and b is 1. The repeated
    // name for a joins its existing entry, which then holds two names.
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(unbinder->ObjectForKey(a)->size(), 2u);
    // A new field that was never added is not found, although it is made the same way as a and b.
    EXPECT_EQ(unbinder->ObjectForKey(Make<QorPlatform::AppKit::TextField>()), nullptr);
    unbinder->UnbindAllForBoundObject(b);
    EXPECT_FALSE(QorPlatform::AppKit::InfoForBinding(b, "toolTip"));
    EXPECT_TRUE(QorPlatform::AppKit::InfoForBinding(b, "value")); // not recorded, so kept
    EXPECT_EQ(unbinder->Count(), 1u);
    unbinder->UnbindAll();
    EXPECT_EQ(unbinder->Count(), 0u);
    EXPECT_FALSE(QorPlatform::AppKit::InfoForBinding(a, "value"));
}

TEST_F(MeasurementEditing, PatternsTransformersAndStepsOfTheFourTypes)
{
    EXPECT_EQ(QorMeasurementEditHelper::FormatPattern(0), "# mm;# mm");
    EXPECT_EQ(QorMeasurementEditHelper::FormatPattern(3), "#.### \";#.### \"");
    EXPECT_EQ(QorMeasurementEditHelper::TransformerName(0), nullptr);
    EXPECT_STREQ(QorMeasurementEditHelper::TransformerName(2), "MmToInchTransformer_Lo");
    // The increments are floats widened to double, so the literals carry the float's rounding:
    // 0.1f is 0.10000000149011612.
    EXPECT_EQ(QorMeasurementEditHelper::StepperIncrement(1), 0.10000000149011612);
    // One millimetre in inches, 1 / 25.4; type 3 steps by a tenth of that.
    EXPECT_EQ(QorMeasurementEditHelper::StepperIncrement(2), 0.03937007859349251);
    EXPECT_EQ(QorMeasurementEditHelper::StepperIncrement(3), 0.003937007859349251);
    // The tool-tip bits do not pick another pattern.
    EXPECT_EQ(&QorMeasurementEditHelper::FormatPattern(0x30000001), &QorMeasurementEditHelper::FormatPattern(1));
}

} // namespace
