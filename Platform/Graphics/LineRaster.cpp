#include "Platform/Graphics/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#if (!defined(QOR_SIMD) || QOR_SIMD) && defined(__SSE2__)
#define QOR_LINE_RASTER_SSE2 1
#include <emmintrin.h>
#else
#define QOR_LINE_RASTER_SSE2 0
#endif

namespace QorPlatform::Graphics {

namespace {

// Blue, red, green and alpha of a pixel in 16-bit lanes.
uint64_t SpreadLineRasterPixel(uint32_t pixel)
{
    return uint64_t(pixel & 0x00FF00FFu) | (uint64_t(pixel & 0xFF00FF00u) << 24);
}

// In a picture larger than the caches each new row is a miss, which would come one at a
// time: the pixel some columns ahead is asked for early.
inline void ReadAheadOfLineRaster(const uint32_t* column, int32_t i, int32_t count, int64_t v, int64_t step,
                                  int64_t half, size_t uStep, size_t vStep, int32_t vLimit0, int32_t vLimit1)
{
    if (i + LineRaster::kPrefetchColumns < count) {
        const int64_t row =
            std::clamp((v + LineRaster::kPrefetchColumns * step - half) >> 16, int64_t(vLimit0), int64_t(vLimit1) - 1);
        __builtin_prefetch(column + LineRaster::kPrefetchColumns * uStep + size_t(row) * vStep, 1);
    }
}

} // namespace

void LineRaster::SetColour(const Color& colour)
{
    if (HasColour(colour))
        return;
    coloured_ = true;
    colour_ = colour;
    const double a = std::clamp(colour.alpha, 0.0, 1.0);
    const double channels[4] = {std::clamp(colour.blue, 0.0, 1.0) * a, std::clamp(colour.green, 0.0, 1.0) * a,
                                std::clamp(colour.red, 0.0, 1.0) * a, a};
    uint32_t c8[4];
    for (int c = 0; c < 4; ++c)
        c8[c] = uint32_t(channels[c] * 255.0 + 0.5);
    const uint32_t a16 = uint32_t(a * 65536.0 + 0.5);
    for (uint32_t k = 0; k <= 256; ++k) {
        uint64_t s[4];
        for (int c = 0; c < 4; ++c)
            s[c] = (c8[c] * k + 128) >> 8;
        source[k] = SpreadLineRasterPixel(uint32_t(s[0] | s[1] << 8 | s[2] << 16 | s[3] << 24));
        keep[k] = 256u - ((a16 * k + 32768) >> 16);
        sourceLanes[k] = s[0] | s[1] << 16 | s[2] << 32 | s[3] << 48;
        keepLanes[k] = keep[k] * 0x0001000100010001ull;
    }
}

// Coverage k of 256: what stays below plus the colour's share, each channel limited to
// 255 against rounding; the four channels at once, 16 bits apart.
inline void LineRaster::Blend(uint32_t& d, uint32_t k) const
{
    if (k == 0)
        return;
    k = std::min(k, 256u);
    uint64_t sum = (((SpreadLineRasterPixel(d) * keep[k] + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull) + source[k];
    sum |= ((sum >> 8) & 0x0001000100010001ull) * 0xFFu;
    d = uint32_t(sum & 0x00FF00FFu) | uint32_t((sum >> 24) & 0xFF00FF00u);
}

#if QOR_LINE_RASTER_SSE2
// Two pixels in 16-bit lanes at coverages ka and kb: per channel (d x keep + 128) >> 8 plus
// the colour's share, to be packed back with saturation at 255: the scalar form's
// arithmetic, lane for lane.
inline __m128i BlendTwoLanes(__m128i d16, const uint64_t* keepLanes, const uint64_t* sourceLanes, uint32_t ka,
                             uint32_t kb)
{
    const __m128i keepAB = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&keepLanes[ka])),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&keepLanes[kb])));
    const __m128i sourceAB = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&sourceLanes[ka])),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&sourceLanes[kb])));
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, keepAB), _mm_set1_epi16(128)), 8), sourceAB);
}
#endif

