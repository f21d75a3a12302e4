// SVG lengths, transform lists, style declarations and colours: the unit table, the
// transform rows, the colour rules with clamped components, declaration lists split
// at ";" and ":", and numbers out of range refused instead of reaching the records.
#include "Brushwise/Draw/IO/SVGReaderException.h"
#include "Brushwise/Draw/IO/Style.h"
#include "Fundamentals/TextEncodings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

namespace {

using namespace QorSoftware::Brushwise;
using QorSoftware::CommonTypes::PointF;
// Named apart: a neighbour in the unity batch has a Style of its own.
using SvgStyleRecord = QorSoftware::Brushwise::Style;

// Feeds texts to the length, transform, colour and style readers and compares the results with
// tables. Lengths come out in tenths of a millimetre, and transforms are judged by where they move
// a point, through Apply. Unusable lengths throw, bad transform lists return false, and unknown
// colours fall back to opaque black. Style lists fill the string fields of a record, which
// ReadColour and ReadLength then turn into values. Very long inputs appear in several tests to
// show that reading them finishes.
TEST(SvgLength, UnitsConvertToTenthsOfAMillimetre)
{
    // A pixel is 1/96 inch, 254/96 = 2.6458 tenths, and so is a number without a unit. A point is
    // 1/72 inch: 12pt = 12 * 254/72 = 42.33, the same as 1pc. Both em and ex count as 16 pixels.
    // An empty text gives 0 rather than an exception.
    const struct {
        const wchar_t* text;
        double tenths;
    } rows[] = {
        {L"10", 26.458333333333336}, {L"10px", 26.458333333333336}, {L"1in", 254}, {L"2.5mm", 25}, {L"1cm", 100},
        {L"12pt", 42.33333333333333}, {L"1pc", 42.33333333333333}, {L"1em", 42.33333333333333},
        {L"1ex", 42.33333333333333}, {L" 5 mm ", 50}, {L"\t5mm\n", 50}, {L"50%", 50}, {L"", 0}, {L"30q", 3},
        {L"1e2mm", 1000}, {L"-.5mm", -5}, {L"+2mm", 20}, {L"1e-60", 0}, {L"0x10", 0},
        {L"5e+", 5 * 2.6458333333333335}, // the exponent is incomplete, so the number ends before it
    };
    for (const auto& row : rows)
        EXPECT_NEAR(SVG_GetMeasurementAsTenthMM(row.text), row.tenths, 1e-6) << std::wstring(row.text).size();
}

TEST(SvgLength, TextsWithoutANumberOrBeyondTheFloatRangeThrow)
{
    const std::wstring digits(10000, L'9');
    // Some of these hold no usable number, others one too large. 1e39 would fit a double, but the
    // limit is that of float, about 3.4e38.
    for (const std::wstring& text : {std::wstring(L"-"), std::wstring(L"."), std::wstring(L"-."), std::wstring(L"1e"),
                                     std::wstring(L"auto"), std::wstring(L"mm"),
                                     std::wstring(L"1e39"), std::wstring(L"inf"), std::wstring(L"nan"),
                                     std::wstring(L"-1e39mm"), digits}) {
        try {
            SVG_GetMeasurementAsTenthMM(text);
            ADD_FAILURE() << "no exception for a text of " << text.size() << " characters";
        } catch (const SVGReaderException& e) {
            // The exception names the function that refused the text, so renaming that function
            // changes this value as well.
            EXPECT_EQ(e.where, "SVG_GetMeasurementAsTenthMM");
        }
    }
    // Coordinates have a narrower limit than plain lengths: 100000 mm, which is 100 m, is still
    // accepted, and one millimetre more is not.
    EXPECT_NO_THROW(SVG_GetCoordinateAsTenthMM(L"100000mm", "w"));
    EXPECT_THROW(SVG_GetCoordinateAsTenthMM(L"100001mm", "w"), SVGReaderException);
}

// Treats the point as a column vector with the translation in the third column; the bottom row is
// not used.
PointF Apply(const CMatrix3x3& m, PointF p)
{
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2], m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2]};
}

