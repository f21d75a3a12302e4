#include "StitchFormats/PecStitchData.h"

#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReadWriteBase.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchRuns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Fundamentals/Simd.h"

namespace QorSoftware::StitchFormats {

int GetSignedSeven(std::uint8_t b)
{
    const int v = b & 0x7F;
    return v >= 0x40 ? v - 0x80 : v;
}

void MakeSignedSeven(int value, std::uint8_t& b)
{
    b = static_cast<std::uint8_t>(value & 0x7F);
}

int GetSignedTwelve(std::uint8_t first, std::uint8_t second)
{
    const int v = ((first & 0x0F) << 8) | second;
    return v >= 0x800 ? v - 0x1000 : v;
}

void MakeSignedTwelve(int value, std::uint8_t& first, std::uint8_t& second)
{
    first = static_cast<std::uint8_t>((value >> 8) & 0x0F);
    second = static_cast<std::uint8_t>(value & 0xFF);
}

void WriteStitch(int value, std::vector<std::uint8_t>& out)
{
    if (value >= -64 && value <= 63) {
        out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        std::uint8_t a, b;
        MakeSignedTwelve(value, a, b);
        out.push_back(static_cast<std::uint8_t>(0x80 | a));
        out.push_back(b);
    }
}

void WriteFeed(int value, bool trim, std::vector<std::uint8_t>& out)
{
    std::uint8_t a, b;
    MakeSignedTwelve(value, a, b);
    out.push_back(static_cast<std::uint8_t>((trim ? 0xA0 : 0x90) | a));
    out.push_back(b);
}

namespace {

void MovePair(int x, int y, BrotherCardDataXyFlip flip, int& outX, int& outY)
{
    switch (flip) {
    case FlipSwap:
        outX = y;
        outY = x;
        break;
    case FlipSwapNegate:
        outX = -y;
        outY = -x;
        break;
    default:
        outX = x;
        outY = -y;
        break;
    }
}

void WritePieces(int x, int y, bool trim, BrotherCardDataXyFlip flip, std::vector<std::uint8_t>& out)
{
    x = static_cast<std::int16_t>(x);
    y = static_cast<std::int16_t>(y);
    int n = 1;
    for (;; ++n) {
        const int px = x / n, py = y / n;
        const int lx = x - (n - 1) * px, ly = y - (n - 1) * py;
        auto fits = [](int v) { return v >= -2048 && v <= 2047; };
        if (fits(px) && fits(py) && fits(lx) && fits(ly))
            break;
    }
    const int px = x / n, py = y / n;
    for (int i = 0; i < n; ++i) {
        const int vx = i + 1 < n ? px : x - (n - 1) * px;
        const int vy = i + 1 < n ? py : y - (n - 1) * py;
        int fx, fy;
        MovePair(vx, vy, flip, fx, fy);
        WriteFeed(fx, trim, out);
        WriteFeed(fy, trim, out);
    }
}

void WriteStitchPair(int dx, int dy, BrotherCardDataXyFlip flip, std::vector<std::uint8_t>& out)
{
    int x, y;
    MovePair(dx, dy, flip, x, y);
    WriteStitch(x, out);
    WriteStitch(y, out);
}

} // namespace

void WriteFeedXY(int x, int y, BrotherCardDataXyFlip flip, std::vector<std::uint8_t>& out)
{
    WritePieces(x, y, true, flip, out);
}

void WriteLeftOverJump(bool& pending, int x, int y, BrotherCardDataXyFlip flip, std::vector<std::uint8_t>& out)
{
    if (!pending)
        return;
    WritePieces(x, y, false, flip, out);
    pending = false;
}

namespace {

// The stitch block's bytes, written through a pointer straight into the writer; grown
// as needed and cut to what was written by Finish.
class BlockBytes {
public:
    BlockBytes(ByteWriter& out, std::size_t expected) : m_out(out), m_at(out.Size())
    {
        m_out.Extend(expected);
        Reset(m_at);
    }
    std::uint8_t* w;
    const std::uint8_t* end;
    void Room(std::size_t n)
    {
        if (static_cast<std::size_t>(end - w) < n)
            Grow(n);
    }
    void Put(const std::uint8_t* p, std::size_t n)
    {
        Room(n);
        std::memcpy(w, p, n);
        w += n;
    }
    std::size_t Written() const { return Used() - m_at; }
    void Finish() { m_out.Truncate(Used()); }

private:
    std::size_t Used() const { return static_cast<std::size_t>(w - m_out.Bytes().data()); }
    void Reset(std::size_t used)
    {
        w = m_out.Bytes().data() + used;
        end = m_out.Bytes().data() + m_out.Size();
    }
    void Grow(std::size_t n)
    {
        const std::size_t used = Used();
        m_out.Extend(std::max(n, m_out.Size() - m_at));
        Reset(used);
    }
    ByteWriter& m_out;
    std::size_t m_at;
};

constexpr int kShortBlock = kStitchRun;

// A move as the block writes a stitch's value: 7 bits, or 12 bits in two bytes.
inline std::uint8_t* PutStitchValue(int v, std::uint8_t* w)
{
    if (v >= -64 && v <= 63) {
        *w = static_cast<std::uint8_t>(v & 0x7F);
        return w + 1;
    }
    w[0] = static_cast<std::uint8_t>(0x80 | ((v >> 8) & 0x0F));
    w[1] = static_cast<std::uint8_t>(v & 0xFF);
    return w + 2;
}

// How many of the next kShortBlock records are, from the first on, stitches whose turned
// moves fit 7 bits each; their pairs go to out, which has room for the whole block (the
// bytes after them are scratch).
template <BrotherCardDataXyFlip Flip>
int ShortStitchPrefix(const CStitch* run, std::uint8_t* out)
{
    static_assert(sizeof(CStitch) == 3 && kShortBlock == 16);
    // Whether dx and dy are negated on the way, and whether they swap places (as
    // MovePair turns them). A negated move fits in [-63, 64], another in [-64, 63].
    constexpr bool negDx = Flip == FlipSwapNegate, negDy = Flip != FlipSwap, swap = Flip != FlipNone;
#if QOR_SSE2
    if (Simd::VectorKernels()) {
    // Bytewise: a move byte fits when adding the constant takes it to [-128, -1], a
    // type byte is a stitch when it is -128 itself.
    constexpr int kBytes = 3 * kShortBlock;
    struct Pattern {
        std::array<std::int8_t, kBytes> add{}, limit{};
    };
    static constexpr Pattern kPattern = [] {
        Pattern p;
        for (int b = 0; b < kBytes; ++b) {
            const int field = b % 3;
            const bool neg = field == 1 ? negDx : negDy;
            p.add[b] = static_cast<std::int8_t>(field == 0 ? 0 : neg ? -65 : -64);
            p.limit[b] = static_cast<std::int8_t>(field == 0 ? -128 : -1);
        }
        return p;
    }();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(run);
    std::uint64_t bad = 0;
    for (int k = 0; k < 3; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        const __m128i add = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.add.data() + 16 * k));
        const __m128i limit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.limit.data() + 16 * k));
        bad |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(v, add), limit))) << (16 * k);
    }
    // The pairs gathered a record at a time, then turned, negated and cut to 7 bits.
    const auto pair = [bytes](int k) {
        std::uint16_t p;
        std::memcpy(&p, bytes + 3 * k + 1, sizeof p);
        return static_cast<int>(p);
    };
    constexpr bool negFirst = swap ? negDy : negDx, negSecond = swap ? negDx : negDy;
    const __m128i negate = _mm_set1_epi16(static_cast<short>((negFirst ? 0x00FF : 0) | (negSecond ? 0xFF00 : 0)));
    for (int half = 0; half < 2; ++half) {
        const int k = 8 * half;
        __m128i v = _mm_cvtsi32_si128(pair(k));
        v = _mm_insert_epi16(v, pair(k + 1), 1);
        v = _mm_insert_epi16(v, pair(k + 2), 2);
        v = _mm_insert_epi16(v, pair(k + 3), 3);
        v = _mm_insert_epi16(v, pair(k + 4), 4);
        v = _mm_insert_epi16(v, pair(k + 5), 5);
        v = _mm_insert_epi16(v, pair(k + 6), 6);
        v = _mm_insert_epi16(v, pair(k + 7), 7);
        if constexpr (swap)
            v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        v = _mm_and_si128(_mm_sub_epi8(_mm_xor_si128(v, negate), negate), _mm_set1_epi8(0x7F));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * half), v);
    }
    return bad == 0 ? kShortBlock : std::countr_zero(bad) / 3;
    }
