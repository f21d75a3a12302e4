#include "SkeinhubUI1/Pickers/ConfirmOKCancel.h"

#include "SkeinhubUI1/Core/AlertPanels.h"

namespace QorSoftware {

bool ConfirmOKCancel(const std::string& message, const std::string& informativeText)
{
    // The alert helper answers 0 for OK, which reads backwards at every call site.
    return RunAlertPanelOKCancel(message, informativeText) == 0;
}

} // namespace QorSoftware
