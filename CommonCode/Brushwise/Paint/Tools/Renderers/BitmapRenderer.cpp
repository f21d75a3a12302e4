#include "Brushwise/Paint/Tools/Renderers/BitmapRenderer.h"

#include "Graphics/ColourMap32bit.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Painter {

namespace {

namespace G = QorPlatform::Graphics;

// Halves away from zero, as the pixel map rounds.
inline std::int64_t RoundHalfAway(double v)
{
    return v > 0 ? std::int64_t(v + 0.5) : -std::int64_t(0.5 - v);
}

// A count of pixels within the renderers' limit, each side at least 1.
bool Drawable(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && std::uint64_t(width) * std::uint64_t(height) <= kMaxRendererPixels;
}

class BitmapRendererCocoa final : public IBitmapRenderer {
public:
    DrawLineResult DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t lineWidth,
                            ELineEnd end, ELineAntiAliasing antiAliasing) override
    {
        if (lineWidth < 0)
            return {};
        // Counted in 64 bits: the whole width on each side of ends anywhere in 32 bits.
        const std::int64_t w = lineWidth;
        const std::int64_t left = std::int64_t(std::min(x1, x2)) - w, top = std::int64_t(std::min(y1, y2)) - w;
        const std::int64_t width = std::int64_t(std::max(x1, x2)) + w - left;
        const std::int64_t height = std::int64_t(std::max(y1, y2)) + w - top;
        if (!Drawable(width, height) || left < INT32_MIN || top < INT32_MIN)
            return {};
        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
        auto context = G::GraphicsContext::WithPixels(pixels.data(), std::int32_t(width), std::int32_t(height), 1.0);
        if (!context)
            return {};
        context->FillRect({0, 0, double(width), double(height)}, G::Color::FromSRGB(0, 0, 0, 1),
                          G::CompositingOperation::Copy);
        context->SetAntialias(antiAliasing == ELineAntiAliasing::AntiAlias);
        G::BezierPath path;
        path.SetLineWidth(double(w));
        switch (end) {
        case ELineEnd::Flat:
            path.SetLineCap(G::LineCap::Butt);
            break;
        case ELineEnd::Round:
            path.SetLineCap(G::LineCap::Round);
            break;
        case ELineEnd::Square:
            path.SetLineCap(G::LineCap::Square);
            break;
        }
        // The context's y runs up from its bottom row, as the mask's rows are read back.
        path.MoveToPoint({double(x1 - left), double(y1 - top)});
        path.LineToPoint({double(x2 - left), double(y2 - top)});
        context->Stroke(path, G::Color::FromSRGB(1, 1, 1, 1));
        context->Flush();
        context.reset();

        auto mask = std::make_shared<std::vector<std::uint8_t>>(pixels.size());
        for (std::int64_t r = 0; r < height; ++r) {
            const std::uint32_t* row = pixels.data() + std::size_t(height - 1 - r) * std::size_t(width);
            std::uint8_t* out = mask->data() + std::size_t(r) * std::size_t(width);
            for (std::int64_t x = 0; x < width; ++x)
                out[x] = std::uint8_t((row[x] >> 8) & 0xFF);
        }
        return {std::int32_t(left), std::int32_t(top), std::int32_t(width), std::int32_t(height), std::move(mask)};
    }

    std::unique_ptr<Graphics::CColourMap32bit> Resize(const Graphics::CColourMap32bit& picture, float factorX,
                                                     float factorY) override
    {
        return ResizeRotate(picture, factorX, factorY, 0);
    }

    std::unique_ptr<Graphics::CColourMap32bit> Rotate(const Graphics::CColourMap32bit& picture, float degrees) override
    {
        return ResizeRotate(picture, 1, 1, degrees);
    }
};

} // namespace

