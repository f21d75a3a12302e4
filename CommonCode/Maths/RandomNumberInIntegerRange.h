#pragma once
// Reproducible random integers in a closed range: MT19937 with a fixed mapping into the
// range, the same sequence for the same seed on every machine.
#include <cstddef>
#include <cstdint>

namespace QorSoftware::Maths {

class CRandomNumberInIntegerRange {
public:
    CRandomNumberInIntegerRange(uint32_t seed, int minimum, int maximum);

    // Restarts the sequence; the range is kept.
    void SetSeed(uint32_t seed);
    // A value in [minimum, maximum]; one draw.
    int GetRandomNumber();
    // The next tempered 32-bit output of the generator.
    uint32_t NextRaw();

private:
    uint32_t m_state[624];
    size_t m_index = 0;
    int m_minimum;
    int m_maximum;
};

} // namespace QorSoftware::Maths
