/*
 * Opens the suite's preferences program from a menu item that brings its own target. The item
 * makes its launcher when first asked, and the selector it returns must be spelled like the action
 * that Describe registers.
 */
#include "SkeinhubUI1/Core/ConfigureLauncher.h"

#include "Localization/ProgramStrings.h"
#include "Platform/Foundation/Task.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/FindBinary.h"

void QorConfigureLauncher::Describe(QorPlatform::Foundation::ClassBuilder<QorConfigureLauncher>& c)
{
    c.Action("launchConfigure:", &QorConfigureLauncher::launchConfigure);
}

void QorConfigureLauncher::launchConfigure(const std::shared_ptr<QorPlatform::Foundation::Object>&)
{
    if (QorSoftware::FindBinary::LaunchSuiteProgram(kQorConfigureProgramName, kQorConfigureDesktopId))
        return;
    RunAlertPanel_Warning(QorSoftware::Localization::ProgramLocalizedString(kQorConfigureLaunchFailed));
}

std::shared_ptr<QorConfigureLauncher> QorConfigureLauncherMenuItem::launcher() const
{
    // Two threads asking at once still get the same launcher. The launcher is made here and not in
    // the constructor, so an item nobody asks has none.
    std::lock_guard<std::mutex> lock(m_monitor);
    if (!m_launcher)
        m_launcher = QorPlatform::Foundation::Make<QorConfigureLauncher>();
    return m_launcher;
}

QorPlatform::Foundation::Selector QorConfigureLauncherMenuItem::Action() const
{
    return QorPlatform::Foundation::Sel("launchConfigure:");
}
