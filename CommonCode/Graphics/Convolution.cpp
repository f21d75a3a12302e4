// 3 x 3 convolution, the named filters, edge enhancement, Gaussian and bilateral blur.
#include "Graphics/ImageEnhance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace QorSoftware::Graphics {

namespace {

// An image without data counts as 0 pixels, so loops bounded by this count never touch a null
// pointer. The sides are widened before the multiplication, so the product is not formed in 32
// bits.
size_t PixelCount(const CColourMap32bit& image)
{
    const SizeI s = image.GetSize();
    return image.GetData() ? size_t(uint32_t(s.width)) * uint32_t(s.height) : 0;
}

// The nine weights go row by row from the top left, the order in which Conv3x3 indexes them. The
// copy has no bound of its own, so a list must not be longer than the weights array.
CConvMatrix Kernel(std::initializer_list<int32_t> w, int32_t divisor)
{
    CConvMatrix m;
    std::copy(w.begin(), w.end(), m.weights);
    m.divisor = divisor;
    m.offset = 0;
    return m;
}

// The sum of the weights against the divisor sets the brightness of a flat area. Type 11 gives (23
// - 8) / 15 = 1 and keeps it, types 5 and 6 add up to 0 and turn it black, and type 7 adds up to
// -1, which Conv3x3 limits to 0.
CConvMatrix FilterKernel(CImageEnhance::ConvFilterType type)
{
    switch (int(type)) {
    case 1:
    case 10: return Kernel({1, 1, 1, 1, 1, 1, 1, 1, 1}, 9);
    case 2:
    case 9: return Kernel({1, 2, 1, 2, 4, 2, 1, 2, 1}, 16);
    case 3:
    case 13: return Kernel({0, -2, 0, -2, 11, -2, 0, -2, 0}, 3);
    case 4: return Kernel({-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1);
    case 5: return Kernel({-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1);
    case 6: return Kernel({1, 1, 1, 0, 0, 0, -1, -1, -1}, 1);
    case 7: return Kernel({-1, -1, -1, -1, 7, -1, -1, -1, -1}, 1);
    case 8: return Kernel({1, 4, 1, 4, 12, 4, 1, 4, 1}, 32);
    case 11: return Kernel({0, -2, 0, -2, 23, -2, 0, -2, 0}, 15);
    case 12: return Kernel({0, -2, 0, -2, 15, -2, 0, -2, 0}, 7);
    default: return Kernel({0, 0, 0, 0, 1, 0, 0, 0, 0}, 1);
    }
}

using Float4 = float __attribute__((vector_size(16)));

// Copying through memcpy allows any address; callers start at arbitrary columns, so the pointers
// are rarely aligned to 16 bytes.
inline Float4 Load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

inline Float4 Broadcast4(float f) { return Float4{f, f, f, f}; }

// out[i] = sum over t of rows[t][i] * k[t], each sum from 0 in the order of t; k holds
// each weight in all four lanes. Lanes and several sums at a time only regroup
// independent sums, never the terms of one.
void WeightedRows(const float* const* rows, const Float4* k, size_t taps, size_t count, float* out)
{
    size_t i = 0;
    // Named sums so that they stay in registers.
    for (; i + 48 <= count; i += 48) {
        Float4 a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {}, a8 = {}, a9 = {}, a10 = {},
               a11 = {};
        for (size_t t = 0; t < taps; ++t) {
            const float* p = rows[t] + i;
            const Float4 kt = k[t];
            a0 += Load4(p) * kt;
            a1 += Load4(p + 4) * kt;
            a2 += Load4(p + 8) * kt;
            a3 += Load4(p + 12) * kt;
            a4 += Load4(p + 16) * kt;
            a5 += Load4(p + 20) * kt;
            a6 += Load4(p + 24) * kt;
            a7 += Load4(p + 28) * kt;
            a8 += Load4(p + 32) * kt;
            a9 += Load4(p + 36) * kt;
            a10 += Load4(p + 40) * kt;
            a11 += Load4(p + 44) * kt;
        }
        Store4(out + i, a0);
        Store4(out + i + 4, a1);
        Store4(out + i + 8, a2);
        Store4(out + i + 12, a3);
        Store4(out + i + 16, a4);
        Store4(out + i + 20, a5);
        Store4(out + i + 24, a6);
        Store4(out + i + 28, a7);
        Store4(out + i + 32, a8);
        Store4(out + i + 36, a9);
        Store4(out + i + 40, a10);
        Store4(out + i + 44, a11);
    }
    // What the blocks of 48 leave over goes in fours and then singly: a count of 55 is one block,
    // one group of four and three single values.
    for (; i + 4 <= count; i += 4) {
        Float4 a = {};
        for (size_t t = 0; t < taps; ++t)
            a += Load4(rows[t] + i) * k[t];
        Store4(out + i, a);
    }
    for (; i < count; ++i) {
        float a = 0;
        // Every lane of k[t] holds the same weight, so lane 0 serves the single values.
        for (size_t t = 0; t < taps; ++t)
            a += rows[t][i] * k[t][0];
        out[i] = a;
    }
}

using Int4 = int32_t __attribute__((vector_size(16)));

inline Int4 LoadWords4(const uint32_t* p)
{
    Int4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The red, green and blue bytes of count words as floats, one row per channel.
void SplitChannels(const uint32_t* words, size_t count, float* const dst[3])
{
    size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const Int4 p = LoadWords4(words + x);
        // The lanes are signed, so shifting a word with a high alpha drags sign bits in from the
        // top. The mask, applied after the shift, removes them along with the other channels.
        const Int4 mask = {0xFF, 0xFF, 0xFF, 0xFF};
        Store4(dst[0] + x, __builtin_convertvector(p & mask, Float4));
        Store4(dst[1] + x, __builtin_convertvector((p >> 8) & mask, Float4));
        Store4(dst[2] + x, __builtin_convertvector((p >> 16) & mask, Float4));
    }
    for (; x < count; ++x)
        for (int c = 0; c < 3; ++c)
            dst[c][x] = float((words[x] >> (8 * c)) & 0xFF);
}

// Writes the blurred channels (rows count apart) into the words' colour bytes: 0 below
// 0, 255 above 255, else the integer part of v + 0.5; alpha is kept.
void PackChannels(const float* channels, size_t count, uint32_t* words)
{
    size_t x = 0;
    const Float4 zero = {}, top = Broadcast4(255.0f), half = Broadcast4(0.5f);
    for (; x + 4 <= count; x += 4) {
        // -16777216 is 0xFF000000 as a signed number: only the alpha byte of the old word
        // survives.
        Int4 word = LoadWords4(words + x) & Int4{-16777216, -16777216, -16777216, -16777216};
        for (int c = 0; c < 3; ++c) {
            const Float4 v = Load4(channels + size_t(c) * count + x);
            // Truncation of v + 0.5 is exact wherever it is used (0 <= v <= 255).
            Int4 b = __builtin_convertvector(v + half, Int4);
            // A vector comparison yields all ones in lanes where it holds and 0 elsewhere, so it
            // works as a mask: lanes below 0 are cleared here, and lanes above 255 are replaced by
            // 255 next.
            b &= ~(v < zero);
            b = (b & ~(v > top)) | ((v > top) & Int4{255, 255, 255, 255});
            word |= b << (8 * c);
        }
        std::memcpy(words + x, &word, sizeof word);
    }
    // The remaining words follow the same rules one at a time; 127.5 becomes 128 in both loops.
    for (; x < count; ++x) {
        uint32_t word = words[x] & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const float v = channels[size_t(c) * count + x];
            const uint32_t b = v < 0 ? 0u : v > 255 ? 255u : uint32_t(v + 0.5f);
            word |= b << (8 * c);
        }
        words[x] = word;
    }
}

// Leaves the original minus its filtered version, limited at 0: a channel of 200 whose filter
// result is 60 ends as 140, and one with a result of 230 ends as 0. The copy must be taken before
// Conv3x3, which overwrites the image in place.
void EdgeEnhance(CColourMap32bit* image, const CConvMatrix& kernel)
{
    if (!image)
        return;
    auto copy = image->Clone();
    CImageEnhance::Conv3x3(image, kernel);
    CImageEnhance::BitmapSubstractFrom(image, copy.get(), true);
}

} // namespace

// Filters the colours in place and keeps each pixel's alpha. A null image, an image without data
// or a zero divisor leaves everything as it was.
void CImageEnhance::Conv3x3(CColourMap32bit* image, CConvMatrix k)
{
    if (!image || k.divisor == 0 || !image->GetData())
        return;
    const SizeI s = image->GetSize();
    const int32_t w = s.width, h = s.height;
    // Neighbours must be read unfiltered, while dst already holds results for the rows above and
    // the pixels to the left.
    const std::vector<uint32_t> src(image->GetData(), image->GetData() + PixelCount(*image));
    uint32_t* dst = image->GetData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int64_t sum[3] = {0, 0, 0};
            int32_t n = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h)
                        continue;
                    const uint32_t p = src[size_t(yy) * w + xx];
                    const uint32_t a = p >> 24;
                    // Fully transparent neighbours, like those outside the picture, add nothing
                    // and are not counted in n.
                    if (a == 0)
                        continue;
                    ++n;
                    const int32_t weight = k.weights[(dy + 1) * 3 + dx + 1];
                    const double f = a / 255.0;
                    // Colours are scaled by their alpha, and each term loses its fraction
                    // separately: weight 4, component 100 and alpha 128 give 4 * 50.196, which
                    // adds 200.
                    for (int c = 0; c < 3; ++c)
                        sum[c] += int64_t(double(weight) * (double((p >> (8 * c)) & 0xFF) * f));
                }
            // With no visible pixel in the whole neighbourhood there is nothing to average, and n
            // would be a zero divisor below.
            if (n == 0)
                continue;
            uint32_t out = dst[size_t(y) * w + x] & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // The factor 9 / n makes up for skipped neighbours by their number, not by their
                // weights. For the box kernel in an opaque corner of value 100, n is 4 and 400 * 9
                // / (9 * 4) gives 100 again.
                const int64_t v = sum[c] * 9 / (int64_t(k.divisor) * n) + k.offset;
                out |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << (8 * c);
            }
            dst[size_t(y) * w + x] = out;
        }
}

