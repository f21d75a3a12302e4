#pragma once
// The ribbon, couched-yarn and string-of-beads objects of a worksheet's design: one row
// per object with its colour block number, colour, width or size and the length of
// material to prepare.
#include "PrintManager/SwatchTable.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::PrintManager {
class CPrintManager;

struct RibbonInfo {
    uint32_t colourBlock = 0;
    uint8_t red = 0, green = 0, blue = 0;
    uint16_t width = 0;  // 0.1 mm
    double length = 0;   // mm
};

// "1 mm" .. "12 mm" as inch fractions ("1/32\""); any other text unchanged.
std::wstring ConvertMmToInches(const std::wstring& width);

} // namespace QorSoftware::PrintManager

namespace QorSoftware::PrintManager::PrintModule {

// What the three tables share; the kind picks the objects, lengths and texts.
class CMaterialInfoModule : public CSwatchTable {
public:
    enum class Kind { Ribbon, Yarn, Pearl };
    CMaterialInfoModule(Kind kind, const CPrintManager* manager,
                        const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric);
    ~CMaterialInfoModule() override;

    Win32::GUID GetModuleID() const override;
    void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const override;
    SizeI GetTableSize() const override { return SizeI{4, int32_t(m_rows.size() + 2)}; }
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;
    using CPrintTableBase::GetCellX;

    std::wstring WidthText(const RibbonInfo& row) const;
    std::wstring LengthText(const RibbonInfo& row) const;

    Kind m_kind;
    std::vector<std::unique_ptr<RibbonInfo>> m_rows;

protected:
    void SetupRows(const std::vector<const Qh4::IEmbSubDesign*>& subDesigns);
};

class CRibbonInfoModule : public CMaterialInfoModule {
public:
    CRibbonInfoModule(const CPrintManager* manager, const std::vector<const Qh4::IEmbSubDesign*>& subDesigns,
                      bool metric)
        : CMaterialInfoModule(Kind::Ribbon, manager, subDesigns, metric)
    {
    }
};

class CYarnInfoModule : public CMaterialInfoModule {
public:
    CYarnInfoModule(const CPrintManager* manager, const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric)
        : CMaterialInfoModule(Kind::Yarn, manager, subDesigns, metric)
    {
    }
};

class CPearlInfoModule : public CMaterialInfoModule {
public:
    CPearlInfoModule(const CPrintManager* manager, const std::vector<const Qh4::IEmbSubDesign*>& subDesigns,
                     bool metric)
        : CMaterialInfoModule(Kind::Pearl, manager, subDesigns, metric)
    {
    }
};

// New modules owned by the caller.
CRibbonInfoModule* MakeRibbonInfoModule(const CPrintManager* manager,
                                        const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric);
CYarnInfoModule* MakeYarnInfoModule(const CPrintManager* manager,
                                    const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric);
CPearlInfoModule* MakePearlInfoModule(const CPrintManager* manager,
                                      const std::vector<const Qh4::IEmbSubDesign*>& subDesigns, bool metric);

} // namespace QorSoftware::PrintManager::PrintModule
