/*
 * Checks that a modulo object built for one divisor gives the same remainder as the % operator, at
 * the edges of the 32-bit range and for random values.
 */
#include "Maths/FastModulo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using QorSoftware::Maths::CFastModulo;

TEST(FastModulo, AgreesWithTheRemainderOperator)
{
    const uint32_t edges[] = {0u, 1u, 2u, 3u, 7u, 1000u, 65535u, 65536u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu,
                              0xFFFFFFFFu};
    std::mt19937 random(17);
    // Zero serves only as a dividend, because x % 0 is undefined.
    for (uint32_t d : edges) {
        if (d == 0)
            continue;
        const CFastModulo mod(d);
        for (uint32_t x : edges)
            EXPECT_EQ(mod(x), x % d) << x << " mod " << d;
        for (int i = 0; i < 2000; ++i) {
            const uint32_t x = uint32_t(random());
            EXPECT_EQ(mod(x), x % d) << x << " mod " << d;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        // Adding 1 keeps the divisor between 1 and 100000.
        const uint32_t d = 1 + uint32_t(random() % 100000);
        const uint32_t x = uint32_t(random());
        EXPECT_EQ(CFastModulo(d)(x), x % d) << x << " mod " << d;
    }
}
