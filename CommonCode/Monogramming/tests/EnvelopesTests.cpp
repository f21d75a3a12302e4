/*
 * Checks the table of built-in envelopes and the reader that fills such a table from INI-like text
 * with section headers of the form [name,category,layout]. The catalogue tests start from
 * MakeEnvelopeData and compare listings, scripts and totals with fixed values, so a change to the
 * built-in data has to be matched here. The reader tests feed short texts through
 * MemoryStringIterator and AddInINIScripts and look at the resulting entries. The last test writes
 * a few sections to disk on request.
 */
#include "Monogramming/Envelopes/Envelopes.h"

#include "Fundamentals/Tokenize.h"
#include "Monogramming/Transforms/ScriptSequence.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

using namespace QorSoftware;
using namespace QorSoftware::Lettering::Monogramming;

namespace {

std::vector<std::wstring> Categories(const EnvelopeData& table)
{
    // The callback keeps the order of the enumeration, so comparing the vectors also checks order
    // and repeats.
    std::vector<std::wstring> out;
    EnumCategories(table, [&](const std::wstring& c) { out.push_back(c); });
    return out;
}

std::vector<std::wstring> Names(const EnvelopeData& table, const std::wstring& category, uint32_t layout)
{
    std::vector<std::wstring> out;
    EnumEnvelopes(table, category, [&](const std::wstring& n) { out.push_back(n); }, layout);
    return out;
}

std::vector<std::wstring> Range(const std::wstring& stem, int from, int to)
{
    // Both ends are included, and numbers below 10 get a leading zero: Range(L"F_Classic", 1, 9)
    // runs from F_Classic01 to F_Classic09.
    std::vector<std::wstring> out;
    for (int n = from; n <= to; ++n)
        out.push_back(stem + (n < 10 ? L"0" : L"") + std::to_wstring(n));
    return out;
}

// For texts the reader must accept in full; a text with a bad section makes the expectation inside
// fail, so such a test calls AddInINIScripts itself.
EnvelopeData Read(const std::string& text)
{
    EnvelopeData table;
    MemoryStringIterator lines(text.c_str(), text.size());
    EXPECT_TRUE(AddInINIScripts(table, lines, Envelope::BuiltIn));
    return table;
}

} // namespace

TEST(Envelopes, BuiltInCatalogueHasTheSeventeenCategories)
{
    const auto table = MakeEnvelopeData();
    EXPECT_EQ(table->envelopes.size(), 500u);
    // Listed in ascending order, because the names are compared with the enumeration as it comes.
    // The counts add up to 500, the size of the table.
    const std::vector<std::pair<std::wstring, size_t>> expected{
        {L"Classic1", 63}, {L"Curved1", 45},  {L"Curved2", 18},   {L"Curved3", 9},    {L"Curved4", 5},
        {L"Italic1", 86},  {L"Italic2", 53},  {L"Italic3", 25},   {L"Italic4", 18},   {L"Italic5", 15},
        {L"Italic6", 6},   {L"Shaped1", 9},   {L"Shaped2", 9},    {L"Straight1", 67}, {L"Straight2", 34},
        {L"Straight3", 24}, {L"Straight4", 14},
    };
    std::vector<std::wstring> names;
    for (const auto& [category, count] : expected) {
        names.push_back(category);
        EXPECT_EQ(table->byCategory.count(category), count) << std::string(category.begin(), category.end());
    }
    EXPECT_EQ(Categories(*table), names);
}

TEST(Envelopes, EnvelopesAreListedByCategoryAndLayout)
{
    const auto table = MakeEnvelopeData();
    EXPECT_EQ(Names(*table, L"Classic1", 1), Range(L"F_Classic", 1, 9));
    EXPECT_EQ(Names(*table, L"Classic1", 2), Range(L"FF_Classic", 1, 9));
    EXPECT_TRUE(Names(*table, L"Shaped1", 1).empty());
    // Straight2 covers the numbers 10 to 18, but its two-letter FF envelopes stop at 16.
    EXPECT_EQ(Names(*table, L"Straight2", 2), Range(L"FF_Straight", 10, 16));
    EXPECT_EQ(Names(*table, L"Italic5", 84), Range(L"SFS_Italic", 37, 45));
    EXPECT_EQ(Names(*table, L"Shaped2", 36), Range(L"FSF_Shaped", 10, 18));
    EXPECT_TRUE(Names(*table, L"NoSuch", 1).empty());
    EXPECT_EQ(GetScript(*table, L"Classic1", L"F_Classic01"), L"ScaleChar(1,0,0)\nScaleChar(2,0,0)\nXPlacement()\n");
    // The name exists, but under Classic1: a lookup needs the right category as well and otherwise
    // gives an empty script.
    EXPECT_EQ(GetScript(*table, L"Straight1", L"F_Classic01"), L"");
    EXPECT_EQ(GetScript(*table, L"Italic5", L"SFS_Italic37"),
              L"ScaleChar(0,60,60)\nScaleChar(2,60,60)\nCharAlign(1,1,bottom,bottom)\nCharAlign(1,2,top,top)\n"
              L"XPlacement()\nSpacingChar(0,left,0,100)\nSpacingChar(2,right,1,100)\nVariSkew(0,40,40,yTop)\n"
              L"VariSkew(0,-40,-40,yBtm)\nVariSkew(1,-300,-300,yHalf)\nVariSkew(2,-40,-40,yTop)\n"
              L"VariSkew(2,40,40,yBtm)\n");
    EXPECT_EQ(FindEnvelope(*table, L"Classic1", L"nothing"), nullptr);
    ASSERT_NE(FindEnvelope(*table, L"Straight4", L"FFF_Straight30"), nullptr);
    EXPECT_EQ(FindEnvelope(*table, L"Straight4", L"FFF_Straight30")->letterFlags, 4u);
}