#endif
    int n = 0;
    for (; n < kShortBlock; ++n) {
        const CStitch r = run[n];
        const int dx = negDx ? -r.dx : r.dx, dy = negDy ? -r.dy : r.dy;
        const int ox = swap ? dy : dx, oy = swap ? dx : dy;
        if (r.type != kStitchNormal || ox < -64 || ox > 63 || oy < -64 || oy > 63)
            break;
        out[2 * n] = static_cast<std::uint8_t>(ox & 0x7F);
        out[2 * n + 1] = static_cast<std::uint8_t>(oy & 0x7F);
    }
    return n;
}

int ShortStitchPrefix(const CStitch* run, BrotherCardDataXyFlip flip, std::uint8_t* out)
{
    switch (flip) {
    case FlipSwap:
        return ShortStitchPrefix<FlipSwap>(run, out);
    case FlipSwapNegate:
        return ShortStitchPrefix<FlipSwapNegate>(run, out);
    default:
        return ShortStitchPrefix<FlipNone>(run, out);
    }
}

} // namespace

// The stitch block; hasStops, when given, tells whether the design has a stop record.
template <class Design>
bool WriteCardData(Design& design, ByteWriter& out, std::uint8_t* colourList, BrotherCardDataXyFlip flip,
                   const int* areaWidthMm, const int* areaHeightMm, bool* hasStops)
{
    using A = PecDesignAccess<Design>;
    const bool area = areaWidthMm != nullptr && areaHeightMm != nullptr;
    int minX, minY, maxX, maxY;
    A::Extents(design, minX, minY, maxX, maxY);
    int startX, startY, width, height;
    if (flip == FlipNone) {
        startX = area ? 5 * *areaWidthMm : -minX;
        startY = area ? 5 * *areaHeightMm : maxY;
        width = area ? 10 * *areaWidthMm : maxX - minX;
        height = area ? 10 * *areaHeightMm : maxY - minY;
    } else {
        startX = area ? 5 * *areaHeightMm : -minY;
        startY = area ? 5 * *areaWidthMm : -minX;
        width = area ? 10 * *areaHeightMm : maxY - minY;
        height = area ? 10 * *areaWidthMm : maxX - minX;
    }

    const std::size_t head = out.Size();
    out.Put16(0);
    out.Put24(0); // the block length, set below
    out.Put8(0x31);
    out.Put8(0xFF);
    out.Put8(0xF0);
    out.Put16(static_cast<unsigned>(width) & 0xFFFF);
    out.Put16(static_cast<unsigned>(height) & 0xFFFF);

    const int count = A::Count(design);
    const auto recs = RecordsOf(design);
    BlockBytes buf(out, 2 * static_cast<std::size_t>(count) + 64);
    // The bytes of the rarer records, made by the helpers that append to a vector.
    std::vector<std::uint8_t> piece{0xE0, 0x01, 0xB0, 0x01};
    WriteFeed(startX, false, piece);
    WriteFeed(startY, false, piece);
    buf.Put(piece.data(), piece.size());

    bool pending = false;
    int px = 0, py = 0;
    bool blockStart = true;
    bool lastWasStitch = false;
    int colourChanges = 0;
    int toggle = 1;
    for (int i = 0; i < count; ++i) {
        CStitch r = recs[static_cast<std::size_t>(i)];
        if (r.type == kStitchNormal && !pending) {
            // Stitches without a jump before them, written in place from locals kept in
            // registers: runs of short ones (two 7-bit values) a block at a time.
            std::uint8_t* w = buf.w;
            const std::uint8_t* const lim = buf.end;
            for (;;) {
                if (count - i >= kShortBlock && lim - w >= 2 * kShortBlock) {
                    const int n = ShortStitchPrefix(recs + i, flip, w);
                    if (n > 0) {
                        w += 2 * n;
                        i += n;
                        blockStart = false;
                        lastWasStitch = true;
                        if (i >= count)
                            break;
                        r = recs[static_cast<std::size_t>(i)];
                        if (r.type != kStitchNormal)
                            break;
                        if (n == kShortBlock)
                            continue;
                    }
                }
                // One stitch, short or with 12-bit values.
                if (lim - w < 4)
                    break;
                int x, y;
                MovePair(r.dx, r.dy, flip, x, y);
                w = PutStitchValue(y, PutStitchValue(x, w));
                blockStart = false;
                lastWasStitch = true;
                if (++i >= count)
                    break;
                r = recs[static_cast<std::size_t>(i)];
                if (r.type != kStitchNormal)
                    break;
            }
            buf.w = w;
            if (i >= count)
                break;
            if (r.type == kStitchNormal) {
                // Out of room only: the next round grows the buffer.
                buf.Room(4);
                --i;
                continue;
            }
        }
        piece.clear();
        bool stop = false;
        switch (r.type) {
        case kStitchJump:
            // A long move comes as a run of jumps: summed here in one go.
            if (!pending) {
                px = 0;
                py = 0;
            }
            px += r.dx;
            py += r.dy;
            while (i + 1 < count && recs[static_cast<std::size_t>(i) + 1].type == kStitchJump) {
                ++i;
                px += recs[static_cast<std::size_t>(i)].dx;
                py += recs[static_cast<std::size_t>(i)].dy;
            }
            pending = true;
            lastWasStitch = false;
            break;
        case kStitchNormal:
            if (pending) {
                const int sx = px + r.dx, sy = py + r.dy;
                if (sx < -2048 || sx > 2047 || sy < -2048 || sy > 2047 || blockStart) {
                    WriteLeftOverJump(pending, sx, sy, flip, piece);
                    WriteStitchPair(0, 0, flip, piece);
                } else {
                    // The jumps and the stitch as one stitch, written in place (the
                    // piece stays empty).
                    int x, y;
                    MovePair(sx, sy, flip, x, y);
                    buf.Room(4);
                    buf.w = PutStitchValue(y, PutStitchValue(x, buf.w));
                }
            } else {
                WriteStitchPair(r.dx, r.dy, flip, piece);
            }
            pending = false;
            blockStart = false;
            lastWasStitch = true;
            break;
        case kStitchStop:
            WriteLeftOverJump(pending, px, py, flip, piece);
            if (hasStops)
                *hasStops = true;
            break;
        case kStitchColour: {
            WriteLeftOverJump(pending, px, py, flip, piece);
            toggle ^= 3;
            piece.insert(piece.end(), {0xFE, 0xB0, static_cast<std::uint8_t>(toggle)});
            ++colourChanges;
            blockStart = true;
            if (i + 1 >= count || recs[static_cast<std::size_t>(i) + 1].type != kStitchJump)
                piece.insert(piece.end(), {0x90, 0x00, 0x90, 0x00});
            break;
        }
        case kStitchTrim: {
            WriteLeftOverJump(pending, px, py, flip, piece);
            bool landed = false;
            if (i + 1 < count) {
                const CStitch next = recs[static_cast<std::size_t>(i) + 1];
                if (next.type == kStitchNormal) {
                    WriteFeedXY(next.dx, next.dy, flip, piece);
                    piece.insert(piece.end(), {0x00, 0x00});
                    landed = true;
                    ++i;
                } else if (next.type == kStitchJump) {
                    int sx = 0, sy = 0;
                    int j = i + 1;
                    while (j < count && recs[static_cast<std::size_t>(j)].type == kStitchJump) {
                        const CStitch jr = recs[static_cast<std::size_t>(j)];
                        sx += jr.dx;
                        sy += jr.dy;
                        ++j;
                    }
                    bool withStitch = false;
                    if (j < count && recs[static_cast<std::size_t>(j)].type == kStitchNormal) {
                        const CStitch sr = recs[static_cast<std::size_t>(j)];
                        sx += sr.dx;
                        sy += sr.dy;
                        withStitch = true;
                        ++j;
                    }
                    WriteFeedXY(sx, sy, flip, piece);
                    if (withStitch)
                        piece.insert(piece.end(), {0x00, 0x00});
                    landed = withStitch;
                    i = j - 1;
                } else {
                    piece.insert(piece.end(), {0xA0, 0x00, 0xA0, 0x00});
                }
            }
            pending = false;
            // The landing stitch is the block's last stitch so far: the end needs no other.
            lastWasStitch = landed;
            break;
        }
        case kStitchEnd:
            WriteLeftOverJump(pending, px, py, flip, piece);
            stop = true;
            // The records after the end are not written, but their stops count.
            for (int j = i + 1; hasStops && !*hasStops && j < count; ++j)
                *hasStops = recs[static_cast<std::size_t>(j)].type == kStitchStop;
            break;
        default:
            break;
        }
        if (!piece.empty())
            buf.Put(piece.data(), piece.size());
        if (stop)
            break;
    }
    piece.clear();
    WriteLeftOverJump(pending, px, py, flip, piece);
    if (!lastWasStitch)
        piece.insert(piece.end(), {0x00, 0x00});
    piece.push_back(0xFF);
    buf.Put(piece.data(), piece.size());
    const std::size_t written = buf.Written();
    buf.Finish();

    if (colourChanges > 255) {
        out.Truncate(head);
        return false;
    }
    out.Poke24(head + 2, static_cast<unsigned>(written + 12));

    colourList[0] = static_cast<std::uint8_t>(colourChanges);
    for (int k = 0; k <= colourChanges; ++k)
        colourList[k + 1] = static_cast<std::uint8_t>(
            GetClosestBrotherToRGB(A::Colour(design, k), nullptr, nullptr, nullptr) + 1);
    return true;
}

