/*
 * Builds the monogram assistant window from one model and ties the two together. The three
 * factories end in initWithModel, which hands the same model to the four pages, so an edit on one
 * page reaches the others through it. The window also watches the model's font error text and
 * shows it as a sheet. Done saves the user's settings through the model before the base class
 * handles the press.
 */
#include "SkeinhubUI1/DesignAssistants/Monogram/MonogramAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MABorderVC.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MALetterVC.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAMonogramVC.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

void MonogramAssistant::Describe(Foundation::ClassBuilder<MonogramAssistant>& c)
{
    c.Action("onDonePressed:", &MonogramAssistant::onDonePressed);
}

MonogramAssistant::MonogramAssistant()
    : QorTabAssistantWindow(ProgramLocalizedString("DididuvAdevezud Assistant"), true)
{
}

std::shared_ptr<MonogramAssistant> MonogramAssistant::init() { return initWithModel(MAModel::init()); }

std::shared_ptr<MonogramAssistant> MonogramAssistant::initWithMonogramData(const MAModel::Data& data)
{
    return initWithModel(MAModel::initWithMonogramData(data));
}

std::shared_ptr<MonogramAssistant> MonogramAssistant::initWithModel(std::shared_ptr<MAModel> model)
{
    auto assistant = Foundation::Make<MonogramAssistant>();
    assistant->m_model = model;
    assistant->addPage(Foundation::Make<MAMonogramVC>(model));
    assistant->addPage(Foundation::Make<MAFullLetterVC>(model));
    assistant->addPage(Foundation::Make<MASmallLetterVC>(model));
    assistant->addPage(Foundation::Make<MABorderVC>(model));
    assistant->setHelpIdentifier("MonogramAssistant");
    if (model) {
        // The observation is stored in the assistant itself, so a strong pointer in the callback
        // would keep the assistant alive through its own member.
        std::weak_ptr<MonogramAssistant> weak = assistant;
        assistant->m_fontErrorObservation =
            Foundation::Observe(model, "fontErrorMessage", Foundation::kObserveNew, [weak](const Foundation::ObservedChange&) {
                auto self = weak.lock();
                if (self && self->m_model)
                    self->tellFontError(self->m_model->fontErrorMessage());
            });
    }
    return assistant;
}

void MonogramAssistant::tellFontError(const std::string& message)
{
    // An empty message means there is no error to tell. Without a window, or while another sheet
    // is open, the message is dropped and not queued for later.
    auto window = GetWindow();
    if (message.empty() || !window || window->AttachedSheet())
        return;
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(message);
    alert->AddButton(ProgramLocalizedString("OK"));
    alert->BeginSheetModal(window, nullptr);
}

void MonogramAssistant::onDonePressed(const std::shared_ptr<Foundation::Object>& sender)
{
    if (m_model)
        m_model->saveUserData();
    QorTabAssistantWindow::onDonePressed(sender);
}

MAModel::SubDesigns MonogramAssistant::monogramDesigns() { return m_model ? m_model->monogramDesigns() : MAModel::SubDesigns{}; }
