/*
 * Builds the assistant window in its two variants, each time making one SPAModel first and then
 * the pages over it. The assistant and every page hold that same model, which is how the choices
 * of one page reach the next. The order of the addPage calls is the order of the pages.
 */
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SplitProjectAssistant.h"

#include "Localization/ProgramStrings.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAPrintOptionsVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASaveEmbroideryVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASplitEmbroideryVC.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

void SplitProjectAssistant::Describe(Foundation::ClassBuilder<SplitProjectAssistant>&) {}

// The base class takes the title before the body sets the title format, and the model is moved in,
// so callers that still need it pass a copy of their pointer.
SplitProjectAssistant::SplitProjectAssistant(std::string title, std::shared_ptr<SPAModel> model)
    : QorAssistantWindow(std::move(title), true), m_model(std::move(model))
{
    setTitleFormat(std::string(kTitleFormat));
    setHelpIdentifier(kHelpIdentifier);
}

std::shared_ptr<SplitProjectAssistant> SplitProjectAssistant::initWithDesign(SPAModel::SubDesign design,
                                                                             SPAModel::SubDesign decoration,
                                                                             const std::string& filename)
{
    // No hoop and an overlap of 0.0 are passed, since on this path both are chosen later, on the
    // split page.
    auto model = std::make_shared<SPAModel>(std::move(design), std::move(decoration), nullptr, 0.0);
    model->setFilename(filename);
    auto assistant = Foundation::Make<SplitProjectAssistant>(ProgramLocalizedString("Split Project Assistant"), model);
    assistant->addPage(Foundation::Make<SPASplitEmbroideryVC>(model), false);
    assistant->addPage(Foundation::Make<SPASaveEmbroideryVC>(model), true);
    assistant->addPage(Foundation::Make<SPAPrintOptionsVC>(model), true);
    return assistant;
}

std::shared_ptr<SplitProjectAssistant>
SplitProjectAssistant::initWithDesign(SPAModel::SubDesign design, const SplitProjectAdvancedSettings& advancedSettings,
                                      const std::string& filename, std::shared_ptr<QORHoopIdentifier> hoop,
                                      bool turnableHoop)
{
    // The overlap is only cast, not scaled: a setting of 200 goes in as 200.0, in the splitter's
    // unit of 0.1 mm.
    auto model = std::make_shared<SPAModel>(std::move(design), nullptr, std::move(hoop),
                                            double(advancedSettings.m_otherParams.m_overlap));
    model->setFilename(filename);
    model->setIsTurnableHoop(turnableHoop);
    model->setAdvancedSettings(advancedSettings);
    auto assistant = Foundation::Make<SplitProjectAssistant>(ProgramLocalizedString("Split Design"), model);
    assistant->addPage(Foundation::Make<SPASaveEmbroideryVC>(model), true);
    assistant->addPage(Foundation::Make<SPAPrintOptionsVC>(model), true);
    return assistant;
}
