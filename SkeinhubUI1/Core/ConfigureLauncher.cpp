#include "SkeinhubUI1/Core/ConfigureLauncher.h"

#include "Localization/ProgramStrings.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/Task.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/FindBinary.h"

void QorConfigureLauncher::Describe(QorPlatform::Foundation::ClassBuilder<QorConfigureLauncher>& c)
{
    c.Action("launchConfigure:", &QorConfigureLauncher::launchConfigure);
}

void QorConfigureLauncher::launchConfigure(const std::shared_ptr<QorPlatform::Foundation::Object>&)
{
    using namespace QorSoftware::FindBinary;
    std::vector<Candidate> candidates;
    // The suite's own program folder comes first, as a copy installed with the suite
    // wins over one registered elsewhere.
    if (const std::string folder = SuiteProgramFolder(); !folder.empty())
        candidates.push_back(Location_AbsolutePath(folder + "/" + kQorConfigureProgramName));
    candidates.push_back([] { return BundleByBundleId(kQorConfigureDesktopId); });
    candidates.push_back([]() -> std::optional<std::string> {
        std::string path = QorPlatform::Foundation::FindExecutableOnPath(kQorConfigureProgramName);
        return path.empty() ? std::nullopt : std::optional<std::string>(std::move(path));
    });
    if (const auto found = Find(candidates, false).first)
        if (QorPlatform::Foundation::LaunchDetachedProcess(*found, {}))
            return;
    RunAlertPanel_Warning(QorSoftware::Localization::ProgramLocalizedString(kQorConfigureLaunchFailed));
}

std::shared_ptr<QorConfigureLauncher> QorConfigureLauncherMenuItem::launcher() const
{
    std::lock_guard<std::mutex> lock(m_monitor);
    if (!m_launcher)
        m_launcher = QorPlatform::Foundation::Make<QorConfigureLauncher>();
    return m_launcher;
}

QorPlatform::Foundation::Selector QorConfigureLauncherMenuItem::Action() const
{
    return QorPlatform::Foundation::Sel("launchConfigure:");
}
