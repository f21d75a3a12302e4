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
        std::string out = "x";
        AppendUtf8(c.cp, out);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << c.cp;
    }
}

TEST(TextConversions, Utf16ToUtf8JoinsPairsAndDropsLoneSurrogates)
{
    EXPECT_EQ(Utf16ToUtf8(std::wstring{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::wstring{L'a', 0xDC00, L'b', 0xD800}), "ab");
    // A text of one element passes unchanged, surrogate or not.
    EXPECT_EQ(Utf16ToUtf8(std::wstring{0xD800}), "\xED\xA0\x80");
    EXPECT_EQ(Utf16ToUtf8(L""), "");
}

TEST(TextConversions, ExpandUtf8DecodesWithoutCheckingContinuations)
{
    EXPECT_EQ(ExpandUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::wstring{L'A', 0xE9, 0x20AC, 0x1F600}));
    // A three-byte surrogate yields its 16-bit value; stray bytes stand for themselves.
    EXPECT_EQ(ExpandUtf8("\xED\xA0\x80"), std::wstring{0xD800});
    EXPECT_EQ(ExpandUtf8("\x80\xFF"), (std::wstring{0x80, 0xFF}));
    // A sequence cut short by the end of the text does not read past it: its bytes
    // stand for themselves.
    EXPECT_EQ(ExpandUtf8("\xE2\x82"), (std::wstring{0xE2, 0x82}));
    EXPECT_EQ(ExpandUtf8("\xE9" "A"), (std::wstring{0xE9, 0x41}));
    EXPECT_EQ(ExpandUtf8(""), L"");
}

TEST(TextConversions, MakeWStringTreatsNilAsEmpty)
{
    EXPECT_EQ(makeWString(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(makeWString(std::string("\xC3\xA9t\xC3\xA9")), (std::wstring{0xE9, L't', 0xE9}));
}

TEST(TextConversions, FindAndReplaceNeverSearchesInsertedText)
{
    std::wstring text = L"aaaa";
    EXPECT_EQ(findAndReplace(text, L"a", L"aa"), 4);
    EXPECT_EQ(text, L"aaaaaaaa");

    text = L"/////";
    EXPECT_EQ(findAndReplace(text, L"//", L"/"), 2);
    EXPECT_EQ(text, L"///");

    text = L"abc";
    EXPECT_EQ(findAndReplace(text, L"", L"x"), 0);
    EXPECT_EQ(text, L"abc");
}
