/*
 * Pins the exact results of the conversions between UTF-8 and wide strings and of the helpers that
 * replace and trim text in place. The tests share no state and need no fixture. Decoded wide
 * strings hold one code point per element, yet Utf16ToUtf8 also joins surrogate pairs, so both
 * forms appear in the expected values.
 */
#include "Fundamentals/TextConversions.h"

#include <gtest/gtest.h>

using namespace QorSoftware;

TEST(TextConversions, AppendUtf8EncodesEveryLength)
{
    struct Case {
        unsigned int cp;
        std::string bytes;
    } cases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xED\xA0\x80"}, // surrogates are not refused
    };
    for (const auto& c : cases) {
        // The leading x shows that the encoding is appended and earlier text is kept.
        std::string out = "x";
        AppendUtf8(c.cp, out);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << c.cp;
    }
}

TEST(TextConversions, Utf16ToUtf8JoinsPairsAndDropsLoneSurrogates)
{
    // 0x10000 + (0x3D << 10) + 0x200 gives 0x1F600, one four-byte character.
    EXPECT_EQ(Utf16ToUtf8(std::wstring{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    // A low half without a high one before it and a high half at the end are both dropped.
    EXPECT_EQ(Utf16ToUtf8(std::wstring{L'a', 0xDC00, L'b', 0xD800}), "ab");
    // A text of one element passes unchanged, surrogate or not.
    EXPECT_EQ(Utf16ToUtf8(std::wstring{0xD800}), "\xED\xA0\x80");
    EXPECT_EQ(Utf16ToUtf8(L""), "");
}

TEST(TextConversions, ExpandUtf8DecodesOnlyWellFormedSequences)
{
    EXPECT_EQ(ExpandUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::wstring{L'A', 0xE9, 0x20AC, 0x1F600}));
    // The highest code point there is, then a noncharacter, which is still well formed and so
    // decoded.
    EXPECT_EQ(ExpandUtf8("\xF4\x8F\xBF\xBF\xEF\xBF\xBF"), (std::wstring{0x10FFFF, 0xFFFF}));
    // Ill-formed bytes stand for themselves, one element each, and decoding resumes at
    // the next byte: no overlong form, surrogate or bad continuation makes a character.
    struct Case {
        std::string bytes;
        std::wstring decoded;
    } cases[] = {
        {"\xC0\xAE\xC0\xAE\xC0\xAF", {0xC0, 0xAE, 0xC0, 0xAE, 0xC0, 0xAF}}, // overlong "../"
        {"a\xC0\x80" "b", {L'a', 0xC0, 0x80, L'b'}},                          // overlong zero
        {"\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},                                // overlong '/'
        {"\xF0\x80\x80\xAF", {0xF0, 0x80, 0x80, 0xAF}},                        // overlong '/'
        {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},                                // surrogate
        {"\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},                        // above U+10FFFF
        {"\xC3\x41", {0xC3, L'A'}},                                           // bad continuation
        {"\xE2\x82" "A", {0xE2, 0x82, L'A'}},
        {"\x80\xFF\xFE", {0x80, 0xFF, 0xFE}},
        {"\xE2\x82", {0xE2, 0x82}}, // cut short by the end: never read past it
        {"\xE9" "A", {0xE9, 0x41}},
        {"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandUtf8(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
}

TEST(TextConversions, MakeWStringTreatsNilAsEmpty)
{
    EXPECT_EQ(makeWString(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(makeWString(std::string("\xC3\xA9t\xC3\xA9")), (std::wstring{0xE9, L't', 0xE9}));
}

TEST(TextConversions, FindAndReplaceNeverSearchesInsertedText)
{
    // Searching the inserted text again would find a new "a" each time and never end.
    std::wstring text = L"aaaa";
    EXPECT_EQ(findAndReplace(text, L"a", L"aa"), 4);
    EXPECT_EQ(text, L"aaaaaaaa");

    // Five slashes hold two pairs and one left over; each pair becomes one slash, giving three.
    // The new slashes are not paired again, so the result can still hold the search text.
    text = L"/////";
    EXPECT_EQ(findAndReplace(text, L"//", L"/"), 2);
    EXPECT_EQ(text, L"///");

    text = L"abc";
    EXPECT_EQ(findAndReplace(text, L"", L"x"), 0);
    EXPECT_EQ(text, L"abc");
}

TEST(TextConversions, TrimRemovesSetCharactersFromBothEnds)
{
    std::string a = " \tcode\r\n", b = " \t\r\n";
    EXPECT_EQ(trim(a, " \r\n\t"), "code");
    EXPECT_EQ(trim(b, " \r\n\t"), "");
    struct Case {
        std::wstring in, set, out;
    } cases[] = {
        {L"\r\na\r\n", L"\r\n", L"a"},
        {L"\r\n\r", L"\r\n", L""},
        {L"", L"\r\n", L""},
        {L" a b ", L"", L" a b "},     // an empty set changes nothing
        {L"\na\r\nb\r", L"\r\n", L"a\r\nb"}, // inner characters stay
    };
    for (auto& c : cases) {
        // trim changes its argument, so the case is copied first, and it returns a reference to
        // that same string.
        std::wstring s = c.in;
        EXPECT_EQ(&trim(s, c.set), &s);
        EXPECT_EQ(s, c.out);
    }
}
