#pragma once
// Appliqué material printed at true size to be laid on fabric and cut along: the pieces
// of a set of designs side by side over pages (outlines or rendered pieces), and a
// sheet covered with copies of one fabric picture.
#include "PrintManager/ContentBlockModule.h"
#include "Qh4Values/EmbStitch.h"

#include <memory>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::PrintManager::PrintModule {

class CAppliqueModule : public CPrintModuleBase, public CHoopOrientationProperty {
public:
    enum Mode : int32_t { Templates = 0, Pieces = 1 };
    struct AppliqueElement {
        Qh4::CEmbStitch stitch; // owns its copy of the appliqué data
        RectI bounds;           // page orientation, 1 mm margin
        RectI printRect;
        int32_t page = 0;
    };

    void SetDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, bool mirror);

    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool last) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    unsigned GetMinimumFirstPageHeight() const override { return 0; }
    int GetFirstPageIndex() const override { return m_pieces.empty() ? 0 : m_pieces.front().page; }
    int GetLastPageIndex() const override { return m_pieces.empty() ? 0 : m_pieces.back().page; }
    Win32::GUID GetModuleID() const override { return ModuleID::Applique; }

    // The pieces as collected; the estimate rebuilds the printed list from them, so a
    // second estimate places the same elements again.
    std::vector<AppliqueElement> m_collected;
    // Pieces and the extra parts of oversized pieces, in print order.
    std::vector<AppliqueElement> m_pieces;
    RectI m_area;
    int32_t m_mode = Pieces;
    bool m_mirror = false;
};

class CAppliqueSheetModule : public CPrintModuleBase {
public:
    CAppliqueSheetModule();
    ~CAppliqueSheetModule() override;
    // False, and no picture, when the buffer does not hold exactly width x height pixels.
    bool SetAppliqueImage(const std::vector<unsigned char>& pixels, const SizeI& imageSize, const SizeI& tileSize,
                          bool flip);

    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool last) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    unsigned GetMinimumFirstPageHeight() const override { return 0; }
    int GetFirstPageIndex() const override { return int(m_sheetPage); }
    int GetLastPageIndex() const override { return int(m_sheetPage); }
    Win32::GUID GetModuleID() const override { return ModuleID::AppliqueSheet; }
    // A tile without width or height prints nothing.
    bool HasPrintableTiles() const { return m_image && m_tileSize.width > 0 && m_tileSize.height > 0; }

    uint32_t m_sheetPage = 0;
    RectI m_area;
    std::unique_ptr<Graphics::CColourMap32bit> m_image;
    SizeI m_tileSize;
};

// New modules owned by the caller.
CAppliqueModule* MakeAppliqueModule(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, bool templates,
                                    bool mirror);
CAppliqueSheetModule* MakeAppliqueSheetModule(const std::vector<unsigned char>& pixels, const SizeI& imageSize,
                                              const SizeI& tileSize, bool flip);

} // namespace QorSoftware::PrintManager::PrintModule
