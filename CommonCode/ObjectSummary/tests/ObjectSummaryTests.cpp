// The summary builder: the entry, the frame of a visit, the value scope and its items.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsProperties.h"
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/tests/SummaryTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace QorSoftware::CanFileManager::SummaryText;
using QorSoftware::CanFileManager::Private::CMiniRtf;
using ShapeListObjects::Properties::FillDensityData2;
using SummaryTest::FakeText;

namespace {

// The example paragraph: a title and four items.
template <class Formatter>
std::wstring PatternFillExample(ISummaryText& text, bool plain)
{
    Formatter f;
    Title(text, f, sid_IDS_SUMMARY_FILL_TITLE(), plain);
    {
        // The block ends the scope before GetText reads the formatter, so the paragraph of items
        // is already closed; the expected RTF depends on that closing \par}.
        CValuesScope scope(f, text);
        scope.AddValue(sid_IDS_SUMMARY_FILL_ANGLE(), 45);
        // The choice counts from zero: 1 picks the second text, Low.
        scope.AddOpt(sid_IDS_SUMMARY_GENERIC_UNDERLAY(), 1,
                     {sid_IDS_SUMMARY_FILL_UNDERLAY_NONE(), sid_IDS_SUMMARY_FILL_UNDERLAY_LO(),
                      sid_IDS_SUMMARY_FILL_UNDERLAY_MED(), sid_IDS_SUMMARY_FILL_UNDERLAY_HI()});
        scope.AddValue(sid_IDS_SUMMARY_GENERIC_COMPENSATION(), 2);
        SummaryShowDensity(scope, FillDensityData2::FromSingleDensity(4));
    }
    return f.GetText();
}

// The items one scope writes in plain text.
template <class Write>
std::wstring PlainItems(ISummaryText& text, const Write& write)
{
    // No title is written, so the result holds the scope's items alone, and a scope that writes
    // nothing gives an empty string.
    CPlainText f;
    {
        CValuesScope scope(f, text);
        write(scope);
    }
    return f.GetText();
}

FillDensityData2 Gradient(int32_t mode, int32_t base, std::vector<float> factors)
{
    // A marker's density is a factor on the base, not a density of its own: base 4 with factor 1.5
    // is shown as 6.
    FillDensityData2 d;
    d.mode = mode;
    d.baseDensity = base;
    d.markers.resize(factors.size());
    for (size_t i = 0; i < factors.size(); ++i)
        d.markers[i].density = factors[i];
    return d;
}

} // namespace

// The plain title runs into the items on one line, while RTF gives it a paragraph of its own. Both
// paragraphs use Arial, so the font table has one entry. Each RTF item ends in \line, the last
// included; in plain text the last separator is dropped.
TEST(SummaryBuilder, PatternFillExampleIsExactInBothForms)
{
    FakeText text;
    EXPECT_EQ(PatternFillExample<CPlainText>(text, true),
              L"Pattern Fill: Angle=45, Underlay=Low, Compensation=2, Standard Density=4");
    EXPECT_EQ(PatternFillExample<CMiniRtf>(text, false), L"{\\rtf1\\ansi\\deff0\r\n"
                                                          L"{\\fonttbl\r\n"
                                                          L"{\\f0\\fswissArial;}\r\n"
                                                          L"}\r\n"
                                                          L"\\deflang1033\\widowctrl\r\n"
                                                          L"{\\pard\\f0\\fs18\r\n"
                                                          L"{\\b Pattern Fill}\r\n"
                                                          L"\\par}\r\n"
                                                          L"{\\pard\\f0\\fs16\\li113\r\n"
                                                          L"Angle=45\\line\r\n"
                                                          L"Underlay=Low\\line\r\n"
                                                          L"Compensation=2\\line\r\n"
                                                          L"Standard Density=4\\line\r\n"
                                                          L"\\par}\r\n"
                                                          L"\r\n"
                                                          L"}\r\n");
}

