/*
 * Turns the root paths of the settings provider into folder listings. A root is read as a wide
 * string, converted to a path through UTF-8, and then either listed one level deep or created if
 * missing. Filesystem queries report through error codes, so a folder that cannot be read shortens
 * a listing instead of throwing.
 */
#include "Fundamentals/QorResources/EnumeratorSupport.h"

#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/Log.h"

namespace QorSoftware::QorResources {

namespace bfs = boost::filesystem;

std::wstring SettingsRoot(SettingsProvider::Singleton::Lock& lock, const char* key)
{
    const wchar_t* path = lock.get()->GetSystemFilePathW(key);
    // A null path becomes an empty string, which ForEachCategoryFolder and MakeUserRoot both take
    // as "no root".
    return path ? std::wstring(path) : std::wstring();
}

bfs::path ToFsPath(const std::wstring& wide)
{
    return bfs::path(Utf16ToUtf8(wide));
}

bool HasQorresFile(const bfs::path& folder)
{
    boost::system::error_code ec;
    // A failed open or step sets ec and ends the loop, so an unreadable folder counts as holding
    // no descriptor.
    for (bfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        boost::system::error_code statusError;
        if (!bfs::is_regular_file(entry.status(statusError)))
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
    boost::system::error_code ec;
    if (root.empty() || !bfs::is_directory(rootPath, ec))
        return;
    // An unreadable root or entry is left out with a log line; the others still list.
    bfs::directory_iterator it(rootPath, ec), end;
    if (ec)
        QorPlatform::Foundation::Log("resources: the folder %s cannot be read: %s\n", rootPath.string().c_str(),
                                     ec.message().c_str());
    for (; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        boost::system::error_code entryError;
        if (!bfs::is_directory(entry.path(), entryError))
            continue;
        // The callback wants "is empty", hence the negation: a folder with only sub-folders or
        // other files is reported as empty.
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
    // A fresh home has none of the folders above it either; a folder that cannot be
    // made lists nothing, which the listing already copes with.
    boost::system::error_code error;
    if (!bfs::is_directory(rootPath, error))
        bfs::create_directories(rootPath, error);
    // Returned whether or not the creation worked, so a non-empty result does not prove that the
    // folder exists.
    return rootPath;
}

std::wstring Lowercased(std::wstring text)
{
    MakeLower(text);
    return text;
}

} // namespace QorSoftware::QorResources
