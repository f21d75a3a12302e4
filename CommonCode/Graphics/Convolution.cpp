// 3 x 3 convolution, the named filters, edge enhancement, Gaussian and bilateral blur.
#include "Graphics/ImageEnhance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::Graphics {

namespace {

size_t PixelCount(const CColourMap32bit& image)
{
    const SizeI s = image.GetSize();
    return image.GetData() ? size_t(uint32_t(s.width)) * uint32_t(s.height) : 0;
}

CConvMatrix Kernel(std::initializer_list<int32_t> w, int32_t divisor)
{
    CConvMatrix m;
    std::copy(w.begin(), w.end(), m.weights);
    m.divisor = divisor;
    m.offset = 0;
    return m;
}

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

void EdgeEnhance(CColourMap32bit* image, const CConvMatrix& kernel)
{
    if (!image)
        return;
    auto copy = image->Clone();
    CImageEnhance::Conv3x3(image, kernel);
    CImageEnhance::BitmapSubstractFrom(image, copy.get(), true);
}

} // namespace

void CImageEnhance::Conv3x3(CColourMap32bit* image, CConvMatrix k)
{
    if (!image || k.divisor == 0 || !image->GetData())
        return;
    const SizeI s = image->GetSize();
    const int32_t w = s.width, h = s.height;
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
                    if (a == 0)
                        continue;
                    ++n;
                    const int32_t weight = k.weights[(dy + 1) * 3 + dx + 1];
                    const double f = a / 255.0;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += int64_t(double(weight) * (double((p >> (8 * c)) & 0xFF) * f));
                }
            if (n == 0)
                continue;
            uint32_t out = dst[size_t(y) * w + x] & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const int64_t v = sum[c] * 9 / (int64_t(k.divisor) * n) + k.offset;
                out |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << (8 * c);
            }
            dst[size_t(y) * w + x] = out;
        }
}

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
        const int32_t delta = int32_t(f[i] & 0xFF) - int32_t(g[i] & 0xFF);
        uint32_t out = px[i] & 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t(std::clamp(int32_t((px[i] >> (8 * c)) & 0xFF) + delta, 0, 255)) << (8 * c);
        px[i] = out;
    }
}

void CImageEnhance::GaussianBlur(CColourMap32bit& image, float sigma)
{
    if (!(sigma > 0) || !image.GetData())
        return;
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
    const float inv = 1.0f / total;
    for (float& v : k)
        v *= inv;
    const SizeI s = image.GetSize();
    const int32_t w = s.width, h = s.height;
    const bool inner = 2 * r < h && 2 * r < w;
    const size_t n = PixelCount(image);
    std::vector<float> plane(n), pass(n), result(n);
    uint32_t* px = image.GetData();
    for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;
        for (size_t i = 0; i < n; ++i)
            plane[i] = float((px[i] >> shift) & 0xFF);
        // Each sum runs over j in order; the loops run j outside x so that neighbouring
        // pixels are summed side by side without changing any pixel's order of terms.
        pass = plane;
        std::vector<float> acc(size_t(std::max(w, 0)));
        if (inner)
            for (int32_t y = r; y < h - r; ++y) {
                const float* row = plane.data() + size_t(y) * w;
                std::fill(acc.begin(), acc.end(), 0.0f);
                for (int32_t j = -r; j <= r; ++j) {
                    const float kj = k[size_t(j + r)];
                    for (int32_t x = r; x < w - r; ++x)
                        acc[size_t(x)] += row[x + j] * kj;
                }
                std::copy(acc.begin() + r, acc.begin() + (w - r), pass.begin() + ptrdiff_t(size_t(y) * w + r));
            }
        result = pass;
        if (inner)
            for (int32_t y = r; y < h - r; ++y) {
                std::fill(acc.begin(), acc.end(), 0.0f);
                for (int32_t j = -r; j <= r; ++j) {
                    const float kj = k[size_t(j + r)];
                    const float* row = pass.data() + size_t(y + j) * w;
                    for (int32_t x = r; x < w - r; ++x)
                        acc[size_t(x)] += row[x] * kj;
                }
                std::copy(acc.begin() + r, acc.begin() + (w - r), result.begin() + ptrdiff_t(size_t(y) * w + r));
            }
        for (size_t i = 0; i < n; ++i) {
            const float v = result[i];
            const uint32_t b = v < 0 ? 0u : v > 255 ? 255u : uint32_t(v + 0.5f);
            px[i] = (px[i] & ~(0xFFu << shift)) | b << shift;
        }
    }
}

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
    const int32_t pw = w + 2 * half, ph = h + 2 * half;
    const uint32_t* src = source.GetData();
    std::vector<uint32_t> padded(size_t(pw) * ph);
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
            padded[size_t(y) * pw + x] =
                (sx < 0 || sy < 0 || sx >= w || sy >= h) ? 0xFF000000u : src[size_t(sy) * w + sx];
        }
    }
    double range[1024];
    const double cf = -0.5 / (sigmaColour * sigmaColour), sf = -0.5 / (sigmaSpace * sigmaSpace);
    for (int d = 0; d < 1024; ++d)
        range[d] = std::exp(double(d) * d * cf);
    struct Tap {
        ptrdiff_t offset;
        double weight;
    };
    std::vector<Tap> disc;
    for (int32_t dy = -half; dy <= half; ++dy)
        for (int32_t dx = -half; dx <= half; ++dx) {
            const double dist = std::sqrt(double(dx) * dx + double(dy) * dy);
            if (dist <= half)
                disc.push_back({ptrdiff_t(dy) * pw + dx, std::exp(dist * dist * sf)});
        }
    uint32_t* dst = out->GetData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t centre = src[size_t(y) * w + x];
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
            if (sw == 0)
                continue;
            const double inv = 1.0 / sw;
            auto chan = [](double v) { return uint32_t(std::clamp(v > 0 ? int32_t(v + 0.5) : 0, 0, 255)); };
            dst[size_t(y) * w + x] = 0xFF000000u | chan(sr * inv) | chan(sg * inv) << 8 | chan(sb * inv) << 16;
        }
    return out;
}

void CImageEnhance::ApplyEdgeEnhance1(CColourMap32bit* image)
{
    EdgeEnhance(image, Kernel({-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1));
}

void CImageEnhance::ApplyEdgeEnhance2(CColourMap32bit* image)
{
    EdgeEnhance(image, Kernel({1, 1, 1, 0, 0, 0, -1, -1, -1}, 1));
}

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
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                t[i] = src[i];
                continue;
            }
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
