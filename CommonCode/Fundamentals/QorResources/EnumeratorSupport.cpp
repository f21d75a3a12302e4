#include "Fundamentals/QorResources/EnumeratorSupport.h"

#include "Fundamentals/TextEncodings.h"

namespace QorSoftware::QorResources {

namespace bfs = boost::filesystem;

std::wstring SettingsRoot(SettingsProvider::Singleton::Lock& lock, const char* key)
{
    const wchar_t* path = lock.get()->GetSystemFilePathW(key);
    return path ? std::wstring(path) : std::wstring();
}

bfs::path ToFsPath(const std::wstring& wide)
{
    return bfs::path(Utf16ToUtf8(wide));
}

bool HasQorresFile(const bfs::path& folder)
{
    for (const auto& entry : bfs::directory_iterator(folder)) {
        if (!bfs::is_regular_file(entry.status()))
            continue;
        std::string ext = entry.path().extension().string();
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (ext == ".qorres")
            return true;
    }
    return false;
}

void ForEachCategoryFolder(const std::wstring& root, const SubFolderCallback& callback)
{
    const bfs::path rootPath = ToFsPath(root);
    if (root.empty() || !bfs::is_directory(rootPath))
        return;
    for (const auto& entry : bfs::directory_iterator(rootPath)) {
        if (!bfs::is_directory(entry.path()))
            continue;
        if (!callback(Utf8ToUtf16(entry.path().string()), Utf8ToUtf16(entry.path().filename().string()),
                      !HasQorresFile(entry.path())))
            return;
    }
}

bfs::path MakeUserRoot(const std::wstring& root)
{
    if (root.empty())
        return {};
    const bfs::path rootPath = ToFsPath(root);
    if (!bfs::is_directory(rootPath))
        bfs::create_directory(rootPath);
    return rootPath;
}

std::wstring Lowercased(std::wstring text)
{
    MakeLower(text);
    return text;
}

} // namespace QorSoftware::QorResources