TEST(SvgTransform, ListsComposeWithTheFirstFunctionOutermost)
{
    // Tenths of a millimetre per pixel. Translations and rotation centres are scaled by it, while
    // scale factors and angles are not.
    constexpr float px = 2.6458333f;
    // The last function acts first: in "translate(10) scale(2)" the point (1, 1) becomes (2, 2)
    // and then moves by ten pixels. Angles lose their fraction, so 45.7 turns by 45. In "rotate(90
    // 10 20)" a point 5 below the centre ends 5 to its left. Unknown names, including those in the
    // wrong case, are passed over, but a missing argument or an overflow fails the list.
    const struct {
        const char* text;
        bool ok;
        PointF in, out;
    } rows[] = {
        {"", true, {3, 4}, {3, 4}},
        {"translate(10)", true, {0, 0}, {10 * px, 0}},
        {"translate(10, 20)", true, {0, 0}, {10 * px, 20 * px}},
        {"translate(10) scale(2)", true, {1, 1}, {10 * px + 2, 2}},
        {"scale(2) rotate(90)", true, {1, 0}, {0, 2}},
        {"scale(2,3)", true, {1, 1}, {2, 3}},
        {"rotate(45.7)", true, {10, 0}, {7.0710678f, 7.0710678f}},
        {"rotate(90 10 20)", true, {10 * px, 20 * px + 5}, {10 * px - 5, 20 * px}},
        {"rotate(90 10)", true, {1, 0}, {0, 1}},
        {"matrix(1 2 3 4 0 0)", true, {1, 1}, {4, 6}},
        {"matrix(1,0,0,1,10,0)", true, {0, 0}, {10 * px, 0}},
        {"skewX(45)", true, {0, 10}, {10, 10}},
        {"skewY(45)", true, {10, 0}, {10, 10}},
        {"7 unknown(3) scale(2)", true, {1, 1}, {2, 2}},
        {"Scale(2)", true, {1, 1}, {1, 1}},
        {"scale(nan)", true, {1, 1}, {0, 0}},
        {"scale(0x10)", true, {1, 1}, {0, 0}},
        {"matrix(1 0 0 1 5)", false, {}, {}},
        {"rotate()", false, {}, {}},
        {"scale(1e39)", false, {}, {}},
        {"translate(inf)", false, {}, {}},
        {"scale(1e30) scale(1e30)", false, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        CMatrix3x3 m;
        ASSERT_EQ(ParseTransform(m, std::string(row.text)), row.ok);
        // A refused list has no expected point to compare.
        if (!row.ok) {
            continue;
        }
        const PointF p = Apply(m, row.in);
        EXPECT_NEAR(p.x, row.out.x, 1e-4);
        EXPECT_NEAR(p.y, row.out.y, 1e-4);
    }
    // A failed list keeps the functions before the bad one.
    CMatrix3x3 m;
    // Callers have to look at the return value, since the matrix may already have changed when the
    // list fails.
    EXPECT_FALSE(ParseTransform(m, std::wstring(L"scale(2) rotate()")));
    EXPECT_FLOAT_EQ(m.m[0][0], 2);
}

TEST(SvgTransform, ALongListEndsAndStaysFinite)
{
    std::wstring list;
    // A million characters in all. Rounding errors add up over so many products, so the entries
    // are only required to be finite.
    for (int i = 0; i < 100000; ++i)
        list += L"rotate(1) ";
    CMatrix3x3 m;
    ASSERT_TRUE(ParseTransform(m, list));
    for (const auto& row : m.m)
        for (float v : row)
            EXPECT_TRUE(std::isfinite(v));
}

TEST(SvgColour, ColourRulesGiveTheirValues)
{
    // Colours are alpha, red, green, blue. Short hex doubles each digit, so #abc is AABBCC. Names
    // and function names are case-sensitive. Text that matches no rule becomes opaque black,
    // whereas "none" is fully transparent and a url reference a light grey. 50% of 255 is 127.5,
    // cut to 127, or 7F.
    const struct {
        const wchar_t* text;
        Color colour;
    } rows[] = {
        {L"#FF0000", 0xFFFF0000}, {L"#ff0000", 0xFFFF0000}, {L"#F00", 0xFFFF0000}, {L"red", 0xFFFF0000},
        {L"#abc", 0xFFAABBCC}, {L"Red", 0xFF000000}, {L" red", 0xFF000000}, {L"#ff000080", 0xFF000000},
        {L"#ff00", 0xFF000000}, {L"#", 0xFF000000}, {L"#ggg", 0xFF000000}, {L"#0g0g0g", 0xFF000000},
        {L"rgb(100%, 50%, 0%)", 0xFFFF7F00}, {L"rgb(255 0 0)", 0xFFFF0000}, {L"rgb(255,0)", 0xFF000000},
        {L"RGB(255,0,0)", 0xFF000000}, {L"rgba(255,0,0,1)", 0xFF000000}, {L"rgb(", 0xFF000000},
        {L"rgb(a,b,c)", 0xFF000000}, {L"rgb(12.7,0,0)", 0xFF0C0000},
        // Components clamp to 0 ... 255; percentages truncate before the clamp.
        {L"rgb(300,0,0)", 0xFFFF0000}, {L"rgb(-1,256,0)", 0xFF00FF00}, {L"rgb(150%,0,0)", 0xFFFF0000},
        {L"rgb(99999999999,0,0)", 0xFFFF0000}, {L"rgb(999999999999999999999,0,-99999999999999999999)", 0xFFFF0000},
        {L"url(#grad1)", 0xFFCCCCCC}, {L"none", 0x00000000}, {L"None", 0xFF000000}, {L"transparent", 0xFF000000},
        {L"currentColor", 0xFF000000}, {L"", 0xFF000000}, {L"grey", 0xFF808080}, {L"gray", 0xFF808080},
        {L"darkslategrey", 0xFF2F4F4F}, {L"darkslategray", 0xFF2F4F4F}, {L"aliceblue", 0xFFF0F8FF},
        {L"yellowgreen", 0xFF9ACD32},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SvgStyleRecord::ReadColour(row.text), row.colour) << std::wcslen(row.text);
    // The component reader on its own cuts 127.5 to 127 and takes an empty text as 0.
    EXPECT_EQ(SvgStyleRecord::ReadColourValue(L"50%"), 127);
    EXPECT_EQ(SvgStyleRecord::ReadColourValue(L""), 0);
}

TEST(SvgColour, KeywordTableIsStrictlyAlphabeticalWithBothGreys)
{
    int greys = 0, grays = 0;
    for (std::size_t i = 0; i < kSvgNamedColourCount; ++i) {
        const std::wstring name = kSvgNamedColours[i].name;
        if (i > 0) {
            // Strictly less also rules out a name that appears twice.
            EXPECT_LT(std::wstring(kSvgNamedColours[i - 1].name), name);
        }
        // A hash sign and six digits, so the short form is not allowed in the table.
        EXPECT_EQ(std::wcslen(kSvgNamedColours[i].value), 7u);
        // Each match adds one. Equal totals show that a spelling with e was not added without one
        // with a, or the other way round.
        greys += name.find(L"grey") != std::wstring::npos;
        grays += name.find(L"gray") != std::wstring::npos;
    }
    EXPECT_EQ(greys, grays);
}

TEST(SvgStyle, DeclarationListsSplitAtSemicolonsAndTheFirstColon)
{
    // Only the first colon separates the name from the value, so "url(data:x)" stays whole. An
    // entry without a colon sets nothing, and names must match in case. Two literals are split in
    // the middle because a hex escape would otherwise swallow the following b or A as another
    // digit.
    const struct {
        const char* list;
        const wchar_t* fill;
        const wchar_t* stroke;
        const wchar_t* fontFamily;
    } rows[] = {
        {"fill:red;stroke:#00f;stroke-width:2", L"red", L"#00f", L""},
        {"fill: red ; ; stroke : blue", L"red", L"blue", L""},
        {"fill: rgb(255, 0, 0); stroke: blue", L"rgb(255, 0, 0)", L"blue", L""},
        {"font-family: Arial Black; fill: red", L"red", L"", L"Arial Black"},
        {"Fill: red; stroke-Width: 3", L"", L"", L""},
        {"fill", L"", L"", L""},
        {"fill:url(data:x);stroke", L"url(data:x)", L"", L""},
        // Every blank trims (tab, line feed, vertical tab, form feed, carriage return); others do not.
        {"\t\n fill\v:\f red \r;\rstroke:\x01" "blue", L"red", L"\x01" L"blue", L""},
        {"font-family:\xC2\xA0" "Arial\t", L"", L"", L"\u00A0Arial"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list);
        SvgStyleRecord s;
        s.ProcessStyleInfo(std::string(row.list), true);
        EXPECT_EQ(s.fill, row.fill);
        EXPECT_EQ(s.stroke, row.stroke);
        EXPECT_EQ(s.fontFamily, row.fontFamily);
    }
    SvgStyleRecord s;
    s.ProcessStyleInfo("fill:red;stroke:#00f;stroke-width:2", true);
    EXPECT_EQ(s.strokeWidth, L"2");
    // The blanks and commas kept in the third row above are what the colour reader accepts.
    EXPECT_EQ(SvgStyleRecord::ReadColour(L"rgb(255, 0, 0)"), 0xFFFF0000);
    // A hundred thousand declarations: the last of each name wins.
    std::string many;
    // The last index, 99999, is odd, so green is the final value.
    for (int i = 0; i < 100000; ++i)
        many += "fill:#" + std::string(i % 2 ? "00ff00" : "0000ff") + ";";
    s.ProcessStyleInfo(many, true);
    EXPECT_EQ(s.fill, L"#00ff00");
}

TEST(SvgStyle, NarrowListsReadAsTheirWideConversion)
{
    // The ASCII path widens bytes itself; the wide form of the UTF-8 conversion is its oracle.
    for (const char* list : {"fill:red;stroke:#00f;stroke-width:2", " font-family : \"Caf\xC3\xA9 Sans\" ; fill: none",
                             "stroke:\xE2\x82\xAC;fill:\xFF\xFE", "", ";;:", "fill:url(#a);text-anchor:middle;fill-rule:evenodd",
                             "stroke-opacity:.5;stroke-dasharray:1 2;stroke-linecap:round;stroke-linejoin:bevel;"
                             "stroke-miterlimit:4;font-size:12pt;fill-opacity:1"}) {
        SCOPED_TRACE(list);
        SvgStyleRecord narrow, wide;
        narrow.ProcessStyleInfo(std::string(list), true);
        // The same bytes go through the converter first. Broken UTF-8, such as FF FE, must come
        // out alike on both ways.
        wide.ProcessStyleInfo(QorSoftware::Utf8ToUtf16(std::string(list)), true);
        // The fields are listed by hand; a new style entry is compared only once it is added here.
        for (auto field : {&SvgStyleRecord::stroke, &SvgStyleRecord::strokeWidth, &SvgStyleRecord::strokeOpacity,
                           &SvgStyleRecord::strokeDasharray, &SvgStyleRecord::strokeLinecap, &SvgStyleRecord::strokeLinejoin,
                           &SvgStyleRecord::strokeMiterlimit, &SvgStyleRecord::fontFamily, &SvgStyleRecord::fontSize,
                           &SvgStyleRecord::fill, &SvgStyleRecord::fillOpacity, &SvgStyleRecord::fillRule,
                           &SvgStyleRecord::textAnchor})
            EXPECT_EQ(narrow.*field, wide.*field);
    }
}

TEST(SvgStyle, OverwriteDecidesWhetherASetEntryChanges)
{
    SvgStyleRecord s;
    // Without overwriting, a value still goes into an entry that is empty; the next call then
    // leaves blue in place.
    s.ProcessStyleInfo(std::string("fill"), std::string("blue"), false);
    s.ProcessStyleInfo(std::wstring(L"fill"), std::wstring(L"red"), false);
    EXPECT_EQ(s.fill, L"blue");
    s.ProcessStyleInfo(std::wstring(L"fill"), std::wstring(L"red"), true);
    EXPECT_EQ(s.fill, L"red");
    // With overwriting, even an empty value replaces the old one.
    s.ProcessStyleInfo(std::wstring(L"fill"), std::wstring(), true);
    EXPECT_EQ(s.fill, L"");
    // A name the record has no entry for is accepted without an exception.
    s.ProcessStyleInfo(std::wstring(L"id"), std::wstring(L"x"), true);
    EXPECT_EQ(SvgStyleRecord::ReadLength(L"4mm"), 40.0f);
}

} // namespace
