#include "StitchFormatsAtelierI/DMVHelpers.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Uuid.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace QorSoftware::AtelierI {

namespace {

std::uint64_t RealFreeSpace(const std::string& path, bool& ok)
{
    struct statvfs info {};
    ok = ::statvfs(path.c_str(), &info) == 0;
    return ok ? static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize : 0;
}

std::uint64_t (*g_freeSpace)(const std::string&, bool&) = &RealFreeSpace;

// Entry names of one folder, hidden names included, without "." and ".."; sorted so
// every walk meets them in the same order.
bool ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

bool RemoveItem(const std::string& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    return !error && !fs::exists(fs::symlink_status(path, error));
}

// fsync of every file and folder of a tree: a copy onto a stick counts only once it is
// on the medium.
bool SyncTree(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    if (S_ISLNK(info.st_mode))
        return true;
    bool ok = true;
    if (S_ISDIR(info.st_mode)) {
        std::vector<std::string> names;
        ListFolder(path, names);
        for (const auto& name : names)
            ok = SyncTree(path + "/" + name) && ok;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool SyncParent(const std::string& path)
{
    const std::string parent = fs::path(path).parent_path().string();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::wstring ToWide(const std::string& utf8)
{
    return makeWString(utf8);
}

std::string ApplicationIdentifier()
{
    const char* name = program_invocation_short_name;
    return (name != nullptr && *name != 0) ? name : "qor";
}

} // namespace

std::string CutUtf8(const std::string& utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    std::size_t cut = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.substr(0, cut);
}

bool WildcardMatch(const std::wstring& pattern, const std::wstring& name)
{
    // Iterative glob with one back-tracking point per '*'.
    std::size_t p = 0, n = 0, star = std::wstring::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            mark = n;
        } else if (star != std::wstring::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

namespace CDMVHelpers {

std::string HostPath(const std::wstring& path)
{
    std::wstring copy = path;
    findAndReplace(copy, L"\\", L"/");
    return Utf16ToUtf8(copy);
}

void PathAppend(std::wstring& path, std::wstring more)
{
    if (!path.empty() && path.back() != L'/')
        path.push_back(L'/');
    if (!more.empty() && (more.front() == L'\\' || more.front() == L'/'))
        more.erase(0, 1);
    path += more;
}

void AddBackslash(std::wstring& path)
{
    if (!path.empty() && path.back() != L'/')
        path.push_back(L'/');
}

void RemoveBackslash(std::wstring& path)
{
    if (!path.empty() && path.back() == L'/')
        path.pop_back();
}

bool IsDirectory(const std::wstring& path)
{
    struct stat info {};
    return ::stat(HostPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::wstring& path)
{
    struct stat info {};
    return ::stat(HostPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

static std::wstring LastComponent(const std::wstring& path)
{
    std::wstring p = path;
    while (p.size() > 1 && p.back() == L'/')
        p.pop_back();
    const auto slash = p.rfind(L'/');
    return slash == std::wstring::npos ? p : p.substr(slash + 1);
}

std::wstring FindFileName(const std::wstring& path)
{
    const std::wstring last = LastComponent(path);
    const auto dot = last.rfind(L'.');
    return (dot == std::wstring::npos || dot == 0) ? last : last.substr(0, dot);
}

std::wstring FindExtension(const std::wstring& path)
{
    const std::wstring last = LastComponent(path);
    const auto dot = last.rfind(L'.');
    return (dot == std::wstring::npos || dot == 0) ? std::wstring() : last.substr(dot + 1);
}

void RemoveExtension(std::wstring& path)
{
    const auto dot = path.rfind(L'.');
    if (dot != std::wstring::npos)
        path.erase(dot);
}

int PathAccess(const std::wstring& path, int)
{
    struct stat info {};
    return ::stat(HostPath(path).c_str(), &info) == 0 ? 0 : -1;
}

bool MakeDirectory(const std::wstring& path)
{
    std::error_code error;
    fs::create_directories(HostPath(path), error);
    return IsDirectory(path);
}

int DeleteDirectory(const std::wstring& path)
{
    const std::string host = HostPath(path);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(host, error)))
        return -1;
    return RemoveItem(host) ? 0 : -1;
}

int DeleteFile(const std::wstring& path)
{
    return DeleteDirectory(path);
}

namespace {

thread_local CMediumSave* t_openMediumSave = nullptr;

std::string SavePath(const std::wstring& path)
{
    std::wstring copy = path;
    findAndReplace(copy, L"\\", L"/");
    return WidePathToUtf8(copy);
}
QorPlatform::Foundation::SaveFileCalls* g_mediumSaveCalls = nullptr;

} // namespace

CMediumSave::CMediumSave() : m_outer(t_openMediumSave)
{
    if (m_outer == nullptr) {
        m_own = std::make_unique<QorPlatform::Foundation::SaveTransaction>(g_mediumSaveCalls);
        t_openMediumSave = this;
    }
}

CMediumSave::~CMediumSave()
{
    if (t_openMediumSave == this)
        t_openMediumSave = nullptr;
}

void CMediumSave::Remove(const std::wstring& path)
{
    CMediumSave* root = m_outer != nullptr ? m_outer : this;
    root->m_own->StageRemoval(SavePath(path));
}

bool CMediumSave::Commit()
{
    if (m_outer != nullptr)
        return true;
    t_openMediumSave = nullptr;
    return m_own->Commit();
}

void CMediumSave::SetCallsForTesting(QorPlatform::Foundation::SaveFileCalls* calls)
{
    g_mediumSaveCalls = calls;
}

bool SaveMediumFile(const std::wstring& path, std::span<const std::uint8_t> bytes)
{
    if (t_openMediumSave != nullptr) {
        CMediumSave* root = t_openMediumSave;
        return root->m_own && root->m_own->Stage(SavePath(path), bytes);
    }
    QorPlatform::Foundation::SaveTransaction save(g_mediumSaveCalls);
    return save.Stage(SavePath(path), bytes) && save.Commit();
}

std::wstring FormatString(const wchar_t* format, ...)
{
    std::vector<wchar_t> buffer(5000, L'\0');
    va_list args;
    va_start(args, format);
    std::vswprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // A text too long for the buffer is cut at its end rather than dropped.
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

std::wstring CreateUUID()
{
    std::string text = UuidAsHexString2(MakeUuid());
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return ToWide(text);
}

static std::string SystemTemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp != nullptr && *tmp == '/') ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::wstring GetTempFolder()
{
    const std::string folder = SystemTemporaryFolder() + "/" + ApplicationIdentifier();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        fs::permissions(folder, fs::perms::owner_all, error);
    }
    return ToWide(folder);
}

std::wstring MakeWorkingFolder()
{
    std::string pattern = SystemTemporaryFolder() + "/" + ApplicationIdentifier() + "-media-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        return {};
    return ToWide(buffer.data());
}

CWorkingFolder::CWorkingFolder() : m_path(MakeWorkingFolder()) {}

CWorkingFolder::~CWorkingFolder()
{
    if (!m_path.empty())
        RemoveItem(HostPath(m_path));
}

std::vector<std::wstring> GetRemovableMounts(RemovableMountsType type)
{
    std::vector<std::wstring> paths;
    if (type != Floppy && type != UsbStick)
        return paths;
    const auto wanted = type == Floppy ? FileSystem::FloppySizedFat : FileSystem::LargeFatOrHfs;
    for (const auto& [url, kind] : FileSystem::EnumerateRemovableWritableMounts(false)) {
        if (kind != wanted)
            continue;
        std::wstring path = ToWide(url.path);
        while (path.size() > 1 && path.back() == L'/')
            path.pop_back();
        paths.push_back(path);
    }
    return paths;
}

bool IsUSBDrive(const std::wstring& path)
{
    const auto sticks = GetRemovableMounts(UsbStick);
    return std::find(sticks.begin(), sticks.end(), path) != sticks.end();
}

void SetFreeSpaceQueryForTesting(std::uint64_t (*query)(const std::string&, bool&))
{
    g_freeSpace = query != nullptr ? query : &RealFreeSpace;
}

bool CheckForDiskSpace(const wchar_t* path)
{
    if (path == nullptr)
        return false;
    bool ok = false;
    const std::uint64_t free = g_freeSpace(Utf16ToUtf8(std::wstring(path)), ok);
    return ok && free > 0xDFFFFF;
}

bool ClearFolder(const wchar_t* path)
{
    if (path == nullptr)
        return true;
    const std::string folder = HostPath(path);
    std::vector<std::string> names;
    if (!ListFolder(folder, names))
        return true;
    for (const auto& name : names)
        if (!RemoveItem(folder + "/" + name))
            return false;
    return true;
}

bool CopyFile(const wchar_t* source, const wchar_t* destination, bool failIfExists)
{
    if (source == nullptr || destination == nullptr)
        return false;
    const std::string from = HostPath(source);
    const std::string to = HostPath(destination);
    std::error_code error;
    const bool exists = fs::exists(fs::symlink_status(to, error));
    if (exists && failIfExists)
        return false;
    if (!fs::exists(fs::symlink_status(from, error)))
        return false;
    // Copy beside the destination first, so a failed copy leaves the old item in place.
    const fs::path target(to);
    const std::string staged = (target.parent_path() / (".~" + target.filename().string() + "." + Utf16ToUtf8(CreateUUID()))).string();
    fs::copy(from, staged, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error || !SyncTree(staged)) {
        RemoveItem(staged);
        return false;
    }
    if (fs::is_directory(staged, error) && exists) {
        // rename() cannot put a folder over a non-empty one: move the old aside first.
        const std::string aside = staged + ".old";
        if (::rename(to.c_str(), aside.c_str()) != 0 || ::rename(staged.c_str(), to.c_str()) != 0) {
            ::rename(aside.c_str(), to.c_str());
            RemoveItem(staged);
            return false;
        }
        RemoveItem(aside);
        return SyncParent(to);
    }
    if (exists && fs::is_directory(to, error) && !RemoveItem(to)) {
        RemoveItem(staged);
        return false;
    }
    if (::rename(staged.c_str(), to.c_str()) != 0) {
        RemoveItem(staged);
        return false;
    }
    return SyncParent(to);
}

struct CFileFind::State {
    bool hasList = false;
    std::vector<std::wstring> names;
    std::wstring folder;
    std::size_t index = 0;
};

CFileFind::CFileFind() : m_state(std::make_unique<State>()) {}
CFileFind::~CFileFind() = default;

bool CFileFind::FindFile(const std::wstring& pattern)
{
    std::wstring path = pattern;
    findAndReplace(path, L"\\", L"/");
    *m_state = State();
    const auto slash = path.rfind(L'/');
    std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    if (folder.empty())
        folder = L"/";
    const std::wstring namePattern = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::vector<std::string> names;
    if (!ListFolder(Utf16ToUtf8(folder), names) || names.empty())
        return false;
    for (const auto& name : names) {
        const std::wstring wide = ToWide(name);
        if (WildcardMatch(namePattern, wide))
            m_state->names.push_back(wide);
    }
    if (m_state->names.empty())
        return false;
    if (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    m_state->folder = folder;
    m_state->hasList = true;
    return true;
}

bool CFileFind::FindNextFile()
{
    if (!m_state->hasList)
        return false;
    if (m_state->index + 1 < m_state->names.size()) {
        ++m_state->index;
        return true;
    }
    *m_state = State();
    return false;
}

std::wstring CFileFind::GetFileName() const
{
    if (!m_state->hasList || m_state->index >= m_state->names.size())
        return {};
    return m_state->names[m_state->index];
}

std::wstring CFileFind::GetFilePath() const
{
    if (!m_state->hasList || m_state->index >= m_state->names.size())
        return {};
    std::wstring path = m_state->folder;
    PathAppend(path, m_state->names[m_state->index]);
    return path;
}

bool CFileFind::IsDirectory() const
{
    const std::wstring path = GetFilePath();
    return !path.empty() && CDMVHelpers::IsDirectory(path);
}

} // namespace CDMVHelpers

CDirList::CDirList(const wchar_t* root)
{
    m_Recursive = true;
    m_RootPath = root != nullptr ? root : L"";
    if (!m_RootPath.empty()) {
        m_FileList.clear();
        CDMVHelpers::AddBackslash(m_RootPath);
        DoSearchInternal(m_RootPath.c_str());
    }
}

bool CDirList::Reset(const wchar_t* root)
{
    m_RootPath = root != nullptr ? root : L"";
    m_FileList.clear();
    CDMVHelpers::AddBackslash(m_RootPath);
    return DoSearchInternal(m_RootPath.c_str());
}

bool CDirList::DoSearch()
{
    return DoSearchInternal(m_RootPath.c_str());
}

bool CDirList::DoSearchInternal(const wchar_t* folder)
{
    if (folder == nullptr)
        return false;
    std::wstring path = folder;
    CDMVHelpers::AddBackslash(path);
    if (!CDMVHelpers::IsDirectory(path))
        return false;
    // Symbolic links to folders are listed as files, never followed: a link back up the
    // tree would otherwise recurse without end.
    constexpr int kMaxDepth = 64;
    std::vector<std::wstring> files;
    CDMVHelpers::CFileFind find;
    for (bool more = find.FindFile(path + L"*"); more; more = find.FindNextFile()) {
        const std::wstring entry = find.GetFilePath();
        struct stat info {};
        const bool isFolder = ::lstat(CDMVHelpers::HostPath(entry).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!isFolder) {
            files.push_back(entry);
        } else if (m_Recursive) {
            if (m_depth >= kMaxDepth)
                return false;
            ++m_depth;
            const bool ok = DoSearchInternal(entry.c_str());
            --m_depth;
            if (!ok)
                return false;
        }
    }
    m_FileList.insert(m_FileList.end(), files.begin(), files.end());
    m_FileList.push_back(path);
    return true;
}

} // namespace QorSoftware::AtelierI
