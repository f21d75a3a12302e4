/*
 * Draws appliqué pieces into pixel blocks and tests whether a point hits a piece.
 * MakeImageOfAppliqueDrawing chooses the picture, sends it to the tiled or the printed renderer
 * and then applies the opacity; both renderers map the piece's curve outline to bitmap coordinates
 * and report the block's place in rect. HitTestApplique is separate from this path: it works in
 * the piece's own coordinates on flattened, rounded outlines.
 */
#include "Qh4/Drawing/AppliqueRendering.h"

#include "Fundamentals/ArchiverStream.h"
#include "Graphics/OSX/ImageIO.h"
#include "Graphics/Textures/Textures.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Drawing/Cocoa/AppliqueSurfaces.h"
#include "Qh4/Emb/AppliquePointRounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4 {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

using Chains = std::vector<std::vector<PointF>>;

Chains MappedOutline(const AppliqueData& piece, const BitmapFromDesignTransform& transform)
{
    Chains chains = BeziersFromCardinal(piece);
    for (auto& chain : chains)
        for (PointF& p : chain)
            transform.TransformPoint(p.x, p.y, false);
    return chains;
}

// Clamps before the cast, because converting a float outside the integer's range is undefined. In
// range the fraction is dropped towards zero, so -3.7 becomes -3.
int32_t Trunc(float v)
{
    return v >= 2.0e9f ? 2000000000 : (v <= -2.0e9f ? -2000000000 : int32_t(v));
}

// Pixel blocks larger than this are not made; pieces are drawn at view sizes.
constexpr int64_t kMaxBlockPixels = int64_t(1) << 26;

// The limit itself still passes: 8192 by 8192 is exactly 2^26 pixels.
bool BlockTooLarge(const LTRB& r)
{
    return (int64_t(r.right) - r.left) * (int64_t(r.bottom) - r.top) > kMaxBlockPixels;
}

// The cut-out fill's fabric tile as PNG bytes.
std::vector<uint8_t> CutOutTexturePng(const Drawing::CutOutFill& fill)
{
    // The tile's 128 by 128 matches the rendering size that MakeImageOfAppliqueDrawing sets for
    // cut-outs. An empty result means that encoding failed.
    QorSoftware::Graphics::CColourMap32bit tile(128, 128);
    QorSoftware::Graphics::MakeTexture(tile, fill.colour, QorSoftware::Graphics::FabricTypes(fill.texture));
    Archivers::MemoryStreamRW stream;
    if (!QorSoftware::Graphics::SaveAsPng(tile, stream, {}))
        return {};
    return stream.GetBytes();
}

} // namespace

// Gives one chain for each shape, in the same order and still in design coordinates.
Chains BeziersFromCardinal(const AppliqueData& piece)
{
    Chains chains;
    chains.reserve(piece.shapes.size());
    for (const auto& shape : piece.shapes)
        chains.push_back(Maths::QorCurveToPolyCubicBezier([&](uint32_t i) { return shape[i].point; },
                                                          [&](uint32_t i) { return shape[i].corner; },
                                                          uint32_t(shape.size()), 0.6f));
    return chains;
}

