/*
 * Moves pixels between 32-bit colour maps, whose words hold red in the low byte, and the
 * platform's images and bitmaps. Towards an image, the NSImageFrom functions pass a row filler to
 * FillFromFiller, which writes a premultiplied bitmap and attaches it. Towards a colour map, plain
 * layouts are copied word by word and other content is first drawn into a fresh bitmap and then
 * copied. The picture's own premultiplied flag selects the alpha form it receives, so it must be
 * set before the call.
 */
#include "Graphics/PlatformImageBridge.h"

#include "Maths/PolygonMeasures.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QorSoftware::Graphics {

namespace QP = QorPlatform::Graphics;

namespace {

// Scales the three low bytes by alpha with rounding and treats them alike, so red and blue may be
// in either order. A byte of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
inline uint32_t PremultiplyPlain(uint32_t w)
{
    const uint32_t a = w >> 24;
    // Exactly what the loop gives for these two, without it.
    if (a == 255)
        return w;
    if (a == 0)
        return 0;
    uint32_t out = w & 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        out |= ((((w >> s) & 0xFF) * a + 127) / 255) << s;
    return out;
}

std::shared_ptr<NSBitmapImageRep> MakeDisplayBitmap(uint32_t width, uint32_t height, ENSImageColorspace colorspace)
{
    // The bitmap takes signed sizes, so larger values are refused before the casts; an empty
    // picture gives null as well.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return nullptr;
    auto rep = NSBitmapImageRep::Create(int32_t(width), int32_t(height), 8, 4, true, false,
                                        QP::ColorSpaceName::CalibratedRGB, 0, 0, 0);
    if (rep && colorspace == eNSImageColorspace_sRGB)
        rep = rep->RetaggedWithColorSpace(QP::ColorSpaceName::SRGB);
    return rep;
}

bool FinishImage(NSImage& image, std::shared_ptr<NSBitmapImageRep> rep, uint32_t width, uint32_t height)
{
    // One unit of image size per pixel, so the image's size equals its pixel count.
    image.SetSize(QP::SizeF{double(width), double(height)});
    image.AddRepresentation(std::move(rep));
    return true;
}

bool FillFromFiller(NSImage& image, uint32_t width, uint32_t height, const RowFiller& filler,
                    ENSImageColorspace colorspace, ENSImageYFlipped flipped)
{
    auto rep = MakeDisplayBitmap(width, height, colorspace);
    if (!rep)
        return false;
    for (uint32_t i = 0; i < height; ++i) {
        // The filler receives the source row i, while a flip changes just the row written to: with
        // height 3, source row 0 lands in bitmap row 2. The address uses the bitmap's own row
        // length, which may include padding.
        const uint32_t row = flipped != eNSImageNotFlipped ? height - 1 - i : i;
        uint8_t* dst = rep->BitmapData() + size_t(row) * rep->BytesPerRow();
        // Rows are 16-byte aligned, so they can be filled as words.
        filler(reinterpret_cast<uint32_t*>(dst), i);
    }
    return FinishImage(image, std::move(rep), width, height);
}

} // namespace

// The returned filler keeps the raw source pointer, so the pixels must stay alive until its last
// call. Source rows are expected to follow each other without padding, and the flag tells whether
// they are premultiplied already.
RowFiller RowFiller_AxGx_To_BitmapImageRep(const uint32_t* source, uint32_t width, ERowFiller_AxGx_Fmt format,
                                           bool premultiplied)
{
    return [source, width, format, premultiplied](uint32_t* dst, uint32_t row) {
        const uint32_t* src = source + size_t(row) * width;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t w = format == eRowFiller_ARGB ? SwapRedBlue(src[x]) : src[x];
            dst[x] = premultiplied ? w : PremultiplyPlain(w);
        }
    };
}

