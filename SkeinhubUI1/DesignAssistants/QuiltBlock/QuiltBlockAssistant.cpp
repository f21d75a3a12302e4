/*
 * Assembles the quilt block assistant from six pages that work on one shared model, and runs it as
 * a sheet on a document window. The choices made on the pages collect in the model. When the sheet
 * ends with the finished code, the model generates the sub-designs and these go to the caller's
 * callback.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QuiltBlockAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBAdjustEmbroideryVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBLoadEmbroideryVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectFillPatternVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectQuiltBlockVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBSelectShapeVC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBStyleVC.h"

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

QuiltBlockAssistant::QuiltBlockAssistant()
    : QorAssistantWindow(ProgramLocalizedString("Quilt Block Assistant"), true), m_model(QBModel::Make())
{
    setTitleFormat(std::string("%1$@: %2$@"));
    // Each page gets the same model, so a choice made on one page is there for the pages after it.
    addPage(Foundation::Make<QBStyleVC>(m_model));
    addPage(Foundation::Make<QBSelectQuiltBlockVC>(m_model));
    addPage(Foundation::Make<QBLoadEmbroideryVC>(m_model));
    addPage(Foundation::Make<QBAdjustEmbroideryVC>(m_model));
    addPage(Foundation::Make<QBSelectShapeVC>(m_model));
    addPage(Foundation::Make<QBSelectFillPatternVC>(m_model));
    setHelpIdentifier("QuiltBlockAssistant");
}

QBModel::SubDesigns QuiltBlockAssistant::quiltBlockDesign() const
{
    return m_model ? m_model->createQuiltBlock() : QBModel::SubDesigns{};
}

void QuiltBlockAssistant::PresentAsSheet(std::shared_ptr<QuiltBlockAssistant> assistant,
                                         const std::shared_ptr<AppKit::Window>& documentWindow, Finished finished)
{
    // Without an assistant or a document window nothing is shown, and finished is not called
    // either.
    if (!assistant || !documentWindow)
        return;
    auto window = assistant->GetWindow();
    // The sheet's handler holds the assistant until the sheet ends.
    documentWindow->BeginSheet(window, [assistant, finished = std::move(finished)](long code) mutable {
        if (auto w = assistant->GetWindow())
            w->OrderOut();
        // Any other code skips the generation altogether. This must stay ahead of the timer below,
        // whose capture moves the assistant out of the handler.
        const auto designs = code == kCodeFinished ? assistant->quiltBlockDesign() : QBModel::SubDesigns{};
        if (!designs.empty() && finished)
            finished(designs);
        // Released on the next pass of the run loop: the sheet ends from inside the
        // assistant's own button action.
        Foundation::Timer::Scheduled(0, false, [held = std::move(assistant)](Foundation::Timer&) mutable { held.reset(); });
    });
}