// With onLuminance the kernel runs on a grey copy only, and the change in grey is added equally to
// red, green and blue. Otherwise each channel is filtered by itself.
void CImageEnhance::ApplyConvolutionFilters(CColourMap32bit* image, ConvFilterType type, bool onLuminance)
{
    if (!image || type == eConvNone)
        return;
    const CConvMatrix k = FilterKernel(type);
    if (!onLuminance) {
        Conv3x3(image, k);
        return;
    }
    auto grey = image->Clone();
    MakeGrayscaleBitmap(grey.get());
    auto filtered = grey->Clone();
    Conv3x3(filtered.get(), k);
    uint32_t* px = image->GetData();
    const uint32_t* g = grey->GetData();
    const uint32_t* f = filtered->GetData();
    for (size_t i = 0, n = PixelCount(*image); i < n; ++i) {
        // Grey going from 100 to 130 gives +30, so a pixel of 240, 90, 20 becomes 255, 120, 50.
        // The differences between channels stay the same unless a limit is hit.
        const int32_t delta = int32_t(f[i] & 0xFF) - int32_t(g[i] & 0xFF);
        uint32_t out = px[i] & 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t(std::clamp(int32_t((px[i] >> (8 * c)) & 0xFF) + delta, 0, 255)) << (8 * c);
        px[i] = out;
    }
}

