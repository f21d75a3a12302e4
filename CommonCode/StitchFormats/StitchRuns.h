#pragma once
// Records walked a fixed number at a time, which the compiler turns into vector code:
// the writers' path for the runs of ordinary stitches that make up most of a design.
#include "StitchFormats/Stitches.h"

#include <cstdint>

namespace QorSoftware::StitchFormats {

inline constexpr int kStitchRun = 16;

// Whether the run's records are all of the type.
inline bool RunAllOfType(const std::uint8_t* types, std::uint8_t type)
{
    unsigned other = 0;
    for (int j = 0; j < kStitchRun; ++j)
        other |= static_cast<unsigned>(types[j] != type);
    return other == 0;
}

// The run's moves as x, y byte pairs from p on; returns where they end.
inline std::uint8_t* PutRunPairs(std::uint8_t* p, const std::int8_t* dxs, const std::int8_t* dys)
{
    for (int j = 0; j < kStitchRun; ++j) {
        p[2 * j] = static_cast<std::uint8_t>(dxs[j]);
        p[2 * j + 1] = static_cast<std::uint8_t>(dys[j]);
    }
    return p + 2 * kStitchRun;
}

} // namespace QorSoftware::StitchFormats
