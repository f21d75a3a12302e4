#pragma once
// The print page: the overview, the real-size template and the worksheets of the split,
// each through a print operation whose options are kept for this page after a print
// that ran.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/SplitAssistants/MultiPositionHoops.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class PrintInfo;
class PrintOperation;
class View;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) SPAPrintOptionsVC : public QorAssistantPage {
    QOR_OBJECT(SPAPrintOptionsVC, QorAssistantPage)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using SPAModel = QorSoftware::SplitAssistants::SPAModel;
    static constexpr const char* kKey = "SPAPrintOptionsVC";

    static void Describe(QorPlatform::Foundation::ClassBuilder<SPAPrintOptionsVC>& c);
    SPAPrintOptionsVC();
    explicit SPAPrintOptionsVC(std::shared_ptr<SPAModel> model);

    std::string title() const override;
    std::string key() const override { return kKey; }
    std::optional<std::string> helpID() const override { return "SplitProjectAssistant_PrintOptions"; }
    bool isLastPage() const override { return true; }

    void onPrintOverviewPressed(const ObjectPtr& sender);
    void onPrintTemplatePressed(const ObjectPtr& sender);
    void onPrintWorksheetPressed(const ObjectPtr& sender);
    void printOperationDidRun(const std::shared_ptr<QorPlatform::AppKit::PrintOperation>& operation, bool success);

    // The three views as the buttons make them (tests print them straight to files).
    std::shared_ptr<QorPlatform::AppKit::View> MakeOverviewView() const;
    std::shared_ptr<QorPlatform::AppKit::View> MakeTemplateView() const;
    std::shared_ptr<QorPlatform::AppKit::View> MakeWorksheetView();
    // The moved copies a multi-position hoop's worksheet prints.
    const SPAModel::Sections& multiHoopDesign() const { return m_multiHoopDesign; }
    const std::shared_ptr<QorPlatform::AppKit::PrintInfo>& printInfo() const { return m_printInfo; }

private:
    void RunPrint(const std::shared_ptr<QorPlatform::AppKit::View>& view, bool worksheet);

    std::shared_ptr<SPAModel> m_model;
    std::shared_ptr<QorPlatform::AppKit::PrintInfo> m_printInfo;
    SPAModel::Sections m_multiHoopDesign;
};

// The worksheet's shift of a multi-position hoop's section: the first position one way,
// the later ones the other, by half the hoop less half the overlap.
QorSoftware::CommonTypes::PointI MultiPositionShift(QorSoftware::SplitAssistants::MultiPositionSet set, bool natural,
                                                   QorSoftware::CommonTypes::SizeI hoop, int overlap, size_t index);
void RegisterSPAPrintOptionsVCLayout();