TEST(Envelopes, EveryBuiltInEnvelopeFollowsTheNamingRuleAndParses)
{
    const auto table = MakeEnvelopeData();
    // Bits 1, 2 and 4 stand for one, two and three letters; 16, 32 and 64 mark the first, second
    // and third letter as S. SFS is therefore 4 + 16 + 64 = 84.
    const std::map<std::wstring, uint32_t> layouts{{L"F", 1},   {L"FF", 2},  {L"FS", 34},  {L"SF", 18},
                                                   {L"FFF", 4}, {L"FFS", 68}, {L"FSF", 36}, {L"SFF", 20},
                                                   {L"SFS", 84}, {L"FSS", 100}, {L"SSF", 52}};
    const std::set<std::wstring> used{L"ScaleChar", L"SpacingChar", L"XPlacement", L"CharAlign", L"YOnly",  L"Italic",
                                      L"VariSkew",  L"YAlign",      L"RotateAll",  L"RotateAllChars"};
    std::set<std::wstring> names;
    std::map<std::wstring, int> lineCounts;
    for (const auto& e : table->envelopes) {
        const std::string label(e->name.begin(), e->name.end());
        // insert reports false for a name already seen, so names must be unique across all
        // categories.
        EXPECT_TRUE(names.insert(e->name).second) << label;
        const size_t bar = e->name.find(L'_');
        // The prefix and stem below are cut at this position, so a name without the bar has to end
        // the test here.
        ASSERT_NE(bar, std::wstring::npos) << label;
        ASSERT_TRUE(layouts.count(e->name.substr(0, bar))) << label;
        EXPECT_EQ(e->letterFlags, layouts.at(e->name.substr(0, bar))) << label;
        // The last two characters are the number. SFS_Italic37 gives 37 and the stem Italic, and
        // (37 - 1) / 9 + 1 = 5 makes the category Italic5: nine numbers to a category.
        const int number = std::stoi(std::string(e->name.end() - 2, e->name.end()));
        const std::wstring stem = e->name.substr(bar + 1, e->name.size() - bar - 3);
        EXPECT_EQ(e->category, stem + std::to_wstring((number - 1) / 9 + 1)) << label;
        EXPECT_EQ(e->resType, Envelope::BuiltIn);
        MonoTransforms::Scripting::ScriptSequence sequence;
        const auto lines = Tokenize(e->script, std::wstring(L"\n"), false);
        EXPECT_TRUE(sequence.Read(lines)) << label;
        for (const auto& t : sequence.Transforms()) {
            EXPECT_TRUE(used.count(t->ScriptName())) << label;
            ++lineCounts[t->ScriptName()];
        }
        // The cast picks out the YOnly transforms; the built-in scripts use them with TopBottom
        // alone.
        for (const auto& t : sequence.Transforms()) {
            if (auto* y = dynamic_cast<const MonoTransforms::Scripting::YOnly*>(t.get())) {
                EXPECT_EQ(y->type, MonoTransforms::Scripting::YOnly::TopBottom) << label;
            }
        }
    }
    EXPECT_EQ(names.size(), 500u);
    // Totals over all 500 scripts. A line lost from or added to one script shows up here even when
    // that script still parses.
    const std::map<std::wstring, int> expected{{L"ScaleChar", 710}, {L"SpacingChar", 916}, {L"XPlacement", 446},
                                               {L"CharAlign", 422}, {L"YOnly", 271},       {L"Italic", 166},
                                               {L"VariSkew", 154},  {L"YAlign", 128},      {L"RotateAll", 10},
                                               {L"RotateAllChars", 10}};
    EXPECT_EQ(lineCounts, expected);
}