// Lengths count tenths of a millimetre, shown with one decimal in metric and three in inches,
// which divide by 254: 35 gives 3.5mm and 35 / 254 = 0.1378, so 0.138". The two ends of int need
// more digits than a float carries: INT_MAX / 254 ends in .028 and INT_MIN / 254 in .031.
TEST(SummaryBuilder, LengthsInMillimetresOrInchesWhateverTheProcessLocale)
{
    struct Case {
        int32_t length;
        const wchar_t* metric;
        const wchar_t* imperial;
    } cases[] = {
        {35, L"W=3.5mm", L"W=0.138\""},      {25, L"W=2.5mm", L"W=0.098\""},
        {0, L"W=0.0mm", L"W=0.000\""},       {-35, L"W=-3.5mm", L"W=-0.138\""},
        {1, L"W=0.1mm", L"W=0.004\""},       {INT_MAX, L"W=214748364.7mm", L"W=8454660.028\""},
        {INT_MIN, L"W=-214748364.8mm", L"W=-8454660.031\""},
    };
    // German formatting would write a decimal comma and group the thousands, so a stream that took
    // the global locale would fail these cases. The named locale has to be installed, as the
    // constructor throws otherwise.
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    FakeText metric(true), imperial(false);
    for (const Case& c : cases) {
        EXPECT_EQ(PlainItems(metric, [&](CValuesScope& s) { s.AddLenHi(StringId("IDS_W", "W"), c.length); }),
                  c.metric);
        EXPECT_EQ(PlainItems(imperial, [&](CValuesScope& s) { s.AddLenHi(StringId("IDS_W", "W"), c.length); }),
                  c.imperial);
    }
    // The global locale belongs to the whole process, so later tests would run under the German
    // one without this. EXPECT checks carry on after a mismatch, so a failed case still gets here.
    std::locale::global(previous);
}

TEST(SummaryBuilder, OptionsYesNoAndEmptyLabels)
{
    FakeText text;
    const StringId label("IDS_L", "L");
    // All items go through one scope, so the expected line lists them in call order. A choice
    // without a text keeps its label and equals sign instead of dropping the item.
    EXPECT_EQ(PlainItems(text,
                         [&](CValuesScope& s) {
                             AddYesNo(s, sid_IDS_SUMMARY_GENERIC_UNDERLAY(), true);
                             AddYesNo(s, sid_IDS_SUMMARY_GENERIC_UNDERLAY(), false);
                             s.AddValue(StringId(), 5);                   // an empty key: an empty label
                             s.AddOpt(label, 1, {sid_IDS_SUMMARY_GENERIC_RUNNING()}); // an empty slot
                             s.AddOpt(label, 9, {sid_IDS_SUMMARY_GENERIC_RUNNING()});
                             s.AddOpt(label, 10, {sid_IDS_SUMMARY_GENERIC_RUNNING()}); // past the ten slots
                             s.AddOpt(label, UINT_MAX, {sid_IDS_SUMMARY_GENERIC_RUNNING()});
                             // The label and the options may also be given as finished texts,
                             // without a lookup; 12 is past the slots here too.
                             s.AddOpt(L"W", 12, OptionTexts{L"a"});
                             s.AddString(label, L"text");
                             s.AddValue(label, INT_MIN);
                         }),
              L"Underlay=yes, Underlay=no, =5, L=, L=, L=, L=, W=, L=text, L=-2147483648");
    EXPECT_EQ(Summary(L"A", -7), L"A=-7");
    // The free functions build the same label=value form without a scope or formatter, and choose
    // from zero as well: 2 picks z.
    EXPECT_EQ(SummaryOptions(L"A", 2, OptionTexts{L"x", L"y", L"z"}), L"A=z");
    EXPECT_EQ(SummaryOptions(L"A", 10, OptionTexts{L"x"}), L"A=");
    EXPECT_FALSE(text.asked.count("")); // the empty key is never looked up
}

