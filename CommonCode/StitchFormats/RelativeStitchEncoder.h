#pragma once
// The one encoder of absolute stitches into relative 3-byte records (y up) and the
// colour of each block, for the stitch store and for the relative forms of the
// class-based writers (PES).
#include "StitchList/SimpleDesign.h"
#include "StitchFormats/Stitches.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "Fundamentals/Simd.h"

namespace QorSoftware::StitchFormats {

struct RelativeEncoding {
    // No jump at the end to a last point that only jumps reached.
    bool noTrailingJump = false;
    // Stops become colour changes (of the block's own colour again): for machines that
    // stop on a colour change only.
    bool stopsAsColourChanges = false;
    // The records begin at the first colour's point rather than at the origin (the
    // store's writers have already moved that point to the origin).
    bool startAtFirstColour = false;
};

struct EncodedColour {
    unsigned rgb = 0;
    int manufacturer = 1;
};

class RelativeStitchEncoder {
public:
    // Finish appends the records to records (its spare capacity sizes the first room).
    RelativeStitchEncoder(RelativeEncoding options, std::vector<CStitch>& records, std::vector<EncodedColour>& colours)
        : m_options(options), m_records(&records), m_colours(colours), m_recordBefore(!records.empty())
    {
        Open(records.capacity() - records.size() + 16);
    }
    // The records stay in the encoder (Records()), with room for about expected.
    RelativeStitchEncoder(RelativeEncoding options, size_t expected, std::vector<EncodedColour>& colours)
        : m_options(options), m_colours(colours)
    {
        Open(expected + 16);
    }

    // colourOf(index) gives the EncodedColour of a colour record index; it is called
    // for the stitches that start a colour block.
    template <class ColourOf>
    [[gnu::always_inline]] void Add(const CAbsStitch& s, ColourOf&& colourOf)
    {
        if (s.command == uint8_t(EAbsStitchCommand::Stitch)) {
            // The usual short stitch, inline; the rest out of line.
            const long long dx = static_cast<long long>(s.position.x) - m_last.x;
            const long long dy = static_cast<long long>(s.position.y) - m_last.y;
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy < kShortMoveSquareLimit) {
                Put(kStitchNormal, static_cast<int>(dx), static_cast<int>(dy));
                m_final = s.position;
                m_pending = false;
                m_last = s.position;
                return;
            }
        }
        AddOther(s, colourOf);
    }

    // Add for each of [p, r), where r is the last of the plain stitches (command
    // Stitch) that follow each other from p, which is one itself; gives r. The
    // encoder's state stays in registers over the run.
    [[gnu::always_inline]] const CAbsStitch* AddPlainRun(const CAbsStitch* p, const CAbsStitch* last)
    {
        for (;;) {
            if (!MorePlain(p, last))
                return p;
            // Long runs four at a time in vector code, the rest (and what that declines)
            // a stitch at a time, with the state in registers.
            if (last - p > kPlainBlock) {
                p = AddPlainBlocks(p, last);
                if (!MorePlain(p, last))
                    return p;
            }
            PointI at = m_last;
            CStitch* cur = m_cur;
            CStitch* end = m_end;
            Measured m = m_measured;
            int n = 0;
            do {
                const long long dx = static_cast<long long>(p->position.x) - at.x;
                const long long dy = static_cast<long long>(p->position.y) - at.y;
                if ((dx != 0 || dy != 0) && dx * dx + dy * dy < kShortMoveSquareLimit && cur != end) [[likely]] {
                    const auto rx = static_cast<std::int8_t>(dx);
                    const auto ry = static_cast<std::int8_t>(-dy);
                    *cur++ = CStitch{kStitchNormal, rx, ry};
                    m.Move(rx, ry);
                    at = p->position;
                } else {
                    m_cur = cur;
                    m_measured = m;
                    m_last = at;
                    AddStitch(*p);
                    cur = m_cur;
                    end = m_end;
                    m = m_measured;
                    at = m_last;
                }
                ++p;
            } while (++n < kPlainBlock && MorePlain(p, last));
            m_cur = cur;
            m_measured = m;
            m_last = at;
            m_final = at;
            m_pending = false;
        }
    }

