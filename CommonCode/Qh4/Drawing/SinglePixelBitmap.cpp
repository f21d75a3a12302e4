#include "Qh4/Drawing/SinglePixelBitmap.h"

#include "Fundamentals/Simd.h"

#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/DrawLoop.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>


namespace QorSoftware::DrawLoop {

// The flat drawer: one-pixel lines straight into the bitmap.
struct CFakeDD3D {
    DibPmaRenderer* renderer = nullptr;
    uint32_t red = 0, green = 0, blue = 0;
    bool drawAppliques = false;
    uint32_t* pixels = nullptr;
    int32_t width = 0, height = 0, stride = 0;
    // The last end in document and bitmap units: stitches chain, so the next line
    // usually starts there and its start need not be mapped again.
    PointI lastEnd;
    int32_t lastX = 0, lastY = 0;
    bool hasLastEnd = false;

    // Plot's blend with the colour terms added up front (same sums, modulo 2^32), per
    // thread: byte j becomes (c_j x 255 + d_j + 128) >> 8, which never carries out of
    // a 16-bit lane.
    uint32_t kRB = 0, kGA = 0;
#if QOR_SSE2
    __m128i k16 = _mm_setzero_si128();
#endif

    void SetThread(const Qh4::CEmbThread& thread) { SetColour(thread.colours.empty() ? 0u : thread.colours[0].rgb); }
    void SetColour(uint32_t c)
    {
        red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
        const uint32_t s = red | green << 8 | blue << 16 | 0xFF000000u;
        kRB = (s & 0x00FF00FFu) * 255 + 0x00800080u;
        kGA = ((s >> 8) & 0x00FF00FFu) * 255 + 0x00800080u;
#if QOR_SSE2
        const auto lane = [](uint32_t v) { return short(v * 255 + 128); };
        k16 = _mm_setr_epi16(lane(red), lane(green), lane(blue), lane(255), lane(red), lane(green), lane(blue),
                             lane(255));
#endif
    }
    void UpdateThreadUsed(PointI, PointI) {}
    // Opacity 255 of 256 on all four bytes at once: each 16-bit lane holds at most
    // 255 x 255 + 255 + 128, so this is min(255, (c x 255 + d + 128) >> 8) per byte,
    // and for alpha (a + 65153) >> 8.
    void Plot(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint32_t* p = pixels + (size_t(y) * size_t(stride) + size_t(x));
        const uint32_t d = *p;
        const uint32_t s = red | green << 8 | blue << 16 | 0xFF000000u;
        const uint32_t rb = (((s & 0x00FF00FFu) * 255 + (d & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
        const uint32_t ga = (((s >> 8) & 0x00FF00FFu) * 255 + ((d >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
        *p = rb | ga;
    }
    void Over(uint32_t* p) const
    {
        const uint32_t d = *p;
        *p = (((kRB + (d & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) | ((kGA + ((d >> 8) & 0x00FF00FFu)) & 0xFF00FF00u);
    }
#if QOR_SSE2
    // Over on the pixels in the low 8 bytes of d.
    __m128i Over2(__m128i d) const
    {
        const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi8(d, _mm_setzero_si128()), k16), 8);
        return _mm_packus_epi16(v, v);
    }
    __m128i Over4(__m128i d) const
    {
        const __m128i z = _mm_setzero_si128();
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi8(d, z), k16), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_unpackhi_epi8(d, z), k16), 8);
        return _mm_packus_epi16(lo, hi);
    }
#endif
    // n pixels side by side from p on.
    void RowRun(uint32_t* p, int32_t n) const
    {
#if QOR_SSE2
        if (Simd::VectorKernels()) {
            for (; n >= 4; n -= 4, p += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                                 Over4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
            if (n >= 2) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p),
                                 Over2(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
                p += 2, n -= 2;
            }
        }
#endif
        for (; n > 0; --n, ++p)
            Over(p);
    }
    // n pixels from p on, step apart.
    void StepRun(uint32_t* p, ptrdiff_t step, int32_t n) const
    {
#if QOR_SSE2
        for (; Simd::VectorKernels() && n >= 2; n -= 2) {
            uint32_t* q = p + step;
            const __m128i r = Over2(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(*p)), _mm_cvtsi32_si128(int32_t(*q))));
            *p = uint32_t(_mm_cvtsi128_si32(r));
            *q = uint32_t(_mm_cvtsi128_si32(_mm_srli_epi64(r, 32)));
            if (n > 2)
                p = q + step;
        }
#endif
        for (; n > 0; --n) {
            Over(p);
            if (n > 1)
                p += step;
        }
    }
    // The Bresenham line as runs along the major axis: A steps along it (major apart in
    // memory), B along the other (minor apart), A >= B. Step k of the minor axis comes at
    // major step ceil((2k - 1) A / 2B), kept as a quotient and remainder.
    template <bool kRows>
    void Runs(ptrdiff_t o, ptrdiff_t major, ptrdiff_t minor, int32_t A, int32_t B) const
    {
        const auto run = [&](int32_t n) {
            if constexpr (kRows)
                RowRun(pixels + (major < 0 ? o - (n - 1) : o), n);
            else
                StepRun(pixels + o, major, n);
        };
        if (B == 0) {
            run(A + 1);
            return;
        }
        const int32_t Q = A / B, rem = A % B, twoB = 2 * B;
        const int32_t t = rem + (Q & 1) * B + twoB - 1;
        int32_t q = (Q >> 1) + (t >= twoB ? 1 : 0), r = t - (t >= twoB ? twoB : 0), start = 0;
        for (int32_t k = 0; k < B; ++k) {
            run(q - start);
            o += ptrdiff_t(q - start) * major + minor;
            start = q;
            r += 2 * rem, q += Q;
            if (r >= twoB)
                r -= twoB, ++q;
        }
        run(A + 1 - start);
    }
    void InsideLine(int32_t x, int32_t y, int32_t stepX, int32_t stepY, int32_t adx, int32_t ady) const
    {
        const ptrdiff_t o = ptrdiff_t(y) * stride + x;
        const ptrdiff_t rowStep = ptrdiff_t(stepY) * stride;
        // Runs of two pixels or more on average pay for their bookkeeping.
        if (ady < adx && adx >= 2 * ady) {
            Runs<true>(o, stepX, rowStep, adx, ady);
            return;
        }
        if (ady >= adx && ady >= 2 * adx) {
            Runs<false>(o, rowStep, stepX, ady, adx);
            return;
        }
        uint32_t* p = pixels + o;
        Over(p);
        if (2 * ady < 2 * adx) {
            int32_t e = 2 * ady - adx;
            for (int32_t i = 0; i < adx; ++i) {
                p += stepX;
                if (e >= 0)
                    p += rowStep, e += 2 * ady - 2 * adx;
                else
                    e += 2 * ady;
                Over(p);
            }
        } else {
            int32_t e = 2 * adx - ady;
            for (int32_t i = 0; i < ady; ++i) {
                p += rowStep;
                if (e >= 0)
                    p += stepX, e += 2 * adx - 2 * ady;
                else
                    e += 2 * adx;
                Over(p);
            }
        }
    }
    // Half away from zero; both sums are positive, where truncation is the floor.
    static int32_t Round(float v) { return v > 0 ? int32_t(v + 0.5f) : -int32_t(0.5f - v); }
    void ToBitmap(PointI a, int32_t& x, int32_t& y) const
    {
        float fx = float(a.x), fy = float(a.y);
        renderer->DibPmaRenderer::DocToBmp(fx, fy);
        x = Round(fx), y = Round(fy);
    }
    [[gnu::always_inline]] inline void Line(PointI a, PointI b)
    {
        int32_t x, y, x1, y1;
        if (hasLastEnd && a.x == lastEnd.x && a.y == lastEnd.y)
            x = lastX, y = lastY;
        else
            ToBitmap(a, x, y);
        ToBitmap(b, x1, y1);
        lastEnd = b, lastX = x1, lastY = y1, hasLastEnd = true;
        const int32_t dx = x1 - x, dy = y1 - y;
        const int32_t stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
        const int32_t stepY = dy > 0 ? 1 : (dy < 0 ? -1 : (dx == 0 ? 1 : 0));
        const int32_t adx = std::abs(dx), ady = std::abs(dy);
        // Bresenham points stay within the box of the two ends, so a line whose ends
        // lie inside needs no clipping per pixel.
        if (x >= 0 && y >= 0 && x < width && y < height && x1 >= 0 && y1 >= 0 && x1 < width && y1 < height) {
            InsideLine(x, y, stepX, stepY, adx, ady);
            return;
        }
        Plot(x, y);
        if (2 * ady < 2 * adx) {
            int32_t e = 2 * ady - adx;
            for (int32_t i = 0; i < adx; ++i) {
                x += stepX;
                if (e >= 0)
                    y += stepY, e += 2 * ady - 2 * adx;
                else
                    e += 2 * ady;
                Plot(x, y);
            }
        } else {
            int32_t e = 2 * adx - ady;
            for (int32_t i = 0; i < ady; ++i) {
                y += stepY;
                if (e >= 0)
                    x += stepX, e += 2 * adx - 2 * ady;
                else
                    e += 2 * adx;
                Plot(x, y);
            }
        }
    }
};

// Line is inlined into the loop: called, its points went in registers built from
// halves just stored on the stack, a wide load the store buffer cannot forward.
[[gnu::always_inline]] inline void DrawStitch(CFakeDD3D& d, PointI a, PointI b)
{
    d.Line(a, b);
}
inline Qh4::Drawing::IDD3DRenderer* RendererOf(CFakeDD3D& d)
{
    return d.renderer;
}
inline DibPmaRenderer* TryGetPmaRendererForApplique(CFakeDD3D& d)
{
    return d.drawAppliques ? d.renderer : nullptr;
}
inline optional<uint32_t> CutOutColour(const CFakeDD3D&)
{
    return {};
}

} // namespace QorSoftware::DrawLoop

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;
using Qh4::Drawing::DibPmaRenderer;

namespace {

// Sixteen-byte stores: the plain fill loop stores one word at a time. A value of four
// equal bytes goes to memset, whose string stores need not read the lines first.
void FillWords(uint32_t* p, size_t n, uint32_t value)
{
    if (value == (value & 0xFFu) * 0x01010101u) {
        std::memset(p, int(value & 0xFFu), n * sizeof(uint32_t));
        return;
    }
#if QOR_SSE2
    const __m128i v = _mm_set1_epi32(int32_t(value));
    for (; Simd::VectorKernels() && n >= 16; n -= 16, p += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 12), v);
    }
#endif
    std::fill_n(p, n, value);
}

bool HasStitches(const RectI& r)
{
    return r.left <= r.right && r.top <= r.bottom;
}

void DrawAtStride(const Qh4::IEmbSubDesign& design, const RectI& bounds, float zoom, int32_t W, int32_t H,
                int32_t stride, uint32_t* bits, bool drawAppliques, Qh4::BitmapFromDesignTransform* transform,
                float needlePointSize)
{
    const float w = float(bounds.right - bounds.left), h = float(bounds.bottom - bounds.top);
    DibPmaRenderer renderer(bits, stride * 4, W, H, float(W) * 0.5f, float(H) * 0.5f, w * 0.5f, h * 0.5f, zoom,
                            zoom);
    // Appliqué pieces are placed with this mapping whether or not the caller asks for it.
    Qh4::BitmapFromDesignTransform mapping;
    const float ox = (float(-bounds.left) - w * 0.5f) * zoom + float(W) * 0.5f;
    const float oy = (float(-bounds.top) - h * 0.5f) * zoom + float(H) * 0.5f;
    mapping.designToBitmap = {zoom, zoom, ox, oy};
    mapping.bitmapToDesign = {1 / zoom, 1 / zoom, -ox / zoom, -oy / zoom};
    if (transform)
        *transform = mapping;
    DrawLoop::CFakeDD3D drawer;
    drawer.renderer = &renderer;
    drawer.drawAppliques = drawAppliques;
    drawer.pixels = bits;
    drawer.width = W;
    drawer.height = H;
    drawer.stride = stride;
    drawer.SetColour(0);
    DrawLoop::drawLoopT(design, PointI{-bounds.left, -bounds.top}, drawer, {}, Qh4::Drawing::NoFlags, {}, mapping,
                        Qh4::Drawing::CutOutFill(0x0000FF00, -1), 0, DrawLoop::kLastStitch, DrawLoop::kNoClip);
    if (!(needlePointSize > 0))
        return;

    // Needle-point marks at half opacity over everything drawn.
    auto reader = design.GetStitchReader();
    if (!reader)
        return;
    uint32_t red = 0, green = 0, blue = 255;
    size_t block = 0;
    bool started = false;
    const float s = needlePointSize;
    for (reader->First(); !reader->IsDone(); reader->Next()) {
        const Qh4::CEmbStitch st = reader->GetCurrentItem();
        if (st.stitchType == Qh4::EmbStitchType::ColourChange) {
            block = started ? block + 1 : 0;
            started = true;
            if (block < design.GetColourCount()) {
                const Qh4::CEmbThread t = design.GetColour(block);
                const uint32_t c = t.colours.empty() ? 0u : t.colours[0].rgb;
                red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
            }
        }
        if (st.stitchType != Qh4::EmbStitchType::Stitch)
            continue;
        float x0 = float(st.pt.x - bounds.left) - s / 2, y0 = float(st.pt.y - bounds.top) - s / 2;
        float x1 = x0 + s, y1 = y0 + s;
        renderer.DocToBmp(x0, y0);
        renderer.DocToBmp(x1, y1);
        const auto fixed = [](float v) {
            const float f = v * 256.0f;
            return f > 1.0e9f ? 1000000000 : (f < -1.0e9f ? -1000000000 : int32_t(f));
        };
        const int32_t fx0 = fixed(x0), fy0 = fixed(y0), fx1 = fixed(x1), fy1 = fixed(y1);
        if (fy1 <= fy0 || fx1 <= fx0)
            continue;
        for (int32_t row = fy0 >> 8; row * 256 < fy1 && row < H; ++row) {
            if (row < 0)
                continue;
            const int32_t rc = (std::min((row + 1) * 256, fy1) - std::max(row * 256, fy0)) * 128;
            for (int32_t col = fx0 >> 8; col * 256 < fx1 && col < W; ++col) {
                if (col < 0)
                    continue;
                const int32_t cc = std::min((col + 1) * 256, fx1) - std::max(col * 256, fx0);
                renderer(col, row, unsigned((int64_t(cc) * rc + 32512) >> 16), red, green, blue);
            }
        }
    }
}

// Fills pixels with W x H of the background and draws the design on it.
void DrawFlat(const Qh4::IEmbSubDesign& design, const RectI& bounds, float zoom, int32_t W, int32_t H,
              uint32_t background, bool drawAppliques, std::vector<uint32_t>& pixels,
              Qh4::BitmapFromDesignTransform* transform, float needlePointSize)
{
    // Rows a multiple of 256 bytes apart fall into a few cache sets, so a steep line
    // evicts its own pixels before the next stitch comes back to them; such pictures
    // are drawn at a padded stride in the same vector and the rows closed up after.
    const int32_t stride = W % 64 == 0 ? W + 16 : W;
    const size_t n = size_t(stride) * size_t(H);
    // A vector passed back keeps its memory; one too small is let go first, so that
    // its words are neither copied nor held beside the new ones.
    if (pixels.capacity() < n)
        std::vector<uint32_t>().swap(pixels);
    pixels.resize(n);
    FillWords(pixels.data(), n, background);
    DrawAtStride(design, bounds, zoom, W, H, stride, pixels.data(), drawAppliques, transform, needlePointSize);
    if (stride == W)
        return;
    // Each row moves towards the front, never over a row still to be moved.
    for (int32_t row = 1; row < H; ++row)
        std::copy_n(pixels.data() + size_t(row) * size_t(stride), W, pixels.data() + size_t(row) * size_t(W));
    pixels.resize(size_t(W) * size_t(H));
}

} // namespace

