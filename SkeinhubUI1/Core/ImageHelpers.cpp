/*
 * Builds small images in memory: colour and fabric swatches, inverted, masked and scaled pictures,
 * tiles and a padlock. Swatches start in ImageWithWidth, which lays down a flat colour; a texture
 * is then tinted over that same bitmap, and a texture that cannot be had falls back to
 * PlainSwatch. Functions that accept an arbitrary image pass it through Render, which yields
 * premultiplied pixels, and ImageOfPixels wraps such pixels as an image again. Sizes in points
 * become pixel counts through Pixels, whose 0 makes Render return nothing, so an unusable size
 * ends as an empty result instead of a bad allocation.
 */
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include "Graphics/Textures/FabricBackground.h"
#include "Localization/ILocalization.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GreyMap.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <algorithm>
#include <climits>
#include <cmath>

using QorPlatform::Foundation::Log;
using namespace QorPlatform::Graphics;

void InitNSImageQorHelpers() {}

namespace QorHelpers {

// Fractions are cut off, so 20.9 by 10.2 gives a bitmap of 20 by 10, and draw receives those whole
// numbers. A size that is not finite, below 1 or above 16384 gives a 1 by 1 image without a
// representation, not null, so callers cannot detect failure by testing the pointer.
std::shared_ptr<Image> ImageDrawnInBitmap(
    QorPlatform::Graphics::SizeF size,
    const std::function<void(QorPlatform::Graphics::GraphicsContext&, double width, double height)>& draw)
{
    using namespace QorPlatform::Graphics;
    const double w = std::isfinite(size.width) ? std::trunc(size.width) : 0;
    const double h = std::isfinite(size.height) ? std::trunc(size.height) : 0;
    std::shared_ptr<BitmapImageRep> bitmap;
    if (w >= 1 && h >= 1 && w <= 16384 && h <= 16384)
        bitmap = BitmapImageRep::Create(int32_t(w), int32_t(h), 8, 4, true, false, ColorSpaceName::CalibratedRGB, 0,
                                        4 * int32_t(w), 32);
    auto context = bitmap ? GraphicsContext::WithBitmapImageRep(bitmap) : nullptr;
    if (!context)
        return std::make_shared<Image>(SizeF{1, 1});
    // The state is saved around the callback so that whatever it changes in the context is undone
    // before the flush.
    context->SaveState();
    if (draw)
        draw(*context, w, h);
    context->RestoreState();
    context->Flush();
    auto image = std::make_shared<Image>(SizeF{w, h});
    image->AddRepresentation(bitmap);
    return image;
}

namespace {

// Out-of-range components are clamped before scaling, so the result fits a byte: 0.5 gives 127.5,
// rounded to 128, and 1.7 gives 255.
uint8_t Byte(double component) { return uint8_t(std::lround(std::clamp(component, 0.0, 1.0) * 255.0)); }

// Pixels a side of a picture drawn a pixel a point; 0 for no usable size.
int32_t Pixels(double points)
{
    // Rounds to the nearest pixel, so 0.4 is refused, 0.5 gives 1 and 2.5 gives 3. The upper bound
    // leaves room for four bytes a pixel in a 32-bit row length.
    return std::isfinite(points) && points >= 0.5 && points <= double(INT32_MAX / 4) ? int32_t(std::lround(points)) : 0;
}

// The image drawn into width x height premultiplied ARGB32 pixels; empty when it cannot be.
std::vector<uint32_t> Render(const Image& image, int32_t width, int32_t height)
{
    // The product is taken in 64 bits and tested before the buffer is allocated, since two large
    // int32_t sides would overflow a 32-bit product.
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > BitmapImageRep::MaxPixels() ||
        !image.BestRepresentation())
        return {};
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    const auto context = GraphicsContext::WithPixels(pixels.data(), width, height, 1.0);
    if (!context)
        return {};
    context->DrawImage(image, RectF{0, 0, double(width), double(height)}, CompositingOperation::Copy, 1.0);
    context->Flush();
    return pixels;
}

// The pixel size and the size in points are separate: the bitmap has width by height pixels but is
// shown at points, which may be fractional. The pixels must be premultiplied and packed without
// gaps between rows, as Render returns them.
std::shared_ptr<Image> ImageOfPixels(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, SizeF points)
{
    auto rep = BitmapImageRep::Create(width, height, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
    if (!rep)
        return nullptr;
    rep->FromPremultipliedARGB32(pixels.data(), width);
    rep->SetSize(points);
    auto image = std::make_shared<Image>(points);
    image->AddRepresentation(rep);
    return image;
}

std::shared_ptr<Image> PlainSwatch(QorSoftware::optional<Color> colour, QorSoftware::optional<ColorSpaceName> colourSpace)
{
    return ImageWithWidth(kPlainSwatchSize, kPlainSwatchSize, colour, colourSpace);
}

} // namespace

std::shared_ptr<Image> ImageWithWidth(uint32_t width, uint32_t height, QorSoftware::optional<Color> colour,
                                      QorSoftware::optional<ColorSpaceName> colourSpace)
{
    // The width limit keeps width * 4, the row length in bytes, within int32_t.
    if (width == 0 || height == 0 || width > uint32_t(INT32_MAX / 4) || height > uint32_t(INT32_MAX))
        return nullptr;
    auto rep = BitmapImageRep::Create(int32_t(width), int32_t(height), 8, 3, false, false,
                                      colourSpace.value_or(ColorSpaceName::CalibratedRGB), 0, int32_t(width) * 4, 32);
    if (!rep)
        return nullptr;
    if (colour) {
        const uint8_t rgb[3] = {Byte(colour->red), Byte(colour->green), Byte(colour->blue)};
        uint8_t* data = rep->BitmapData();
        const size_t count = size_t(width) * height;
        // Three samples sit in 32-bit pixels, hence the step of 4, and the fourth byte of each is
        // not written. Without a colour the buffer stays as Create delivered it.
        for (size_t i = 0; i < count; ++i)
            std::copy(rgb, rgb + 3, data + 4 * i);
    }
    const SizeF size{double(width), double(height)};
    rep->SetSize(size);
    auto image = std::make_shared<Image>(size);
    image->AddRepresentation(rep);
    return image;
}

// Translated once, on the first call, and kept for the life of the process. The same string heads
// the list of textures and is compared with the chosen name, so both uses agree even if the
// language changes in between.
const std::string& QorTextureNone()
{
    static const std::string none = QorSoftware::Localization::TranslateEnglishText("None").value_or("None");
    return none;
}

std::vector<std::string> AvailableQorTextures()
{
    // Without a bundle path the list is wholly empty; the entry for no texture is missing too.
    if (SkeinhubUI1Locator::BundlePath().empty())
        return {};
    std::vector<std::string> names{QorTextureNone()};
    for (std::string name : SkeinhubUI1Locator::ResourceNamesOfType("pgm")) {
        // Only the last extension goes: "linen.fine.pgm" becomes "linen.fine". A name whose only
        // dot comes first is kept whole. ImageWithColoredQorTexture supplies the extension again
        // when it looks the file up.
        if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
            name.erase(dot);
        names.push_back(name);
    }
    return names;
}

// Recolours the bitmap in place, taking one grey level for each pixel, row by row. The colour
// carries its first byte lowest, the order in which the caller packs it and in which the table is
// unpacked: 0x332211 is stored as 0x11, 0x22, 0x33.
void TintWithLevels(BitmapImageRep& rep, const std::vector<uint8_t>& levels, uint32_t colourBGR)
{
    // The tint depends only on the level and the one colour: 256 entries made by the
    // recolouring rule itself stand for it at every pixel.
    QorSoftware::Graphics::CSystem8Recolour recolour;
    uint8_t table[256][3];
    for (int g = 0; g < 256; ++g) {
        const uint32_t c = recolour(g, colourBGR);
        table[g][0] = uint8_t(c);
        table[g][1] = uint8_t(c >> 8);
        table[g][2] = uint8_t(c >> 16);
    }
    const int32_t w = rep.PixelsWide(), h = rep.PixelsHigh();
    // Too few levels would be read past their end, and other sample layouts would be written
    // wrongly, so in these cases the bitmap is left unchanged.
    if (levels.size() < size_t(w) * size_t(h) || rep.BitsPerSample() != 8 || rep.SamplesPerPixel() < 3)
        return;
    const int32_t step = rep.BitsPerPixel() / 8;
    for (int32_t y = 0; y < h; ++y) {
        // Each row starts from BytesPerRow because bitmap rows may be padded, while the levels are
        // packed at exactly w a row.
        uint8_t* p = rep.BitmapData() + size_t(y) * rep.BytesPerRow();
        const uint8_t* g = levels.data() + size_t(y) * w;
        for (int32_t x = 0; x < w; ++x, p += step) {
            const uint8_t* t = table[g[x]];
            p[0] = t[0];
            p[1] = t[1];
            p[2] = t[2];
        }
    }
}

// Resolves a texture name to its file and leaves the reading and tinting to
// ImageWithColoredTextureFile. An unknown name is logged and still yields a swatch, so a missing
// resource does not stop the caller.
std::shared_ptr<Image> ImageWithColoredQorTexture(const std::string& textureName, QorSoftware::optional<Color> colour,
                                                  QorSoftware::optional<ColorSpaceName> colourSpace)
{
    // "None" asks for the plain swatch.
    if (textureName == QorTextureNone())
        return PlainSwatch(colour, colourSpace);
    const std::string path = SkeinhubUI1Locator::PathForResource(textureName, "pgm");
    if (path.empty()) {
        Log("Fabric texture \"%s\" not found; a plain swatch instead\n", textureName.c_str());
        return PlainSwatch(colour, colourSpace);
    }
    return ImageWithColoredTextureFile(path, colour, colourSpace);
}

std::shared_ptr<Image> ImageWithColoredTextureFile(const std::string& path, QorSoftware::optional<Color> colour,
                                                   QorSoftware::optional<ColorSpaceName> colourSpace)
{
    std::string error;
    std::size_t extra = 0;
    const auto map = ReadGreyMapFile(path, &error, &extra);
    if (!map) {
        Log("Fabric texture %s unreadable (%s); a plain swatch instead\n", path.c_str(), error.c_str());
        return PlainSwatch(colour, colourSpace);
    }
    if (extra > 0)
        Log("Fabric texture %s: %zu bytes after the picture ignored\n", path.c_str(), extra);
    // The flat image takes the grey map's dimensions, which gives TintWithLevels one level for
    // each pixel.
    auto image = ImageWithWidth(uint32_t(map->width), uint32_t(map->height), colour, colourSpace);
    if (!image)
        return PlainSwatch(colour, colourSpace);
    // The cast succeeds because ImageWithWidth adds exactly one representation, a BitmapImageRep.
    auto rep = std::dynamic_pointer_cast<BitmapImageRep>(image->Representations().back());
    const uint8_t* first = rep->BitmapData();
    // The base colour is read back from the first pixel, so it is the rounded colour actually
    // stored. It is packed before the call begins, and so before the tint overwrites that pixel.
    TintWithLevels(*rep, map->levels, uint32_t(first[0]) | uint32_t(first[1]) << 8 | uint32_t(first[2]) << 16);
    return image;
}

std::shared_ptr<Image> ImageWithColorData(const QorSoftware::ColourData* colourData)
{
    return ImageWithColorData(colourData, SizeF{kColourDataSwatchWidth, kColourDataSwatchHeight});
}

std::shared_ptr<Image> ImageWithColorData(const QorSoftware::ColourData* colourData, SizeF size)
{
    // Written as a negated test so that NaN, which fails each comparison, is refused along with
    // negative sizes. The limits keep the casts below in range; fractions are cut off.
    if (!(size.width >= 0 && size.height >= 0 && size.width < INT32_MAX && size.height < UINT32_MAX))
        return nullptr;
    return EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(uint32_t(size.width), uint32_t(size.height), colourData,
                                                             0, 0);
}

std::shared_ptr<Image> ImageFromEmbThread(const QorSoftware::Qh4::CEmbThread* thread, SizeF size)
{
    if (!(size.width >= 0 && size.height >= 0 && size.width < INT32_MAX && size.height < UINT32_MAX))
        return nullptr;
    return EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(int64_t(size.width), uint32_t(size.height), thread, 0, 0);
}

// Only the first representation is considered. The inversion is done on a copy, so the given image
// keeps its pixels.
std::shared_ptr<Image> InvertImage(const Image* image)
{
    if (!image || image->Representations().empty())
        return nullptr;
    std::shared_ptr<BitmapImageRep> source =
        std::dynamic_pointer_cast<BitmapImageRep>(image->Representations().front());
    if (!source) {
        // Not a bitmap: the picture drawn into one.
        const int32_t w = Pixels(image->Size().width), h = Pixels(image->Size().height);
        const auto pixels = Render(*image, w, h);
        if (pixels.empty())
            return nullptr;
        const auto drawn = ImageOfPixels(pixels, w, h, SizeF{double(w), double(h)});
        if (!drawn)
            return nullptr;
        source = std::dynamic_pointer_cast<BitmapImageRep>(drawn->Representations().front());
    }
    auto inverted = source->Copy();
    if (!inverted)
        return nullptr;
    uint8_t* data = inverted->BitmapData();
    const size_t count = size_t(inverted->PixelsHigh()) * size_t(inverted->BytesPerRow());
    // Whole rows are complemented byte by byte, padding included, so the sample layout does not
    // matter: 200 becomes 55.
    for (size_t i = 0; i < count; ++i)
        data[i] = uint8_t(~data[i]);
    // The size in points is set to the pixel count, so a bitmap of 40 pixels shown over 20 points
    // comes out 40 points wide.
    const SizeF size{double(inverted->PixelsWide()), double(inverted->PixelsHigh())};
    inverted->SetSize(size);
    auto result = std::make_shared<Image>(size);
    result->AddRepresentation(inverted);
    return result;
}

// Multiplies the picture by a mask: black in the mask keeps a pixel and white clears it, or the
// reverse with invertMask. Without a mask, or when either cannot be rendered, the given pointer
// itself is returned, so the result may be shared with the caller and is const.
std::shared_ptr<const Image> ImageFromImage(std::shared_ptr<const Image> image, const Image* mask, bool invertMask)
{
    if (!image || !mask)
        return image;
    const int32_t w = Pixels(image->Size().width), h = Pixels(image->Size().height);
    std::vector<uint32_t> pixels = Render(*image, w, h);
    // The mask is stretched over the picture, as an image mask is.
    const std::vector<uint32_t> levels = Render(*mask, w, h);
    if (pixels.empty() || levels.empty())
        return image;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t m = levels[i];
        // Adding 1 before dividing by 3 rounds to the nearest level: 200, 100 and 101 sum to 401
        // and give 134. Clear mask pixels are premultiplied to 0 and so count as black.
        const uint32_t grey = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF) + 1) / 3;
        // The mask's levels are inverted, not its bytes: complementing the alpha of a mask
        // read from a file (opaque everywhere) would make it clear and keep everything.
        const uint32_t keep = invertMask ? grey : 255 - grey;
        const uint32_t p = pixels[i];
        uint32_t out = 0;
        // All four channels, alpha included, are scaled alike, which keeps the pixel validly
        // premultiplied. Adding 127 rounds: 200 with keep 128 gives 100, while keep 255 returns
        // the channel unchanged and keep 0 gives 0.
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((((p >> shift) & 0xFF) * keep + 127) / 255) << shift;
        pixels[i] = out;
    }
    auto result = ImageOfPixels(pixels, w, h, image->Size());
    return result ? result : image;
}

