/*
 * Rotates a picture by turning it to the nearest quarter, then shearing it along rows, along
 * columns and along rows again. AllocAndRotate picks the quarter turn and Rotate45 runs the
 * shears, each into a new buffer, freeing the previous one as soon as it is used up. A shear moves
 * a line by whole pixels and spills a fraction of each pixel into the next, carrying the spill
 * along the line. The SSE2 paths must give the same pixels as the scalar Skew, since
 * Simd::VectorKernels() chooses between them at run time. Failed allocation and cancelling through
 * the progress callback both show as a result with null data.
 */
#pragma once
// Rotation of 32-bit pixel buffers by any angle: exact quarter turns bring the angle
// within 45 degrees, three shears with linear interpolation do the rest.
#include "Fundamentals/Simd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

// Reports failure by null instead of an exception. The memory is not initialised, so a pass has to
// write every pixel of its target.
struct AllocatePolicyStdNew {
    static uint32_t* Allocate(uint64_t count)
    {
        if (count == 0 || count > (uint64_t(1) << 32))
            return nullptr;
        return new (std::nothrow) uint32_t[size_t(count)];
    }
    static void Free(uint32_t* p) { delete[] p; }
};

struct AlignmentPolicyBmp {
    // Rows of 4-byte pixels already meet the 4-byte row alignment of BMP, so no padding is added.
    static uint32_t Stride(uint32_t width) { return width * 4; }
};

template <class Callback, class AllocatePolicy, class AlignmentPolicy>
class ImageRotate {
public:
    using Pixel = uint32_t;
    // A plain view that frees nothing: whoever receives one from the rotating functions must
    // release data through AllocatePolicy::Free.
    struct Img {
        Pixel* data = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t stride = 0; // bytes

