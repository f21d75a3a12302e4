#pragma once
// The pre-thinning rule on 3x3 windows: bit k of a window code is set when pixel k
// (row by row from the top left, the centre bit 4) has the subject colour; a code found
// in the table is replaced by a fuller one, which thickens thin lines or opens gaps.
#include <cstdint>

namespace BaseMathFns {

class CSkeletonLookupValues {
public:
    enum LookupType : int { PreThin = 0 };
    // Highest index of the pre-thinning table (502 entries).
    static constexpr int m_nPreThinMax = 501;
    static constexpr uint16_t kAllWindowBits = 0x1FF;
    static constexpr int16_t kNoEntry = -1;
    static const int16_t m_PreThinLookups[m_nPreThinMax + 1];

    const int16_t* table = nullptr;
    int maxIndex = 0;

    explicit CSkeletonLookupValues(LookupType type);
    virtual ~CSkeletonLookupValues() = default;

    // With `inverted` the code and the replacement are taken with all nine bits flipped.
    bool GetLookup(uint16_t code, uint16_t& replacement, bool inverted) const;
};

} // namespace BaseMathFns
