/*
 * Checks the text forms of identifiers against fixed bytes, then the version bits and uniqueness
 * of generated ones. The plain hex form reverses the byte order within the first three groups (4,
 * 2 and 2 bytes), while the dashed form keeps the bytes in order.
 */
#include "Fundamentals/Uuid.h"

#include <gtest/gtest.h>

#include <set>

using namespace QorSoftware;

TEST(Uuid, TextFormsOfKnownBytes)
{
    UUID bytes{};
    // Each byte holds its own index, so the text shows where every byte went.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(UuidAsHexString(bytes.data()), "030201000504070608090a0b0c0d0e0f");
    EXPECT_EQ(UuidAsHexStringW(bytes.data()), L"030201000504070608090a0b0c0d0e0f");
    EXPECT_EQ(UuidAsHexString2(bytes), "00010203-0405-0607-0809-0a0b0c0d0e0f");
    bytes.fill(0xAB);
    EXPECT_EQ(UuidAsHexString2(bytes), "abababab-abab-abab-abab-abababababab");
}

TEST(Uuid, EveryGeneratorMakesDistinctVersion4Identifiers)
{
    // One set serves all four method values, so the 800 identifiers must differ across methods
    // too.
    std::set<UUID> seen;
    for (int method : {0, 1, 2, -7}) {
        for (int i = 0; i < 200; ++i) {
            const UUID u = MakeUuidByMethod(static_cast<EUUIDMethod>(method));
            EXPECT_EQ(u[6] >> 4, 4);
            EXPECT_EQ(u[8] >> 6, 2); // high digit 8, 9, a or b
            EXPECT_TRUE(seen.insert(u).second);
        }
    }
    EXPECT_EQ(UuidAsHexString(EUUIDMethodPlatform).size(), 32u);
    EXPECT_EQ(UuidAsHexStringW(static_cast<EUUIDMethod>(0)).size(), 32u);
    EXPECT_EQ(UuidAsHexString2(MakeUuid()).size(), 36u);
}