template <class Design>
bool SaveBrotherCardData(Design& design, ByteWriter& out, std::uint8_t* colourList, BrotherCardDataXyFlip flip,
                         const int* areaWidthMm, const int* areaHeightMm)
{
    return WriteCardData(design, out, colourList, flip, areaWidthMm, areaHeightMm, nullptr);
}

bool SaveBrotherCardData(CStitches& design, ByteWriter& out, std::uint8_t* colourList, BrotherCardDataXyFlip flip,
                         const int* areaWidthMm, const int* areaHeightMm, bool& hasStops)
{
    hasStops = false;
    return WriteCardData(design, out, colourList, flip, areaWidthMm, areaHeightMm, &hasStops);
}

template bool SaveBrotherCardData<CStitches>(CStitches&, ByteWriter&, std::uint8_t*, BrotherCardDataXyFlip, const int*,
                                             const int*);
template bool SaveBrotherCardData<CRelativeStitches>(CRelativeStitches&, ByteWriter&, std::uint8_t*,
                                                     BrotherCardDataXyFlip, const int*, const int*);

namespace {

constexpr int kShortPairs = kStitchRun;

// Reads the records from p on while they are short stitches (7-bit pairs shorter than
// a piece), at most kShortPairs of them, and returns how many; out has room for
// kShortPairs. lastY takes the last y; with measure the walk takes the moves, as running
// sums over the block.
[[gnu::always_inline]] inline int ShortPairs(const std::uint8_t* p, bool swapAxes, CStitch* out, int& lastY,
                                             bool measure, CStitches::RecordWalk& walk)
{
#if QOR_SSE2
    if (!Simd::VectorKernels()) {
        (void)p, (void)swapAxes, (void)out, (void)lastY, (void)measure, (void)walk;
        return 0;
    }
    static_assert(kShortPairs == 16);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    // The 7-bit values of each pair's first and second byte, sign extended.
    const auto xOf = [](__m128i v) { return _mm_srai_epi16(_mm_slli_epi16(v, 9), 9); };
    const auto yOf = [](__m128i v) { return _mm_srai_epi16(_mm_slli_epi16(v, 1), 9); };
    const __m128i xa = xOf(a), ya = yOf(a), xb = xOf(b), yb = yOf(b);
    const auto tooLong = [](__m128i x, __m128i y) {
        return _mm_cmpgt_epi16(_mm_add_epi16(_mm_mullo_epi16(x, x), _mm_mullo_epi16(y, y)), _mm_set1_epi16(kMaxShortMoveSquare));
    };
    // Two bits a pair: a command byte or a move of a piece or more.
    const unsigned bad = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(a, tooLong(xa, ya)))) |
                         static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(b, tooLong(xb, yb)))) << 16;
    const int n = bad == 0 ? kShortPairs : std::countr_zero(bad) / 2;
    if (n == 0)
        return 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i dxa = swapAxes ? ya : xa, dxb = swapAxes ? yb : xb;
    const __m128i dya = swapAxes ? xa : _mm_sub_epi16(zero, ya), dyb = swapAxes ? xb : _mm_sub_epi16(zero, yb);
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    std::uint8_t pairs[2 * kShortPairs];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs),
                     _mm_or_si128(_mm_and_si128(dxa, lowBytes), _mm_slli_epi16(dya, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 16),
                     _mm_or_si128(_mm_and_si128(dxb, lowBytes), _mm_slli_epi16(dyb, 8)));
    GetRunStitches(pairs, out);
    std::int16_t ys[kShortPairs];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ys), ya);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ys + 8), yb);
    lastY = ys[n - 1];
    if (measure) {
        // Positions after each record, from the walk's, as sums of the moves so far;
        // sixteen moves of at most 64 fit 16 bits. Pairs from n on take no part.
        const __m128i count = _mm_set1_epi16(static_cast<short>(n));
        const __m128i ina = _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), count);
        const __m128i inb = _mm_cmplt_epi16(_mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15), count);
        // A pair past n moves nothing, so its sum repeats the last.
        const __m128i sxa = LaneSums16(_mm_and_si128(dxa, ina)), sya = LaneSums16(_mm_and_si128(dya, ina));
        const __m128i sxb = _mm_add_epi16(LaneSums16(_mm_and_si128(dxb, inb)), LastLane16(sxa));
        const __m128i syb = _mm_add_epi16(LaneSums16(_mm_and_si128(dyb, inb)), LastLane16(sya));
        const long long x = walk.x, y = walk.y;
        walk.minX = std::min(walk.minX, x + LowestLane16(_mm_min_epi16(sxa, sxb)));
        walk.maxX = std::max(walk.maxX, x + HighestLane16(_mm_max_epi16(sxa, sxb)));
        walk.minY = std::min(walk.minY, y + LowestLane16(_mm_min_epi16(sya, syb)));
        walk.maxY = std::max(walk.maxY, y + HighestLane16(_mm_max_epi16(sya, syb)));
        walk.x = x + static_cast<std::int16_t>(_mm_extract_epi16(sxb, 7));
        walk.y = y + static_cast<std::int16_t>(_mm_extract_epi16(syb, 7));
    }
    return n;
