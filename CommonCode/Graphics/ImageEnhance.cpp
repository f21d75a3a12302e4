// Tone and colour operations of the picture enhancement, and the parameter pass.
#include "Graphics/ImageEnhance.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace QorSoftware::Graphics {

namespace {

// The weights add up to 1, so that white stays 255.
constexpr double kLr = 0.3086, kLg = 0.6094, kLb = 0.082;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
inline int32_t RoundHalfUp(double x) { return x > 0 ? int32_t(x + 0.5) : -int32_t(0.5 - x); }

inline uint32_t Grey(uint32_t w)
{
    const double g = kLr * (w & 0xFF) + kLg * ((w >> 8) & 0xFF) + kLb * ((w >> 16) & 0xFF);
    return uint32_t(std::clamp(RoundHalfUp(g), 0, 255));
}

// Zero when there is no pixel data, so that loops over the count never touch a null pointer.
size_t PixelCount(const CColourMap32bit& image)
{
    const SizeI s = image.GetSize();
    return image.GetData() ? size_t(uint32_t(s.width)) * uint32_t(s.height) : 0;
}

// Finds the histogram's two ends, passing over up to t pixels at either side. Unless level 0 alone
// exceeds t, low is one below the level at which the running count does: with t 10 and counts 4,
// 3, 5 it is 1. An empty histogram gives low 255 and high 0, a negative width that the caller must
// expect.
void Bounds(const std::array<uint64_t, 256>& h, uint64_t t, int& low, int& high)
{
    if (h[0] > t) {
        low = 0;
    } else {
        uint64_t sum = h[0];
        low = 255;
        for (int k = 1; k < 256; ++k) {
            sum += h[size_t(k)];
            if (sum > t) {
                low = k - 1;
                break;
            }
        }
    }
    if (h[255] > t) {
        high = 255;
    } else {
        uint64_t sum = h[255];
        high = 0;
        for (int k = 254; k >= 0; --k) {
            sum += h[size_t(k)];
            if (sum > t) {
                high = k + 1;
                break;
            }
        }
    }
}

} // namespace

// The weights add up to the divisor, so flat areas keep their value. -100 gives v 255 and nine
// weights of 1 over 9, a plain mean; 100 gives a centre of 12, four sides of -2 and divisor 4. The
// square root makes small settings count: 25 already gives v 128.
CConvMatrix CImageEnhance::SharpnessKernel(double sharpness)
{
    // Beyond +-100 the divisor would reach 0 or turn negative.
    const double s = std::clamp(sharpness, -100.0, 100.0);
    CConvMatrix k;
    if (s < 0) {
        const int32_t v = RoundHalfUp(255.0 * std::sqrt(-s / 100.0));
        for (int32_t& w : k.weights)
            w = 1;
        k.weights[4] = 256 - v;
        k.divisor = 264 - v;
    } else {
        const int32_t v = RoundHalfUp(255.0 * std::sqrt(s / 100.0));
        const int32_t weights[9] = {0, -2, 0, -2, 267 - v, -2, 0, -2, 0};
        std::copy(weights, weights + 9, k.weights);
        k.divisor = 259 - v;
    }
    k.offset = 0;
    return k;
}

// Works in place, each step on the result of the one before, so their order affects the picture.
// Steps with neutral settings are skipped, which also spares their rounding.
void CImageEnhance::ProcessImage(CColourMap32bit* image, const ImageEnhanceParams& p)
{
    if (!image)
        return;
    if (p.sharpness == 0 && p.contrast == 0 && p.brightness == 0 && p.saturation == 1 && p.hue == 0 && p.gamma == 1)
        return;
    if (p.contrast != 0 || p.brightness != 0 || p.saturation != 1 || p.hue != 0)
        ApplyColourCorrection(*image, p);
    if (p.gamma != 1)
        ApplyGammaCorrection(image, p.gamma);
    if (p.sharpness != 0)
        Conv3x3(image, SharpnessKernel(p.sharpness));
}