// Fills the outline with the repeated picture. For a type other than PNG or JPEG, or a block over
// the size limit, it returns with pixels and rect untouched.
void RenderTex_Tiled(const AppliqueData& piece, const BitmapFromDesignTransform& transform,
                     const std::vector<uint8_t>& picture, AppliqueData::ImageType type, std::vector<uint32_t>& pixels,
                     LTRB& rect, optional<uint32_t> colour)
{
    Graphics::DrawAppliqueInfo info;
    info.outline = MappedOutline(piece, transform);
    if (type != AppliqueData::ImageType::Png && type != AppliqueData::ImageType::Jpeg)
        return;
    // The rotation is stored in tenths of a degree: 900 is 90 degrees, about 1.571 radians.
    info.rotation = float((double(piece.rotation) / 10.0) * (3.141592654 / 180));
    const auto& t = transform.designToBitmap;
    info.renderingSize = {piece.renderingSize.width * t.scaleX, piece.renderingSize.height * t.scaleY};
    info.position = piece.position;
    transform.TransformPoint(info.position.x, info.position.y, false);
    // The bounds start inside out, so the first point sets all four.
    float minX = 1.7014117e38f, minY = 1.7014117e38f, maxX = -1.7014117e38f, maxY = -1.7014117e38f;
    for (const auto& chain : info.outline)
        for (const PointF& p : chain) {
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
    // Truncation can pull an edge inwards by almost one pixel; the margin of 1.01 keeps the
    // outline inside the block all the same. A left edge at -0.5 gives -1.51 and then -1.
    LTRB r{Trunc(minX - 1.01f), Trunc(minY - 1.01f), Trunc(maxX + 1.01f), Trunc(maxY + 1.01f)};
    if (BlockTooLarge(r))
        return;
    info.imageType = int32_t(type);
    info.tiled = true;
    info.bytes = picture.data();
    info.byteCount = uint32_t(picture.size());
    info.colour = colour;
    // Holding a shared pointer of its own keeps the cached surface alive during the drawing, even
    // if the cache drops its entry after the callback. Without an entry a null pointer is passed
    // on.
    std::shared_ptr<const void> cached;
    piece.renderCache([&](const AppliqueData::RenderCache& cache) {
        const auto it = cache.find(Graphics::kCachedBitmapImageKey);
        if (it != cache.end())
            cached = it->second;
    });
    Graphics::DrawImageForApplique(pixels, r.left, r.top, r.right - r.left, r.bottom - r.top, info,
                                   static_cast<const Graphics::ICachedSurface*>(cached.get()));
    rect = r;
}

// Draws the picture once, scaled evenly to fit the outline's bounds and centred in the block,
// rather than repeating it.
void RenderTex_Printed(const AppliqueData& piece, const BitmapFromDesignTransform& transform,
                       const std::vector<uint8_t>& picture, std::vector<uint32_t>& pixels, LTRB& rect,
                       optional<uint32_t> colour)
{
    Chains outline = MappedOutline(piece, transform);
    float minX = 1.7014117e38f, minY = 1.7014117e38f, maxX = -1.7014117e38f, maxY = -1.7014117e38f;
    for (const auto& chain : outline)
        for (const PointF& p : chain) {
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
    const float width = maxX - minX, height = maxY - minY;
    // Written as negated comparisons so that NaN is turned away along with flat outlines. A piece
    // without points also ends here, as its inside-out bounds give a negative width.
    if (!(width >= 1e-16f) || !(height >= 1e-16f))
        return;
    // The smaller ratio keeps the proportions: bounds of 200 by 100 and a rendering size of 50 by
    // 50 give min(4, 2) = 2, a picture of 100 by 100.
    const float s = std::min(width / piece.renderingSize.width, height / piece.renderingSize.height);
    if (!(s >= 0))
        return;
    const LTRB r{Trunc(minX - 1), Trunc(minY - 1), Trunc(minX + width + 1), Trunc(minY + height + 1)};
    if (BlockTooLarge(r))
        return;
    // This renderer is given only the block's size, not its position, so the outline is moved to
    // make the block's top left corner the origin.
    for (auto& chain : outline)
        for (PointF& p : chain)
            p.x -= float(r.left), p.y -= float(r.top);
    if (piece.imageType != AppliqueData::ImageType::Png && piece.imageType != AppliqueData::ImageType::Jpeg)
        return;
    Graphics::DrawAppliqueInfo info;
    info.imageType = int32_t(piece.imageType);
    info.bytes = picture.data();
    info.byteCount = uint32_t(picture.size());
    info.outline = std::move(outline);
    info.colour = colour;
    const uint32_t bw = uint32_t(r.right - r.left), bh = uint32_t(r.bottom - r.top);
    const float w = piece.renderingSize.width * s, h = piece.renderingSize.height * s;
    Graphics::DrawImageForAppliqueWithRect(pixels, bw, bh, (float(bw) - w) / 2, (float(bh) - h) / 2, w, h, info,
                                           nullptr);
    rect = r;
}

bool MakeImageOfAppliqueDrawing(const AppliqueData& source, const BitmapFromDesignTransform& transform,
                                std::vector<uint32_t>& pixels, LTRB& rect, const Drawing::CutOutFill& fill,
                                optional<uint32_t> colour)
{
    // Works on a copy, because cut-outs overwrite the rendering size and the source must stay as
    // it is.
    AppliqueData piece(source);
    std::shared_ptr<const std::vector<uint8_t>> picture = piece.imageData;
    AppliqueData::ImageType type = piece.imageType;
    if (piece.type == AppliqueType::CutOutApplique) {
        piece.renderingSize = {128, 128};
        // Refused before the index is cast to a fabric type for the tile.
        if (fill.texture > 7)
            return false;
        auto png = CutOutTexturePng(fill);
        if (png.empty())
            return false;
        picture = std::make_shared<const std::vector<uint8_t>>(std::move(png));
        type = AppliqueData::ImageType::Png;
    } else if (!picture) {
        // Other pieces need a picture of their own; a cut-out has just made one from the fill.
        return false;
    }
    if (picture->empty())
        return false;
    switch (piece.type) {
    case AppliqueType::FabricApplique:
    case AppliqueType::CutOutApplique:
    case AppliqueType::QuickApplique:
        RenderTex_Tiled(piece, transform, *picture, type, pixels, rect, colour);
        break;
    case AppliqueType::PictureApplique:
        RenderTex_Printed(piece, transform, *picture, pixels, rect, colour);
        break;
    default:
        return false;
    }
    if (piece.opacity < 1) {
        // All four channels are scaled alike, which keeps premultiplied colour in step with alpha.
        // At opacity 0.5 a channel of 255 becomes 127, the fraction being dropped; a negative
        // opacity counts as 0.
        const float o = std::max(piece.opacity, 0.0f);
        for (uint32_t& p : pixels) {
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= uint32_t(float((p >> (8 * c)) & 0xFF) * o) << (8 * c);
            p = out;
        }
    }
    return true;
}

void RenderTex(Drawing::DibPmaRenderer& renderer, const AppliqueData& piece, const BitmapFromDesignTransform& transform,
               const Drawing::CutOutFill& fill, optional<uint32_t> colour)
{
    RenderTexT(renderer, piece, transform, fill, colour);
}

// True if the point or one of its neighbours within the tolerance lies inside the piece's shapes,
// taken together under the winding rule.
bool HitTestApplique(const AppliqueData& piece, float x, float y, float tolerance)
{
    // Points from files may be NaN or huge: skipped or clamped, never cast unchecked.
    const auto round = [](float v) {
        const float limit = float(kAppliqueCoordinateLimit) * 2;
        return Maths::RoundHalfAwayFromZeroSingle(std::clamp(v, -limit, limit));
    };
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(tolerance))
        return false;
    std::vector<PointI> store;
    store.reserve(8192);
    // Holds start and length within store instead of pointers, since store may reallocate while it
    // grows. The polygons take their pointers only once it is complete.
    std::vector<std::pair<size_t, size_t>> kept;
    for (const auto& shape : piece.shapes) {
        std::vector<PointI> points;
        std::vector<int32_t> types;
        for (const auto& p : shape) {
            PointI rounded;
            if (!RoundAppliquePoint(p.point, rounded))
                continue;
            points.push_back(rounded);
            types.push_back(p.corner ? 1 : 0);
        }
        const std::vector<PointI> flat = Maths::FlattenCurve(points.data(), types.data(), int(points.size()), -1);
        // Fewer than three points enclose no area.
        if (flat.size() < 3)
            continue;
        kept.emplace_back(store.size(), flat.size());
        store.insert(store.end(), flat.begin(), flat.end());
    }
    if (kept.empty())
        return false;
    Maths::PolygonListI polygons;
    for (const auto& [start, count] : kept)
        polygons.push_back({store.data() + start, uint32_t(count)});
    // Probes a 5 by 5 grid over the square around the point: with x = 100 and a tolerance of 4 the
    // columns are 96, 98, 100, 102 and 104. A tolerance of 0 tests the same point each time.
    for (float a : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
        for (float b : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
            if (Maths::PointInPolygons_Winding(polygons, PointI{round(x + a * tolerance), round(y + b * tolerance)}))
                return true;
    return false;
}

} // namespace QorSoftware::Qh4
