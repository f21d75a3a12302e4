#pragma once
// x mod d for 32-bit unsigned x and a divisor fixed in advance, by two multiplications
// in place of a division (exact for every x and every d >= 1): for hot loops that take
// many remainders by the same few divisors.
#include <cstdint>

namespace QorSoftware::Maths {

class CFastModulo {
public:
    CFastModulo() = default;
    explicit CFastModulo(uint32_t divisor) : m_divisor(divisor), m_inverse(~uint64_t(0) / divisor + 1) {}

    uint32_t operator()(uint32_t x) const
    {
        const uint64_t fraction = m_inverse * x;
        return uint32_t((static_cast<unsigned __int128>(fraction) * m_divisor) >> 64);
    }
    uint32_t Divisor() const { return m_divisor; }

private:
    uint32_t m_divisor = 1;
    uint64_t m_inverse = 0; // 2^64 / d rounded up, modulo 2^64
};

} // namespace QorSoftware::Maths