bool NSImageFromARGB(NSImage& image, uint32_t width, uint32_t height, const uint32_t* argb, bool premultiplied,
                     ENSImageColorspace colorspace, ENSImageYFlipped flipped)
{
    if (!argb)
        return false;
    return FillFromFiller(image, width, height,
                          RowFiller_AxGx_To_BitmapImageRep(argb, width, eRowFiller_ARGB, premultiplied), colorspace,
                          flipped);
}

bool NSImageFromABGR(NSImage& image, uint32_t width, uint32_t height, const uint32_t* abgr, bool premultiplied,
                     ENSImageColorspace colorspace, ENSImageYFlipped flipped)
{
    if (!abgr)
        return false;
    // Words that are premultiplied and in the bitmap's channel order need no work per pixel, so
    // whole rows are copied.
    if (premultiplied) {
        return FillFromFiller(
            image, width, height,
            [abgr, width](uint32_t* dst, uint32_t row) { std::copy_n(abgr + size_t(row) * width, width, dst); },
            colorspace, flipped);
    }
    return FillFromFiller(image, width, height, RowFiller_AxGx_To_BitmapImageRep(abgr, width, eRowFiller_ABGR, false),
                          colorspace, flipped);
}

bool NSImageFromCM32(NSImage& image, const CColourMap32bit& picture, ENSImageColorspace colorspace,
                     ENSImageYFlipped flipped)
{
    const SizeI s = picture.GetSize();
    return NSImageFromABGR(image, uint32_t(s.width), uint32_t(s.height), picture.GetData(), picture.premultiplied,
                           colorspace, flipped);
}

// Writes width x height words without row padding, so the caller must provide that much room.
// Layouts other than 3 samples in 24 or 32 bits and 4 samples in 32 bits return with the output
// untouched.
void CopyBitmapPixels(const NSBitmapImageRep& rep, uint32_t* out, bool premultipliedResult, bool argbResult)
{
    const uint32_t w = uint32_t(rep.PixelsWide()), h = uint32_t(rep.PixelsHigh());
    const uint8_t* data = rep.BitmapData();
    const int32_t bpr = rep.BytesPerRow();
    // Red goes to the low byte of a picture word, to the third byte of an ARGB word.
    const int redShift = argbResult ? 16 : 0, blueShift = argbResult ? 0 : 16;
    if (rep.SamplesPerPixel() == 3) {
        const int32_t step = rep.BitsPerPixel() == 24 ? 3 : rep.BitsPerPixel() == 32 ? 4 : 0;
        if (step == 0)
            return;
        for (uint32_t y = 0; y < h; ++y) {
            const uint8_t* p = data + size_t(y) * bpr;
            uint32_t* o = out + size_t(y) * w;
            // Three-sample pixels carry no alpha, so they are written as opaque; in the 32-bit
            // layout the fourth byte is skipped.
            for (uint32_t x = 0; x < w; ++x, p += step)
                o[x] = uint32_t(p[0]) << redShift | uint32_t(p[1]) << 8 | uint32_t(p[2]) << blueShift | 0xFF000000u;
        }
        return;
    }
    if (rep.SamplesPerPixel() != 4 || rep.BitsPerPixel() != 32)
        return;
    const bool sourceStraight = (rep.GetBitmapFormat() & QP::BitmapFormatAlphaNonpremultiplied) != 0;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* p = data + size_t(y) * bpr;
        uint32_t* o = out + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x, p += 4) {
            uint32_t r = p[0], g = p[1], b = p[2];
            const uint32_t a = p[3];
            if (premultipliedResult && sourceStraight) {
                if (a != 255) {
                    r = (r * a + 127) / 255;
                    g = (g * a + 127) / 255;
                    b = (b * a + 127) / 255;
                }
            // Opaque pixels are already their own straight form: no division.
            } else if (!premultipliedResult && !sourceStraight && a != 0 && a != 255) {
                r = ((r * 255 + a / 2) / a) & 0xFF;
                g = ((g * 255 + a / 2) / a) & 0xFF;
                b = ((b * 255 + a / 2) / a) & 0xFF;
            }
            o[x] = r << redShift | g << 8 | b << blueShift | a << 24;
        }
    }
}