// Blurs in place with a horizontal and then a vertical pass over the same weights. Alpha is
// neither changed nor used as a weight, so the colours of transparent pixels take part too. The
// negated test also turns away a sigma that is not a number.
void CImageEnhance::GaussianBlur(CColourMap32bit& image, float sigma)
{
    if (!(sigma > 0) || !image.GetData())
        return;
    // The kernel reaches three sigmas to each side, rounded up: sigma 1.2 gives a radius of 4 and
    // nine weights.
    const float r3 = std::ceil(3.0f * sigma);
    if (!(r3 < 1e6f))
        return;
    const int32_t r = int32_t(r3);
    const float twoSigma2 = (sigma + sigma) * sigma;
    std::vector<float> k(size_t(2 * r + 1));
    float total = 0;
    for (int32_t i = -r; i <= r; ++i) {
        k[size_t(i + r)] = std::exp(-float(i * i) / twoSigma2);
        total += k[size_t(i + r)];
    }
    // Dividing by the total makes the weights add up to 1 apart from rounding, which keeps flat
    // areas at their brightness. For sigma 1 the raw weights 1, 0.607, 0.135 and 0.011 outwards
    // total about 2.506, so the centre gets about 0.399.
    const float inv = 1.0f / total;
    for (float& v : k)
        v *= inv;
    const SizeI s = image.GetSize();
    const int32_t w = s.width, h = s.height;
    // Outside the inner rectangle every value goes back as it came (byte to float and
    // back is exact), so a picture without one is unchanged and borders need no work.
    if (!(2 * r < h && 2 * r < w))
        return;
    const size_t taps = size_t(2 * r + 1), m = size_t(w - 2 * r);
    // Per channel, the horizontal results of the last 2r + 1 rows, inner columns only;
    // border rows keep their plain values there, as the vertical pass reads them. The
    // channels are independent, so one sweep serves all three.
    std::vector<float> ring(3 * taps * m), line(3 * size_t(w)), column(3 * m);
    std::vector<const float*> rows(taps);
    std::vector<Float4> k4(taps);
    for (size_t t = 0; t < taps; ++t)
        k4[t] = Broadcast4(k[t]);
    uint32_t* px = image.GetData();
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* in = px + size_t(y) * w;
        // A row's place in the ring is its number modulo the tap count, so each new row replaces
        // the one that has just dropped out of the vertical window.
        const size_t slot = size_t(y % int32_t(taps)) * m;
        if (y >= r && y < h - r) {
            float* const split[3] = {line.data(), line.data() + w, line.data() + 2 * size_t(w)};
            SplitChannels(in, size_t(w), split);
            for (size_t c = 0; c < 3; ++c) {
                // Every tap reads the same row, shifted by t columns. Output i therefore covers
                // columns i to i + 2r and belongs to picture column i + r.
                for (size_t t = 0; t < taps; ++t)
                    rows[t] = line.data() + c * size_t(w) + t;
                WeightedRows(rows.data(), k4.data(), taps, m, ring.data() + c * taps * m + slot);
            }
        } else {
            float* const split[3] = {ring.data() + slot, ring.data() + taps * m + slot,
                                     ring.data() + 2 * taps * m + slot};
            SplitChannels(in + r, m, split);
        }
        // Row y - r has all its sources now; its own source row was read long ago.
        const int32_t out = y - r;
        // Until 2r + 1 rows are in the ring, the row to be written would lie in the top border,
        // which stays unchanged.
        if (out < r)
            continue;
        if (out >= h - r)
            break;
        for (size_t c = 0; c < 3; ++c) {
            const float* channelRing = ring.data() + c * taps * m;
            // Lists the window from top to bottom wherever it starts in the ring. With r = 2, row
            // 8 needs rows 6 to 10, which lie in slots 1, 2, 3, 4 and 0.
            for (size_t t = 0; t < taps; ++t)
                rows[t] = channelRing + size_t((out - r + int32_t(t)) % int32_t(taps)) * m;
            WeightedRows(rows.data(), k4.data(), taps, m, column.data() + c * m);
        }
        PackChannels(column.data(), m, px + size_t(out) * w + r);
    }
}

