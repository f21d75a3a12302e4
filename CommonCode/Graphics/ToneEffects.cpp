/*
 * Tone, blur and colour-count operations on 32-bit pictures with red in the low byte. Brightness,
 * contrast, saturation and hue pass through Correct, which sets one field of neutral parameters;
 * gamma and the convolutions use CImageEnhance; negative, greyscale and threshold edit the pixels
 * directly. BoxBlur averages premultiplied neighbours itself. The two colour-count functions share
 * a preparation: they clone the picture, make its alpha all or nothing and run the median
 * quantiser on the clone.
 */
#include "Graphics/ToneEffects.h"

#include "Graphics/ColourReduction.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/MedianQuant.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::Graphics {

namespace {

CImageEnhance::ImageEnhanceParams Neutral()
{
    CImageEnhance::ImageEnhanceParams p;
    p.sharpness = 0;
    p.contrast = 0;
    p.brightness = 0;
    p.saturation = 1;
    p.hue = 0;
    return p;
}

// Returns 0 for a picture without data, so the pixel loops do not run and never use the null
// pointer. Widening before the multiplication keeps large areas from overflowing int.
size_t PixelCount(const CColourMap32bit& image)
{
    const SizeI s = image.GetSize();
    return image.GetData() ? static_cast<size_t>(s.width) * s.height : 0;
}

// The weights sum to 1, so white stays 255; pure red gives 0.3086 * 255 = 78.7, rounded to 79.
uint32_t Grey(uint32_t word)
{
    const double g = 0.3086 * (word & 0xFF) + 0.6094 * ((word >> 8) & 0xFF) + 0.082 * ((word >> 16) & 0xFF);
    return static_cast<uint32_t>(std::clamp(Maths::RoundHalfAwayFromZero(g), 0, 255));
}

// One colour correction with neutral parameters except one field, clamped; the
// neutral value itself changes nothing.
void Correct(CColourMap32bit& image, double value, double neutral, double lo, double hi,
             double CImageEnhance::ImageEnhanceParams::*field)
{
    // The exact comparison skips the whole pass, so a neutral setting cannot introduce rounding
    // changes.
    if (value == neutral)
        return;
    auto p = Neutral();
    p.*field = std::clamp(value, lo, hi);
    ApplyColourCorrection(image, p);
}

} // namespace

void ApplyBrightnessOperation(CColourMap32bit& image, double b)
{
    Correct(image, b, 0, -255, 255, &CImageEnhance::ImageEnhanceParams::brightness);
}

void ApplyContrastOperation(CColourMap32bit& image, double c)
{
    Correct(image, c, 0, -100, 100, &CImageEnhance::ImageEnhanceParams::contrast);
}

void ApplyGammaOperation(CColourMap32bit& image, double power)
{
    if (power == 1)
        return;
    CImageEnhance::ApplyGammaCorrection(&image, std::clamp(power, 0.2, 4.0));
}

void ApplyNegativeOperation(CColourMap32bit& image)
{
    uint32_t* px = image.GetData();
    for (size_t i = 0, n = PixelCount(image); i < n; ++i)
        px[i] = (px[i] & 0xFF000000u) | (~px[i] & 0x00FFFFFFu);
}

void ApplyGrayscaleOperation(CColourMap32bit& image)
{
    uint32_t* px = image.GetData();
    for (size_t i = 0, n = PixelCount(image); i < n; ++i) {
        const uint32_t g = Grey(px[i]);
        px[i] = (px[i] & 0xFF000000u) | g | g << 8 | g << 16;
    }
}

void ApplySaturationOperation(CColourMap32bit& image, double s)
{
    Correct(image, s, 1, 0, 3, &CImageEnhance::ImageEnhanceParams::saturation);
}

void ApplyHueOperation(CColourMap32bit& image, double h)
{
    Correct(image, h, 0, -180, 180, &CImageEnhance::ImageEnhanceParams::hue);
}

void ApplyBlurOldOperation(CColourMap32bit& image, double v)
{
    if (v <= 0)
        return;
    v = std::min(v, 100.0);
    // The eighth root makes small values act strongly: v = 1 gives f = 143, hence centre weight
    // 113 and divisor 121, while v = 100 gives f = 255 and an even average of nine pixels.
    const int f = Maths::RoundHalfAwayFromZero(255.0 * std::sqrt(std::sqrt(std::sqrt(v / 100.0))));
    CConvMatrix k;
    for (int& w : k.weights)
        w = 1;
    k.weights[4] = 256 - f;
    // Eight neighbours of weight 1 plus 256 - f; a divisor equal to that sum preserves the
    // brightness of flat areas.
    k.divisor = 264 - f;
    k.offset = 0;
    CImageEnhance::Conv3x3(&image, k);
}

