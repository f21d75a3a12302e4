#pragma once
// The true-size design picture of a worksheet: the designs on their hoop or in a given
// rectangle, mirrored on request, with corner marks for the parts of a multi-part hoop.
#include "PrintManager/ContentBlockModuleExt.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::PrintManager::PrintModule {

using DesignList = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

using DesignPointers = std::vector<const Qh4::IEmbSubDesign*>;

// One design worksheet. The designs are not owned: the caller keeps them alive until the
// manager's modules are reset or destroyed.
struct DesignWorksheetParams {
    // 0 no mirroring and no caption; 1 mirrored, said so; 2 not mirrored, said so.
    enum class FlipType : int32_t { None = 0, Flipped = 1, NotFlipped = 2 };

    std::vector<std::wstring> titles;
    DesignPointers designs;
    DesignPointers beadDesigns;
    DesignPointers ribbonDesigns;
    DesignPointers yarnDesigns;
    DesignPointers pearlDesigns;
    std::wstring hoopGroup;
    std::wstring hoopName;
    bool hoopOrientationKnown = false;
    bool hoopInNatural = false;
    PointI hoopCentre{0, 0};
    bool metric = true;
    double scale = 1.0;
    int32_t gridSpacing = 100;
    int32_t frameWidth = 50;
    bool showGrid = true;
    FlipType flipType = FlipType::None;
    bool showDimensions = true;
    bool showHoopInfo = true;
    bool showColourInfo = true;
    uint16_t leadingAlignmentColours = 0;
    uint16_t trailingAlignmentColours = 0;
    bool showDecorationInfo = true;
    bool showNotes = true;
    bool showSettings = true;
    bool showTechInfo = true;
    bool showExportOptions = true;
    bool showFrame = true;
    bool fitToPage = false;
    bool showScale = true;
    bool techFromCentre = false;
    SizeI hoopSize{0, 0};
    bool showHoopParts = false;
    std::vector<RectI> hoopPartRects;
    std::vector<uint32_t> hoopPartColours;
    bool exportCombine = false;
    bool exportRemoveOverlap = false;
    bool exportColourSort = false;
    bool exportOptimiseStitchLength = false;
};

class CContentBlockDesign : public CContentBlockModuleExt, public CHoopOrientationProperty {
public:
    using FlipType = DesignWorksheetParams::FlipType;
    explicit CContentBlockDesign(const CPrintManager* manager = nullptr) { m_printManager = manager; }
    Win32::GUID GetModuleID() const override { return ModuleID::ContentBlockDesign; }

    void SetDesignOnHoop(const DesignList& designs, const DesignList& more1, const DesignList& more2,
                         const DesignList& more3, const DesignList& more4, SizeI hoopSize, PointI hoopCentre,
                         bool showHoopParts, const std::vector<RectI>& hoopPartRects,
                         const std::vector<uint32_t>& hoopPartColours, FlipType flip);
    // The area is in design coordinates.
    void SetDesigns(const DesignList& designs, const DesignList& more1, const DesignList& more2,
                    const DesignList& more3, const DesignList& more4, const RectI& area, FlipType flip);

    void PrintPartUsingTrueCoordinates(CDC& dc, RectI visible) override;
    void PrintFrame(CDC& dc) override;
    void DrawMultipartHoopCorners(CDC& dc, PointI centre);
    void DrawHoopCorners(CDC& dc, RectI& rect, uint32_t colour, bool thick);

    std::vector<RectI> m_hoopPartRects; // n upright, then n turned; relative to the hoop centre
    std::vector<uint32_t> m_hoopPartColours;
    DesignList m_designs[5];
    bool m_onHoop = false;
    bool m_showHoopParts = false;
};

} // namespace QorSoftware::PrintManager::PrintModule
