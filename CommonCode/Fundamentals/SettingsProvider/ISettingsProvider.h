#pragma once
// Maps a named key ("SysFontsRootFolder") to the full path of a data file or folder.
#include <map>
#include <string>

namespace QorSoftware::SettingsProvider {

class ISettingsProvider {
public:
    // The full path of the key, or null for an unknown key. The text belongs to the
    // provider and stays valid while the provider lives.
    virtual const wchar_t* GetSystemFilePathW(const char* key) = 0;
    // A new provider of the same class with the same roots; free it with Release.
    virtual ISettingsProvider* Clone() const = 0;
    virtual void Release() = 0;
    // Whether the keyed path can be opened for reading.
    virtual bool CheckFileExistsB(const char* key) = 0;
    virtual ~ISettingsProvider() = default;
};

// Keeps each resolved path so that a key always answers with the same pointer.
template <class MapType>
class SettingsProviderBaseT : public ISettingsProvider {
protected:
    // Joins root and relative path, collapses doubled separators, turns backslashes
    // into slashes, caches the result under the key (a cached entry wins) and returns it.
    const wchar_t* CacheAndReturn(const std::string& key, const std::wstring& root, const wchar_t* relativePath);

    MapType m_cache;
};

using SettingsProviderBase = SettingsProviderBaseT<std::map<std::string, std::wstring>>;

extern template class SettingsProviderBaseT<std::map<std::string, std::wstring>>;

} // namespace QorSoftware::SettingsProvider