Maths::AffineTransform GetTransformForScaleAndRotate(std::int32_t width, std::int32_t height, float factorX,
                                                     float factorY, float degrees)
{
    const double theta = double(degrees) * 0.017453292522222223;
    const float s = float(std::sin(theta)), c = float(std::cos(theta));
    Maths::AffineTransform t;
    t.m0 = c * factorX;
    t.m1 = s * factorX;
    t.m2 = -s * factorY;
    t.m3 = c * factorY;
    const float cx = float(width) * 0.5f, cy = float(height) * 0.5f;
    t.m4 = -t.m0 * cx - t.m2 * cy;
    t.m5 = -t.m1 * cx - t.m3 * cy;
    return t;
}

namespace {

// The target of the map, all 0, with the transform moved so its box starts at (0, 0);
// no target for a request the renderers refuse (the 0 x 0 picture is returned then).
struct Mapping {
    std::unique_ptr<Graphics::CColourMap32bit> target;
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, det = 1;
    double SourceX(double x, double y) const { return (d * x - c * y + c * ty - d * tx) / det; }
    double SourceY(double x, double y) const { return (-b * x + a * y + b * tx - a * ty) / det; }
};

Mapping MakeMapping(CommonTypes::SizeI from, float factorX, float factorY, float degrees)
{
    Mapping m;
    if (from.width <= 0 || from.height <= 0 || !std::isfinite(factorX) || !std::isfinite(factorY) ||
        !std::isfinite(degrees))
        return m;
    Maths::AffineTransform t = GetTransformForScaleAndRotate(from.width, from.height, factorX, factorY, degrees);
    // The corners just inside the picture's far edges, so that a quarter turn keeps its size.
    const float wIn = std::nexttowardf(float(from.width), 0.0L), hIn = std::nexttowardf(float(from.height), 0.0L);
    const CommonTypes::PointF corners[] = {{0, 0}, {wIn, 0}, {0, hIn}, {wIn, hIn}};
    float minX = INFINITY, minY = INFINITY;
    for (const auto& p : corners) {
        const auto q = t.Apply(p);
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
    }
    t.m4 -= minX;
    t.m5 -= minY;
    float maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& p : corners) {
        const auto q = t.Apply(p);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    if (!std::isfinite(maxX) || !std::isfinite(maxY) || maxX > 4.0e9f || maxY > 4.0e9f)
        return m;
    const std::int64_t width = std::int64_t(std::ceil(maxX)), height = std::int64_t(std::ceil(maxY));
    if (!Drawable(width, height))
        return m;
    m.a = t.m0, m.b = t.m1, m.c = t.m2, m.d = t.m3, m.tx = t.m4, m.ty = t.m5;
    m.det = m.a * m.d - m.b * m.c;
    if (!(m.det != 0) || !std::isfinite(m.det))
        return m;
    // Every pixel starts at 0.
    m.target = std::make_unique<Graphics::CColourMap32bit>(std::uint32_t(width), std::uint32_t(height));
    return m;
}

} // namespace

std::unique_ptr<Graphics::CColourMap32bit> ResizeRotatePlain(const Graphics::CColourMap32bit& picture, float factorX,
                                                             float factorY, float degrees)
{
    const CommonTypes::SizeI from = picture.GetSize();
    Mapping m = MakeMapping(from, factorX, factorY, degrees);
    if (!m.target)
        return std::make_unique<Graphics::CColourMap32bit>(0u, 0u);
    const CommonTypes::SizeI to = m.target->GetSize();
    const std::uint32_t* in = picture.GetData();
    std::uint32_t* out = m.target->GetData();
    for (std::int64_t y = 0; y < to.height; ++y)
        for (std::int64_t x = 0; x < to.width; ++x) {
            const std::int64_t sx = RoundHalfAway(m.SourceX(double(x), double(y)));
            const std::int64_t sy = RoundHalfAway(m.SourceY(double(x), double(y)));
            if (sx >= 0 && sx < from.width && sy >= 0 && sy < from.height)
                out[std::size_t(y) * std::size_t(to.width) + std::size_t(x)] =
                    in[std::size_t(sy) * std::size_t(from.width) + std::size_t(sx)];
        }
    return std::move(m.target);
}