// Returns a new picture and leaves the source alone. Each visible pixel becomes an average of its
// neighbours, weighted by nearness in space and in colour, so strong edges blur less than flat
// areas. A diameter of 1 or less gives a plain copy.
std::unique_ptr<CColourMap32bit> CImageEnhance::ApplyBilateralFilter(const CColourMap32bit& source, int diameter,
                                                                     double sigmaColour, double sigmaSpace)
{
    auto out = source.Clone();
    if (diameter <= 1 || !source.GetData())
        return out;
    const SizeI s = source.GetSize();
    const int32_t w = s.width, h = s.height;
    // A huge diameter would make the disc and the padding unbounded.
    const int32_t half = std::min(diameter / 2, 1024);
    // The margin of half on every side lets the main loop read the whole disc around any pixel
    // without range checks.
    const int32_t pw = w + 2 * half, ph = h + 2 * half;
    const uint32_t* src = source.GetData();
    std::vector<uint32_t> padded(size_t(pw) * ph);
    // Maps a padded index to a source index by reflection. With half 2 and length 10, indices 0,
    // 1, 2 give 2, 1, 0, and indices 12, 13 give 9, 8.
    auto mirror = [](int32_t i, int32_t half, int32_t len) {
        if (i < half)
            return half - i;
        if (i >= half + len)
            return 2 * len + half - 1 - i;
        return i - half;
    };
    for (int32_t y = 0; y < ph; ++y) {
        const int32_t sy = mirror(y, half, h);
        for (int32_t x = 0; x < pw; ++x) {
            const int32_t sx = mirror(x, half, w);
            // When half exceeds the picture's size, a reflected index can still fall outside it;
            // such cells become opaque black.
            padded[size_t(y) * pw + x] =
                (sx < 0 || sy < 0 || sx >= w || sy >= h) ? 0xFF000000u : src[size_t(sy) * w + sx];
        }
    }
    // Indexed by the sum of the three channel differences, which is at most 3 * 255 = 765 and so
    // stays inside the table. With sigmaColour 30 a difference of 60 weighs exp(-2), about 0.135.
    double range[1024];
    const double cf = -0.5 / (sigmaColour * sigmaColour), sf = -0.5 / (sigmaSpace * sigmaSpace);
    for (int d = 0; d < 1024; ++d)
        range[d] = std::exp(double(d) * d * cf);
    // The offset counts words in the padded picture relative to the centre pixel, so the list
    // holds only for this padded width.
    struct Tap {
        ptrdiff_t offset;
        double weight;
    };
    std::vector<Tap> disc;
    for (int32_t dy = -half; dy <= half; ++dy)
        for (int32_t dx = -half; dx <= half; ++dx) {
            const double dist = std::sqrt(double(dx) * dx + double(dy) * dy);
            // Keeps the taps within a circle: half 2 leaves 13 of the 25 cells in the square.
            if (dist <= half)
                disc.push_back({ptrdiff_t(dy) * pw + dx, std::exp(dist * dist * sf)});
        }
    uint32_t* dst = out->GetData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t centre = src[size_t(y) * w + x];
            // Fully transparent pixels keep the word that came with the clone.
            if ((centre >> 24) == 0)
                continue;
            const uint32_t* base = padded.data() + size_t(y + half) * pw + (x + half);
            const int32_t cr = centre & 0xFF, cg = (centre >> 8) & 0xFF, cb = (centre >> 16) & 0xFF;
            double sr = 0, sg = 0, sb = 0, sw = 0;
            for (const Tap& t : disc) {
                const uint32_t p = base[t.offset];
                if ((p >> 24) == 0)
                    continue;
                const int32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
                const double wt = t.weight * range[std::abs(r - cr) + std::abs(g - cg) + std::abs(b - cb)];
                sr += wt * r, sg += wt * g, sb += wt * b, sw += wt;
            }
            // If every weight has vanished, the pixel keeps its cloned value instead of dividing
            // by zero.
            if (sw == 0)
                continue;
            const double inv = 1.0 / sw;
            auto chan = [](double v) { return uint32_t(std::clamp(v > 0 ? int32_t(v + 0.5) : 0, 0, 255)); };
            // The result is always fully opaque, even where the centre pixel was only partly so.
            dst[size_t(y) * w + x] = 0xFF000000u | chan(sr * inv) | chan(sg * inv) << 8 | chan(sb * inv) << 16;
        }
    return out;
}

