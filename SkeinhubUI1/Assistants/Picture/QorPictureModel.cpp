/*
 * Keeps an original picture as two size-limited bitmaps, plain and auto-levelled, and derives
 * everything else from the one in use. Changes to the original, the angle or the levelling only
 * take a new request number and schedule a rotation; a read of the rotated picture carries out an
 * outstanding one at once. The cut-outs start from that rotated picture and share one cached
 * bitmap of it, so they must be asked for after the settings they depend on. Conversions that fail
 * give null inside, and the cut-outs then fall back to a copy of the rotated picture where there
 * is one.
 */
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include "SkeinhubUI1/Assistants/Picture/QorPerspectiveScaleTransformer.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

#include "Graphics/BitmapFilters/Effects.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/PerspectiveTransform.h"
#include "Graphics/PlatformImageBridge.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace Foundation = QorPlatform::Foundation;
namespace Gfx = QorSoftware::Graphics;
using Foundation::Value;
using QorSoftware::nullopt;
using QorSoftware::optional;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;

namespace {

using Bitmap = Gfx::CColourMap32bit;
using NSImage = QorPlatform::Graphics::Image;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int32_t kFullTurnX10 = 3600;
// Rotation angles within this many degrees of a whole turn count as none.
constexpr float kNoRotationTolerance = 0.05f;
// MakeOpaque's threshold that keeps fully transparent pixels as they are.
constexpr uint8_t kKeepFullyTransparent = 1;
// CreateBitmapWithPixelsFullyOpaqueOrFullyTransparent's threshold for behaviour 2.
constexpr uint8_t kTwoLevelThreshold = 127;
// A perspective result whose side exceeds this (twice the largest stretch of the
// longest diagonal of a limited picture) comes from corners that nearly meet.
constexpr int32_t kMaximumPerspectiveSide = 4 * kQorPictureModelMaximumSide;

// A null bitmap, one without data and one with a side below 1 all count as no picture, so the
// callers need just this one test after a conversion, crop or resampling.
bool HasPixels(const Bitmap* b)
{
    if (!b || !b->GetData())
        return false;
    const SizeI s = b->GetSize();
    return s.width >= 1 && s.height >= 1;
}

// The picture within the model's size limits; null when it cannot be converted.
std::unique_ptr<Bitmap> LimitedBitmap(const NSImage& image)
{
    auto b = std::make_unique<Bitmap>();
    if (!Gfx::NSImageToCM32LimitSize(image, *b, kQorPictureModelMinimumSide, kQorPictureModelMaximumSide) ||
        !HasPixels(b.get()))
        return nullptr;
    return b;
}

// A new picture of the bitmap; null when it has no pixels or none can be made.
std::shared_ptr<NSImage> PictureOf(const Bitmap* b)
{
    if (!HasPixels(b))
        return nullptr;
    auto image = std::make_shared<NSImage>();
    if (!Gfx::NSImageFromCM32(*image, *b, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    return image;
}

std::shared_ptr<NSImage> CopyOf(const std::shared_ptr<NSImage>& image)
{
    // A separate Image object, so the fallback of a cut-out never hands out m_rotatedImage itself.
    return image ? std::make_shared<NSImage>(*image) : nullptr;
}

// The largest rectangle of the proportion centred in the bitmap, cut out as a new
// picture; the whole bitmap when there is no proportion or the cut gives nothing.
std::shared_ptr<NSImage> FinishWithProportion(const Bitmap& x, optional<EQorPictureModelFixedProportion> p)
{
    if (p && (*p == eQorPictureModelFixedProportion_1x1 || *p == eQorPictureModelFixedProportion_7x5 ||
              *p == eQorPictureModelFixedProportion_5x7)) {
        // Indexed by the enum's own values 0, 1 and 2, which the test above guarantees; a new
        // proportion needs an entry here and a term there. A 1200 by 1000 bitmap cut to 1x1 keeps
        // 1000 by 1000, with 100 columns lost on each side.
        static constexpr RectI kShapes[3] = {{0, 0, 1, 1}, {0, 0, 7, 5}, {0, 0, 5, 7}};
        const SizeI s = x.GetSize();
        const RectI cut = QorSoftware::Maths::FitRectInsideRect(kShapes[*p], RectI{0, 0, s.width, s.height});
        auto c = x.CropBitmap(cut);
        if (auto picture = PictureOf(c.get()))
            return picture;
    }
    return PictureOf(&x);
}

} // namespace

void QorPictureModel::Describe(Foundation::ClassBuilder<QorPictureModel>& c)
{
    auto imageValue = [](const std::shared_ptr<NSImage>& image) {
        return image ? Value(Foundation::Make<QorPlatform::AppKit::ImageValue>(image)) : Value();
    };
    c.Property("autolevels", &QorPictureModel::autolevels, &QorPictureModel::setAutolevels)
        .Property("hideAutolevels", &QorPictureModel::hideAutolevels, &QorPictureModel::setHideAutolevels)
        .Property("rectangularSelection", &QorPictureModel::rectangularSelection,
                  &QorPictureModel::setRectangularSelection)
        .Property("forceBackgroundColorToWhiteIfTransparent",
                  &QorPictureModel::forceBackgroundColorToWhiteIfTransparent,
                  &QorPictureModel::setForceBackgroundColorToWhiteIfTransparent)
        .Property("angleX10", [](const QorPictureModel& m) { return int64_t(m.angleX10()); },
                  [](QorPictureModel& m, int64_t a) { m.setAngleX10(a); })
        .Property("perspectiveScale", &QorPictureModel::perspectiveScale, &QorPictureModel::setPerspectiveScale)
        .Property("transparencyBehaviourInRotateCopy", &QorPictureModel::transparencyBehaviourInRotateCopy,
                  &QorPictureModel::setTransparencyBehaviourInRotateCopy)
        .Property("defaultPath", [](const QorPictureModel& m) { return m.defaultPath(); },
                  [](QorPictureModel& m, std::string p) { m.setDefaultPath(std::move(p)); })
        .Property("cropRect", &QorPictureModel::cropRect, &QorPictureModel::setCropRect)
        .Property("backgroundColor", [](const QorPictureModel& m) { return int64_t(m.backgroundColor().abgr_u32le); })
        .Property("originalImage", [imageValue](const QorPictureModel& m) {
            // The getter is not const because it takes the lock, hence the cast.
            return imageValue(const_cast<QorPictureModel&>(m).originalImage());
        })
        .Property("rotatedImage", [imageValue](const QorPictureModel& m) {
            // Reading this property by key can carry out a whole rotation, since the getter brings
            // an outdated picture up to date first.
            return imageValue(const_cast<QorPictureModel&>(m).rotatedImage());
        })
        .Method("rotateImageAfterDelayImpl:", [](QorPictureModel& m, const Value& n) {
            // rotateImageAfterDelay performs this entry by its name, so the string here and the
            // selector there have to stay the same. The number arrives as a 64-bit value and goes
            // back to the 32 bits of the counter.
            m.rotateImageAfterDelayImpl(uint32_t(n.AsInteger()));
        });
}

QorPictureModel::QorPictureModel() = default;
QorPictureModel::~QorPictureModel() = default;

void QorPictureModel::TellDelegate(const char* selector)
{
    // The delegate is held weakly; locking it here keeps it alive until the notice has returned.
    performSelectorIfRespond(m_delegate.lock(), Foundation::Sel(selector));
}

// The original

std::shared_ptr<NSImage> QorPictureModel::originalImage()
{
    std::lock_guard guard(m_lock);
    // With levelling on, an original that could not be converted gives an empty picture rather
    // than nil, so a non-nil result does not prove that there are pixels.
    return m_autolevels ? m_originalImageWithAutolevels : m_originalImage;
}

void QorPictureModel::reloadOriginalBitmap()
{
    // Both bitmaps go first, so that a nil original or a failed conversion leaves no pixels of the
    // previous picture behind for the next rotation.
    m_pOriginalBitmap.reset();
    m_pOriginalBitmapWithAutolevels.reset();
    if (!m_originalImage)
        return;
    m_pOriginalBitmap = std::make_unique<Bitmap>();
    if (!Gfx::NSImageToCM32LimitSize(*m_originalImage, *m_pOriginalBitmap, kQorPictureModelMinimumSide,
                                     kQorPictureModelMaximumSide) ||
        !HasPixels(m_pOriginalBitmap.get())) {
        // The levelled bitmap stays null on this path, which is how setOriginalImage tells that
        // the conversion failed.
        m_pOriginalBitmap->InitImpl();
        return;
    }
    m_pOriginalBitmapWithAutolevels = Gfx::ApplyAutoLevel(*m_pOriginalBitmap, nullopt);
    // Without a levelled result the plain pixels stand in, so after a successful conversion both
    // bitmaps exist and switching the levelling always finds a source.
    if (!m_pOriginalBitmapWithAutolevels)
        m_pOriginalBitmapWithAutolevels = m_pOriginalBitmap->Clone();
    // Each version gets its own background colour because levelling can shift the colours. White
    // is used where no background is found, whatever the search has written to the variable.
    uint32_t colour = kOpaqueWhite;
    m_OriginalBgColor.abgr_u32le = m_pOriginalBitmap->FindBackgroundColor(colour) ? colour : kOpaqueWhite;
    colour = kOpaqueWhite;
    m_OriginalBgColorWithAutolevels.abgr_u32le =
        m_pOriginalBitmapWithAutolevels->FindBackgroundColor(colour) ? colour : kOpaqueWhite;
}

void QorPictureModel::setOriginalImage(std::shared_ptr<NSImage> image)
{
    {
        std::lock_guard guard(m_lock);
        {
            Foundation::KeyValueChange change(*this, "originalImage");
            m_originalImage = std::move(image);
            reloadOriginalBitmap();
            m_originalImageWithAutolevels = nullptr;
            if (m_originalImage) {
                // An empty picture when the original could not be converted.
                m_originalImageWithAutolevels = std::make_shared<NSImage>();
                if (m_pOriginalBitmapWithAutolevels) {
                    auto levelled = PictureOf(m_pOriginalBitmapWithAutolevels.get());
                    // If no picture can be made of the levelled bitmap, the original itself is
                    // shown in its place.
                    m_originalImageWithAutolevels = levelled ? levelled : m_originalImage;
                }
            }
        }
    }
    // The angle goes first: its setter requests a rotation even when the angle was 0 already, and
    // this is what gets the new original rotated. setCropRect then tells the delegate, and a
    // delegate that reads rotatedImage in that notice finds the request outstanding and gets the
    // new picture, not the previous one.
    setAngleX10(0);
    setPerspectiveScale(100);
    setCropRect({});
    // Told without the lock: the delegate reads the model back under its own lock, and
    // its own setters call in here.
    TellDelegate("originalImageHasChanged");
}

void QorPictureModel::setAutolevels(bool on)
{
    std::lock_guard guard(m_lock);
    // The change is announced for "originalImage" as well, because its getter picks the plain or
    // the levelled picture by this flag.
    Foundation::KeyValueChange change(*this, "originalImage");
    Foundation::SetObserved(*this, "autolevels", m_autolevels, on);
    reloadOriginalBitmap();
    // The flag decides both the source bitmap and the background colour of the rotation, so the
    // rotated picture is out of date now. Angle and crop rectangle stay as they are.
    rotateImageAfterDelay();
}

void QorPictureModel::setHideAutolevels(bool hide) { Foundation::SetObserved(*this, "hideAutolevels", m_hideAutolevels, hide); }
void QorPictureModel::setDefaultPath(std::string path)
{
    Foundation::SetObserved(*this, "defaultPath", m_defaultPath, std::move(path));
}

// The rotate-and-crop side

void QorPictureModel::setAngleX10(int64_t angle)
{
    std::lock_guard guard(m_lock);
    // A true modulo, so that every value (a turn or more below 0 too) lands in 0 ... 3599.
    const int64_t normalised = ((angle % kFullTurnX10) + kFullTurnX10) % kFullTurnX10;
    Foundation::SetObserved(*this, "angleX10", m_angleX10, int32_t(normalised));
    // Requested even when the normalised angle equals the old one; setOriginalImage relies on
    // that.
    rotateImageAfterDelay();
}

void QorPictureModel::setCropRect(Foundation::Rect rect)
{
    {
        std::lock_guard guard(m_lock);
        Foundation::SetObserved(*this, "cropRect", m_cropRect, rect);
    }
    // The rotated picture itself is unchanged here; the notice lets the delegate renew what it
    // shows of the cut-out. It is sent after the lock is released.
    TellDelegate("rotatedImageHasChanged");
}

void QorPictureModel::setPerspectiveInfo(const QorRotateCropPerspectiveInformation& info)
{
    m_perspectiveInfo = info;
    TellDelegate("rotatedImageHasChanged");
}

void QorPictureModel::setBackgroundColor(QorPictureModelABGR colour) { m_backgroundColor = colour; }
void QorPictureModel::setRectangularSelection(bool on)
{
    Foundation::SetObserved(*this, "rectangularSelection", m_rectangularSelection, on);
}
void QorPictureModel::setOptFixedProportion(optional<EQorPictureModelFixedProportion> proportion)
{
    m_optFixedProportion = proportion;
}
void QorPictureModel::setForceBackgroundColorToWhiteIfTransparent(bool on)
{
    // Setting this requests no rotation; the value counts from the next one on, when
    // rotateImageImpl reads backgroundColor.
    Foundation::SetObserved(*this, "forceBackgroundColorToWhiteIfTransparent",
                            m_forceBackgroundColorToWhiteIfTransparent, on);
}
void QorPictureModel::setPerspectiveScale(int32_t percent)
{
    // Stored and announced only: the cut-outs take their stretch from widthHeightScale in the
    // perspective information. The value is not limited to a range here.
    Foundation::SetObserved(*this, "perspectiveScale", m_perspectiveScale, percent);
}
void QorPictureModel::setTransparencyBehaviourInRotateCopy(uint32_t behaviour)
{
    Foundation::SetObserved(*this, "transparencyBehaviourInRotateCopy", m_transparencyBehaviourInRotateCopy,
                            behaviour);
}
void QorPictureModel::setDelegate(const std::shared_ptr<Foundation::Object>& delegate) { m_delegate = delegate; }

QorPictureModelABGR QorPictureModel::backgroundColorWithAutoLevelAdjustment() const
{
    return m_autolevels ? m_OriginalBgColorWithAutolevels : m_OriginalBgColor;
}

QorPictureModelABGR QorPictureModel::backgroundColor() const
{
    const QorPictureModelABGR c = backgroundColorWithAutoLevelAdjustment();
    // An opaque colour is never replaced; only one with an alpha below 0xFF turns white, and only
    // when the option is on.
    if (!c.IsFullyOpaque() && m_forceBackgroundColorToWhiteIfTransparent)
        return QorPictureModelABGR{kOpaqueWhite};
    return c;
}

void QorPictureModel::SetNilValueForKey(const std::string& key)
{
    if (key != "angleX10")
        return;
    // The block holds the model, so it is still there when the main queue gets to it.
    auto self = std::static_pointer_cast<QorPictureModel>(shared_from_this());
    Foundation::DispatchAsyncMain([self] { self->setAngleX10(0); });
}

// The delayed rotation

void QorPictureModel::rotateImageAfterDelay()
{
    // Each request gets the next number and none is cancelled. Three changes in quick succession
    // give, say, 5, 6 and 7; when the performs for 5 and 6 arrive the counter stands at 7 and they
    // return, so one rotation serves all three.
    const uint32_t n = m_rotateImageCounter.c.fetch_add(1) + 1;
    // The perform holds the model until it has run.
    Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("rotateImageAfterDelayImpl:"),
                                  Value(int64_t(n)), kQorPictureModelRotateDelay, Foundation::kCommonModes);
}

void QorPictureModel::rotateImageAfterDelayImpl(uint32_t request)
{
    // Anything but the newest request is dropped. The flag stops a second rotation from starting
    // inside the first, where the delegate or an observer may read the model back.
    if (m_rotateImageCounter.c.load() != request || m_inRotation)
        return;
    m_inRotation = true;
    {
        Foundation::KeyValueChange change(*this, "rotatedImage");
        rotateImageImpl(request);
    }
    m_inRotation = false;
}

std::shared_ptr<NSImage> QorPictureModel::rotatedImage()
{
    // Taking a fresh number makes the perform still waiting outdated, so the same rotation is not
    // done again when its delay has passed. During a rotation the numbers differ too, and the flag
    // alone keeps this from recursing.
    if (!m_inRotation && m_rotateImageCounter.c.load() != m_rotateImageActual.c.load())
        rotateImageAfterDelayImpl(m_rotateImageCounter.c.fetch_add(1) + 1);
    return m_rotatedImage;
}

void QorPictureModel::rotateImageImpl(uint32_t request)
{
    const uint32_t bg = backgroundColor().abgr_u32le;
    const Bitmap* source = m_autolevels ? m_pOriginalBitmapWithAutolevels.get() : m_pOriginalBitmap.get();
    if (!HasPixels(source)) {
        // No picture to rotate: a rotation of an earlier original must not stand in for it.
        const bool had = m_rotatedImage != nullptr;
        m_rotatedImage = nullptr;
        // Marked as done although there is no picture, otherwise each read of rotatedImage would
        // start again.
        m_rotateImageActual.c.store(request);
        if (had)
            TellDelegate("rotatedImageHasChanged");
        return;
    }
    // Worked in double, then kept as a float.
    const float angle = float(double(m_angleX10) * -0.1 + 360.0);
    const bool bgOpaque = (bg >> 24) == 0xFF;
    std::unique_ptr<Bitmap> result;
    // The stored angle gives 360 for 0, 270 for 900 and about 0.1 for 3599. One step is 0.1
    // degrees, twice the tolerance, so of the values 0 ... 3599 only 0 takes this branch.
    if (std::fabs(angle) < kNoRotationTolerance || std::fabs(angle - 360.0f) < kNoRotationTolerance ||
        std::fabs(angle + 360.0f) < kNoRotationTolerance) {
        // A copy, because MakeOpaque works in place and the source has to serve later rotations.
        result = source->Clone();
        // The alpha byte is cleared: 0xFF102030 becomes 0x00102030. A background that is not fully
        // opaque is replaced by white.
        const uint32_t c = bgOpaque ? (bg & 0x00FFFFFFu) : 0x00FFFFFFu;
        switch (m_transparencyBehaviourInRotateCopy) {
        case 0:
            Gfx::MakeOpaque(*result, c, nullopt);
            break;
        case 1:
            Gfx::MakeOpaque(*result, c, kKeepFullyTransparent);
            break;
        case 2:
            // Behaviour 2 keeps transparency, in two levels, only when the background is fully
            // transparent; otherwise it flattens like behaviour 0. If the two-level bitmap cannot
            // be made, the plain copy stands.
            if ((bg >> 24) == 0) {
                if (auto twoLevel = Gfx::CreateBitmapWithPixelsFullyOpaqueOrFullyTransparent(*result, kTwoLevelThreshold))
                    result = std::move(twoLevel);
            } else {
                Gfx::MakeOpaque(*result, c, nullopt);
            }
            break;
        default:
            break;
        }
    } else if (bgOpaque) {
        // The fill word of this rotation is the colour without its alpha; it fills opaque.
        result = Gfx::CImageEnhance::RotateBitmapWithPreFlatten(*source, bg & 0x00FFFFFFu, bg & 0x00FFFFFFu, angle);
    } else {
        // Partly transparent pixels are flattened on white before the turn while fully transparent
        // ones stay, and the corners that open up are filled with the background, its alpha
        // included.
        auto flat = source->Clone();
        Gfx::MakeOpaque(*flat, 0x00FFFFFFu, kKeepFullyTransparent);
        result = Gfx::CImageEnhance::RotateBitmap2(*flat, bg, angle);
    }
    if (auto picture = PictureOf(result.get())) {
        m_rotatedImage = std::move(picture);
        m_rotateImageActual.c.store(request);
        TellDelegate("rotatedImageHasChanged");
        return;
    }
    // A failed rotation keeps the previous picture and sends no notice, but counts as done so that
    // reads do not repeat it.
    m_rotateImageActual.c.store(request);
}

// The cut-outs

const QorPictureModel::Bitmap* QorPictureModel::LimitedRotatedBitmap(const std::shared_ptr<NSImage>& rotated)
{
    // The picture is held, so a new one never takes its address while this is kept.
    if (rotated != m_limitedFrom) {
        m_limitedFrom = rotated;
        // A failed conversion is remembered as well: the same picture gives null again without
        // another attempt.
        m_limitedRotated = rotated ? LimitedBitmap(*rotated) : nullptr;
        // Derived from the bitmap just replaced, so it must go with it; _perspectiveImage makes it
        // anew when needed.
        m_limitedRotatedPremultiplied.reset();
    }
    return m_limitedRotated.get();
}

std::shared_ptr<NSImage>
QorPictureModel::makeCroppedImageWithWidthHeightScale(optional<float> widthHeightScale,
                                                      optional<EQorPictureModelFixedProportion> fixedProportion)
{
    const std::shared_ptr<NSImage> r = rotatedImage();
    if (!r)
        return nullptr;
    const Bitmap* b = LimitedRotatedBitmap(r);
    if (!b)
        return CopyOf(r);
    const QorPlatform::Graphics::SizeF rs = r->Size();
    // Fractions rather than pixels, because the limited bitmap may differ in size from the picture
    // the rectangle refers to. The rectangle counts from the bottom and the fractions from the
    // top: in a 400 by 300 picture, origin (100, 60) and size 200 by 90 give left 0.25, top 1 -
    // 150 / 300 = 0.5, right 0.75 and bottom 0.8.
    Gfx::BitmapRatioRect fractions;
    fractions.left = float(m_cropRect.origin.x / rs.width);
    fractions.top = float(1.0 - (m_cropRect.origin.y + m_cropRect.size.height) / rs.height);
    fractions.right = float(m_cropRect.size.width / rs.width) + fractions.left;
    fractions.bottom = float(m_cropRect.size.height / rs.height) + fractions.top;
    std::unique_ptr<Bitmap> c = Gfx::CImageEnhance::CropBitmap(b, fractions);
    // An empty crop rectangle (the zero one after a new original) takes all of B.
    const Bitmap* x = HasPixels(c.get()) ? c.get() : b;
    std::unique_ptr<Bitmap> resampled;
    if (widthHeightScale) {
        // The sign picks the side and the amount adds to it, so nothing ever shrinks: 0.5 turns a
        // width of 800 into 1200, -0.5 a height of 600 into 900.
        const float s = std::clamp(*widthHeightScale, -1.0f, 1.0f);
        SizeI size = x->GetSize();
        if (s < 0)
            size.height = QorSoftware::Maths::RoundHalfAwayFromZero(double(size.height) * (1.0 - double(s)));
        else if (s > 0)
            size.width = QorSoftware::Maths::RoundHalfAwayFromZero(double(size.width) * (1.0 + double(s)));
        if (size != x->GetSize()) {
            resampled = Gfx::CImageEnhance::ResampleBitmap(x, size, false, true);
            // x moves on only if the resampling gave pixels; otherwise the unstretched cut goes
            // on. resampled is declared outside the block because x may point into it until the
            // end.
            if (HasPixels(resampled.get()))
                x = resampled.get();
        }
    }
    if (auto picture = FinishWithProportion(*x, fixedProportion))
        return picture;
    return CopyOf(r);
}

std::shared_ptr<NSImage> QorPictureModel::_perspectiveImage()
{
    const std::shared_ptr<NSImage> r = rotatedImage();
    const Bitmap* b = LimitedRotatedBitmap(r);
    if (!b)
        return nullptr;
    const SizeI bs = b->GetSize();
    const QorRotateCropPerspectiveInformation& info = m_perspectiveInfo;
    Gfx::PerspectiveCorners corners;
    // Both sides count from the top left, so the corners are only scaled: x = 150 in an image 300
    // wide lands at 500 in a bitmap 1000 wide. The upper limit is the width or height itself, the
    // outer edge and not the last pixel.
    for (size_t i = 0; i < 4; ++i) {
        const double fx = info.pts[i].x / info.imageSize.width * bs.width;
        const double fy = info.pts[i].y / info.imageSize.height * bs.height;
        corners[i] = PointI{std::clamp(QorSoftware::Maths::RoundHalfAwayFromZero(fx), 0, bs.width),
                            std::clamp(QorSoftware::Maths::RoundHalfAwayFromZero(fy), 0, bs.height)};
    }
    // Corners on a line or crossing map onto no rectangle: the rotated picture stands.
    if (!Gfx::IsConvexQuadrilateral(corners))
        return CopyOf(r);
    SizeI target = Gfx::EstimateDestImageSize(
        corners, QorSoftware::CommonTypes::PointF{float(bs.width) * 0.5f, float(bs.height) * 0.5f});
    const float l = info.widthHeightScale;
    // Unlike in the rectangular cut-out, a scale outside -1 ... 1 is ignored here instead of being
    // brought to the nearest end.
    if (l >= -1 && l < 0)
        target.height = QorSoftware::Maths::RoundHalfAwayFromZero(double(target.height) * (1.0 - double(l)));
    else if (l > 0 && l <= 1)
        target.width = QorSoftware::Maths::RoundHalfAwayFromZero(double(target.width) * (1.0 + double(l)));
    if (!m_limitedRotatedPremultiplied) {
        // Converted on a copy, since the rectangular cut-out reads the same cached bitmap with its
        // alpha not multiplied in.
        m_limitedRotatedPremultiplied = b->Clone();
        m_limitedRotatedPremultiplied->ConvertToPremultipliedAlpha();
    }
    const std::unique_ptr<Bitmap> t =
        Gfx::StraightenBilinear(*m_limitedRotatedPremultiplied, corners, target, kMaximumPerspectiveSide);
    if (!HasPixels(t.get()))
        return CopyOf(r);
    if (auto picture = FinishWithProportion(*t, m_optFixedProportion))
        return picture;
    return CopyOf(r);
}

std::shared_ptr<NSImage> QorPictureModel::croppedOrPerspectiveImage()
{
    // The stretch of the perspective information applies to the rectangle too, so both ways of
    // selecting follow one setting.
    if (m_rectangularSelection)
        return makeCroppedImageWithWidthHeightScale(m_perspectiveInfo.widthHeightScale, m_optFixedProportion);
    return _perspectiveImage();
}

void RegisterQorPictureModelTransformers()
{
    Foundation::RegisterClass<QorPerspectiveScaleTransformer>();
    Foundation::RegisterClass<QorPictureModel>();
}
