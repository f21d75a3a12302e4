#pragma once
// The beads of a worksheet's bead decoration by colour group, lightest first: one row per
// bead type and size with pictures, name, group, swatch, size and count.
#include "PrintManager/SwatchTable.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::PrintManager {
class CPrintManager;

struct decorationInfo {
    int32_t colourGroup = 0;
    int32_t count = 0;
    Qh4::RecreationParams::BeadsElement bead;
};

} // namespace QorSoftware::PrintManager

namespace QorSoftware::PrintManager::PrintModule {

class CDecorationInfoModule : public CSwatchTable {
public:
    CDecorationInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* beadDesign, bool metric);
    ~CDecorationInfoModule() override;

    Win32::GUID GetModuleID() const override { return ModuleID::DecorationInfo; }
    void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const override;
    SizeI GetTableSize() const override { return SizeI{6, int32_t(m_rows.size() + 2)}; }
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;
    using CPrintTableBase::GetCellX;

    void SetupDecorationTableContent();
    void DrawSolidColourToRect(CDC& dc, unsigned colour, RectI box) const;

    const Qh4::IEmbSubDesign* m_beadDesign = nullptr;
    std::vector<std::unique_ptr<decorationInfo>> m_rows;
};

// Beads grouped by colour, lightest (greatest sum, then red, then green) first, stored order kept.
std::vector<std::vector<Qh4::RecreationParams::BeadsElement>>
DivideDecorationIntoColourGroups(const Qh4::RecreationParams::CEmbBeadParam& singleBeads);

// A new module owned by the caller.
CDecorationInfoModule* MakeDecorationInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* beadDesign,
                                                bool metric);

} // namespace QorSoftware::PrintManager::PrintModule