void ApplyColourCorrection(CColourMap32bit& image, const CImageEnhance::ImageEnhanceParams& p)
{
    ColorMatrix m;
    m.Reset();
    if (p.contrast != 0) {
        const double c = std::clamp(p.contrast, -100.0, 100.0);
        double a = (c + 100) / 100;
        if (a > 1)
            a = a * a * a;
        // Keeps middle grey in place: contrast 50 gives a = 1.5 cubed = 3.375 and t = -1.1875, and
        // 0.5 x 3.375 - 1.1875 is 0.5 again.
        const double t = (1 - a) / 2;
        m.Scale(a, a, a, 1, ColorMatrix::Prepend);
        m.Translate(t, t, t, 0, ColorMatrix::Append);
    }
    const double b = p.brightness / 255;
    m.Translate(b, b, b, 0, ColorMatrix::Append);
    m.SetSaturation(p.saturation, ColorMatrix::Append);
    // A rotation by 0 is the identity; composing the hue tables anyway leaves errors in
    // the last bits that would round exact halves (127.5) down.
    if (p.hue != 0)
        m.RotateHue(p.hue);
    const size_t n = PixelCount(image);
    // The count is passed as 32 signed bits; a picture with more pixels is left unchanged.
    if (n && n <= size_t(INT32_MAX))
        m.TransformColors(image.GetData(), int32_t(n));
}

void CImageEnhance::ApplyColorMatrix(CColourMap32bit& image, const ColorMatrix& matrix)
{
    const size_t n = PixelCount(image);
    if (n && n <= size_t(INT32_MAX))
        matrix.TransformColors(image.GetData(), int32_t(n));
}

void CImageEnhance::ApplyGammaCorrection(CColourMap32bit* image, double power)
{
    if (!image)
        return;
    std::array<uint32_t, 256> table;
    // The min turns the infinity that a negative power gives for level 0 into 255 before the
    // conversion to an integer. With power 0.5, level 64 becomes 128.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = uint32_t(std::clamp(RoundHalfUp(std::min(255.0, 255.0 * std::pow(i / 255.0, power))), 0, 255));
    uint32_t* px = image->GetData();
    for (size_t i = 0, n = PixelCount(*image); i < n; ++i) {
        const uint32_t w = px[i];
        px[i] = (w & 0xFF000000u) | table[w & 0xFF] | table[(w >> 8) & 0xFF] << 8 | table[(w >> 16) & 0xFF] << 16;
    }
}

void CImageEnhance::MakeGrayscaleBitmap(CColourMap32bit* image)
{
    if (!image)
        return;
    uint32_t* px = image->GetData();
    for (size_t i = 0, n = PixelCount(*image); i < n; ++i) {
        const uint32_t w = px[i];
        if ((w >> 24) == 0)
            continue;
        const uint32_t g = Grey(w);
        px[i] = (w & 0xFF000000u) | g | g << 8 | g << 16;
    }
}

void CImageEnhance::MakeMonochromeBitmap(CColourMap32bit* image, uint8_t threshold)
{
    if (!image)
        return;
    // Leaves the grey level in the low byte, which the table is indexed by. Pixels with alpha 0
    // are skipped there, so their own low byte decides; the table makes them opaque like the rest.
    MakeGrayscaleBitmap(image);
    std::array<uint32_t, 256> table;
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = i <= threshold ? 0xFF000000u : 0xFFFFFFFFu;
    uint32_t* px = image->GetData();
    for (size_t i = 0, n = PixelCount(*image); i < n; ++i)
        px[i] = table[px[i] & 0xFF];
}

