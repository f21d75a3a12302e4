#pragma once
// The true-size design picture of a worksheet: the designs on their hoop or in a given
// rectangle, mirrored on request, with corner marks for the parts of a multi-part hoop.
#include "PrintManager/ContentBlockModuleExt.h"

#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::PrintManager::PrintModule {

using DesignList = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

struct DesignWorksheetParams {
    // 0 no mirroring and no caption; 1 mirrored, said so; 2 not mirrored, said so.
    enum class FlipType : int32_t { None = 0, Flipped = 1, NotFlipped = 2 };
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
