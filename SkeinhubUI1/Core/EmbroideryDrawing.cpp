/*
 * Draws embroidery designs either as plain stroked lines in a context or as a realistic rendered
 * picture, and makes standalone images of designs and satin thread swatches. The line drawing
 * walks the stitches once and batches segments into paths. The realistic ways choose a scale,
 * lower it to what a bitmap may hold, have the renderer fill a pixel buffer, check that buffer and
 * wrap it as an image. When no picture can be made, the direct drawing leaves the context without
 * one, the design image makers return a 1 x 1 image and the swatch makers return null.
 */
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4/Drawing/Cocoa/PlatformColour.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/SatinSwatch.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LegacyDesignConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QorPlatform::Graphics;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
namespace Qh4 = QorSoftware::Qh4;
namespace Drawing = QorSoftware::Qh4::Drawing;

namespace {

RectF ToRectF(const QorPlatform::Foundation::Rect& r) { return RectF{r.origin.x, r.origin.y, r.size.width, r.size.height}; }

// The renderer's picture of bounds at a scale: (side + 8) x scale, truncated.
double PictureSide(int64_t side, float scale)
{
    // For example, a side of 93 at scale 1.5 is 101 x 1.5 = 151.5, which counts as 151 pixels. A
    // negative or not-a-number product counts as 0.
    const float f = float(side + 8) * scale;
    return f >= 0 ? std::floor(double(f)) : 0;
}

double PicturePixels(const RectI& b, float scale)
{
    return PictureSide(int64_t(b.right) - b.left, scale) * PictureSide(int64_t(b.bottom) - b.top, scale);
}

// The buffer must hold exactly width x height pixels, because the image code reads it by those
// sizes alone. The product is taken in size_t so that two large 32-bit sides do not overflow.
bool ValidResult(const std::vector<uint32_t>& pixels, SizeI size)
{
    return !pixels.empty() && size.width > 0 && size.height > 0 &&
           pixels.size() == size_t(size.width) * size_t(size.height);
}

std::shared_ptr<Image> EmptyImage() { return std::make_shared<Image>(SizeF{1, 1}); }

// The parameters' bounds of the picture, as the renderer finds them.
RectI PictureBounds(const EmbroideryDrawing::Params& params, const Qh4::COneOrManyDesigns& designs)
{
    return params.boundsOverride ? *params.boundsOverride : params.CalculateBoundsRect3D(designs.AsMany());
}

} // namespace

// Spends a fixed pixel budget on the design's area: the budget per square unit, taken as a whole
// number, is the square of the scale. A quotient of 9 gives 3 pixels a unit. A design larger than
// the budget gives a quotient of 0 and is held at 1, so the result can still exceed what a bitmap
// may hold, and callers pass it through ScaleWithinPictureLimit.
float EmbroideryDrawing::RealisticScale(const RectI& bounds)
{
    // Sides are widened to 64 bits before subtracting, and empty or inverted bounds count as 1
    // unit, which keeps the division below from dividing by zero.
    const uint64_t w = uint64_t(std::max<int64_t>(1, int64_t(bounds.right) - bounds.left));
    const uint64_t h = uint64_t(std::max<int64_t>(1, int64_t(bounds.bottom) - bounds.top));
    const uint64_t budget = kRealisticPixelBudget / (w * h);
    return std::max(1.0f, std::sqrt(float(budget)));
}

float EmbroideryDrawing::ScaleWithinPictureLimit(const RectI& bounds, float scale)
{
    const double limit = double(BitmapImageRep::MaxPixels());
    // Written as a negated comparison so that a scale that is not a number also comes back
    // unchanged; callers test for that themselves.
    if (!(PicturePixels(bounds, scale) > limit))
        return scale;
    const double w = double(int64_t(bounds.right) - bounds.left + 8), h = double(int64_t(bounds.bottom) - bounds.top + 8);
    // Pixels grow with the square of the scale, hence the root. With a limit of 4,000,000 and
    // bounds of 992 x 992, the padded sides are 1000 and the scale becomes 2.
    float lowered = float(std::sqrt(limit / (w * h)));
    // Rounding to float may land just above the exact root, so the scale steps down one
    // representable value at a time until the truncated picture fits.
    while (lowered > 0 && PicturePixels(bounds, lowered) > limit)
        lowered = std::nextafter(lowered, 0.0f);
    QorPlatform::Foundation::Log("EmbroideryDrawing: a picture of %.0f x %.0f units at %g pixels a unit is over the "
                                 "limit of %.0f pixels; drawn at %g\n",
                                 w, h, double(scale), limit, double(lowered));
    return lowered;
}

