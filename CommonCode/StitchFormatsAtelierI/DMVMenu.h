#pragma once
// One menu of a machine disk: 36 design slots, the grid its menu picture needs, and
// the menu folder MENU_nn with its picture and DESnn_mm.SHV design files.
#include "StitchFormatsAtelierI/DMVObject.h"
#include "StitchFormatsAtelierI/SHVDataFile.h"

#include <array>

namespace QorSoftware::AtelierI {

// The floppy node a menu sits on answers how much space its disk has left (-1: none).
class IFloppySpace {
public:
    virtual ~IFloppySpace() = default;
    virtual int GetFreeFDDSpace() const = 0;
};

class CDMVMenu : public CDMVFolder {
public:
    enum GridFormats : std::int32_t {
        Grid6x6 = 0,
        Grid5x5 = 1,
        Grid4x4 = 2,
        Grid4x3 = 3,
        Grid3x3 = 4,
        Grid3x2 = 5,
        FontGrid6x6 = 6,
    };
    static constexpr GridFormats m_DefaultGridFormat = Grid3x2;
    static constexpr unsigned kSlots = 36;

    explicit CDMVMenu(CDMVObject* parent = nullptr);

    int WriteTo(const std::wstring& path) override;
    int ReadFrom(const std::wstring& path, int threadManufacturer) override;
    // Writes the menu picture of the designs it holds into its menu folder below the
    // path (as WriteTo does last); false when it could not be written.
    bool WritePicture(const std::wstring& path) const;
    int OpenFile(const std::wstring& path, unsigned& index, int threadManufacturer) override;
    int InitFrom(const std::vector<CDMVObject*>& sources) override;
    bool CanInitFrom(const std::vector<CDMVObject*>& sources) const override;
    int InitFrom(const CDMVObject& source) override;
    int InitFrom(const CDMVMenu& source);
    int InitFrom(const CDMVSHVDataFile& source);
    void DeleteData() override;

    unsigned GetNumberOfObjects() const override { return kSlots; }
    CDMVObject* GetDMVObject(unsigned index) override;
    const CDMVObject* GetDMVObjectConst(unsigned index) const override;
    unsigned GetNumberOfObjectsWithFlag(ObjectState state, unsigned recursion) const override;
    CDMVObject* Get1stObjectWithFlag(ObjectState state) override;

    unsigned GetFirstFreeSlot() const;
    bool CheckFreeSpace() const;
    unsigned GetMenuFileSize() const;
    unsigned GetGridSize() const;
    void SetGridFormat(GridFormats format) { m_GridFormat = format; }
    GridFormats GetMinimumGridSize() const;
    bool UpdateGridFormat();

    // One slot in its byte form (CDMVSHVDataFile::SerializeObj) from a loading archiver.
    int ReadObjFromArchive(CBaseArchiver& archiver, unsigned& index);
    int ReadObjFromArchiveToIndex(CBaseArchiver& archiver, unsigned index);
    int ReadObjFromDesign(const IDesign& design, unsigned& index);
    // 0 for an index outside 0..35.
    int ReadObjFromDesignToIndex(const IDesign& design, unsigned index, const std::wstring* name);

    CDMVSHVDataFile& Slot(unsigned index) { return m_slots.at(index); }
    const CDMVSHVDataFile& Slot(unsigned index) const { return m_slots.at(index); }

    // Raises width and height to the largest design of the menu.
    void RWHelpCalculateFontScale(double& width, double& height) const;

    GridFormats m_GridFormat = Grid3x2;
    std::uint32_t m_MenuIndex = 0;
    // Set by the floppy for each group of four menus; nothing else reads them.
    double m_FontScale = 0;
    std::int32_t m_GroupCount = 0;

private:
    template <class Load>
    int FillSlot(unsigned index, Load load);
    void MarkFilled();

    std::array<CDMVSHVDataFile, kSlots> m_slots;
};

} // namespace QorSoftware::AtelierI
