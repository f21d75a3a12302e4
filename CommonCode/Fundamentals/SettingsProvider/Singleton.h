#pragma once
// The process-wide settings provider, reached only through a Lock on
// "SettingsProviderCS" (recursive, so locks nest on one thread).
#include "Fundamentals/SettingsProvider/ISettingsProvider.h"

#include <string>
#include <vector>

namespace QorSoftware::SettingsProvider {

namespace Singleton {

class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // The installed provider; installs a default one on first use. Never null.
    // Valid only while this lock is held.
    ISettingsProvider* get();
    // The installed provider or null; never creates one.
    ISettingsProvider* get_no_init();
    // Installs a clone of the provider; the caller keeps its own. The previous
    // provider is released at once.
    void set(const ISettingsProvider& provider);
};

} // namespace Singleton

// The keys offered to callers that list or check all paths.
std::vector<std::string> ListOfQorSettingsProviderKeys();

// The keyed path as platform text (UTF-8); empty for an unknown key.
std::string NSSettingsProviderPath(const char* key);

} // namespace QorSoftware::SettingsProvider
