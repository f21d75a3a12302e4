#pragma once
// The monogram assistant: a tab assistant of four pages (type and envelope, full
// letters, small letters, border) on one monogram model; Done keeps the settings as the
// user's next start and hands the sub-designs and the description to the caller.
#include "SkeinhubUI1/Assistants/Window/QorTabAssistantWindow.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"

#include <memory>

class __attribute__((visibility("default"))) MonogramAssistant : public QorTabAssistantWindow {
    QOR_OBJECT(MonogramAssistant, QorTabAssistantWindow)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MonogramAssistant>& c);

    // The saved or default settings.
    static std::shared_ptr<MonogramAssistant> init();
    // An existing monogram; the settings files are not read.
    static std::shared_ptr<MonogramAssistant> initWithMonogramData(const MAModel::Data& data);
    static std::shared_ptr<MonogramAssistant> initWithModel(std::shared_ptr<MAModel> model);

    MonogramAssistant();
    void onDonePressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Empty without a model; regenerates first.
    MAModel::SubDesigns monogramDesigns();
    const MAModel::Data* monogramData() const { return m_model ? &m_model->monogramData() : nullptr; }
    const std::shared_ptr<MAModel>& model() const { return m_model; }

private:
    // A preview that a damaged font ended is told on the assistant's window.
    void tellFontError(const std::string& message);

    std::shared_ptr<MAModel> m_model;
    QorPlatform::Foundation::ObservationToken m_fontErrorObservation;
};
