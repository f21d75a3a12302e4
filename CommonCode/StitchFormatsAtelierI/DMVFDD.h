#pragma once
// One machine floppy disk (a mounted floppy, or one unpacked design disk of a stick):
// the disk menu file and sixteen menu folders, read into sixteen menus and written
// back; font disks are kept as their raw file bytes and copied back unchanged.
#include "StitchFormatsAtelierI/DMVMenu.h"

#include <array>

namespace QorSoftware::AtelierI {

class CDMVFDD : public CDMVFolder, public IFloppySpace {
public:
    static constexpr unsigned kMenus = 16;
    static constexpr int kCapacity = 1319936;
    static constexpr int kReserve = 5000;
    // Result of WriteTo when menus 5 to 16 hold designs: a design disk has four.
    static constexpr int kTooManyMenus = 5;

    explicit CDMVFDD(CDMVObject* parent = nullptr);

    int ReadFrom(const std::wstring& path, int threadManufacturer) override;
    // Replaces only the files a design disk is made of: other files on the target stay.
    int WriteTo(const std::wstring& path) override;
    int WriteTo(const std::wstring* path);
    int InitFrom(const std::vector<CDMVObject*>& sources) override;
    bool CanInitFrom(const std::vector<CDMVObject*>& sources) const override;
    int InitFrom(const CDMVObject& source) override;
    int InitFrom(const CDMVFDD& source);
    void DeleteData() override;

    unsigned GetNumberOfObjects() const override { return kMenus; }
    CDMVObject* GetDMVObject(unsigned index) override;
    const CDMVObject* GetDMVObjectConst(unsigned index) const override;
    unsigned GetNumberOfObjectsWithFlag(ObjectState state, unsigned recursion) const override;

    int GetFreeFDDSpace() const override;
    static unsigned GetFileCount(const std::wstring& folder);
    int ReadFilesToMemoryForFontDisk(const std::wstring& diskMenuPath);
    int WriteFilesFromMemoryForFontDisk(const std::wstring& folder);
    void RWHelpGetMenuUse(bool used[16]) const;
    // For each group of four menus: the larger side of their largest design, and how
    // many of them hold designs.
    void RWHelpCalculateFontScale();
    void RWHelpSetGroupCount();

    CDMVMenu& Menu(unsigned index) { return m_menus.at(index); }
    const CDMVMenu& Menu(unsigned index) const { return m_menus.at(index); }

    std::uint32_t m_DiskInfo = 0;
    std::uint32_t m_DiskType = 0;
    bool m_IsFontDisk = false;
    std::uint32_t m_DiskFlag = 0;

private:
    // The disk menu file of the disk's names and the menus that hold designs.
    bool WriteDiskMenu(const std::wstring& target);
    std::array<CDMVMenu, kMenus> m_menus;
};

} // namespace QorSoftware::AtelierI
