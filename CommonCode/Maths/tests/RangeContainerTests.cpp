/*
 * Checks containers of inclusive integer ranges: adding values one by one, and the difference of
 * two containers. RangeInFirstNotSecondPlain serves as the reference for RangeInFirstNotSecond,
 * first on a table that includes malformed input and then on random containers.
 */
#include "Maths/RangeContainer.h"

#include <gtest/gtest.h>

#include <random>

namespace QorSoftware::Maths {
namespace {

using Ranges = RangeContainer<int32_t>;

TEST(RangeContainer, AddingAscendingIntegersJoinsRuns)
{
    Ranges c;
    // The repeated 7 changes nothing, and 9 starts a new range because 8 is missing.
    for (int32_t v : {5, 6, 7, 7, 9})
        AddToRangeContainer(c, v);
    EXPECT_EQ(c, (Ranges{{5, 7}, {9, 9}}));
}

TEST(RangeContainer, DifferenceTable)
{
    struct Case {
        Ranges a, b, expected;
    };
    // In the last case 3 to 12 cuts the end of the first range and the start of the second; 15 and
    // 19 to 30 then leave 13 to 14 and 16 to 18.
    const Case cases[] = {
        {{}, {}, {}},
        {{{0, 9}}, {}, {{0, 9}}},
        {{}, {{0, 9}}, {}},
        {{{0, 9}}, {{3, 4}}, {{0, 2}, {5, 9}}},
        {{{0, 9}}, {{0, 9}}, {}},
        {{{0, 3}, {4, 6}}, {}, {{0, 6}}},      // adjacent ranges join
        {{{0, 9}}, {{5, 2}}, {}},              // b not well formed
        {{{4, 9}, {2, 3}}, {}, {}},            // a not in order
        {{{0, 4}, {10, 20}}, {{3, 12}, {15, 15}, {19, 30}}, {{0, 2}, {13, 14}, {16, 18}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RangeInFirstNotSecond(c.a, c.b), c.expected);
        EXPECT_EQ(RangeInFirstNotSecondPlain(c.a, c.b), c.expected);
    }
}

// The range-at-a-time difference against the integer scan over random containers.
TEST(RangeContainer, DifferenceMatchesTheIntegerScan)
{
    std::mt19937 random(5);
    // Ranges come out ascending and without overlap, since at moves past high, but they may be
    // adjacent when both random gaps are 0.
    const auto make = [&random] {
        Ranges c;
        int32_t at = int32_t(random() % 5);
        for (int n = int(random() % 6); n > 0; --n) {
            const int32_t low = at + int32_t(random() % 4), high = low + int32_t(random() % 6);
            c.push_back({low, high});
            at = high + 1 + int32_t(random() % 3);
        }
        return c;
    };
    for (int k = 0; k < 2000; ++k) {
        const Ranges a = make(), b = make();
        ASSERT_EQ(RangeInFirstNotSecond(a, b), RangeInFirstNotSecondPlain(a, b)) << k;
    }
}

} // namespace
} // namespace QorSoftware::Maths
