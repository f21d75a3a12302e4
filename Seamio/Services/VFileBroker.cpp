/*
 * Routes file operations on virtual paths to the device mounted under the path's one-letter share.
 * A path call extracts the letter, looks the device up in m_drives and counts a use on it under
 * m_guard, then works on the device with the guard released. DeviceUse gives the use back at the
 * end of the call, and UnMount() refuses while a use or an open file remains. Mount() gets its
 * devices from the registered factories, so a factory must exist first. A separate mutex covers
 * creation and teardown of the single broker.
 */
#include "Seamio/Services/VFileBroker.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "Seamio/Services/RCObject.h"
#include "Seamio/Services/VFile.h"
#include "Seamio/Services/VFileIterator.h"

VFileBroker* gTheVFileBroker = nullptr;
ifcVFileSystem* gIFCVFileSystem = nullptr;

namespace {
std::mutex& brokerLifeMutex()
{
    // Being local to the function, the mutex exists before its first lock even if a factory is
    // constructed during static initialisation.
    static std::mutex mutex;
    return mutex;
}
} // namespace

ifcVFileSystem* theVFileSystem() { return gIFCVFileSystem; }

// Constructing a factory is enough to register it, and creates the broker if there is none yet.
VFileDeviceFactory::VFileDeviceFactory()
{
    VFileBroker* broker = VFileBroker::Instance();
    if (broker) {
        itsVFileBroker = broker;
        broker->RegisterFactory(this);
    }
}

VFileDeviceFactory::~VFileDeviceFactory()
{
    // Destroying one factory takes down the whole broker with all mounted devices, those of other
    // factories included. The next factory's destructor finds a null broker, and deleting null
    // does nothing.
    VFileBroker::TearDown();
    itsVFileBroker = nullptr;
}

ifcVFile* VFileDeviceFactory::GetVFileFromNativeFile(void*, UrlParse&) { return nullptr; }

// Temporary names are created exclusively, so the start value only spreads the
// names of concurrent processes.
VFileBroker::VFileBroker()
    : m_guard(OMOSFactory::instance()->createOMOSMutex()), m_Id(static_cast<int>(getpid() % 100000))
{
    // Instance() discards the result of new and relies on these assignments to find the object.
    gTheVFileBroker = this;
    gIFCVFileSystem = this;
}

VFileBroker::~VFileBroker()
{
    // Mounted devices are unreachable once the broker is gone.
    for (VFileDevice*& device : m_drives) {
        delete device;
        device = nullptr;
    }
    // Factories are not owned by the broker, so the list is emptied without deleting them; devices
    // and the guard are owned.
    m_factories.clear();
    delete m_guard;
}

VFileBroker* VFileBroker::Instance()
{
    std::lock_guard lock(brokerLifeMutex());
    if (!gTheVFileBroker) new VFileBroker();
    return gTheVFileBroker;
}

void VFileBroker::TearDown()
{
    // The lock is held while the devices are destroyed and is not recursive, so a device
    // destructor must not call Instance() or TearDown().
    std::lock_guard lock(brokerLifeMutex());
    VFileBroker* broker = gTheVFileBroker;
    gTheVFileBroker = nullptr;
    gIFCVFileSystem = nullptr;
    delete broker;
}

int VFileBroker::RegisterFactory(VFileDeviceFactory* factory)
{
    // Registration order matters: Mount() and GetVFileFromNativeFile() ask the factories in this
    // order and take the first answer.
    QORGuard guard(m_guard);
    m_factories.push_back(factory);
    return 1;
}

char VFileBroker::GetDriveLetter(const char* path)
{
    if (!path) return 0;
    UrlParse parse(path);
    OMString share = parse.getShare();
    // The letter is the share, not the protocol: "/c/data/a.txt" gives 'C', while "c:/data/a.txt"
    // has the share "data" and gives 0. A single digit would pass here; VerifyDriveLetter()
    // rejects it.
    if (share.GetLength() != 1) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(share[0])));
}

