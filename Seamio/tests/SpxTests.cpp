// The SPx text records.
#include <gtest/gtest.h>

#include <vector>

#include "MemoryFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_UnicodeText.h"

using Bytes = std::vector<unsigned char>;

TEST(UnicodeText, WritesByteCountThenBigEndianUnits)
{
    struct Case {
        const char* text;
        Bytes bytes;
    } cases[] = {{"", {0, 0}}, {"SPx", {0, 6, 0, 0x53, 0, 0x50, 0, 0x78}}, {"\xE9", {0, 2, 0, 0xE9}}};
    for (const Case& c : cases) {
        SDF_UnicodeText text;
        text = c.text;
        MemoryFile file;
        ASSERT_TRUE(text.Serialize(&file));
        EXPECT_EQ(file.bytes(), c.bytes) << c.text;
        file.Seek(0, 1);
        SDF_UnicodeText back;
        ASSERT_TRUE(back.DeSerialize(&file));
        EXPECT_TRUE(back == text);
        OMString narrow;
        back.GetText(narrow);
        EXPECT_EQ(narrow, OMString(c.text));
    }
}

TEST(UnicodeText, LengthLimitAndLetters)
{
    SDF_UnicodeText text;
    for (int i = 0; i < 32767; ++i) text += static_cast<std::uint16_t>('a');
    MemoryFile file;
    ASSERT_TRUE(text.Serialize(&file));
    EXPECT_EQ(file.bytes()[0], 0xFF);
    EXPECT_EQ(file.bytes()[1], 0xFE);
    text += static_cast<std::uint16_t>('a');
    MemoryFile refused;
    EXPECT_FALSE(text.Serialize(&refused));
    EXPECT_TRUE(refused.bytes().empty());
    EXPECT_EQ(text.GetLetter(text.GetLength()), 0);
    EXPECT_EQ(text.GetLetter(0), 'a');
    EXPECT_FALSE(text.Serialize(nullptr));
}

TEST(UnicodeText, ReadingRefusesBadCountsAndKeepsTheOldText)
{
    struct Case {
        Bytes bytes;
        bool ok;
        int length;
    } cases[] = {
        {{0, 4, 0, 0x41, 0, 0}, true, 1},  // a stored 0 is dropped
        {{0, 3, 0, 0x41, 0, 0}, false, 2}, // odd count
        {{0, 6, 0, 0x41, 0, 0}, false, 2}, // beyond the end
        {{0xFF, 0xFE}, false, 2},          // oversized against the file
        {{0}, false, 2},                   // truncated count
        {{}, false, 2},
    };
    for (const Case& c : cases) {
        SDF_UnicodeText text;
        text = "ok";
        MemoryFile file(c.bytes);
        EXPECT_EQ(text.DeSerialize(&file), c.ok);
        EXPECT_EQ(text.GetLength(), c.length);
    }
}

TEST(AsciiText, WithAndWithoutCount)
{
    SDF_AsciiText code;
    code = OMString("%spx%");
    MemoryFile file;
    ASSERT_TRUE(code.Serialize(&file, 0));
    EXPECT_EQ(file.bytes(), (Bytes{0x25, 0x73, 0x70, 0x78, 0x25}));
    file.Seek(0, 1);
    SDF_AsciiText back;
    ASSERT_TRUE(back.Deserialize(&file, 5));
    EXPECT_STREQ(back.c_str(), "%spx%");

    MemoryFile counted;
    ASSERT_TRUE(code.Serialize(&counted, 1));
    EXPECT_EQ(counted.bytes().size(), 7u);
    counted.Seek(0, 1);
    ASSERT_TRUE(back.Deserialize(&counted));
    EXPECT_STREQ(back.c_str(), "%spx%");

    MemoryFile shortFile({'a', 0, 'b'});
    ASSERT_TRUE(back.Deserialize(&shortFile, 10)); // keeps what the file had, zeros dropped
    EXPECT_STREQ(back.c_str(), "ab");
    EXPECT_FALSE(back.Deserialize(nullptr, 1));
}
