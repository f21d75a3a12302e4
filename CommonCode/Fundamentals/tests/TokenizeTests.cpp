/*
 * Pins down how Tokenize splits narrow and wide text. Each character of the delimiter string
 * separates on its own, and the flag decides whether empty pieces are kept. Narrow cases are
 * checked one by one, wide ones run through a table.
 */
#include "Fundamentals/Tokenize.h"

#include <gtest/gtest.h>

using QorSoftware::Tokenize;
using Strings = std::vector<std::string>;

TEST(Tokenize, KeepOrDropEmptyPieces)
{
    EXPECT_EQ(Tokenize("a;;b;", ";", true), (Strings{"a", "", "b", ""}));
    EXPECT_EQ(Tokenize("a;;b;", ";", false), (Strings{"a", "b"}));
    // For text that is not empty, n delimiters give n + 1 kept pieces, so one gives two. Empty
    // text gives no piece at all.
    EXPECT_EQ(Tokenize(";", ";", true), (Strings{"", ""}));
    EXPECT_EQ(Tokenize("", ";", true), Strings{});
    EXPECT_EQ(Tokenize("a b,c", ", ", false), (Strings{"a", "b", "c"}));
    EXPECT_EQ(Tokenize(" x ", ";", false), Strings{" x "}); // never trimmed
    EXPECT_EQ(Tokenize("abc", "", true), Strings{"abc"});
}

TEST(Tokenize, WideTextAsScriptsAndHeadersAreSplit)
{
    using Wide = std::vector<std::wstring>;
    struct Case {
        std::wstring text, delimiters;
        bool keepEmpty;
        Wide pieces;
    };
    const Case cases[] = {
        {L"a,,b,", L",", true, {L"a", L"", L"b", L""}},
        {L"a,,b,", L",", false, {L"a", L"b"}},
        {L"a,", L",", true, {L"a", L""}},
        {L"a,", L",", false, {L"a"}},
        {L"", L",", true, {}},
        {L"", L",", false, {}},
        {L",,", L",", true, {L"", L"", L""}},
        {L",,", L",", false, {}},
        {L"[F_Classic01,Classic1,1]", L"[]\n", false, {L"F_Classic01,Classic1,1"}},
        {L"SpacingChar(1, down, 0, 100)", L"(,)", false, {L"SpacingChar", L"1", L" down", L" 0", L" 100"}},
        {L"\U0001F600|\u00e9", L"|", false, {L"\U0001F600", L"\u00e9"}},
    };
    // The message narrows each wide character to a char, so it is only readable for plain ASCII
    // text.
    for (const Case& c : cases)
        EXPECT_EQ(Tokenize(c.text, c.delimiters, c.keepEmpty), c.pieces) << std::string(c.text.begin(), c.text.end());
}
