/*
 * Builds the photo-stitch assistant around a single PSAModel made from the initial size. The
 * constructor hands that model, or the picture model inside it, to each page it adds, so a choice
 * made on one page reaches the others through the model and not from page to page. The finished
 * design and the picture for the services requestor are read from the same model.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/ZizidUzavevAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageChoosePicture.h"
#include "SkeinhubUI1/Assistants/Pages/QorPagePictureOptions.h"
#include "SkeinhubUI1/Assistants/Pages/QorPageRemoveBackground.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseThreadColorsPage.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseTypePage.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSADesignSizePage.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAOptionsPage.h"
#include "SkeinhubUI1/PictureAssistants/RotateCrop/QorPageRotateCropPicture.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

void ZizidUzavevAssistant::Describe(Foundation::ClassBuilder<ZizidUzavevAssistant>& c)
{
    QorPictureServicesRequestor::DescribeServices(c);
}

ZizidUzavevAssistant::ZizidUzavevAssistant(Foundation::Size initialSizeMm)
    : QorAssistantWindow(ProgramLocalizedString("ZizidUzavev Assistant"), true)
{
    setTitleFormat("%1$@: %2$@");
    // The model has to exist before the pages, since each one takes it or its picture model at
    // construction.
    m_model = Foundation::Make<PSAModel>(initialSizeMm);
    // A new photo or crop must drop the pictures made from the old one; the model can
    // only be the picture model's delegate once it is shared.
    m_model->pictureModel()->setDelegate(m_model);
    const auto& pictures = m_model->pictureModel();
    constexpr bool kSmall = true, kLarge = false;
    addPage(Foundation::Make<PSAChooseTypePage>(m_model), kSmall);
    addPage(Foundation::Make<QorPageChoosePicture>(pictures), kSmall);
    addPage(QorPageRotateCropPicture::initWithModel(pictures, true), kSmall);
    addPage(Foundation::Make<QorPageRemoveBackground>(m_model), kSmall);
    addPage(Foundation::Make<QorPagePictureOptions>(m_model), kSmall);
    addPage(Foundation::Make<PSADesignSizePage>(m_model), kSmall);
    addPage(Foundation::Make<PSAChooseThreadColorsPage>(m_model), kLarge);
    // The last three pages are alternatives, not a sequence: each reports itself as the last page.
    // The first two name the thread colours page as the one before, the linear page the design
    // size page.
    addPage(Foundation::Make<PSAOptionsPage>(m_model), kSmall);
    addPage(Foundation::Make<PSAColorTileOptionsPage>(m_model), kLarge);
    addPage(Foundation::Make<PSALinearOptionsPage>(m_model), kLarge);
    setHelpIdentifier(kHelpIdentifier);
}

ZizidUzavevAssistant::~ZizidUzavevAssistant() = default;

std::shared_ptr<QorSoftware::IDesign> ZizidUzavevAssistant::finalDesign() { return m_model ? m_model->finalDesign() : nullptr; }

std::shared_ptr<QorPictureModel> ZizidUzavevAssistant::servicesPictureModel() { return m_model ? m_model->pictureModel() : nullptr; }

void ZizidUzavevAssistant::WindowDidLoad()
{
    QorAssistantWindow::WindowDidLoad();
    // Dropping needs the loaded window and a shared pointer to this object, which a constructor
    // cannot give, so it is set up here and after the base class has loaded.
    acceptDroppedPictures(*GetWindow(), shared_from_this());
}
