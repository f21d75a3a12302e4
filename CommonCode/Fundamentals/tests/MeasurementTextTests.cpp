/*
 * Checks how typed lengths are read and how lengths are shown. Reading yields a number and,
 * through a reference, a unit code; the millimetre variant takes a flag for texts that carry no
 * unit. Showing goes the other way, from a float in millimetres to wide text. Two tests change
 * process-wide state, the environment and the C locale, and put it back because others count on
 * '.' as separator.
 */
#include "Fundamentals/MeasurementText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>

using namespace QorSoftware;

TEST(MeasurementText, ReadsNumbersFractionsAndUnits)
{
    struct Case {
        const wchar_t* text;
        double value;
        // 1 is millimetres, 0 inches and -1 no recognised unit, which includes the spelled-out
        // "inches". The explicit signed matters: plain char cannot hold -1 on every platform.
        signed char unit;
    } cases[] = {
        {L"12.5mm", 12.5, 1},
        {L"2\"", 2, 0},
        {L"3mm \"", 3, 0}, // the inch mark wins
        {L"1 3/4", 1.75, -1},
        {L"-1 1/2", -1.5, -1},
        {L"3 / 4", 0.75, -1},
        {L"3/4", 0.75, -1},
        {L"-3/4", -0.75, -1},
        {L"3\\4\"", 0.75, 0},
        {L"1 1\u00F72 mm", 1.5, 1},
        {L"3/0", 3, -1}, // zero denominator: the fraction is ignored
        {L"0/5", 0, -1},
        {L"  7 inches", 7, -1},
        {L"", 0, -1},
        {L"abc", 0, -1},
    };
    for (const auto& c : cases) {
        // 42 is no unit code, so a call that leaves unit unwritten fails, for empty text too.
        signed char unit = 42;
        // The sign covers the whole mixed number: -1 1/2 is -(1 + 0.5) = -1.5, not -0.5.
        EXPECT_DOUBLE_EQ(ParseMeasurementText(c.text, unit, L'.'), c.value) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
    signed char unit = 0;
    EXPECT_DOUBLE_EQ(ParseMeasurementText(L"1,5", unit, L','), 1.5);
    // Separator 0: the user's locale, here the classic one.
    const char* saved = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the text that getenv returned.
    const std::string savedText = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "C", 1);
    EXPECT_DOUBLE_EQ(ParseMeasurementText(L"2.25 mm", unit, 0), 2.25);
    if (saved != nullptr)
        ::setenv("LC_ALL", savedText.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    EXPECT_DOUBLE_EQ(ParseMeasurementText(nullptr, unit, L'.'), 0);
    EXPECT_EQ(unit, -1);
}

TEST(MeasurementText, NumbersBeyondADoubleReadAsInfinite)
{
    signed char unit = 0;
    EXPECT_EQ(ParseMeasurementText(L"1e999", unit, L'.'), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseMeasurementText(L"-1e999 mm", unit, L'.'), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseMeasurementText(std::wstring(1000, L'9').c_str(), unit, L'.'), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseMeasurementText(L"1e-999", unit, L'.'), 0); // too small is zero, not unreadable
    // Reads as 0 like other letters; a real NaN would fail here, since it equals nothing.
    EXPECT_EQ(ParseMeasurementText(L"NaN", unit, L'.'), 0);
}

TEST(MeasurementText, ConvertsToMillimetres)
{
    EXPECT_DOUBLE_EQ(ParseMeasurementTextAsMm(L"10", true, L'.'), 10);
    // The flag decides only for bare numbers: false means inches, so 10 * 25.4 = 254. A unit in
    // the text overrides it, as below.
    EXPECT_DOUBLE_EQ(ParseMeasurementTextAsMm(L"10", false, L'.'), 254);
    EXPECT_DOUBLE_EQ(ParseMeasurementTextAsMm(L"1\"", true, L'.'), 25.4);
    EXPECT_DOUBLE_EQ(ParseMeasurementTextAsMm(L"1\"", false, L'.'), 25.4);
    EXPECT_DOUBLE_EQ(ParseMeasurementTextAsMm(L"4mm", false, L'.'), 4);
}

TEST(MeasurementText, ShowsLengthsInOneOrBothUnits)
{
    using QorSoftware::Localization::MeasurementGetValueString;
    // The C locale of the test process gives '.' as separator.
    EXPECT_EQ(MeasurementGetValueString(12.34f, true, false, false), L"12 mm");
    EXPECT_EQ(MeasurementGetValueString(12.34f, true, true, false), L"12.3 mm");
    // 12.34 / 25.4 = 0.4858, shown with two decimals, or three when the second flag is set.
    EXPECT_EQ(MeasurementGetValueString(12.34f, false, false, false), L"0.49\"");
    EXPECT_EQ(MeasurementGetValueString(12.34f, false, true, false), L"0.486\"");
    // Trailing zeros are dropped: one inch is 1, not 1.00.
    EXPECT_EQ(MeasurementGetValueString(25.4f, true, false, true), L"25 mm (1\")");
    EXPECT_EQ(MeasurementGetValueString(25.4f, false, false, true), L"1\" (25 mm)");
    // Halves round away from zero; rounding to even would give 0 here and for 0.5.
    EXPECT_EQ(MeasurementGetValueString(-0.5f, true, false, false), L"-1 mm");
    EXPECT_EQ(MeasurementGetValueString(0.5f, true, false, false), L"1 mm");
    EXPECT_EQ(MeasurementGetValueString(0.0f, true, false, false), L"0 mm");
    // Far beyond the 32-bit range: saturated, no crash.
    EXPECT_FALSE(MeasurementGetValueString(1e30f, false, true, false).empty());
}

TEST(MeasurementText, SeparatorComesFromTheGivenLocaleOnly)
{
    using QorSoftware::Localization::MeasurementGetValueString;
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale owns the facet and deletes it, so the bare new needs no delete.
    const std::locale comma(std::locale::classic(), new Comma);
    EXPECT_EQ(MeasurementGetValueString(2.5f, true, true, false, comma), L"2,5 mm");
    EXPECT_EQ(MeasurementGetValueString(25.4f, true, true, true, comma), L"25,4 mm (1\")");
    // The C library's own locale has no say in the digits.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    // Formatting through printf would write a comma at this point.
    EXPECT_EQ(MeasurementGetValueString(2.5f, true, true, false, std::locale::classic()), L"2.5 mm");
    EXPECT_EQ(MeasurementGetValueString(0.1f, false, true, false, std::locale::classic()), L"0.004\"");
    std::setlocale(LC_NUMERIC, previous.c_str());
}
