#pragma once
// The pixel side of the thread drawer: squares in design units, mapped to a bitmap by
// the renderer, plus the premultiplied-alpha bitmap renderer that views draw into.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Simd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace QorSoftware::Qh4::Drawing {

class IDD3DRenderer {
public:
    virtual ~IDD3DRenderer() = default;
    // Opaque rectangle, top-left corner and size in document units; colour 0..255.
    virtual void operator()(float x, float y, float width, float height, unsigned r, unsigned g, unsigned b) = 0;
    // The same with an opacity out of 256 before the colour.
    virtual void operator()(float x, float y, float width, float height, unsigned alpha, unsigned r, unsigned g,
                            unsigned b) = 0;
    virtual void Flush() {}
    // A renderer that wants its own section count stores it and answers true.
    virtual bool CalculateNbOfSections(CommonTypes::PointI, CommonTypes::PointI, int32_t&) { return false; }
    virtual void DocToBmp(float& x, float& y) const = 0;
    virtual void BmpToDoc(float& x, float& y) const = 0;
    // One bitmap pixel at a coverage out of 256; renderers without pixels ignore it.
    virtual void operator()(int32_t, int32_t, unsigned, unsigned, unsigned, unsigned) {}
    // False only when a rectangle of this top and height (document units) would change
    // no pixel the renderer may write: drawers then skip its shading.
    virtual bool ReachesRows(float /*y*/, float /*height*/) const { return true; }
    // True only when every pixel such a rectangle can change is one the renderer may
    // write: drawers then need not ask of its parts.
    virtual bool WithinRows(float /*y*/, float /*height*/) const { return false; }
    // False only when a rectangle of this left and width (document units) would change
    // no pixel the renderer may write.
    virtual bool ReachesColumns(float /*x*/, float /*width*/) const { return true; }
    virtual bool WithinColumns(float /*x*/, float /*width*/) const { return false; }
    // True for a renderer that paints every rectangle as a patch around it (see SpreadRows).
    virtual bool SpreadsSquares() const { return false; }
};

// A spreading renderer paints a rectangle over two of its heights above and below it
// (and two of its widths either side): these are the rows it can change for one of this
// top and height (the columns for a left and width).
inline void SpreadRows(float& y, float& height)
{
    constexpr float kSpread = 2.0f;
    y -= kSpread * height;
    height *= 2.0f * kSpread;
}

// Draws into caller memory of 32-bit words 0xAABBGGRR (bytes R, G, B, A), premultiplied.
// Rectangle edges are taken in 1/256 pixel and partly covered pixels blend by coverage.
template <class Interface = IDD3DRenderer>
class DibPmaRendererT : public Interface {
public:
    DibPmaRendererT(uint32_t* data, int32_t strideBytes, int32_t width, int32_t height, float bitmapCentreX,
                    float bitmapCentreY, float docCentreX, float docCentreY, float scaleX, float scaleY)
        : m_data(reinterpret_cast<uint8_t*>(data)), m_stride(strideBytes), m_width(width), m_height(height),
          m_bcx(bitmapCentreX), m_bcy(bitmapCentreY), m_dcx(docCentreX), m_dcy(docCentreY), m_sx(scaleX),
          m_sy(scaleY), m_rowEnd(height), m_colEnd(width)
    {
    }

    // Writes only rows [first, end) from now on, so bands of one picture can be drawn
    // apart, each blending its pixels in the order a whole drawing would.
    void SetRowBand(int32_t first, int32_t end)
    {
        const int32_t rows = std::max(m_height, 0);
        m_rowFirst = std::clamp(first, 0, rows);
        m_rowEnd = std::clamp(end, m_rowFirst, rows);
    }

    // Writes only columns [first, end) from now on: a caller showing part of a picture
    // has those pixels drawn as the whole picture has them and no others.
    void SetColumnWindow(int32_t first, int32_t end)
    {
        const int32_t columns = std::max(m_width, 0);
        m_colFirst = std::clamp(first, 0, columns);
        m_colEnd = std::clamp(end, m_colFirst, columns);
    }

