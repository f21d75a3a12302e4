#pragma once
// Records and stitch words taken a fixed number at a time, in vector code or eight bytes
// at once: the writers' and readers' path for the runs of ordinary stitches that make up
// most of a design.
#include "Fundamentals/ByteReader.h"
#include "StitchFormats/Stitches.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "Fundamentals/Simd.h"

namespace QorSoftware::StitchFormats {

inline constexpr int kStitchRun = 16;

// A writer's records [0, count) into room made a block of records at a time (most bytes
// a record and extra more), in a buffer reserved once for about usual bytes a record:
// the room is cleared while it is in cache, and little of it in vain.
// write(i, stop, cursor) writes from record i to stop (or a little beyond) and gives
// where it got to; count or more ends the walk.
template <class Write>
void WriteRecordBlocks(ByteWriter& out, long count, size_t usual, size_t most, size_t extra, Write&& write)
{
    constexpr long kBlock = 4096;
    out.Bytes().reserve(out.Size() + usual * static_cast<size_t>(std::max(count, 0L)) + most * kBlock + extra);
    for (long i = 0; i < count;) {
        const long stop = std::min(count, i + kBlock);
        ByteCursor w = out.Room(most * static_cast<size_t>(stop - i) + extra);
        i = write(i, stop, w);
        out.Commit(w);
    }
}

// The records of a run read as 64-bit words: eight records fill three of them. The
// masks pick a field's bytes (0 type, 1 dx, 2 dy) out of word j % 3.
constexpr std::uint64_t RecordFieldMask(int word, int field)
{
    std::uint64_t m = 0;
    for (int b = 0; b < 8; ++b) {
        if ((8 * word + b) % 3 == field)
            m |= 0xFFull << (std::endian::native == std::endian::little ? 8 * b : 8 * (7 - b));
    }
    return m;
}

inline constexpr int kRunWords = 3 * kStitchRun / 8;

inline std::uint64_t RunWord(const CStitch* run, int j)
{
    std::uint64_t v;
    std::memcpy(&v, reinterpret_cast<const std::uint8_t*>(run) + 8 * j, sizeof v);
    return v;
}

// Nonzero where a byte of v is zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t v)
{
    return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
}

// Whether the run's records are all of the type.
inline bool RunAllOfType(const CStitch* run, std::uint8_t type)
{
    static_assert(sizeof(CStitch) == 3 && kStitchRun % 8 == 0);
    const std::uint64_t t = 0x0101010101010101ull * type;
    std::uint64_t other = 0;
    for (int j = 0; j < kRunWords; j += 3)
        other |= ((RunWord(run, j) ^ t) & RecordFieldMask(0, 0)) | ((RunWord(run, j + 1) ^ t) & RecordFieldMask(1, 0)) |
                 ((RunWord(run, j + 2) ^ t) & RecordFieldMask(2, 0));
    return other == 0;
}

// Whether a record of the run has the type.
inline bool RunHasType(const CStitch* run, std::uint8_t type)
{
    const std::uint64_t t = 0x0101010101010101ull * type;
    std::uint64_t hits = 0;
    for (int j = 0; j < kRunWords; j += 3)
        hits |= ZeroBytes((RunWord(run, j) ^ t) | ~RecordFieldMask(0, 0)) |
                ZeroBytes((RunWord(run, j + 1) ^ t) | ~RecordFieldMask(1, 0)) |
                ZeroBytes((RunWord(run, j + 2) ^ t) | ~RecordFieldMask(2, 0));
    return hits != 0;
}

// Whether a move of the run (dx or dy) lies in [low, low + 7] as a byte.
inline bool RunHasMoveIn(const CStitch* run, std::uint8_t low)
{
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Full, kHighs = 0x8080808080808080ull;
    const std::uint64_t add = 0x0101010101010101ull * static_cast<std::uint8_t>(256 - low);
    // Bytewise v - low, then the bytes below 8 made zero bytes.
    const auto near = [&](std::uint64_t v, std::uint64_t moves) {
        const std::uint64_t d = ((v & kLows) + (add & kLows)) ^ ((v ^ add) & kHighs);
        return ZeroBytes((d & 0xF8F8F8F8F8F8F8F8ull) | ~moves);
    };
    std::uint64_t hits = 0;
    for (int j = 0; j < kRunWords; j += 3)
        hits |= near(RunWord(run, j), ~RecordFieldMask(0, 0)) | near(RunWord(run, j + 1), ~RecordFieldMask(1, 0)) |
                near(RunWord(run, j + 2), ~RecordFieldMask(2, 0));
    return hits != 0;
}

// The first record of the type in [from, end), or end; runs without one passed over whole.
inline long FindType(const CStitch* records, long from, long end, std::uint8_t type)
{
    for (; from + kStitchRun <= end; from += kStitchRun) {
        if (RunHasType(records + from, type))
            break;
    }
    for (; from < end; ++from) {
        if (records[from].type == type)
            return from;
    }
    return end;
}

#if QOR_SSE2
// The run's three fields as sixteen bytes each: four rounds of byte interleaving undo
// the records' stride of three.
inline void SplitRun(const CStitch* run, __m128i& types, __m128i& dx, __m128i& dy)
{
    static_assert(sizeof(CStitch) == 3 && kStitchRun == 16);
    const auto* raw = reinterpret_cast<const __m128i*>(run);
    __m128i a = _mm_loadu_si128(raw), b = _mm_loadu_si128(raw + 1), c = _mm_loadu_si128(raw + 2);
    for (int round = 0; round < 4; ++round) {
        const __m128i na = _mm_unpacklo_epi8(a, _mm_unpackhi_epi64(b, b));
        const __m128i nb = _mm_unpacklo_epi8(_mm_unpackhi_epi64(a, a), c);
        const __m128i nc = _mm_unpacklo_epi8(b, _mm_unpackhi_epi64(c, c));
        a = na, b = nb, c = nc;
    }
    types = a, dx = b, dy = c;
}

// Sixteen-bit lane helpers for walking moves: running sums by shifted adds, the last
// lane in every lane, the signed bytes of a half as lanes, horizontal extremes.
inline __m128i LaneSums16(__m128i v)
{
    v = _mm_add_epi16(v, _mm_slli_si128(v, 2));
    v = _mm_add_epi16(v, _mm_slli_si128(v, 4));
    return _mm_add_epi16(v, _mm_slli_si128(v, 8));
}
inline __m128i LastLane16(__m128i v)
{
    const __m128i h = _mm_shufflehi_epi16(v, 0xFF);
    return _mm_unpackhi_epi64(h, h);
}
inline __m128i LowBytes16(__m128i bytes) { return _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8); }
inline __m128i HighBytes16(__m128i bytes) { return _mm_srai_epi16(_mm_unpackhi_epi8(bytes, bytes), 8); }
inline std::int16_t LowestLane16(__m128i v)
{
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::int16_t>(_mm_cvtsi128_si32(v));
}
inline std::int16_t HighestLane16(__m128i v)
{
    v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_max_epi16(v, _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::int16_t>(_mm_cvtsi128_si32(v));
}
#endif

// The n records' three fields into three columns, 16 records a step.
inline void SplitRecords(const CStitch* from, size_t n, std::uint8_t* types, std::uint8_t* dx, std::uint8_t* dy)
{
    size_t i = 0;
#if QOR_SSE2
    for (; Simd::VectorKernels() && i + kStitchRun <= n; i += kStitchRun) {
        __m128i t, x, y;
        SplitRun(from + i, t, x, y);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(types + i), t);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dx + i), x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dy + i), y);
    }
