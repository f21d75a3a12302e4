// Rotation with a fill colour, cropping by fractions, windowed resampling, and the
// combined scale-rotate-crop.
#include "Graphics/ImageEnhance.h"
#include "Graphics/ImageRotate.h"
#include "Graphics/Resampler.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace QorSoftware::Graphics {

namespace {

// Applied in two ways by ResampleBitmap: each source side may be at most this long, while the
// target is held only to this number squared in total pixels. A 20000 by 1000 target therefore
// passes, but a 20000 by 1000 source does not.
constexpr uint32_t kMaxResampleSide = 16384;

using Float4 = float __attribute__((vector_size(16)));

inline Float4 Broadcast4(float f) { return Float4{f, f, f, f}; }

// Shared worker behind the public rotate methods. It works on a clone, so the caller's image is
// left untouched, and it returns null when there are no pixels to rotate or the rotation gives no
// buffer.
std::unique_ptr<CColourMap32bit> RotateCore(const CColourMap32bit& image, uint32_t fillWord, float degrees)
{
    float angle = degrees;
    // Brings the angle into 0 to 360 by whole turns, so -90 becomes 270. The original degrees are
    // kept for GetRotateSize below, which gives the same extent for either form up to float
    // rounding.
    while (angle >= 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    // The top byte of fillWord arrives inverted: 0x00 there means an opaque fill and 0xFF a fully
    // transparent one.
    const uint32_t fill = fillWord ^ 0xFF000000u;
    auto work = image.Clone();
    const SizeI s = work->GetSize();
    // Every pixel that is not fully opaque is replaced by the fill, not blended with it. This runs
    // before the early return below, so even a rotation by 0 changes translucent pixels.
    if (uint32_t* px = work->GetData())
        for (size_t i = 0, n = size_t(uint32_t(s.width)) * uint32_t(s.height); i < n; ++i)
            if ((px[i] >> 24) < 255)
                px[i] = fill;
    if (angle < 0.01f)
        return work;
    if (!work->GetData())
        return nullptr;
    // The row stride is in bytes, four per pixel, with no padding between rows.
    ImageRotateBmp::Img src{work->GetData(), uint32_t(s.width), uint32_t(s.height), uint32_t(s.width) * 4};
    ImageRotateBmp::Img rotated = ImageRotateBmp::AllocAndRotate(src, fill, angle, nullptr);
    if (!rotated.data)
        return nullptr;
    // The result takes its size from GetRotateSize, not from the rotated buffer, so it agrees with
    // the size the minSize/maxSize overload of ScaleRotateAndCropImage plans with.
    const SizeF r = CImageEnhance::GetRotateSize(SizeF{float(s.width), float(s.height)}, degrees);
    const uint32_t w = uint32_t(std::max(0, Maths::RoundHalfAwayFromZero(r.width)));
    const uint32_t h = uint32_t(std::max(0, Maths::RoundHalfAwayFromZero(r.height)));
    auto out = std::make_unique<CColourMap32bit>(w, h);
    out->Fill(fill);
    uint32_t* dst = out->GetData();
    // The two sizes may differ, so only the common top left part is copied. Where the canvas is
    // larger, the fill laid down above stays visible; where the buffer is larger, its extra
    // columns and rows are dropped.
    const uint32_t cw = std::min(w, rotated.width), ch = std::min(h, rotated.height);
    for (uint32_t y = 0; y < ch; ++y)
        std::copy_n(rotated.Row(y), cw, dst + size_t(y) * w);
    // The rotated pixels are a raw buffer owned by this function, so they are released once the
    // rows are copied.
    AllocatePolicyStdNew::Free(rotated.data);
    out->premultiplied = false;
    return out;
}

// Lookup tables that take colour bytes to linear light and back, so that resampling averages light
// and not stored values. The exponents 1.75 and 0.5714286 are reciprocals, which lets a byte
// survive the round trip: 128 decodes to about 0.2993, which falls on encode index 1226 and gives
// 128 again.
struct GammaTables {
    std::array<float, 256> decode;
    std::array<uint8_t, 4096> encode;
    GammaTables()
    {
        for (int i = 0; i < 256; ++i)
            decode[i] = std::pow(float(i) / 255.0f, 1.75f);
        for (int i = 0; i < 4096; ++i) {
            const int v = int(std::pow(float(i) / 4096.0f, 0.5714286f) * 255.0f + 0.5f);
            encode[i] = uint8_t(std::clamp(v, 0, 255));
        }
    }
};

const GammaTables& Gamma()
{
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even with several threads.
    static const GammaTables tables;
    return tables;
}

} // namespace

// Turns the four corners about the centre of the rectangle and returns the extent of their
// bounding box. A 100 by 50 size at 90 degrees comes out as about 50 by 100. The result is not
// rounded; RotateCore does that itself.
SizeF CImageEnhance::GetRotateSize(SizeF size, float degrees)
{
    const float a = float(double(degrees) * 0.017453292522222223);
    const float sn = std::sin(a), cs = std::cos(a);
    const float hw = size.width / 2, hh = size.height / 2;
    const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {-hh, -hh, hh, hh};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = xs[i] * cs - ys[i] * sn, y = xs[i] * sn + ys[i] * cs;
        if (i == 0 || x < minX) minX = x;
        if (i == 0 || x > maxX) maxX = x;
        if (i == 0 || y < minY) minY = y;
        if (i == 0 || y > maxY) maxY = y;
    }
    return SizeF{maxX - minX, maxY - minY};
}

