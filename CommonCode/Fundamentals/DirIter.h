#pragma once
// One-level directory reading and a breadth-first folder walk. Only sub-folders and
// regular files are reported; links are neither followed nor listed.
#include "Fundamentals/Optional.h"

#include <dirent.h>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace QorSoftware {

class DirIter {
public:
    // (is folder, name, full path)
    using Entry = std::tuple<bool, std::wstring, std::wstring>;

    // Nothing is opened for an empty folder; an unreadable one lists nothing.
    explicit DirIter(const std::wstring& folder);
    ~DirIter();
    DirIter(const DirIter&) = delete;
    DirIter& operator=(const DirIter&) = delete;

    // Moves to the next sub-folder or regular file; false at the end.
    bool Next();
    const QorSoftware::optional<Entry>& Current() const { return m_current; }

private:
    DIR* m_dir = nullptr;
    QorSoftware::optional<Entry> m_current;
    std::wstring m_folder;
};

// (regular files, sub-folders) as full paths, in the order the directory reports them.
std::pair<std::vector<std::wstring>, std::vector<std::wstring>> FindFilesAndFolders(std::wstring folder);

// Calls back with each folder and its files, breadth-first; stops when it returns false.
using FolderFilesCallback = std::function<bool(std::wstring folder, std::vector<std::wstring> files)>;
void FindFilesInFolder(const std::wstring& folder, const FolderFilesCallback& callback, bool recursive);

} // namespace QorSoftware