void ApplySharpenOperation(CColourMap32bit& image, double v)
{
    if (v <= 0)
        return;
    v = std::min(v, 100.0);
    // At v = 25 f is 128, giving centre 139 and divisor 131; at v = 100 it is 255, giving 12 and
    // 4. The centre less the four neighbours of -2 always equals the divisor, so flat areas keep
    // their value while edges gain contrast.
    const int f = Maths::RoundHalfAwayFromZero(255.0 * std::sqrt(v / 100.0));
    CConvMatrix k;
    for (int& w : k.weights)
        w = 0;
    k.weights[1] = k.weights[3] = k.weights[5] = k.weights[7] = -2;
    k.weights[4] = 267 - f;
    k.divisor = 259 - f;
    k.offset = 0;
    CImageEnhance::Conv3x3(&image, k);
}

void ApplyMonochromeOperation(CColourMap32bit& image, int t)
{
    // 127 leaves the picture entirely as it is, colours included.
    if (t == 127)
        return;
    CImageEnhance::MakeGrayscaleBitmap(&image);
    uint32_t* px = image.GetData();
    for (size_t i = 0, n = PixelCount(image); i < n; ++i) {
        if ((px[i] >> 24) == 0)
            continue;
        // After the grey conversion one channel is enough to compare. The threshold itself counts
        // as dark: with t = 100, grey 100 turns black and 101 white.
        const int grey = static_cast<int>(px[i] & 0xFF);
        px[i] = (px[i] & 0xFF000000u) | (grey > t ? 0x00FFFFFFu : 0u);
    }
}

void ApplyBlurOperation(CColourMap32bit& image)
{
    // BoxBlur takes ownership of its argument and may convert it in place, so it is given a clone.
    auto copy = image.Clone();
    auto result = BoxBlur(std::move(copy), false);
    const SizeI s = result->GetSize();
    image.SetData(result->GetData(), uint32_t(s.width), uint32_t(s.height));
    image.premultiplied = false;
}

// A 3 x 3 average over the neighbours that exist, returned in the alpha form the input had. With
// keepAlpha each pixel keeps its own alpha and only colour is blurred; otherwise alpha is averaged
// too. A null picture yields an empty one.
std::unique_ptr<CColourMap32bit> BoxBlur(std::unique_ptr<CColourMap32bit> picture, bool keepAlpha)
{
    if (!picture)
        return std::make_unique<CColourMap32bit>();
    const bool wasPremultiplied = picture->premultiplied;
    // Premultiplied colour weighs each neighbour by its alpha, which keeps the hidden colour of
    // transparent pixels from bleeding into visible ones.
    if (!wasPremultiplied)
        picture->ConvertToPremultipliedAlpha();
    const SizeI s = picture->GetSize();
    const int W = s.width, H = s.height;
    auto result = std::make_unique<CColourMap32bit>(uint32_t(W), uint32_t(H));
    result->premultiplied = true;
    const uint32_t* src = picture->GetData();
    uint32_t* dst = result->GetData();
    if (src == nullptr || dst == nullptr || W <= 0 || H <= 0)
        return result;
    std::fill(dst, dst + size_t(W) * H, 0u);
    // Column sums over three rows, then across three columns.
    std::vector<uint16_t> col(size_t(W) * 5);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint16_t* c = &col[size_t(x) * 5];
            c[0] = c[1] = c[2] = c[3] = c[4] = 0;
            for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, H - 1); ++yy) {
                const uint32_t p = src[size_t(yy) * W + x];
                c[0] += p & 0xFF;
                c[1] += (p >> 8) & 0xFF;
                c[2] += (p >> 16) & 0xFF;
                c[3] += p >> 24;
                c[4] += 1;
            }
        }
        for (int x = 0; x < W; ++x) {
            uint32_t S[5] = {0, 0, 0, 0, 0};
            for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, W - 1); ++xx)
                for (int k = 0; k < 5; ++k)
                    S[k] += col[size_t(xx) * 5 + k];
            const uint32_t a0 = src[size_t(y) * W + x] >> 24;
            const uint32_t abar = std::min<uint32_t>((S[3] + 4) / 9, 255);
            uint32_t out = 0;
            // Pixels that were fully transparent stay so, and the blur does not grow past the
            // shape's outline. Testing abar also prevents a division by zero, since a faint lone
            // pixel can average to 0.
            if (a0 != 0 && abar != 0) {
                auto clampByte = [](float v) { return static_cast<uint32_t>(std::min(v, 255.0f)); };
                uint32_t ch[4];
                if (keepAlpha) {
                    // Colour and abar both assume nine neighbours, so the shortfall at borders
                    // cancels out. In a corner of flat opaque 100 the sums are 400 and 1020, abar
                    // is 113, and the result is 100.69, cut to 100.
                    for (int k = 0; k < 3; ++k)
                        ch[k] = clampByte(static_cast<float>(S[k]) / 2295.0f * static_cast<float>(a0) /
                                          static_cast<float>(abar) * 256.0f);
                    ch[3] = a0;
                } else {
                    // S[4] is the real neighbour count, 4 in a corner and 9 inside. Scaling by 256
                    // / 255 before truncation keeps flat values intact: 100 becomes 100.39 and is
                    // cut to 100, while 255 becomes 256 and is limited to 255.
                    const float F = static_cast<float>(S[4] * 255);
                    for (int k = 0; k < 4; ++k)
                        ch[k] = clampByte(static_cast<float>(S[k]) / F * 256.0f);
                }
                out = ch[0] | ch[1] << 8 | ch[2] << 16 | ch[3] << 24;
            }
            dst[size_t(y) * W + x] = out;
        }
    }
    if (!wasPremultiplied)
        result->ConvertToUnPremultipliedAlpha();
    return result;
}

