#pragma once
// Rotation of 32-bit pixel buffers by any angle: exact quarter turns bring the angle
// within 45 degrees, three shears with linear interpolation do the rest.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace QorSoftware::Graphics {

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
    static uint32_t Stride(uint32_t width) { return width * 4; }
};

template <class Callback, class AllocatePolicy, class AlignmentPolicy>
class ImageRotate {
public:
    using Pixel = uint32_t;
    struct Img {
        Pixel* data = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t stride = 0; // bytes

        Pixel* Row(uint32_t y) const { return reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(data) + size_t(y) * stride); }
    };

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
            turned = false;
        }
        if (turned && !quarter.data)
            return Img{};
        Img out = Rotate45(turned ? quarter : src, fill, angle, turned, progress);
        if (turned)
            AllocatePolicy::Free(quarter.data);
        return out;
    }

    static Img Rotate90(const Img& src, Callback* progress) { return Turn(src, 1, progress); }
    static Img Rotate180(const Img& src, Callback* progress) { return Turn(src, 2, progress); }
    static Img Rotate270(const Img& src, Callback* progress) { return Turn(src, 3, progress); }

    static Img Rotate45(const Img& src, Pixel fill, double angle, bool afterQuarter, Callback* progress)
    {
        const double a = angle * 3.14159265358979323846 / 180.0;
        const double s = std::sin(a), t = std::tan(a / 2), c = std::cos(a);
        const uint32_t W = src.width, H = src.height;
        const double w1 = std::floor(std::fabs(t) * H + 0.5) + W;
        const double h2 = std::floor(H * c + W * std::fabs(s) + 0.5) + 1;
        const double w3 = std::floor(c * W + H * std::fabs(s)) + 1;
        if (!(w1 < 4e9) || !(h2 < 4e9) || !(w3 < 4e9) || w1 < 1 || h2 < 1 || w3 < 1)
            return Img{};
        const uint32_t W1 = uint32_t(w1), H2 = uint32_t(h2), W3 = uint32_t(w3);
        const double p0 = afterQuarter ? 50 : 0, p1 = afterQuarter ? 67 : 33, p2 = afterQuarter ? 83 : 67;

        Img first = Make(W1, H);
        if (!first.data)
            return Img{};
        for (uint32_t i = 0; i < H; ++i) {
            const double d = t >= 0 ? (i + 0.5) * t : (double(i) - H + 0.5) * t;
            const double k = std::floor(d);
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
        double d = s > 0 ? (double(W) - 1) * s : (double(W1) - W) * s;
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

    static void HorizSkew(const Img& src, const Img& dst, uint32_t row, int64_t offset, uint8_t weight, Pixel fill)
    {
        const Pixel* in = src.Row(row);
        Pixel* out = dst.Row(row);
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
    static bool Report(Callback* progress, double percent) { return !progress || !*progress || (*progress)(percent); }

    static Img Make(uint32_t w, uint32_t h)
    {
        Img img{nullptr, w, h, AlignmentPolicy::Stride(w)};
        img.data = AllocatePolicy::Allocate(uint64_t(img.stride / 4) * h);
        return img;
    }

    static Img Turn(const Img& src, int quarters, Callback* progress)
    {
        const uint32_t W = src.width, H = src.height;
        Img out = quarters == 2 ? Make(W, H) : Make(H, W);
        if (!out.data)
            return out;
        for (uint32_t y = 0; y < H; ++y) {
            const Pixel* in = src.Row(y);
            for (uint32_t x = 0; x < W; ++x) {
                if (quarters == 1)
                    out.Row(W - 1 - x)[y] = in[x];
                else if (quarters == 2)
                    out.Row(H - 1 - y)[W - 1 - x] = in[x];
                else
                    out.Row(x)[H - 1 - y] = in[x];
            }
            if (!Report(progress, 50.0 * y / H)) {
                AllocatePolicy::Free(out.data);
                return Img{};
            }
        }
        return out;
    }

    template <class Get, class Put>
    static void Skew(uint32_t srcLen, uint32_t dstLen, int64_t k, uint8_t w, Pixel fill, Get get, Put put)
    {
        for (int64_t i = 0; i < k && i < int64_t(dstLen); ++i)
            put(i, fill);
        Pixel carried = fill;
        for (uint32_t i = 0; i < srcLen; ++i) {
            const Pixel S = get(i);
            Pixel outPixel = 0, spillPixel = 0;
            for (int b = 0; b < 32; b += 8) {
                const int32_t sb = int32_t((S >> b) & 0xFF), fb = int32_t((fill >> b) & 0xFF);
                const int32_t pb = int32_t((carried >> b) & 0xFF);
                const int32_t spill = fb + ((sb - fb) * int32_t(w)) / 256;
                outPixel |= (uint32_t(sb - spill + pb) & 0xFF) << b;
                spillPixel |= (uint32_t(spill) & 0xFF) << b;
            }
            const int64_t pos = int64_t(i) + k;
            if (pos >= 0 && pos < int64_t(dstLen))
                put(pos, outPixel);
            carried = spillPixel;
        }
        int64_t pos = int64_t(srcLen) + k;
        if (pos >= 0 && pos < int64_t(dstLen))
            put(pos, carried);
        for (++pos; pos < int64_t(dstLen); ++pos)
            if (pos >= 0)
                put(pos, fill);
    }
};

using ImageRotateBmp = ImageRotate<bool (*)(double), AllocatePolicyStdNew, AlignmentPolicyBmp>;

} // namespace QorSoftware::Graphics