std::unique_ptr<CColourMap32bit> CImageEnhance::RotateBitmap2(const CColourMap32bit& image,
                                                              RotateBitmapBackgroundColour colour, float degrees)
{
    // RotateCore flips the top byte once more, so the two flips cancel and the fill equals colour
    // exactly as passed.
    return RotateCore(image, colour ^ 0xFF000000u, degrees);
}

std::unique_ptr<CColourMap32bit> CImageEnhance::RotateBitmapWithPreFlatten(const CColourMap32bit& image,
                                                                           uint32_t flattenColour, uint32_t fillWord,
                                                                           float degrees)
{
    if (!image.HasTransparency())
        return RotateCore(image, fillWord, degrees);
    // Flattening has to come before RotateCore, which would otherwise overwrite translucent pixels
    // with the rotation fill and lose their own colour.
    auto flat = image.Clone();
    MakeOpaque(*flat, flattenColour, nullopt);
    return RotateCore(*flat, fillWord, degrees);
}

std::unique_ptr<CColourMap32bit> CImageEnhance::RotateBitmap(const CColourMap32bit* image, uint32_t fillWord,
                                                             float degrees)
{
    if (!image)
        return nullptr;
    return RotateCore(*image, fillWord, degrees);
}

std::unique_ptr<CColourMap32bit> CImageEnhance::CropBitmap(const CColourMap32bit* image, const BitmapRatioRect& r)
{
    if (!image || !image->GetData())
        return nullptr;
    const SizeI s = image->GetSize();
    const float w = float(s.width), h = float(s.height);
    // Fractions become pixel edges by rounding, then are clamped to the image, so values below 0
    // or above 1 cannot reach outside it. On a 200 pixel wide image, 0.25 and 0.75 give edges 50
    // and 150.
    auto edge = [](float v, int32_t limit) { return std::clamp(Maths::RoundHalfAwayFromZero(v), 0, limit); };
    const RectI rect{edge(r.left * w, s.width), edge(r.top * h, s.height), edge(r.right * w, s.width),
                     edge(r.bottom * h, s.height)};
    return image->CropBitmap(rect);
}

