#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"

#include "Platform/AppKit/View.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

ControlPanelController::ControlPanelController() : ViewController("ControlPanelController") {}

void ControlPanelController::LoadView()
{
    auto view = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, kControlPanelMaxWidth, 400));
    view->SetIdentifier("control-panel");
    SetView(view);
}

} // namespace QorSoftware::Studio
