/*
 * Runs MT19937 one word at a time: SetSeed fills the state, NextRaw renews one word and tempers a
 * copy of it, and GetRandomNumber scales that output into the range.
 */
#include "Maths/RandomNumberInIntegerRange.h"

namespace QorSoftware::Maths {

CRandomNumberInIntegerRange::CRandomNumberInIntegerRange(uint32_t seed, int minimum, int maximum)
    : m_minimum(minimum), m_maximum(maximum)
{
    SetSeed(seed);
}

void CRandomNumberInIntegerRange::SetSeed(uint32_t seed)
{
    m_state[0] = seed;
    for (uint32_t i = 1; i < 624; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    m_index = 0;
}

uint32_t CRandomNumberInIntegerRange::NextRaw()
{
    const size_t j = (m_index + 1) % 624;
    const uint32_t y = (m_state[m_index] & 0x80000000u) | (m_state[j] & 0x7fffffffu);
    // Renewed in place and in order, because later words build on ones already renewed.
    m_state[m_index] = m_state[(m_index + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    uint32_t z = m_state[m_index];
    m_index = j;
    z ^= z >> 11;
    z ^= (z << 7) & 0x9d2c5680u;
    z ^= (z << 15) & 0xefc60000u;
    z ^= z >> 18;
    return z;
}

int CRandomNumberInIntegerRange::GetRandomNumber()
{
    const uint32_t z = NextRaw();
    const int32_t d = int32_t(uint32_t(m_maximum) - uint32_t(m_minimum));
    // For 1 to 6, d is 5: z = 2147483648 scales to 3.0 and gives 4, and the largest z stays just
    // below 6.0 and gives 6.
    const double scaled = (double(d) + 1.0) * double(z) * (1.0 / 4294967296.0);
    const int32_t offset = int32_t(scaled); // |scaled| < 2^32 * 2^-32 * 2^31: always in range
    return int32_t(uint32_t(m_minimum) + uint32_t(offset));
}

} // namespace QorSoftware::Maths