        // The stride is in bytes, hence the step through uint8_t.
        Pixel* Row(uint32_t y) const { return reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(data) + size_t(y) * stride); }
    };

    // The source stays the caller's and is not changed; the result is a separate buffer that the
    // caller frees.
    static Img AllocAndRotate(const Img& src, Pixel fill, double angle, Callback* progress)
    {
        if (!src.data)
            return Img{nullptr, src.width, src.height, src.stride};
        while (angle >= 360)
            angle -= 360;
        while (angle < 0)
            angle += 360;
        Img quarter;
        bool turned = true;
        // 45 itself needs no turn, and 135 becomes a quarter turn plus 45. An angle of 100 becomes
        // a quarter turn plus 10.
        if (angle > 45 && angle <= 135) {
            quarter = Rotate90(src, progress);
            angle -= 90;
        } else if (angle > 135 && angle <= 225) {
            quarter = Rotate180(src, progress);
            angle -= 180;
        } else if (angle > 225 && angle <= 315) {
            quarter = Rotate270(src, progress);
            angle -= 270;
        } else {
            // Angles above 315 go on unreduced: sine and cosine repeat after 360 degrees and the
            // tangent of the half angle after 180, so 330 acts as -30 in Rotate45.
            turned = false;
        }
        if (turned && !quarter.data)
            return Img{};
        Img out = Rotate45(turned ? quarter : src, fill, angle, turned, progress);
        // The quarter buffer is internal and is freed whether or not the shears succeeded; without
        // a turn the shears read src itself.
        if (turned)
            AllocatePolicy::Free(quarter.data);
        return out;
    }

    static Img Rotate90(const Img& src, Callback* progress) { return Turn(src, 1, progress); }
    static Img Rotate180(const Img& src, Callback* progress) { return Turn(src, 2, progress); }
    static Img Rotate270(const Img& src, Callback* progress) { return Turn(src, 3, progress); }

    // Expects an angle equivalent to -45..45 degrees. The sizes hold the sheared picture with a
    // margin for the last spill: 200 x 100 at 30 degrees goes through widths 227 and 224 and ends
    // 188 high. Even an angle of 0 gives a picture one pixel wider and higher, the extra ones in
    // the fill colour.
    static Img Rotate45(const Img& src, Pixel fill, double angle, bool afterQuarter, Callback* progress)
    {
        const double a = angle * 3.14159265358979323846 / 180.0;
        const double s = std::sin(a), t = std::tan(a / 2), c = std::cos(a);
        const uint32_t W = src.width, H = src.height;
        const double w1 = std::floor(std::fabs(t) * H + 0.5) + W;
        const double h2 = std::floor(H * c + W * std::fabs(s) + 0.5) + 1;
        const double w3 = std::floor(c * W + H * std::fabs(s)) + 1;
        // Written as negated comparisons so that NaN is refused too; converting such values to
        // uint32_t would be undefined.
        if (!(w1 < 4e9) || !(h2 < 4e9) || !(w3 < 4e9) || w1 < 1 || h2 < 1 || w3 < 1)
            return Img{};
        const uint32_t W1 = uint32_t(w1), H2 = uint32_t(h2), W3 = uint32_t(w3);
        // The percentages at which the three shears begin. A quarter turn before them has already
        // reported up to 50.
        const double p0 = afterQuarter ? 50 : 0, p1 = afterQuarter ? 67 : 33, p2 = afterQuarter ? 83 : 67;

        Img first = Make(W1, H);
        if (!first.data)
            return Img{};
        for (uint32_t i = 0; i < H; ++i) {
            // Measured from the row's centre, and from the bottom edge when t is negative, so that
            // the offset is not negative for either sign. With H 100 and t -0.268 it falls from
            // 26.7 in the first row to 0.13 in the last.
            const double d = t >= 0 ? (i + 0.5) * t : (double(i) - H + 0.5) * t;
            const double k = std::floor(d);
            // The fraction becomes a weight in 256ths: 0.5 gives 128. A fraction of 0 gives 1,
            // which spills exactly the fill colour, so whole-pixel shifts stay exact.
            HorizSkew(src, first, i, int64_t(k), uint8_t(int((d - k) * 255 + 1)), fill);
            if (!Report(progress, p0 + (p1 - p0) * i / H)) {
                AllocatePolicy::Free(first.data);
                return Img{};
            }
        }
        Img second = Make(W1, H2);
        if (!second.data) {
            AllocatePolicy::Free(first.data);
            return Img{};
        }
        // The offset falls by s per column. For positive s it reaches 0 at source width - 1 and is
        // negative beyond; for negative s it starts negative and grows.
        double d = s > 0 ? (double(W) - 1) * s : (double(W1) - W) * s;
#if QOR_SSE2
        // The scalar loop after the #endif is this test's else branch, so a statement put in front
        // of that loop would take its place. Offsets and weights are worked out beforehand because
        // the vector version handles all columns of a row together.
        if (Simd::VectorKernels()) {
            std::vector<int64_t> offsets(W1);
            std::vector<uint8_t> weights(W1);
            for (uint32_t i = 0; i < W1; ++i, d -= s) {
                const double k = std::floor(d);
                offsets[i] = int64_t(k);
                weights[i] = uint8_t(int((d - k) * 255 + 1));
            }
            if (!VertSkewRowsSse2(first, second, offsets.data(), weights.data(), fill, progress, p1, p2)) {
                AllocatePolicy::Free(first.data);
                AllocatePolicy::Free(second.data);
                return Img{};
            }
        } else
#endif
        for (uint32_t i = 0; i < W1; ++i, d -= s) {
            const double k = std::floor(d);
            VertSkew(first, second, i, int64_t(k), uint8_t(int((d - k) * 255 + 1)), fill);
            if (!Report(progress, p1 + (p2 - p1) * i / W1)) {
                AllocatePolicy::Free(first.data);
                AllocatePolicy::Free(second.data);
                return Img{};
            }
        }
        AllocatePolicy::Free(first.data);
        Img third = Make(W3, H2);
        if (!third.data) {
            AllocatePolicy::Free(second.data);
            return Img{};
        }
        // The offset of the top row, changed by t per row. With W 200 at 30 degrees it starts at
        // -26.7 and crosses 0 between rows 99 and 100, so upper rows move left and lower ones
        // right.
        d = s >= 0 ? -(double(W) - 1) * s * t : (1 - double(H2) - (double(W) - 1) * s) * t;
        for (uint32_t i = 0; i < H2; ++i, d += t) {
            const double k = std::floor(d);
            HorizSkew(second, third, i, int64_t(k), uint8_t(int((d - k) * 255 + 1)), fill);
            if (!Report(progress, p2 + (100 - p2) * i / H2)) {
                AllocatePolicy::Free(second.data);
                AllocatePolicy::Free(third.data);
                return Img{};
            }
        }
        AllocatePolicy::Free(second.data);
        return third;
    }

    // Shears one row into the row of the same number. The offset may be negative; pixels pushed
    // outside dst are dropped.
    static void HorizSkew(const Img& src, const Img& dst, uint32_t row, int64_t offset, uint8_t weight, Pixel fill)
    {
        const Pixel* in = src.Row(row);
        Pixel* out = dst.Row(row);
#if QOR_SSE2
        if (Simd::VectorKernels())
            return HorizSkewSse2(in, src.width, out, dst.width, offset, weight, fill);
#endif
        Skew(
            src.width, dst.width, offset, weight, fill, [&](uint32_t i) { return in[i]; },
            [&](int64_t pos, Pixel v) { out[pos] = v; });
    }

    static void VertSkew(const Img& src, const Img& dst, uint32_t column, int64_t offset, uint8_t weight, Pixel fill)
    {
        Skew(
            src.height, dst.height, offset, weight, fill, [&](uint32_t i) { return src.Row(i)[column]; },
            [&](int64_t pos, Pixel v) { dst.Row(uint32_t(pos))[column] = v; });
    }

