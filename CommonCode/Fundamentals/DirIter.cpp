#include "Fundamentals/DirIter.h"

#include "Fundamentals/TextConversions.h"

#include <sys/stat.h>

namespace QorSoftware {

DirIter::DirIter(const std::wstring& folder) : m_folder(folder)
{
    if (m_folder.empty() || m_folder.back() != L'/')
        m_folder += L'/';
    if (!folder.empty())
        m_dir = ::opendir(Utf16ToUtf8(folder).c_str());
}

DirIter::~DirIter()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool DirIter::Next()
{
    if (!m_dir) {
        m_current.reset();
        return false;
    }
    for (;;) {
        const dirent* entry = ::readdir(m_dir);
        if (!entry) {
            m_current.reset();
            ::closedir(m_dir);
            m_dir = nullptr;
            return false;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        const std::wstring path = m_folder + ExpandUtf8(name);
        if (type == DT_UNKNOWN) {
            // Some file systems do not report types in the listing; ask without following links.
            struct stat st {};
            if (::lstat(Utf16ToUtf8(path).c_str(), &st) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type != DT_DIR && type != DT_REG)
            continue;
        m_current = Entry{type == DT_DIR, ExpandUtf8(name), path};
        return true;
    }
}

std::pair<std::vector<std::wstring>, std::vector<std::wstring>> FindFilesAndFolders(std::wstring folder)
{
    std::pair<std::vector<std::wstring>, std::vector<std::wstring>> result;
    if (folder.empty())
        return result;
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    DirIter it(folder);
    while (it.Next()) {
        const auto& [isFolder, name, path] = *it.Current();
        (isFolder ? result.second : result.first).push_back(path);
    }
    return result;
}

void FindFilesInFolder(const std::wstring& folder, const FolderFilesCallback& callback, bool recursive)
{
    std::vector<std::wstring> work{folder};
    for (size_t i = 0; i < work.size(); ++i) {
        auto [files, folders] = FindFilesAndFolders(work[i]);
        if (recursive)
            work.insert(work.end(), folders.begin(), folders.end());
        if (!callback(work[i], std::move(files)))
            return;
    }
}

} // namespace QorSoftware
