/*
 * Keeps one installed settings object and one notifier for the process, both built on first use.
 * The mutex guards the installed pointer, not the values inside the object.
 */
#include "EmbroideryEditing/ConfigureSettings.h"

#include <mutex>

namespace QorSoftware::EmbroideryEditing {

namespace {

std::mutex& SettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold SettingsMutex for as long as they use the reference.
std::shared_ptr<ConfigureSettings>& Installed()
{
    static std::shared_ptr<ConfigureSettings> settings;
    return settings;
}

} // namespace

void ConfigureSettings::set(std::shared_ptr<ConfigureSettings> settings)
{
    std::lock_guard<std::mutex> lock(SettingsMutex());
    Installed() = std::move(settings);
}

std::shared_ptr<ConfigureSettings> ConfigureSettings::get()
{
    std::lock_guard<std::mutex> lock(SettingsMutex());
    if (!Installed())
        Installed() = std::make_shared<ConfigureSettings>();
    // The caller gets its own share, so its object survives a later set.
    return Installed();
}

ConfigureSettingsNotifier* ConfigureSettings::GetNotificationObject()
{
    static std::once_flag once;
    static std::unique_ptr<ConfigureSettingsNotifier> notifier;
    std::call_once(once, [] { notifier = std::make_unique<ConfigureSettingsNotifier>(); });
    return notifier.get();
}

} // namespace QorSoftware::EmbroideryEditing