#endif
    for (; i < n; ++i) {
        types[i] = from[i].type;
        dx[i] = static_cast<std::uint8_t>(from[i].dx);
        dy[i] = static_cast<std::uint8_t>(from[i].dy);
    }
}

// Records 4j to 4j + 3 of the run as x, y byte pairs in one little-endian word, the
// type bytes shifted out.
inline std::uint64_t RunPairWord(const CStitch* run, int j)
{
    static_assert(std::endian::native == std::endian::little);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(run);
    std::uint64_t lo;
    std::uint32_t hi;
    std::memcpy(&lo, bytes + 12 * j, sizeof lo);
    std::memcpy(&hi, bytes + 12 * j + 8, sizeof hi);
    return ((lo >> 8) & 0xFFFFull) | (((lo >> 32) & 0xFFFFull) << 16) | ((lo >> 56) << 32) |
           (static_cast<std::uint64_t>(hi & 0xFF) << 40) | (static_cast<std::uint64_t>(hi >> 16) << 48);
}

// The run's moves as x, y byte pairs from p on; returns where they end.
inline std::uint8_t* PutRunPairs(std::uint8_t* p, const CStitch* run)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(run);
    if constexpr (std::endian::native == std::endian::little) {
        for (int j = 0; j < kStitchRun / 4; ++j) {
            const std::uint64_t pairs = RunPairWord(run, j);
            std::memcpy(p + 8 * j, &pairs, sizeof pairs);
        }
    } else {
        for (int j = 0; j < kStitchRun; ++j) {
            p[2 * j] = bytes[3 * j + 1];
            p[2 * j + 1] = bytes[3 * j + 2];
        }
    }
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
