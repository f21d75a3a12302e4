/*
 * Checks how a colour record is built from a colour, a weight, a material and three texts,
 * comparing it byte by byte with a record put together by hand. The ready-made blue thread is
 * checked for its colour and texts and for the default weight.
 */
#include "StitchList/ColourDataEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using QorSoftware::ColourData;
using QorSoftware::ColourDataEx;

namespace {

// Takes all N bytes, so the comparison also covers the zeros after the text, where a C string
// comparison would stop.
template <std::size_t N> std::string FieldOf(const char (&field)[N]) { return std::string(field, N); }

TEST(ColourDataEx, ValueConstructorSetsItsFieldsAndZeroesEveryOtherByte)
{
    const std::string forty(40, 'm');
    struct Case {
        const char* what;
        std::string first, second, third;
        std::string manufacturer, code, name; // the fields' texts before their zero fill
    };
    // One byte of each field is kept for the terminating zero: 40 bytes hold 39 characters and 14
    // hold 13 of the sixteen given.
    const Case cases[] = {
        {"empty texts", "", "", "", "", "", ""},
        {"a 40-byte text", forty, "1234567890ABCDEF", "n", forty.substr(0, 39), "1234567890ABC", "n"},
        {"ordinary", "Rayon 40", "2527", "Soldier Blue", "Rayon 40", "2527", "Soldier Blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ColourDataEx data(255, 0, 128, 5, 8, c.first, c.second, c.third);
        EXPECT_EQ(data.colourCount, 1u);
        // Red is the lowest byte: 255 | 0 << 8 | 128 << 16 is 0x008000FF.
        EXPECT_EQ(data.colours[0], 0x008000FFu);
        EXPECT_EQ(data.materialType, 8u);
        EXPECT_EQ(data.weightIndex, 5u);
        EXPECT_EQ(data.lengths[0], 1u);
        EXPECT_EQ(FieldOf(data.manufacturer), c.manufacturer + std::string(40 - c.manufacturer.size(), '\0'));
        EXPECT_EQ(FieldOf(data.code), c.code + std::string(14 - c.code.size(), '\0'));
        EXPECT_EQ(FieldOf(data.name), c.name + std::string(30 - c.name.size(), '\0'));

        // Every byte outside those fields, padding included, is 0.
        ColourData expected;
        // Clearing the raw storage also zeroes the padding, which memcmp compares along with the
        // members.
        std::memset(static_cast<void*>(&expected), 0, sizeof expected);
        expected.colourCount = 1;
        expected.colours[0] = 0x008000FF;
        expected.materialType = 8;
        expected.weightIndex = 5;
        expected.lengths[0] = 1;
        std::memcpy(expected.manufacturer, data.manufacturer, sizeof expected.manufacturer);
        std::memcpy(expected.code, data.code, sizeof expected.code);
        std::memcpy(expected.name, data.name, sizeof expected.name);
        EXPECT_EQ(std::memcmp(&expected, static_cast<const ColourData*>(&data), sizeof expected), 0);
    }
    const auto blue = ColourDataEx::MakeSoldierBlue();
    EXPECT_EQ(blue.colours[0], 0x00B14300u);
    EXPECT_STREQ(blue.manufacturer, "Robison-Anton Rayon 40");
    EXPECT_STREQ(blue.code, "2527");
    EXPECT_STREQ(blue.name, "Soldier Blue");
    EXPECT_EQ(blue.weightIndex, ColourData().weightIndex);
}

} // namespace