void DrawTiledInRect(const Image& image, RectF rect, float rotationAngle)
{
    // A zero rendering size stands for the tile's own size.
    DrawTiledInRect(image, rect, rotationAngle, SizeF{}, PointD{}, 1.0f);
}

void DrawTiledInRect(const Image& image, RectF rect, float rotationAngle, SizeF renderingSize, PointD offset,
                     float fraction)
{
    const auto context = GraphicsContext::CurrentContext();
    if (!context || !std::isfinite(rotationAngle))
        return;
    const int32_t w = Pixels(image.Size().width), h = Pixels(image.Size().height);
    const std::vector<uint32_t> tile = Render(image, w, h);
    if (tile.empty())
        return;
    // The factor is 3.141592654 / 180, as the suite has always turned its tiles.
    const double radians = (360.0 - rotationAngle) * 0.017453292522222223;
    // The tile is turned about its origin first and moved by half the rectangle's sides second; in
    // the other order the shift would be turned too. For a rectangle of 200 by 100 the shift is
    // 100, 50.
    AffineMatrix m = AffineMatrix::Rotation(radians).Then(AffineMatrix::Translation(rect.width / 2, rect.height / 2));
    // One side given alone is not enough: unless both are positive, nothing is drawn. The offset
    // counts only in this branch.
    if (renderingSize.width != 0 || renderingSize.height != 0) {
        if (!(renderingSize.width > 0 && renderingSize.height > 0))
            return;
        // Scaling comes before the turn, so unequal factors stretch the tile along its own axes
        // and not along the page's. A tile of 64 pixels rendered at 32 gets a factor of 0.5.
        m = AffineMatrix::Scaling(renderingSize.width / w, renderingSize.height / h)
                .Then(m)
                .Then(AffineMatrix::Translation(offset.x, -offset.y));
    }
    context->SaveState();
    context->FillWithDeviceTile(BezierPath::WithRect(rect.x, rect.y, rect.width, rect.height), tile, w, h, m,
                                std::clamp(double(fraction), 0.0, 1.0));
    context->RestoreState();
}

