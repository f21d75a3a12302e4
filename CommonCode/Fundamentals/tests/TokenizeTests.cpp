#include "Fundamentals/Tokenize.h"

#include <gtest/gtest.h>

using QorSoftware::Tokenize;
using Strings = std::vector<std::string>;

TEST(Tokenize, KeepOrDropEmptyPieces)
{
    EXPECT_EQ(Tokenize("a;;b;", ";", true), (Strings{"a", "", "b", ""}));
    EXPECT_EQ(Tokenize("a;;b;", ";", false), (Strings{"a", "b"}));
    EXPECT_EQ(Tokenize(";", ";", true), (Strings{"", ""}));
    EXPECT_EQ(Tokenize("", ";", true), Strings{});
    EXPECT_EQ(Tokenize("a b,c", ", ", false), (Strings{"a", "b", "c"}));
    EXPECT_EQ(Tokenize(" x ", ";", false), Strings{" x "}); // never trimmed
    EXPECT_EQ(Tokenize("abc", "", true), Strings{"abc"});
}