// The kernel compares a pixel with its eight neighbours, so a flat opaque area filters to 0 and
// keeps its colour, while pixels brighter than their surroundings are darkened.
void CImageEnhance::ApplyEdgeEnhance1(CColourMap32bit* image)
{
    EdgeEnhance(image, Kernel({-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1));
}

// This kernel takes the row below from the row above, so it darkens only where the picture gets
// darker downwards; vertical edges have no effect.
void CImageEnhance::ApplyEdgeEnhance2(CColourMap32bit* image)
{
    EdgeEnhance(image, Kernel({1, 1, 1, 0, 0, 0, -1, -1, -1}, 1));
}

// Despite the order of the parameters, the target receives source minus target, with negative
// results set to 0.
void CImageEnhance::BitmapSubstractFrom(CColourMap32bit* target, const CColourMap32bit* source, bool keepTransparent)
{
    if (!target || !source || !target->GetData() || !source->GetData())
        return;
    const SizeI s = source->GetSize();
    if (!(target->GetSize() == s))
        return; // both must have the source's size
    const int32_t w = s.width, h = s.height;
    uint32_t* t = target->GetData();
    const uint32_t* src = source->GetData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            // The outermost pixels are taken whole from the source, alpha included, whatever
            // keepTransparent says.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                t[i] = src[i];
                continue;
            }
            // Here the target keeps its own value, which in EdgeEnhance is the filtered one.
            if (keepTransparent && (src[i] >> 24) == 0)
                continue;
            uint32_t out = t[i] & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const uint32_t sv = (src[i] >> (8 * c)) & 0xFF, tv = (t[i] >> (8 * c)) & 0xFF;
                out |= (tv < sv ? sv - tv : 0u) << (8 * c);
            }
            t[i] = out;
        }
}

} // namespace QorSoftware::Graphics
