/*
 * Fills appliqué outlines with a fabric picture or a plain colour. Both draw functions get a
 * source surface from SourceFor, size the caller's pixel vector, open a bitmap context directly on
 * it, clip to the outline and only then paint, so the clip decides what is covered. They return
 * false only when there is no source; a size that is empty or too large gives true with nothing
 * drawn. SetupImageSurfacesInAppliqueDatas decodes the pictures ahead of drawing and stores them
 * with the pieces.
 */
#include "Qh4/Drawing/Cocoa/AppliqueSurfaces.h"

#include "Graphics/OSX/ImageIO.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>

namespace QorSoftware::Qh4::Graphics {

using namespace QorPlatform::Graphics;

namespace {

// Largest block a fill makes; pieces are drawn at view sizes.
constexpr int64_t kMaxBlockPixels = int64_t(1) << 26;

// A chain is a start point followed by triples of two control points and an end point. Seven
// points make two curves, at i = 1 and i = 4; points left over after the last full triple are
// ignored. CurveToPoint takes the end point first.
BezierPath OutlinePath(const DrawAppliqueInfo& info)
{
    BezierPath path;
    for (const auto& chain : info.outline) {
        if (chain.empty())
            continue;
        path.MoveToPoint({chain[0].x, chain[0].y});
        if (chain.size() >= 3)
            for (size_t i = 1; i + 2 < chain.size(); i += 3)
                path.CurveToPoint({chain[i + 2].x, chain[i + 2].y}, {chain[i].x, chain[i].y},
                                  {chain[i + 1].x, chain[i + 1].y});
        path.ClosePath();
    }
    return path;
}

// A cached surface wins over the colour, and the colour over the encoded bytes.
std::shared_ptr<const ICachedSurface> SourceFor(const DrawAppliqueInfo& info, const ICachedSurface* cached,
                                                std::shared_ptr<const ICachedSurface>& made)
{
    // The aliasing constructor with an empty owner yields a pointer that owns nothing, so the
    // caller must keep cached alive until drawing is done.
    if (cached)
        return std::shared_ptr<const ICachedSurface>(std::shared_ptr<const ICachedSurface>(), cached);
    made = info.colour ? MakeCacheCGBitmapSurfaceOnColour(*info.colour)
                       : MakeCachedCGBitmapSurface(info.bytes, info.byteCount);
    return made;
}

} // namespace

std::shared_ptr<const ICachedSurface> CreateImageSurface(uint32_t width, uint32_t height)
{
    // The product is taken in 64 bits so that it cannot wrap. 8192 x 8192 is exactly the limit and
    // still passes.
    if (width == 0 || height == 0 || int64_t(width) * height > kMaxBlockPixels)
        return nullptr;
    auto s = std::make_shared<ICachedSurface>();
    s->image.width = int32_t(width);
    s->image.height = int32_t(height);
    s->image.pixels.assign(size_t(width) * height, 0u);
    return s;
}

// One opaque pixel is enough, since the pattern fill stretches and repeats it over the whole
// outline. Any top byte in colour is overwritten with 255.
std::shared_ptr<const ICachedSurface> MakeCacheCGBitmapSurfaceOnColour(uint32_t colour)
{
    auto s = std::make_shared<ICachedSurface>();
    s->image = {1, 1, {colour | 0xFF000000u}};
    return s;
}

std::shared_ptr<const ICachedSurface> MakeCachedCGBitmapSurface(const uint8_t* bytes, uint32_t count)
{
    if (!bytes || count == 0)
        return nullptr;
    QorSoftware::Graphics::DIB_ARGB dib;
    // Cairo composites premultiplied pixels, so the decoder is asked for them.
    dib.premultiplied = true;
    if (!QorSoftware::Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(bytes, count, dib))
        return nullptr;
    // The loop below reads width * height words, so a shorter buffer is refused here.
    if (dib.width == 0 || dib.height == 0 || dib.pixels.size() < size_t(dib.width) * dib.height ||
        int64_t(dib.width) * dib.height > kMaxBlockPixels)
        return nullptr;
    auto s = std::make_shared<ICachedSurface>();
    s->image.width = int32_t(dib.width);
    s->image.height = int32_t(dib.height);
    s->image.pixels.resize(size_t(dib.width) * dib.height);
    for (size_t i = 0; i < s->image.pixels.size(); ++i) {
        const uint32_t w = dib.pixels[i];
        // Swaps red and blue, keeping alpha and green: 0xFF102030 becomes 0xFF302010, the order
        // surfaces use.
        s->image.pixels[i] = (w & 0xFF00FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu);
    }
    return s;
}

bool DrawImageForApplique(std::vector<uint32_t>& pixels, int32_t left, int32_t top, int32_t width, int32_t height,
                          const DrawAppliqueInfo& info, const ICachedSurface* cached)
{
    std::shared_ptr<const ICachedSurface> made;
    const auto source = SourceFor(info, cached, made);
    if (!source)
        return false;
    // Old content has to be cleared separately, because resize zeroes only the pixels it adds.
    std::fill(pixels.begin(), pixels.end(), 0u);
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxBlockPixels)
        return true;
    pixels.resize(size_t(width) * size_t(height), 0u);
    auto ctx = BitmapContext::Create(pixels.data(), width, height);
    if (!ctx)
        return true;
    // The outline and the position are in target-bitmap pixels.
    DrawAppliqueInfo local = info;
    // Moves the outline into block coordinates: x 130 with left 100 becomes 30. The position stays
    // as it is; the last translation of the matrix shifts the picture by the same amount, so
    // picture and outline keep together.
    for (auto& chain : local.outline)
        for (auto& p : chain)
            p.x -= float(left), p.y -= float(top);
    ctx->ClipToPath(OutlinePath(local));
    const RgbaImage& img = source->image;
    // Applied in this order: scale to the rendering size, turn about the picture's corner, move to
    // the position, then into the block. A 64 pixel wide picture rendered 32 wide, unrotated, at x
    // 110 with left 100 has its right edge at 32 + 110 - 100 = 42.
    const AffineMatrix m =
        AffineMatrix::Scaling(double(info.renderingSize.width) / img.width, double(info.renderingSize.height) / img.height)
            .Then(AffineMatrix::Rotation(info.rotation))
            .Then(AffineMatrix::Translation(info.position.x, info.position.y))
            .Then(AffineMatrix::Translation(-left, -top));
    ctx->FillClipWithPattern(img, m, Sampling::Nearest);
    ctx->Flush();
    return true;
}