// Width and height are outputs and are set to 0 along with an empty result, so a caller may test
// any of the three.
std::vector<uint32_t> TilePixelsOfImage(const Image& image, int32_t& width, int32_t& height)
{
    width = Pixels(image.Size().width);
    height = Pixels(image.Size().height);
    std::vector<uint32_t> tile = Render(image, width, height);
    if (tile.empty())
        width = height = 0;
    return tile;
}

std::shared_ptr<Image> ImageProportionallyScaledToSize(const Image& image, SizeF size)
{
    const SizeF own = image.Size();
    if (!(own.width > 0 && own.height > 0) || !image.BestRepresentation())
        return nullptr;
    const int32_t w = Pixels(size.width), h = Pixels(size.height);
    if (w == 0 || h == 0)
        return nullptr;
    RectF drawn{0, 0, size.width, size.height};
    if (own.width != size.width || own.height != size.height) {
        const float sx = float(size.width / own.width), sy = float(size.height / own.height);
        // The smaller factor fits the whole picture, and the other direction is centred. A 200 by
        // 100 image in 100 by 100 has factors 0.5 and 1, so it is drawn 100 by 50 at y 25, and the
        // margins stay clear because the pixels start at 0.
        const float s = std::min(sx, sy);
        drawn.width = own.width * s;
        drawn.height = own.height * s;
        if (sy > sx)
            drawn.y = (size.height - drawn.height) / 2;
        else if (sy < sx)
            drawn.x = (size.width - drawn.width) / 2;
    }
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    if (uint64_t(w) * uint64_t(h) > BitmapImageRep::MaxPixels())
        return nullptr;
    // The scale is pixels per point, which corrects for rounding: a width of 10.4 points has 10
    // pixels and a scale of about 0.96.
    if (const auto context = GraphicsContext::WithPixels(pixels.data(), w, h, w / size.width)) {
        context->DrawImage(image, drawn, CompositingOperation::SourceOver, 1.0);
        context->Flush();
    }
    return ImageOfPixels(pixels, w, h, size);
}