char VFileBroker::VerifyDriveLetter(char letter)
{
    // The cast to unsigned char is needed because toupper() is undefined for negative values other
    // than EOF.
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return (upper >= 'A' && upper <= 'Z') ? upper : 0;
}

// Takes no lock itself; safeGetFileDevice() holds m_guard around the call.
VFileDevice* VFileBroker::getItsVFileDevice(char letter) const
{
    char l = VerifyDriveLetter(letter);
    return l ? m_drives[l - 'A'] : nullptr;
}

void VFileBroker::addItsVFileDevice(char letter, VFileDevice* device)
{
    char l = VerifyDriveLetter(letter);
    // An occupied slot keeps its device and the new one is ignored without a report.
    if (l && !m_drives[l - 'A']) m_drives[l - 'A'] = device;
}

void VFileBroker::removeItsVFileDevice(char letter)
{
    char l = VerifyDriveLetter(letter);
    // Only empties the slot; deleting the device is left to the caller.
    if (l) m_drives[l - 'A'] = nullptr;
}

void VFileBroker::removeItsVFileDevice(VFileDevice* device)
{
    for (VFileDevice*& d : m_drives) {
        if (d == device) d = nullptr;
    }
}

void VFileBroker::clearItsVFileDevice()
{
    for (VFileDevice*& d : m_drives) d = nullptr;
}

void VFileBroker::removeItsVFileDeviceFactory(VFileDeviceFactory* factory)
{
    std::erase(m_factories, factory);
}

// Lookup and UserAdd() happen under one lock, since UnMount() could otherwise delete the device
// between them. Each non-null result needs one safeReleaseFileDevice().
VFileDevice* VFileBroker::safeGetFileDevice(char letter)
{
    QORGuard guard(m_guard);
    VFileDevice* device = getItsVFileDevice(letter);
    if (device) device->UserAdd();
    return device;
}

VFileDevice* VFileBroker::safeGetFileDevice(VFile* file)
{
    QORGuard guard(m_guard);
    VFileDevice* device = file ? file->getItsVFileDevice() : nullptr;
    if (device) device->UserAdd();
    return device;
}

void VFileBroker::safeReleaseFileDevice(VFileDevice* device)
{
    QORGuard guard(m_guard);
    if (device) device->UserRemove();
}

int VFileBroker::AddPath(OMString& path, const char* name)
{
    int n = path.GetLength();
    // "/c/tmp" and "/c/tmp/" both give "/c/tmp/a" for the name "a"; an empty path gives "/a".
    if (n == 0 || (path[n - 1] != '/' && path[n - 1] != '\\')) path += "/";
    path += name;
    return 1;
}

// Strips the share, so "/c/data/a.txt" becomes "data/a.txt" and "/c" becomes empty. Callers look
// up the device first, which fails for a null path, so null does not get this far.
OMString VFileBroker::devicePath(const char* path)
{
    UrlParse parse(path);
    return parse.getPath();
}

namespace {
// Holds a device use for the extent of one broker call.
class DeviceUse {
public:
    // Takes over a use that safeGetFileDevice() has already counted and adds none. A null device
    // is allowed; copying is disabled because each copy would release the same use again.
    DeviceUse(VFileBroker& broker, VFileDevice* device) : m_broker(broker), m_device(device) {}
    ~DeviceUse() { m_broker.safeReleaseFileDevice(m_device); }
    DeviceUse(const DeviceUse&) = delete;
    DeviceUse& operator=(const DeviceUse&) = delete;
    VFileDevice* operator->() const { return m_device; }
    explicit operator bool() const { return m_device != nullptr; }

private:
    VFileBroker& m_broker;
    VFileDevice* m_device;
};
} // namespace

// Declares a local variable, so the use lasts until the enclosing function returns. It names *this
// and therefore works only inside broker members.
#define SEAMIO_DEVICE_FOR_PATH(use, path) \
    DeviceUse use(*this, safeGetFileDevice(VerifyDriveLetter(GetDriveLetter(path))))

void VFileBroker::BeginMultipleOperations(const char* path)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    // Unlike most path calls, this passes the full virtual path, not devicePath(). The use counted
    // here ends on return and does not span the time until EndMultipleOperations().
    if (device) device->BeginMultipleOperations(path);
}

