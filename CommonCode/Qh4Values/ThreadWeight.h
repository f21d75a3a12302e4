#pragma once
// The stored form of a thread weight: an index into the nine weights the suite knows.
#include <cstdint>

namespace QorSoftware::Qh4 {

inline constexpr std::uint8_t kThreadWeights[9] = {12, 18, 25, 30, 35, 40, 50, 60, 80};
inline constexpr std::uint8_t kDefaultThreadWeight = 40;

// The first index whose weight is at least w; 8 for anything heavier than 60.
constexpr std::uint32_t ThreadWeightIndex(std::uint8_t w)
{
    for (std::uint32_t i = 0; i < 8; ++i)
        if (w <= kThreadWeights[i])
            return i;
    return 8;
}

// An index outside the table (negative included) reads as the default weight.
constexpr std::uint8_t ThreadWeightFromIndex(std::int64_t index)
{
    return index >= 0 && index <= 8 ? kThreadWeights[index] : kDefaultThreadWeight;
}

} // namespace QorSoftware::Qh4