#else
    (void)p, (void)swapAxes, (void)out, (void)lastY, (void)measure, (void)walk;
    return 0;
#endif
}

} // namespace

namespace {

// What a stitch block tells besides its records.
struct CardDataShape {
    bool started = false; // the block's head was found and out cleared
    bool maskSet = false;
    int maskWidth = 0, maskHeight = 0;
    bool startJump = false; // the data opens with a feed pair (the jump from the mask's corner)
};

// The one decoder of the stitch block, for PEC and PES alike: the records into out,
// measured into walk as they are decoded where measure is set (a file read into a
// store wants the measures, a PES block does not).
std::pair<int, int> ReadCardDataInto(ByteReader& in, StitchRecords& out, bool measure, CStitches::RecordWalk& walk,
                                     CardDataShape& shape, bool swapAxes, bool standAlone,
                                     const std::vector<bool>* stops, optional<EndsEarly>* endsEarly)
{
    using Records = StitchRecords;
    const auto mask = [&shape](int w, int h) {
        shape.maskSet = true;
        shape.maskWidth = w;
        shape.maskHeight = h;
    };
    const auto startJump = [&shape] { shape.startJump = true; };
    // The block's length counts from its first byte.
    const std::size_t blockAt = in.Pos();
    std::uint8_t a = 0, b = 0;
    if (!in.Get8(a) || !in.Get8(b))
        return {LoadUnrecognizedExtension, 0};
    std::uint8_t length[3] = {};
    if (a == 0 && b == 0 && !in.Get(length, 3))
        return {LoadUnrecognizedExtension, 0};
    const std::uint64_t blockLength = length[0] | length[1] << 8 | length[2] << 16;
    out.clear();
    shape.started = true;
    const auto count = [&out] { return static_cast<int>(out.size()); };
    const auto addMove = [&](int dx, int dy, std::uint8_t type, bool addZeroMove) {
        if ((dx != 0 || dy != 0) && dx * dx + dy * dy < kShortMoveSquareLimit)
            out.push_back(CStitch{type, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
        else
            AppendLongMoveAnyLength(out, dx, dy, kMaxMoveLength, type, addZeroMove);
    };
    std::uint8_t head[3];
    if (!in.Get(head, 3))
        return {LoadUnrecognizedExtension, 0};
    if (head[0] != 0x31)
        return {LoadCorrupt, 0};
    const int scale = head[1] == 0xFF ? 1 : 10;
    int width = 0, height = 0;
    bool sizeFromStitches = false;
    if (head[2] == 0xF0) {
        std::uint16_t w = 0, h = 0;
        in.Get16(w);
        in.Get16(h);
        width = w;
        height = h;
        // Some programs write negative sizes: the stitches give the size instead.
        sizeFromStitches = static_cast<std::int16_t>(w) < 0 || static_cast<std::int16_t>(h) < 0;
    } else {
        std::uint8_t h = 0;
        in.Get8(h);
        width = head[2];
        height = h;
    }
    if (!sizeFromStitches)
        mask(swapAxes ? height * scale : width * scale, swapAxes ? width * scale : height * scale);
    const auto maskFromStitches = [&] {
        if (!sizeFromStitches)
            return;
        long long x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const CStitch& r : out) {
            x += r.dx, y += r.dy;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        mask(static_cast<int>(std::min<long long>(maxX - minX, INT32_MAX)),
             static_cast<int>(std::min<long long>(maxY - minY, INT32_MAX)));
    };

    bool dataSeen = !standAlone;
    // A stitch always adds a record: a feed met while there is none and no feed came
    // before opens the data.
    bool feedSeen = false;
    bool ended = false;
    int lastY = 0;
    size_t colourChanges = 0;
    // Reading from a local pointer keeps it in a register across the record appends;
    // the bytes left are checked once per record, and only the last few records of
    // the data take the checked reads.
    const std::uint8_t* const base = in.Data();
    const std::uint8_t* p = base + in.Pos();
    const std::uint8_t* const e = base + in.Size();
    // A missing byte reads as zero, as a failed Get8 leaves it.
    auto take = [&](auto checked) -> std::uint8_t {
        if constexpr (decltype(checked)::value)
            return p < e ? *p++ : 0;
        else
            return *p++;
    };
    auto any = [&](auto checked) {
        if constexpr (decltype(checked)::value)
            return p < e;
        else
            return true;
    };
    // One record; false on an unknown command byte.
    auto record = [&](auto checked) {
        const std::uint8_t c = *p++;
        if (c <= 0x8F) {
            const int x = c < 0x80 ? GetSignedSeven(c) : GetSignedTwelve(c, take(checked));
            int y = lastY;
            if (any(checked)) {
                // Not a coordinate: that byte is taken and the last y kept.
                const std::uint8_t c2 = *p++;
                if (c2 < 0x80)
                    y = GetSignedSeven(c2);
                else if (c2 <= 0x8F)
                    y = GetSignedTwelve(c2, take(checked));
            }
            lastY = y;
            const int mx = swapAxes ? y : x;
            const int my = swapAxes ? x : -y;
            addMove(mx, my, kStitchNormal, true);
            dataSeen = true;
        } else if (c == 0xFE) {
            // The colour change: 0xFE 0xB0 and the alternating byte. A lone 0xFE is passed over.
            if (any(checked) && *p == 0xB0) {
                ++p;
                take(checked);
                if (count() > 0) {
                    out.push_back(CStitch{kStitchColour, 0, 0});
                    ++colourChanges;
                }
            }
        } else if (c <= 0xBF) {
            // A feed: 0x9_ a jump, 0xA_ a trim, 0xB_ (both flags, as other programs write
            // it) a move with a trim.
            const int x = GetSignedTwelve(c, take(checked));
            int y = lastY;
            bool trim = c >= 0xB0;
            if (any(checked)) {
                const std::uint8_t c2 = *p++;
                if (c2 >= 0x90 && c2 <= 0xBF) {
                    y = GetSignedTwelve(c2, take(checked));
                    trim = trim || (c2 & 0x20) != 0;
                }
            }
            lastY = y;
            if (!feedSeen && count() == 0)
                startJump();
            feedSeen = true;
            if (!dataSeen) {
                dataSeen = true; // the start jump of a stand-alone block
                return true;
            }
            if (trim) {
                const auto& recs = out;
                size_t k = recs.size();
                size_t jumpsAfter = 0;
                while (k > 0 && recs[k - 1].type == kStitchJump) {
                    --k;
                    ++jumpsAfter;
                }
                // A trim after a trim, or between a colour change and the block's first
                // needle point, cuts nothing more; after a stop the thread is still there.
                const bool afterStop = stops != nullptr && colourChanges < stops->size() && (*stops)[colourChanges];
                const bool trimmed = k > 0 && ((recs[k - 1].type == kStitchTrim && jumpsAfter > 0) ||
                                               (recs[k - 1].type == kStitchColour && !afterStop));
                if (!trimmed)
                    out.push_back(CStitch{kStitchTrim, 0, 0});
            }
            const int mx = swapAxes ? y : x;
            const int my = swapAxes ? x : -y;
            addMove(mx, my, kStitchJump, false);
        } else if (c == 0xE0) {
            take(checked);
        } else if (c == 0xFF) {
            ended = true;
            if (standAlone)
                out.push_back(CStitch{kStitchEnd, 0, 0});
        } else {
            return false;
        }
        return true;
    };
    // No record is longer than four bytes.
    constexpr std::ptrdiff_t kLongestRecord = 4;
    // Room for the records the bytes hold as short stitches and half as much again for
    // the pieces of long moves: no regrowth, with its copy of every record, on the way
    // for most designs. Room never touched costs no memory.
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(e - p) / 4 * 3 + 16, kMaxStitchRecords + 1u));
    // Runs of short stitches (two 7-bit values, shorter than a piece) are written in
    // place: no call and no check of the list per record.
    constexpr int kRun = 256;
    size_t walked = 0;
    // The two fixed words before the data, stored byte-swapped by some writers: skipped
    // whatever they hold. Then a start jump whose first byte has bit 7 set, with any flag
    // nibble; a colour change, the end or a stitch there opens the data itself.
    if (e - p < 4) {
        in.SetPos(static_cast<std::size_t>(e - base));
        return {LoadUnrecognizedExtension, 0};
    }
    p += 4;
    if (p < e && (p[0] & 0x80) != 0 && p[0] != 0xFF && !(p[0] == 0xFE && (e - p < 2 || p[1] == 0xB0))) {
        if (e - p < 4) {
            in.SetPos(static_cast<std::size_t>(e - base));
            return {LoadUnrecognizedExtension, 0};
        }
        const bool feeds = p[0] >= 0x90 && p[0] <= 0xAF && p[2] >= 0x90 && p[2] <= 0xAF;
        const int x = GetSignedTwelve(p[0], p[1]), y = GetSignedTwelve(p[2], p[3]);
        p += 4;
        // Its y is no stitch's: a y cut from the first stitch reads as zero.
        startJump();
        feedSeen = true;
        if (dataSeen) {
            // Kept in a block inside another file: a move, and a cut where both are trim feeds.
            if (feeds && (p[-2] & 0x20) != 0)
                out.push_back(CStitch{kStitchTrim, 0, 0});
            addMove(swapAxes ? y : x, swapAxes ? x : -y, kStitchJump, false);
            for (; measure && walked < out.size(); ++walked)
                walk.Add(out[walked]);
        }
        dataSeen = true;
    }
    while (!ended && p < e && ValidateStitchCount(count())) {
        {
            // Room for the most one round adds (a run, or a trim and the pieces of the
            // longest move), grown here in bulk: the vector's own regrowth moves a record
            // at a time through the allocator.
            constexpr std::size_t kMostPerRound = 320;
            if (out.capacity() - out.size() < kMostPerRound) {
                Records bigger;
                bigger.reserve(2 * out.capacity() + kMostPerRound);
                bigger.resize(out.size());
                if (!out.empty())
                    std::memcpy(bigger.data(), out.data(), out.size() * sizeof(CStitch));
                out.swap(bigger);
            }
        }
        if (e - p >= 2 && ((p[0] | p[1]) & 0x80) == 0) {
            const std::size_t room = static_cast<std::size_t>(kMaxStitchRecords) + 1 - out.size();
            const std::size_t limit = std::min<std::size_t>({room, static_cast<std::size_t>(e - p) / 2, kRun});
            // Into the vector in place: its room is uncleared and grown above.
            const std::size_t at = out.size();
            out.resize(at + limit);
            CStitch* const to = out.data() + at;
            // A local copy, with no call in the loop, stays in registers.
            CStitches::RecordWalk w = walk;
            std::size_t n = 0;
            int y = lastY;
            while (n < limit) {
                if (limit - n >= kShortPairs && e - p >= 2 * kShortPairs) {
                    const int k = ShortPairs(p, swapAxes, to + n, y, measure, w);
                    p += 2 * k;
                    n += static_cast<std::size_t>(k);
                    if (k == kShortPairs)
                        continue;
                    if (k > 0)
                        break; // the next is no short stitch
                }
                const int cx = GetSignedSeven(p[0]), cy = GetSignedSeven(p[1]);
                if (((p[0] | p[1]) & 0x80) != 0 || cx * cx + cy * cy >= kShortMoveSquareLimit)
                    break;
                y = cy;
                const CStitch r = swapAxes
                                      ? CStitch{kStitchNormal, static_cast<std::int8_t>(cy), static_cast<std::int8_t>(cx)}
                                      : CStitch{kStitchNormal, static_cast<std::int8_t>(cx), static_cast<std::int8_t>(-cy)};
                to[n++] = r;
                if (measure)
                    w.Move(r.dx, r.dy); // stitches all: no colour change
                p += 2;
            }
            out.resize(at + n);
            walk = w;
            walked += n;
            if (n > 0) {
                lastY = y;
                dataSeen = true;
                continue;
            }
        }
        const bool known = e - p >= kLongestRecord ? record(std::false_type{}) : record(std::true_type{});
        if (!known) {
            in.SetPos(static_cast<std::size_t>(p - base));
            return {LoadCorrupt, 0};
        }
        if (measure) {
            // Records are only ever added at the end, and those walked stay as they are.
            CStitches::RecordWalk w = walk;
            for (; walked < out.size(); ++walked)
                w.Add(out[walked]);
            walk = w;
        }
    }
    in.SetPos(static_cast<std::size_t>(p - base));
    maskFromStitches();
    if (dataSeen && ValidateStitchCount(count())) {
        // Without its end byte, a block that the file cuts before its length was cut; the
        // records read so far are the design.
        if (!ended && endsEarly != nullptr && blockLength > in.Size() - blockAt)
            *endsEarly = EndsEarly{in.Size() - blockAt, blockLength, EndsEarly::Bytes};
        return {LoadOk, count()};
    }
    return {LoadUnrecognizedExtension, 0};
}

} // namespace