void VFileBroker::EndMultipleOperations(const char* path)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    if (device) device->EndMultipleOperations(path);
}

unsigned short VFileBroker::CloseFile(ifcVFile* file)
{
    if (!file) return VFS_FAILED;
    VFile* vfile = dynamic_cast<VFile*>(file);
    // The device comes from the file's own link, not from its name. An object that is not a VFile
    // casts to null and ends as VFS_NO_DRIVE.
    DeviceUse device(*this, safeGetFileDevice(vfile));
    if (!device) return VFS_NO_DRIVE;
    if (file->getFlags() & VFILE_MODE_DELETE_ON_CLOSE) {
        // The name is copied before the close, and the file is not touched after it. The result
        // reported is that of the removal.
        OMString name = file->getName();
        device->CloseFile(file);
        return RemoveFile(name) ? VFS_OK : VFS_FAILED;
    }
    return device->CloseFile(file);
}

unsigned short VFileBroker::CloseFileIterator(ifcVFileIterator* iterator)
{
    if (!iterator) return VFS_FAILED;
    // If Close() fails the iterator is not deleted and stays with the caller.
    if (iterator->Close() != 0) return VFS_FAILED;
    delete iterator;
    return VFS_OK;
}

unsigned short VFileBroker::CopyFiles(const char* source, const char* destination, ifcVFileProgressReceiver* receiver)
{
    char from = VerifyDriveLetter(GetDriveLetter(source));
    char to = VerifyDriveLetter(GetDriveLetter(destination));
    if (!from || !to) return VFS_NO_DRIVE;
    // Both uses are held for the whole copy, so neither drive can be unmounted between its steps,
    // including the final close and removal.
    DeviceUse fromDevice(*this, safeGetFileDevice(from));
    DeviceUse toDevice(*this, safeGetFileDevice(to));
    if (!fromDevice || !toDevice) return VFS_NO_DRIVE;
    return CopyLocalFiles(source, destination, receiver);
}

unsigned short VFileBroker::CopyLocalFiles(const char* source, const char* destination,
                                           ifcVFileProgressReceiver* receiver)
{
    ifcVFile* in = OpenFile(source, VFILE_MODE_READ);
    if (!in) return VFS_COPY_SOURCE;
    in->Seek(0, 2);
    unsigned int size = in->Tell();
    in->Seek(0, 1);
    ifcVFile* out = OpenFile(destination, VFILE_MODE_WRITE);
    if (!out) {
        CloseFile(in);
        return VFS_ACCESS_DENIED;
    }
    // A receiver cancels by returning 0. This first report comes before any byte is copied, but
    // the destination is already open and has to be removed.
    if (receiver && receiver->ReportProgress(0, size) == 0) {
        CloseFile(in);
        CloseFile(out);
        RemoveFile(destination);
        return VFS_COPY_CANCELLED;
    }
    unsigned short loopResult = VFS_OK;
    unsigned int copied = 0;
    unsigned char buffer[1024];
    // A 2500-byte file goes through as 1024, 1024 and 452 bytes; the next read returns 0 and ends
    // the loop.
    for (;;) {
        unsigned int n = in->Read(buffer, sizeof buffer);
        if (n == 0) break;
        unsigned int written = out->Write(buffer, n);
        copied += written;
        if (written != n) {
            loopResult = VFS_COPY_INCOMPLETE;
            break;
        }
        if (receiver && receiver->ReportProgress(copied, size) == 0) {
            loopResult = VFS_COPY_CANCELLED;
            break;
        }
    }
    CloseFile(in);
    // The close result is checked first and so takes precedence over an error or cancellation in
    // the loop. Every failure from here on removes the partial destination.
    unsigned short closeCode = CloseFile(out);
    if (closeCode != VFS_OK) {
        RemoveFile(destination);
        return closeCode;
    }
    if (loopResult != VFS_OK) {
        RemoveFile(destination);
        return loopResult;
    }
    // A read of 0 also ends the loop when the source stops early: with size 2500 and only 2048
    // copied, the result is incomplete.
    if (copied != size) {
        RemoveFile(destination);
        return VFS_COPY_INCOMPLETE;
    }
    return VFS_OK;
}

