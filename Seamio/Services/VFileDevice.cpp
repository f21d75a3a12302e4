/*
 * Gives a drive its default answers for optional features, and keeps its use count and its links
 * to open files. Each link has two sides, the device's list and the file's pointer back.
 */
#include "Seamio/Services/VFileDevice.h"

#include <algorithm>

#include "Seamio/Services/VFile.h"

// Files are detached, not deleted, so one that outlives its device keeps no pointer to it.
VFileDevice::~VFileDevice() { clearItsVFile(); }

void VFileDevice::BeginMultipleOperations(const char*) {}
int VFileDevice::DefragmentSector() { return 0; }
void VFileDevice::EndMultipleOperations(const char*) {}
int VFileDevice::GetDefragmentationNeeded() { return 0; }

unsigned short VFileDevice::GetDriveUsage(unsigned int& freeKiB, unsigned int& totalKiB)
{
    freeKiB = 0xFFFFFFFFu;
    totalKiB = 0xFFFFFFFFu;
    return VFS_NOT_SUPPORTED;
}

int VFileDevice::GetFileAttributes(const char*, unsigned int&) { return 0; }
unsigned int VFileDevice::GetNumSectorsToDefragment() { return 0; }
int VFileDevice::SetFileAttributes(const char*, unsigned int) { return 0; }

unsigned int VFileDevice::baseUserAdd()
{
    // Stops at the top value, since wrapping to 0 would make a busy device look unused.
    if (m_users != 0xFFFFFFFFu) ++m_users;
    return m_users;
}

unsigned int VFileDevice::baseUserRemove()
{
    // A surplus removal leaves the count at 0.
    if (m_users != 0) --m_users;
    return m_users;
}

void VFileDevice::addItsVFile(VFile* file)
{
    if (file) file->setItsVFileDevice(this);
}

void VFileDevice::removeItsVFile(VFile* file)
{
    if (!file) return;
    _removeItsVFile(file);
    file->_clearItsVFileDevice();
}

void VFileDevice::_removeItsVFile(VFile* file)
{
    auto it = std::find(m_files.begin(), m_files.end(), file);
    if (it != m_files.end()) m_files.erase(it);
}

void VFileDevice::clearItsVFile()
{
    // The loop walks m_files, so this call must not erase from it.
    for (VFile* file : m_files) file->_clearItsVFileDevice();
    m_files.clear();
}
