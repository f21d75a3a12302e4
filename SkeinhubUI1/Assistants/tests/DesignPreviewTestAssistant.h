#pragma once
// An assistant of two pages for the design preview page's tests: a plain welcome page,
// then the preview over the given model, reached with Continue.
#include "SkeinhubUI1/Assistants/DesignPreview/QorPageDesignPreview.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"

#include <memory>

namespace AssistantTests {

class PreviewAssistant : public QorAssistantWindow {
    QOR_OBJECT(PreviewAssistant, QorAssistantWindow)
public:
    explicit PreviewAssistant(std::shared_ptr<QorDesignPreviewModel> model) : QorAssistantWindow("Preview", false)
    {
        addPage(QorPlatform::Foundation::Make<RecordingPage>(log, "Welcome", QorPlatform::Foundation::Size{560, 400}));
        preview = QorPlatform::Foundation::Make<QorPageDesignPreview>(std::move(model));
        addPage(preview);
    }
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<QorPageDesignPreview> preview;
};

} // namespace AssistantTests
