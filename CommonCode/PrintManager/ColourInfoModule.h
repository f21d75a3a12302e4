#pragma once
// The thread colours of a worksheet's design in sewing order, with swatches, effects,
// stitch counts and thread lengths; stops as rows of their own; then the colours of the
// bead, yarn, ribbon and pearl sub-designs, numbered on.
#include "PrintManager/SwatchTable.h"

#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
class CEmbThread;
}
namespace QorSoftware::PrintManager {
class CPrintManager;
}

namespace QorSoftware::PrintManager::PrintModule {

class CColourInfoModule : public CSwatchTable {
public:
    struct ColourInfo {
        int32_t kind = 0;
        int32_t designIndex = 0;
        int32_t colourIndex = 0;
        int32_t number = -1;
        friend bool operator==(const ColourInfo&, const ColourInfo&) = default;
    };
    struct BlockStatistics {
        unsigned stitches = 0;
        double length = 0; // design units
    };
    using DesignList = std::vector<const Qh4::IEmbSubDesign*>;

    CColourInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* mainDesign,
                      const Qh4::IEmbSubDesign* beadDesign, DesignList ribbons, DesignList yarns, DesignList pearls,
                      bool metric, unsigned short leadingAlignment, unsigned short trailingAlignment);
    ~CColourInfoModule() override;

    Win32::GUID GetModuleID() const override { return ModuleID::ColourInfo; }
    void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const override;
    SizeI GetTableSize() const override { return SizeI{8, int32_t(m_rows.size() + 2)}; }
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;
    using CPrintTableBase::GetCellX;

    void SetupColourTableContent();
    // Stitches of one colour block (every stitch of it) and the thread it sews: the sewn
    // segments inside the block, not the move into it nor jumps after a trim, times 5/3.
    static unsigned GetStitchCountAndThreadlength(const Qh4::IEmbSubDesign& design, int colourIndex, double& length);
    // The same for every block, in one walk.
    static std::vector<BlockStatistics> GetBlockStatistics(const Qh4::IEmbSubDesign& design);
    void DrawSolidColourToRect(CDC& dc, const Qh4::CEmbThread& thread, RectI box) const;
    void DrawColourBarToRect(CDC& dc, const Qh4::CEmbThread& thread, RectI box) const;
    std::wstring EffectText(const ColourInfo& row) const;
    std::wstring LengthText(const ColourInfo& row) const;

    const Qh4::IEmbSubDesign* m_mainDesign = nullptr;
    const Qh4::IEmbSubDesign* m_beadDesign = nullptr;
    DesignList m_ribbonDesigns;
    DesignList m_yarnDesigns;
    DesignList m_pearlDesigns;
    unsigned short m_leadingAlignmentColours = 0;
    unsigned short m_trailingAlignmentColours = 0;
    std::vector<ColourInfo> m_rows;
    std::vector<std::wstring> m_stopTexts;

private:
    const Qh4::IEmbSubDesign* RowDesign(const ColourInfo& row) const;
    // Per sub-design block statistics, made with the rows.
    std::vector<std::pair<const Qh4::IEmbSubDesign*, std::vector<BlockStatistics>>> m_statistics;
    BlockStatistics Statistics(const ColourInfo& row) const;
};

// A new module owned by the caller.
CColourInfoModule* MakeColourInfoModule(const CPrintManager* manager, bool metric, const Qh4::IEmbSubDesign* mainDesign,
                                        const Qh4::IEmbSubDesign* beadDesign,
                                        const CColourInfoModule::DesignList& ribbons,
                                        const CColourInfoModule::DesignList& yarns,
                                        const CColourInfoModule::DesignList& pearls, unsigned short leadingAlignment,
                                        unsigned short trailingAlignment);

} // namespace QorSoftware::PrintManager::PrintModule