private:
    // A null pointer or an empty callback means carry on; only a callback returning false cancels.
    static bool Report(Callback* progress, double percent) { return !progress || !*progress || (*progress)(percent); }

    // When the allocation fails the sizes are set all the same, so callers must test data.
    static Img Make(uint32_t w, uint32_t h)
    {
        Img img{nullptr, w, h, AlignmentPolicy::Stride(w)};
        img.data = AllocatePolicy::Allocate(uint64_t(img.stride / 4) * h);
        return img;
    }

    static Img Turn(const Img& src, int quarters, Callback* progress)
    {
        const uint32_t W = src.width, H = src.height;
        // Odd quarter turns swap width and height.
        Img out = quarters == 2 ? Make(W, H) : Make(H, W);
        if (!out.data)
            return out;
        for (uint32_t y = 0; y < H; ++y) {
            const Pixel* in = src.Row(y);
            for (uint32_t x = 0; x < W; ++x) {
                // With rows counted from the top, one quarter is counter-clockwise: the last pixel
                // of row 0 becomes the first of row 0, and x runs up the new column.
                if (quarters == 1)
                    out.Row(W - 1 - x)[y] = in[x];
                else if (quarters == 2)
                    out.Row(H - 1 - y)[W - 1 - x] = in[x];
                else
                    out.Row(x)[H - 1 - y] = in[x];
            }
            // Goes only up to 50, as the shears that follow report the rest.
            if (!Report(progress, 50.0 * y / H)) {
                AllocatePolicy::Free(out.data);
                return Img{};
            }
        }
        return out;
    }

    // One pixel of a shear: the source less what spills to the next pixel, plus what the
    // previous one spilled.
    static Pixel SkewPixel(Pixel S, uint8_t w, Pixel fill, Pixel carried, Pixel& spill)
    {
        Pixel outPixel = 0, spillPixel = 0;
        for (int b = 0; b < 32; b += 8) {
            const int32_t sb = int32_t((S >> b) & 0xFF), fb = int32_t((fill >> b) & 0xFF);
            const int32_t pb = int32_t((carried >> b) & 0xFF);
            // The spill is measured from the fill colour. For a row of 200 on fill 0 with w 128 it
            // is 100: the first pixel gives 200 - 100 + 0 = 100, a soft edge, and the next 200 -
            // 100 + 100 = 200, unchanged.
            const int32_t sp = fb + ((sb - fb) * int32_t(w)) / 256;
            outPixel |= (uint32_t(sb - sp + pb) & 0xFF) << b;
            spillPixel |= (uint32_t(sp) & 0xFF) << b;
        }
        // carried comes by value, so callers may pass one variable as both carried and spill.
        spill = spillPixel;
        return outPixel;
    }

