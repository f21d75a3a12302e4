/*
 * Checks the built-in character sets, the parser for lists of character codes, and the reader that
 * builds sets from a JSON document behind a marker. The parser is called directly with odd tokens
 * and ranges, and the same notation appears in the documents given to the reader, which turns
 * "65-67" into the text "ABC". Reader results are appended to a vector and added to a counter,
 * both owned by the caller, so the tests look at these as well as at the returned bool.
 */
#include "Lettering/GXCharsets/GXCharsets.h"

#include "Fundamentals/TextConversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace QorSoftware::Lettering {
namespace {

// Copies element by element, so the length is a count of characters where wchar_t holds a whole
// code point. The UTF-8 length would be larger for text beyond ASCII.
std::u32string Codes(const std::string& utf8)
{
    const std::wstring wide = ExpandUtf8(utf8);
    return std::u32string(wide.begin(), wide.end());
}

// count and distinct differ when a set lists a code twice: Super Extended has 182 codes, 181 of
// them different.
struct BuiltInCase {
    GXCharset (*getter)();
    const char* name;
    const char* abbreviation;
    unsigned refChar;
    size_t count;
    size_t distinct;
};

TEST(GXCharsets, BuiltInSetsHaveTheirAbbreviationsReferencesAndCounts)
{
    const BuiltInCase cases[] = {
        {GetGXCharset_Extended, "Extended", "E", 65, 148, 148},
        {GetGXCharset_SuperExtended, "Super Extended", "SE", 65, 182, 181},
        {GetGXCharset_Latin1, "Latin 1", "L1", 65, 283, 282},
        {GetGXCharset_Western1, "Western 1", "W1", 65, 98, 98},
        {GetGXCharset_Western2, "Western 2", "W2", 65, 80, 80},
        {GetGXCharset_Western3, "Western 3", "W3", 65, 96, 96},
        {GetGXCharset_Western4, "Western 4", "W4", 65, 129, 129},
        {GetGXCharset_Cyrillic1, "Cyrillic 1", "C1", 0x410, 101, 101},
        {GetGXCharset_Cyrillic2, "Cyrillic 2", "C2", 0x410, 99, 99},
        {GetGXCharset_Cyrillic3, "Cyrillic 3", "C3", 0x410, 188, 187},
        {GetGXCharset_Hiragana1, "Hiragana 1", "H1", 12399, 65, 65},
        {GetGXCharset_Hiragana2, "Hiragana 2", "H2", 0x3042, 137, 137},
        {GetGXCharset_Greek1, "Greek 1", "G1", 913, 110, 110},
        {GetGXCharset_Hebrew1, "Hebrew 1", "Hb1", 1488, 93, 93},
        {GetGXCharset_SpecialCharacters, "Special Characters", "SC", 65, 35, 35},
    };
    for (const BuiltInCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GXCharset set = c.getter();
        EXPECT_EQ(set.name, c.name);
        EXPECT_EQ(set.displayName, c.name);
        EXPECT_EQ(set.displayAbbreviation, c.abbreviation);
        EXPECT_EQ(set.refChar, c.refChar);
        std::u32string all = Codes(set.characters);
        EXPECT_EQ(all.size(), c.count);
        EXPECT_EQ(std::set<char32_t>(all.begin(), all.end()).size(), c.distinct);
        // Upper, lower and other divide the set: every code in exactly one of them.
        std::u32string parts = Codes(set.upper) + Codes(set.lower) + Codes(set.other);
        // Sorting removes the order but keeps repeats, so a code that the set lists twice must
        // also occur twice in the parts.
        std::sort(all.begin(), all.end());
        std::sort(parts.begin(), parts.end());
        EXPECT_EQ(parts, all);
    }
}

TEST(GXCharsets, DivisionFollowsTheLetterCases)
{
    const GXCharset latin = GetGXCharset_Latin1();
    const std::u32string chars = Codes(latin.characters);
    // The underscore is the one repeated code behind Latin 1's counts of 283 and 282. Both copies
    // end up in other, as checked below.
    EXPECT_EQ(std::count(chars.begin(), chars.end(), U'_'), 2);
    const std::u32string other = Codes(latin.other);
    EXPECT_EQ(other.substr(0, 11), U"1234567890 ");
    EXPECT_EQ(std::count(other.begin(), other.end(), U'_'), 2);
    EXPECT_EQ(Codes(latin.upper).substr(0, 3), U"ABC");
    EXPECT_EQ(Codes(latin.lower).substr(0, 3), U"abc");

    EXPECT_EQ(Codes(GetGXCharset_SpecialCharacters().lower), (std::u32string{170, 181, 186, 402}));
    EXPECT_TRUE(GetGXCharset_SpecialCharacters().upper.empty());
    // Scripts without letter case are divided too, so upper does not always mean capitals.
    EXPECT_EQ(Codes(GetGXCharset_Hebrew1().upper).size(), 27u);
    const GXCharset hiragana = GetGXCharset_Hiragana1();
    EXPECT_EQ(Codes(hiragana.upper).size(), 26u);
    // U+306F is 12399, the reference character in the table above.
    EXPECT_EQ(Codes(hiragana.lower).front(), U'\x306F');
    EXPECT_EQ(Codes(hiragana.other), U"1234567890 \x309B\x309C");
    const GXCharset h2 = GetGXCharset_Hiragana2();
    // The three sizes add up to the whole set: 48 + 38 + 51 = 137.
    EXPECT_EQ(Codes(h2.upper).size(), 48u);
    EXPECT_EQ(Codes(h2.lower).size(), 38u);
    EXPECT_EQ(Codes(h2.other).size(), 51u);
}

TEST(GXCharsets, ManyThreadsTakeTheirFirstSetsTogether)
{
    // Each test runs in a process of its own: this is the first use of the list.
    constexpr int kThreads = 8;
    // The vector has its full size before the threads start, so each writes to an element of its
    // own and needs no lock.
    std::vector<GXCharset> got(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&got, i] { got[size_t(i)] = i % 2 ? GetGXCharset_Greek1() : GetGXCharset_Latin1(); });
    // All threads must be joined before got is read.
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(got[size_t(i)].name, i % 2 ? "Greek 1" : "Latin 1");
}

