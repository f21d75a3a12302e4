#pragma once
// The Windows-style host file interface of the machine media code: wide paths that may
// use backslashes (turned into slashes before they reach the file system), 0 / -1
// results, a wildcard finder, a recursive folder lister and the removable volumes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class SaveFileCalls;
class SaveTransaction;
}

namespace QorSoftware::AtelierI {

namespace CDMVHelpers {

enum RemovableMountsType : int {
    Floppy = 0,
    UsbStick = 1,
};

void PathAppend(std::wstring& path, std::wstring more);
void AddBackslash(std::wstring& path);
void RemoveBackslash(std::wstring& path);
bool IsDirectory(const std::wstring& path);
bool FileExists(const std::wstring& path);
std::wstring FindFileName(const std::wstring& path);
std::wstring FindExtension(const std::wstring& path);
void RemoveExtension(std::wstring& path);
int PathAccess(const std::wstring& path, int mode);
bool MakeDirectory(const std::wstring& path);
int DeleteDirectory(const std::wstring& path);
int DeleteFile(const std::wstring& path);
std::wstring FormatString(const wchar_t* format, ...);
std::wstring CreateUUID();
std::wstring GetTempFolder();
std::vector<std::wstring> GetRemovableMounts(RemovableMountsType type);
bool IsUSBDrive(const std::wstring& path);
bool CheckForDiskSpace(const wchar_t* path);
bool ClearFolder(const wchar_t* path);
// Copies a file or folder. The destination is only replaced once the copy is complete:
// the copy is made beside it and renamed over it.
bool CopyFile(const wchar_t* source, const wchar_t* destination, bool failIfExists);

// One save of a whole medium (a disk's menus and designs): while one is open on this
// thread, every file the medium's nodes write goes into it and nothing reaches the
// medium before Commit, which puts the files in place in the order they were written,
// then removes what was marked for removal. A medium save opened inside another joins
// it. Without a Commit nothing changes.
class CMediumSave {
public:
    CMediumSave();
    ~CMediumSave();
    CMediumSave(const CMediumSave&) = delete;
    CMediumSave& operator=(const CMediumSave&) = delete;
    // The file goes once the new files are in place, unless it is written again.
    void Remove(const std::wstring& path);
    // True when every file was written and put in place (always true when joined:
    // the outer save commits).
    bool Commit();
    // Tests use these calls (not owned) for the saves opened after; nullptr restores.
    static void SetCallsForTesting(QorPlatform::Foundation::SaveFileCalls* calls);

private:
    friend bool SaveMediumFile(const std::wstring& path, std::span<const std::uint8_t> bytes);
    std::unique_ptr<QorPlatform::Foundation::SaveTransaction> m_own;
    CMediumSave* m_outer = nullptr;
};

// Writes the bytes at the path: into the open medium save, else as a save of its own.
bool SaveMediumFile(const std::wstring& path, std::span<const std::uint8_t> bytes);

// The separator rule: a copy of the path with every backslash turned into a slash, in UTF-8.
std::string HostPath(const std::wstring& path);

// A new private working folder (mode 0700) under the system temporary folder; empty on
// failure. The caller removes it, usually through CWorkingFolder.
std::wstring MakeWorkingFolder();

// Owns a working folder and removes it with its contents when destroyed.
class CWorkingFolder {
public:
    CWorkingFolder();
    ~CWorkingFolder();
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;
    bool IsValid() const { return !m_path.empty(); }
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

// Free bytes of the volume holding the path; tests replace the question.
void SetFreeSpaceQueryForTesting(std::uint64_t (*query)(const std::string& utf8Path, bool& ok));

class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    bool FindFile(const std::wstring& pattern);
    bool FindNextFile();
    bool IsDots() const { return false; }
    bool IsDirectory() const;
    std::wstring GetFilePath() const;
    std::wstring GetFileName() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace CDMVHelpers

// UTF-8 cut to at most maxBytes without splitting a character.
std::string CutUtf8(const std::string& utf8, std::size_t maxBytes);

// "SELF like" matching: '*' any run, '?' one character, case-sensitive.
bool WildcardMatch(const std::wstring& pattern, const std::wstring& name);

class CDirList {
public:
    explicit CDirList(const wchar_t* root);
    virtual ~CDirList() = default;

    bool Reset(const wchar_t* root);
    bool DoSearch();
    bool DoSearchInternal(const wchar_t* folder);

    std::vector<std::wstring> m_FileList;
    std::wstring m_RootPath;
    bool m_Recursive = true;

private:
    int m_depth = 0;
};

} // namespace QorSoftware::AtelierI