std::shared_ptr<Image> MakePadlockImage(bool locked)
{
    constexpr int kEdge = 16;
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(kEdge, kEdge, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::CalibratedRGB,
                                                0, kEdge * 4, 32);
    auto context = rep ? QorPlatform::Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    const QorPlatform::Graphics::Color ink{0, 0, 0, 1};
    context->Fill(QorPlatform::Graphics::BezierPath::WithRect(3, 1, 10, 7), ink);
    QorPlatform::Graphics::BezierPath shackle;
    // The body spans x 3 to 13 and y 1 to 8. Locked, the shackle's right leg stands at x 11 and
    // comes down to the body at y 8; open, it moves out to x 15, past the body, and stops at y 11.
    const double right = locked ? 11 : 15;
    shackle.MoveToPoint({5, 8});
    shackle.LineToPoint({5, 12});
    shackle.CurveToPoint({right - 3, 15}, {5, 14}, {right - 5, 15});
    shackle.CurveToPoint({right, 12}, {right - 1, 15}, {right, 14});
    shackle.LineToPoint({right, locked ? 8.0 : 11.0});
    shackle.SetLineWidth(1.5);
    context->Stroke(shackle, ink);
    context.reset();
    rep->SetSize({double(kEdge), double(kEdge)});
    auto image = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{double(kEdge), double(kEdge)});
    image->AddRepresentation(rep);
    return image;
}

} // namespace QorHelpers