#if QOR_SSE2
    // The spills of two pixels' channels as 16-bit lanes, with their weights in w16.
    static __m128i SpillSse2(__m128i half, __m128i fill16, __m128i w16)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i d = _mm_sub_epi16(half, fill16);
        // The sign is taken off before the shift because shifting a negative number rounds down,
        // while the scalar division truncates: -100 x 1 / 256 must give 0, not -1.
        const __m128i negative = _mm_cmplt_epi16(d, zero);
        const __m128i magnitude = _mm_max_epi16(d, _mm_sub_epi16(zero, d));
        // |d| w is at most 255 x 255: exact in 16 unsigned bits; the shift truncates
        // towards zero once the sign is put back.
        const __m128i q = _mm_srli_epi16(_mm_mullo_epi16(magnitude, w16), 8);
        // Exclusive-or with an all-ones mask and subtracting it negates q. For half 0, fill 100
        // and weight 128, q is 50 and the spill 100 - 50 = 50.
        return _mm_add_epi16(fill16, _mm_sub_epi16(_mm_xor_si128(q, negative), negative));
    }

    // Every column's VertSkew at once, row by row, four columns at a time, so that both
    // pictures are read and written along their rows. A column's next output is its
    // source pixel less its spill plus the spill of the pixel above.
    static bool VertSkewRowsSse2(const Img& src, const Img& dst, const int64_t* offsets, const uint8_t* weights,
                                 Pixel fill, Callback* progress, double fromPercent, double toPercent)
    {
        const uint32_t columns = src.width;
        const int64_t srcLen = src.height;
        // One carry per column, since all columns advance together. It starts as the fill colour,
        // as in Skew.
        std::vector<Pixel> carried(size_t(columns) + 4, fill);
        // Each column's weight in the four channel lanes of its pixel.
        std::vector<uint16_t> lanes(size_t(columns) * 4 + 16);
        for (uint32_t i = 0; i < columns; ++i) {
            std::fill_n(lanes.begin() + size_t(i) * 4, 4, weights[i]);
            // A negative offset cuts off the column's top, but the spill of the last pixel cut
            // still belongs in output row 0. With offset -3 that row reads source row 3 and needs
            // the spill of row 2.
            const int64_t first = -offsets[i];
            if (first >= 1 && first - 1 < srcLen)
                SkewPixel(src.Row(uint32_t(first - 1))[i], weights[i], fill, fill, carried[i]);
        }
        const __m128i zero = _mm_setzero_si128();
        const __m128i fill16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(fill)), zero);
        // One column's pixel for the places the vector code leaves out: fill before and after the
        // source, the last spill alone just past its end, and a normal step in between, which also
        // updates the carry.
        auto one = [&](Pixel* out, uint32_t pos, uint32_t i) {
            const int64_t j = int64_t(pos) - offsets[i];
            if (j < 0 || j > srcLen)
                out[i] = fill;
            else if (j == srcLen)
                out[i] = carried[i];
            else
                out[i] = SkewPixel(src.Row(uint32_t(j))[i], weights[i], fill, carried[i], carried[i]);
        };
        for (uint32_t pos = 0; pos < dst.height; ++pos) {
            Pixel* out = dst.Row(pos);
            uint32_t i = 0;
            for (; i + 4 <= columns; i += 4) {
                alignas(16) Pixel S[4];
                bool inside = true;
                // The four pixels come from different source rows, as each column has its own
                // offset, so they are gathered singly.
                for (uint32_t l = 0; l < 4 && inside; ++l) {
                    const int64_t j = int64_t(pos) - offsets[i + l];
                    inside = j >= 0 && j < srcLen;
                    if (inside)
                        S[l] = src.Row(uint32_t(j))[i + l];
                }
                // If one column of the four is outside its source, all four go singly; S may be
                // only partly filled then.
                if (!inside) {
                    for (uint32_t l = 0; l < 4; ++l)
                        one(out, pos, i + l);
                    continue;
                }
                const __m128i Sv = _mm_load_si128(reinterpret_cast<const __m128i*>(S));
                // lo has the weights of columns i and i + 1, hi those of the next two, matching
                // the unpacked halves of Sv.
                const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.data() + size_t(i) * 4));
                const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.data() + size_t(i) * 4 + 8));
                const __m128i sp = _mm_packus_epi16(SpillSse2(_mm_unpacklo_epi8(Sv, zero), fill16, lo),
                                                    SpillSse2(_mm_unpackhi_epi8(Sv, zero), fill16, hi));
                const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(carried.data() + i));
                // The byte subtraction may wrap below 0, but adding the previous spill wraps it
                // back: both spills use the same weight and fill, so the true sum lies within
                // 0..255.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(_mm_sub_epi8(Sv, sp), previous));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(carried.data() + i), sp);
            }
            for (; i < columns; ++i)
                one(out, pos, i);
            if (!Report(progress, fromPercent + (toPercent - fromPercent) * pos / dst.height))
                return false;
        }
        return true;
    }

    // Skew of one row, four pixels at a time: a spill depends only on its own source
    // pixel, so each output is its pixel less its spill plus the spill one to the left.
    static void HorizSkewSse2(const Pixel* in, uint32_t srcLen, Pixel* out, uint32_t dstLen, int64_t k, uint8_t w,
                              Pixel fill)
    {
        const int64_t n = srcLen, len = dstLen;
        for (int64_t i = 0; i < k && i < len; ++i)
            out[i] = fill;
        // The source pixels that land inside the output. With n 227, len 224 and k -27, j runs
        // from 27 to 226.
        const int64_t j0 = std::max<int64_t>(0, -k), j1 = std::min<int64_t>(n, len - k);
        Pixel carried = fill;
        // The pixel just left of the visible part still spills into the first output pixel.
        if (j0 >= 1 && j0 - 1 < n)
            SkewPixel(in[j0 - 1], w, fill, fill, carried);
        const __m128i zero = _mm_setzero_si128();
        const __m128i fill16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(fill)), zero);
        const __m128i w16 = _mm_set1_epi16(int16_t(w));
        int64_t j = j0;
        for (; j + 4 <= j1; j += 4) {
            const __m128i S = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j));
            const __m128i sp = _mm_packus_epi16(SpillSse2(_mm_unpacklo_epi8(S, zero), fill16, w16),
                                                SpillSse2(_mm_unpackhi_epi8(S, zero), fill16, w16));
            // Moves the spills one pixel up and puts the carry in the gap, giving carried, sp0,
            // sp1, sp2; sp3 is kept for the next four.
            const __m128i previous = _mm_or_si128(_mm_slli_si128(sp, 4), _mm_cvtsi32_si128(int32_t(carried)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j + k), _mm_add_epi8(_mm_sub_epi8(S, sp), previous));
            carried = Pixel(_mm_cvtsi128_si32(_mm_srli_si128(sp, 12)));
        }
        for (; j < j1; ++j)
            out[j + k] = SkewPixel(in[j], w, fill, carried, carried);
        // The place after the last source pixel gets what that pixel spilled. If j stopped short
        // of n, this place is outside the output and carried is not used.
        int64_t pos = n + k;
        if (pos >= 0 && pos < len)
            out[pos] = carried;
        for (++pos; pos < len; ++pos)
            if (pos >= 0)
                out[pos] = fill;
    }