void CopyPixelsToCm32(const NSBitmapImageRep& rep, CColourMap32bit& picture)
{
    // Gives the picture its new size without supplying pixels; the copy then writes into the
    // picture's own storage, if there is any.
    picture.SetData(nullptr, uint32_t(rep.PixelsWide()), uint32_t(rep.PixelsHigh()));
    if (uint32_t* out = picture.GetData())
        CopyBitmapPixels(rep, out, picture.premultiplied, false);
}

// Accepts just the layouts that CopyBitmapPixels can read with red first and alpha last. An sRGB
// bitmap is not among them and takes the route through an image.
bool IsDirectlyCopyable(const NSBitmapImageRep& rep)
{
    const auto cs = rep.GetColorSpaceName();
    const uint32_t fmt = rep.GetBitmapFormat();
    return rep.BitsPerSample() == 8 && !rep.IsPlanar() &&
           (cs == QP::ColorSpaceName::CalibratedRGB || cs == QP::ColorSpaceName::DeviceRGB) &&
           ((rep.SamplesPerPixel() == 4 && (fmt == 0 || fmt == 2)) || (rep.SamplesPerPixel() == 3 && fmt == 0));
}

bool NSBitmapImageRepToCM32(const NSBitmapImageRep& rep, CColourMap32bit& picture)
{
    if (IsDirectlyCopyable(rep)) {
        CopyPixelsToCm32(rep, picture);
        return true;
    }
    NSImage image(rep.Size());
    // The image shares ownership of its representations, while this function has just a reference,
    // so it attaches a copy.
    image.AddRepresentation(rep.Copy());
    return NSImageToCM32LimitSize(image, picture, 0, 1048576);
}

namespace {

// The 8-bit RGB and RGBA layouts whose drawing at their own size over nothing is their
// premultiplied words, each pixel on its own.
bool DrawsAsItsOwnWords(const NSBitmapImageRep& rep)
{
    const bool alphaFirst = (rep.GetBitmapFormat() & QP::BitmapFormatAlphaFirst) != 0;
    const auto cs = rep.GetColorSpaceName();
    const bool rgb = cs == QP::ColorSpaceName::CalibratedRGB || cs == QP::ColorSpaceName::DeviceRGB ||
                     cs == QP::ColorSpaceName::SRGB;
    // The sample count, alpha flag and pixel width have to agree with each other; a bitmap where
    // they do not is drawn instead.
    return rep.BitsPerSample() == 8 && !rep.IsPlanar() && !alphaFirst && rgb &&
           ((rep.SamplesPerPixel() == 3 && !rep.HasAlpha() && (rep.BitsPerPixel() == 24 || rep.BitsPerPixel() == 32)) ||
            (rep.SamplesPerPixel() == 4 && rep.HasAlpha() && rep.BitsPerPixel() == 32));
}

// What drawing the bitmap at its own size into a new premultiplied bitmap and copying
// that gives, without the drawing.
void CopyAsDrawn(const NSBitmapImageRep& rep, CColourMap32bit& picture)
{
    picture.SetData(nullptr, uint32_t(rep.PixelsWide()), uint32_t(rep.PixelsHigh()));
    uint32_t* out = picture.GetData();
    if (!out)
        return;
    // The output buffer first receives ARGB words, and the loop then rewrites them in place with
    // red and blue exchanged, undoing the premultiplication if the picture wants straight alpha.
    rep.ToPremultipliedARGB32(out);
    const bool straight = !picture.premultiplied;
    const size_t n = size_t(uint32_t(rep.PixelsWide())) * uint32_t(rep.PixelsHigh());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t w = out[i], a = w >> 24;
        uint32_t r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
        if (straight && a != 0 && a != 255) {
            r = ((r * 255 + a / 2) / a) & 0xFF;
            g = ((g * 255 + a / 2) / a) & 0xFF;
            b = ((b * 255 + a / 2) / a) & 0xFF;
        }
        out[i] = r | g << 8 | b << 16 | a << 24;
    }
}

} // namespace

