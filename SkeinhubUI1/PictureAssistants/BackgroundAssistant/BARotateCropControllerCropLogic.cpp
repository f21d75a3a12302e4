// The background rotate-crop page's picture pipeline: the limited copy of a new picture,
// its rotation, the crop or perspective result, and the crop tool's selections. The page
// has no picture model; it computes everything itself on the main thread.
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/PerspectiveTransform.h"
#include "Graphics/PlatformImageBridge.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/Picture/QorPerspectiveScaleTransformer.h"

#include <algorithm>

using namespace QorPlatform;
namespace Gfx = QorSoftware::Graphics;
using Bitmap = Gfx::CColourMap32bit;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Maths::RoundHalfAwayFromZeroSingle;

namespace {

// The rotation's background choice and the colour the copy is made opaque over.
constexpr Gfx::RotateBitmapBackgroundColour kRotateBackground = 0;
constexpr uint32_t kOpaqueOver = 0xFFFFFF;
// MakeOpaque's threshold that keeps fully transparent pixels as they are.
constexpr uint8_t kKeepFullyTransparent = 1;
// Colours up to this have no alpha: the background is transparent.
constexpr uint32_t kLargestTransparentColour = 0xFFFFFF;

// The size is checked as well as the data pointer, so a default-made bitmap and a crop of no area
// both count as having no pixels. The callers below use this to choose their fallback.
bool HasPixels(const Bitmap& b)
{
    const SizeI s = b.GetSize();
    return s.width >= 1 && s.height >= 1 && b.GetData();
}

// A new picture of the bitmap; null when it has no pixels or none can be made.
std::shared_ptr<Graphics::Image> PictureOf(const Bitmap& b)
{
    if (!HasPixels(b))
        return nullptr;
    auto image = std::make_shared<Graphics::Image>();
    if (!Gfx::NSImageFromCM32(*image, b, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    return image;
}

// A delayed job on the main run loop that runs only while its request is the newest. The
// job holds the page weakly: a page that is gone has nothing left to compute.
void RunIfNewest(BAAtomicCounter& counter, double delay, const std::weak_ptr<BARotateCropController>& weak,
                 void (*job)(BARotateCropController&))
{
    // Taking a ticket makes the tickets of earlier jobs stale. Five calls within the delay set
    // five timers, and the first four find their ticket outdated and do nothing.
    const uint32_t ticket = counter.next();
    auto* counterPtr = &counter;
    // The timer is given at least the platform's minimum interval, so a tiny delay still goes
    // through the run loop and does not run the job inside this call.
    Foundation::Timer::Scheduled(std::max(delay, Foundation::kMinimumTimerInterval), false,
                                 [weak, ticket, counterPtr, job](Foundation::Timer&) {
                                     // The counter lives in the page: only touched while it does.
                                     if (auto self = weak.lock())
                                         if (counterPtr->isCurrent(ticket))
                                             job(*self);
                                 });
}

} // namespace

// ---- the pictures ---------------------------------------------------------------

void BARotateCropImages::SetInput(std::shared_ptr<Image> image, CM32 bitmap)
{
    *this = {};
    // The reset above also drops the cached background colour, so GetBackgroundColor searches the
    // new picture and does not answer for the old one.
    inputImage = std::move(image);
    inputCm32 = std::move(bitmap);
}

// Replaces the rotated pair and keeps the input and its background colour, because a new angle
// does not change either of them.
void BARotateCropImages::SetRotated(std::shared_ptr<Image> image, CM32 bitmap)
{
    rotatedImage = std::move(image);
    rotatedCm32 = std::move(bitmap);
    // The result was cut from the previous rotation, so it is dropped here and stays null until a
    // new one is stored.
    modifiedImage = nullptr;
    modifiedCm32 = nullptr;
}

void BARotateCropImages::SetModifiedImages(std::shared_ptr<Image> image, CM32 bitmap)
{
    modifiedImage = std::move(image);
    modifiedCm32 = std::move(bitmap);
}

uint32_t BARotateCropImages::GetBackgroundColor()
{
    // Found on first use and kept until the next SetInput. It is taken from the input and not from
    // the rotated copy, so pixels added by a rotation do not influence it.
    if (!backgroundColor) {
        uint32_t colour = 0;
        // A failed search counts as 0 whatever it left in the variable. AutomaticCropRect treats 0
        // as a transparent background.
        if (!inputCm32 || !inputCm32->FindBackgroundColor(colour))
            colour = 0;
        backgroundColor = colour;
    }
    return *backgroundColor;
}

// ---- a new picture and its rotation ------------------------------------------------

void BARotateCropController::setNewImage(const std::shared_ptr<Image>& image, bool forceIt)
{
    // The picture given last is ignored, so showing the page again keeps the rotation and the
    // selection. The comparison goes through a weak pointer, which does not keep the picture
    // alive; null is let through and clears the page.
    if (!forceIt && image && m_lastImageIn_setNewImage.lock() == image)
        return;
    m_lastImageIn_setNewImage = image;
    // Before the nib has awoken the picture is only parked. It is already remembered as the last
    // one by then, so handing the parked picture in again takes forceIt, or the test above drops
    // it.
    if (!m_hasAwakeFromNibBeenCalled) {
        m_newImageForAwakeFromNib = image;
        return;
    }
    auto bitmap = std::make_shared<Bitmap>();
    // When the copy fails, the bitmap is replaced by a fresh empty one, so nothing half-filled
    // goes further.
    if (!image || !Gfx::NSImageToCM32LimitSize(*image, *bitmap, kPictureMinimumSide, kPictureMaximumSide))
        bitmap = std::make_shared<Bitmap>();
    // An empty copy has no picture: the rotation then gives the placeholder.
    auto input = PictureOf(*bitmap);
    m_images.SetInput(std::move(input), std::move(bitmap));
    // The order matters: the rotation needs the stored input, TakeRotatedPicture measures the
    // rotated bitmap and resets the tool, and the result is then cut with the tool's new
    // selection.
    setupRotateImageFromInputImage();
    TakeRotatedPicture();
    updateResultImageAfterDelay(kSelectionKindDelay);
}

// Leaves a rotated picture and bitmap in m_images on every path. An input without pixels, a failed
// rotation and a failed conversion all fall through to the placeholder at the end.
void BARotateCropController::setupRotateImageFromInputImage()
{
    if (m_images.inputImage && m_images.inputCm32 && HasPixels(*m_images.inputCm32)) {
        // Works on a clone, so the input stays as it came. Each rotation starts again from that
        // input, and losses from repeated turning do not add up.
        std::shared_ptr<Bitmap> rotated = m_images.inputCm32->Clone();
        Gfx::MakeOpaque(*rotated, kOpaqueOver, kKeepFullyTransparent);
        // The angle is held in tenths and its sign is turned for RotateBitmap2: 25 is passed as
        // -2.5. Zero skips the call and keeps the size and pixels unchanged.
        if (m_angleX10 != 0)
            rotated = Gfx::CImageEnhance::RotateBitmap2(*rotated, kRotateBackground, -float(m_angleX10) / 10.0f);
        if (rotated) {
            if (auto picture = PictureOf(*rotated)) {
                m_images.SetRotated(std::move(picture), std::move(rotated));
                return;
            }
        }
    }
    // A single pixel of value 0 stands in for the picture, so later steps have a size of 1 by 1 to
    // work with and need no case of their own.
    auto placeholder = std::make_shared<Bitmap>(1, 1);
    placeholder->Fill(0);
    auto picture = PictureOf(*placeholder);
    // Should even that conversion fail, an image of the same size is made directly, so
    // rotatedImage is not left null.
    if (!picture)
        picture = std::make_shared<Image>(Graphics::SizeF{1, 1});
    m_images.SetRotated(std::move(picture), std::move(placeholder));
}

// Must follow each change of the rotated pair. The earlier selection was in the coordinates of the
// old bitmap, so the crop goes back to the whole picture.
void BARotateCropController::TakeRotatedPicture()
{
    if (!m_images.rotatedImage || !m_images.rotatedCm32)
        return;
    const SizeI s = m_images.rotatedCm32->GetSize();
    // m_rectCrop holds edges, not a size: left, top, right, bottom. The last two equal the width
    // and height here only because the first two are 0.
    m_rectCrop = {0, 0, s.width, s.height};
    m_imageSize = Size{double(s.width), double(s.height)};
    if (m_cropPageToolLogic)
        m_cropPageToolLogic->setDataForNewSourceImage(m_images.rotatedImage);
}

// The angle is read when the job runs, not when it is asked for, so a quick series of changes
// gives one rotation by the last angle. The counter is separate from the preview's, so neither
// kind of request cancels the other.
void BARotateCropController::rotateImageAfterDelay()
{
    RunIfNewest(m_counterForRotate, kRotateDelay, std::static_pointer_cast<BARotateCropController>(shared_from_this()),
                [](BARotateCropController& self) {
                    if (!self.m_images.inputImage)
                        return;
                    self.setupRotateImageFromInputImage();
                    if (!self.m_images.rotatedImage || !self.m_images.rotatedCm32)
                        return;
                    self.TakeRotatedPicture();
                    self.updateResultImageAfterDelay(kSelectionKindDelay);
                });
}

// ---- the result -------------------------------------------------------------------

void BARotateCropController::updateResultImageAfterDelay(double delay)
{
    // An immediate request still moves the counter on. Otherwise a delayed job from the drag
    // before it would fire later and compute the result a second time.
    if (delay <= 0) {
        m_counterForPreview.next();
        ComputeResult();
        return;
    }
    RunIfNewest(m_counterForPreview, delay, std::static_pointer_cast<BARotateCropController>(shared_from_this()),
                [](BARotateCropController& self) { self.ComputeResult(); });
}

void BARotateCropController::ComputeResult()
{
    // This local owner keeps the bitmap alive until the end, even if m_images is given another one
    // meanwhile.
    const auto rotated = m_images.rotatedCm32;
    if (!rotated)
        return;
    // The perspective path gets a premultiplied copy, made once per rotated bitmap and reused
    // while the corners are dragged. The weak pointer records which bitmap the copy belongs to; a
    // bitmap that is already premultiplied needs none.
    if (!m_rectangularSelection && !rotated->premultiplied && m_premultipliedRotatedOf.lock() != rotated) {
        auto copy = rotated->Clone();
        copy->ConvertToPremultipliedAlpha();
        m_premultipliedRotated = std::move(copy);
        m_premultipliedRotatedOf = rotated;
    }
    // A copy left from an earlier rotation does not match and gives null, and MakeResultBitmap
    // then reads the rotated bitmap itself.
    const Bitmap* premultiplied = m_premultipliedRotatedOf.lock() == rotated ? m_premultipliedRotated.get() : nullptr;
    const auto& tool = m_cropPageToolLogic;
    std::shared_ptr<Bitmap> result =
        MakeResultBitmap(*rotated, m_rectangularSelection, tool ? tool->cropRect() : Rect{},
                         tool ? tool->perspectivePoints() : CropPerspectivePoints{}, m_perspectiveScale, premultiplied);
    if (!result)
        return;
    // A crop of no area gives no picture and so no result.
    auto picture = PictureOf(*result);
    if (!picture)
        return;
    ++m_resultCount;
    setResultImage(std::move(picture), std::move(result));
}

// Takes the picture and the selection as parameters. A rectangle is cropped and then scaled; four
// corners are straightened to a rectangle with the scale worked into the target size. A step that
// fails falls back to the unscaled crop or to a clone of the rotated picture.
std::unique_ptr<Bitmap> BARotateCropController::MakeResultBitmap(const Bitmap& rotated, bool rectangular, Rect cropRect,
                                                                 const CropPerspectivePoints& corners,
                                                                 int32_t perspectiveScale, const Bitmap* premultipliedRotated)
{
    const SizeI size = rotated.GetSize();
    // Without factors there is no scaling: the rectangular path returns the crop as it is, and the
    // perspective path multiplies by 1.
    const auto factors = QorPerspectiveScaleTransformer::forwardTransformAsImageScale(float(perspectiveScale));
    if (rectangular) {
        const Rect& r = cropRect;
        // The edges are rounded, not the width. With x 10.4 and width 20.3 the edges are 10 and
        // 31, so the crop is 21 pixels wide, where rounding the width alone would give 20.
        auto cropped = rotated.CropBitmap({RoundHalfAwayFromZero(r.origin.x), RoundHalfAwayFromZero(r.origin.y),
                                           RoundHalfAwayFromZero(r.origin.x + r.size.width),
                                           RoundHalfAwayFromZero(r.origin.y + r.size.height)});
        if (!cropped || !factors || !HasPixels(*cropped))
            return cropped;
        const SizeI c = cropped->GetSize();
        // A crop of 200 by 100 with factors 1.5 and 1 becomes 300 by 100.
        const SizeI target{RoundHalfAwayFromZeroSingle(float(c.width) * factors->first),
                           RoundHalfAwayFromZeroSingle(float(c.height) * factors->second)};
        auto resampled = Gfx::CImageEnhance::ResampleBitmap(cropped.get(), target, false, true);
        return resampled && HasPixels(*resampled) ? std::move(resampled) : std::move(cropped);
    }
    Gfx::PerspectiveCorners quad;
    // Corners are edge positions, so the full width and height are allowed. In a picture 100 wide,
    // x of 103.2 becomes 100 and -4 becomes 0. This comes before the convexity test because
    // clamping can itself push corners onto one line.
    for (size_t i = 0; i < quad.size(); ++i)
        quad[i] = PointI{std::clamp(RoundHalfAwayFromZero(corners[i].x), 0, size.width),
                         std::clamp(RoundHalfAwayFromZero(corners[i].y), 0, size.height)};
    const auto [fw, fh] = factors.value_or(std::pair<float, float>{1, 1});
    // Corners on a line or crossing map onto no rectangle, and their size estimate means
    // nothing: the rotated picture stands.
    if (!HasPixels(rotated) || !Gfx::IsConvexQuadrilateral(quad))
        return rotated.Clone();
    // The second argument is the picture's centre, kept in halves: 640 by 481 gives 320 and 240.5.
    const SizeI estimate =
        Gfx::EstimateDestImageSize(quad, QorSoftware::CommonTypes::PointF{float(size.width) / 2, float(size.height) / 2});
    const SizeI target{RoundHalfAwayFromZeroSingle(float(estimate.width) * fw),
                       RoundHalfAwayFromZeroSingle(float(estimate.height) * fh)};
    // The corners are pixel positions in the rotated bitmap, so the premultiplied copy may replace
    // it only when both have the same size.
    const bool samePixels = premultipliedRotated && premultipliedRotated->premultiplied &&
                            premultipliedRotated->GetSize() == size;
    auto straightened = Gfx::StraightenBilinear(samePixels ? *premultipliedRotated : rotated, quad, target,
                                                kMaximumPerspectiveSide);
    return straightened && HasPixels(*straightened) ? std::move(straightened) : rotated.Clone();
}

// ---- the crop tool ---------------------------------------------------------------

bool BARotateCropController::cropToFixedOrientation() { return false; }
std::pair<float, float> BARotateCropController::cropRatioWH() { return {1, 1}; }

// Uses the drag delay, so a fast series of moves computes just the last one. The updates further
// down that carry a finished rectangle compute at once.
void BARotateCropController::updateCrop() { updateResultImageAfterDelay(kDragDelay); }

void BARotateCropController::updatePerspective() { updateResultImageAfterDelay(kDragDelay); }

void BARotateCropController::cropRectIsUpdated(Rect rect)
{
    // Rounds to whole pixels and keeps the edges inside the picture. In one of 800 by 600, a
    // rectangle at (-5, 20) sized 900 by 100 is stored as 0, 20, 800, 120. ComputeResult reads the
    // tool's own rectangle, not this one.
    m_rectCrop = {std::max(0, RoundHalfAwayFromZero(rect.origin.x)), std::max(0, RoundHalfAwayFromZero(rect.origin.y)),
                  std::min(RoundHalfAwayFromZero(rect.origin.x + rect.size.width), RoundHalfAwayFromZero(m_imageSize.width)),
                  std::min(RoundHalfAwayFromZero(rect.origin.y + rect.size.height),
                           RoundHalfAwayFromZero(m_imageSize.height))};
    updateResultImageAfterDelay(0);
}

// The rectangle is ignored because ComputeResult asks the tool for the corners itself.
void BARotateCropController::perspectiveRectIsUpdated(Rect) { updateResultImageAfterDelay(0); }

void BARotateCropController::clickSelectAll(const std::shared_ptr<Object>&)
{
    performSelectAll(m_rectangularSelection ? kScopeRectangle : kScopeCorners);
}

void BARotateCropController::clickAutomatic(const std::shared_ptr<Object>&)
{
    performSelectAutomatic(m_rectangularSelection ? kScopeRectangle : kScopeCorners);
}

void BARotateCropController::performSelectAll(int scope)
{
    if (!m_cropPageToolLogic)
        return;
    m_cropPageToolLogic->setCropModeAll();
    m_cropPageToolLogic->selectAllOrAuto_setCropRect(Foundation::MakeRect(0, 0, m_imageSize.width, m_imageSize.height),
                                                     scope);
}

// The colour's top byte decides. 0xFFFFFFFF is above the limit, so borders of that colour are
// cropped; 0x00FFFFFF is not, so the transparent border is cropped instead.
RectI BARotateCropController::AutomaticCropRect(const Bitmap& rotated, uint32_t backgroundColor)
{
    return backgroundColor > kLargestTransparentColour ? rotated.MakeAutoCropping(backgroundColor, nullptr)
                                                       : rotated.MakeAutoCroppingForTransparent(nullptr);
}

void BARotateCropController::performSelectAutomatic(int scope)
{
    const auto rotated = m_images.rotatedCm32;
    if (!rotated || !m_cropPageToolLogic)
        return;
    // The colour comes from the unrotated input, while the area is searched for in the rotated
    // bitmap.
    const uint32_t background = m_images.GetBackgroundColor();
    m_cropPageToolLogic->setCropModeAutomatic();
    const RectI r = AutomaticCropRect(*rotated, background);
    // The found area is given as edges and the tool wants a size: left 10 and right 110 make a
    // width of 100.
    m_cropPageToolLogic->selectAllOrAuto_setCropRect(
        Foundation::MakeRect(r.left, r.top, r.right - r.left, r.bottom - r.top), scope);
}
