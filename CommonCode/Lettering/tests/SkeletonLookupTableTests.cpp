/*
 * Checks the table of nine-bit pixel windows used before thinning, and the lookup on top of it,
 * which in inverted mode complements the code and flips the result back.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonLookupTable.h"

#include <gtest/gtest.h>

namespace BaseMathFns {
namespace {

TEST(SkeletonLookup, EveryEntryOnlyAddsSubjectPixels)
{
    int entries = 0;
    for (int i = 0; i <= CSkeletonLookupValues::m_nPreThinMax; ++i) {
        const int entry = CSkeletonLookupValues::m_PreThinLookups[i];
        if (entry == CSkeletonLookupValues::kNoEntry)
            continue;
        ++entries;
        // A replacement keeps the bits of its index and, by the next check, adds at least one.
        EXPECT_EQ(entry & i, i) << i;
        EXPECT_NE(entry, i) << i;
        EXPECT_LE(entry, int(CSkeletonLookupValues::kAllWindowBits)) << i;
    }
    EXPECT_EQ(entries, 160);
}

TEST(SkeletonLookup, LookupsPlainInvertedAndOutOfRange)
{
    const CSkeletonLookupValues values(CSkeletonLookupValues::PreThin);
    struct Case {
        uint16_t code;
        bool inverted;
        bool found;
        uint16_t replacement;
    };
    // 10 is bits 1 and 3, and 26 adds bit 4. Inverted, 501 becomes 10, finds 26 and returns 26 ^
    // 511 = 485.
    const Case cases[] = {
        {10, false, true, 26},
        {501, false, true, 509},
        {0, false, false, 7777},            // nothing in thicken mode
        {511, false, false, 7777},          // beyond the table
        {502, false, false, 7777},
        {0, true, false, 7777},             // index 511
        {10 ^ 0x1FF, true, true, 26 ^ 0x1FF}, // found under inversion, flipped back
    };
    for (const Case& c : cases) {
        // A failed lookup must leave this value alone.
        uint16_t r = 7777;
        EXPECT_EQ(values.GetLookup(c.code, r, c.inverted), c.found) << c.code;
        EXPECT_EQ(r, c.replacement) << c.code;
    }
    const CSkeletonLookupValues empty(static_cast<CSkeletonLookupValues::LookupType>(1));
    uint16_t r = 7777;
    EXPECT_FALSE(empty.GetLookup(10, r, false));
    EXPECT_EQ(r, 7777);
}

} // namespace
} // namespace BaseMathFns