bool NSImageToCM32LimitSize(const NSImage& image, CColourMap32bit& picture, int32_t minimumDimension,
                            int32_t maximumDimension)
{
    // A bitmap kept at its own size is copied: the same words as drawing it.
    if (const auto* best = dynamic_cast<const NSBitmapImageRep*>(image.BestRepresentation());
        best && DrawsAsItsOwnWords(*best) && best->PixelsWide() > 0 && best->PixelsHigh() > 0 &&
        Maths::GetScaleForImageMinMaxDimension(best->PixelsWide(), best->PixelsHigh(), minimumDimension,
                                               maximumDimension) == 1) {
        CopyAsDrawn(*best, picture);
        return true;
    }
    return NSImageToCM32LimitSizePlain(image, picture, minimumDimension, maximumDimension);
}

bool NSImageToCM32LimitSizePlain(const NSImage& image, CColourMap32bit& picture, int32_t minimumDimension,
                                 int32_t maximumDimension)
{
    double bestW = -1, bestH = 0, margin = 0;
    auto cs = QP::ColorSpaceName::CalibratedRGB;
    for (const auto& rep : image.Representations()) {
        double w, h;
        if (rep->GetKind() != QP::ImageRep::Kind::Bitmap) {
            // Content without pixels is measured in points, 72 to the inch, and rendered at 600
            // dots per inch: a width of 72 becomes 600 pixels.
            w = rep->Size().width * 600.0 / 72.0;
            h = rep->Size().height * 600.0 / 72.0;
            margin = 0.48;
        } else {
            w = rep->PixelsWide();
            h = rep->PixelsHigh();
        }
        // The widest representation sets the size. Starting at -1 leaves a mark for the case where
        // none was usable, and the image's own size is taken then.
        if (w > bestW && w > 0.01) {
            bestW = w;
            bestH = h;
            const auto rcs = rep->GetColorSpaceName();
            if (rcs == QP::ColorSpaceName::DeviceRGB || rcs == QP::ColorSpaceName::DeviceWhite)
                cs = QP::ColorSpaceName::DeviceRGB;
        }
    }
    if (bestW < 0) {
        bestW = image.Size().width;
        bestH = image.Size().height;
    }
    const double scale = Maths::GetScaleForImageMinMaxDimension(bestW, bestH, minimumDimension, maximumDimension);
    if (scale != 1) {
        bestW *= scale;
        bestH *= scale;
        margin /= scale;
    }
    // The negated comparisons also refuse sizes that are not numbers, and the upper bounds keep
    // the casts to 32 bits in range.
    if (!(bestW >= 1) || !(bestH >= 1) || bestW > INT32_MAX || bestH > INT32_MAX)
        return false;
    const int32_t pw = int32_t(bestW), ph = int32_t(bestH);
    auto bitmap = NSBitmapImageRep::Create(pw, ph, 8, 4, true, false, cs, 0, 0, 0);
    if (!bitmap)
        return false;
    {
        // The saved state is restored even when no context could be made, so the caller's current
        // context is back in place on both ways out.
        QP::GraphicsContext::SaveGraphicsState();
        auto ctx = QP::GraphicsContext::WithBitmapImageRep(bitmap);
        if (ctx) {
            QP::GraphicsContext::SetCurrentContext(ctx);
            // A margin makes the drawing overshoot the bitmap on all four sides: at 0.48 and a
            // width of 100 it runs from -0.48 to 100.48, so the outermost pixels are covered in
            // full.
            const QP::RectF rect = margin > 0 ? QP::RectF{-margin, -margin, bestW + 2 * margin, bestH + 2 * margin}
                                              : QP::RectF{0, 0, bestW, bestH};
            ctx->DrawImage(image, rect, QP::CompositingOperation::SourceOver, 1.0);
        }
        QP::GraphicsContext::RestoreGraphicsState();
        if (!ctx)
            return false;
    }
    CopyPixelsToCm32(*bitmap, picture);
    return true;
}