    // Add for each plain stitch from p on (command Stitch, not where the needle is),
    // long moves split as Add splits them; the positions widen [minX, maxX] x [minY,
    // maxY]. Gives the first stitch not taken. Over a row of short moves each record is
    // the stitch's own step, so the measure of the records follows from the row's
    // extremes, found for the bounds anyway.
    [[gnu::always_inline]] const CAbsStitch* AddPlainStitches(const CAbsStitch* p, const CAbsStitch* last, int& minX,
                                                              int& maxX, int& minY, int& maxY)
    {
        while (p != last && p->command == uint8_t(EAbsStitchCommand::Stitch)) {
            const PointI from = m_last;
            PointI at = from;
            CStitch* cur = m_cur;
            CStitch* const end = m_end;
            int rowMinX = std::numeric_limits<int>::max(), rowMinY = rowMinX;
            int rowMaxX = std::numeric_limits<int>::min(), rowMaxY = rowMaxX;
            const CAbsStitch* q = p;
#if QOR_SSE2
            if (Simd::VectorKernels())
                q = PlainRowsByFours(q, last, cur, end, at, rowMinX, rowMaxX, rowMinY, rowMaxY);
#endif
            for (; q != last && cur != end; ++q) {
                if (q->command != uint8_t(EAbsStitchCommand::Stitch))
                    break;
                const long long dx = static_cast<long long>(q->position.x) - at.x;
                const long long dy = static_cast<long long>(q->position.y) - at.y;
                if (static_cast<unsigned long long>(dx * dx + dy * dy - 1) >= kMaxShortMoveSquare)
                    break;
                cur->type = kStitchNormal;
                cur->dx = static_cast<std::int8_t>(dx);
                cur->dy = static_cast<std::int8_t>(-dy);
                ++cur;
                at = q->position;
                rowMinX = std::min(rowMinX, at.x);
                rowMaxX = std::max(rowMaxX, at.x);
                rowMinY = std::min(rowMinY, at.y);
                rowMaxY = std::max(rowMaxY, at.y);
            }
            if (q != p) {
                m_cur = cur;
                if (m_records == nullptr) {
                    // Record positions are the stitches' own less from's, y turned.
                    const long long ox = m_measured.x - from.x, oy = m_measured.y + from.y;
                    m_measured.minX = std::min(m_measured.minX, ox + rowMinX);
                    m_measured.maxX = std::max(m_measured.maxX, ox + rowMaxX);
                    m_measured.minY = std::min(m_measured.minY, oy - rowMaxY);
                    m_measured.maxY = std::max(m_measured.maxY, oy - rowMinY);
                    m_measured.x = ox + at.x;
                    m_measured.y = oy - at.y;
                }
                minX = std::min(minX, rowMinX);
                maxX = std::max(maxX, rowMaxX);
                minY = std::min(minY, rowMinY);
                maxY = std::max(maxY, rowMaxY);
                m_last = at;
                m_final = at;
                m_pending = false;
                p = q;
            }
            if (p == last || p->command != uint8_t(EAbsStitchCommand::Stitch))
                break;
            // A long move, none or no room: as Add would.
            minX = std::min(minX, p->position.x);
            maxX = std::max(maxX, p->position.x);
            minY = std::min(minY, p->position.y);
            maxY = std::max(maxY, p->position.y);
            AddPlainStitch(*p);
            ++p;
        }
        return p;
    }

private:
#if QOR_SSE2
    static __m128i Min32(__m128i a, __m128i b)
    {
        const __m128i m = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a));
    }
    static __m128i Max32(__m128i a, __m128i b)
    {
        const __m128i m = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
    }
    // AddPlainStitches' loop four stitches at a time while all four are plain short
    // moves and there is room: gives the first stitch not taken, at its needle point.
    [[gnu::always_inline]] static const CAbsStitch* PlainRowsByFours(const CAbsStitch* q, const CAbsStitch* last,
                                                                     CStitch*& cur, CStitch* const end, PointI& at,
                                                                     int& minX, int& maxX,
                                                                     int& minY, int& maxY)
    {
        static_assert(sizeof(CAbsStitch) == 16 && sizeof(CStitch) == 3 && uint8_t(EAbsStitchCommand::Stitch) == 0);
        // Positions within 2^30 of the origin cannot wrap their differences.
        constexpr int kNear = 1 << 30;
        if (last - q < 4 || end - cur < 4 || at.x < -kNear || at.x >= kNear || at.y < -kNear || at.y >= kNear)
            return q;
        __m128i prevX = _mm_cvtsi32_si128(at.x), prevY = _mm_cvtsi32_si128(at.y);
        __m128i loX = _mm_set1_epi32(std::numeric_limits<int>::max()), loY = loX;
        __m128i hiX = _mm_set1_epi32(std::numeric_limits<int>::min()), hiY = hiX;
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1), near = _mm_set1_epi32(kNear);
        const __m128i commandByte = _mm_set1_epi32(0xFF), tooFar = _mm_set1_epi32(kMaxShortMoveSquare);
        const CAbsStitch* const stop = last - 4;
        bool any = false;
        for (;;) {
            const auto* v = reinterpret_cast<const __m128i*>(q);
            const __m128i s0 = _mm_loadu_si128(v), s1 = _mm_loadu_si128(v + 1);
            const __m128i s2 = _mm_loadu_si128(v + 2), s3 = _mm_loadu_si128(v + 3);
            const __m128i t0 = _mm_unpacklo_epi32(s0, s1), t1 = _mm_unpacklo_epi32(s2, s3);
            const __m128i t2 = _mm_unpackhi_epi32(s0, s1), t3 = _mm_unpackhi_epi32(s2, s3);
            const __m128i x = _mm_unpacklo_epi64(t0, t1), y = _mm_unpackhi_epi64(t0, t1);
            const __m128i command = _mm_and_si128(_mm_unpackhi_epi64(t2, t3), commandByte);
            const __m128i dx = _mm_sub_epi32(x, _mm_or_si128(_mm_slli_si128(x, 4), prevX));
            const __m128i dy = _mm_sub_epi32(y, _mm_or_si128(_mm_slli_si128(y, 4), prevY));
            // Sign bits: a position too far out, or any other reason to stop.
            __m128i bad = _mm_or_si128(_mm_add_epi32(x, near), _mm_add_epi32(y, near));
            bad = _mm_or_si128(bad, _mm_cmpgt_epi32(command, zero));
            // The moves as 16-bit pairs (saturated: far moves stay far), squared and summed.
            const __m128i packed = _mm_packs_epi32(dx, dy);
            const __m128i moveY = _mm_unpackhi_epi64(packed, packed);
            const __m128i pairs = _mm_unpacklo_epi16(packed, moveY);
            const __m128i length2 = _mm_madd_epi16(pairs, pairs);
            bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpgt_epi32(length2, tooFar), _mm_cmpgt_epi32(one, length2)));
            if (_mm_movemask_ps(_mm_castsi128_ps(bad)) != 0)
                break;
            // dx and -dy of each as bytes, then a type byte before each pair.
            const __m128i turned = _mm_unpacklo_epi16(packed, _mm_sub_epi16(zero, moveY));
            const auto b = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packs_epi16(turned, turned)));
            constexpr std::uint64_t kTypes = 0x80ull | 0x80ull << 24 | 0x80ull << 48;
            const std::uint64_t first8 = kTypes | (b & 0xFFFF) << 8 | (b >> 16 & 0xFFFF) << 32 | b << 24 >> 56 << 56;
            const auto last4 = static_cast<std::uint32_t>((b >> 40 & 0xFF) | 0x80u << 8 | (b >> 48) << 16);
            std::memcpy(cur, &first8, 8);
            std::memcpy(reinterpret_cast<std::uint8_t*>(cur) + 8, &last4, 4);
            cur += 4;
            loX = Min32(loX, x);
            hiX = Max32(hiX, x);
            loY = Min32(loY, y);
            hiY = Max32(hiY, y);
            prevX = _mm_srli_si128(x, 12);
            prevY = _mm_srli_si128(y, 12);
            any = true;
            q += 4;
            if (q > stop || end - cur < 4)
                break;
        }
        if (!any)
            return q;
        at = PointI{_mm_cvtsi128_si32(prevX), _mm_cvtsi128_si32(prevY)};
        alignas(16) int lanes[4][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), loX);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), hiX);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), loY);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[3]), hiY);
        for (int k = 0; k < 4; ++k) {
            minX = std::min(minX, lanes[0][k]);
            maxX = std::max(maxX, lanes[1][k]);
            minY = std::min(minY, lanes[2][k]);
            maxY = std::max(maxY, lanes[3][k]);
        }
        return q;
    }