// n neighbouring pixels at coverages k (at most 256 each). Coverage 0 keeps a pixel as it
// is (all of it stays, none of the colour is added), so a span need not skip it.
void LineRaster::BlendSpan(uint32_t* p, const uint16_t* k, int n) const
{
    int i = 0;
#if QOR_LINE_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = BlendTwoLanes(_mm_unpacklo_epi8(d, zero), keepLanes, sourceLanes, k[i], k[i + 1]);
        const __m128i hi = BlendTwoLanes(_mm_unpackhi_epi8(d, zero), keepLanes, sourceLanes, k[i + 2], k[i + 3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
    if (i + 2 <= n) {
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = BlendTwoLanes(_mm_unpacklo_epi8(d, zero), keepLanes, sourceLanes, k[i], k[i + 1]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, zero));
        i += 2;
    }
#endif
    for (; i < n; ++i)
        Blend(p[i], k[i]);
}

// The pixels of one column, vStep apart, at coverages k.
inline void LineRaster::BlendColumn(uint32_t* p, size_t vStep, const uint16_t* k, int rows) const
{
    int j = 0;
#if QOR_LINE_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; j + 2 <= rows; j += 2) {
        uint32_t* a = p + size_t(j) * vStep;
        uint32_t* b = a + vStep;
        const __m128i d = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(*a)), _mm_cvtsi32_si128(int32_t(*b)));
        const __m128i out =
            _mm_packus_epi16(BlendTwoLanes(_mm_unpacklo_epi8(d, zero), keepLanes, sourceLanes, k[j], k[j + 1]), zero);
        *a = uint32_t(_mm_cvtsi128_si32(out));
        *b = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
    }
#endif
    for (; j < rows; ++j)
        Blend(p[size_t(j) * vStep], k[j]);
}

// One column of the segment: its centre across at v and its share along, both with
// 16 fraction bits.
void LineRaster::Column(uint32_t* column, size_t vStep, int64_t v, int64_t half, uint64_t share, int64_t limit0,
                        int64_t limit1) const
{
    const int64_t top = std::max(v - half, limit0), bottom = std::min(v + half, limit1);
    if (bottom <= top)
        return;
    auto k = [share](int64_t cover) { return uint32_t((uint64_t(cover) * share + (1u << 23)) >> 24); };
    const int64_t rowTop = top >> 16, rowBottom = (bottom - 1) >> 16;
    uint32_t* pixel = column + size_t(rowTop) * vStep;
    if (rowTop == rowBottom) {
        Blend(*pixel, k(bottom - top));
        return;
    }
    Blend(*pixel, k(((rowTop + 1) << 16) - top));
    for (int64_t row = rowTop + 1; row < rowBottom; ++row) {
        pixel += vStep;
        Blend(*pixel, k(65536));
    }
    Blend(pixel[vStep], k(bottom - (rowBottom << 16)));
}

// A whole column's coverage of each row it reaches, its share being all of it:
// k = (cover + 128) >> 8, as Column finds it. The number of rows; none when the clip
// leaves nothing, more than kRunRows not filled in.
inline int LineRaster::ColumnCover(int64_t v, int64_t half, int64_t limit0, int64_t limit1, int64_t& rowTop,
                                   uint16_t* k, size_t kStep)
{
    const int64_t top = std::max(v - half, limit0), bottom = std::min(v + half, limit1);
    if (bottom <= top)
        return 0;
    rowTop = top >> 16;
    const int64_t rowBottom = (bottom - 1) >> 16;
    const int rows = int(rowBottom - rowTop + 1);
    if (rows > kRunRows)
        return rows;
    if (rows == 1) {
        k[0] = uint16_t((bottom - top + 128) >> 8);
        return 1;
    }
    k[0] = uint16_t((((rowTop + 1) << 16) - top + 128) >> 8);
    for (int j = 1; j + 1 < rows; ++j)
        k[size_t(j) * kStep] = 256;
    k[size_t(rows - 1) * kStep] = uint16_t((bottom - (rowBottom << 16) + 128) >> 8);
    return rows;
}