void MakeSinglePixel2dBitmapFromDesign(const Qh4::IEmbSubDesign& design, float zoom, bool drawAppliques,
                                       std::vector<uint32_t>& pixels, CommonTypes::SizeI& size, uint32_t background,
                                       Qh4::BitmapFromDesignTransform* transform, float needlePointSize)
{
    const RectI bounds = Qh4::GetBounds(design, Qh4::EGetBounds::StitchesOnly);
    const float w = float(bounds.right - bounds.left), h = float(bounds.bottom - bounds.top);
    const float fw = w * zoom + 2, fh = h * zoom + 2;
    if (!HasStitches(bounds) || !(zoom > 0) || !(fw < 65536.0f && fh < 65536.0f)) {
        std::vector<uint32_t>().swap(pixels);
        size = {0, 0};
        return;
    }
    const int32_t W = int32_t(fw), H = int32_t(fh);
    size = {W, H};
    DrawFlat(design, bounds, zoom, W, H, background, drawAppliques, pixels, transform, needlePointSize);
}

void MakeSinglePixel2dBitmapFromDesign(const Qh4::IEmbSubDesign& design, int width, int height, bool drawAppliques,
                                       std::vector<uint32_t>& pixels, uint32_t background,
                                       Qh4::BitmapFromDesignTransform* transform, float needlePointSize)
{
    const int32_t W = std::max(width, 0), H = std::max(height, 0);
    const RectI bounds = Qh4::GetBounds(design, Qh4::EGetBounds::StitchesOnly);
    const float w = float(bounds.right - bounds.left), h = float(bounds.bottom - bounds.top);
    const float zoom = std::min(float(W - 3) / (w + 4), float(H - 3) / (h + 4));
    if (!HasStitches(bounds) || W == 0 || H == 0 || !(zoom > 0)) {
        pixels.assign(size_t(W) * size_t(H), background);
        return;
    }
    DrawFlat(design, bounds, zoom, W, H, background, drawAppliques, pixels, transform, needlePointSize);
}

} // namespace QorSoftware