std::pair<int, int> ReadCardData(ByteReader& in, CStitchBuildingArray& records, bool swapAxes, bool standAlone,
                                 optional<EndsEarly>* endsEarly)
{
    StitchRecords read;
    CStitches::RecordWalk unused;
    CardDataShape shape;
    const auto result = ReadCardDataInto(in, read, false, unused, shape, swapAxes, standAlone, nullptr, endsEarly);
    if (shape.started)
        records.Records().assign(read.begin(), read.end());
    if (shape.maskSet)
        records.SetMask(shape.maskWidth, shape.maskHeight);
    if (shape.startJump)
        records.SetStartJump(true);
    return result;
}

std::pair<int, int> ReadCardData(ByteReader& in, StitchRecords& records, CStitches::Measures& measures, bool swapAxes,
                                 bool standAlone, const std::vector<bool>* stops, optional<EndsEarly>* endsEarly)
{
    CStitches::RecordWalk walk;
    CardDataShape shape;
    const auto result = ReadCardDataInto(in, records, true, walk, shape, swapAxes, standAlone, stops, endsEarly);
    measures = walk.Result();
    return result;
}

int PutName(char* label, const std::string& path)
{
    const size_t sep = path.find_last_of("/\\");
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    size_t end = path.find('.', start);
    if (end == std::string::npos)
        end = path.size();
    const size_t n = std::min<size_t>(end - start, 8);
    std::memcpy(label, path.data() + start, n);
    return static_cast<int>(n);
}

const CStitch* RecordsOf(CRelativeStitches& design)
{
    return design.Records().data();
}

double AngleTri(int x1, int y1, int x2, int y2)
{
    if ((x1 == 0 && y1 == 0) || (x2 == 0 && y2 == 0) || (x1 == x2 && y1 == y2))
        return 180.0;
    const double l1 = std::sqrt(static_cast<double>(x1) * x1 + static_cast<double>(y1) * y1);
    const double l2 = std::sqrt(static_cast<double>(x2) * x2 + static_cast<double>(y2) * y2);
    double c = (-static_cast<double>(x1) * x2 - static_cast<double>(y1) * y2) / (l1 * l2);
    c = std::clamp(c, -1.0, 1.0);
    return std::acos(c) * 57.29577950560105;
}

} // namespace QorSoftware::StitchFormats