void EmbroideryDrawing::DrawEmbSubDesignDirect(GraphicsContext& context, const Qh4::IEmbSubDesign* design, Rect clip,
                                               Params params, float opacity)
{
    if (params.is3D)
        DrawEmbSubDesignDirect3d(context, design, clip, std::move(params), opacity);
    else
        DrawEmbSubDesignDirect2d(context, design, clip, &params, opacity);
}

// Keeps a pen position and a few flags while visiting the stitches in sewing order. Consecutive
// segments of one colour and style collect in a path and are stroked together. A path has to be
// flushed before the colour or style changes, since stroking uses whatever colour is current at
// that moment.
void EmbroideryDrawing::DrawEmbSubDesignDirect2d(GraphicsContext& context, const Qh4::IEmbSubDesign* design, Rect clip,
                                                 const Params* params, float opacity)
{
    if (design == nullptr || params == nullptr || design->GetStitchCount() == 0)
        return;
    const float left = float(clip.origin.x), top = float(clip.origin.y);
    const float right = float(clip.origin.x + clip.size.width), bottom = float(clip.origin.y + clip.size.height);
    // A segment is rejected only when both ends lie beyond the same edge of the clip. One passing
    // diagonally outside a corner is still drawn, which costs a little but loses nothing visible.
    auto visible = [&](PointI a, PointI b) {
        const float ax = float(a.x), ay = float(a.y), bx = float(b.x), by = float(b.y);
        return !((ax < left && bx < left) || (ay < top && by < top) || (ax > right && bx > right) ||
                 (ay > bottom && by > bottom));
    };
    const auto& filter = params->stitchFilter;
    const auto& callback = params->drawOpCallback;
    auto accepts = [&](int index, int colour) { return !filter || filter(index, colour); };

    const double w = params->lineWidth;
    BezierPath solid, dashedStore;
    solid.SetLineWidth(w);
    // Null means that connecting moves are not shown. The code below tests this pointer instead of
    // the flag.
    BezierPath* dashed = nullptr;
    if (params->flags & Drawing::DashedDivivirors) {
        dashedStore.SetLineWidth(w);
        dashedStore.SetLineDash({5 * w, 5 * w}, 0);
        dashed = &dashedStore;
    }
    Color stroke{0, 0, 0, 1};
    // Elements appended and not yet stroked, over both paths.
    int64_t pending = 0;
    auto flush = [&](BezierPath* path) {
        if (path == nullptr || path->IsEmpty())
            return;
        context.StrokeLineSegments(*path, stroke);
        pending -= int64_t(path->ElementCount());
        path->RemoveAllPoints();
    };
    auto append = [](BezierPath* path, PointI from, PointI to) {
        path->MoveToPoint(PointD{double(from.x), double(from.y)});
        path->LineToPoint(PointD{double(to.x), double(to.y)});
    };

    PointI previous{0, 0};
    // Starts before the first thread, so the first colour change selects thread 0. The filter sees
    // -1 for stitches that come before any colour change.
    int colourIndex = -1;
    bool drawNext = true, jump = false, cutwork = false;
    const bool cutworkMoves = (params->flags & Drawing::HideCutworkMoves) != 0;
    const size_t colourCount = design->GetColourCount();
    design->VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned index, unsigned) {
        const int i = int(index);
        const PointI p = stitch.pt;
        switch (stitch.stitchType) {
        case Qh4::EmbStitchType::Stitch:
            if (drawNext && accepts(i, colourIndex) && visible(previous, p)) {
                // In a cutwork colour, a segment longer than the limit is treated as a move: it
                // goes to the dashed path, or is left out when there is none.
                if (cutwork && std::hypot(float(p.x) - float(previous.x), float(p.y) - float(previous.y)) > kCutworkMoveLength)
                    jump = true;
                BezierPath* target = jump ? dashed : &solid;
                // The other path is stroked first, so that solid and dashed segments are painted
                // in sewing order and only one of the two holds segments at a time.
                flush(jump ? &solid : dashed);
                if (target != nullptr) {
                    append(target, previous, p);
                    // With a callback, the segment is stroked at once, so it is already in the
                    // context when the callback runs for this stitch. Without one, segments gather
                    // until the threshold, which bounds the size of a path.
                    if (callback) {
                        context.StrokeLineSegments(*target, stroke);
                        target->RemoveAllPoints();
                    } else {
                        pending += 2;
                        if (pending >= int64_t(kFlushElements))
                            flush(target);
                    }
                }
            }
            previous = p;
            drawNext = true;
            jump = false;
            break;
        case Qh4::EmbStitchType::ColourChange: {
            // Everything gathered so far belongs to the old colour. The dashed link to the new
            // position is also stroked in the old colour, by the second pair of flushes, before
            // the new one is set.
            flush(&solid);
            flush(dashed);
            const int next = colourIndex + 1;
            // The link is tested against the colour being entered, and the first colour change
            // gets none because there is nothing to link from.
            if (dashed != nullptr && colourIndex >= 0 && accepts(i, next) && visible(previous, p))
                append(dashed, previous, p);
            flush(&solid);
            flush(dashed);
            // More colour changes than threads (a damaged design) draw on in black.
            const Qh4::CEmbThread thread = size_t(next) < colourCount ? design->GetColour(size_t(next)) : Qh4::CEmbThread();
            cutwork = cutworkMoves && Qh4::HasThreadCutworkNeedle(thread, nullptr);
            const uint32_t c = thread.colours.empty() ? 0 : thread.colours.front().rgb;
            // The low byte is red: 0x0000FF gives red 1, green 0 and blue 0. Opacity travels in
            // the stroke colour here, whereas the realistic drawing applies it to the finished
            // picture.
            stroke = Color{(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, double(opacity)};
            previous = p;
            drawNext = true;
            jump = false;
            colourIndex = next;
            break;
        }
        case Qh4::EmbStitchType::Stop:
            previous = p;
            drawNext = true;
            jump = false;
            break;
        case Qh4::EmbStitchType::Trim:
            previous = p;
            // With dashed moves shown, the next stitch is drawn as a dashed line from the trim
            // point. Without them it draws nothing and only moves the pen, so no line crosses the
            // gap.
            jump = drawNext = dashed != nullptr;
            break;
        default:
            break;
        }
        // Runs for stitches of every type that pass the filter, including those outside the clip.
        // At a colour change the index is already that of the new colour.
        if (callback && accepts(i, colourIndex)) {
            Drawing::EmbStitchDrawOpData data;
            data.stitch = &stitch;
            data.stitchIndex = i;
            callback(data);
        }
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    flush(&solid);
    flush(dashed);
}

void EmbroideryDrawing::DrawEmbSubDesignDirect3d(GraphicsContext& context, const Qh4::IEmbSubDesign* design, Rect clip,
                                                 Params params, float opacity)
{
    DrawEmbSubDesignDirect3d(context, design, clip, std::move(params), opacity,
                             QorPlatform::Foundation::Range{0, 0x1FFFFFFF});
}

void EmbroideryDrawing::DrawEmbSubDesignDirect3d(GraphicsContext& context, const Qh4::IEmbSubDesign* design, Rect clip,
                                                 Params params, float opacity, QorPlatform::Foundation::Range range)
{
    if (design == nullptr || design->GetStitchCount() == 0)
        return;
    // The clip does not shrink the picture: the design is rendered over its full bounds and the
    // clip only limits what reaches the context.
    const Qh4::COneOrManyDesigns designs(*design);
    const float scale =
        ScaleWithinPictureLimit(PictureBounds(params, designs), RealisticScale(Qh4::GetBoundsIncludingOtherDrawables(*design, 0)));
    if (!(scale > 0))
        return;
    const uint64_t first = range.location;
    // The end saturates instead of wrapping, so a range with a huge length means "to the last
    // stitch". The end itself is excluded: location 10 and length 5 admit stitches 10 to 14.
    const uint64_t end = range.length > UINT64_MAX - first ? UINT64_MAX : first + range.length;
    auto inRange = [first, end](int i) { return i >= 0 && uint64_t(i) >= first && uint64_t(i) < end; };
    if (params.stitchFilter) {
        // The caller's filter is moved into the new one and still has its say; a stitch must pass
        // both.
        params.stitchFilter = [old = std::move(params.stitchFilter), inRange](int i, int c) { return old(i, c) && inRange(i); };
    } else if (first > 0 || end < design->GetStitchCount()) {
        params.stitchFilter = [inRange](int i, int) { return inRange(i); };
    }
    // A range over every stitch filters nothing and is left out, so that the renderer
    // may draw in bands on several threads.
    context.SaveState();
    context.ClipToRect(ToRectF(clip));
    DrawRealisticPicture(context, *design, params, scale, opacity);
    context.RestoreState();
}

void EmbroideryDrawing::DrawRealisticPicture(GraphicsContext& context, const Qh4::IEmbSubDesign& design,
                                             const Params& params, float zoom, float opacity)
{
    if (design.GetStitchCount() == 0 || !(zoom > 0) || !std::isfinite(zoom))
        return;
    const Qh4::COneOrManyDesigns designs(design);
    // Lowering is repeated here for zooms that come straight from a caller. A scale that already
    // fits passes through unchanged.
    zoom = ScaleWithinPictureLimit(PictureBounds(params, designs), zoom);
    if (!(zoom > 0))
        return;
    std::vector<uint32_t> pixels;
    SizeI size;
    Qh4::BitmapFromDesignTransform transform;
    QorSoftware::Make3dBitmapFromDesigns(designs, params, zoom, pixels, size, 0, &transform);
    if (!ValidResult(pixels, size))
        return;
    // Rows from the top of the design, bottom up so that they show upright; in the drawing
    // target's layout, so that drawing it converts nothing.
    auto rep = QorPlatform::Graphics::BitmapImageRep::DrawingTargetFromPremultipliedRGBA(
        pixels.data(), size.width, size.height, true, QorPlatform::Graphics::ColorSpaceName::CalibratedRGB);
    if (!rep)
        return;
    Image image(QorPlatform::Graphics::SizeF{double(size.width), double(size.height)});
    image.AddRepresentation(std::move(rep));
    const auto& t = transform.bitmapToDesign;
    // The renderer's transform places the picture back in design units: 200 pixels at a scale of
    // 0.5 units a pixel cover 100 units, whatever zoom was finally used.
    context.DrawImage(image, RectF{t.offsetX, t.offsetY, size.width * double(t.scaleX), size.height * double(t.scaleY)},
                      CompositingOperation::SourceOver, opacity);
}

std::shared_ptr<Image> EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim scaleAndMax,
                                                                             const Qh4::COneOrManyDesigns* designs,
                                                                             const Params* params,
                                                                             Qh4::BitmapFromDesignTransform* transformOut)
{
    if (designs == nullptr || params == nullptr)
        return EmptyImage();
    float scale = scaleAndMax.scale;
    // The longer side is compared in design units, before any scaling. With a maximum of 256, a
    // design 1024 units long gets the scale 0.25 in place of the requested one, while one 200
    // units long keeps the requested scale.
    if (scaleAndMax.maxDimension) {
        const RectI b = Qh4::GetBoundsIncludingOtherDrawables(designs->AsMany(), 0x7FFFFFFF);
        const int64_t extent = std::max(int64_t(b.right) - b.left, int64_t(b.bottom) - b.top);
        if (extent > 0 && extent > *scaleAndMax.maxDimension)
            scale = float(*scaleAndMax.maxDimension) / float(extent);
    }
    if (!(scale > 0) || !std::isfinite(scale))
        return EmptyImage();
    scale = ScaleWithinPictureLimit(PictureBounds(*params, *designs), scale);
    std::vector<uint32_t> pixels;
    SizeI size;
    // The transform is handed on only here, so the earlier returns leave the caller's transform
    // untouched; it may be null.
    QorSoftware::Make3dBitmapFromDesigns(*designs, *params, scale, pixels, size, 0, transformOut);
    if (!ValidResult(pixels, size))
        return EmptyImage();
    auto image = std::make_shared<Image>();
    if (!QorSoftware::Graphics::NSImageFromABGR(*image, uint32_t(size.width), uint32_t(size.height), pixels.data(), true,
                                                QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return EmptyImage();
    return image;
}

std::shared_ptr<Image> EmbroideryDrawing::Make3DBitmapFromIDesign(const QorSoftware::IDesign* design, float scale)
{
    if (design == nullptr)
        return EmptyImage();
    Qh4::CEmbSubDesign converted;
    Qh4::Convert_IDesignToEmbSubDesign(*design, converted);
    const Params params = Params::Make3D(Drawing::CutOutFill(0xFF00, -1), -1, Drawing::NoFlags, {});
    const Qh4::COneOrManyDesigns designs(converted);
    return Make3DBitmapFromEmbDesignWithScale(Make3DBitmapScaleAndMaxDim{scale, {}}, &designs, &params, nullptr);
}

std::shared_ptr<Image> EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(int64_t width, uint32_t height,
                                                                         const Qh4::CEmbThread* thread,
                                                                         float widthPadding, float heightPadding)
{
    const uint32_t w = uint32_t(width);
    // The area is multiplied in 64 bits, so large sides cannot wrap round to a small product and
    // slip under the limit.
    if (thread == nullptr || w == 0 || height == 0 || uint64_t(w) * height > BitmapImageRep::MaxPixels())
        return nullptr;
    std::vector<uint32_t> pixels;
    QorSoftware::MakeSatinThreadBitmap(w, height, *thread, widthPadding, heightPadding, pixels,
                                       QorSoftware::EBitmapFormat::ABGR);
    if (pixels.size() != size_t(w) * height)
        return nullptr;
    return convertToNSImage(QorSoftware::dataToImageABGR(reinterpret_cast<const uint8_t*>(pixels.data()), int32_t(w),
                                                         int32_t(height)));
}

std::shared_ptr<Image> EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(uint32_t width, uint32_t height,
                                                                         const QorSoftware::ColourData* colourData,
                                                                         float widthPadding, float heightPadding)
{
    if (colourData == nullptr)
        return nullptr;
    const Qh4::CEmbThread thread = Qh4::ConvertColourDataToEmbThread(*colourData);
    return MakeSatinThreadBitmapWithWidth(int64_t(width), height, &thread, widthPadding, heightPadding);
}

std::shared_ptr<Image> convertToNSImage(std::shared_ptr<BitmapImageRep> image)
{
    if (!image)
        return nullptr;
    // One unit of image size per pixel. The sizes are read before the representation is moved into
    // the image.
    auto result = std::make_shared<Image>(SizeF{double(image->PixelsWide()), double(image->PixelsHigh())});
    result->AddRepresentation(std::move(image));
    return result;
}

// Works in place by exchanging the first and third byte of each pixel, so 11 22 33 44 becomes 33
// 22 11 44, and a second call restores the original. The buffer must hold width x height x 4 bytes
// with no padding between rows.
void ConvertBuffer_AARRGGBB_AABBGGRR(uint8_t* buffer, int32_t width, int32_t height)
{
    if (buffer == nullptr || width <= 0 || height <= 0)
        return;
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        std::swap(buffer[4 * i], buffer[4 * i + 2]);
}