// Falls back to the very image it was given, not a copy, whenever a step fails or the image is
// null or tiny.
std::shared_ptr<NSImage> AutoCropTransparencyInNSImage(const std::shared_ptr<NSImage>& image)
{
    if (!image || !(image->Size().width > 0.1) || !(image->Size().height > 0.1))
        return image;
    CColourMap32bit full;
    if (!NSImageToCM32LimitSize(*image, full, 0, 1048576))
        return image;
    CColourMap32bit cropped;
    full.MakeAutoCroppingForTransparent(&cropped);
    auto out = std::make_shared<NSImage>();
    const SizeI s = cropped.GetSize();
    // A crop with no pixels left is refused by this call, so such an image comes back unchanged.
    if (!NSImageFromABGR(*out, uint32_t(s.width), uint32_t(s.height), cropped.GetData(), false,
                         eNSImageColorspace_CalibratedRGB, eNSImageNotFlipped))
        return image;
    return out;
}

// Finds a colour's components by painting it and reading a pixel back, which leaves colour
// conversion to the drawing system. The swatch starts out in the fallback colour, so a translucent
// colour is blended over it. A failure on the way returns the fallback.
RGBA NSColorToRGBAViaBitmap(const NSColor& colour, RGBA fallback)
{
    CColourMap32bit swatch(16, 16);
    swatch.Fill(uint32_t(fallback.red) | uint32_t(fallback.green) << 8 | uint32_t(fallback.blue) << 16 |
                uint32_t(fallback.alpha) << 24);
    NSImage image;
    if (!NSImageFromABGR(image, 16, 16, swatch.GetData(), false, eNSImageColorspace_CalibratedRGB,
                         eNSImageNotFlipped))
        return fallback;
    // The image was just built from one bitmap, so the front representation is that bitmap, and
    // painting into it changes the image's own pixels.
    auto rep = std::dynamic_pointer_cast<NSBitmapImageRep>(image.Representations().front());
    if (!rep)
        return fallback;
    auto copy = rep->Copy();
    if (!copy)
        return fallback;
    QP::GraphicsContext::SaveGraphicsState();
    auto ctx = QP::GraphicsContext::WithBitmapImageRep(rep);
    if (ctx) {
        QP::GraphicsContext::SetCurrentContext(ctx);
        ctx->FillRect({0, 0, 16, 16}, colour, QP::CompositingOperation::SourceOver);
        ctx->Flush();
    }
    QP::GraphicsContext::RestoreGraphicsState();
    if (!ctx)
        return fallback;
    QP::GraphicsContext::SaveGraphicsState();
    auto copyCtx = QP::GraphicsContext::WithBitmapImageRep(copy);
    if (copyCtx) {
        QP::GraphicsContext::SetCurrentContext(copyCtx);
        // Shrinks the painted swatch to single-pixel tiles around the origin of the copy; Copy
        // replaces what was there instead of blending with it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                copyCtx->DrawRep(*rep, {double(dx), double(dy), 1, 1}, QP::CompositingOperation::Copy, 1.0);
        copyCtx->Flush();
    }
    QP::GraphicsContext::RestoreGraphicsState();
    if (!copyCtx)
        return fallback;
    uint8_t s[4];
    // Drawing coordinates start at the bottom left while sample rows count from the top, so the
    // origin's pixel is in row 15 of 16.
    copy->GetSamples8(0, 15, s);
    return RGBA{s[0], s[1], s[2], s[3]};
}

} // namespace QorSoftware::Graphics