int VFileBroker::DefragmentSector(char drive)
{
    DeviceUse device(*this, safeGetFileDevice(VerifyDriveLetter(drive)));
    // 0 also stands for an invalid letter or an empty drive, so callers cannot tell these from the
    // device's own 0.
    return device ? device->DefragmentSector() : 0;
}

int VFileBroker::GetDefragmentationNeeded(char drive)
{
    DeviceUse device(*this, safeGetFileDevice(VerifyDriveLetter(drive)));
    return device ? device->GetDefragmentationNeeded() : 0;
}

unsigned int VFileBroker::GetNumSectorsToDefragment(char drive)
{
    DeviceUse device(*this, safeGetFileDevice(VerifyDriveLetter(drive)));
    return device ? device->GetNumSectorsToDefragment() : 0;
}

unsigned short VFileBroker::GetDeviceCaps(const char* path, unsigned int* caps)
{
    if (!caps) return VFS_INVALID;
    SEAMIO_DEVICE_FOR_PATH(device, path);
    if (!device) return VFS_NO_DRIVE;
    *caps = device->getM_DevCaps();
    return VFS_OK;
}

unsigned short VFileBroker::GetDriveUsage(char drive, unsigned int& freeKiB, unsigned int& totalKiB)
{
    char letter = VerifyDriveLetter(drive);
    if (!letter) return VFS_INVALID;
    DeviceUse device(*this, safeGetFileDevice(letter));
    if (!device) return VFS_COPY_SOURCE;
    return device->GetDriveUsage(freeKiB, totalKiB);
}

int VFileBroker::GetFileAttributes(const char* path, unsigned int& attributes)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    return device ? device->GetFileAttributes(devicePath(path), attributes) : 0;
}

int VFileBroker::SetFileAttributes(const char* path, unsigned int attributes)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    return device ? device->SetFileAttributes(devicePath(path), attributes) : 0;
}

unsigned short VFileBroker::GetStatus(char drive)
{
    DeviceUse device(*this, safeGetFileDevice(VerifyDriveLetter(drive)));
    return device ? device->GetStatus() : VFS_NO_DRIVE;
}

ifcVFile* VFileBroker::GetVFileFromNativeFile(void* nativeFile, const char* path)
{
    UrlParse parse(path ? path : "");
    if (!nativeFile) return nullptr;
    std::vector<VFileDeviceFactory*> factories;
    {
        QORGuard guard(m_guard);
        // The list is copied under the guard so that the factories can be asked without holding
        // it. A factory declines by returning null, as the base class does.
        factories = m_factories;
    }
    for (VFileDeviceFactory* factory : factories) {
        if (ifcVFile* file = factory->GetVFileFromNativeFile(nativeFile, parse)) return file;
    }
    return nullptr;
}

unsigned short VFileBroker::MakeDir(const char* path)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    return device ? device->MakeDir(devicePath(path)) : VFS_INVALID;
}

unsigned short VFileBroker::Mount(char drive, const char* mountPath)
{
    // Held throughout, so no other mount can take the slot between the test and the assignment.
    // From then on the device belongs to the broker, which deletes it in UnMount() or its
    // destructor.
    QORGuard guard(m_guard);
    UrlParse parse(mountPath ? mountPath : "");
    char letter = VerifyDriveLetter(drive);
    if (!letter) return VFS_NO_DRIVE;
    if (m_drives[letter - 'A']) return VFS_NO_DRIVE;
    for (VFileDeviceFactory* factory : m_factories) {
        if (VFileDevice* device = factory->CreateFileDevice(letter, parse)) {
            m_drives[letter - 'A'] = device;
            return VFS_OK;
        }
    }
    return VFS_NO_DRIVE;
}