std::unique_ptr<CColourMap32bit> CImageEnhance::ResampleBitmap(const CColourMap32bit* image, SizeI size,
                                                               bool keepAspect, bool highQuality)
{
    if (!image)
        return nullptr;
    const SizeI s = image->GetSize();
    SizeI target = size;
    if (keepAspect) {
        const RectI fit = Maths::FitRectInsideRect({0, 0, s.width, s.height}, {0, 0, size.width, size.height});
        target = SizeI{fit.right - fit.left, fit.bottom - fit.top};
    }
    // An unchanged size returns a plain copy before the limits are tested, so an oversized image
    // still succeeds here and its pixels avoid the gamma round trip.
    if (target == s)
        return image->Clone();
    // The unsigned casts turn a negative side into a huge one, which this test rejects as well.
    if (uint32_t(s.width) > kMaxResampleSide || uint32_t(s.height) > kMaxResampleSide)
        return nullptr;
    if (target.width <= 0 || target.height <= 0 || s.width <= 0 || s.height <= 0 || !image->GetData())
        return nullptr;
    // The target may not exceed the resampler's own limits either.
    if (uint64_t(target.width) * uint64_t(target.height) > uint64_t(kMaxResampleSide) * kMaxResampleSide)
        return nullptr;
    // Growing on either axis is enough to pick the b-spline, even if the other axis shrinks.
    // Without highQuality the box filter is used in both directions.
    const char* filter = !highQuality ? "box"
                         : (target.width > s.width || target.height > s.height) ? "b-spline"
                                                                               : "tent";
    const uint32_t sw = uint32_t(s.width), sh = uint32_t(s.height);
    const uint32_t tw = uint32_t(target.width), th = uint32_t(target.height);
    const CResampler lists(sw, sh, tw, th, filter);
    if (!lists.IsValid())
        return nullptr;
    // The four channels share the contributor lists, so they run side by side in the
    // four lanes of a vector; each lane does the operations of one channel's resampler
    // in the same order.
    const CResampler::Contributors& k = *lists.GetContributors();
    // A target row is finished once its last source row and those of the rows before it
    // have arrived; the filtered rows kept are the last `window` ones.
    size_t window = 1;
    int32_t arrived = 0;
    // Finds how many filtered rows must be held at once. The running maximum matters because rows
    // are emitted in order, so a target row can wait for source rows that only an earlier one
    // needs. Lists covering rows 0 to 2 and then 1 to 3 give a window of 3. This relies on each
    // list being non-empty and running from its lowest to its highest source row.
    for (const auto& c : k.vertical) {
        arrived = std::max(arrived, c.back().index);
        window = std::max(window, size_t(arrived - c.front().index + 1));
    }
    std::vector<Float4> row(sw), filtered(window * size_t(tw)), line(tw);

    const GammaTables& g = Gamma();
    auto out = std::make_unique<CColourMap32bit>(tw, th);
    uint32_t* dst = out->GetData();
    const uint32_t* src = image->GetData();
    uint32_t outRow = 0;
    for (uint32_t y = 0; y < sh; ++y) {
        const uint32_t* in = src + size_t(y) * sw;
        for (uint32_t x = 0; x < sw; ++x) {
            const uint32_t p = in[x];
            // The three colour bytes are decoded to linear light, while alpha is only scaled by
            // about 1/255. The lane order follows the byte order of the pixel, and the packing
            // below depends on it.
            row[x] = Float4{g.decode[p & 0xFF], g.decode[(p >> 8) & 0xFF], g.decode[(p >> 16) & 0xFF],
                            float(p >> 24) * 0.003921569f};
        }
        // filtered is a ring of rows: source row y overwrites row y - window, which no unfinished
        // target row needs any more.
        Float4* h = filtered.data() + size_t(y % window) * tw;
        for (uint32_t x = 0; x < tw; ++x) {
            Float4 sum = {};
            for (const CResampler::Contributor& c : k.horizontal[x])
                sum += row[size_t(c.index)] * Broadcast4(c.weight);
            h[x] = sum;
        }
        // One source row can finish several target rows when enlarging, or none when shrinking,
        // hence a loop and not a single test.
        while (outRow < th && uint32_t(k.vertical[outRow].back().index) <= y) {
            std::fill(line.begin(), line.end(), Float4{});
            for (const CResampler::Contributor& c : k.vertical[outRow]) {
                const Float4* from = filtered.data() + size_t(uint32_t(c.index) % window) * tw;
                const Float4 weight = Broadcast4(c.weight);
                for (uint32_t x = 0; x < tw; ++x)
                    line[x] += from[x] * weight;
            }
            uint32_t* o = dst + size_t(outRow) * tw;
            for (uint32_t x = 0; x < tw; ++x) {
                float v[4];
                std::memcpy(v, &line[x], sizeof v);
                uint32_t w = 0;
                // A channel value of 1 would give index 4096, one past the table, so the index is
                // clamped to 4095, which still encodes to 255. The inner clamp catches sums that
                // fall slightly outside 0 to 1.
                for (int c = 0; c < 3; ++c)
                    w |= uint32_t(g.encode[std::clamp(int(std::clamp(v[c], 0.0f, 1.0f) * 4096.0f + 0.5f), 0, 4095)])
                         << (8 * c);
                w |= uint32_t(std::clamp(int(std::clamp(v[3], 0.0f, 1.0f) * 255.0f + 0.5f), 0, 255)) << 24;
                o[x] = w;
            }
            ++outRow;
        }
    }
    // Some target row asked for a source row past the last one and was never written, so the
    // incomplete picture is discarded.
    if (outRow != th)
        return nullptr;
    out->premultiplied = false;
    return out;
}