    bool ReachesRows(float y, float height) const override { return Reaches(y, height); }
    bool Reaches(float y, float height) const
    {
        int32_t first = 0, last = 0;
        return RowSpan(y, height, first, last) && std::max(first, m_rowFirst) <= std::min(last, m_rowEnd - 1);
    }
    // The rows FillRect works out for this rectangle, before clipping; false for none.
    bool RowSpan(float y, float height, int32_t& first, int32_t& last) const
    {
        float x0 = 0, y0 = y, x1 = 0, y1 = y + height;
        ToBitmap(x0, y0);
        ToBitmap(x1, y1);
        return PixelSpan(y0, y1, first, last);
    }
    // The pixels from bitmap coordinate v0 to v1 as FillRect rounds them.
    static bool PixelSpan(float v0, float v1, int32_t& first, int32_t& last)
    {
        const int32_t f0 = Fixed(v0), f1 = Fixed(v1);
        if (f1 <= f0)
            return false;
        first = f0 >> 8;
        last = (f1 - 1) >> 8;
        return true;
    }
    bool WithinRows(float y, float height) const override
    {
        int32_t first = 0, last = 0;
        return RowSpan(y, height, first, last) && first >= m_rowFirst && last < m_rowEnd;
    }
    bool ReachesColumns(float x, float width) const override
    {
        int32_t first = 0, last = 0;
        return ColumnSpan(x, width, first, last) && std::max(first, m_colFirst) <= std::min(last, m_colEnd - 1);
    }
    bool WithinColumns(float x, float width) const override
    {
        int32_t first = 0, last = 0;
        return ColumnSpan(x, width, first, last) && first >= m_colFirst && last < m_colEnd;
    }
    // The columns FillRect works out for this rectangle, before clipping; false for none.
    bool ColumnSpan(float x, float width, int32_t& first, int32_t& last) const
    {
        float x0 = x, y0 = 0, x1 = x + width, y1 = 0;
        ToBitmap(x0, y0);
        ToBitmap(x1, y1);
        return PixelSpan(x0, x1, first, last);
    }
    int32_t ColumnFirst() const { return m_colFirst; }
    int32_t ColumnEnd() const { return m_colEnd; }
    int32_t RowFirst() const { return m_rowFirst; }
    int32_t RowEnd() const { return m_rowEnd; }

    void DocToBmp(float& x, float& y) const override { ToBitmap(x, y); }
    // The same without a virtual call, for the renderer's own use.
    void ToBitmap(float& x, float& y) const
    {
        x = (x - m_dcx) * m_sx + m_bcx;
        y = (y - m_dcy) * m_sy + m_bcy;
    }
    void BmpToDoc(float& x, float& y) const override
    {
        x = (x - m_bcx) / m_sx + m_dcx;
        y = (y - m_bcy) / m_sy + m_dcy;
    }

    void operator()(float x, float y, float width, float height, unsigned r, unsigned g, unsigned b) override
    {
        FillOpaque(x, y, width, height, r, g, b);
    }
    // The opaque rectangle without a virtual call, for drawers that know this renderer.
    void FillOpaque(float x, float y, float width, float height, unsigned r, unsigned g, unsigned b)
    {
#if QOR_SSE2
        if (Simd::VectorKernels() && FillOpaqueNarrow(x, y, width, height, r, g, b))
            return;
#endif
        FillRect(x, y, width, height, r, g, b, OpaqueCoverage);
    }
    // Squares of one size (document units), top-left corners xs[k], ys[k] and colours
    // words[k] (OpaqueWord), drawn in turn as FillOpaque draws each.
    void FillOpaqueSquares(const float* xs, const float* ys, const uint32_t* words, int32_t count, float size)
    {
#if QOR_SSE2
        if (Simd::VectorKernels()) {
            FillOpaqueSquaresSse2(xs, ys, words, count, size);
            return;
        }
#endif
        for (int32_t k = 0; k < count; ++k) {
            const uint32_t w = words[k];
            FillRect(xs[k], ys[k], size, size, w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF, OpaqueCoverage);
        }
    }
    // The word of an opaque colour (bytes R, G, B, 255).
    static uint32_t OpaqueWord(unsigned r, unsigned g, unsigned b) { return Opaque(r, g, b); }
    void operator()(float x, float y, float width, float height, unsigned alpha, unsigned r, unsigned g,
                    unsigned b) override
    {
        const int64_t a = alpha;
        FillRect(x, y, width, height, r, g, b,
                 [a](int32_t cw, int32_t ch) { return int32_t((a * ch * cw + 32512) / 65536); });
    }