unsigned short VFileBroker::UnMount(char drive)
{
    // New uses are counted under this same guard, so none can appear between the check below and
    // the delete.
    QORGuard guard(m_guard);
    char letter = VerifyDriveLetter(drive);
    if (!letter) return VFS_NO_DRIVE;
    VFileDevice* device = m_drives[letter - 'A'];
    if (!device) return VFS_NO_DRIVE;
    // Open files would lose their device, and cached data its way to the disk.
    if (device->UserGet() != 0 || device->getItsVFileCount() != 0) return VFS_DRIVE_IN_USE;
    m_drives[letter - 'A'] = nullptr;
    delete device;
    return VFS_OK;
}

ifcVFile* VFileBroker::OpenFile(const char* path, unsigned short mode)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    if (!device) return nullptr;
    ifcVFile* file = device->OpenFile(devicePath(path), mode);
    if (file) {
        // CloseFile() depends on both values: the flags tell it whether to delete the file, and
        // the name must be the full path because RemoveFile() needs the drive letter.
        file->setFlags(mode);
        file->setName(path);
    }
    return file;
}

ifcVFileIterator* VFileBroker::OpenFileIterator(const char* path)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    return device ? device->OpenFileIterator(devicePath(path)) : nullptr;
}

ifcVFile* VFileBroker::OpenTempFile()
{
    OMString folder;
    {
        QORGuard guard(m_guard);
        folder = m_TempPath;
    }
    // An empty m_TempPath has no drive letter and gives null here.
    char letter = VerifyDriveLetter(GetDriveLetter(folder));
    if (!letter) return nullptr;
    DeviceUse device(*this, safeGetFileDevice(letter));
    if (!device) return nullptr;
    const unsigned short mode = VFILE_MODE_DELETE_ON_CLOSE | VFILE_MODE_READ | VFILE_MODE_READ_WRITE | VFILE_MODE_WRITE;
    for (int attempt = 0; attempt < 255; ++attempt) {
        int id;
        {
            QORGuard guard(m_guard);
            id = m_Id;
            // Adding as unsigned makes the step past INT_MAX wrap instead of being undefined. The
            // number is consumed even if the open fails, so each attempt tries a new name; 42
            // gives "T00042.tmp".
            m_Id = static_cast<int>(static_cast<unsigned int>(m_Id) + 1u);
        }
        char name[32];
        std::snprintf(name, sizeof name, "T%05d.tmp", id % 100000);
        OMString full = folder;
        AddPath(full, name);
        // The device creates temporary files exclusively: a taken name is passed over.
        if (ifcVFile* file = device->OpenFile(devicePath(full), mode)) {
            file->setName(full);
            file->setFlags(mode);
            return file;
        }
    }
    return nullptr;
}

int VFileBroker::RemoveDir(const char* path)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    // Returns 1 or 0 instead of a VFS code, as RemoveFile() does; CloseFile() relies on that form.
    return (device && device->RemoveDir(devicePath(path)) == VFS_OK) ? 1 : 0;
}

int VFileBroker::RemoveFile(const char* path)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    return (device && device->RemoveFile(devicePath(path)) == VFS_OK) ? 1 : 0;
}

unsigned short VFileBroker::Rename(const char* oldPath, const char* newPath)
{
    char from = VerifyDriveLetter(GetDriveLetter(oldPath));
    char to = VerifyDriveLetter(GetDriveLetter(newPath));
    if (!from || !to) return VFS_NO_DRIVE;
    // Renaming works within one drive only, since a single device carries it out.
    if (from != to) return VFS_FAILED;
    DeviceUse device(*this, safeGetFileDevice(from));
    if (!device) return VFS_NO_DRIVE;
    return device->Rename(devicePath(oldPath), devicePath(newPath));
}

int VFileBroker::SetTempPath(const char* path)
{
    SEAMIO_DEVICE_FOR_PATH(device, path);
    if (!device) return 0;
    // Declared after the device use and so released before it, which leaves m_guard free when
    // safeReleaseFileDevice() takes it. Only the drive is checked, not whether the folder exists.
    QORGuard guard(m_guard);
    m_TempPath = path;
    return 1;
}
