#pragma once
// The library's file system: paths start with a one-letter drive (the path's
// share) and are routed to the device mounted under it. Codes are listed in ifcVFile.h.
#include "Seamio/Services/ifcVFile.h"

class ifcVFileIterator;

class ifcVFileProgressReceiver {
public:
    virtual ~ifcVFileProgressReceiver() = default;
    // Zero asks to cancel the copy.
    virtual int ReportProgress(unsigned int copied, unsigned int total) = 0;
};

class ifcVFileSystem {
public:
    virtual ~ifcVFileSystem() = default;
    virtual void BeginMultipleOperations(const char* path) = 0;
    virtual unsigned short CloseFile(ifcVFile* file) = 0;
    virtual unsigned short CloseFileIterator(ifcVFileIterator* iterator) = 0;
    virtual unsigned short CopyFiles(const char* source, const char* destination, ifcVFileProgressReceiver* receiver) = 0;
    virtual int DefragmentSector(char drive) = 0;
    virtual void EndMultipleOperations(const char* path) = 0;
    virtual int GetDefragmentationNeeded(char drive) = 0;
    virtual unsigned short GetDeviceCaps(const char* path, unsigned int* caps) = 0;
    virtual unsigned short GetDriveUsage(char drive, unsigned int& freeKiB, unsigned int& totalKiB) = 0;
    virtual int GetFileAttributes(const char* path, unsigned int& attributes) = 0;
    virtual unsigned int GetNumSectorsToDefragment(char drive) = 0;
    virtual unsigned short GetStatus(char drive) = 0;
    virtual ifcVFile* GetVFileFromNativeFile(void* nativeFile, const char* path) = 0;
    virtual unsigned short MakeDir(const char* path) = 0;
    virtual unsigned short Mount(char drive, const char* mountPath) = 0;
    virtual ifcVFile* OpenFile(const char* path, unsigned short mode) = 0;
    virtual ifcVFileIterator* OpenFileIterator(const char* path) = 0;
    virtual ifcVFile* OpenTempFile() = 0;
    virtual int RemoveDir(const char* path) = 0;
    virtual int RemoveFile(const char* path) = 0;
    virtual unsigned short Rename(const char* oldPath, const char* newPath) = 0;
    virtual int SetFileAttributes(const char* path, unsigned int attributes) = 0;
    virtual int SetTempPath(const char* path) = 0;
    virtual unsigned short UnMount(char drive) = 0;
};

// The file system, or null before a device factory exists.
ifcVFileSystem* theVFileSystem();