// The mask limits only what is measured: the matrix derived from it is applied to the whole
// picture.
void CImageEnhance::ApplyAutoColour(CColourMap32bit& image, optional<EffectMask> mask, bool perChannel)
{
    const size_t n = PixelCount(image);
    const uint32_t* px = image.GetData();
    // A mask of the wrong length is ignored, as the effects' masking does.
    const bool useMask = mask && mask->mask.size() == n;
    std::array<std::array<uint64_t, 256>, 3> h{};
    for (size_t i = 0; i < n; ++i) {
        const uint32_t w = px[i];
        if ((w >> 24) == 0 || (useMask && mask->mask[i] == 0))
            continue;
        if (perChannel) {
            ++h[0][w & 0xFF];
            ++h[1][(w >> 8) & 0xFF];
            ++h[2][(w >> 16) & 0xFF];
        } else {
            ++h[0][Grey(w)];
        }
    }
    const SizeI s = image.GetSize();
    // One percent of the full area, transparent and masked-out pixels included: 200 x 150 gives
    // 300.
    const uint64_t t = uint64_t(uint32_t(s.width)) * uint32_t(s.height) / 100;
    double shift[3], scale[3];
    for (int c = 0; c < 3; ++c) {
        int low, high;
        Bounds(h[perChannel ? size_t(c) : 0], t, low, high);
        const int d = high - low;
        if (d > 0 && d < 254) {
            // Scaling and then shifting takes low to 1 and high to 255. For low 50 and high 177, d
            // is 127, the scale 2 and the shift -99 in byte units: 100 - 99 = 1 and 354 - 99 =
            // 255.
            scale[c] = 254.0 / d;
            shift[c] = (high / 255.0 - low) / d;
        } else {
            scale[c] = 1;
            shift[c] = 0;
        }
    }
    ColorMatrix m;
    m.Reset();
    m.Translate(shift[0], shift[1], shift[2], 0, ColorMatrix::Prepend);
    m.Scale(scale[0], scale[1], scale[2], 1, ColorMatrix::Prepend);
    if (n && n <= size_t(INT32_MAX))
        m.TransformColors(image.GetData(), int32_t(n));
}

void CImageEnhance::Colorize(CColourMap32bit& image, uint32_t colour, float blendMultiplyOverlay, float blendSolid)
{
    float target[3];
    for (int c = 0; c < 3; ++c)
        target[c] = std::pow(float((colour >> (8 * c)) & 0xFF) / 255.0f, 2.2f);
    std::array<float, 256> linear;
    for (int i = 0; i < 256; ++i)
        linear[size_t(i)] = std::pow(float(i) / 255.0f, 2.2f);
    const bool pm = image.premultiplied;
    uint32_t* px = image.GetData();
    for (size_t i = 0, n = PixelCount(image); i < n; ++i) {
        const uint32_t w = px[i], a = w >> 24;
        uint32_t ch[3] = {w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF};
        if (pm) {
            // Undoes the premultiplication. The mask keeps the value a valid index into linear
            // even if a channel exceeds its alpha.
            for (uint32_t& v : ch)
                v = a == 0 ? 0 : (v * 255 / a) & 0xFF;
        }
        for (int c = 0; c < 3; ++c) {
            const float P = linear[ch[c]], T = target[c];
            const float mult = T * P;
            // Both branches give T at P = 0.5, so the overlay curve has no jump there.
            const float over = P <= 0.5f ? 2 * T * P : 1 - (1 - 2 * (P - 0.5f)) * (1 - T);
            const float b = mult + (over - mult) * blendMultiplyOverlay;
            const float r = b + (T - b) * blendSolid;
            // Blend factors outside 0..1 can make r negative, for which pow would return NaN.
            const float v = 255.0f * std::pow(std::max(r, 0.0f), 0.45454544f);
            ch[c] = uint32_t(std::clamp(v, 0.0f, 255.0f));
        }
        if (pm)
            for (uint32_t& v : ch)
                v = v * a / 255;
        px[i] = (w & 0xFF000000u) | ch[0] | ch[1] << 8 | ch[2] << 16;
    }
}

} // namespace QorSoftware::Graphics