// Columns that all reach the same rows at the same coverage (a line along x or y).
void LineRaster::Straight(uint32_t* column, size_t uStep, size_t vStep, int32_t count, int64_t v, int64_t half,
                          int64_t limit0, int64_t limit1) const
{
    uint16_t k[kRunRows];
    int64_t rowTop = 0;
    const int rows = ColumnCover(v, half, limit0, limit1, rowTop, k, 1);
    if (rows == 0)
        return;
    if (rows > kRunRows) {
        for (int32_t i = 0; i < count; ++i, column += uStep)
            Column(column, vStep, v, half, 65536, limit0, limit1);
        return;
    }
    if (vStep == 1) {
        for (int32_t i = 0; i < count; ++i, column += uStep)
            BlendSpan(column + size_t(rowTop), k, rows);
        return;
    }
    for (int j = 0; j < rows; ++j)
        BlendRow(column + size_t(rowTop + j) * vStep, k[j], count);
}

// n neighbouring pixels at one coverage k.
void LineRaster::BlendRow(uint32_t* p, uint32_t k, int32_t n) const
{
    if (k == 0)
        return;
    k = std::min(k, 256u);
    int32_t i = 0;
#if QOR_LINE_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i keepK = _mm_set1_epi64x(int64_t(keepLanes[k])), sourceK = _mm_set1_epi64x(int64_t(sourceLanes[k]));
    auto blend = [&](__m128i d16) {
        return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, keepK), half), 8), sourceK);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                         _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; i < n; ++i)
        Blend(p[i], k);
}