// Names must match exactly: a lower-case first letter or a trailing space already gives the empty
// set, which still has 'A' (65) as its reference.
TEST(GXCharsets, UnknownNameGivesTheEmptySetWithReferenceA)
{
    for (const char* name : {"latin 1", "", "Latin 1 "}) {
        const GXCharset set = GetGXCharset(name);
        EXPECT_TRUE(set.name.empty() && set.characters.empty() && set.displayAbbreviation.empty());
        EXPECT_EQ(set.refChar, 65u);
    }
}

TEST(GXCharsets, ParseCharsReadsTokensAndRanges)
{
    // Only a space separates tokens, so "65\t66" is one token whose number ends at the tab. A
    // range needs a first code below its last: "65-65" yields nothing, while "65-" counts as the
    // single code 65. "1-2-3" ignores the third number, a range from 0 yields nothing, and
    // hexadecimal needs a lower-case "0x".
    const struct {
        const char* text;
        std::u32string codes;
    } cases[] = {
        {"0x41-0x43 68", U"ABCD"},
        {"65-65", U""},
        {"67-65", U""},
        {"65-", U"A"},
        {"-65", U""},
        {"0X41", U""},
        {"1-2-3", std::u32string{1, 2}},
        {"65  66 ", U"AB"},
        {"", U""},
        {"0x3f 0x3F 63", U"???"},
        {"0-3 -", U""},
        {"65x 0x41z", U"AA"},
        {"65\t66", U"A"},
        {"65-x", U""},
        {"0x10FFFF", std::u32string{0x10FFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Details::ParseChars(c.text), c.codes);
    }
}

TEST(GXCharsets, ParseCharsRefusesCodesBeyondUnicodeAndOverlongLists)
{
    // 1114112 is 0x110000, one more than the last Unicode code 0x10FFFF. An end beyond it is
    // refused even when the range starts low.
    for (const char* text : {"0x110000", "1-0x7FFFFFFF", "5-1114112", "99999999999999999999"})
        EXPECT_THROW(Details::ParseChars(text), std::out_of_range) << text;
    // The second argument limits the number of codes: "1-10" gives ten, which is too many for 9
    // and just fits 10.
    EXPECT_THROW(Details::ParseChars("1-10", 9), std::out_of_range);
    EXPECT_EQ(Details::ParseChars("1-10", 10).size(), 10u);
    // A reversed range beyond Unicode yields nothing, as any reversed range does.
    EXPECT_TRUE(Details::ParseChars("0x110000-5").empty());
}

// Builds one member of the document. upper is inserted as it stands and must bring its own JSON
// quotes, which lets a test put a number or an object there; the other arguments are quoted here.
std::string Set(const std::string& name, const std::string& characters, const std::string& upper = "\"65\"")
{
    return "\"" + name + "\": {\"characters\": \"" + characters +
           "\", \"displayName\": \"" + name + "\", \"displayAbbreviation\": \"X\", \"refChar\": \"0x42\"," +
           " \"lower\": \"\", \"other\": \"\", \"upper\": " + upper + "}";
}

TEST(GXCharsets, ReaderAppendsSetsInDocumentOrder)
{
    const std::string doc = "\n\n#%QorCharset2%\n{\n" + Set("Zed", "65-67") + ",\n" + Set("Alpha", "0x20ac") + "\n}\n";
    // One set and a count of 5 are there beforehand, so the expected 3 and 7 prove that the reader
    // adds to both and does not reset them. "Zed" before "Alpha" shows that the names are not
    // sorted.
    std::vector<GXCharset> sets(1);
    unsigned count = 5;
    ASSERT_TRUE(ReadQorCharsetFromString(doc, sets, count, kCharsetMagicRequired));
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(sets[1].name, "Zed");
    EXPECT_EQ(sets[1].characters, "ABC");
    EXPECT_EQ(sets[1].refChar, 0x42u);
    EXPECT_EQ(sets[1].upper, "A");
    EXPECT_EQ(sets[2].name, "Alpha");
    EXPECT_EQ(sets[2].characters, "\xE2\x82\xAC");
}

// The header is the text before the opening brace. Without a marker in it, the reader fails when
// the marker is required and reads normally when it is optional.
TEST(GXCharsets, ReaderMarkerIsRequiredOnlyWhenAsked)
{
    const std::string doc = "header\n{" + Set("One", "65") + "}";
    std::vector<GXCharset> sets;
    unsigned count = 0;
    EXPECT_FALSE(ReadQorCharsetFromString(doc, sets, count, kCharsetMagicRequired));
    EXPECT_TRUE(sets.empty());
    EXPECT_TRUE(ReadQorCharsetFromString(doc, sets, count, kCharsetMagicOptional));
    EXPECT_EQ(sets.size(), 1u);
    // The marker after the opening brace is not in the header.
    EXPECT_FALSE(ReadQorCharsetFromString("{\"#%QorCharset2%\": 1}", sets, count, kCharsetMagicRequired));
}

// A false result does not mean an empty vector: sets read before the bad one stay and are counted,
// and the bad one is not added in part.
TEST(GXCharsets, ReaderKeepsTheSetsBeforeAFailure)
{
    const struct {
        const char* why;
        std::string second;
    } cases[] = {
        {"missing upper", "\"Two\": {\"characters\": \"66\", \"displayName\": \"Two\", \"displayAbbreviation\": "
                          "\"T\", \"refChar\": \"65\", \"lower\": \"\", \"other\": \"\"}"},
        {"not an object", "\"Two\": \"66\""},
        {"code beyond Unicode", Set("Two", "0x110000")},
        {"range beyond Unicode", Set("Two", "1-0x7FFFFFFF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<GXCharset> sets;
        unsigned count = 0;
        const std::string doc = "#%QorCharset2%\n{\n" + Set("One", "65") + ",\n" + c.second + "\n}";
        EXPECT_FALSE(ReadQorCharsetFromString(doc, sets, count, kCharsetMagicRequired));
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(sets[0].name, "One");
    }
}

TEST(GXCharsets, ReaderSurvivesBadDocuments)
{
    const std::string magic = "#%QorCharset2%";
    // An empty object is a success with no sets, but a set without its keys is a failure. Broken
    // tokens inside a list are skipped over, and an upper that is a number or an object does not
    // make the reader fail.
    const struct {
        std::string doc;
        bool ok;
        size_t sets;
    } cases[] = {
        {"", false, 0},
        {magic + " no object", false, 0},
        {magic + "{", false, 0},
        {magic + "{}", true, 0},
        {magic + "{\"A\": {}}", false, 0},
        {magic + "{" + Set("A", "65-0x41 0x-5 --- -") + "}", true, 1},
        {magic + "{" + Set("A", "65", "7") + "}", true, 1},
        {magic + "{" + Set("A", "65", "{\"x\": \"66\"}") + "}", true, 1},
        {magic + "[1, 2]", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<GXCharset> sets;
        unsigned count = 0;
        EXPECT_EQ(ReadQorCharsetFromString(c.doc, sets, count, kCharsetMagicRequired), c.ok);
        EXPECT_EQ(sets.size(), c.sets);
    }
}

TEST(GXCharsets, ReaderBoundsWhatALargeDocumentYields)
{
    // Ten megabytes of small tokens read in full.
    std::string codes;
    // Each "65 " is three bytes and yields one 'A', hence the division by 3 below. The loop stops
    // at 10,000,002 bytes, which makes 3,333,334 characters.
    while (codes.size() < 10'000'000)
        codes += "65 ";
    std::vector<GXCharset> sets;
    unsigned count = 0;
    ASSERT_TRUE(ReadQorCharsetFromString("#%QorCharset2%{" + Set("Big", codes) + "}", sets, count,
                                         kCharsetMagicRequired));
    EXPECT_EQ(sets[0].characters.size(), codes.size() / 3);
    // Ranges over all of Unicode repeated: refused before they multiply.
    std::string ranges;
    // One range covers 1,114,111 codes, so a thousand of them would come to more than a billion.
    for (int i = 0; i < 1000; ++i)
        ranges += "1-0x10FFFF ";
    // The vector still holds "Big", which would hide whether the failed read added anything.
    sets.clear();
    EXPECT_FALSE(ReadQorCharsetFromString("#%QorCharset2%{" + Set("Wide", ranges) + "}", sets, count,
                                          kCharsetMagicRequired));
    EXPECT_TRUE(sets.empty());
}

TEST(GXCharsets, BuiltInDocumentReadsWithTheMarker)
{
    const std::string& doc = BuiltInCharsetDocument();
    // rfind with position 0 can match at the very start only, so this tests the document's prefix.
    EXPECT_EQ(doc.rfind("\n\n#%QorCharset2%\n{", 0), 0u);
    std::vector<GXCharset> sets;
    unsigned count = 0;
    ASSERT_TRUE(ReadQorCharsetFromString(doc, sets, count, kCharsetMagicRequired));
    // The number of sets must agree with the table of built-in cases at the top; a new set has to
    // be added there and counted here.
    ASSERT_EQ(count, 15u);
    EXPECT_EQ(sets.front().name, "Cyrillic 1");
    EXPECT_EQ(sets.back().name, "Western 4");
}

} // namespace
} // namespace QorSoftware::Lettering
