#include "Platform/Foundation/Base64.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

TEST(Base64, EncodesWithPaddingAndNoLineBreaks)
{
    EXPECT_EQ(Base64Encode({}), "");
    EXPECT_EQ(Base64Encode({'f'}), "Zg==");
    EXPECT_EQ(Base64Encode({'f', 'o'}), "Zm8=");
    EXPECT_EQ(Base64Encode({'f', 'o', 'o'}), "Zm9v");
    const std::vector<std::uint8_t> big(300, 0xFF);
    const std::string text = Base64Encode(big);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.size(), 400u);
    EXPECT_EQ(Base64Decode(text), big);
}

TEST(Base64, RejectsMalformedText)
{
    EXPECT_EQ(Base64Decode("Zm9v"), (std::vector<std::uint8_t>{'f', 'o', 'o'}));
    EXPECT_EQ(Base64Decode("Zg=="), (std::vector<std::uint8_t>{'f'}));
    EXPECT_EQ(Base64Decode(""), std::vector<std::uint8_t>{});
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9", "Zg==Zg==", "Zm9*", "====", "\xFF\xFF\xFF\xFF"})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

TEST(Base64, DecodesWhatTheEncoderWrites)
{
    // Every byte value at every position of the last, partial group.
    for (size_t length = 0; length < 8; ++length)
        for (int b = 0; b < 256; ++b) {
            std::vector<std::uint8_t> bytes(length, std::uint8_t(b));
            for (size_t i = 0; i < length; ++i)
                bytes[i] = std::uint8_t(b + 37 * i);
            ASSERT_EQ(Base64Decode(Base64Encode(bytes)), bytes) << length << " " << b;
        }
}
