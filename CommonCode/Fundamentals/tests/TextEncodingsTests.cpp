#include "Fundamentals/TextEncodings.h"

#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace QorSoftware;

namespace {
const std::string kGrinning = "\xF0\x9F\x98\x80"; // U+1F600 in UTF-8
using U32 = std::basic_string<unsigned int>;
using U16 = std::basic_string<unsigned short>;
} // namespace

TEST(TextEncodings, ExpandUtf8TakesStrayBytesAsLatin1AndCutsSixteenBitUnits)
{
    EXPECT_EQ((ExpandUtf8<unsigned int, char>(std::string("\xE9" "A"))), (U32{0xE9, 0x41}));
    EXPECT_EQ((ExpandUtf8<unsigned int, char>(kGrinning)), U32{0x1F600});
    EXPECT_EQ((ExpandUtf8<unsigned short, char>(kGrinning)), U16{0xF600});
    EXPECT_TRUE((ExpandUtf8<unsigned int, char>(std::string())).empty());
}

TEST(TextEncodings, Utf16RoundTripOfCharacterAboveBasicPlane)
{
    const std::wstring pair{0xD83D, 0xDE00};
    EXPECT_EQ(Utf8ToUtf16(kGrinning), pair);
    EXPECT_EQ(Utf8ToUtf16(kGrinning.c_str()), pair);
    EXPECT_EQ(Utf16ToUtf8(pair.c_str()), kGrinning);
    // MakeUtf8 encodes every element alone: two three-byte surrogates.
    EXPECT_EQ((MakeUtf8<char, wchar_t>(pair.c_str())), "\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(Utf8ToUtf16(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(Utf16ToUtf8(static_cast<const wchar_t*>(nullptr)), "");
}

TEST(TextEncodings, MakeUtf16SplitsLargeValuesByTheFixedArithmetic)
{
    EXPECT_EQ(MakeUtf16(U32{0x41, 0xFFFF, 0x10000, 0x10FFFF}), (U16{0x41, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF}));
    // Past 0x10FFFF nothing is refused: (cp >> 10) + 0xD7C0 cut to 16 bits.
    EXPECT_EQ(MakeUtf16(U32{0x110000}), (U16{0xDC00, 0xDC00}));
}

TEST(TextEncodings, ExpandUtf16JoinsPairsAndKeepsOneLoneElement)
{
    const unsigned short lone[] = {0xD800, 0};
    const unsigned short highThenA[] = {0xD800, 0x41, 0};
    const unsigned short pairThenLow[] = {0xD83D, 0xDE00, 0xDC00, 0x42, 0};
    EXPECT_EQ((ExpandUtf16<wchar_t, unsigned short>(lone)), std::wstring{0xD800});
    EXPECT_EQ((ExpandUtf16<wchar_t, unsigned short>(highThenA)), std::wstring{0x41});
    EXPECT_EQ((ExpandUtf16<wchar_t, unsigned short>(pairThenLow)), (std::wstring{0x1F600, 0x42}));
    // The wide form keeps values above 0xFFFF as they are.
    const wchar_t wide[] = {0x1F600, 0x41, 0};
    EXPECT_EQ((ExpandUtf16<wchar_t, wchar_t>(wide)), (std::wstring{0x1F600, 0x41}));
}

TEST(TextEncodings, MakeNSStringOfNullIsEmpty)
{
    EXPECT_EQ(makeNSString(nullptr), "");
    EXPECT_EQ(makeNSString(L""), "");
    EXPECT_EQ(makeNSString(L"\u00e9t\u00e9"), "\xC3\xA9t\xC3\xA9");
}

// ICU's own tool upper-cases in the root locale: the words of a word sculpt must come
// out as it does, expansions (sharp s, ligatures) included.
TEST(TextEncodings, UppercaseAgreesWithIcuRootLocale)
{
    if (!QorTest::HaveTool("uconv"))
        GTEST_SKIP() << "uconv (icu-devtools) is not installed";
    const std::vector<std::string> texts = {
        "stra\xC3\x9F" "e",                       // sharp s
        "\xEF\xAC\x81" "ne caf\xC3\xA9",          // fi ligature, e acute
        "\xCE\xB1\xCE\xB2\xCE\xB3 \xCF\x82",     // Greek with final sigma
        "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", // Cyrillic
        "\xC5\x89" "a i \xC4\xB1",                // n preceded by apostrophe, dotless i
        "\xD6\x87 \xE1\xBE\xB3",                 // Armenian ech-yiwn, Greek alpha with ypogegrammeni
        "mixed Case 123, with spaces",
    };
    const std::string path = ::testing::TempDir() + "upper-" + std::to_string(::getpid()) + ".txt";
    for (const std::string& text : texts) {
        std::ofstream(path, std::ios::binary) << text;
        const auto icu = QorTest::RunCommand("uconv -f utf-8 -t utf-8 -x upper < '" + path + "'");
        ASSERT_TRUE(icu.ok()) << text;
        EXPECT_EQ(MakeUppercase(text), icu.output) << text;
    }
    std::remove(path.c_str());
}

TEST(TextEncodings, CaseMappingFollowsUnicodeAndLocale)
{
    EXPECT_EQ(MakeUppercase("stra\xC3\x9F" "e"), "STRASSE"); // sharp s expands
    EXPECT_EQ(MakeUppercase(""), "");
    EXPECT_EQ(MakeUppercase("i"), "I");
    EXPECT_EQ(MakeUppercaseWithLocale("i", "tr"), "\xC4\xB0"); // dotted capital I
    EXPECT_EQ(MakeUppercase("\xFF" "abc"), "");                // not UTF-8: rejected

    std::wstring text = L"\u00c9COLE";
    MakeLower(text);
    EXPECT_EQ(text, L"\u00e9cole");
    // The result is UTF-16 wide even when the input held one code point per element.
    text = std::wstring{0x1F600};
    MakeLower(text);
    EXPECT_EQ(text, (std::wstring{0xD83D, 0xDE00}));
    text.clear();
    MakeLower(text);
    EXPECT_EQ(text, L"");
}

TEST(TextEncodings, NarrowFindAndReplace)
{
    std::string text = "////";
    EXPECT_EQ(findAndReplace(text, "//", "/"), 2);
    EXPECT_EQ(text, "//");
    text = "a-b-c";
    EXPECT_EQ(findAndReplace(text, std::string("-"), std::string("--")), 2);
    EXPECT_EQ(text, "a--b--c");
    EXPECT_EQ(findAndReplace(text, "", "x"), 0);
}

TEST(TextEncodings, EscapizeEscapesControlAndHighBytes)
{
    EXPECT_EQ(Escapize("a\tb\nc\xFF", true), "a\\tb\\nc\\xff");
    EXPECT_EQ(Escapize("a\r\n\x01", false), "a\r\n\\x01");
    EXPECT_EQ(Escapize("\r", true), "\\r");
    EXPECT_EQ(Escapize(nullptr, true), "");
    EXPECT_EQ(Escapize("", true), "");
}

TEST(TextEncodings, WStrFormatIsBoundedToItsBuffer)
{
    EXPECT_EQ(WStrFormat(L"%d-%ls", 42, L"x"), L"42-x");
    const std::wstring longText(40000, L'a');
    const std::wstring cut = WStrFormat(L"%ls", longText.c_str());
    EXPECT_LE(cut.size(), 32767u);
    EXPECT_TRUE(std::all_of(cut.begin(), cut.end(), [](wchar_t c) { return c == L'a'; }));
}

TEST(TextEncodings, NaturalSortKeyPadsEveryDigitRun)
{
    EXPECT_EQ(AdjustedStringForNaturalSorting(std::wstring(L"a7b12345"), 4), L"a0007b12345");
    EXPECT_EQ(AdjustedStringForNaturalSorting(std::string("x12"), 4), "x0012");
    EXPECT_EQ(AdjustedStringForNaturalSorting(std::string(""), 4), "");
    // Non-ASCII digits are ordinary characters.
    EXPECT_EQ(AdjustedStringForNaturalSorting(std::wstring(L"\u0661"), 3), L"\u0661");
    EXPECT_LT(AdjustedStringForNaturalSorting(std::string("file9"), 3),
              AdjustedStringForNaturalSorting(std::string("file10"), 3));
}

TEST(TextEncodings, LetterCaseTableHoldsUnicode6UpperAndLowerLetters)
{
    // Plain variables, not a structured binding: older clang cannot capture those.
    const auto [begin, end] = Unicode::lcuc_map();
    const auto first = begin, last = end;
    ASSERT_EQ(last - first, 3195);
    EXPECT_EQ(std::count_if(first, last, [](std::uint32_t w) { return (w & 0x80000000u) != 0; }), 1436);
    EXPECT_EQ(std::count_if(first, last, [](std::uint32_t w) { return (w & 0x40000000u) != 0; }), 1759);
    EXPECT_TRUE(std::is_sorted(first, last, [](std::uint32_t a, std::uint32_t b) {
        return (a & 0x1FFFFF) < (b & 0x1FFFFF);
    }));
    auto find = [&](std::uint32_t cp) {
        return std::find_if(first, last, [cp](std::uint32_t w) { return (w & 0x1FFFFF) == cp; });
    };
    EXPECT_EQ(*find('A'), 0x80000041u);
    EXPECT_EQ(*find('z'), 0x4000007Au);
    EXPECT_EQ(find(0x01C5), last); // titlecase Dž is not listed
    EXPECT_EQ(find(0x13A0), last); // Cherokee was not a cased script in Unicode 6.0
    EXPECT_NE(find(0x0526), last); // added in 6.0
}
