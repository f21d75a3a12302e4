#include "StitchFormatsAtelierI/DMVFDD.h"

#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/MenuFiles.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <algorithm>

namespace QorSoftware::AtelierI {

using namespace CDMVHelpers;
using QorPlatform::Foundation::SaveTransaction;

namespace {

std::wstring MenuFolderName(unsigned k)
{
    return FormatString(L"MENU_%02d", static_cast<int>(k + 1));
}

// Marks for removal what an earlier design disk left in the target: the menu pictures
// and design files of the sixteen menu folders. Files of any other name are never
// touched. They go only once the new disk is in place; a file the new disk writes again
// is replaced instead.
void RemoveOwnFiles(const std::wstring& target, CMediumSave& save)
{
    for (unsigned k = 0; k < CDMVFDD::kMenus; ++k) {
        std::wstring folder = target;
        PathAppend(folder, MenuFolderName(k));
        if (!IsDirectory(folder))
            continue;
        const std::wstring designs = FormatString(L"DES%02d_*.SHV", static_cast<int>(k + 1));
        const std::wstring picture = FormatString(CDMVObject::m_szMenuFileNameFormat, static_cast<int>(k + 1));
        CFileFind find;
        for (bool more = find.FindFile(folder + L"/*"); more; more = find.FindNextFile()) {
            const std::wstring name = find.GetFileName();
            if (!find.IsDirectory() && (name == picture || WildcardMatch(designs, name)))
                save.Remove(find.GetFilePath());
        }
    }
}

// Menu folders the old disk had and the new one left empty.
void RemoveEmptyMenuFolders(const std::wstring& target)
{
    for (unsigned k = 0; k < CDMVFDD::kMenus; ++k) {
        std::wstring folder = target;
        PathAppend(folder, MenuFolderName(k));
        CFileFind rest;
        if (IsDirectory(folder) && !rest.FindFile(folder + L"/*"))
            DeleteDirectory(folder);
    }
}

} // namespace

CDMVFDD::CDMVFDD(CDMVObject* parent) : CDMVFolder(parent)
{
    for (unsigned k = 0; k < kMenus; ++k) {
        m_menus[k].m_pParent = this;
        m_menus[k].m_MenuIndex = k;
    }
    m_ObjectType = 23;
}

CDMVObject* CDMVFDD::GetDMVObject(unsigned index)
{
    return index < kMenus ? &m_menus[index] : nullptr;
}

const CDMVObject* CDMVFDD::GetDMVObjectConst(unsigned index) const
{
    return index < kMenus ? &m_menus[index] : nullptr;
}

unsigned CDMVFDD::GetNumberOfObjectsWithFlag(ObjectState state, unsigned recursion) const
{
    unsigned n = 0;
    for (const auto& menu : m_menus) {
        if (recursion & CountInChildren)
            n += menu.GetNumberOfObjectsWithFlag(state, recursion);
        if ((recursion & CountChildren) && menu.CheckStatus(state))
            ++n;
    }
    return n;
}

int CDMVFDD::GetFreeFDDSpace() const
{
    long long free = kCapacity;
    for (const auto& menu : m_menus) {
        const long long s = menu.GetMenuFileSize();
        if (s > free || free - s <= kReserve)
            return -1;
        free -= s;
    }
    return static_cast<int>(free);
}

void CDMVFDD::DeleteData()
{
    m_Status = NoFontData;
    m_DiskType = 0;
    m_IsFontDisk = false;
    CDMVFolder::DeleteData();
}

void CDMVFDD::RWHelpGetMenuUse(bool used[16]) const
{
    for (unsigned k = 0; k < kMenus; ++k)
        used[k] = m_menus[k].CheckStatus(HasData);
}

void CDMVFDD::RWHelpCalculateFontScale()
{
    for (unsigned g = 0; g < kMenus / 4; ++g) {
        double width = 0, height = 0;
        for (unsigned k = 4 * g; k < 4 * g + 4; ++k)
            m_menus[k].RWHelpCalculateFontScale(width, height);
        for (unsigned k = 4 * g; k < 4 * g + 4; ++k)
            m_menus[k].m_FontScale = std::max(width, height);
    }
}

void CDMVFDD::RWHelpSetGroupCount()
{
    for (unsigned g = 0; g < kMenus / 4; ++g) {
        int used = 0;
        for (unsigned k = 4 * g; k < 4 * g + 4; ++k)
            used += m_menus[k].CheckStatus(HasData) ? 1 : 0;
        for (unsigned k = 4 * g; k < 4 * g + 4; ++k)
            m_menus[k].m_GroupCount = used;
    }
}

unsigned CDMVFDD::GetFileCount(const std::wstring& folder)
{
    std::wstring base = folder;
    AddBackslash(base);
    unsigned count = 0;
    for (unsigned k = 0; k < kMenus; ++k) {
        const std::wstring menu = base + MenuFolderName(k);
        if (!IsDirectory(menu))
            continue;
        CFileFind find;
        for (bool more = find.FindFile(menu + L"/DES*.SHV"); more; more = find.FindNextFile())
            ++count;
    }
    return count;
}

int CDMVFDD::ReadFrom(const std::wstring& path, int threadManufacturer)
{
    DeleteData();
    m_Path = path;
    // A save killed while it put the disk's files in place may have left a menu picture
    // or the disk menu showing designs their folder no longer holds (or the disk menu
    // moved aside): its leftovers are cleared first, so every file read is whole, and
    // the pictures of the folders it left are drawn again from what is read.
    std::wstring root;
    GetObjectFullPath(root);
    bool leftovers[kMenus + 1] = {};
    if (IsDirectory(root)) {
        leftovers[kMenus] = SaveTransaction::RemoveLeftoversOfKilledSaves(HostPath(root));
        for (unsigned k = 0; k < kMenus; ++k) {
            std::wstring folder = root;
            PathAppend(folder, MenuFolderName(k));
            leftovers[k] = IsDirectory(folder) && SaveTransaction::RemoveLeftoversOfKilledSaves(HostPath(folder));
        }
    }
    std::wstring diskMenu = root;
    PathAppend(diskMenu, m_szDiskFileName);
    if (PathAccess(diskMenu, 0) == -1)
        return 0;
    CDiskMenuFile file;
    file.Create(180, 172, 0);
    if (!file.ReadFromDisk(diskMenu)) {
        DeleteData();
        return 0;
    }
    m_DiskInfo = static_cast<std::uint32_t>(file.m_DiskInfo);
    m_DiskType = static_cast<std::uint32_t>(file.m_DiskType);
    m_IsFontDisk = (m_DiskType & 0xFFFFF000u) == 0x8000u;
    m_DiskFlag = static_cast<std::uint32_t>(file.m_DiskFlag);
    std::wstring name;
    file.GetDiskName(name);
    m_Name = name.substr(0, name.find(L'\0'));
    std::wstring menuNames[4];
    file.GetMenuName(menuNames);
    for (auto& n : menuNames)
        n = n.substr(0, n.find(L'\0'));

    AddProgressRange(64, "Add progress for each menu");
    int result = 0;
    for (unsigned k = 0; k < kMenus; ++k) {
        CDMVMenu& menu = m_menus[k];
        const int answer = menu.ReadFrom(MenuFolderName(k), threadManufacturer);
        bool stop = false;
        if (answer == 1) {
            menu.SetStatus(AcceptsDesigns);
            menu.UpdateGridFormat();
            result = 1;
        } else if (answer == 255 || (answer == 0 && m_IsFontDisk)) {
            menu.SetGridFormat(CDMVMenu::FontGrid6x6);
            menu.ClearStatus(AcceptsDesigns);
            menu.ClearStatus(NoFontData);
            m_IsFontDisk = true;
            result = 1;
        } else if (answer != 0) {
            result = answer;
            stop = true;
        }
        StepProgress(4, "Step after each menu is done.");
        if (stop)
            break;
    }
    if (result == 1) {
        if (m_IsFontDisk) {
            for (unsigned k = 0; k < kMenus; ++k)
                m_menus[k].m_Name = menuNames[k / 4];
            ClearStatus(NoFontData);
            if (ReadFilesToMemoryForFontDisk(diskMenu) != 1)
                result = 0;
        } else {
            for (unsigned k = 0; k < 4; ++k)
                m_menus[k].m_Name = menuNames[k];
        }
    }
    if (result == 1 && !m_IsFontDisk) {
        // One save, pictures before the disk menu, as WriteTo orders them; a medium that
        // cannot be written (write-protected) keeps its pictures.
        CMediumSave mend;
        bool mended = false;
        for (unsigned k = 0; k < 4; ++k)
            if (leftovers[k] && m_menus[k].CheckStatus(HasData))
                mended = m_menus[k].WritePicture(root) || mended;
        if ((leftovers[kMenus] || mended) && WriteDiskMenu(root))
            mended = true;
        if (mended && !mend.Commit())
            QorPlatform::Foundation::Log("the menus of %s could not be mended\n", HostPath(root).c_str());
    }
    if (result == 1)
        SetStatus(HasData);
    else
        DeleteData();
    return result;
}

int CDMVFDD::ReadFilesToMemoryForFontDisk(const std::wstring& diskMenuPath)
{
    ReadFileToMemory(diskMenuPath);
    for (unsigned k = 0; k < kMenus; ++k) {
        CDMVMenu& menu = m_menus[k];
        if (!menu.CheckStatus(HasData))
            continue;
        std::wstring folder;
        menu.GetObjectFullPath(folder);
        if (menu.ReadFileToMemory(folder + FormatString(m_szMenuFileNameFormat, static_cast<int>(k + 1))) != 1)
            return 0;
        menu.ClearStatus(AcceptsDesigns);
        for (unsigned j = 0; j < CDMVMenu::kSlots; ++j) {
            CDMVSHVDataFile& slot = menu.Slot(j);
            if (slot.CheckStatus(HasData) &&
                slot.ReadFileToMemory(folder + FormatString(L"DES%02d_%02d.SHV", static_cast<int>(k + 1), static_cast<int>(j + 1))) != 1)
                return 0;
        }
    }
    return 1;
}

int CDMVFDD::WriteFilesFromMemoryForFontDisk(const std::wstring& target)
{
    // The disk menu goes in last, after every menu it leads to.
    for (unsigned k = 0; k < kMenus; ++k) {
        CDMVMenu& menu = m_menus[k];
        if (!menu.CheckStatus(HasData))
            continue;
        std::wstring folder = target;
        AddBackslash(folder);
        folder += MenuFolderName(k) + L"/";
        if (PathAccess(folder, 0) == -1)
            MakeDirectory(folder);
        for (unsigned j = 0; j < CDMVMenu::kSlots; ++j) {
            CDMVSHVDataFile& slot = menu.Slot(j);
            if (!slot.CheckStatus(HasData))
                continue;
            if (slot.WriteFileFromMemory(folder + FormatString(L"DES%02d_%02d.SHV", static_cast<int>(k + 1), static_cast<int>(j + 1))) != 1)
                return 0;
            StepProgress(1, "Written another file to font disk.");
        }
        if (menu.WriteFileFromMemory(folder + FormatString(m_szMenuFileNameFormat, static_cast<int>(k + 1))) != 1)
            return 0;
    }
    std::wstring diskMenu = target;
    PathAppend(diskMenu, m_szDiskFileName);
    return WriteFileFromMemory(diskMenu) == 1 ? 1 : 0;
}

int CDMVFDD::WriteTo(const std::wstring& path)
{
    return WriteTo(&path);
}

int CDMVFDD::WriteTo(const std::wstring* path)
{
    std::wstring target;
    if (path != nullptr)
        target = *path;
    else
        GetObjectFullPath(target);
    if (PathAccess(target, 0) == -1)
        MakeDirectory(target);
    // The disk changes as one save: a kill or a failure at any point leaves every file
    // whole, designs before the menus that show them, the old files until the new ones
    // are in place.
    CMediumSave save;
    if (m_IsFontDisk)
        return WriteFilesFromMemoryForFontDisk(target) == 1 && save.Commit() ? 1 : 0;
    // The disk menu has four buttons: designs in menus 5 to 16 would never reach the
    // machine, so such a disk is refused before anything is written.
    for (unsigned k = 4; k < kMenus; ++k)
        if (m_menus[k].CheckStatus(HasData) && m_menus[k].GetNumberOfObjectsWithFlag(HasData, CountChildren) > 0)
            return kTooManyMenus;
    RemoveOwnFiles(target, save);
    bool any = false;
    for (unsigned k = 0; k < 4; ++k) {
        const int answer = m_menus[k].WriteTo(target);
        if (static_cast<unsigned>(answer) > 1)
            return answer;
        // A menu with designs that could not be written fails the disk.
        if (answer == 0 && m_menus[k].GetNumberOfObjectsWithFlag(HasData, CountChildren) > 0)
            return 0;
        any = any || answer == 1;
    }
    if (!WriteDiskMenu(target) || !save.Commit())
        return 0;
    RemoveEmptyMenuFolders(target);
    return any ? 1 : 0;
}

bool CDMVFDD::WriteDiskMenu(const std::wstring& target)
{
    CDiskMenuFile file;
    file.CBaseImage::Create(180, 172, 0);
    file.SetDiskName(m_Name, static_cast<int>(GetNumberOfObjectsWithFlag(HasData, CountChildren)));
    std::wstring names[4];
    for (unsigned k = 0; k < 4; ++k)
        names[k] = m_menus[k].m_Name;
    file.SetMenuName(names);
    bool used[16];
    RWHelpGetMenuUse(used);
    file.DrawImage(used);
    file.m_DiskInfo = static_cast<int>(m_DiskInfo);
    file.m_DiskFlag = 1;
    file.m_DiskType = static_cast<int>(m_DiskType);
    std::wstring diskMenu = target;
    PathAppend(diskMenu, m_szDiskFileName);
    return file.WriteToDisk(diskMenu, used);
}

bool CDMVFDD::CanInitFrom(const std::vector<CDMVObject*>& sources) const
{
    if (CheckStatus(ReadOnly) || sources.empty())
        return false;
    if (sources.size() == 1) {
        const CDMVObject* e = sources.front();
        if (e == nullptr || !e->CheckStatus(HasData))
            return false;
        if (dynamic_cast<const CDMVFDD*>(e) != nullptr)
            return e != this;
        if (m_IsFontDisk)
            return false;
        if (const auto* menu = dynamic_cast<const CDMVMenu*>(e))
            return menu->m_MenuIndex < kMenus && m_menus[menu->m_MenuIndex].CanInitFrom(sources);
        if (dynamic_cast<const CDMVSHVDataFile*>(e) != nullptr)
            return m_menus[0].CanInitFrom(sources);
        return false;
    }
    if (m_IsFontDisk)
        return false;
    for (const CDMVObject* e : sources)
        if (e == nullptr || dynamic_cast<const CDMVSHVDataFile*>(e) == nullptr || !e->CheckStatus(HasData))
            return false;
    return true;
}

int CDMVFDD::InitFrom(const CDMVFDD& source)
{
    if (&source == this)
        return 0;
    DeleteData();
    CDMVObject::InitFrom(static_cast<const CDMVObject&>(source));
    m_DiskInfo = source.m_DiskInfo;
    m_DiskType = source.m_DiskType;
    m_DiskFlag = source.m_DiskFlag;
    m_IsFontDisk = source.m_IsFontDisk;
    if (!source.CheckStatus(AcceptsDesigns))
        ClearStatus(AcceptsDesigns);
    if (!source.CheckStatus(NoFontData))
        ClearStatus(NoFontData);
    for (unsigned k = 0; k < kMenus; ++k) {
        m_menus[k].InitFrom(static_cast<const CDMVObject&>(source.m_menus[k]));
        // The menu copy goes through the designs; the raw bytes of a font disk come along.
        if (source.m_menus[k].m_pMemoryCache)
            m_menus[k].CopyFromMemory(source.m_menus[k].m_pMemoryCache.get(), source.m_menus[k].m_MemoryCacheSize);
        if (!source.m_menus[k].CheckStatus(AcceptsDesigns))
            m_menus[k].ClearStatus(AcceptsDesigns);
        m_menus[k].m_GridFormat = source.m_menus[k].m_GridFormat;
    }
    if (GetNumberOfObjectsWithFlag(HasData, 255) == 0)
        return 0;
    SetStatus(HasData);
    return 1;
}

int CDMVFDD::InitFrom(const CDMVObject& source)
{
    if (const auto* floppy = dynamic_cast<const CDMVFDD*>(&source))
        return InitFrom(*floppy);
    if (const auto* menu = dynamic_cast<const CDMVMenu*>(&source))
        return menu->m_MenuIndex < kMenus ? m_menus[menu->m_MenuIndex].InitFrom(*menu) : 0;
    if (const auto* slot = dynamic_cast<const CDMVSHVDataFile*>(&source))
        return m_menus[0].InitFrom(*slot);
    return 0;
}

int CDMVFDD::InitFrom(const std::vector<CDMVObject*>& sources)
{
    return InitFromEach(sources);
}

} // namespace QorSoftware::AtelierI