#endif
    // AddStitch with a long move put in pieces straight into the room.
    [[gnu::noinline]] void AddPlainStitch(const CAbsStitch& s);
    // Split's pieces without the list between.
    void SplitInto(PointI from, PointI to);

    using Measured = CStitches::RecordWalk;
    static constexpr int kPlainBlock = 4;
    // Whether AddPlainRun takes p: a plain stitch followed by another.
    [[gnu::always_inline]] static bool MorePlain(const CAbsStitch* p, const CAbsStitch* last)
    {
        return p + 1 != last && p[1].command == uint8_t(EAbsStitchCommand::Stitch);
    }
    // The part of AddPlainRun done four stitches at a time in vector code, from p while
    // the moves are short and there is room; gives where it stopped (p when it did
    // nothing).
    const CAbsStitch* AddPlainBlocks(const CAbsStitch* p, const CAbsStitch* last);
    // The needle point of a plain stitch off the short path.
    [[gnu::noinline]] void AddStitch(const CAbsStitch& s);

    template <class ColourOf>
    [[gnu::noinline]] void AddOther(const CAbsStitch& s, ColourOf& colourOf)
    {
        m_final = s.position;
        switch (static_cast<EAbsStitchCommand>(s.command)) {
        case EAbsStitchCommand::Stitch:
            AddStitch(s);
            break;
        case EAbsStitchCommand::Jump:
            m_pending = true;
            break;
        case EAbsStitchCommand::ColourChange:
            m_colours.push_back(colourOf(s.colourIndex));
            if (m_firstColour) {
                // The first needle point is reached from where the records begin.
                m_pending = true;
                m_firstColour = false;
                if (m_options.startAtFirstColour)
                    m_last = s.position;
            } else {
                Put(kStitchColour, 0, 0);
            }
            break;
        case EAbsStitchCommand::Stop:
            if (m_options.stopsAsColourChanges) {
                // The thread the stop interrupts goes on (a stop's own colour index is unset).
                m_colours.push_back(m_colours.empty() ? colourOf(s.colourIndex) : EncodedColour(m_colours.back()));
                Put(kStitchColour, 0, 0);
            } else {
                Put(kStitchStop, 0, 0);
            }
            break;
        case EAbsStitchCommand::Trim:
            Put(kStitchTrim, 0, 0);
            break;
        default:
            break;
        }
    }


