/*
 * Holds the options, the chain of pictures and the finished design of a photo stitch. Each picture
 * is made from the one before, so replacing one drops those after it and the design; they are made
 * again when asked for. An option setter stores its value under m_monitor, lets go, and then asks
 * for a new design at once or after a delay, unless previews are locked. Generation hands the
 * helper the options of the current type and publishes the statistics and preview. The helper owns
 * the thread list and must get its source picture, through designSizePreviewImage, before it can
 * extract colours.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"

#include "GeometryDrawing/MeasurementFormat.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantModelSupport.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace QorPlatform;
using Foundation::Value;
namespace Gfx = QorSoftware::Graphics;

namespace {

// A missing picture becomes an empty value, so bindings see nothing rather than a wrapper around
// null.
Value ImageValueOf(const std::shared_ptr<Graphics::Image>& image)
{
    return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
}

// Bindings write signed numbers; a negative choice is no choice of the tables.
uint64_t Unsigned(int64_t v) { return v < 0 ? 0 : uint64_t(v); }

// The scan angle in 0 ... 359, the same direction: the generator takes it unsigned, and
// a negative angle would otherwise arrive as some four thousand million degrees.
unsigned LinearAngleForHelper(int64_t degrees) { return unsigned((degrees % 360 + 360) % 360); }

} // namespace

void PSAModel::Describe(Foundation::ClassBuilder<PSAModel>& c)
{
    using M = PSAModel;
    // Choices and densities cross as signed numbers, and writes pass through Unsigned, so -1
    // arrives as 0.
    c.Property("type", [](const M& m) { return int64_t(m.type()); }, [](M& m, int64_t v) { m.setType(Unsigned(v)); })
        .Property("stitchDensity", [](const M& m) { return int64_t(const_cast<M&>(m).stitchDensity()); },
                  [](M& m, int64_t v) { m.setStitchDensity(Unsigned(v)); })
        .Property("enchanceDetail", &M::enchanceDetail, &M::setEnchanceDetail)
        .Property("colorTileType", [](const M& m) { return int64_t(m.colorTileType()); }, [](M& m, int64_t v) { m.setColorTileType(Unsigned(v)); })
        .Property("colorTileWidth", &M::colorTileWidth, &M::setColorTileWidth)
        .Property("colorTileStitchType", [](const M& m) { return int64_t(m.colorTileStitchType()); }, [](M& m, int64_t v) { m.setColorTileStitchType(Unsigned(v)); })
        .Property("colorTileStitchAngle", [](const M& m) { return int64_t(m.colorTileStitchAngle()); }, [](M& m, int64_t v) { m.setColorTileStitchAngle(Unsigned(v)); })
        .Property("linearEffect", [](const M& m) { return int64_t(m.linearEffect()); }, [](M& m, int64_t v) { m.setLinearEffect(Unsigned(v)); })
        .Property("linearThreadColor",
                  [](const M& m) { return m.m_linearThreadColor ? Value(m.m_linearThreadColor) : Value(); },
                  [](M& m, const Value& v) {
                      // An object of another class becomes null, for which generateDesign puts in
                      // a default thread.
                      m.setLinearThreadColor(std::dynamic_pointer_cast<NSQorEmbThread>(v.AsObject()));
                  })
        .Property("linearAngle", &M::linearAngle, &M::setLinearAngle)
        .Property("linearScanDepth", &M::linearScanDepth, &M::setLinearScanDepth)
        .Property("linearShadeRange", &M::linearShadeRange, &M::setLinearShadeRange)
        .Property("outputDesignWidth", [](const M& m) { return m.outputDesignWidth(); }, &M::setOutputDesignWidth)
        .Property("outputDesignHeight", [](const M& m) { return m.outputDesignHeight(); }, &M::setOutputDesignHeight)
        .Property("isMetric", [](const M& m) { return m.isMetric(); })
        .Property("realSize", &M::realSize)
        .Property("threadList", [](const M& m) { return m.m_helper->ValueForKey("threadList"); })
        .Property("threadColorsImage", [](const M& m) { return ImageValueOf(m.m_threadColorsImage); })
        .Property("finalDesignPreview", [](const M& m) { return ImageValueOf(m.m_finalDesignPreview); })
        .Property("finalDesignStitchCount", [](const M& m) { return int64_t(m.finalDesignStitchCount()); })
        .Property("finalDesignColorCount", [](const M& m) { return int64_t(m.finalDesignColorCount()); })
        .Property("finalDesignWidthStr", [](const M& m) { return m.m_finalDesignWidthStr; })
        .Property("finalDesignHeightStr", [](const M& m) { return m.m_finalDesignHeightStr; })
        .Property("finalDesignWidthTooltip", [](const M& m) { return m.m_finalDesignWidthTooltip; })
        .Property("finalDesignHeightTooltip", [](const M& m) { return m.m_finalDesignHeightTooltip; })
        .Method("originalImageHasChanged", [](M& m, const Value&) { m.originalImageHasChanged(); })
        .Method("rotatedImageHasChanged", [](M& m, const Value&) { m.rotatedImageHasChanged(); });
}

// The helper and picture model have to exist before setType and loadDefaults, which use them.
// Loading comes after the reset, so that stored settings are applied last.
PSAModel::PSAModel(Size initialOutputDesignSize) : m_initialOutputDesignSize(initialOutputDesignSize)
{
    m_pictureModel = Foundation::Make<QorPictureModel>();
    m_pictureModel->setTransparencyBehaviourInRotateCopy(1);
    m_helper = Foundation::Make<ImageToDesignHelper>(ImageToDesignHelper::kPhotoStitch);
    m_pictureModel->setAutolevels(false);
    m_pictureModel->setHideAutolevels(true);
    // Set before any size can be, since the width setter divides by it.
    m_aspectRatio = 1.0;
    auto settings = Foundation::Make<QORConfigureSettingsBase>();
    m_isMetric = settings->IsMetricAsBool();
    m_realSize = settings->RealSize().AsInteger();
    setType(kColour);
    resetToDefaults();
    loadDefaults();
    // Has to be filled before registerObservers reads it.
    m_mirroredProperties = {{"threadList", "threadList"}};
    registerObservers();
}

PSAModel::~PSAModel()
{
    if (m_previewTimer)
        m_previewTimer->Invalidate();
    // The helper's changes stop being passed on before the settings are saved and the members go.
    unregisterObservers();
    saveDefaults();
}

void PSAModel::loadDefaults()
{
    // Keeps whatever is loaded from starting a generation.
    lockUpdatePreview();
    PictureAssistantModel::LoadDefaults(*m_pictureModel, *m_helper, kPicturesFolderKey, kManufacturerKey);
    unlockUpdatePreview();
}

void PSAModel::saveDefaults()
{
    PictureAssistantModel::SaveDefaults(*m_pictureModel, *m_helper, kPicturesFolderKey, kManufacturerKey);
}

void PSAModel::registerObservers()
{
    // The mirrored list makes a change of the helper's "threadList" show as a change of this
    // object's; the observations last as long as m_observations holds them.
    m_observations = PictureAssistantModel::MirrorProperties(*this, m_helper, m_mirroredProperties);
}

void PSAModel::unregisterObservers() { m_observations.clear(); }

// ---- type and options

void PSAModel::setType(uint64_t type)
{
    // Held throughout, while resetToDefaults calls setters that lock m_monitor again, so it has to
    // be a mutex the same thread can lock more than once.
    std::lock_guard guard(m_monitor);
    Foundation::SetObserved(*this, "type", m_type, type);
    // Sepia and monochrome have their own options; every other type, tiles and linear included,
    // uses colour.
    m_helper->setColorOption(type == kSepia        ? ImageToDesignHelper::kColourOptionSepia
                             : type == kMonochrome ? ImageToDesignHelper::kColourOptionMonochrome
                                                   : ImageToDesignHelper::kColourOptionColour);
    // Any write of the type, even of the one already set, puts the options back to defaults and
    // drops the pictures and threads colours made so far. The reset also announces
    // "stitchDensity", which may now be read from another slot.
    resetToDefaults();
    rotatedImageHasChanged();
}

// Gives the density the current type uses, by reference so that it can also be written. Tiles have
// two: stitch type 1 takes the satin one and any other the fill one. All other types, linear
// included, share m_monochromeDensity. Called with m_monitor held, since the choice depends on two
// other fields.
uint64_t& PSAModel::DensitySlot()
{
    if (m_type == kColourTile)
        return m_colorTileStitchType == 1 ? m_tileSatinDensity : m_tileFillDensity;
    return m_monochromeDensity;
}

uint64_t PSAModel::stitchDensity()
{
    std::lock_guard guard(m_monitor);
    return DensitySlot();
}

void PSAModel::setStitchDensity(uint64_t density)
{
    {
        std::lock_guard guard(m_monitor);
        // Only the current slot changes: with type 4 and stitch type 2, setting 5 writes
        // m_tileFillDensity and leaves the satin density alone.
        Foundation::SetObserved(*this, "stitchDensity", DensitySlot(), density);
    }
    // Comes after the guard has gone, because the generation block locks m_monitor itself and may
    // run on another thread.
    updatePreviewWithDelay(true);
}

// The parameter takes its type from the field. The inner scope ends the lock before the preview is
// asked for, as in setStitchDensity.
#define QOR_PSA_SETTER(Name, Field, Key, Delayed)                                                                      \
    void PSAModel::Name(decltype(PSAModel::Field) value)                                                               \
    {                                                                                                                  \
        {                                                                                                              \
            std::lock_guard guard(m_monitor);                                                                          \
            Foundation::SetObserved(*this, Key, Field, value);                                                         \
        }                                                                                                              \
        updatePreviewWithDelay(Delayed);                                                                               \
    }

// Choices and switches regenerate at once; numbers that can change in quick steps wait, so that a
// run of changes costs one generation.
QOR_PSA_SETTER(setEnchanceDetail, m_enchanceDetail, "enchanceDetail", false)
QOR_PSA_SETTER(setColorTileType, m_colorTileType, "colorTileType", false)
QOR_PSA_SETTER(setColorTileWidth, m_colorTileWidth, "colorTileWidth", true)
QOR_PSA_SETTER(setColorTileStitchAngle, m_colorTileStitchAngle, "colorTileStitchAngle", true)
QOR_PSA_SETTER(setLinearEffect, m_linearEffect, "linearEffect", false)
QOR_PSA_SETTER(setLinearAngle, m_linearAngle, "linearAngle", true)
QOR_PSA_SETTER(setLinearScanDepth, m_linearScanDepth, "linearScanDepth", true)
QOR_PSA_SETTER(setLinearShadeRange, m_linearShadeRange, "linearShadeRange", true)
#undef QOR_PSA_SETTER

void PSAModel::setColorTileStitchType(uint64_t value)
{
    {
        std::lock_guard guard(m_monitor);
        // The density read through the other slot changes with it.
        Foundation::KeyValueChange density(*this, "stitchDensity");
        // Written while the density change is open, so that change begins with the old slot and
        // ends with the new one.
        Foundation::SetObserved(*this, "colorTileStitchType", m_colorTileStitchType, value);
    }
    updatePreviewWithDelay(false);
}

void PSAModel::setLinearThreadColor(std::shared_ptr<NSQorEmbThread> thread)
{
    {
        std::lock_guard guard(m_monitor);
        // Null is accepted; generateDesign then uses a default thread.
        Foundation::SetObserved(*this, "linearThreadColor", m_linearThreadColor, std::move(thread));
    }
    updatePreviewWithDelay(false);
}

void PSAModel::SetNilValueForKey(const std::string& key)
{
    // What an emptied field stands for: 1 for density and scan depth, 0 for the angle. The scan
    // depth differs from the 2 that resetToDefaults sets. Other keys are ignored.
    int64_t fallback = 0;
    if (key == "stitchDensity")
        fallback = 1;
    else if (key == "linearAngle")
        fallback = 0;
    else if (key == "linearScanDepth")
        fallback = 1;
    else
        return;
    // Set after the current event, outside the binding's own call, and only if the model still
    // exists.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    Foundation::DispatchAsyncMain([weak, key, fallback] {
        auto self = std::static_pointer_cast<PSAModel>(weak.lock());
        if (!self)
            return;
        if (key == "stitchDensity")
            self->setStitchDensity(uint64_t(fallback));
        else if (key == "linearAngle")
            self->setLinearAngle(fallback);
        else
            self->setLinearScanDepth(fallback);
    });
}

void PSAModel::resetToDefaults()
{
    // Without this lock each setter below would start or schedule a generation of its own.
    lockUpdatePreview();
    {
        // All three slots are written directly, because setStitchDensity reaches only the current
        // type's. One change covers them, as observers see a single "stitchDensity".
        Foundation::KeyValueChange density(*this, "stitchDensity");
        m_tileSatinDensity = kTileSatinDensity;
        m_tileFillDensity = kTileFillDensity;
        m_monochromeDensity = kMonochromeDensity;
    }
    setEnchanceDetail(false);
    setColorTileType(1);
    setColorTileWidth(3.0);
    setColorTileStitchType(1);
    setColorTileStitchAngle(1);
    setLinearEffect(1);
    setLinearAngle(0);
    setLinearScanDepth(2);
    setLinearThreadColor(NSQorEmbThread::fromEmbThread(QorSoftware::Qh4::MakeSoldierBlue()));
    unlockUpdatePreview();
}

// ---- design size

void PSAModel::setOutputDesignWidth(double millimetres)
{
    // Width and height set each other. With a ratio of 1.5, a width of 150 sets the height to 100,
    // which calls back here with 150; the lock held by the outer call turns that second call away
    // and ends the exchange.
    std::unique_lock lock(m_widthLock, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    Foundation::SetObserved(*this, "outputDesignWidth", m_outputDesignWidth, PictureAssistantModel::ClampSide(millimetres));
    setOutputDesignHeight(m_outputDesignWidth / m_aspectRatio);
    m_helper->setOutputSize({m_outputDesignWidth, m_outputDesignHeight});
    // Released before resetDesign, so an observer of the cleared preview that writes the width is
    // not turned away.
    lock.unlock();
    resetDesign();
}

void PSAModel::setOutputDesignHeight(double millimetres)
{
    // The mirror of the width setter: the height given is kept and the width follows as height
    // times ratio.
    std::unique_lock lock(m_heightLock, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    Foundation::SetObserved(*this, "outputDesignHeight", m_outputDesignHeight, PictureAssistantModel::ClampSide(millimetres));
    setOutputDesignWidth(m_outputDesignHeight * m_aspectRatio);
    m_helper->setOutputSize({m_outputDesignWidth, m_outputDesignHeight});
    lock.unlock();
    resetDesign();
}

// Does more than return a picture: the first call after a change also sets the aspect ratio, both
// output sides and the helper's source. Later calls return the kept picture and leave a size the
// user has entered alone.
std::shared_ptr<PSAModel::Image> PSAModel::designSizePreviewImage()
{
    if (m_designSizePreviewImage)
        return m_designSizePreviewImage;
    const auto effects = pictureEffectsOutput();
    if (!effects)
        return nullptr;
    // Going through TIFF gives a picture separate from the effects picture.
    const auto tiff = effects->TIFFRepresentation();
    auto picture = tiff.empty() ? nullptr : Image::WithData(tiff.data(), tiff.size());
    // A picture without area would make the ratio below meaningless, so nothing is kept and the
    // next call tries again.
    if (!picture || picture->Size().width <= 0 || picture->Size().height <= 0)
        return nullptr;
    // Kept before the sizes are set, so a call made by one of their observers returns at the top.
    m_designSizePreviewImage = picture;
    // Rounded to three decimals: 1000 by 667 gives 1.49925 and is kept as 1.499.
    m_aspectRatio = std::round(picture->Size().width / picture->Size().height * 1000.0) / 1000.0;
    // A sliver rounds to 0 (or to a huge ratio): keep the division defined; the clamps
    // keep both sides in the box.
    if (!(m_aspectRatio > 0))
        m_aspectRatio = 0.001;
    const Size initial = m_initialOutputDesignSize;
    setOutputDesignWidth(initial.width);
    // Fits the picture into the initial size. For 100 by 100 and a ratio of 0.5, the width of 100
    // gives a height of 200; as 20000 is more than 10000, the height is set to 100 and the width
    // becomes 50. A ratio of 2 gives 100 by 50 and stays.
    if (m_outputDesignWidth * m_outputDesignHeight > initial.width * initial.height)
        setOutputDesignHeight(initial.height);
    m_helper->setSourceImage(picture);
    m_helper->setOutputSize({m_outputDesignWidth, m_outputDesignHeight});
    return m_designSizePreviewImage;
}

// ---- picture chain

std::shared_ptr<PSAModel::Image> PSAModel::removeBackgroundInput() { return m_pictureModel->croppedOrPerspectiveImage(); }

void PSAModel::setRemoveBackgroundOutput(std::shared_ptr<Image> image)
{
    // Everything made from this picture goes with it. The missing thread colours picture is also
    // what makes the colours page extract again.
    m_removeBackgroundImage = std::move(image);
    m_pictureEffectsImage.reset();
    m_designSizePreviewImage.reset();
    setThreadColorsImage(nullptr);
    resetDesign();
}

void PSAModel::setPictureEffectsOutput(std::shared_ptr<Image> image)
{
    // The background picture comes earlier in the chain and is kept.
    m_pictureEffectsImage = std::move(image);
    m_designSizePreviewImage.reset();
    setThreadColorsImage(nullptr);
    resetDesign();
}

void PSAModel::eraseBackground(Image& image, const std::vector<PointI>& points, Size size)
{
    QorClearSquaresInPicture(image, points, size);
}

void PSAModel::setRemoveBackgroundImage(Image& target, const std::shared_ptr<Image>& image)
{
    if (!image)
        return;
    // The assignment brings the new picture's size along, so the target's own is noted first and
    // put back, unless it had none. A null picture leaves the target as it was.
    const auto size = target.Size();
    target = *image;
    if (size.width > 0 && size.height > 0)
        target.SetSize(size);
}

void PSAModel::setPictureEffectsImage(Image& target, const std::shared_ptr<Image>& image)
{
    setRemoveBackgroundImage(target, image);
}

void PSAModel::originalImageHasChanged() { resetToDefaults(); }

void PSAModel::rotatedImageHasChanged()
{
    // The only picture here that is announced to observers; the others are simply dropped and made
    // again on request.
    setThreadColorsImage(nullptr);
    m_designSizePreviewImage.reset();
    m_removeBackgroundImage.reset();
    m_pictureEffectsImage.reset();
    resetDesign();
}

// ---- thread colours

void PSAModel::setThreadList(ImageToDesignHelper::ThreadList list)
{
    // The helper keeps the list. The thread colours picture is not remade here, so a caller that
    // changed the list has to follow with updateThreadColorImage.
    m_helper->setThreadList(std::move(list));
    resetDesign();
}

void PSAModel::setThreadColorsImage(std::shared_ptr<Image> image)
{
    Foundation::SetObserved(*this, "threadColorsImage", m_threadColorsImage, std::move(image));
}

void PSAModel::resetThreads()
{
    resetThreadsToNbOfColors(-1);
    resetDesign();
}

void PSAModel::resetThreadsToNbOfColors(int64_t count)
{
    // A count is honoured only once there is a thread colours picture; the first extraction takes
    // the automatic number whatever is passed.
    if (count >= 0 && m_threadColorsImage) {
        // Limited before the cast: 5000000000 becomes 2147483647 instead of being cut to an
        // unrelated number.
        m_helper->setColorCount(int(std::min<int64_t>(count, INT32_MAX)));
        m_helper->updateThreads();
    } else {
        m_helper->setColorCount(ImageToDesignHelper::kAutomaticColourCount);
        m_helper->resetThreads();
    }
    setThreadList(m_helper->threadList());
    setThreadColorsImage(m_helper->outputImage());
    resetDesign();
}

void PSAModel::updateThreadColorImage()
{
    // Normally only maps the picture to the list as it stands. Without a picture there is nothing
    // to remap, so the threads are extracted instead.
    if (m_threadColorsImage)
        m_helper->updateOutputImage();
    else
        m_helper->resetThreads();
    setThreadColorsImage(m_helper->outputImage());
    resetDesign();
}

// ---- generation

void PSAModel::unlockUpdatePreview()
{
    // Stops at zero, so an unlock without a lock does not upset the count.
    if (m_previewLock > 0)
        --m_previewLock;
}

void PSAModel::updatePreviewWithDelay(bool delay)
{
    if (!canUpdatePreview())
        return;
    // A waiting timer is dropped in either case: repeated delayed calls end in one generation,
    // kPreviewDelay after the last, and an immediate one is not followed by a leftover.
    if (m_previewTimer) {
        m_previewTimer->Invalidate();
        m_previewTimer.reset();
    }
    if (!delay) {
        updatePreviewTimerFunc(nullptr);
        return;
    }
    // The timer holds the model weakly and so does not keep it alive.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    m_previewTimer = Foundation::Timer::Scheduled(kPreviewDelay, false, [weak](Foundation::Timer& timer) {
        if (auto self = std::static_pointer_cast<PSAModel>(weak.lock()))
            self->updatePreviewTimerFunc(&timer);
    });
}

void PSAModel::updatePreviewTimerFunc(Foundation::Timer*)
{
    m_previewTimer.reset();
    ++m_generationCount;
    // The block uses this object directly and m_design is read right after it, so the call must
    // not return before the block is done.
    QorProgressWindow::startProcessingBlock(
        [this](const std::shared_ptr<QorProgressWindow>&) {
            // Held for the whole generation, so that the options cannot change halfway through.
            std::lock_guard guard(m_monitor);
            // Any other type leaves the design as it was.
            if (m_type >= kColour && m_type <= kLinear)
                m_design = generateDesign();
        },
        QorSoftware::Localization::ProgramLocalizedString("Generating design..."));
    // A design without stitches is treated as none: the figures are cleared.
    SetDesignStatistics(m_design && m_design->GetStitchCount() > 0);
}

std::shared_ptr<QorSoftware::IDesign> PSAModel::generateDesign()
{
    switch (m_type) {
    case kColour:
    case kSepia:
    case kMonochrome:
        // For these three types the slot is m_monochromeDensity, in spite of its name.
        return m_helper->createColorZizidUzavevDesign(unsigned(DensitySlot()), m_enchanceDetail);
    case kColourTile:
        return m_helper->createTileZizidUzavevDesign(unsigned(m_colorTileType), m_colorTileWidth,
                                                     unsigned(m_colorTileStitchType), unsigned(DensitySlot()),
                                                     unsigned(m_colorTileStitchAngle));
    case kLinear:
        // The angle is brought into 0 to 359 on the way: -90 becomes (-90 + 360) % 360 = 270, and
        // 725 becomes 5. The field itself keeps what was set.
        return m_helper->createLinearZizidUzavev(
            unsigned(m_linearEffect),
            m_linearThreadColor ? m_linearThreadColor->embThread() : QorSoftware::Qh4::CEmbThread(),
            LinearAngleForHelper(m_linearAngle), unsigned(m_linearScanDepth), int(m_linearShadeRange), unsigned(DensitySlot()),
            m_enchanceDetail);
    default:
        return m_design;
    }
}

void PSAModel::SetDesignStatistics(bool haveDesign)
{
    using QorSoftware::EmbroideryEditing::MmFormatterType;
    // These empty values are what is published when there is no design, so no figures of an
    // earlier one stay on show.
    uint64_t stitches = 0, colours = 0;
    std::string width, widthTip, height, heightTip;
    std::shared_ptr<Image> preview;
    if (haveDesign) {
        stitches = m_design->GetStitchCount();
        colours = m_design->GetColourCount();
        const auto r = m_design->GetDesignRectangle();
        // The rectangle is in tenths of a millimetre: a width of 1250 becomes 125.0.
        const float w = float(r.right - r.left) / 10.0f, h = float(r.bottom - r.top) / 10.0f;
        // The text uses the user's units and the tooltip the other system, so the two numbers swap
        // with m_isMetric.
        const auto shown = MmFormatterType(m_isMetric ? 1 : 3), other = MmFormatterType(m_isMetric ? 3 : 1);
        width = QorMeasurementGetValueString(w, shown, false);
        widthTip = QorMeasurementGetValueString(w, other, false);
        height = QorMeasurementGetValueString(h, shown, false);
        heightTip = QorMeasurementGetValueString(h, other, false);
        preview = EmbroideryDrawing::Make3DBitmapFromIDesign(m_design.get(), 1.0f);
    }
    Foundation::SetObserved(*this, "finalDesignStitchCount", m_finalDesignStitchCount, stitches);
    Foundation::SetObserved(*this, "finalDesignColorCount", m_finalDesignColorCount, colours);
    Foundation::SetObserved(*this, "finalDesignWidthStr", m_finalDesignWidthStr, std::move(width));
    Foundation::SetObserved(*this, "finalDesignWidthTooltip", m_finalDesignWidthTooltip, std::move(widthTip));
    Foundation::SetObserved(*this, "finalDesignHeightStr", m_finalDesignHeightStr, std::move(height));
    Foundation::SetObserved(*this, "finalDesignHeightTooltip", m_finalDesignHeightTooltip, std::move(heightTip));
    Foundation::SetObserved(*this, "finalDesignPreview", m_finalDesignPreview, std::move(preview));
}

void PSAModel::resetDesign()
{
    // Only the design and its preview go; the counts and size texts stay until the next generation
    // replaces them.
    m_design.reset();
    Foundation::SetObserved(*this, "finalDesignPreview", m_finalDesignPreview, nullptr);
}

std::shared_ptr<QorSoftware::IDesign> PSAModel::finalDesign()
{
    // Asked for without delay, so the design is there when the call returns. While previews are
    // locked nothing is generated and the result is null.
    if (!m_design)
        updatePreviewWithDelay(false);
    // A design without stitches is no result: the caller would add an empty design.
    if (!m_design || m_design->GetStitchCount() == 0)
        return nullptr;
    return m_design;
}