TEST(Envelopes, ReaderTakesSectionsAsTheTextGivesThem)
{
    // Of these sections five are kept. Text before the first header, the section with an empty
    // header and the one with four fields are left out, and text after a closing bracket is
    // ignored.
    const EnvelopeData table = Read("ignored before any header\n"
                                    "[OnlyName]\nXKern\n"
                                    "[]\ndropped\n"
                                    "[A,Cat,2]trailing text\nScaleChar(2,0,0)\r\n\r\nXPlacement()\n"
                                    "[A,Cat,3]\nsecond\n"
                                    "[x,y,1,extra]\nnot added\n"
                                    "[B, Cat, 7]\n"
                                    "[C,Cat,  36abc]\nlast");
    ASSERT_EQ(table.envelopes.size(), 5u);
    // A header with a name alone gets the category "?" and all layout bits set.
    EXPECT_EQ(table.envelopes[0]->category, L"?");
    EXPECT_EQ(table.envelopes[0]->letterFlags, 0xFFFFFFFFu);
    EXPECT_EQ(GetScript(table, L"?", L"OnlyName"), L"XKern\n");
    // The layout is compared as a whole, not as a mask: asking for 1 does not find the entry with
    // all bits set.
    EXPECT_TRUE(Names(table, L"?", 0xFFFFFFFFu).size() == 1 && Names(table, L"?", 1).empty());
    EXPECT_EQ(GetScript(table, L"Cat", L"A"), L"ScaleChar(2,0,0)\nXPlacement()\n"); // the first of two
    EXPECT_EQ(table.envelopes[1]->letterFlags, 2u);
    EXPECT_EQ(table.envelopes[2]->letterFlags, 3u);
    EXPECT_EQ(table.envelopes[3]->category, L" Cat"); // fields are not trimmed
    EXPECT_EQ(table.envelopes[3]->letterFlags, 7u);
    EXPECT_EQ(table.envelopes[3]->script, L"");
    // Leading blanks and the letters after the digits are passed over, so "  36abc" reads as 36.
    EXPECT_EQ(table.envelopes[4]->letterFlags, 36u);
    // A text without a final line end gives its last line with the terminating zero.
    EXPECT_EQ(table.envelopes[4]->script, std::wstring(L"last\0\n", 6));
    // Sorted by character code, blank before question mark before C, and Cat appears once although
    // three envelopes carry it.
    EXPECT_EQ(Categories(table), (std::vector<std::wstring>{L" Cat", L"?", L"Cat"}));
}

TEST(Envelopes, LayoutFieldThatIsNoNumberLeavesOnlyItsSectionOut)
{
    // The first layout has no digits and the second exceeds 32 bits. The result is false, yet
    // reading goes on and C is still added.
    const std::string text = "[A,Cat,x]\nXKern\n[B,Cat,99999999999]\nXKern\n[C,Cat,4]\nXKern\n";
    EnvelopeData table;
    MemoryStringIterator lines(text.c_str(), text.size());
    EXPECT_FALSE(AddInINIScripts(table, lines, Envelope::BuiltIn));
    ASSERT_EQ(table.envelopes.size(), 1u);
    EXPECT_EQ(table.envelopes[0]->name, L"C");
}

TEST(Envelopes, MemoryLinesWalkTheTerminatingZero)
{
    const std::string text = "a\n\r\nb\n";
    // size() leaves out the terminating zero, but the iterator still reaches it: after a and b
    // comes a line holding just that zero. The blank line between them is skipped.
    MemoryStringIterator lines(text.c_str(), text.size());
    std::wstring line;
    ASSERT_TRUE(lines.GetString(line));
    EXPECT_EQ(line, L"a");
    ASSERT_TRUE(lines.GetString(line));
    EXPECT_EQ(line, L"b");
    ASSERT_TRUE(lines.GetString(line));
    EXPECT_EQ(line, std::wstring(1, L'\0'));
    // A failed call must leave the caller's string as it was.
    line = L"kept";
    EXPECT_FALSE(lines.GetString(line));
    EXPECT_EQ(line, L"kept");
}

// QOR_ENVELOPE_SEED_DIR=<folder> writes the fixed sections there as fuzz seeds.
TEST(Envelopes, WritesFuzzSeedsWhenAsked)
{
    const char* folder = std::getenv("QOR_ENVELOPE_SEED_DIR");
    if (folder == nullptr)
        GTEST_SKIP() << "QOR_ENVELOPE_SEED_DIR is not set";
    const auto table = MakeEnvelopeData();
    for (const wchar_t* name : {L"F_Classic02", L"FF_Classic06", L"FS_Straight02", L"FFF_Classic02", L"FSF_Classic06",
                                L"FSF_Shaped01", L"SFS_Italic37", L"FFF_Straight30"}) {
        for (const auto& e : table->envelopes) {
            if (e->name != name)
                continue;
            // Rebuilds the form the reader takes, for example [F_Classic02,Classic1,1] and then
            // the script lines. Copying character by character suits the plain ASCII of these
            // names and scripts.
            std::string text = "[" + std::string(e->name.begin(), e->name.end()) + "," +
                               std::string(e->category.begin(), e->category.end()) + "," +
                               std::to_string(e->letterFlags) + "]\n" + std::string(e->script.begin(), e->script.end());
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the next one is written.
            std::ofstream(std::string(folder) + "/" + std::string(e->name.begin(), e->name.end())) << text;
        }
    }
}
