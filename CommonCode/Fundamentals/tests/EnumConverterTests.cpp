// Enumeration texts from a static table.
#include "Fundamentals/EnumConverter.h"

#include <gtest/gtest.h>

#include <string>

using QorSoftware::EnumConverter;

// The table repeats both a value and a text: Red has two texts, and "green" belongs to Green and
// Blue. Each direction of lookup has to settle on the earlier pair.
TEST(EnumConverter, FirstPairWinsAndUnknownsGiveTheDefaults)
{
    enum class Colour { Red, Green, Blue, Other };
    const EnumConverter<Colour> c({{Colour::Red, "red"}, {Colour::Green, "green"}, {Colour::Red, "crimson"},
                                   {Colour::Blue, "green"}},
                                  Colour::Other, "???");
    EXPECT_EQ(std::string(c.ToString(Colour::Red)), "red");
    EXPECT_EQ(std::string(c.ToString(Colour::Blue)), "green");
    // Other has no pair of its own, so the default text is returned.
    EXPECT_EQ(std::string(c.ToString(Colour::Other)), "???");
    EXPECT_EQ(c.FromString("green"), Colour::Green);
    EXPECT_EQ(c.FromString("crimson"), Colour::Red);
    EXPECT_EQ(c.FromString("teal"), Colour::Other);
    // A null text counts as unknown.
    EXPECT_EQ(c.FromString(nullptr), Colour::Other);
}
