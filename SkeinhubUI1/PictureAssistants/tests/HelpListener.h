#pragma once
// Stands for the host's application delegate in the picture assistants' tests: records
// the help identifiers asked for through the framework's help action.
#include "Platform/AppKit/Responder.h"
#include "Platform/AppKit/View.h"

#include <memory>
#include <string>
#include <vector>

namespace PictureAssistantTest {

class HelpListener : public QorPlatform::AppKit::Responder {
    QOR_OBJECT(HelpListener, QorPlatform::AppKit::Responder)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<HelpListener>& c)
    {
        c.Action("qorUiFrameworkActnShowHelp:",
                 [](HelpListener& h, const std::shared_ptr<QorPlatform::Foundation::Object>& sender) {
                     if (auto view = std::dynamic_pointer_cast<QorPlatform::AppKit::View>(sender))
                         h.asked.push_back(view->Identifier());
                 });
    }
    std::vector<std::string> asked;
};

} // namespace PictureAssistantTest
