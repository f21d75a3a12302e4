/*
 * Puts a MinimalSettingsProvider in place for the whole process, setting it while the singleton's
 * lock is held, on the first call only.
 */
#include "Plugins/Previews/MinimalSettingsProvider.h"

#include "Fundamentals/SettingsProvider/Singleton.h"

#include <mutex>

namespace QorSoftware::Previews {

void InitSettingsProvider_Once()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const MinimalSettingsProvider provider;
        SettingsProvider::Singleton::Lock lock;
        lock.set(provider);
    });
}

} // namespace QorSoftware::Previews
