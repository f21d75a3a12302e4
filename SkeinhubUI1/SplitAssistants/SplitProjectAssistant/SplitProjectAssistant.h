#pragma once
// The split project assistant: a design too large for one hooping taken through the
// split page (hoop, overlap, options and layout), the save page (the sections as numbered
// machine files) and the print page (overview, template and worksheets), all over one
// model. The splitter's hand-over skips the split page.
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"

#include <memory>
#include <string>

class __attribute__((visibility("default"))) SplitProjectAssistant : public QorAssistantWindow {
    QOR_OBJECT(SplitProjectAssistant, QorAssistantWindow)
public:
    using SPAModel = QorSoftware::SplitAssistants::SPAModel;
    using SplitProjectAdvancedSettings = QorSoftware::SplitAssistants::SplitProjectAdvancedSettings;

    static constexpr const char* kHelpIdentifier = "SplitProjectAssistant";
    static constexpr const char* kTitleFormat = "%1$@: %2$@";

    static void Describe(QorPlatform::Foundation::ClassBuilder<SplitProjectAssistant>& c);
    // Made only through the two initialisers below.
    static std::shared_ptr<SplitProjectAssistant> init() { return nullptr; }
    // The editor's assistant: the three pages.
    static std::shared_ptr<SplitProjectAssistant> initWithDesign(SPAModel::SubDesign design, SPAModel::SubDesign decoration,
                                                                 const std::string& filename);
    // The splitter's: its layout already made, the save and print pages only.
    static std::shared_ptr<SplitProjectAssistant> initWithDesign(SPAModel::SubDesign design,
                                                                 const SplitProjectAdvancedSettings& advancedSettings,
                                                                 const std::string& filename,
                                                                 std::shared_ptr<QORHoopIdentifier> hoop,
                                                                 bool turnableHoop);

    SplitProjectAssistant(std::string title, std::shared_ptr<SPAModel> model);
    const std::shared_ptr<SPAModel>& model() const { return m_model; }

private:
    std::shared_ptr<SPAModel> m_model;
};