// Rotates, crops and scales in that order, skipping each step that would change nothing. The crop
// fractions therefore refer to the rotated canvas, not to the source image.
std::unique_ptr<CColourMap32bit> CImageEnhance::ScaleRotateAndCropImage(const CColourMap32bit* image, float degrees,
                                                                        uint32_t fillWord, RectF crop, float scale)
{
    if (!image)
        return nullptr;
    std::unique_ptr<CColourMap32bit> current;
    // Exactly 0 bypasses RotateCore, so translucent pixels are kept; 360 does not, and they are
    // replaced by the fill.
    if (degrees != 0) {
        current = RotateCore(*image, fillWord, degrees);
        if (!current)
            return nullptr;
    }
    if (crop.left != 0 || crop.top != 0 || crop.left + crop.width != 1 || crop.top + crop.height != 1) {
        current = CropBitmap(current ? current.get() : image,
                             BitmapRatioRect{crop.left, crop.top, crop.left + crop.width, crop.top + crop.height});
        if (!current)
            return nullptr;
    }
    if (scale != 1) {
        const CColourMap32bit* from = current ? current.get() : image;
        const SizeI s = from->GetSize();
        // from may point at the image held by current. That stays valid during the call, because
        // the old image is released only when the result is assigned.
        current = ResampleBitmap(from,
                                 SizeI{Maths::RoundHalfAwayFromZero(double(s.width) * scale),
                                       Maths::RoundHalfAwayFromZero(double(s.height) * scale)},
                                 true, false);
        if (!current)
            return nullptr;
    }
    return current ? std::move(current) : image->Clone();
}

// Chooses a scale from the size the image will have after rotation and cropping, then hands over
// to the overload above. Shrinking to fit maxSize takes priority over growing to reach minSize.
std::unique_ptr<CColourMap32bit> CImageEnhance::ScaleRotateAndCropImage(const CColourMap32bit* image, float degrees,
                                                                        uint32_t fillWord, RectF crop, int minSize,
                                                                        int maxSize)
{
    if (!image)
        return nullptr;
    const SizeI s = image->GetSize();
    SizeF r = GetRotateSize(SizeF{float(s.width), float(s.height)}, degrees);
    r.width *= crop.width;
    r.height *= crop.height;
    const float u = float(maxSize) / r.width, v = float(maxSize) / r.height;
    float scale = 1;
    if (u < 1 || v < 1) {
        // The smaller ratio makes both sides fit: 2000 by 1000 with maxSize 500 gives ratios 0.25
        // and 0.5, so 0.25 and a 500 by 250 result.
        scale = std::min(u, v);
    } else {
        const float p = float(minSize) / r.width, q = float(minSize) / r.height;
        if (p > 1 || q > 1) {
            // The larger ratio brings both sides up to minSize, but may push the longer one past
            // maxSize, in which case the scale drops back to that side's limit. For 400 by 50 with
            // limits 100 and 600, the scale starts at 2, giving a width of 800, and is cut to 1.5,
            // giving 600 by 75.
            scale = std::max(p, q);
            if (float(maxSize) < r.width * scale)
                scale = u;
            if (float(maxSize) < r.height * scale)
                scale = v;
        }
    }
    return ScaleRotateAndCropImage(image, degrees, fillWord, crop, scale);
}

} // namespace QorSoftware::Graphics