    // One pixel at an opacity out of 256.
    void operator()(int32_t x, int32_t y, unsigned opacity, unsigned r, unsigned g, unsigned b) override
    {
        if (x < m_colFirst || y < m_rowFirst || x >= m_colEnd || y >= m_rowEnd || opacity == 0)
            return;
        Blend(Pixel(x, y), int32_t(std::min(opacity, 256u)), r, g, b);
    }

    // Composites a row of premultiplied words over the bitmap, clipped to it: values[i]
    // lands on pixel x0 + i of the row.
    void SetPixelRow255_PMA(int32_t x0, int32_t count, const uint32_t* values, int32_t row)
    {
        int32_t first = 0, last = 0;
        if (!ClipRow(x0, count, row, first, last))
            return;
        uint8_t* d = Pixel(first, row);
        const uint32_t* src = values + (int64_t(first) - x0);
        for (int32_t x = first; x < last; ++x, d += 4)
            SourceOver(d, *src++);
    }

    // The same with every source byte first scaled by multiplier / 255 (0 ... 255).
    void PaintSourceOverPixelRowWithAlphaMultiplier(int32_t x0, int32_t count, const uint32_t* values,
                                                    uint32_t multiplier, int32_t row)
    {
        int32_t first = 0, last = 0;
        if (!ClipRow(x0, count, row, first, last))
            return;
        multiplier &= 0xFF;
        if (multiplier == 0)
            return;
        uint8_t* d = Pixel(first, row);
        const uint32_t* src = values + (int64_t(first) - x0);
        for (int32_t x = first; x < last; ++x, d += 4) {
            const uint32_t s = *src++;
            if (s != 0)
                SourceOver(d, ScaleBytes(s, multiplier));
        }
    }

    // Each byte b becomes (b x m + 128) / 255, two bytes per 16-bit lane; the division
    // by 255 is exact for every sum below 65535.
    static uint32_t ScaleBytes(uint32_t s, uint32_t m)
    {
        const uint32_t lanes = 0x00FF00FFu, half = 0x00800080u, one = 0x00010001u;
        uint32_t rb = (s & lanes) * m + half;
        uint32_t ga = ((s >> 8) & lanes) * m + half;
        rb = ((rb + ((rb >> 8) & lanes) + one) >> 8) & lanes;
        ga = ((ga + ((ga >> 8) & lanes) + one) >> 8) & lanes;
        return rb | ga << 8;
    }

    // Premultiplied source-over of one word onto the pixel at d (bytes R, G, B, A): a
    // transparent source leaves the pixel, an opaque one replaces it.
    static void SourceOver(uint8_t* d, uint32_t s)
    {
        const uint32_t sa = s >> 24;
        if (sa == 0)
            return;
        if (sa == 255) {
            std::memcpy(d, &s, 4);
            return;
        }
        uint32_t old;
        std::memcpy(&old, d, 4);
        const uint32_t out = BlendTranslucent(old, s, sa);
        std::memcpy(d, &out, 4);
    }

    // With a' = alpha mapped onto 0 ... 256, every channel c becomes
    // min(255, s + c (256 - a') / 256) (the source's colour bytes, and a' for alpha), two
    // channels per 16-bit lane.
    static uint32_t BlendTranslucent(uint32_t old, uint32_t s, uint32_t sa)
    {
        const uint32_t lanes = 0x00FF00FFu;
        const uint32_t a = sa + (sa >> 7), inverse = 256 - a;
        const uint32_t rb = (s & lanes) + ((((old & lanes) * inverse) >> 8) & lanes);
        const uint32_t ga = (((s >> 8) & 0xFFu) | a << 16) + (((((old >> 8) & lanes) * inverse) >> 8) & lanes);
        return Saturate(rb) | Saturate(ga) << 8;
    }