std::unique_ptr<Graphics::CColourMap32bit> ResizeRotate(const Graphics::CColourMap32bit& picture, float factorX,
                                                        float factorY, float degrees)
{
    const CommonTypes::SizeI from = picture.GetSize();
    Mapping m = MakeMapping(from, factorX, factorY, degrees);
    if (!m.target)
        return std::make_unique<Graphics::CColourMap32bit>(0u, 0u);
    const CommonTypes::SizeI to = m.target->GetSize();
    const std::uint32_t* in = picture.GetData();
    std::uint32_t* out = m.target->GetData();
    if (m.b != 0 || m.c != 0) {
        // Turned: along a row the source position moves by a constant step, so it is
        // followed by addition. The sum and the plain map's quotient differ by far less
        // than kNearHalf for any coordinate of a picture this size, so they round alike
        // unless the position lies next to a half, where the plain map's own sum and
        // division decide.
        constexpr double kNearHalf = 1e-6;
        // The rounded value; next to a half, the plain map's.
        const auto rounded = [](double q, const auto& plain) {
            const std::int64_t r = RoundHalfAway(q);
            return std::fabs(std::fabs(q - double(r)) - 0.5) < kNearHalf ? RoundHalfAway(plain()) : r;
        };
        const double stepX = m.d / m.det, stepY = -m.b / m.det;
        for (std::int64_t y = 0; y < to.height; ++y) {
            std::uint32_t* dst = out + std::size_t(y) * std::size_t(to.width);
            const double fy = double(y);
            const double startX = m.SourceX(0, fy), startY = m.SourceY(0, fy);
            // The columns whose source lies inside the picture, widened by two pixels;
            // the checks below still decide each one.
            double first = 0, last = double(to.width);
            const auto within = [&](double start, double step, double size) {
                if (step == 0) {
                    if (start < -1 || start > size + 1)
                        last = -1;
                    return;
                }
                double lo = (-1 - start) / step, hi = (size + 1 - start) / step;
                if (lo > hi)
                    std::swap(lo, hi);
                first = std::max(first, std::floor(lo) - 2);
                last = std::min(last, std::ceil(hi) + 2);
            };
            within(startX, stepX, double(from.width));
            within(startY, stepY, double(from.height));
            if (!(first < last))
                continue;
            for (std::int64_t x = std::int64_t(first); x < std::int64_t(last); ++x) {
                const double fx = double(x);
                const std::int64_t sx = rounded(startX + fx * stepX, [&] { return m.SourceX(fx, fy); });
                if (sx < 0 || sx >= from.width)
                    continue;
                const std::int64_t sy = rounded(startY + fx * stepY, [&] { return m.SourceY(fx, fy); });
                if (sy >= 0 && sy < from.height)
                    dst[x] = in[std::size_t(sy) * std::size_t(from.width) + std::size_t(sx)];
            }
        }
        return std::move(m.target);
    }
    // Unturned: a column's source column is the same on every row and a row's source row
    // on every column (the terms that would differ are exact zeros), so each is found once.
    std::vector<std::int64_t> columns(std::size_t(to.width));
    for (std::int64_t x = 0; x < to.width; ++x)
        columns[std::size_t(x)] = RoundHalfAway(m.SourceX(double(x), 0));
    for (std::int64_t y = 0; y < to.height; ++y) {
        const std::int64_t sy = RoundHalfAway(m.SourceY(0, double(y)));
        if (sy < 0 || sy >= from.height)
            continue;
        const std::uint32_t* src = in + std::size_t(sy) * std::size_t(from.width);
        std::uint32_t* dst = out + std::size_t(y) * std::size_t(to.width);
        for (std::int64_t x = 0; x < to.width; ++x) {
            const std::int64_t sx = columns[std::size_t(x)];
            if (sx >= 0 && sx < from.width)
                dst[x] = src[sx];
        }
    }
    return std::move(m.target);
}

std::shared_ptr<IBitmapRenderer> MakeBitmapRendererCocoa() { return std::make_shared<BitmapRendererCocoa>(); }
std::shared_ptr<IBitmapRenderer> MakeBitmapRendererForOS() { return MakeBitmapRendererCocoa(); }

} // namespace QorSoftware::Painter