// Here the outline is already in block coordinates and y counts up from the bottom edge: with
// height 100, y 10 and h 30 the picture fills rows 60 .. 90. The picture is drawn once, not
// repeated.
bool DrawImageForAppliqueWithRect(std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, float x, float y,
                                  float w, float h, const DrawAppliqueInfo& info, const ICachedSurface* cached)
{
    std::shared_ptr<const ICachedSurface> made;
    const auto source = SourceFor(info, cached, made);
    if (!source)
        return false;
    if (width == 0 || height == 0 || int64_t(width) * height > kMaxBlockPixels)
        return true;
    pixels.resize(size_t(width) * height, 0u);
    auto ctx = BitmapContext::Create(pixels.data(), int32_t(width), int32_t(height));
    if (!ctx)
        return true;
    ctx->ClipToPath(OutlinePath(info));
    const RgbaImage& img = source->image;
    // Upright, columns x .. x + w and rows height - y - h .. height - y.
    const AffineMatrix m = AffineMatrix::Scaling(double(w) / img.width, double(h) / img.height)
                               .Then(AffineMatrix::Translation(x, double(height) - y - h));
    ctx->DrawImage(img, m, Sampling::Smooth);
    ctx->Flush();
    return true;
}

void SetupImageSurfacesInAppliqueDatas(IEmbSubDesign& design)
{
    design.MutateStitches([](CEmbStitch& stitch, unsigned, unsigned) {
        if (stitch.stitchType != EmbStitchType::Applique)
            return MutateDidChange::Unchanged;
        // Null covers both a stitch without data and data of another type.
        const auto* piece = dynamic_cast<const AppliqueData*>(stitch.GetEmbStitchData());
        if (!piece)
            return MutateDidChange::Unchanged;
        // The stitch hands out its data as const, so a copy is given the surface and then replaces
        // it.
        auto clone = std::make_unique<AppliqueData>(*piece);
        const auto bytes = clone->imageData;
        clone->renderCache([&](AppliqueData::RenderCache& cache) {
            auto& entry = cache[kCachedBitmapImageKey];
            // An existing surface is kept; a failed decode leaves the entry empty.
            if (!entry && bytes && !bytes->empty())
                if (auto surface = MakeCachedCGBitmapSurface(bytes->data(), uint32_t(bytes->size())))
                    entry = surface;
        });
        stitch.stitchData = std::move(clone);
        return MutateDidChange::Unchanged;
    });
}

} // namespace QorSoftware::Qh4::Graphics