    // Lanes of at most 511 clamped to 255.
    static uint32_t Saturate(uint32_t v)
    {
        const uint32_t over = v & 0x01000100u;
        return (v | (over - (over >> 8))) & 0x00FF00FFu;
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint8_t* Bits() const { return m_data; }
    int32_t Stride() const { return m_stride; }
    float CentreX() const { return m_bcx; }
    float CentreY() const { return m_bcy; }
    float OriginX() const { return m_dcx; }
    float OriginY() const { return m_dcy; }
    float ScaleX() const { return m_sx; }
    float ScaleY() const { return m_sy; }
    // The first byte of a row (rows are Stride() bytes apart, which may be negative).
    uint8_t* Row(int32_t y) const { return m_data + int64_t(y) * m_stride; }

private:
    uint8_t* Pixel(int32_t x, int32_t y) const { return m_data + int64_t(y) * m_stride + int64_t(x) * 4; }

    bool ClipRow(int32_t x0, int32_t count, int32_t row, int32_t& first, int32_t& last) const
    {
        if (row < m_rowFirst || row >= m_rowEnd || count <= 0)
            return false;
        first = int32_t(std::max<int64_t>(x0, m_colFirst));
        last = int32_t(std::min<int64_t>(int64_t(x0) + count, m_colEnd));
        return first < last;
    }

    // Both channel pairs at once: each 16-bit lane holds at most 255 x 256 + 128, so
    // the result is the per-byte (c x new + (256 - c) x old + 128) / 256 exactly.
    static void Blend(uint8_t* bytes, int32_t c, unsigned r, unsigned g, unsigned b)
    {
        Blend(bytes, c, Opaque(r, g, b));
    }
    static uint32_t Opaque(unsigned r, unsigned g, unsigned b)
    {
        return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | 0xFF000000u;
    }
    static void Blend(uint8_t* bytes, int32_t c, uint32_t s)
    {
        uint32_t d;
        std::memcpy(&d, bytes, 4);
        uint32_t out = s;
        if (c < 256) {
            const uint32_t n = uint32_t(c), o = 256 - n;
            const uint32_t rb = (((s & 0x00FF00FFu) * n + (d & 0x00FF00FFu) * o + 0x00800080u) >> 8) & 0x00FF00FFu;
            const uint32_t ga = (((s >> 8) & 0x00FF00FFu) * n + ((d >> 8) & 0x00FF00FFu) * o + 0x00800080u) & 0xFF00FF00u;
            out = rb | ga;
        }
        std::memcpy(bytes, &out, 4);
    }

    static int32_t OpaqueCoverage(int32_t cw, int32_t ch) { return (cw * ch) / 256; }

    // Edges in 1/256 pixel; far-off values are clamped so the shifts stay defined.
    static int32_t Fixed(float v)
    {
        const float f = v * 256.0f;
        if (!(f > -1.0e9f))
            return -1000000000;
        if (f > 1.0e9f)
            return 1000000000;
        return int32_t(f);
    }

    template <class Coverage>
    void FillRect(float x, float y, float width, float height, unsigned r, unsigned g, unsigned b,
                  Coverage coverage)
    {
        float x0 = x, y0 = y, x1 = x + width, y1 = y + height;
        ToBitmap(x0, y0);
        ToBitmap(x1, y1);
        const int32_t fx0 = Fixed(x0), fy0 = Fixed(y0), fx1 = Fixed(x1), fy1 = Fixed(y1);
        if (fx1 <= fx0 || fy1 <= fy0)
            return;
        const int32_t colFirst = std::max(fx0 >> 8, m_colFirst), colLast = std::min((fx1 - 1) >> 8, m_colEnd - 1);
        const int32_t rowFirst = std::max(fy0 >> 8, m_rowFirst), rowLast = std::min((fy1 - 1) >> 8, m_rowEnd - 1);
        if (colFirst > colLast)
            return;
        // Only the first and last columns can be partly covered; the ones between are whole.
        const uint32_t s = Opaque(r, g, b);
        const int32_t cwFirst = std::min(fx1, (colFirst + 1) * 256) - std::max(fx0, colFirst * 256);
        const int32_t cwLast = std::min(fx1, (colLast + 1) * 256) - std::max(fx0, colLast * 256);
        for (int32_t py = rowFirst; py <= rowLast; ++py) {
            const int32_t ch = std::min(fy1, (py + 1) * 256) - std::max(fy0, py * 256);
            uint8_t* d = Pixel(colFirst, py);
            const int32_t cFirst = coverage(cwFirst, ch);
            if (cFirst > 0)
                Blend(d, cFirst, s);
            if (colFirst == colLast)
                continue;
            const int32_t cMid = coverage(256, ch);
            uint8_t* const last = d + int64_t(colLast - colFirst) * 4;
            d += 4;
            if (cMid >= 256) {
                for (; d < last; d += 4)
                    std::memcpy(d, &s, 4);
            } else if (cMid > 0) {
                for (; d < last; d += 4)
                    Blend(d, cMid, s);
            }
            const int32_t cLast = coverage(cwLast, ch);
            if (cLast > 0)
                Blend(last, cLast, s);
        }
    }

#if QOR_SSE2
    // Squares of at most this many columns are blended whole rows at a time.
    static constexpr int32_t kNarrowColumns = 8;

    // FillRect's edges of a rectangle in 1/256 pixel, as Fixed rounds them.
    struct FixedEdges {
        int32_t x0, y0, x1, y1;
    };
    FixedEdges EdgesOf(float x, float y, float width, float height) const
    {
        float x0 = x, y0 = y, x1 = x + width, y1 = y + height;
        ToBitmap(x0, y0);
        ToBitmap(x1, y1);
        return {Fixed(x0), Fixed(y0), Fixed(x1), Fixed(y1)};
    }

    bool FillOpaqueNarrow(float x, float y, float width, float height, unsigned r, unsigned g, unsigned b)
    {
        const NarrowTarget target = Target();
        const NarrowSquare q = NarrowSquareOf(target, EdgesOf(x, y, width, height));
        if (q.columns > kNarrowColumns)
            return false;
        if (q.columns != 0)
            DrawNarrow(target, q, Opaque(r, g, b));
        return true;
    }

    // What a narrow rectangle's drawing needs, from its edges: its first column and
    // rows, its column count (0 for nothing to draw), its left and right edges from the
    // first column's (held to 16 bits) and its top and bottom edges.
    struct NarrowSquare {
        int32_t colFirst, rowFirst, rowLast, columns, left, right, y0, y1;
    };
    static constexpr int32_t kNarrowReach = (kNarrowColumns + 1) * 256;

    // What FillEdgesNarrow reads of the renderer, read once for a run of squares (the
    // pixel stores may alias the renderer's own fields).
    struct NarrowTarget {
        uint8_t* data;
        int64_t stride;
        int32_t colFirst, colLast, rowFirst, rowLast;
    };
    NarrowTarget Target() const { return {m_data, m_stride, m_colFirst, m_colEnd - 1, m_rowFirst, m_rowEnd - 1}; }

    static NarrowSquare NarrowSquareOf(const NarrowTarget& t, const FixedEdges& e)
    {
        NarrowSquare q{};
        if (e.x1 <= e.x0 || e.y1 <= e.y0)
            return q;
        q.colFirst = std::max(e.x0 >> 8, t.colFirst);
        const int32_t colLast = std::min((e.x1 - 1) >> 8, t.colLast);
        q.rowFirst = std::max(e.y0 >> 8, t.rowFirst), q.rowLast = std::min((e.y1 - 1) >> 8, t.rowLast);
        if (q.colFirst > colLast || q.rowFirst > q.rowLast)
            return q;
        q.columns = colLast - q.colFirst + 1;
        q.left = std::max(e.x0 - q.colFirst * 256, -256), q.right = std::min(e.x1 - q.colFirst * 256, kNarrowReach);
        q.y0 = e.y0, q.y1 = e.y1;
        return q;
    }

    // Four squares at once, each lane worked out as ToBitmap, Fixed and NarrowSquareOf
    // work out one: the same float operations in the same order, the clamps' comparisons
    // picking the same side (a NaN goes to the lower bound, as in Fixed).
    static void NarrowSquares4(const NarrowTarget& t, const float* xs, const float* ys, float size,
                               const float (&map)[6], int32_t (&out)[8][4])
    {
        const __m128 side = _mm_set1_ps(size), unit = _mm_set1_ps(256.0f);
        const __m128 low = _mm_set1_ps(-1.0e9f), high = _mm_set1_ps(1.0e9f);
        const auto fixed = [&](__m128 v, int axis) {
            const __m128 b = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(v, _mm_set1_ps(map[axis])), _mm_set1_ps(map[axis + 2])),
                                        _mm_set1_ps(map[axis + 4]));
            return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_mul_ps(b, unit), low), high));
        };
        const auto pick = [](__m128i mask, __m128i a, __m128i b) {
            return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
        };
        const auto max32 = [&](__m128i a, __m128i b) { return pick(_mm_cmpgt_epi32(a, b), a, b); };
        const auto min32 = [&](__m128i a, __m128i b) { return pick(_mm_cmpgt_epi32(a, b), b, a); };
        const __m128 x = _mm_loadu_ps(xs), y = _mm_loadu_ps(ys);
        const __m128i x0 = fixed(x, 0), x1 = fixed(_mm_add_ps(x, side), 0);
        const __m128i y0 = fixed(y, 1), y1 = fixed(_mm_add_ps(y, side), 1);
        const __m128i one = _mm_set1_epi32(1);
        const __m128i colFirst = max32(_mm_srai_epi32(x0, 8), _mm_set1_epi32(t.colFirst));
        const __m128i colLast = min32(_mm_srai_epi32(_mm_sub_epi32(x1, one), 8), _mm_set1_epi32(t.colLast));
        const __m128i rowFirst = max32(_mm_srai_epi32(y0, 8), _mm_set1_epi32(t.rowFirst));
        const __m128i rowLast = min32(_mm_srai_epi32(_mm_sub_epi32(y1, one), 8), _mm_set1_epi32(t.rowLast));
        const __m128i drawn = _mm_and_si128(
            _mm_and_si128(_mm_cmpgt_epi32(x1, x0), _mm_cmpgt_epi32(y1, y0)),
            _mm_andnot_si128(_mm_or_si128(_mm_cmpgt_epi32(colFirst, colLast), _mm_cmpgt_epi32(rowFirst, rowLast)),
                             _mm_set1_epi32(-1)));
        const __m128i firstEdge = _mm_slli_epi32(colFirst, 8);
        const __m128i rows[8] = {colFirst,
                                 rowFirst,
                                 rowLast,
                                 _mm_and_si128(drawn, _mm_add_epi32(_mm_sub_epi32(colLast, colFirst), one)),
                                 max32(_mm_sub_epi32(x0, firstEdge), _mm_set1_epi32(-256)),
                                 min32(_mm_sub_epi32(x1, firstEdge), _mm_set1_epi32(kNarrowReach)),
                                 y0,
                                 y1};
        for (int i = 0; i < 8; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[i]), rows[i]);
    }

    void FillOpaqueSquaresSse2(const float* xs, const float* ys, const uint32_t* words, int32_t count, float size)
    {
        constexpr int32_t kLanes = 4;
        const NarrowTarget target = Target();
        const float map[6] = {m_dcx, m_dcy, m_sx, m_sy, m_bcx, m_bcy};
        int32_t lanes[8][kLanes];
        const auto draw = [&](int32_t k, const NarrowSquare& q) __attribute__((always_inline)) {
            if (q.columns <= kNarrowColumns) {
                DrawNarrow(target, q, words[k]);
                return;
            }
            const uint32_t w = words[k];
            FillRect(xs[k], ys[k], size, size, w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF, OpaqueCoverage);
        };
        int32_t k = 0;
        for (; k + kLanes <= count; k += kLanes) {
            NarrowSquares4(target, xs + k, ys + k, size, map, lanes);
            for (int32_t j = 0; j < kLanes; ++j)
                if (lanes[3][j] != 0)
                    draw(k + j, {lanes[0][j], lanes[1][j], lanes[2][j], lanes[3][j], lanes[4][j], lanes[5][j],
                                 lanes[6][j], lanes[7][j]});
        }
        for (; k < count; ++k) {
            const NarrowSquare q = NarrowSquareOf(target, EdgesOf(xs[k], ys[k], size, size));
            if (q.columns != 0)
                draw(k, q);
        }
    }

    // A row's coverages n (1 ... 256) a pair of columns at a time, four lanes a column.
    template <int Pairs>
    static void NarrowPairs(__m128i n, __m128i* pairs)
    {
        const __m128i low = _mm_unpacklo_epi16(n, n), high = _mm_unpackhi_epi16(n, n);
        const __m128i lanes[4] = {_mm_unpacklo_epi32(low, low), _mm_unpackhi_epi32(low, low),
                                  _mm_unpacklo_epi32(high, high), _mm_unpackhi_epi32(high, high)};
        for (int i = 0; i < Pairs; ++i)
            pairs[i] = lanes[i];
    }

    // Per pair of columns: p = s n + 128 and q = 256 - n, so a pixel pair blends as
    // (d q + p) / 256: the plain form's (s n + d (256 - n) + 128) / 256 for 0 < n < 256,
    // the pixel kept for n = 0 and the colour stored for n = 256, so the bytes are the
    // same. No lane passes 65408.
    template <int Pairs>
    static void NarrowLanes(const __m128i* n, __m128i colour, __m128i* p, __m128i* q)
    {
        const __m128i whole = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
        for (int i = 0; i < Pairs; ++i) {
            p[i] = _mm_add_epi16(_mm_mullo_epi16(colour, n[i]), half);
            q[i] = _mm_sub_epi16(whole, n[i]);
        }
    }

    // One row of Columns pixels at d, each pair of them widened to 16-bit lanes and
    // blended by blend(lanes, pair).
    template <int Columns, class Blend>
    static __attribute__((always_inline)) void BlendNarrowRowWith(uint8_t* d, const Blend& blend)
    {
        const __m128i zero = _mm_setzero_si128();
        int c = 0;
        for (; c + 4 <= Columns; c += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * c));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * c),
                             _mm_packus_epi16(blend(_mm_unpacklo_epi8(v, zero), c / 2),
                                              blend(_mm_unpackhi_epi8(v, zero), c / 2 + 1)));
        }
        if (Columns - c >= 2) {
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + 4 * c));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 4 * c),
                             _mm_packus_epi16(blend(_mm_unpacklo_epi8(v, zero), c / 2), zero));
            c += 2;
        }
        if (Columns - c == 1) {
            uint32_t old;
            std::memcpy(&old, d + 4 * c, 4);
            const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(old)), zero);
            const uint32_t out = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(blend(v, c / 2), zero)));
            std::memcpy(d + 4 * c, &out, 4);
        }
    }

    // A whole row, with the lanes of NarrowLanes.
    template <int Columns>
    static void BlendNarrowRow(uint8_t* d, const __m128i* p, const __m128i* q)
    {
        BlendNarrowRowWith<Columns>(d, [&](__m128i v, int i) __attribute__((always_inline)) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, q[i]), p[i]), 8);
        });
    }

    // A row covered ch / 256 (below 256): coverages (cw ch) / 256, the high half of
    // cw (ch 256), each pair's lanes worked out as it is blended.
    template <int Columns>
    static void BlendNarrowPartRow(uint8_t* d, const __m128i* pairs, int32_t ch, __m128i colour)
    {
        const __m128i scale = _mm_set1_epi16(int16_t(uint16_t(ch << 8)));
        const __m128i whole = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
        BlendNarrowRowWith<Columns>(d, [&](__m128i v, int i) __attribute__((always_inline)) {
            const __m128i n = _mm_mulhi_epu16(pairs[i], scale);
            const __m128i p = _mm_add_epi16(_mm_mullo_epi16(colour, n), half);
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, _mm_sub_epi16(whole, n)), p), 8);
        });
    }

    // The rows of a square of Columns columns: only the first and the last can be partly
    // covered; the lanes of a whole row are set up once.
    template <int Columns>
    static void BlendNarrowRows(uint8_t* row, int64_t stride, int32_t rowFirst, int32_t rowLast, int32_t fy0,
                                int32_t fy1, __m128i all, __m128i colour)
    {
        constexpr int Pairs = (Columns + 1) / 2;
        __m128i pairs[Pairs], wholeP[Pairs], wholeQ[Pairs];
        NarrowPairs<Pairs>(all, pairs);
        NarrowLanes<Pairs>(pairs, colour, wholeP, wholeQ);
        const auto edgeRow = [&](uint8_t* d, int32_t py) {
            const int32_t ch = std::min(fy1, (py + 1) * 256) - std::max(fy0, py * 256);
            if (ch >= 256)
                BlendNarrowRow<Columns>(d, wholeP, wholeQ);
            else
                BlendNarrowPartRow<Columns>(d, pairs, ch, colour);
        };
        edgeRow(row, rowFirst);
        if (rowLast == rowFirst)
            return;
        row += stride;
        for (int32_t py = rowFirst + 1; py < rowLast; ++py, row += stride)
            BlendNarrowRow<Columns>(row, wholeP, wholeQ);
        edgeRow(row, rowLast);
    }

    // A narrow rectangle (1 ... kNarrowColumns columns) every pixel of a row blended at
    // once. Column j's coverage is min(right - 256 j, 256) - max(left - 256 j, 0): whole
    // but for the first and the last column, the plain form's cwFirst and cwLast there.
    // Lanes past the last column are not used.
    static __attribute__((always_inline)) void DrawNarrow(const NarrowTarget& t, const NarrowSquare& q, uint32_t word)
    {
        const __m128i steps = _mm_setr_epi16(0, 256, 512, 768, 1024, 1280, 1536, 1792);
        const __m128i all = _mm_sub_epi16(
            _mm_min_epi16(_mm_sub_epi16(_mm_set1_epi16(int16_t(q.right)), steps), _mm_set1_epi16(256)),
            _mm_max_epi16(_mm_sub_epi16(_mm_set1_epi16(int16_t(q.left)), steps), _mm_setzero_si128()));
        const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(word)), _mm_setzero_si128());
        uint8_t* const row = t.data + int64_t(q.rowFirst) * t.stride + int64_t(q.colFirst) * 4;
        switch (q.columns) {
        case 1:
            BlendNarrowRows<1>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        case 2:
            BlendNarrowRows<2>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        case 3:
            BlendNarrowRows<3>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        case 4:
            BlendNarrowRows<4>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        case 5:
            BlendNarrowRows<5>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        case 6:
            BlendNarrowRows<6>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        case 7:
            BlendNarrowRows<7>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        default:
            BlendNarrowRows<8>(row, t.stride, q.rowFirst, q.rowLast, q.y0, q.y1, all, colour);
            break;
        }
    }
#endif

    uint8_t* m_data;
    int32_t m_stride;
    int32_t m_width;
    int32_t m_height;
    float m_bcx, m_bcy, m_dcx, m_dcy, m_sx, m_sy;
    int32_t m_rowFirst = 0;
    int32_t m_rowEnd;
    int32_t m_colFirst = 0;
    int32_t m_colEnd;
};

using DibPmaRenderer = DibPmaRendererT<IDD3DRenderer>;

} // namespace QorSoftware::Qh4::Drawing
