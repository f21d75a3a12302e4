#include "StitchFormatsAtelierI/DMVMenu.h"

#include "Fundamentals/TextConversions.h"
#include "Qh4/IO/BaseArchiver.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/MenuFiles.h"

namespace QorSoftware::AtelierI {

using namespace CDMVHelpers;

CDMVMenu::CDMVMenu(CDMVObject* parent) : CDMVFolder(parent)
{
    for (auto& slot : m_slots)
        slot.m_pParent = this;
    m_ObjectType = 24;
}

CDMVObject* CDMVMenu::GetDMVObject(unsigned index)
{
    return index < kSlots ? &m_slots[index] : nullptr;
}

const CDMVObject* CDMVMenu::GetDMVObjectConst(unsigned index) const
{
    return index < kSlots ? &m_slots[index] : nullptr;
}

unsigned CDMVMenu::GetNumberOfObjectsWithFlag(ObjectState state, unsigned) const
{
    unsigned n = 0;
    for (const auto& slot : m_slots)
        n += slot.CheckStatus(state) ? 1 : 0;
    return n;
}

CDMVObject* CDMVMenu::Get1stObjectWithFlag(ObjectState state)
{
    for (auto& slot : m_slots)
        if (slot.CheckStatus(state))
            return &slot;
    return nullptr;
}

unsigned CDMVMenu::GetFirstFreeSlot() const
{
    for (unsigned i = 0; i < kSlots; ++i)
        if (!m_slots[i].CheckStatus(HasData))
            return i;
    return kSlots;
}

bool CDMVMenu::CheckFreeSpace() const
{
    const auto* floppy = dynamic_cast<const IFloppySpace*>(m_pParent);
    return floppy == nullptr || floppy->GetFreeFDDSpace() != -1;
}

unsigned CDMVMenu::GetMenuFileSize() const
{
    unsigned total = 0;
    for (const auto& slot : m_slots)
        if (slot.CheckStatus(HasData))
            total += slot.GetUsedSpace();
    return total;
}

unsigned CDMVMenu::GetGridSize() const
{
    switch (m_GridFormat) {
    case Grid5x5:
        return 25;
    case Grid4x4:
        return 16;
    case Grid4x3:
        return 12;
    case Grid3x3:
        return 9;
    case Grid3x2:
        return 6;
    default:
        return 36;
    }
}

CDMVMenu::GridFormats CDMVMenu::GetMinimumGridSize() const
{
    int h = -1;
    for (int i = static_cast<int>(kSlots) - 1; i >= 0; --i)
        if (m_slots[static_cast<unsigned>(i)].CheckStatus(HasData)) {
            h = i;
            break;
        }
    if (h < 6)
        return Grid3x2;
    if (h < 9)
        return Grid3x3;
    if (h < 12)
        return Grid4x3;
    if (h < 16)
        return Grid4x4;
    if (h < 25)
        return Grid5x5;
    return Grid6x6;
}

bool CDMVMenu::UpdateGridFormat()
{
    if (m_GridFormat == FontGrid6x6)
        return false;
    const GridFormats minimum = GetMinimumGridSize();
    if (minimum < m_GridFormat) {
        m_GridFormat = minimum;
        return true;
    }
    return false;
}

void CDMVMenu::MarkFilled()
{
    SetStatus(HasData);
    if (m_pParent != nullptr)
        m_pParent->SetStatus(HasData);
    UpdateGridFormat();
}

template <class Load>
int CDMVMenu::FillSlot(unsigned index, Load load)
{
    if (GetFirstFreeSlot() == kSlots)
        return 3;
    if (index >= kSlots)
        return 0;
    CDMVSHVDataFile& slot = m_slots[index];
    const int result = load(slot);
    if (result != 1) {
        slot.DeleteData();
        return result;
    }
    if (!CheckFreeSpace()) {
        AddErrorFlag(FloppyFull);
        slot.DeleteData();
        return 4;
    }
    MarkFilled();
    return 1;
}

int CDMVMenu::InitFrom(const CDMVSHVDataFile& source)
{
    if (!source.CheckStatus(HasData))
        return 0;
    return FillSlot(GetFirstFreeSlot(), [&](CDMVSHVDataFile& slot) { return slot.InitFrom(source); });
}

int CDMVMenu::OpenFile(const std::wstring& path, unsigned& index, int threadManufacturer)
{
    index = GetFirstFreeSlot();
    return FillSlot(index, [&](CDMVSHVDataFile& slot) {
        unsigned scratch = 0;
        return slot.OpenFile(path, scratch, threadManufacturer);
    });
}

int CDMVMenu::ReadObjFromArchive(CBaseArchiver& archiver, unsigned& index)
{
    index = GetFirstFreeSlot();
    return ReadObjFromArchiveToIndex(archiver, index);
}

int CDMVMenu::ReadObjFromArchiveToIndex(CBaseArchiver& archiver, unsigned index)
{
    if (archiver.IsStoring())
        return 0;
    return FillSlot(index, [&](CDMVSHVDataFile& slot) { return slot.SerializeObj(archiver); });
}

int CDMVMenu::ReadObjFromDesign(const IDesign& design, unsigned& index)
{
    index = GetFirstFreeSlot();
    return ReadObjFromDesignToIndex(design, index, nullptr);
}

int CDMVMenu::ReadObjFromDesignToIndex(const IDesign& design, unsigned index, const std::wstring* name)
{
    return FillSlot(index, [&](CDMVSHVDataFile& slot) { return slot.LoadFromDesign(design, name != nullptr ? *name : std::wstring()); });
}

int CDMVMenu::InitFrom(const CDMVMenu& source)
{
    if (&source == this)
        return 0;
    DeleteData();
    CDMVObject::InitFrom(static_cast<const CDMVObject&>(source));
    bool copied = false;
    for (unsigned i = 0; i < kSlots; ++i) {
        const CDMVSHVDataFile& from = source.m_slots[i];
        if (!from.CheckStatus(HasData))
            continue;
        const int result = m_slots[i].InitFrom(from);
        if (result != 1) {
            m_slots[i].DeleteData();
            return result;
        }
        if (!CheckFreeSpace()) {
            AddErrorFlag(FloppyFull);
            m_slots[i].DeleteData();
            return 4;
        }
        copied = true;
        SetStatus(HasData);
        if (!source.CheckStatus(AcceptsDesigns))
            ClearStatus(AcceptsDesigns);
        if (!source.CheckStatus(NoFontData))
            ClearStatus(NoFontData);
        if (m_pParent != nullptr)
            m_pParent->SetStatus(HasData);
        UpdateGridFormat();
    }
    return copied ? 1 : 0;
}

int CDMVMenu::InitFrom(const CDMVObject& source)
{
    if (const auto* menu = dynamic_cast<const CDMVMenu*>(&source))
        return InitFrom(*menu);
    if (const auto* slot = dynamic_cast<const CDMVSHVDataFile*>(&source))
        return InitFrom(*slot);
    return 0;
}

bool CDMVMenu::CanInitFrom(const std::vector<CDMVObject*>& sources) const
{
    if (!CheckStatus(AcceptsDesigns) || CheckStatus(ReadOnly) || sources.empty())
        return false;
    for (const CDMVObject* source : sources) {
        if (source == nullptr || source == this || !source->CheckStatus(HasData) || GetChildIndex(source) != static_cast<unsigned>(-1))
            return false;
        const bool isSlot = dynamic_cast<const CDMVSHVDataFile*>(source) != nullptr;
        const bool isMenu = dynamic_cast<const CDMVMenu*>(source) != nullptr;
        if (!(isSlot || (isMenu && sources.size() == 1)))
            return false;
    }
    return true;
}

int CDMVMenu::InitFrom(const std::vector<CDMVObject*>& sources)
{
    return InitFromEach(sources);
}

void CDMVMenu::RWHelpCalculateFontScale(double& width, double& height) const
{
    for (const auto& slot : m_slots)
        slot.RWHelpCalculateFontScale(width, height);
}

void CDMVMenu::DeleteData()
{
    CDMVFolder::DeleteData();
    m_FontScale = 0;
    m_GroupCount = 0;
    m_GridFormat = m_DefaultGridFormat;
    m_Name = FormatString(L"Menu%02d", static_cast<int>(m_MenuIndex + 1));
    m_Status = 0;
    SetStatus(ObjectState(NoFontData | AcceptsDesigns));
}

int CDMVMenu::ReadFrom(const std::wstring& path, int threadManufacturer)
{
    m_Path = path;
    std::wstring full;
    GetObjectFullPath(full);
    if (PathAccess(full, 0) != 0)
        return 0;
    std::wstring picture = full;
    PathAppend(picture, FormatString(m_szMenuFileNameFormat, static_cast<int>(m_MenuIndex + 1)));
    std::uint8_t type = 0;
    if (!CStitchMenuFile::ReadMenuTypeFromFile(picture, type) || type == 0)
        return 2;
    bool any = false;
    for (unsigned i = 0; i < kSlots; ++i) {
        const int result = m_slots[i].ReadFrom(FormatString(L"DES%02d_%02d.SHV", static_cast<int>(m_MenuIndex + 1), static_cast<int>(i + 1)), threadManufacturer);
        if (result == 0)
            continue;
        if (result != 1)
            return result;
        any = true;
        StepProgress(1, "Read another file from DMVMenu.");
        SetStatus(HasData);
        if (m_pParent != nullptr)
            m_pParent->SetStatus(HasData);
        if (m_GridFormat != FontGrid6x6)
            m_GridFormat = GetMinimumGridSize();
    }
    if (any && type > 6)
        return 255;
    return any ? 1 : 0;
}

int CDMVMenu::WriteTo(const std::wstring& path)
{
    std::wstring folder = path;
    AddBackslash(folder);
    folder += FormatString(L"MENU_%02d", static_cast<int>(m_MenuIndex + 1));
    if (PathAccess(folder, 0) == -1)
        MakeDirectory(folder);
    // The designs first: within a medium save the picture that shows them follows them.
    bool any = false;
    for (unsigned i = 0; i < kSlots; ++i) {
        if (!m_slots[i].CheckStatus(HasData))
            continue;
        std::wstring design = FormatString(L"%ls\\DES%02d_%02d.SHV", folder.c_str(), static_cast<int>(m_MenuIndex + 1), static_cast<int>(i + 1));
        findAndReplace(design, L"\\", L"/");
        const int result = m_slots[i].WriteTo(design);
        // A design that is there but could not be written fails the menu: the disk
        // would otherwise be reported written without it.
        if (result != 1)
            return result == 0 ? 0 : result;
        StepProgress(1, "Read another file in DMVMenu.");
        any = true;
    }
    if (!WritePicture(path))
        return 0;
    return any ? 1 : 0;
}

bool CDMVMenu::WritePicture(const std::wstring& path) const
{
    std::wstring folder = path;
    AddBackslash(folder);
    folder += FormatString(L"MENU_%02d", static_cast<int>(m_MenuIndex + 1));
    CStitchMenuFile picture;
    picture.Create(0, 0, m_GridFormat);
    picture.SetMenuName(m_Name);
    picture.DrawImage(*this, GetGridSize());
    std::wstring picturePath = FormatString(L"%ls\\MENU_%02d.MHV", folder.c_str(), static_cast<int>(m_MenuIndex + 1));
    findAndReplace(picturePath, L"\\", L"/");
    return picture.WriteToDisk(picturePath, *this);
}

} // namespace QorSoftware::AtelierI
