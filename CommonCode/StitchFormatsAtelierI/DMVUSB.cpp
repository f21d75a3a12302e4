#include "StitchFormatsAtelierI/DMVUSB.h"

#include "StitchFormatsAtelierI/DMVHelpers.h"

namespace QorSoftware::AtelierI {

using namespace CDMVHelpers;

CDMVUSB::CDMVUSB(CDMVObject* parent) : CDMVFolder(parent)
{
    for (auto& disk : m_disks)
        disk.m_pParent = this;
    m_DxwMenu.m_pParent = this;
}

CDMVObject* CDMVUSB::GetDMVObject(unsigned index)
{
    return index < kDisks ? &m_disks[index] : nullptr;
}

const CDMVObject* CDMVUSB::GetDMVObjectConst(unsigned index) const
{
    return index < kDisks ? &m_disks[index] : nullptr;
}

unsigned CDMVUSB::GetNumberOfObjectsWithFlag(ObjectState state, unsigned recursion) const
{
    unsigned n = 0;
    for (const auto& disk : m_disks) {
        if (recursion & CountInChildren)
            n += disk.GetNumberOfObjectsWithFlag(state, recursion);
        if ((recursion & CountChildren) && disk.CheckStatus(state))
            ++n;
    }
    if (recursion & CountChildren)
        n += m_DxwMenu.GetNumberOfObjectsWithFlag(state, CountChildren);
    return n;
}

void CDMVUSB::DeleteData()
{
    CDMVFolder::DeleteData();
    for (unsigned k = 0; k < kDisks; ++k)
        m_disks[k].m_Name = FormatString(m_DiskNameFormat.c_str(), static_cast<int>(k + 1));
    m_Name = m_StickName;
    m_DxwMenu.DeleteData();
    m_DxwMenu.m_Status = ReadOnly | AcceptsDesigns;
    m_DxwMenu.m_Name = m_DxwMenuName;
    m_DxwMenu.SetGridFormat(CDMVMenu::Grid4x4);
}

void CDMVUSB::MakeDevice()
{
    if (!m_pDevice)
        m_pDevice = std::make_unique<CEmbroideryStickDevice>(GetStepInRootObject(), GetAddProgressInRootObject());
}

int CDMVUSB::ReadFrom(const std::wstring& stickPath, int threadManufacturer)
{
    MakeDevice();
    if (PathAccess(stickPath, 0) == -1)
        return 0;
    if (m_pDevice->ReadFromUSBToLocalFolder(&stickPath) != 0) {
        AddErrorFlag(StickReadFailed);
        return 0;
    }
    std::wstring unpack;
    CEmbroideryStickDevice::GetUSBExtractedPath(m_pDevice->TempLocalFolder(), unpack);
    DeleteData();
    m_Path = unpack;
    std::wstring base;
    GetObjectFullPath(base);
    int result = 0;
    for (unsigned k = 0; k < kDisks; ++k) {
        const int answer = m_disks[k].ReadFrom(FormatString(m_szVirtualDiskNameFormat, static_cast<int>(k + 1)), threadManufacturer);
        if (answer == 0)
            m_disks[k].m_Name = FormatString(m_DiskNameFormat.c_str(), static_cast<int>(k + 1));
        if (answer == 0 || answer == 1) {
            result = 1;
            continue;
        }
        result = answer;
        break;
    }
    ReadFromDxwFiles(base, threadManufacturer);
    if (result == 0 || result == 1)
        SetStatus(HasData);
    else
        DeleteData();
    return result;
}

int CDMVUSB::ReadFromDxwFiles(const std::wstring& folder, int threadManufacturer)
{
    std::wstring root = folder + m_szVirtualDiskNameRoot;
    AddBackslash(root);
    bool any = false;
    for (unsigned n = 1; n <= CDMVMenu::kSlots; ++n) {
        const std::wstring file = root + FormatString(m_szDxwFileFormat, static_cast<int>(n));
        if (PathAccess(file, 0) != 0)
            continue;
        CDMVSHVDataFile& slot = m_DxwMenu.Slot(n - 1);
        unsigned scratch = 0;
        const int answer = slot.OpenFile(file, scratch, threadManufacturer);
        if (answer == 1) {
            m_DxwMenu.SetStatus(HasData);
            slot.ClearStatus(AddedDesign);
            slot.SetStatus(ObjectState(HasData | DxwDesign));
            any = true;
        } else if (answer == 2) {
            break;
        }
    }
    return any ? 1 : 0;
}

int CDMVUSB::WriteSelectionFile(const std::wstring& path) const
{
    DiskSelectionInfo info;
    for (unsigned k = 0; k < kDisks; ++k) {
        const CDMVFDD& disk = m_disks[k];
        int value = disk.m_IsFontDisk ? 2 : 1;
        if (disk.GetNumberOfObjectsWithFlag(HasData, CountInChildren) == 0)
            value = 255;
        info.disks[k].name = disk.m_Name;
        info.disks[k].value = value;
    }
    return CEmbroideryStickDevice::WriteDiskSelectionFile(path, info) == 0 ? 1 : 0;
}

bool CDMVUSB::WriteToStick(const std::wstring& stickPath)
{
    MakeDevice();
    std::wstring base;
    GetObjectFullPath(base);
    if (base.empty())
        return false;
    if (PathAccess(base, 0) == -1)
        MakeDirectory(base);
    std::wstring root = base;
    PathAppend(root, m_szVirtualDiskNameRoot);
    MakeDirectory(root);
    std::wstring selection = root;
    PathAppend(selection, m_szVirtualSelectionFileName);
    // The unpacked root disk may hold the selection file under the image's upper-case name.
    std::wstring upper = root;
    PathAppend(upper, L"DISK_SEL.UHV");
    if (upper != selection && FileExists(upper))
        DeleteFile(upper);
    if (WriteSelectionFile(selection) != 1)
        return false;
    for (unsigned k = 0; k < kDisks; ++k) {
        std::wstring folder = base + FormatString(m_szVirtualDiskNameFormat, static_cast<int>(k + 1));
        AddBackslash(folder);
        if (PathAccess(folder, 0) == -1)
            MakeDirectory(folder);
        ClearFolder(folder.c_str());
        const int answer = m_disks[k].WriteTo(folder);
        // A disk that holds designs but could not be written: the stick keeps its old
        // images rather than receive a disk without them.
        const bool holdsDesigns = m_disks[k].GetNumberOfObjectsWithFlag(HasData, CountInChildren) > 0;
        if (static_cast<unsigned>(answer) > 1 || (answer == 0 && holdsDesigns)) {
            AddErrorFlag(StickWriteFailed);
            return false;
        }
    }
    if (m_pDevice->WriteToUSBFromLocalFolder(&stickPath) != 0) {
        AddErrorFlag(StickWriteFailed);
        return false;
    }
    return true;
}

unsigned CDMVUSB::GetFileCount(const std::wstring& folder)
{
    std::wstring base = folder;
    AddBackslash(base);
    unsigned count = 0;
    for (unsigned k = 1; k <= kDisks; ++k)
        count += CDMVFDD::GetFileCount(base + FormatString(m_szVirtualDiskNameFormat, static_cast<int>(k)) + L"/");
    CFileFind find;
    for (bool more = find.FindFile(base + m_szVirtualDiskNameRoot + L"/" + m_szDxwFileSearch); more; more = find.FindNextFile())
        ++count;
    return count;
}

bool CDMVUSB::Format(const std::wstring& stickPath, bool force)
{
    CEmbroideryStickDevice device(nullptr, nullptr);
    return device.FormatUSBStick(stickPath, force) == 0;
}

} // namespace QorSoftware::AtelierI
