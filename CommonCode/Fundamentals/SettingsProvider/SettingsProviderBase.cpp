#include "Fundamentals/SettingsProvider/ISettingsProvider.h"

#include "Fundamentals/TextConversions.h"

namespace QorSoftware::SettingsProvider {

template <class MapType>
const wchar_t* SettingsProviderBaseT<MapType>::CacheAndReturn(const std::string& key, const std::wstring& root,
                                                               const wchar_t* relativePath)
{
    std::wstring path = root;
    if (relativePath != nullptr)
        path += relativePath;
    // Each pass halves a run of separators; three passes make runs of up to 8 single.
    for (int pass = 0; pass < 3; ++pass) {
        findAndReplace(path, L"//", L"/");
        findAndReplace(path, L"\\\\", L"\\");
    }
    findAndReplace(path, L"\\", L"/");
    auto it = m_cache.emplace(key, std::move(path)).first;
    return it->second.c_str();
}

template class SettingsProviderBaseT<std::map<std::string, std::wstring>>;

} // namespace QorSoftware::SettingsProvider
