/*
 * Declares the broker, which offers the drive and path calls of ifcVFileSystem, and the factory
 * base that supplies it with devices. The two classes point at each other through plain pointers:
 * a factory holds its broker, and the broker lists its factories in the order they were added. The
 * broker's constructor and destructor are private, so other code reaches it through Instance and
 * ends it through TearDown.
 */
#pragma once
// The one file system: a table of mounted drives, each served by a device that a
// registered factory made at mount time.
#include <vector>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Services/UrlParse.h"
#include "Seamio/Services/VFileDevice.h"
#include "Seamio/Services/ifcVFileSystem.h"

class VFile;
class VFileBroker;

class VFileDeviceFactory {
public:
    // Registers with the broker, creating it on first use.
    VFileDeviceFactory();
    // Destroying any factory ends the whole file system.
    virtual ~VFileDeviceFactory();
    // The broker lists a factory by address, so a copy would be a second factory that the list
    // does not know.
    VFileDeviceFactory(const VFileDeviceFactory&) = delete;
    VFileDeviceFactory& operator=(const VFileDeviceFactory&) = delete;

    // A factory answers null when it does not serve the protocol of mountPath or cannot bring the
    // drive up.
    virtual VFileDevice* CreateFileDevice(char driveLetter, UrlParse& mountPath) = 0;
    // Not pure, so a factory that has no native files to wrap need not override it.
    virtual ifcVFile* GetVFileFromNativeFile(void* nativeFile, UrlParse& path);

    VFileBroker* getItsVFileBroker() const { return itsVFileBroker; }
    // Sets the factory's side alone; the broker's list is left as it was.
    void setItsVFileBroker(VFileBroker* broker) { itsVFileBroker = broker; }

private:
    VFileBroker* itsVFileBroker = nullptr;
};

class VFileBroker : public ifcVFileSystem {
public:
    static VFileBroker* Instance();
    static void TearDown();

    void BeginMultipleOperations(const char* path) override;
    unsigned short CloseFile(ifcVFile* file) override;
    unsigned short CloseFileIterator(ifcVFileIterator* iterator) override;
    unsigned short CopyFiles(const char* source, const char* destination, ifcVFileProgressReceiver* receiver) override;
    int DefragmentSector(char drive) override;
    void EndMultipleOperations(const char* path) override;
    int GetDefragmentationNeeded(char drive) override;
    unsigned short GetDeviceCaps(const char* path, unsigned int* caps) override;
    unsigned short GetDriveUsage(char drive, unsigned int& freeKiB, unsigned int& totalKiB) override;
    int GetFileAttributes(const char* path, unsigned int& attributes) override;
    unsigned int GetNumSectorsToDefragment(char drive) override;
    unsigned short GetStatus(char drive) override;
    ifcVFile* GetVFileFromNativeFile(void* nativeFile, const char* path) override;
    unsigned short MakeDir(const char* path) override;
    unsigned short Mount(char drive, const char* mountPath) override;
    ifcVFile* OpenFile(const char* path, unsigned short mode) override;
    ifcVFileIterator* OpenFileIterator(const char* path) override;
    ifcVFile* OpenTempFile() override;
    int RemoveDir(const char* path) override;
    int RemoveFile(const char* path) override;
    unsigned short Rename(const char* oldPath, const char* newPath) override;
    int SetFileAttributes(const char* path, unsigned int attributes) override;
    int SetTempPath(const char* path) override;
    unsigned short UnMount(char drive) override;

    int RegisterFactory(VFileDeviceFactory* factory);
    static char GetDriveLetter(const char* path);
    // Static like GetDriveLetter, so a letter can be checked before any broker exists.
    static char VerifyDriveLetter(char letter);
    VFileDevice* safeGetFileDevice(char letter);
    VFileDevice* safeGetFileDevice(VFile* file);
    void safeReleaseFileDevice(VFileDevice* device);
    static int AddPath(OMString& path, const char* name);
    unsigned short CopyLocalFiles(const char* source, const char* destination, ifcVFileProgressReceiver* receiver);

    // Hands out the mutex itself, not a lock: the caller must lock and release it.
    OMOSMutex* getGuard() const { return m_guard; }
    int getM_Id() const { return m_Id; }
    void setM_Id(int id) { m_Id = id; }
    // Returns a copy, which later changes to the temp path do not reach.
    OMString getM_TempPath() const { return m_TempPath; }
    void setM_TempPath(const OMString& path) { m_TempPath = path; }

    VFileDevice* getItsVFileDevice(char letter) const;
    void addItsVFileDevice(char letter, VFileDevice* device);
    void removeItsVFileDevice(char letter);
    void removeItsVFileDevice(VFileDevice* device);
    void clearItsVFileDevice();
    // Takes the pointer as given, so a factory added twice is listed twice.
    void addItsVFileDeviceFactory(VFileDeviceFactory* factory) { m_factories.push_back(factory); }
    void removeItsVFileDeviceFactory(VFileDeviceFactory* factory);
    // Empties the list without deleting the factories or clearing their pointer to this broker.
    void clearItsVFileDeviceFactory() { m_factories.clear(); }
    // This is the live list, so adding or removing a factory during a loop over it invalidates the
    // loop's iterators.
    const std::vector<VFileDeviceFactory*>& getItsVFileDeviceFactories() const { return m_factories; }

private:
    VFileBroker();
    ~VFileBroker() override;

    // The device path of a full path: its path component.
    static OMString devicePath(const char* path);

    // Neither m_guard nor m_Id has an initial value here, so the constructor must set both.
    OMOSMutex* m_guard;
    int m_Id;
    OMString m_TempPath;
    // One slot for each letter of the alphabet; all start as null, which means nothing is mounted
    // there.
    VFileDevice* m_drives[26] = {};
    std::vector<VFileDeviceFactory*> m_factories;
};

extern VFileBroker* gTheVFileBroker;
extern ifcVFileSystem* gIFCVFileSystem;