// Alpha from 128 up becomes opaque and anything lower fully transparent; the colour bits are left
// alone.
void AdjustSemiTransparentPixels(CColourMap32bit& picture)
{
    uint32_t* px = picture.GetData();
    for (size_t i = 0, n = PixelCount(picture); i < n; ++i) {
        const uint32_t a = px[i] >> 24;
        if (a != 255)
            px[i] = (px[i] & 0x00FFFFFFu) | (a >= 128 ? 0xFF000000u : 0u);
    }
}

// The first number is the recommended count, the second the size of the palette found with a limit
// of 255. If quantising fails, both are 255.
std::pair<uint64_t, uint64_t> GetRecommendedAndTotalColourCount(const CColourMap32bit& picture)
{
    auto copy = picture.Clone();
    AdjustSemiTransparentPixels(*copy);
    CICRMedianQuant q(copy.get(), eAllPixels);
    q.skipTransparent = true;
    if (!q.RunMedianQ(255))
        return {255, 255};
    ColorRange palette;
    q.GetAutoColorRange(palette, 255, false);
    std::vector<float> errors;
    q.FillMSEPerLevel(errors, static_cast<unsigned long>(palette.size()));
    const uint64_t n = errors.size();
    if (n <= 10)
        return {n, n};
    // Walks down from the full palette to the highest k whose error entry exceeds 500. If 40
    // entries exceed it only up to the 23rd, the result is {23, 40}; if none from the 11th on
    // does, 10 is recommended.
    for (uint64_t k = n; k >= 11; --k)
        if (errors[k - 1] > 500.0f)
            return {k, n};
    return {10, n};
}

std::unique_ptr<CColourMap32bit> GetImageOfReducedColourCount(const CColourMap32bit& picture, uint64_t count)
{
    auto copy = picture.Clone();
    AdjustSemiTransparentPixels(*copy);
    CICRMedianQuant q(copy.get(), eAllPixels);
    q.skipTransparent = true;
    // unsigned long has only 32 bits on some platforms, so the count is limited rather than cut
    // off by the cast.
    const auto n = static_cast<unsigned long>(std::min<uint64_t>(count, 0xFFFFFFFFu));
    // A failed quantisation gives a null result, which callers must check for.
    if (!q.RunMedianQ(n))
        return nullptr;
    ColorRange palette;
    q.GetAutoColorRange(palette, n, false);
    return RemapToNewPalette(*copy, true, palette, true);
}

} // namespace QorSoftware::Graphics
