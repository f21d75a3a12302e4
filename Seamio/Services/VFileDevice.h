/*
 * Declares the base for drives: pure calls that a concrete device must supply, and optional ones
 * with a default body. A device also carries its letter, type, capability bits, use count and list
 * of open files. The base takes no lock, so a derived device that is shared between threads must
 * guard these itself.
 */
#pragma once
// One mounted drive. Paths handed to a device are below the drive's share.
#include <vector>

#include "Seamio/Services/ifcVFile.h"

class VFile;
class ifcVFileIterator;

class VFileDevice {
public:
    VFileDevice() = default;
    // Virtual, so deleting through a base pointer also runs the derived destructor.
    virtual ~VFileDevice();
    VFileDevice(const VFileDevice&) = delete;
    VFileDevice& operator=(const VFileDevice&) = delete;

    virtual void BeginMultipleOperations(const char* path);
    virtual unsigned short CloseFile(ifcVFile* file) = 0;
    virtual int DefragmentSector();
    virtual void EndMultipleOperations(const char* path);
    virtual int GetDefragmentationNeeded();
    // The default sets both figures to 0xFFFFFFFF and reports VFS_NOT_SUPPORTED.
    virtual unsigned short GetDriveUsage(unsigned int& freeKiB, unsigned int& totalKiB);
    virtual int GetFileAttributes(const char* path, unsigned int& attributes);
    virtual unsigned int GetNumSectorsToDefragment();
    virtual unsigned short GetStatus() = 0;
    virtual unsigned short MakeDir(const char* path) = 0;
    virtual ifcVFile* OpenFile(const char* path, unsigned short mode) = 0;
    virtual ifcVFileIterator* OpenFileIterator(const char* path) = 0;
    virtual unsigned short RemoveDir(const char* path) = 0;
    virtual unsigned short RemoveFile(const char* path) = 0;
    virtual unsigned short Rename(const char* oldPath, const char* newPath) = 0;
    virtual int SetFileAttributes(const char* path, unsigned int attributes);
    // Use count: devices call these base bodies under their own lock.
    virtual unsigned int UserAdd() = 0;
    // The three calls are pure, so that each device wraps the matching base body in its own lock.
    virtual unsigned int UserGet() = 0;
    virtual unsigned int UserRemove() = 0;
    virtual int VerifyDriveIsOperational() = 0;

    unsigned int getM_DevCaps() const { return m_DevCaps; }
    void setM_DevCaps(unsigned int caps) { m_DevCaps = caps; }
    char getM_DriveLetter() const { return m_DriveLetter; }
    void setM_DriveLetter(char letter) { m_DriveLetter = letter; }
    unsigned short getM_DriveType() const { return m_DriveType; }
    void setM_DriveType(unsigned short type) { m_DriveType = type; }
    unsigned int getM_users() const { return m_users; }
    // Overwrites the count directly, without the limits that baseUserAdd and baseUserRemove keep.
    void setM_users(unsigned int users) { m_users = users; }

    // The files opened on the device, in opening order.
    void addItsVFile(VFile* file);
    // Undoes both sides of the link; the file itself is not deleted.
    void removeItsVFile(VFile* file);
    void clearItsVFile();
    // The underscored calls change this list alone, and the caller must keep the file's pointer in
    // step.
    void _addItsVFile(VFile* file) { m_files.push_back(file); }
    void _removeItsVFile(VFile* file);
    void _clearItsVFile() { m_files.clear(); }
    // Valid only until the list next changes; adding or removing a file can invalidate it.
    std::vector<VFile*>::const_iterator getItsVFile() const { return m_files.begin(); }
    std::vector<VFile*>::const_iterator getItsVFileEnd() const { return m_files.end(); }
    std::size_t getItsVFileCount() const { return m_files.size(); }

protected:
    unsigned int baseUserAdd();
    unsigned int baseUserGet() const { return m_users; }
    unsigned int baseUserRemove();

private:
    unsigned int m_DevCaps = 0;
    char m_DriveLetter = 0;
    unsigned short m_DriveType = 0;
    unsigned int m_users = 0;
    // Plain pointers that the base never deletes.
    std::vector<VFile*> m_files;
};
