#include "StitchFormats/RelativeStitchEncoder.h"

#include "StitchFormats/LongMoves.h"

#include "StitchFormats/ThreadChartColours.h"


#include <algorithm>
#include <cstddef>

#include "Fundamentals/Simd.h"

namespace QorSoftware::StitchFormats {

void RelativeStitchEncoder::Open(size_t room)
{
    m_buffer.resize(room);
    m_cur = m_buffer.data();
    m_end = m_cur + room;
}

void RelativeStitchEncoder::Grow(size_t atLeast)
{
    const size_t used = static_cast<size_t>(m_cur - m_buffer.data());
    const size_t room = std::max(2 * used + 16, used + atLeast);
    GrowRecords(m_buffer, used, room);
    m_cur = m_buffer.data() + used;
    m_end = m_buffer.data() + room;
}

void RelativeStitchEncoder::Split(PointI from, PointI to)
{
    if (from != to)
        SplitInto(from, to);
}

void RelativeStitchEncoder::AddStitch(const CAbsStitch& s)
{
    m_final = s.position;
    // A needle point where the needle already is still goes down there.
    if (s.position == m_last && !m_firstColour) {
        Put(kStitchNormal, 0, 0);
    } else {
        const long long dx = static_cast<long long>(s.position.x) - m_last.x;
        const long long dy = static_cast<long long>(s.position.y) - m_last.y;
        if ((dx != 0 || dy != 0) && dx * dx + dy * dy < kShortMoveSquareLimit) // StitchOutPut's one-piece move, inline
            Put(kStitchNormal, static_cast<int>(dx), static_cast<int>(dy));
        else
            Split(m_last, s.position);
    }
    m_pending = false;
    m_last = s.position;
}

void RelativeStitchEncoder::AddPlainStitch(const CAbsStitch& s)
{
    const long long dx = static_cast<long long>(s.position.x) - m_last.x;
    const long long dy = static_cast<long long>(s.position.y) - m_last.y;
    if (s.position == m_last || dx * dx + dy * dy < kShortMoveSquareLimit) {
        AddStitch(s);
        return;
    }
    m_final = s.position;
    SplitInto(m_last, s.position);
    m_pending = false;
    m_last = s.position;
}

void RelativeStitchEncoder::SplitInto(PointI from, PointI to)
{
    // The store's pieces of a move (jumps, the last one a stitch), written here in bulk.
    const bool before = m_recordBefore || m_cur != m_buffer.data();
    const LongMoveSplit split = SplitLongMove(WrappedDifference(to.x, from.x), WrappedDifference(to.y, from.y),
                                              kMaxMoveLength, StoreFoldMinimum(before));
    const int stepX = split.pieces.stepX, stepY = split.pieces.stepY, n = split.pieces.count;
    const int rx = split.restX, ry = split.restY;
    const bool fold = split.folded;
    const auto sx = static_cast<std::int8_t>(stepX), sy = static_cast<std::int8_t>(stepY);
    const auto negY = static_cast<std::int8_t>(-sy);
    const int jumps = fold ? n - 1 : n;
    if (jumps > 0) {
        if (m_end - m_cur < jumps)
            Grow(static_cast<size_t>(jumps));
        CStitch* cur = m_cur;
        for (int i = 0; i < jumps; ++i) {
            cur[i].type = kStitchJump;
            cur[i].dx = sx;
            cur[i].dy = negY;
        }
        m_cur = cur + jumps;
        if (m_records == nullptr) {
            // Equal steps: the extremes are at the first or the last of them.
            Measured& m = m_measured;
            const long long x1 = m.x + sx, y1 = m.y + negY;
            m.x += static_cast<long long>(jumps) * sx;
            m.y += static_cast<long long>(jumps) * negY;
            m.minX = std::min({m.minX, x1, m.x});
            m.maxX = std::max({m.maxX, x1, m.x});
            m.minY = std::min({m.minY, y1, m.y});
            m.maxY = std::max({m.maxY, y1, m.y});
        }
    }
    if (fold)
        Put(kStitchNormal, static_cast<std::int8_t>(sx + rx), static_cast<std::int8_t>(sy + ry));
    else if (rx != 0 || ry != 0)
        Put(kStitchNormal, static_cast<std::int8_t>(rx), static_cast<std::int8_t>(ry));
}

const CAbsStitch* RelativeStitchEncoder::AddPlainBlocks(const CAbsStitch* p, const CAbsStitch* last)
{
#if QOR_SSE2
    if (!Simd::VectorKernels())
        return p;
    static_assert(sizeof(CAbsStitch) == 16 && offsetof(CAbsStitch, position) == 0 &&
                  offsetof(CAbsStitch, command) == 12 && sizeof(CStitch) == 3);
    // Positions within +-2^24 make every move exact in 32 bits and every position exact
    // as a float, whose min and max are single instructions.
    constexpr int kBound = 1 << 24;
    const CAbsStitch* const first = p;
    const PointI from = m_last;
    if (from.x < -kBound || from.x >= kBound || from.y < -kBound || from.y >= kBound)
        return p;
    CStitch* cur = m_cur;
    // A block is stored as 16 bytes: room for four records and two more. The stitch
    // after a block must be there too.
    const std::ptrdiff_t blocks = std::min<std::ptrdiff_t>((last - p - 1) / kPlainBlock, (m_end - cur - 2) / kPlainBlock);
    const __m128i bias = _mm_set1_epi32(kBound);
    const __m128i outside = _mm_set1_epi32(~(2 * kBound - 1));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ySign = _mm_setr_epi16(1, -1, 1, -1, 1, -1, 1, -1);
    const __m128i type = _mm_set1_epi32(kStitchNormal);
    const __m128i low3 = _mm_set_epi32(0, 0xFFFFFF, 0, 0xFFFFFF);
    const __m128i high3 = _mm_set_epi32(0xFFFF, static_cast<int>(0xFF000000u), 0xFFFF, static_cast<int>(0xFF000000u));
    const __m128i bytes6to11 = _mm_set_epi32(0, -1, static_cast<int>(0xFFFF0000u), 0);
    // [x, y] of the point before the block in the upper half.
    __m128i before = _mm_set_epi32(from.y, from.x, 0, 0);
    const __m128 start = _mm_cvtepi32_ps(_mm_shuffle_epi32(before, _MM_SHUFFLE(3, 2, 3, 2)));
    __m128 low = start, high = start;
    for (std::ptrdiff_t n = blocks; n > 0; --n) {
        // The four stitches and the one after them must all be plain.
        if ((p[1].command | p[2].command | p[3].command | p[4].command) != 0)
            break;
        const auto* raw = reinterpret_cast<const __m128i*>(p);
        const __m128i s0 = _mm_loadu_si128(raw), s1 = _mm_loadu_si128(raw + 1);
        const __m128i s2 = _mm_loadu_si128(raw + 2), s3 = _mm_loadu_si128(raw + 3);
        const __m128i xy01 = _mm_unpacklo_epi64(s0, s1), xy23 = _mm_unpacklo_epi64(s2, s3);
        const __m128i inRange =
            _mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(_mm_add_epi32(xy01, bias), _mm_add_epi32(xy23, bias)), outside),
                            zero);
        // The moves [dx0, dy0, dx1, dy1] and [dx2, dy2, dx3, dy3], then as 16-bit pairs.
        const __m128i d01 = _mm_sub_epi32(
            xy01, _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(before), _mm_castsi128_pd(xy01), 1)));
        const __m128i d23 = _mm_sub_epi32(
            xy23, _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(xy01), _mm_castsi128_pd(xy23), 1)));
        const __m128i moves = _mm_packs_epi32(d01, d23);
        // dx * dx + dy * dy; a saturated move gives a square far above the limit, or a
        // negative sum.
        const __m128i squares = _mm_madd_epi16(moves, moves);
        const __m128i shortMoves =
            _mm_and_si128(_mm_cmpgt_epi32(squares, zero), _mm_cmplt_epi32(squares, _mm_set1_epi32(kShortMoveSquareLimit)));
        if (_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(shortMoves, inRange))) != 0xF)
            break;
        // Records {type, dx, -dy}: four 32-bit words, then three bytes of each side by side.
        const __m128i pairs = _mm_packs_epi16(_mm_mullo_epi16(moves, ySign), zero);
        const __m128i words = _mm_or_si128(_mm_slli_epi32(_mm_unpacklo_epi16(pairs, zero), 8), type);
        const __m128i sixes = _mm_or_si128(_mm_and_si128(words, low3), _mm_and_si128(_mm_srli_epi64(words, 8), high3));
        const __m128i twelve =
            _mm_or_si128(_mm_move_epi64(sixes), _mm_and_si128(_mm_srli_si128(sixes, 2), bytes6to11));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cur), twelve);
        cur += kPlainBlock;
        const __m128 f01 = _mm_cvtepi32_ps(xy01), f23 = _mm_cvtepi32_ps(xy23);
        low = _mm_min_ps(low, _mm_min_ps(f01, f23));
        high = _mm_max_ps(high, _mm_max_ps(f01, f23));
        before = xy23;
        p += kPlainBlock;
    }
    if (p == first)
        return p;
    // The walk moves with the positions over the blocks: y is turned over.
    alignas(16) float lo[4], hi[4];
    _mm_store_ps(lo, low);
    _mm_store_ps(hi, high);
    const PointI at = p[-1].position;
    Measured& m = m_measured;
    const long long offsetX = m.x - from.x, offsetY = m.y + from.y;
    m.minX = std::min(m.minX, offsetX + static_cast<long long>(std::min(lo[0], lo[2])));
    m.maxX = std::max(m.maxX, offsetX + static_cast<long long>(std::max(hi[0], hi[2])));
    m.minY = std::min(m.minY, offsetY - static_cast<long long>(std::max(hi[1], hi[3])));
    m.maxY = std::max(m.maxY, offsetY - static_cast<long long>(std::min(lo[1], lo[3])));
    m.x = offsetX + at.x;
    m.y = offsetY - at.y;
    m_cur = cur;
    m_last = at;
    m_final = at;
    m_pending = false;
#else
    (void)last;
#endif
    return p;
}

CStitches::Measures RelativeStitchEncoder::Measures() const
{
    return m_measured.Result();
}

void RelativeStitchEncoder::Finish()
{
    if (m_pending && !m_options.noTrailingJump)
        Split(m_last, m_final);
    Put(kStitchEnd, 0, 0);
    m_count = static_cast<size_t>(m_cur - m_buffer.data());
    m_buffer.resize(m_count);
    if (m_records != nullptr)
        m_records->insert(m_records->end(), m_buffer.begin(), m_buffer.end());
    m_cur = m_end = m_buffer.data() + m_count;
}

EncodedColour RelativeStitchEncoder::Encode(const ColourData& colour)
{
    // The chart the thread belongs to, and the design's own colour: each writer makes
    // its own palette or chart choice from it, as a second rounding through a chart
    // would skip nearer entries (black became a dark green).
    EncodedColour e;
    unsigned chartColour = 0;
    e.manufacturer = GetVipFormatColours(chartColour, colour);
    e.rgb = colour.colours[0];
    return e;
}

} // namespace QorSoftware::StitchFormats