// Whole columns along x: runs of neighbouring columns that reach the same rows are
// blended row by row.
template <bool kAhead>
void LineRaster::RunsAlongX(uint32_t* column, int64_t v, int64_t step, int64_t half, int64_t limit0, int64_t limit1,
                            int32_t count, int32_t vLimit0, int32_t vLimit1) const
{
    const size_t vStep = size_t(stride);
    uint16_t run[kRunRows][kRunColumns];
    int64_t runTop = 0;
    int runRows = 0, runLength = 0;
    uint32_t* runStart = nullptr;
    auto flush = [&]() {
        for (int j = 0; j < runRows; ++j)
            BlendSpan(runStart + size_t(runTop + j) * vStep, run[j], runLength);
        runLength = 0;
    };
    uint16_t k[kRunRows];
    // Half a row or more a column: runs would be a column or two long.
    if (step >= 32768 || step <= -32768) {
        for (int32_t i = 0; i < count; ++i, v += step, ++column) {
            if constexpr (kAhead)
                ReadAheadOfLineRaster(column, i, count, v, step, half, 1, vStep, vLimit0, vLimit1);
            int64_t rowTop = 0;
            const int rows = ColumnCover(v, half, limit0, limit1, rowTop, k, 1);
            if (rows > kRunRows)
                Column(column, vStep, v, half, 65536, limit0, limit1);
            else if (rows > 0)
                BlendColumn(column + size_t(rowTop) * vStep, vStep, k, rows);
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i, v += step, ++column) {
        if constexpr (kAhead)
            ReadAheadOfLineRaster(column, i, count, v, step, half, 1, vStep, vLimit0, vLimit1);
        int64_t rowTop = 0;
        const int rows = ColumnCover(v, half, limit0, limit1, rowTop, k, 1);
        if (rows == 0)
            continue;
        if (runLength > 0 && (rowTop != runTop || rows != runRows || runLength == kRunColumns))
            flush();
        if (rows > kRunRows) {
            Column(column, vStep, v, half, 65536, limit0, limit1);
            continue;
        }
        if (runLength == 0) {
            runTop = rowTop;
            runRows = rows;
            runStart = column;
        }
        for (int j = 0; j < rows; ++j)
            run[j][runLength] = k[j];
        ++runLength;
    }
    if (runLength > 0)
        flush();
}

// Whole columns along y: each is a row of the picture, its pixels neighbours.
template <bool kAhead>
void LineRaster::RowsAlongY(uint32_t* column, int64_t v, int64_t step, int64_t half, int64_t limit0, int64_t limit1,
                            int32_t count, int32_t vLimit0, int32_t vLimit1) const
{
    const size_t uStep = size_t(stride);
    uint16_t k[kRunRows];
    for (int32_t i = 0; i < count; ++i, v += step, column += uStep) {
        if constexpr (kAhead)
            ReadAheadOfLineRaster(column, i, count, v, step, half, uStep, 1, vLimit0, vLimit1);
        int64_t rowTop = 0;
        const int rows = ColumnCover(v, half, limit0, limit1, rowTop, k, 1);
        if (rows > kRunRows)
            Column(column, 1, v, half, 65536, limit0, limit1);
        else if (rows > 0)
            BlendSpan(column + size_t(rowTop), k, rows);
    }
}

void LineRaster::Box(double left, double top, double right, double bottom)
{
    left = std::max(left, double(x0));
    top = std::max(top, double(y0));
    right = std::min(right, double(x1));
    bottom = std::min(bottom, double(y1));
    if (!(right > left) || !(bottom > top))
        return;
    // Fixed point with 16 fraction bits; the clip keeps every value small.
    const int64_t l = int64_t(left * 65536.0 + 0.5), r = int64_t(right * 65536.0 + 0.5);
    const int64_t t = int64_t(top * 65536.0 + 0.5), b = int64_t(bottom * 65536.0 + 0.5);
    if (r <= l || b <= t)
        return;
    // What of [from, to) lies in pixel `cell`.
    auto cover = [](int64_t from, int64_t to, int64_t cell) {
        return uint64_t(std::min(to, (cell + 1) << 16) - std::max(from, cell << 16));
    };
    const int64_t colFirst = l >> 16, colLast = (r - 1) >> 16, rowFirst = t >> 16, rowLast = (b - 1) >> 16;
    const uint64_t leftCover = cover(l, r, colFirst), rightCover = cover(l, r, colLast);
    for (int64_t row = rowFirst; row <= rowLast; ++row) {
        const uint64_t across = cover(t, b, row);
        auto k = [across](uint64_t along) { return uint32_t((along * across + (1u << 23)) >> 24); };
        uint32_t* p = pixels + size_t(row) * size_t(stride);
        Blend(p[colFirst], k(leftCover));
        if (colLast > colFirst) {
            BlendRow(p + colFirst + 1, k(65536), int32_t(colLast - colFirst - 1));
            Blend(p[colLast], k(rightCover));
        }
    }
}

void LineRaster::Segment(double ax, double ay, double bx, double by, double width)
{
    Draw(ax, ay, bx, by, width, false);
}

void LineRaster::SegmentPlain(double ax, double ay, double bx, double by, double width)
{
    Draw(ax, ay, bx, by, width, true);
}

// The segment's area coverage at `width`, column by column along its major axis: each
// column's share of the segment spreads over the rows that its cross-section covers.
void LineRaster::Draw(double ax, double ay, double bx, double by, double width, bool plain)
{
    const double dx = bx - ax, dy = by - ay;
    if (!(std::fabs(dx) + std::fabs(dy) > 0) || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    double u0 = xMajor ? ax : ay, v0 = xMajor ? ay : ax, u1 = xMajor ? bx : by, v1 = xMajor ? by : bx;
    if (u0 > u1) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const int32_t uLimit0 = xMajor ? x0 : y0, uLimit1 = xMajor ? x1 : y1;
    const int32_t vLimit0 = xMajor ? y0 : x0, vLimit1 = xMajor ? y1 : x1;
    if (u1 < uLimit0 || u0 >= uLimit1)
        return;
    const double slope = (v1 - v0) / (u1 - u0);
    // Far outside the clip across: nothing to draw, and no fixed-point overflow.
    const double vMin = std::min(v0, v1), vMax = std::max(v0, v1);
    if (vMax + 2 < vLimit0 || vMin - 2 >= vLimit1 || vMax - vMin > 1e6 || std::fabs(vMin) > 1e6)
        return;
    // Fixed point with 16 fraction bits, rounded half away from zero.
    auto fix = [](double x) { return int64_t(x * 65536.0 + (x >= 0 ? 0.5 : -0.5)); };
    const int64_t half = fix(width * std::sqrt(1 + slope * slope) / 2);
    const size_t uStep = xMajor ? 1 : size_t(stride), vStep = xMajor ? size_t(stride) : 1;
    const int64_t limit0 = int64_t(vLimit0) << 16, limit1 = int64_t(vLimit1) << 16;
    // A column the segment only partly crosses: its own centre and share.
    auto partial = [&](double cu) {
        if (cu < uLimit0 || cu >= uLimit1)
            return;
        const double from = std::max(cu, u0), to = std::min(cu + 1, u1);
        if (to > from)
            Column(pixels + size_t(cu) * uStep, vStep, fix(v0 + ((from + to) / 2 - u0) * slope), half,
                   uint64_t(fix(to - from)), limit0, limit1);
    };
    const double lowWhole = std::ceil(u0), highWhole = std::floor(u1); // whole columns lowWhole ... highWhole - 1
    // Within one column; a segment shorter than a pixel that crosses a column edge
    // (lowWhole == highWhole) has a part in each column beside that edge.
    if (highWhole < lowWhole) {
        partial(std::floor(u0));
        return;
    }
    if (lowWhole > u0)
        partial(lowWhole - 1);
    const int32_t first = int32_t(std::max(lowWhole, double(uLimit0)));
    const int32_t last = int32_t(std::min(highWhole, double(uLimit1))) - 1;
    const int64_t step = fix(slope);
    int64_t v = fix(v0 + (first + 0.5 - u0) * slope);
    uint32_t* column = pixels + size_t(first) * uStep;
    // Two loops, so that a picture the caches hold runs the one that reads nothing ahead.
    if (plain) {
        auto columns = [&](auto fetch) {
            for (int32_t cu = first; cu <= last; ++cu, v += step, column += uStep) {
                if constexpr (decltype(fetch)::value)
                    ReadAheadOfLineRaster(column, cu - first, last - first + 1, v, step, half, uStep, vStep, vLimit0,
                                          vLimit1);
                Column(column, vStep, v, half, 65536, limit0, limit1);
            }
        };
        if (prefetch)
            columns(std::true_type{});
        else
            columns(std::false_type{});
    } else {
        // Each whole column's coverage per row; across the rows of a column the pixels are
        // neighbours when y is the major axis, and along a run of columns that reach the
        // same rows when x is: either way they are blended as spans, each pixel once.
        const int32_t count = last - first + 1;
        if (count > 0 && step == 0)
            Straight(column, uStep, vStep, count, v, half, limit0, limit1);
        else if (count > 0 && xMajor)
            prefetch ? RunsAlongX<true>(column, v, step, half, limit0, limit1, count, vLimit0, vLimit1)
                     : RunsAlongX<false>(column, v, step, half, limit0, limit1, count, vLimit0, vLimit1);
        else if (count > 0)
            prefetch ? RowsAlongY<true>(column, v, step, half, limit0, limit1, count, vLimit0, vLimit1)
                     : RowsAlongY<false>(column, v, step, half, limit0, limit1, count, vLimit0, vLimit1);
    }
    if (u1 > highWhole)
        partial(highWhole);
}

} // namespace QorPlatform::Graphics