public:
    // The trailing jump and the end record.
    void Finish();
    // What Finish made, when the encoder keeps its records.
    const CStitch* Records() const { return m_buffer.data(); }
    size_t RecordCount() const { return m_count; }
    // The same, handed over (the encoder is then spent).
    StitchRecords TakeRecords() { return std::move(m_buffer); }
    // What CStitches::MeasureRecords gives for the records the encoder made, when it
    // keeps them.
    CStitches::Measures Measures() const;

    // A colour record as the store keeps it: the thread's own colour and its chart.
    static EncodedColour Encode(const ColourData& colour);

private:
    // Records are written y up as they are made, through a cursor into the room.
    [[gnu::always_inline]] void Put(std::uint8_t type, int dx, int dy)
    {
        if (m_cur == m_end)
            Grow();
        const auto rx = static_cast<std::int8_t>(dx);
        const auto ry = static_cast<std::int8_t>(-dy);
        *m_cur++ = CStitch{type, rx, ry};
        if (m_records == nullptr) {
            m_measured.Move(rx, ry);
            m_measured.colourChanges += type == kStitchColour;
        }
    }
    void Open(size_t room);
    // Room for at least `atLeast` more records (and at least twice the records so far).
    void Grow(size_t atLeast = 1);
    // A move of 80 or more, in pieces.
    void Split(PointI from, PointI to);

    RelativeEncoding m_options;
    std::vector<CStitch>* m_records = nullptr;
    std::vector<EncodedColour>& m_colours;
    // Room that is never cleared: every record is written before it is read.
    StitchRecords m_buffer;
    CStitch* m_cur = nullptr;
    CStitch* m_end = nullptr;
    size_t m_count = 0;
    bool m_recordBefore = false;
    Measured m_measured;
    PointI m_last{0, 0};
    PointI m_final{0, 0};
    bool m_pending = false;
    bool m_firstColour = true;
};

} // namespace QorSoftware::StitchFormats
