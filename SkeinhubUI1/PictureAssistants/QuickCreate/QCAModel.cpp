/*
 * Holds the state of a picture-to-embroidery assistant and turns a picture into a design. The
 * cut-out from the picture model becomes the design-size picture, which fixes the side ratio and
 * feeds the outline finder and the embroidery helper. Trace goes on through the outlined and the
 * thresholded picture, border straight to the thresholded one, and both are stitched by
 * m_zadurUvoduzHelper, whose bitmap comes from the threshold step; that step must therefore run
 * before designForPreview. Embroidery is stitched by m_imageToDesignHelper. Pictures and design
 * are cached, and setters drop the stale ones so that the next request rebuilds them.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantProtocol.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantModelSupport.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::CZadurUvoduzHelper;
using QorSoftware::CommonTypes::SizeI;
namespace Gfx = QorSoftware::Graphics;

namespace {

// A missing picture becomes an empty Value, so whoever reads the property gets nothing instead of
// an object wrapped around null.
Value ImageValueOf(const std::shared_ptr<Graphics::Image>& image)
{
    return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
}

// Millimetres as whole tenths, cut toward zero; anything outside the box is brought
// into it first so that the conversion is defined.
int32_t TenthsTowardZero(double millimetres)
{
    // Written as a negated comparison so that a value that is no number also lands here and gives
    // 0, along with zero and negative lengths.
    if (!(millimetres > 0))
        return 0;
    // The cap comes before the multiplication and the cast, so the product stays in reach of
    // int32_t. For example 12.39 mm gives 123.9 and is cut to 123.
    return int32_t(std::min(millimetres, QCAModel::kMaximumSide) * 10);
}

// The rounding counterpart of TenthsTowardZero, with the same treatment of odd input: 12.39 mm
// gives 124 here and 123 there. correctionSize uses this one, the helpers' output size the other.
int32_t TenthsRounded(double millimetres)
{
    if (!(millimetres > 0))
        return 0;
    return QorSoftware::Maths::RoundHalfAwayFromZero(std::min(millimetres, QCAModel::kMaximumSide) * 10);
}

// Properties pass signed integers while the setters take unsigned ones. A negative value becomes 0
// here; a plain cast would make it a huge number.
uint64_t Unsigned(int64_t v) { return v < 0 ? 0 : uint64_t(v); }

std::shared_ptr<Graphics::Image> PictureOf(const Gfx::CColourMap32bit& bitmap)
{
    auto image = std::make_shared<Graphics::Image>();
    if (!Gfx::NSImageFromCM32(*image, bitmap, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    return image;
}

// The picture as a 32-bit image within the assistants' size limits; none when it cannot be converted.
std::unique_ptr<Gfx::CColourMap32bit> LimitedBitmapOf(const std::shared_ptr<Graphics::Image>& image)
{
    if (!image)
        return nullptr;
    auto bitmap = std::make_unique<Gfx::CColourMap32bit>();
    // The size is checked as well as the result of the conversion, because callers divide width by
    // height without testing for zero themselves.
    if (!Gfx::NSImageToCM32LimitSize(*image, *bitmap, ImageToDesignHelper::kPictureMinimumSide,
                                     ImageToDesignHelper::kPictureMaximumSide) ||
        bitmap->GetSize().width <= 0 || bitmap->GetSize().height <= 0)
        return nullptr;
    return bitmap;
}

// Makes an object and lets the caller's setup fill it before it is handed out, so every call
// yields a separate object that shares no state with stitch parameters set earlier.
template <class T, class Setup>
std::shared_ptr<T> Fresh(Setup&& setup)
{
    auto object = std::make_shared<T>();
    setup(*object);
    return object;
}

// A line length of 2 mm; the object is marked changed only when it was not that already.
template <class T>
std::shared_ptr<T> LineOfTwoMillimetres()
{
    return Fresh<T>([](T& o) {
        if (o.stitchLength != 20) {
            o.stitchLength = 20;
            o.SetDirty(true);
        }
    });
}

std::shared_ptr<ShapeListObjects::SSatinLine> SatinLine()
{
    return Fresh<ShapeListObjects::SSatinLine>([](auto& o) {
        o.density = 4;
        o.width = 20;
        o.underlay = true;
    });
}

} // namespace

// Publishes the model's values by key. Properties without a second function are read-only. The
// options kept by the picture helper have no copy here: their getters ask the helper by its own
// key, and their setters write to it and then drop the design built from the old value.
void QCAModel::Describe(Foundation::ClassBuilder<QCAModel>& c)
{
    using M = QCAModel;
    // The key pointer is captured, not the text, so the argument has to outlive the class
    // description. The string literals passed below do.
    auto helperValue = [](const char* key) {
        return [key](const M& m) { return m.m_imageToDesignHelper->ValueForKey(key); };
    };
    c.Property("type", [](const M& m) { return int64_t(m.type()); }, [](M& m, int64_t v) { m.setType(Unsigned(v)); })
        .Property("mode", [](const M& m) { return int64_t(m.mode()); })
        .Property("isMetric", [](const M& m) { return m.isMetric(); })
        .Property("realSize", &M::realSize)
        .Property("outputDesignWidth", [](const M& m) { return m.outputDesignWidth(); }, &M::setOutputDesignWidth)
        .Property("outputDesignHeight", [](const M& m) { return m.outputDesignHeight(); }, &M::setOutputDesignHeight)
        .Property("manufacturer", [](const M& m) { return m.m_manufacturer ? Value(m.m_manufacturer) : Value(); },
                  [](M& m, const Value& v) { m.setManufacturer(v.AsObject()); })
        .Property("findOutline", &M::findOutline, &M::setFindOutline)
        .Property("outlineExpandTimes", [](const M& m) { return int64_t(m.outlineExpandTimes()); },
                  [](M& m, int64_t v) { m.setOutlineExpandTimes(Unsigned(v)); })
        .Property("monochromeThreshold", [](const M& m) { return int64_t(m.monochromeThreshold()); },
                  [](M& m, int64_t v) { m.setMonochromeThreshold(Unsigned(v)); })
        .Property("singleThreadColor",
                  [](const M& m) { return m.m_singleThreadColor ? Value(m.m_singleThreadColor) : Value(); },
                  [](M& m, const Value& v) { m.setSingleThreadColor(v.As<NSQorEmbThread>()); })
        .Property("areaSensivity", [](const M& m) { return int64_t(m.areaSensivity()); },
                  [](M& m, int64_t v) { m.setAreaSensivity(Unsigned(v)); })
        .Property("traceMethod", [](const M& m) { return int64_t(m.traceMethod()); },
                  [](M& m, int64_t v) { m.setTraceMethod(Unsigned(v)); })
        .Property("borderMethod", [](const M& m) { return int64_t(m.borderMethod()); },
                  [](M& m, int64_t v) { m.setBorderMethod(Unsigned(v)); })
        .Property("borderHasApplique", &M::borderHasApplique, &M::setBorderHasApplique)
        .Property("borderAppliqueMethod", [](const M& m) { return int64_t(m.borderAppliqueMethod()); },
                  [](M& m, int64_t v) { m.setBorderAppliqueMethod(Unsigned(v)); })
        .Property("borderAppliquePieceMargin", &M::borderAppliquePieceMargin, &M::setBorderAppliquePieceMargin)
        .Property("borderAppliqueMatchPlacementLine", &M::borderAppliqueMatchPlacementLine,
                  &M::setBorderAppliqueMatchPlacementLine)
        .Property("threadColorsImage", [](const M& m) { return ImageValueOf(m.m_threadColorsImage); })
        .Property("imageForPreview", [](const M& m) { return ImageValueOf(m.m_imageForPreview); })
        .Property("outlinedImage", [](const M& m) { return ImageValueOf(const_cast<M&>(m).outlinedImage()); })
        .Property("thresholdedImage", [](const M& m) { return ImageValueOf(const_cast<M&>(m).thresholdedImage()); })
        .Property("designStitchCount", &M::designStitchCount)
        .Property("designColorCount", &M::designColorCount)
        .Property("designWidthStr", [](const M& m) { return m.m_designWidthStr; })
        .Property("designWidthTooltipStr", [](const M& m) { return m.m_designWidthTooltipStr; })
        .Property("designHeightStr", [](const M& m) { return m.m_designHeightStr; })
        .Property("designHeightTooltipStr", [](const M& m) { return m.m_designHeightTooltipStr; })
        // Passed through to the picture helper.
        .Property("pictureOptionsColorCount", helperValue("colorCount"))
        .Property("pictureOptionsBlackLines", helperValue("pictureOptionsBlackLines"),
                  [](M& m, const Value& v) {
                      m.m_imageToDesignHelper->setPictureOptionsBlackLines(int(v.AsInteger()));
                      m.resetOutputDesign();
                  })
        .Property("pictureOptionsAreaSensitivity", helperValue("pictureOptionsAreaSensitivity"),
                  [](M& m, const Value& v) {
                      m.m_imageToDesignHelper->setPictureOptionsAreaSensitivity(int(v.AsInteger()));
                      m.resetOutputDesign();
                  })
        .Property("pictureOptionsRemoveBackground", helperValue("removeBackground"),
                  [](M& m, const Value& v) {
                      m.m_imageToDesignHelper->setRemoveBackground(int(v.AsInteger()));
                      m.resetOutputDesign();
                  })
        .Property("pictureOptionsBackgroundColor", helperValue("backgroundColor"),
                  [](M& m, const Value& v) {
                      // A background colour arrives as an array of exactly four numbers, handed on
                      // in the order given. Anything else, such as an empty value or three
                      // numbers, clears the helper's background colour.
                      const auto* rgba = v.Array();
                      if (rgba && rgba->size() == 4) {
                          const Graphics::Color colour{(*rgba)[0].AsDouble(), (*rgba)[1].AsDouble(),
                                                       (*rgba)[2].AsDouble(), (*rgba)[3].AsDouble()};
                          m.m_imageToDesignHelper->setBackgroundColor(&colour);
                      } else {
                          m.m_imageToDesignHelper->setBackgroundColor(nullptr);
                      }
                      m.resetOutputDesign();
                  })
        .Property("pictureOptionsManufacturer",
                  [](const M& m) {
                      const auto& manufacturer = m.m_imageToDesignHelper->defaultManufacturer();
                      return manufacturer ? Value(manufacturer) : Value();
                  },
                  [](M& m, const Value& v) {
                      // A value that is not a Manufacturer leaves the helper's present one in
                      // place, though the design is still dropped.
                      if (auto manufacturer = v.As<Manufacturer>())
                          m.m_imageToDesignHelper->setDefaultManufacturer(std::move(manufacturer));
                      m.resetOutputDesign();
                  })
        .Property("designPreferredStitchType", helperValue("preferredStitchType"),
                  [](M& m, const Value& v) {
                      m.m_imageToDesignHelper->setPreferredStitchType(int(v.AsInteger()));
                      m.resetOutputDesign();
                  })
        .Property("designUnderlay", helperValue("designUnderlay"),
                  [](M& m, const Value& v) {
                      m.m_imageToDesignHelper->setDesignUnderlay(v.AsBool());
                      m.resetOutputDesign();
                  })
        .Property("designFabricType", helperValue("fabricType"),
                  [](M& m, const Value& v) {
                      m.m_imageToDesignHelper->setFabricType(int(v.AsInteger()));
                      m.resetOutputDesign();
                  })
        .Property("threadList", helperValue("threadList"),
                  [](M& m, const Value& v) {
                      // The list is replaced as a whole, not merged. Elements that are not thread
                      // items are skipped, and a value that is no array gives an empty list.
                      ImageToDesignHelper::ThreadList list;
                      if (const auto* items = v.Array())
                          for (const auto& item : *items)
                              if (auto thread = item.As<I2DThreadItem>())
                                  list.push_back(std::move(thread));
                      m.m_imageToDesignHelper->setThreadList(std::move(list));
                      m.resetOutputDesign();
                  })
        .Method("originalImageHasChanged", [](M& m, const Value&) { m.originalImageHasChanged(); })
        .Method("rotatedImageHasChanged", [](M& m, const Value&) { m.rotatedImageHasChanged(); });
}

// Any mode other than kModeGivenPicture is treated as kModeNormal, so the rest of the class has
// just two cases to consider. The type is set before resetToDefaults because that method looks at
// it to choose the stitch method.
QCAModel::QCAModel(int32_t mode) : m_mode(mode == kModeGivenPicture ? kModeGivenPicture : kModeNormal)
{
    // The height is worked out as width divided by this ratio, so it needs a usable value before
    // the first picture has supplied a real one.
    m_fImageRatio = 1;
    m_pictureModel = Foundation::Make<QorPictureModel>();
    m_pictureModel->setForceBackgroundColorToWhiteIfTransparent(false);
    m_pictureModel->setTransparencyBehaviourInRotateCopy(2);
    m_pictureModel->setAutolevels(false);
    m_pictureModel->setHideAutolevels(true);
    m_imageToDesignHelper = Foundation::Make<ImageToDesignHelper>(ImageToDesignHelper::kQuickCreate);
    // White is the starting value; the rectangular cut-out later replaces it with none, while the
    // perspective cut-out leaves it alone.
    m_imageToDesignHelper->setRemoveTransparetColor(Graphics::Color{1, 1, 1, 1});
    auto settings = Foundation::Make<QORConfigureSettingsBase>();
    m_isMetric = settings->IsMetricAsBool();
    m_realSize = settings->RealSize().AsInteger();
    setType(kEmbroidery);
    resetToDefaults();
    loadDefaults();
    // The left name is the helper's key, the right one the property of this model that shows the
    // same value. The pairs have to agree with the keys used in Describe, so a property renamed
    // there must be renamed here too.
    m_mappedProperties = {{"colorCount", "pictureOptionsColorCount"},
                          {"pictureOptionsBlackLines", "pictureOptionsBlackLines"},
                          {"pictureOptionsAreaSensitivity", "pictureOptionsAreaSensitivity"},
                          {"removeBackground", "pictureOptionsRemoveBackground"},
                          {"backgroundColor", "pictureOptionsBackgroundColor"},
                          {"preferredStitchType", "designPreferredStitchType"},
                          {"designUnderlay", "designUnderlay"},
                          {"fabricType", "designFabricType"},
                          {"threadList", "threadList"}};
    // Done last, so the defaults written to the helper above are in place before mirroring starts.
    m_observations = PictureAssistantModel::MirrorProperties(*this, m_imageToDesignHelper, m_mappedProperties);
}

// The way to obtain a working model: one built by the constructor alone has no delegate set on its
// picture model, and the model would hear nothing of changed pictures from it.
std::shared_ptr<QCAModel> QCAModel::Create(int32_t mode)
{
    auto model = Foundation::Make<QCAModel>(mode);
    // The picture model holds its delegate weakly, so the model can only be it once shared.
    model->m_pictureModel->setDelegate(model);
    return model;
}

QCAModel::~QCAModel()
{
    // The pending timer is stopped and the mirroring ended before the defaults are saved, while
    // the picture model and the helper still exist.
    if (m_threasholdReloadTimer)
        m_threasholdReloadTimer->Invalidate();
    m_observations.clear();
    saveDefaults();
}

void QCAModel::loadDefaults()
{
    // The lock is held while the stored values are applied, so that they do not set off threshold
    // rebuilds one after another. Each lock needs its own unlock, because unlockUpdatePreview
    // counts down by one.
    lockUpdatePreview();
    PictureAssistantModel::LoadDefaults(*m_pictureModel, *m_imageToDesignHelper, kPicturesFolderKey, kManufacturerKey);
    unlockUpdatePreview();
}

void QCAModel::saveDefaults()
{
    PictureAssistantModel::SaveDefaults(*m_pictureModel, *m_imageToDesignHelper, kPicturesFolderKey, kManufacturerKey);
}

// The empty body means that a nil arriving here for a key changes nothing and the property keeps
// its value.
void QCAModel::SetNilValueForKey(const std::string&) {}

// ---- settings

void QCAModel::setType(uint64_t type)
{
    Foundation::SetObserved(*this, "type", m_type, type);
    // Method 1 is chosen anew on each switch to border or trace, because both share
    // m_stitchParams: the object left by the other type would not match this type's stitch type.
    if (type == kBorder)
        setBorderMethod(1);
    else if (type == kTrace)
        setTraceMethod(1);
    // The threshold source depends on the type, so pictures derived for the former type cannot be
    // kept. This happens even when the same type is set again.
    rotatedImageHasChanged();
}

// Goes through the setters and not the fields, so observers are told and dependent state follows.
// The type itself is kept and only decides which stitch method returns to 1; for embroidery
// neither does.
void QCAModel::resetToDefaults()
{
    lockUpdatePreview();
    setFindOutline(false);
    setOutlineExpandTimes(1);
    setMonochromeThreshold(127);
    setAreaSensivity(2);
    setSingleThreadColor(NSQorEmbThread::fromEmbThread(QorSoftware::Qh4::MakeSoldierBlue()));
    setBorderHasApplique(m_zadurUvoduzHelper.HasBorderApplique());
    setBorderAppliqueData(m_zadurUvoduzHelper.GetAppliqueData());
    if (m_type == kTrace)
        setTraceMethod(1);
    else if (m_type == kBorder)
        setBorderMethod(1);
    unlockUpdatePreview();
}

void QCAModel::setTraceMethod(uint64_t method)
{
    Foundation::SetObserved(*this, "traceMethod", m_traceMethod, method);
    // Methods 1 and 2 use the same kind of stitch object and differ only in what
    // quickTraceStitchType returns for them. A method outside 1 to 3 leaves the present stitch
    // parameters in place.
    if (method == 1 || method == 2)
        setStitchParameters(LineOfTwoMillimetres<ShapeListObjects::SDoubleStitch>());
    else if (method == 3)
        setStitchParameters(SatinLine());
    resetOutputDesign();
}

void QCAModel::setBorderMethod(uint64_t method)
{
    Foundation::SetObserved(*this, "borderMethod", m_borderMethod, method);
    // The object chosen here must fit the stitch type that quickBorderStitchType returns for the
    // same number, since both are passed to the helper together. A new method needs a case in both
    // switches.
    switch (method) {
    case 1:
        setStitchParameters(SatinLine());
        break;
    case 2:
        setStitchParameters(LineOfTwoMillimetres<ShapeListObjects::SRunningStitch>());
        break;
    case 3:
        setStitchParameters(LineOfTwoMillimetres<ShapeListObjects::SDoubleStitch>());
        break;
    case 4:
        setStitchParameters(LineOfTwoMillimetres<ShapeListObjects::STripleStitch>());
        break;
    case 5:
        setStitchParameters(std::make_shared<ShapeListObjects::SMotifLine>());
        break;
    default:
        break;
    }
    resetOutputDesign();
}

// Translates the stored method into the helper's stitch type. Method 1 and any unknown number give
// the double line, so the helper receives a valid type whatever was set.
int32_t QCAModel::quickTraceStitchType() const
{
    switch (m_traceMethod) {
    case 2:
        return CZadurUvoduzHelper::SecondTrace;
    case 3:
        return CZadurUvoduzHelper::SatinLine;
    default:
        return CZadurUvoduzHelper::DoubleLine;
    }
}

// The border counterpart of quickTraceStitchType, where method 1 and unknown numbers give the
// satin line.
int32_t QCAModel::quickBorderStitchType() const
{
    switch (m_borderMethod) {
    case 2:
        return CZadurUvoduzHelper::RunningLine;
    case 3:
        return CZadurUvoduzHelper::DoubleLine;
    case 4:
        return CZadurUvoduzHelper::TripleLine;
    case 5:
        return CZadurUvoduzHelper::MotifLine;
    default:
        return CZadurUvoduzHelper::SatinLine;
    }
}

// The setting counts from 1, the helper from 0: 1, 2 and 3 become 0, 1 and 2. Anything else, such
// as 0 or 7, becomes 1, the same as the default setting of 2.
int32_t QCAModel::zadurUvoduzAreaSensivity() const
{
    return m_areaSensivity >= 1 && m_areaSensivity <= 3 ? int32_t(m_areaSensivity) - 1 : 1;
}

void QCAModel::setStitchParameters(StitchObject object)
{
    // Unlike the other settings this one sends no change notice of its own; observers notice it
    // through the preview picture that is dropped next.
    m_stitchParams = std::move(object);
    resetOutputDesign();
}

void QCAModel::setSingleThreadColor(std::shared_ptr<NSQorEmbThread> thread)
{
    // The thread may be null; the methods that stitch then use a default-made CEmbThread.
    Foundation::SetObserved(*this, "singleThreadColor", m_singleThreadColor, std::move(thread));
    resetOutputDesign();
}

void QCAModel::setAreaSensivity(uint64_t value)
{
    Foundation::SetObserved(*this, "areaSensivity", m_areaSensivity, value);
    resetOutputDesign();
}

void QCAModel::setBorderHasApplique(bool on)
{
    Foundation::SetObserved(*this, "borderHasApplique", m_borderHasApplique, on);
    // The helper takes the flag and the data in one call, so this setter and setBorderAppliqueData
    // each pass the other's stored value along with their own new one.
    m_zadurUvoduzHelper.SetBorderApplique(m_borderHasApplique, m_borderAppliqueData);
    resetOutputDesign();
}

void QCAModel::setBorderAppliqueData(const QorSoftware::Qh4::AppliqueData& data)
{
    m_borderAppliqueData = data;
    m_zadurUvoduzHelper.SetBorderApplique(m_borderHasApplique, m_borderAppliqueData);
    resetOutputDesign();
}

void QCAModel::setBorderAppliqueMethod(uint64_t method)
{
    Foundation::SetObserved(*this, "borderAppliqueMethod", m_borderAppliqueMethod, method);
    // The helper is told of 1 to 4 only. Another number is stored and announced here while the
    // helper stays with the method it had.
    if (method >= 1 && method <= 4)
        m_zadurUvoduzHelper.SetBorderAppliqueMethod(uint8_t(method));
    resetOutputDesign();
}

void QCAModel::setBorderAppliquePieceMargin(double millimetres)
{
    Foundation::SetObserved(*this, "borderAppliquePieceMargin", m_borderAppliquePieceMargin, millimetres);
    // The helper keeps whole tenths; a margin that is no number, or beyond any picture, is none.
    const double tenths = std::isfinite(millimetres) ? std::clamp(millimetres * 10, -1e6, 1e6) : 0;
    // Halves go away from zero: 1.25 mm is 12.5 tenths and becomes 13, and -1.25 mm becomes -13.
    // The property itself keeps the unrounded number as it was given.
    m_zadurUvoduzHelper.SetBorderAppliquePieceMargin(QorSoftware::Maths::RoundHalfAwayFromZero(tenths));
    resetOutputDesign();
}

void QCAModel::setBorderAppliqueMatchPlacementLine(bool on)
{
    Foundation::SetObserved(*this, "borderAppliqueMatchPlacementLine", m_borderAppliqueMatchPlacementLine, on);
    m_zadurUvoduzHelper.SetBorderAppliqueMatchPlacementLine(on);
    resetOutputDesign();
}

void QCAModel::setFindOutline(bool on)
{
    // reloadOutlinedImage takes m_monitor again on the same thread, so it has to be a recursive
    // mutex. The same holds for the other setters and getters that lock it and then call one
    // another.
    std::lock_guard guard(m_monitor);
    // An unchanged value ends here, which spares an outline rebuild and keeps the finished design.
    if (on == m_findOutline)
        return;
    Foundation::SetObserved(*this, "findOutline", m_findOutline, on);
    reloadOutlinedImage();
}

void QCAModel::setOutlineExpandTimes(uint64_t times)
{
    std::lock_guard guard(m_monitor);
    // The number is stored as given, however large; the cap is applied in OutlineOfSettings when
    // the outline is made.
    if (times == m_outlineExpandTimes)
        return;
    Foundation::SetObserved(*this, "outlineExpandTimes", m_outlineExpandTimes, times);
    reloadOutlinedImage();
}

void QCAModel::setMonochromeThreshold(uint64_t threshold)
{
    std::lock_guard guard(m_monitor);
    if (threshold == m_monochromeThreshold)
        return;
    Foundation::SetObserved(*this, "monochromeThreshold", m_monochromeThreshold, threshold);
    reloadThresholdedImage();
}

// ---- design size

void QCAModel::setInitialOutputDesignSize(Size millimetres)
{
    // Kept as the frame that FitOutputSize fits each new picture into, so it should be set before
    // the first design-size picture is made.
    m_initialOutputDesignSize = millimetres;
    m_zadurUvoduzHelper.SetSourceImage(
        nullptr, SizeI{TenthsTowardZero(millimetres.width), TenthsTowardZero(millimetres.height)});
}

void QCAModel::setOutputDesignWidth(double millimetres)
{
    // Width and height set each other through the ratio. With a ratio of 1.25 a width of 100 sets
    // the height to 80, which calls back here with 100; that inner call finds the lock taken and
    // returns, which ends the round. A lock that let its holder in again would let the two setters
    // call each other without end.
    std::unique_lock lock(m_outputDesignWidthLock, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    Foundation::SetObserved(*this, "outputDesignWidth", m_outputDesignWidth, PictureAssistantModel::ClampSide(millimetres));
    setOutputDesignHeight(m_outputDesignWidth / m_fImageRatio);
    m_imageToDesignHelper->setOutputSize({m_outputDesignWidth, m_outputDesignHeight});
    m_zadurUvoduzHelper.SetOutputSize(SizeI{TenthsTowardZero(m_outputDesignWidth), TenthsTowardZero(m_outputDesignHeight)});
    // Released before the design is dropped, because that notifies observers: one that answered by
    // setting the width would otherwise find the lock taken and be ignored.
    lock.unlock();
    resetOutputDesign();
}

void QCAModel::setOutputDesignHeight(double millimetres)
{
    // The mirror of the width setter with its own lock, so either side can be the one the user
    // enters. The side entered first is clamped and kept; the other follows from it and is clamped
    // on its own.
    std::unique_lock lock(m_outputDesignHeightLock, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    Foundation::SetObserved(*this, "outputDesignHeight", m_outputDesignHeight, PictureAssistantModel::ClampSide(millimetres));
    setOutputDesignWidth(m_outputDesignHeight * m_fImageRatio);
    m_imageToDesignHelper->setOutputSize({m_outputDesignWidth, m_outputDesignHeight});
    m_zadurUvoduzHelper.SetOutputSize(SizeI{TenthsTowardZero(m_outputDesignWidth), TenthsTowardZero(m_outputDesignHeight)});
    lock.unlock();
    resetOutputDesign();
}

SizeI QCAModel::correctionSize() const
{
    // Rounds where the size given to the helpers is cut: 80.06 mm becomes 801 tenths here and 800
    // there. The result is the size asked of the finished design when correction is wanted.
    return SizeI{TenthsRounded(m_outputDesignWidth), TenthsRounded(m_outputDesignHeight)};
}

// Finds the largest size of the picture's ratio inside the initial frame. Take a 50 by 50 frame
// and ratio 0.5: width 50 gives height 100, whose area of 5000 exceeds 2500, so the height is set
// to 50 and the width becomes 25. With ratio 2 the first step gives 50 by 25 and stands.
void QCAModel::FitOutputSize()
{
    const Size initial = m_initialOutputDesignSize;
    setOutputDesignWidth(initial.width);
    if (m_outputDesignWidth * m_outputDesignHeight > initial.width * initial.height)
        setOutputDesignHeight(initial.height);
}

// ---- pictures

std::shared_ptr<QCAModel::Image> QCAModel::designSizePreviewImage()
{
    // The picture is cached until DropDerivedPictures clears it. A failed attempt stores nothing,
    // so the next call tries again.
    if (m_designSizePreviewImage)
        return m_designSizePreviewImage;
    return m_pictureModel->rectangularSelection() ? setupDesignSizePreviewImage_cropped()
                                                  : setupDesignSizePreviewImage_perspective();
}

std::shared_ptr<QCAModel::Image> QCAModel::setupDesignSizePreviewImage_cropped()
{
    const Foundation::Size crop = m_mode == kModeGivenPicture && m_pictureModel->originalImage()
                                      ? Foundation::Size{m_pictureModel->originalImage()->Size().width,
                                                         m_pictureModel->originalImage()->Size().height}
                                      : m_pictureModel->cropRect().size;
    // The given picture has no crop rectangle of its own: the whole of it is the cut-out.
    if (m_mode != kModeGivenPicture && !(crop.width > 0 && crop.height > 0))
        return nullptr;
    // A stretch within a thousandth leaves the cut-out at its size.
    const float s = std::clamp(m_pictureModel->perspectiveInfo().widthHeightScale, -1.0f, 1.0f);
    // For example 0.0005 is passed as no scale at all, while 0.25 is passed as it is. The clamp
    // above has already brought values beyond 1 or -1 to those limits.
    const QorSoftware::optional<float> scale = s < -0.001f || s > 0.001f ? QorSoftware::optional<float>(s)
                                                                         : QorSoftware::nullopt;
    auto picture = m_pictureModel->makeCroppedImageWithWidthHeightScale(scale, QorSoftware::nullopt);
    if (!picture || !(picture->Size().width > 0 && picture->Size().height > 0))
        return nullptr;
    // Stored before FitOutputSize, whose size setters notify observers. An observer that asks for
    // this picture during that call then gets the stored one and does not start a second set-up.
    m_designSizePreviewImage = picture;
    // The ratio is kept to three decimals, so 1024 by 768 gives 1.333. FitOutputSize needs it and
    // therefore comes after.
    m_fImageRatio = std::round(picture->Size().width / picture->Size().height * 1000.0) / 1000.0;
    // A sliver rounds to 0: keep the division defined, the clamps keep both sides in the box.
    if (!(m_fImageRatio > 0))
        m_fImageRatio = 0.001;
    FitOutputSize();
    // The finder works on a 32-bit copy within the size limits, while the helper below receives
    // the cut-out itself.
    if (auto bitmap = LimitedBitmapOf(picture))
        m_outlineFinder.SetSourceImage(bitmap.get());
    m_imageToDesignHelper->setRemoveTransparetColor(QorSoftware::nullopt);
    m_imageToDesignHelper->setSourceImage(picture);
    m_imageToDesignHelper->setOutputSize({m_outputDesignWidth, m_outputDesignHeight});
    return m_designSizePreviewImage;
}

std::shared_ptr<QCAModel::Image> QCAModel::setupDesignSizePreviewImage_perspective()
{
    // The picture model's perspective cut-out is the one correction of the four corners.
    auto picture = m_pictureModel->_perspectiveImage();
    // Covers a missing cut-out as well, since LimitedBitmapOf returns none for null. A returned
    // bitmap has both sides above zero, which the division below relies on.
    auto corrected = LimitedBitmapOf(picture);
    if (!corrected)
        return nullptr;
    // The picture is made again from the limited bitmap, so the preview, the finder and the helper
    // all work from the same pixels and the ratio fits each of them.
    picture = PictureOf(*corrected);
    if (!picture)
        return nullptr;
    m_designSizePreviewImage = picture;
    const float ratio = float(corrected->GetSize().width) / float(corrected->GetSize().height);
    m_fImageRatio = std::round(double(ratio) * 1000.0) / 1000.0;
    if (!(m_fImageRatio > 0))
        m_fImageRatio = 0.001;
    FitOutputSize();
    m_outlineFinder.SetSourceImage(corrected.get());
    m_imageToDesignHelper->setSourceImage(picture);
    m_imageToDesignHelper->setOutputSize({m_outputDesignWidth, m_outputDesignHeight});
    return m_designSizePreviewImage;
}

// Border skips the outline step and starts from the design-size picture. Embroidery has no
// threshold step, so it gets null and reloadThresholdTimerFunc stops there.
std::shared_ptr<QCAModel::Image> QCAModel::thresholdSourceImage()
{
    if (m_type == kBorder)
        return designSizePreviewImage();
    if (m_type == kTrace)
        return outlinedImage();
    return nullptr;
}

std::shared_ptr<QCAModel::Image> QCAModel::outlinedImage()
{
    std::lock_guard guard(m_monitor);
    // Built on first request after a reset. The result can still be null when the finder has no
    // source to work from.
    if (!m_OutlinedImage)
        reloadOutlinedImage();
    return m_OutlinedImage;
}

void QCAModel::reloadOutlinedImage()
{
    std::lock_guard guard(m_monitor);
    // The given picture has no design-size page to make the finder's source: the first
    // outline makes it.
    if (m_type == kTrace && !m_outlineFinder.GetSourceImage())
        designSizePreviewImage();
    // When the finder yields nothing the stored pictures are left as they are; the design is
    // dropped in either case.
    if (const auto outlined = OutlineOfSettings())
        KeepOutlinedImage(PictureOf(*outlined));
    resetOutputDesign();
}

QorSoftware::COutlineImageFinder::Picture QCAModel::OutlineOfSettings()
{
    // The count is capped while still 64 bits wide, so the cast to int cannot overflow. Without
    // outline finding the finder's source is used unexpanded.
    return m_findOutline ? m_outlineFinder.GetExpandedImage(int(std::min(m_outlineExpandTimes, kMaximumExpandTimes)))
                         : m_outlineFinder.GetSourceImage();
}

// Replaces the outlined picture and clears what was derived from it: the thresholded picture and
// the helper's bitmap. The output size is read back and passed in again because SetSourceImage
// takes both together.
void QCAModel::KeepOutlinedImage(std::shared_ptr<Image> picture)
{
    Foundation::KeyValueChange change(*this, "outlinedImage");
    m_OutlinedImage = std::move(picture);
    m_ThresholdedImage.reset();
    m_zadurUvoduzHelper.SetSourceImage(nullptr, m_zadurUvoduzHelper.GetOutputSize());
}

// Makes the picture without storing it or notifying anyone, and leaves that to adoptOutlinedImage.
// The work and the change of the model's state can thus be done at different times.
std::shared_ptr<QCAModel::Image> QCAModel::makeOutlinedImage()
{
    std::lock_guard guard(m_monitor);
    if (m_OutlinedImage)
        return m_OutlinedImage;
    const auto outlined = OutlineOfSettings();
    return outlined ? PictureOf(*outlined) : nullptr;
}

std::shared_ptr<QCAModel::Image> QCAModel::adoptOutlinedImage(std::shared_ptr<Image> picture)
{
    std::lock_guard guard(m_monitor);
    // The first stored picture wins. If a changed setting has reloaded the outline since
    // makeOutlinedImage ran, the picture passed in is out of date and is discarded; the caller
    // should use the returned one.
    if (!m_OutlinedImage && picture) {
        KeepOutlinedImage(std::move(picture));
        resetOutputDesign();
    }
    return m_OutlinedImage;
}

std::shared_ptr<QCAModel::Image> QCAModel::thresholdedImage()
{
    std::lock_guard guard(m_monitor);
    // Asks for an immediate rebuild, since the result is returned right away. It is null while
    // preview updates are locked or when there is no source picture.
    if (!m_ThresholdedImage)
        reloadThresholdedImageWithDelay(false);
    return m_ThresholdedImage;
}

void QCAModel::reloadThresholdedImageWithDelay(bool delay)
{
    if (!canUpdatePreview())
        return;
    // A waiting rebuild is cancelled by each new request. A run of quick changes, such as a moving
    // slider, therefore ends in one rebuild after the last of them, and an immediate request takes
    // the place of a waiting one.
    if (m_threasholdReloadTimer) {
        m_threasholdReloadTimer->Invalidate();
        m_threasholdReloadTimer.reset();
    }
    if (!delay) {
        reloadThresholdTimerFunc(nullptr);
        return;
    }
    // The timer holds the model weakly, so a waiting rebuild does not keep it alive and does
    // nothing once it is gone.
    std::weak_ptr<Foundation::Object> weak = weak_from_this();
    m_threasholdReloadTimer = Foundation::Timer::Scheduled(kThresholdDelay, false, [weak](Foundation::Timer& timer) {
        if (auto self = std::static_pointer_cast<QCAModel>(weak.lock()))
            self->reloadThresholdTimerFunc(&timer);
    });
}

void QCAModel::reloadThresholdTimerFunc(Foundation::Timer*)
{
    // The timer does not repeat, so its handle is cleared first; a request that arrives during the
    // rebuild then has no spent timer to cancel.
    m_threasholdReloadTimer.reset();
    const auto source = thresholdSourceImage();
    if (!source)
        return;
    // The block refers to the local source by reference, so it has to be finished before
    // startProcessingBlock returns. The design is dropped after that, when the helper already has
    // the new bitmap.
    QorProgressWindow::startProcessingBlock(
        [this, &source](const std::shared_ptr<QorProgressWindow>&) {
            auto bitmap = LimitedBitmapOf(source);
            if (!bitmap)
                return;
            ++m_thresholdRebuildCount;
            // Transparent areas are turned to white before the threshold, which otherwise would
            // judge whatever colour lies beneath them.
            bitmap->RemoveTransparency(255, 255, 255);
            // Only the low eight bits count: the default 127 stays 127, while 300 would act as 44.
            Gfx::CImageEnhance::MakeMonochromeBitmap(bitmap.get(), uint8_t(m_monochromeThreshold & 0xFF));
            {
                // The inner scope ends the change notice as soon as the new picture is in place,
                // before the helper gets its bitmap.
                Foundation::KeyValueChange change(*this, "thresholdedImage");
                m_ThresholdedImage = PictureOf(*bitmap);
            }
            m_zadurUvoduzHelper.SetSourceImage(bitmap.get(), m_zadurUvoduzHelper.GetOutputSize());
        },
        QorSoftware::Localization::ProgramLocalizedString("Processing image..."));
    resetOutputDesign();
}

std::shared_ptr<QCAModel::Image> QCAModel::quickTraceImage()
{
    // Draws the trace with the current thread, stitch and sensitivity settings without building a
    // design or touching m_Design. It uses the trace settings whatever the current type is.
    const auto thread = m_singleThreadColor ? m_singleThreadColor->embThread() : QorSoftware::Qh4::CEmbThread();
    const auto picture = m_zadurUvoduzHelper.ZadurUvoduzImage(CZadurUvoduzHelper::Trace, quickTraceStitchType(), thread,
                                                              zadurUvoduzAreaSensivity(), m_stitchParams);
    return picture ? PictureOf(*picture) : nullptr;
}

std::shared_ptr<QCAModel::Image> QCAModel::fabricTexture() const
{
    const std::string name = StitchParameters::CFabricStitchOptions::GetFabricTypeName(
        m_imageToDesignHelper->fabricType());
    const auto colour = fabricColour();
    // A texture needs both a name and a colour; with either missing there is none, and the caller
    // has to cope with null.
    if (name.empty() || !colour)
        return nullptr;
    return QorHelpers::ImageWithColoredQorTexture(name, colour);
}

QorSoftware::optional<Graphics::Color> QCAModel::fabricColour() const
{
    // The settings are read afresh on each call, so a changed background colour shows up without
    // the model having to watch for it.
    return Foundation::Make<QORConfigureSettingsBase>()->BackgroundColour();
}

void QCAModel::DropDerivedPictures()
{
    m_designSizePreviewImage.reset();
    {
        // Each picture is cleared inside its own change notice, and the braces close the first
        // before the second begins. The design-size picture is not an observed property and needs
        // none.
        Foundation::KeyValueChange outlined(*this, "outlinedImage");
        m_OutlinedImage.reset();
    }
    Foundation::KeyValueChange thresholded(*this, "thresholdedImage");
    m_ThresholdedImage.reset();
}

// Brings the options back to their starting values. Dropping the derived pictures is the task of
// rotatedImageHasChanged.
void QCAModel::originalImageHasChanged() { resetToDefaults(); }

void QCAModel::rotatedImageHasChanged()
{
    DropDerivedPictures();
    setThreadColorsImage(nullptr);
    resetOutputDesign();
}

void QCAModel::setThreadColorsImage(std::shared_ptr<Image> image)
{
    Foundation::SetObserved(*this, "threadColorsImage", m_threadColorsImage, std::move(image));
}

// ---- thread colours

void QCAModel::resetThreadsToNbOfColors(int64_t count)
{
    // A count is applied only when a thread colour picture exists already. A negative count, as
    // resetThreads passes, or a missing picture makes the helper choose its threads from the
    // start. The cap keeps a large 64-bit count within int.
    if (count >= 0 && m_threadColorsImage) {
        m_imageToDesignHelper->setColorCount(int(std::min<int64_t>(count, INT32_MAX)));
        m_imageToDesignHelper->updateThreads();
    } else {
        m_imageToDesignHelper->resetThreads();
    }
    setThreadColorsImage(m_imageToDesignHelper->outputImage());
    resetOutputDesign();
}

void QCAModel::resetThreads()
{
    resetThreadsToNbOfColors(-1);
    resetOutputDesign();
}

void QCAModel::updateThreadColorImage()
{
    // With a picture present only the output image is redrawn, so the current thread list is kept;
    // without one the helper has to pick threads first.
    if (m_threadColorsImage)
        m_imageToDesignHelper->updateOutputImage();
    else
        m_imageToDesignHelper->resetThreads();
    setThreadColorsImage(m_imageToDesignHelper->outputImage());
    resetOutputDesign();
}

void QCAModel::addThreadWith(uint8_t red, uint8_t green, uint8_t blue)
{
    // The thread colour picture is not renewed here; updateThreadColorImage does that, so several
    // threads can be added before one redraw.
    m_imageToDesignHelper->addThreadWith(red, green, blue);
}

// ---- output design

QCAModel::SubDesign QCAModel::designForPreview(ShapeListObjects::CShapeList* list, bool sizeAndPositionCorrection)
{
    // The stored design serves only callers that want no shapes. A caller that passes a list needs
    // it filled, and that takes a new build, whose result then replaces the stored design.
    if (!list && m_Design)
        return m_Design;
    if (m_type == kTrace || m_type == kBorder) {
        const bool border = m_type == kBorder;
        const auto thread = m_singleThreadColor ? m_singleThreadColor->embThread() : QorSoftware::Qh4::CEmbThread();
        // Left empty when no correction is wanted; otherwise it carries the rounded size from
        // correctionSize.
        QorSoftware::optional<SizeI> size;
        if (sizeAndPositionCorrection)
            size = correctionSize();
        m_Design = m_zadurUvoduzHelper.ZadurUvoduzDesign(border ? CZadurUvoduzHelper::Border : CZadurUvoduzHelper::Trace,
                                                         border ? quickBorderStitchType() : quickTraceStitchType(),
                                                         thread, zadurUvoduzAreaSensivity(), m_stitchParams, list, size);
    } else {
        m_Design = m_imageToDesignHelper->createZadurUvoduzDesignWithOutputShapes(list, sizeAndPositionCorrection);
    }
    // Runs after every build, so the preview and the figures belong to the design just stored. A
    // design that is missing or has no stitches clears them.
    SetStatistics(m_Design && m_Design->GetStitchCount() > 0);
    return m_Design;
}

std::vector<QCAModel::SubDesign> QCAModel::designsForPreview()
{
    // The preview page asks from its progress sheet's worker; the model, its helpers and
    // the observers of its statistics belong to the main thread, which serves the
    // hand-over while the sheet runs.
    SubDesign design;
    // The caller waits until the main thread has finished, which is why the local design can be
    // captured by reference. The main thread must be free to serve the call, or the wait does not
    // end.
    Foundation::DispatchSyncMain([this, &design] { design = designForPreview(); });
    if (!design || design->GetStitchCount() == 0)
        return {};
    return {design};
}

// Tells whether a design with at least one stitch came out. The result stays in m_Design, so a
// following designForPreview without a list returns it at once.
bool QCAModel::buildDesignForPreview(const std::shared_ptr<QorAssistantProtocol>& assistant)
{
    bool built = false;
    // The model builds on the main thread, which serves the hand-over behind the sheet.
    const auto build = [this, &built](const std::shared_ptr<QorProgressWindow>&) { built = !designsForPreview().empty(); };
    // The block writes to the local flag, so the assistant has to complete it before its call
    // returns. Without an assistant the same work runs directly, with no progress window.
    if (assistant)
        assistant->startProcessingBlock(build, QorSoftware::Localization::ProgramLocalizedString(kProcessingText));
    else
        build(nullptr);
    return built;
}

void QCAModel::SetStatistics(bool haveDesign)
{
    using QorSoftware::EmbroideryEditing::MmFormatterType;
    int64_t stitches = 0, colours = 0;
    std::string width, widthTip, height, heightTip;
    std::shared_ptr<Image> preview;
    // Without a design the values set above stand, so observers receive zero counts, empty texts
    // and no picture in place of the former design's figures.
    if (haveDesign) {
        const auto params = QorSoftware::Qh4::Drawing::EmbStitchDrawingParams::Make3D({}, -1.0f, {}, {});
        const QorSoftware::Qh4::COneOrManyDesigns set(std::vector<SubDesign>{m_Design});
        Make3DBitmapScaleAndMaxDim scale;
        scale.scale = 1.0f;
        scale.maxDimension = Make3DBitmapScaleAndMaxDim::defaultMax();
        preview = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(scale, &set, &params, nullptr);
        const auto bounds = QorSoftware::Qh4::GetBounds(std::vector<SubDesign>{m_Design},
                                                        QorSoftware::Qh4::EGetBounds::Stitches);
        // Bounds are in tenths of a millimetre, so edges at -400 and 405 give a width of 80.5 mm.
        // The size comes from the stitches, so it can differ from the output size that was asked
        // for.
        const float w = float(bounds.right - bounds.left) / 10.0f, h = float(bounds.bottom - bounds.top) / 10.0f;
        stitches = int64_t(m_Design->GetStitchCount());
        colours = int64_t(m_Design->GetColourCount());
        // The text shows the user's own unit and the tooltip the other one, by swapping the same
        // two formatter types.
        const auto shown = MmFormatterType(m_isMetric ? 1 : 3), other = MmFormatterType(m_isMetric ? 3 : 1);
        using QorSoftware::EmbroideryEditing::QorMeasurementGetValueString;
        width = QorMeasurementGetValueString(w, shown, false);
        widthTip = QorMeasurementGetValueString(w, other, false);
        height = QorMeasurementGetValueString(h, shown, false);
        heightTip = QorMeasurementGetValueString(h, other, false);
    }
    // All values are worked out before the first one is announced, since each of these calls may
    // set observers running.
    Foundation::SetObserved(*this, "imageForPreview", m_imageForPreview, std::move(preview));
    Foundation::SetObserved(*this, "designStitchCount", m_designStitchCount, stitches);
    Foundation::SetObserved(*this, "designColorCount", m_designColorCount, colours);
    Foundation::SetObserved(*this, "designWidthStr", m_designWidthStr, std::move(width));
    Foundation::SetObserved(*this, "designWidthTooltipStr", m_designWidthTooltipStr, std::move(widthTip));
    Foundation::SetObserved(*this, "designHeightStr", m_designHeightStr, std::move(height));
    Foundation::SetObserved(*this, "designHeightTooltipStr", m_designHeightTooltipStr, std::move(heightTip));
}

// Called after any change that affects stitching, and after the new value is stored, since
// observers of the preview are told at once. The stitch count, colour count and size texts stay
// until the next build replaces them.
void QCAModel::resetOutputDesign()
{
    m_Design.reset();
    Foundation::SetObserved(*this, "imageForPreview", m_imageForPreview, nullptr);
}

void QCAModel::unlockUpdatePreview()
{
    // The lock is a count, so nested holders each release their own share. The test keeps an extra
    // unlock from taking it below zero.
    if (m_lockUpdatePreview > 0)
        --m_lockUpdatePreview;
}
