/*
 * Checks the helpers that pack integers high byte first, text into fields of limited size, bits
 * under a mask and booleans as words. The pack and unpack calls return the place just behind what
 * they handled. The first test reuses one buffer: the four bytes packed by the 32-bit call are the
 * ones the unpack calls read, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Seamio/Services/BitPacking.h"

TEST(BitPacking, BigEndianIntegers)
{
    unsigned char buffer[8] = {};
    EXPECT_EQ(varpackUINT16(buffer, 0x1234), buffer + 2);
    EXPECT_EQ(buffer[0], 0x12);
    EXPECT_EQ(buffer[1], 0x34);
    EXPECT_EQ(varpackUINT24(buffer, 0x123456), buffer + 3);
    EXPECT_EQ(std::memcmp(buffer, "\x12\x34\x56", 3), 0);
    // 16777217 is 0x1000001; only the low 24 bits are written, so the top 1 is lost.
    varpackUINT24(buffer, 16777217);
    EXPECT_EQ(std::memcmp(buffer, "\x00\x00\x01", 3), 0);
    EXPECT_EQ(varpackUINT32(buffer, 16909060), buffer + 4);
    EXPECT_EQ(std::memcmp(buffer, "\x01\x02\x03\x04", 4), 0);
    unsigned int v32 = 0;
    EXPECT_EQ(varunpackUINT32(buffer, &v32), buffer + 4);
    EXPECT_EQ(v32, 16909060u);
    // Starts with all bits set, so a top byte left over from before would show.
    unsigned int v24 = 0xFFFFFFFF;
    varunpackUINT24(buffer, &v24);
    EXPECT_EQ(v24, 0x010203u);
    unsigned short v16 = 0;
    varunpackUINT16(buffer + 2, &v16);
    EXPECT_EQ(v16, 0x0304);
    unsigned char v8 = 0;
    EXPECT_EQ(varunpackUINT8(buffer + 3, &v8), buffer + 4);
    EXPECT_EQ(v8, 4);
    EXPECT_EQ(varpackUINT8(buffer, 9), buffer + 1);
}

TEST(BitPacking, UnicodeFieldsStopAtTheirSize)
{
    const unsigned short ab[] = {0x41, 0x42, 0};
    const unsigned short abcd[] = {0x41, 0x42, 0x43, 0x44, 0};
    // The size is in bytes and includes the closing zero: 6 bytes hold two of the four characters,
    // 2 bytes only the zero.
    struct Case {
        const unsigned short* text;
        int size;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {ab, 8, {0x00, 0x41, 0x00, 0x42, 0x00, 0x00}},
        {abcd, 6, {0x00, 0x41, 0x00, 0x42, 0x00, 0x00}},
        {abcd, 2, {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        unsigned char field[16];
        std::memset(field, 0xEE, sizeof field);
        unsigned char* end = varpackUnicode(field, c.text, c.size);
        ASSERT_EQ(end - field, static_cast<long>(c.bytes.size())) << c.size;
        EXPECT_EQ(std::vector<unsigned char>(field, end), c.bytes);
        EXPECT_EQ(field[c.bytes.size()], 0xEE); // the rest of the field is left alone
    }
    unsigned char untouched = 0x77;
    // With no room at all not even the closing zero is written.
    EXPECT_EQ(varpackUnicode(&untouched, ab, 0), &untouched);
    EXPECT_EQ(untouched, 0x77);

    unsigned char field[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x00, 0x12, 0x34};
    unsigned short text[4] = {9, 9, 9, 9};
    // Reading stops behind the closing zero at byte 6 of 8, and the last element of the text is
    // set to 0 instead of keeping its 9.
    EXPECT_EQ(varunpackUnicode(field, text, 8), field + 6);
    EXPECT_EQ(text[0], 0x41);
    EXPECT_EQ(text[1], 0x42);
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(text[3], 0);
}

TEST(BitPacking, MasksAndBooleans)
{
    EXPECT_TRUE(checkIfBitSet(0x0F, 0x03));
    // 0x0D has only one of the two bits; all bits of the mask must be set.
    EXPECT_FALSE(checkIfBitSet(0x0D, 0x03));
    EXPECT_TRUE(checkIfBitSet(0x00, 0x00));
    EXPECT_EQ(clearBit(0xFF, 0x81), 0x7E);
    EXPECT_EQ(toggleBit(0x0F, 0xFF), 0xF0);
    EXPECT_EQ(setBit(0x10, 0x01), 0x11);

    EXPECT_STREQ(boolToString(-1), "TRUE");
    EXPECT_STREQ(boolToString(0), "FALSE");
    struct Case {
        const char* text;
        int result;
        int value;
    } cases[] = {{"TRUE", 1, 1}, {"FALSE", 1, 0}, {"true", 1, 1}, {"false", 1, 0}, {"True", 0, 42}, {"", 0, 42}};
    for (const Case& c : cases) {
        std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        // 42 shows that a refused text, such as the mixed-case "True", leaves the value as it was.
        int value = 42;
        EXPECT_EQ(stringToBool(text.data(), value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int value = 42;
    EXPECT_EQ(stringToBool(nullptr, value), 0);
    EXPECT_EQ(value, 42);
}
