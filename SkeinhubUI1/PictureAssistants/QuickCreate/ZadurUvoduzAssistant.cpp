/*
 * Sets up the pages of the assistant around one shared QCAModel and hands out the result as a
 * design copy or as VOD bytes. Each constructor first creates the model in its mode and then calls
 * CommonInit, which uses that mode to decide whether the picture pages are added. The pages
 * receive the same model, or its picture model, so what one page changes is seen by the others.
 * Results are taken from the model at the time of the call and are not kept here.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/ZadurUvoduzAssistant.h"

#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Localization/ProgramStrings.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageChoosePicture.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCABorderOptionsPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAChooseThreadColorsPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCADesignSizePage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAMonochromeTresholdPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAOutlinePage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCASelectMethodPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAStitchOptionsPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCATraceOptionsPage.h"
#include "SkeinhubUI1/PictureAssistants/RotateCrop/QorPageRotateCropPicture.h"

#include <exception>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

void ZadurUvoduzAssistant::Describe(Foundation::ClassBuilder<ZadurUvoduzAssistant>& c)
{
    QorPictureServicesRequestor::DescribeServices(c);
}

ZadurUvoduzAssistant::ZadurUvoduzAssistant(Foundation::Size sizeMm)
    : QorAssistantWindow(ProgramLocalizedString("RurevirErozuv Assistant"), true), m_model(QCAModel::Create(QCAModel::kModeNormal))
{
    CommonInit(sizeMm);
}

ZadurUvoduzAssistant::ZadurUvoduzAssistant(std::shared_ptr<Graphics::Image> picture, Foundation::Size sizeMm)
    : QorAssistantWindow(ProgramLocalizedString("RurevirErozuv Assistant"), true),
      m_model(QCAModel::Create(QCAModel::kModeGivenPicture))
{
    // The picture goes in first, so that CommonInit creates the pages over a picture model that
    // already holds it.
    m_model->pictureModel()->setOriginalImage(std::move(picture));
    CommonInit(sizeMm);
}

ZadurUvoduzAssistant::~ZadurUvoduzAssistant() = default;

void ZadurUvoduzAssistant::CommonInit(Foundation::Size sizeMm)
{
    setTitleFormat("%1$@: %2$@");
    // The size is stored before the pages are made, so a page that reads it while being
    // constructed finds it.
    m_model->setInitialOutputDesignSize(sizeMm);
    // These names only make the bool argument of addPage readable at the calls below.
    constexpr bool kSmall = true, kLarge = false;
    // Fixed orientations are not offered here.
    auto rotateCrop = QorPageRotateCropPicture::initWithModel(m_model->pictureModel(), false);
    auto designSize = Foundation::Make<QCADesignSizePage>(m_model);
    auto threadColours = Foundation::Make<QCAChooseThreadColorsPage>(m_model);
    auto stitchOptions = Foundation::Make<QCAStitchOptionsPage>(m_model);
    auto outline = Foundation::Make<QCAOutlinePage>(m_model);
    auto threshold = Foundation::Make<QCAMonochromeTresholdPage>(m_model);
    auto traceOptions = Foundation::Make<QCATraceOptionsPage>(m_model);
    auto borderOptions = Foundation::Make<QCABorderOptionsPage>(m_model);
    addPage(Foundation::Make<QCASelectMethodPage>(m_model), kSmall);
    // With a picture from the caller, the pages for choosing, cropping and sizing are not added,
    // which leaves seven pages instead of ten.
    if (m_model->mode() == QCAModel::kModeNormal) {
        addPage(Foundation::Make<QorPageChoosePicture>(m_model->pictureModel()), kSmall);
        addPage(rotateCrop, kSmall);
        addPage(designSize, kSmall);
    }
    addPage(threadColours, kLarge);
    addPage(stitchOptions, kSmall);
    addPage(outline, kSmall);
    addPage(threshold, kLarge);
    addPage(traceOptions, kLarge);
    addPage(borderOptions, kLarge);
    setHelpIdentifier(kHelpIdentifier);
}

std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> ZadurUvoduzAssistant::finalDesign()
{
    // The model keeps its own design; the clone can be changed or outlive the assistant without
    // touching it. A null design is passed on as null.
    auto design = m_model->designForPreview();
    return design ? design->Clone() : nullptr;
}

std::optional<std::vector<uint8_t>> ZadurUvoduzAssistant::getShapesAsVODWithSizeAndPositionCorrection(bool sizeAndPositionCorrection)
{
    ShapeListObjects::CShapeList list;
    // Only the shapes the list receives are wanted, not the design.
    m_model->designForPreview(&list, sizeAndPositionCorrection);
    QorSoftware::Archivers::MemoryStreamRW stream;
    const ShapeListObjects::HoopInfo hoop{"", 0, kVodHoopSide, kVodHoopSide, ""};
    // A failed write is logged and becomes nullopt, so callers need no handler for exceptions
    // derived from std::exception.
    try {
        ShapeListObjects::Save(list, stream, hoop, {}, nullptr, {}, {}, ShapeListObjects::SchemaWriteVersion::Current);
    } catch (const std::exception& e) {
        Foundation::Log("quick-create shapes not written: %s\n", e.what());
        return std::nullopt;
    }
    // An empty stream counts as a failure as well, so a returned vector holds at least one byte.
    if (stream.GetBytes().empty())
        return std::nullopt;
    return std::move(stream.GetBytes());
}

// Gives the picture services the same picture model the pages work on.
std::shared_ptr<QorPictureModel> ZadurUvoduzAssistant::servicesPictureModel() { return m_model ? m_model->pictureModel() : nullptr; }

void ZadurUvoduzAssistant::WindowDidLoad()
{
    // The base class finishes loading first, because the window is dereferenced on the next line
    // and must exist by then. The assistant must be owned by a shared_ptr for shared_from_this to
    // work.
    QorAssistantWindow::WindowDidLoad();
    acceptDroppedPictures(*GetWindow(), shared_from_this());
}
