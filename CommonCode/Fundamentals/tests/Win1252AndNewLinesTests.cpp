/*
 * Checks the conversions between Windows-1252, Unicode and UTF-8, and the replacement of line
 * breaks. Decoding and encoding are tested separately with fixed values, then against each other
 * for the assigned bytes. The last tests cover line breaks in wide and UTF-8 text, and the
 * expansion of UTF-8 that is malformed or cut short.
 */
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"

#include <gtest/gtest.h>

using namespace QorSoftware;

TEST(Win1252, DecodesHighBytesAndMarksUnassignedOnes)
{
    const char bytes[] = {char(0x80), char(0x81), char(0x8D), char(0x9C), char(0x9F), char(0xE8), 'A', 0};
    // 0x81 and 0x8D have no character and become question marks, while 0xE8 keeps its number as
    // its code point.
    EXPECT_EQ(Win1252ToUnicode<char32_t>(bytes), (std::u32string{0x20AC, '?', '?', 0x0153, 0x0178, 0xE8, 'A'}));
    EXPECT_EQ(Win1252ToUnicode<char32_t>(nullptr), std::u32string());
}

TEST(Win1252, AFixedFieldEndsAtItsZeroOrItsSize)
{
    const char field[4] = {'A', char(0x80), 'B', 'C'}; // no zero inside the field
    // The size is what stops the reading here, as the field has no terminator.
    EXPECT_EQ(Win1252ToUnicode<wchar_t>(field, 4), L"A\u20ACBC");
    EXPECT_EQ(Win1252ToUnicode<wchar_t>(field, 2), L"A\u20AC");
    const char shorter[4] = {'x', 0, 'y', 0};
    EXPECT_EQ(Win1252ToUnicode<wchar_t>(shorter, 4), L"x");
    EXPECT_EQ(Win1252ToUnicode<wchar_t>(nullptr, 4), L"");
}

TEST(Win1252, EncodesCodePageAndReplacesTheRest)
{
    struct Case {
        std::u32string in;
        int replacement;
        std::string out;
    };
    // A replacement of -1 drops the character instead of marking it. The literal "\x80" "5" is
    // split because a hex escape would otherwise take in the 5 as another digit.
    const Case cases[] = {
        {U"\u20AC5", '?', "\x80" "5"},
        {U"\u00E9\u0153", '?', "\xE9\x9C"},
        {U"\u4E2D", '?', "?"},
        {U"\u4E2D", -1, ""},
        {std::u32string{0xD83D, 0xDE00}, '?', "?"}, // a pair gives one replacement
        {std::u32string{0xD83D, 0xDE00}, -1, ""},
        {std::u32string{0x85}, '?', "?"}, // C1 control has no byte
        {U"a\u2603b", '?', "a?b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeToWin1252(c.in.c_str(), c.replacement), c.out);
    EXPECT_EQ(UnicodeToWin1252<char32_t>(nullptr, '?'), "");
}

TEST(Win1252, RoundTripOfEveryAssignedByte)
{
    for (int b = 1; b < 256; ++b) {
        const char32_t c = Win1252ByteToCodePoint(static_cast<unsigned char>(b));
        // A question mark also stands for an unassigned byte, so only the byte of the real
        // question mark may go on to the round trip.
        if (c == U'?' && b != '?')
            continue; // unassigned
        EXPECT_EQ(CodePointToWin1252Byte(c), b) << b;
    }
}

TEST(Win1252, ToUtf8KeepsAsciiWholeAndCutsHighTextAtZero)
{
    // The explicit length keeps the zero and what follows it in the string.
    const std::string ascii("ab\0cd", 5);
    EXPECT_EQ(Win1252ToUtf8(ascii), ascii);
    // One high byte is enough to change the result: the text now ends at the zero and the b is
    // lost.
    const std::string high("\xE8" "a\0b", 4);
    EXPECT_EQ(Win1252ToUtf8(high), "\xC3\xA8" "a");
    EXPECT_EQ(Win1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(ConvertNewLines, ReplacesEveryKindOfBreakOnce)
{
    // Both "\r\n" and "\n\r" count as one break, so the three breaks here give three replacements.
    EXPECT_EQ(ConvertNewLines<wchar_t>(L"a\r\nb\n\rc\rd", L"\r\n"), L"a\r\nb\r\nc\r\nd");
    EXPECT_EQ(ConvertNewLines<wchar_t>(L"x\r", L"\n"), L"x\n");
    EXPECT_EQ(ConvertNewLines<wchar_t>(L"a\n\nb", L"|"), L"a||b"); // two breaks stay two
    EXPECT_EQ(ConvertNewLines<wchar_t>(L"a\vb\fc\u0085d\u2028e\u2029f", L"|"), L"a|b|c|d|e|f");
    EXPECT_EQ(ConvertNewLines<wchar_t>(L"a\nb", L""), L"ab");
    EXPECT_EQ(ConvertNewLines<wchar_t>(L"", L"\n"), L"");
    EXPECT_EQ(ConvertNewLines<wchar_t>(nullptr, L"\n"), L"");
}

TEST(ConvertNewLines, Utf8FormKeepsCharactersAboveTheBasicPlane)
{
    // The wide replacement is itself written as UTF-8, here as three bytes.
    EXPECT_EQ(ConvertNewLinesUtf8("a\r\nb\nc", L"\u2028"), "a\xE2\x80\xA8" "b\xE2\x80\xA8" "c");
    EXPECT_EQ(ConvertNewLinesUtf8("\xF0\x9F\x98\x80\r", L"\n"), "\xF0\x9F\x98\x80\n");
}

TEST(ExpandUtf8, DecodesWellFormedSequencesAndNeverReadsPastTheEnd)
{
    EXPECT_EQ((ExpandUtf8<char32_t, char>(std::string("\xE2\x82\xAC"))), U"\u20AC");
    // A continuation byte with no lead byte stands for itself.
    EXPECT_EQ((ExpandUtf8<char32_t, char>(std::string("\xA9"))), U"\u00A9");
    // 0x41 cannot continue the sequence that 0xC3 begins, so both bytes are kept as single
    // characters.
    EXPECT_EQ((ExpandUtf8<char32_t, char>(std::string("\xC3\x41"))), (std::u32string{0xC3, 0x41}));
    // A sequence cut short by the end: its bytes stand for themselves.
    EXPECT_EQ((ExpandUtf8<char32_t, char>(std::string("a\xE2\x82"))), (std::u32string{'a', 0xE2, 0x82}));
    EXPECT_EQ((ExpandUtf8<char32_t, char>(std::string("\xF0"))), (std::u32string{0xF0}));
}
