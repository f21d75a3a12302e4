#pragma once
// The native device: a drive whose files are ordinary host files. Drive x serves
// the user's home folder, drive y its "StichData" folder; every path stays inside
// the drive's folder.
#include <cstdio>
#include <string>

#include "Seamio/Services/StreamedBlockMemory.h"
#include "Seamio/Services/VFile.h"
#include "Seamio/Services/VFileBroker.h"
#include "Seamio/Services/VFileIterator.h"

class VFile_MacOS_File : public VFile {
public:
    VFile_MacOS_File() = default;
    ~VFile_MacOS_File() override;

    using VFile::Read;
    using VFile::Write;
    int Flush() override;
    void GetSize(unsigned int& size) override;
    int IsEOF() override;
    unsigned int Read(unsigned char* buffer, unsigned int count) override;
    unsigned short Seek(int offset, unsigned short origin) override;
    unsigned int Tell() override;
    unsigned int Write(unsigned char* buffer, unsigned int count) override;

    // Reads the host file into a memory copy; later operations work on the copy,
    // which reaches the host file again on Flush and on close.
    int Cache(int unused);
    // Writes a changed memory copy to the host file; 1 when nothing was lost.
    int WriteBackCache();

    int getCached() const { return m_cached; }
    void setCached(int cached) { m_cached = cached; }
    StreamedBlockMemory* getPCache() const { return m_pCache; }
    void setPCache(StreamedBlockMemory* cache) { m_pCache = cache; }
    FILE* getWinFile() const { return m_winFile; }
    void setWinFile(FILE* file) { m_winFile = file; }
    unsigned int getWinFileSize() const { return m_winFileSize; }
    void setWinFileSize(unsigned int size) { m_winFileSize = size; }
    bool isWritten() const { return m_written; }

private:
    bool cacheInUse() const { return m_cached && m_pCache; }

    int m_cached = 0;
    StreamedBlockMemory* m_pCache = nullptr;
    FILE* m_winFile = nullptr;
    unsigned int m_winFileSize = 0xFFFFFFFFu;
    bool m_written = false;
    bool m_cacheDirty = false;
};

class VFile_MacOS_FileIterator : public VFileIterator {
public:
    VFile_MacOS_FileIterator() = default;
    ~VFile_MacOS_FileIterator() override;

    unsigned int FindNext() override;
    unsigned short Close() override;
    virtual unsigned int FindFirst(const char* folderPath);
    unsigned int ConvertData();

private:
    void* m_folder = nullptr; // DIR*
    void* m_entry = nullptr;  // struct dirent*
    std::string m_folderPath;
};

class VFile_MacOS_FileDevice : public VFileDevice {
public:
    VFile_MacOS_FileDevice(char driveLetter, UrlParse& mountPath);
    ~VFile_MacOS_FileDevice() override;

    unsigned short CloseFile(ifcVFile* file) override;
    unsigned short GetDriveUsage(unsigned int& freeKiB, unsigned int& totalKiB) override;
    int GetFileAttributes(const char* path, unsigned int& attributes) override;
    unsigned short GetStatus() override { return 0; }
    unsigned short MakeDir(const char* path) override;
    ifcVFile* OpenFile(const char* path, unsigned short mode) override;
    ifcVFileIterator* OpenFileIterator(const char* path) override;
    unsigned short RemoveDir(const char* path) override;
    unsigned short RemoveFile(const char* path) override;
    unsigned short Rename(const char* oldPath, const char* newPath) override;
    int SetFileAttributes(const char*, unsigned int) override { return 1; }
    unsigned int UserAdd() override;
    unsigned int UserGet() override;
    unsigned int UserRemove() override;
    int VerifyDriveIsOperational() override;

    // The host path of a device path; 0 when the path would leave the drive's folder
    // or the drive has none.
    int Generate_MacOS_Path(const char* devicePath, OMString& hostPath, int folderOnly) const;
    // The drive's host folder; empty for a letter other than x and y.
    std::string BaseFolder() const;

    static ifcVFile* GetVFileFromNativeFile(void* nativeFile);
    static void TearDown();
    static OMOSMutex* getS_mutex() { return s_mutex; }
    static void setS_mutex(OMOSMutex* mutex) { s_mutex = mutex; }
    // The home folder the drives serve: the user database entry of the real user,
    // else $HOME. An embedding program or a test may set another one (null resets).
    static void SetHomeFolder(const char* folder);
    static std::string GetHomeFolder();
    OMOSMutex* getGuard() const { return m_guard; }

private:
    OMOSMutex* m_guard;
    static OMOSMutex* s_mutex;
};

class VFile_MacOS_Factory : public VFileDeviceFactory {
public:
    VFile_MacOS_Factory() = default;
    ~VFile_MacOS_Factory() override;

    VFileDevice* CreateFileDevice(char driveLetter, UrlParse& mountPath) override;
    ifcVFile* GetVFileFromNativeFile(void* nativeFile, UrlParse& path) override;
};