#endif

    // The scalar shear for rows and columns alike: get reads a source index and put writes an
    // output position. Put is called only for positions within dstLen.
    template <class Get, class Put>
    static void Skew(uint32_t srcLen, uint32_t dstLen, int64_t k, uint8_t w, Pixel fill, Get get, Put put)
    {
        for (int64_t i = 0; i < k && i < int64_t(dstLen); ++i)
            put(i, fill);
        Pixel carried = fill;
        // Also runs over source pixels that land outside, because their spill is needed by the
        // first one inside.
        for (uint32_t i = 0; i < srcLen; ++i) {
            const Pixel outPixel = SkewPixel(get(i), w, fill, carried, carried);
            const int64_t pos = int64_t(i) + k;
            if (pos >= 0 && pos < int64_t(dstLen))
                put(pos, outPixel);
        }
        int64_t pos = int64_t(srcLen) + k;
        if (pos >= 0 && pos < int64_t(dstLen))
            put(pos, carried);
        // pos can still be negative here if the whole source was pushed out at the start; the
        // output is then filled from 0.
        for (++pos; pos < int64_t(dstLen); ++pos)
            if (pos >= 0)
                put(pos, fill);
    }
};

using ImageRotateBmp = ImageRotate<bool (*)(double), AllocatePolicyStdNew, AlignmentPolicyBmp>;

} // namespace QorSoftware::Graphics
