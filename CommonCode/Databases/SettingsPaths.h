#pragma once
// The keyed file path of the settings provider, copied while its lock is held.
#include "Fundamentals/SettingsProvider/Singleton.h"

#include <optional>
#include <string>

namespace QorSoftware::Data {

inline std::optional<std::wstring> KeyedPath(const char* key)
{
    SettingsProvider::Singleton::Lock lock;
    const wchar_t* path = lock.get()->GetSystemFilePathW(key);
    if (path == nullptr)
        return std::nullopt;
    return std::wstring(path);
}

} // namespace QorSoftware::Data
