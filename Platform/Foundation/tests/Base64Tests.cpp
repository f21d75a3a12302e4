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

TEST(Base64, LenientDecoderSkipsWhatIsNotAlphabetAndKeepsPartialGroups)
{
    using Bytes = std::vector<std::uint8_t>;
    const struct {
        std::string text;
        Bytes bytes;
    } cases[] = {
        {"", {}},
        {"Zg==", {'f'}},
        {"Zg", {'f'}},            // padding left off
        {"Zm8", {'f', 'o'}},
        {"Z", {}},                // one leftover digit gives nothing
        {"Zm9v\nYmFy\r\n", {'f', 'o', 'o', 'b', 'a', 'r'}},
        {" Zm 9v ", {'f', 'o', 'o'}},
        {"YQ==YQ==", {0x61, 0x06, 0x10}}, // padding in the middle does not stop decoding
        {"Zm\xC3\xA9" "9v", {'f', 'o', 'o'}}, // bytes above 127 are never digits
        {"Zm*9v@", {'f', 'o', 'o'}},
        {"====", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64DecodeLenient(c.text), c.bytes) << c.text;
    // Whatever the encoder writes reads back, at every length of the last group.
    for (size_t length = 0; length < 8; ++length) {
        Bytes bytes(length);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = std::uint8_t(0xF0 + 37 * i);
        EXPECT_EQ(Base64DecodeLenient(Base64Encode(bytes)), bytes) << length;
    }
}

TEST(Base64, LenientDecoderReadsEncodedTextWithJunkAnywhere)
{
    // Junk splits groups at every offset, so both the whole-group step and the byte
    // path meet every alignment.
    std::uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const std::string junk = "\n\r =.\x80\xFF-_";
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> bytes(next() % 40);
        for (auto& b : bytes)
            b = std::uint8_t(next());
        std::string text = Base64Encode(bytes);
        for (unsigned k = next() % 6; k > 0; --k)
            text.insert(next() % (text.size() + 1), 1, junk[next() % junk.size()]);
        ASSERT_EQ(Base64DecodeLenient(text), bytes) << text;
    }
}
