/*
 * Shows modal alerts and makes folders, one call for each job. The alert helpers share MakeAlert,
 * differ in the style they pass, and wait in RunModal until the user answers. Making a folder
 * shows no alert and reports through the returned path.
 */
#include "SkeinhubUI1/Core/AlertPanels.h"

#include "Platform/Foundation/FileManager.h"
#include "SkeinhubUI1/Core/FrameworkEntry.h"

namespace {

using QorPlatform::AppKit::Alert;
using QorPlatform::AppKit::AlertStyle;

std::shared_ptr<Alert> MakeAlert(const std::string& message, const std::string& informativeText,
                                 const RunAlertPanelExtras& extras, AlertStyle style)
{
    auto alert = QorPlatform::Foundation::Make<Alert>();
    alert->SetMessageText(message);
    if (!informativeText.empty())
        alert->SetInformativeText(informativeText);
    alert->SetStyle(extras.style.value_or(style));
    return alert;
}

} // namespace

void RunAlertPanel_Warning(const std::string& message, const std::string& informativeText,
                           const RunAlertPanelExtras& extras)
{
    MakeAlert(message, informativeText, extras, AlertStyle::Warning)->RunModal();
}

void RunAlertPanel_Critical(const std::string& message, const std::string& informativeText,
                            const RunAlertPanelExtras& extras)
{
    MakeAlert(message, informativeText, extras, AlertStyle::Critical)->RunModal();
}

void RunAlertPanel_Informational(const std::string& message, const std::string& informativeText,
                                 const RunAlertPanelExtras& extras)
{
    MakeAlert(message, informativeText, extras, AlertStyle::Informational)->RunModal();
}

int RunAlertPanelOKCancel(const std::string& message, const std::string& informativeText,
                          const RunAlertPanelExtras& extras)
{
    auto alert = MakeAlert(message, informativeText, extras, AlertStyle::Warning);
    // The answer is told by position: OK is added first and so gives kAlertFirstButtonReturn.
    // Swapping these two lines would swap the results 0 and 1.
    alert->AddButton(RunAlertOKButtonTitle());
    alert->AddButton(RunAlertCancelButtonTitle());
    return alert->RunModal() == QorPlatform::AppKit::kAlertFirstButtonReturn ? 0 : 1;
}

std::optional<std::string> CreateFolderIfNotExist(const std::string& path, bool checkIsFolder)
{
    // Success is judged below by looking at the disk again, so a folder that another program made
    // in the meantime counts too.
    if (!path.empty() && !QorPlatform::Foundation::IsDirectory(path))
        QorPlatform::Foundation::CreateDirectories(path);
    // An empty path gives nullopt with the check, and comes back as an empty string without it.
    if (checkIsFolder && (path.empty() || !QorPlatform::Foundation::IsDirectory(path)))
        return std::nullopt;
    return path;
}