// Mode 2 gives only the number of markers; modes 1 and 7 list each marker as base times factor,
// rounded to a whole number: 4 * 1.125 = 4.5 gives 5. Products beyond int stop at its limits and
// NaN gives 0. The heading takes no separator after it, and the two leading spaces of each density
// label explain the three spaces after a comma.
TEST(SummaryBuilder, DensityItemsByMode)
{
    FakeText text;
    struct Case {
        FillDensityData2 density;
        const wchar_t* plain;
    } cases[] = {
        {FillDensityData2::FromSingleDensity(40), L"Standard Density=40"},
        {Gradient(2, 4, {1, 2, 3}), L"Multicolor Gradient: Density Markers=3"},
        {Gradient(1, 4, {1.0f, 1.125f, 1.5f}), // 4.5 rounds up
         L"Single Color Gradient:  Density 1=4,   Density 2=5,   Density 3=6"},
        {Gradient(7, -4, {1.125f}), L"Single Color Gradient:  Density 1=-5"}, // halves away from zero
        {Gradient(1, 2000000000, {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()}),
         L"Single Color Gradient:  Density 1=2147483647,   Density 2=-2147483648,   Density 3=0"},
        {Gradient(1, 4, {}), L"Single Color Gradient:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainItems(text, [&](CValuesScope& s) { SummaryShowDensity(s, c.density); }), c.plain);
    // In RTF the heading has a line of its own.
    CMiniRtf rtf;
    {
        CValuesScope scope(rtf, text);
        SummaryShowDensity(scope, Gradient(1, 4, {1.0f, 1.5f}));
    }
    EXPECT_NE(rtf.GetText().find(L"Single Color Gradient:\\line\r\n  Density 1=4\\line\r\n  Density 2=6\\line\r\n"),
              std::wstring::npos);
}

// A motif the source does not know adds no items at all, not items with empty values.
TEST(SummaryBuilder, MotifItemsOnlyForAMotifTheTextSourceKnows)
{
    FakeText text;
    text.motifs[575] = {L"Molne", L"Leaves", 3};
    EXPECT_EQ(PlainItems(text, [&](CValuesScope& s) { AddMotifInformation(text, s, 575); }),
              L"Group=Molne, Category=Leaves, Pattern=3");
    EXPECT_EQ(PlainItems(text, [&](CValuesScope& s) { AddMotifInformation(text, s, 576); }), L"");
}

// An RTF formatter gives a header and font table even when nothing was written to it, so the empty
// result for the RTF form has to come from the builder itself.
TEST(SummaryBuilder, TypesWithoutASummaryGiveEmptyText)
{
    FakeText text;
    const ShapeListObjects::SColourStitch colour;
    const ShapeListObjects::SJumpStitch jump;
    for (bool plain : {true, false}) {
        EXPECT_EQ(GetObjectSummary(colour, text, true, plain), L"");
        EXPECT_EQ(GetObjectSummary(jump, text, false, plain), L"");
    }
}

// Two escapes work together: braces and backslashes are escaped as a text is added, while the
// document's own markup must stay, and characters beyond ASCII are escaped in the finished
// document.
TEST(SummaryBuilder, RtfEscapesCharactersBeyondAsciiAndMarkupCharactersInTexts)
{
    struct Odd : FakeText {
        std::wstring GetStringImpl(const StringId& id) override
        {
            if (id.key == "IDS_SUMMARY_GENERIC_TYPE")
                return std::wstring(L"T\u00e9 \u20ac\ufffd {\\}") + wchar_t(0x1F600);
            return FakeText::GetStringImpl(id);
        }
    } text;
    const ShapeListObjects::STieStitch tie(9u);
    const std::wstring plain = GetObjectSummary(tie, text, true, true);
    EXPECT_EQ(plain, std::wstring(L"Tie Stitch: T\u00e9 \u20ac\ufffd {\\}") + wchar_t(0x1F600) + L"=Auto");
    const std::wstring rtf = GetObjectSummary(tie, text, true, false);
    EXPECT_NE(rtf.find(L"T\\u233? \\u8364?\\u-3? \\{\\\\\\}\\u-10179?\\u-8704?=Auto\\line"), std::wstring::npos);
    for (wchar_t c : rtf)
        EXPECT_LE(unsigned(c), 127u);
    EXPECT_TRUE(SummaryTest::RtfBalanced(rtf));
}

// The throw comes from the text of the item's value, when the summary is already under way, so it
// has to unwind through the builder to the caller.
TEST(SummaryBuilder, AnExceptionFromTheTextSourcePassesAndLeavesNothingBehind)
{
    struct Failing : FakeText {
        std::wstring GetStringImpl(const StringId& id) override
        {
            if (id.key == "IDS_SUMMARY_TIESTITCH_TYPE_AUTO")
                throw std::runtime_error("no text");
            return FakeText::GetStringImpl(id);
        }
    } text;
    for (bool plain : {true, false}) {
        EXPECT_THROW(GetObjectSummary(ShapeListObjects::STieStitch(9u), text, true, plain), std::runtime_error);
        // The same text source is used again straight after the failure. Type 1 does not need the
        // failing text, so its summary must come out as usual.
        EXPECT_EQ(GetObjectSummary(ShapeListObjects::STieStitch(1u), text, true, plain).empty(), false);
    }
}
