#pragma once
// Records and stitch words taken a fixed number at a time, in vector code or eight bytes
// at once: the writers' and readers' path for the runs of ordinary stitches that make up
// most of a design.
#include "StitchFormats/Stitches.h"

#include <bit>
#include <cstdint>
#include <cstring>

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
    // Through local copies: the output could alias the columns otherwise, which keeps
    // the compiler from vector code.
    std::uint8_t x[kStitchRun], y[kStitchRun], pairs[2 * kStitchRun];
    std::memcpy(x, dxs, sizeof x);
    std::memcpy(y, dys, sizeof y);
    for (int j = 0; j < kStitchRun; ++j) {
        pairs[2 * j] = x[j];
        pairs[2 * j + 1] = y[j];
    }
    std::memcpy(p, pairs, sizeof pairs);
    return p + 2 * kStitchRun;
}

// Whether no two-byte word of the run at p starts with one of the bytes: eight bytes at
// a time, a matching first byte made a zero byte and the second bytes masked off.
template <std::uint8_t... Bytes>
bool RunWordsStartWithNone(const std::uint8_t* p)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    constexpr std::uint64_t kSecondBytes =
        std::endian::native == std::endian::little ? 0xFF00FF00FF00FF00ull : 0x00FF00FF00FF00FFull;
    std::uint64_t zero = 0;
    for (int j = 0; j < 2 * kStitchRun; j += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + j, sizeof v);
        const auto hits = [v](std::uint8_t b) {
            const std::uint64_t t = (v ^ (kOnes * b)) | kSecondBytes;
            return (t - kOnes) & ~t & kHighs;
        };
        zero |= (hits(Bytes) | ...);
    }
    return zero == 0;
}

// The run's two-byte words at p as stitches.
inline void GetRunStitches(const std::uint8_t* p, CStitch* w)
{
    static_assert(sizeof(CStitch) == 3 && kStitchNormal == 0x80);
    if constexpr (std::endian::native == std::endian::little) {
        // Four words into four records (twelve bytes) at a time, the type bytes put in
        // between by shifts.
        auto* out = reinterpret_cast<std::uint8_t*>(w);
        for (int j = 0; j < kStitchRun / 4; ++j) {
            std::uint64_t v;
            std::memcpy(&v, p + 8 * j, sizeof v);
            const std::uint64_t first = 0x0080000080000080ull | ((v & 0xFFFFull) << 8) | ((v & 0xFFFF0000ull) << 16) |
                                        ((v & 0xFF00000000ull) << 24);
            const auto last = static_cast<std::uint32_t>(((v >> 40) & 0xFF) | 0x8000u | ((v >> 48) << 16));
            std::memcpy(out + 12 * j, &first, sizeof first);
            std::memcpy(out + 12 * j + 8, &last, sizeof last);
        }
    } else {
        for (int j = 0; j < kStitchRun; ++j)
            w[j] = CStitch{kStitchNormal, static_cast<std::int8_t>(p[2 * j]), static_cast<std::int8_t>(p[2 * j + 1])};
    }
}

} // namespace QorSoftware::StitchFormats
