/*
 * Checks the type bits, the rounding and the texts of length fields. The fixture installs the
 * English strings table before each test and puts back both the table and the numeric locale
 * afterwards, because both belong to the whole process. Tests with decimals run first in the
 * locale they find, then in a German one where the system has it.
 */
#include "GeometryDrawing/MeasurementFormat.h"

#include "Localization/ProgramStrings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace QorSoftware::EmbroideryEditing {
namespace {

// The program's table installed, under the numeric locale a test names.
class MeasurementFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null locale only asks for the current name. The name is copied because a later
        // setlocale call may overwrite the returned buffer.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        Localization::SetProgramStringsTable(kMeasurementStringsTable, MeasurementStringsEnglish());
    }
    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, m_locale.c_str());
        Localization::SetProgramStringsTable(kMeasurementStringsTable, {});
    }
    // Switches the locale as a side effect; when it isn't installed the call returns null and the
    // locale stays as it was.
    bool German() { return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr; }
    std::string m_locale;
};

TEST_F(MeasurementFormat, TypesAreMadeFromTheirBits)
{
    EXPECT_EQ(QorMakeFormatter(false, true, false, false), 0);
    EXPECT_EQ(QorMakeFormatter(true, true, false, false), 1);
    EXPECT_EQ(QorMakeFormatter(false, false, false, false), 2);
    // 1 for precision, 2 for inches, 0x10000000 and 0x20000000 for the two limits left out.
    EXPECT_EQ(QorMakeFormatter(true, false, true, true), 0x30000003);
    EXPECT_EQ(QorMakeFormatter(true, true, false, true), 0x20000001);
    EXPECT_EQ(QorMakeHiFormatter(true), 1);
    EXPECT_EQ(QorMakeHiFormatter(false), 3);
    EXPECT_EQ(MillimetreFactor(0), 1.0f);
    // Each factor looks at the precision bit alone, so a field in inches has a millimetre factor
    // too; texts with both units need both.
    EXPECT_EQ(MillimetreFactor(0x30000003), 10.0f);
    EXPECT_EQ(InchFactor(2), 100.0f);
    EXPECT_EQ(InchFactor(1), 1000.0f);
    // Rounding halves to even would give 2 here.
    EXPECT_EQ(RoundToFactor(2.5f, 1), 3.0f);
    EXPECT_EQ(RoundToFactor(-2.5f, 1), -3.0f);
    EXPECT_EQ(RoundToFactor(1e30f, 10), 2147483647.0f / 10.0f); // saturates
}

TEST_F(MeasurementFormat, ValueTextsInTheCAndTheGermanLocale)
{
    struct Case {
        float mm;
        int32_t type;
        bool both;
        const char* c;
        const char* de;
    } cases[] = {
        {25.4f, 3, false, "1\"", "1\""},
        {25.4f, 1, true, "25.4 mm (1\")", "25,4 mm (1\")"},
        {12.34f, 1, false, "12.3 mm", "12,3 mm"},
        {12.34f, 0, false, "12 mm", "12 mm"},
        {12.34f, 2, false, "0.49\"", "0,49\""},
        {12.34f, 3, true, "0.486\" (12.3 mm)", "0,486\" (12,3 mm)"},
        {2.5f, 0, false, "3 mm", "3 mm"},
        {-2.5f, 0, false, "-3 mm", "-3 mm"},
        {-0.0f, 1, false, "0 mm", "0 mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QorMeasurementGetValueString(c.mm, MmFormatterType(c.type), c.both), c.c) << c.mm << " " << c.type;
    // The skip leaves the test at once, so it comes after the checks that need no German locale.
    if (!German())
        GTEST_SKIP() << "no German locale installed";
    for (const Case& c : cases)
        EXPECT_EQ(QorMeasurementGetValueString(c.mm, MmFormatterType(c.type), c.both), c.de) << c.mm << " " << c.type;
}

TEST_F(MeasurementFormat, ToolTipsShowTheOtherUnitThenTheLimits)
{
    // The value is rounded as the field shows it before it is converted: 12.34 becomes 12.3 mm,
    // and 12.3 / 25.4 gives 0.484. Converting 12.34 directly would give 0.486.
    EXPECT_EQ(QorMeasurementGetTooltipString(12.34f, MmFormatterType(1), 10, 100),
              "0.484\"\nMinimum: 10 mm (0.394\")\nMaximum: 100 mm (3.937\")");
    EXPECT_EQ(QorMeasurementGetTooltipString(25.4f, MmFormatterType(2), 10, 100),
              "25 mm\nMinimum: 0.39\" (10 mm)\nMaximum: 3.94\" (100 mm)");
    EXPECT_EQ(QorMeasurementGetTooltipString(25.4f, MmFormatterType(0x30000003), 10, 100), "25.4 mm");
    EXPECT_EQ(QorMeasurementGetTooltipString(25.4f, MmFormatterType(0x30000001), 10, 100), "1\"");
    // Only the minimum is left out, and 5 mm is 0.197 inches, which rounds to 0.20 and shows
    // without its trailing zero.
    EXPECT_EQ(QorMeasurementGetTooltipString(5, MmFormatterType(0x10000000), 1, 9), "0.2\"\nMaximum: 9 mm (0.35\")");
    if (!German())
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(QorMeasurementGetTooltipString(12.34f, MmFormatterType(1), 10.5f, 100),
              "0,484\"\nMinimum: 10,5 mm (0,413\")\nMaximum: 100 mm (3,937\")");
}

TEST_F(MeasurementFormat, RangeErrorsNameTheTextAndTheLimitsInTheFieldsUnit)
{
    // The literal is split after \x9C because a hex escape takes in all hex digits that follow,
    // and the 9 of the text would join it.
    EXPECT_EQ(QorGetMeasurementStringError("9.9", MmFormatterType(1), 10, 100),
              "\xE2\x80\x9C" "9.9\xE2\x80\x9D is out of range: enter a length from 10 mm to 100 mm.");
    EXPECT_EQ(QorGetMeasurementStringError("5", MmFormatterType(3), 10, 100),
              "\xE2\x80\x9C" "5\xE2\x80\x9D is out of range: enter a length from 0.394\" to 3.937\".");
}

TEST_F(MeasurementFormat, WithoutTheProgramsTableTheEnglishTextsShowAndATableOverridesThem)
{
    Localization::SetProgramStringsTable(kMeasurementStringsTable, {});
    EXPECT_EQ(QorMeasurementGetValueString(1, MmFormatterType(0), false), "1 mm");
    // This table holds a single text; TearDown empties it again.
    Localization::SetProgramStringsTable(kMeasurementStringsTable, {{"MmValue", "%g Millimeter"}});
    EXPECT_EQ(QorMeasurementGetValueString(1, MmFormatterType(0), false), "1 Millimeter");
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
