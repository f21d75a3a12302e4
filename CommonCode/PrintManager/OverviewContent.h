#pragma once
// The overview sheet: all designs of a project over an optional background picture,
// which may be turned about its centre and repeated over the area.
#include "PrintManager/ContentBlockModuleExt.h"

#include <memory>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::PrintManager::PrintModule {

class COverviewContent : public CContentBlockModuleExt, public CHoopOrientationProperty {
public:
    explicit COverviewContent(const CPrintManager* manager = nullptr) { m_printManager = manager; }
    Win32::GUID GetModuleID() const override { return ModuleID::OverviewContent; }

    // Design coordinates.
    void SetContentArea(const RectI& area);
    // Keeps a copy of the picture; null clears it.
    void SetBackgroundImage(const Graphics::CColourMap32bit* image, SizeI imageSize, bool tile, PointI centre,
                            float angle);

    void PrintPartUsingTrueCoordinates(CDC& dc, RectI visible) override;
    void PrintFrame(CDC& dc) override;
    void PrintAllContents(CDC& dc, RectI visible);
    void PrintBackgroundImage(CDC& dc, RectI visible, const Graphics::CColourMap32bit& image, SizeI size, bool tile);

    // Not owned: the caller keeps them alive until printing ends.
    std::vector<const Qh4::IEmbSubDesign*> m_designs[5];
    bool m_render3D = true;
    std::shared_ptr<Graphics::CColourMap32bit> m_backgroundImage;
    SizeI m_imageSize;
    bool m_tileImage = false;
    PointI m_imageCentre;
    float m_imageAngle = 0;
};

} // namespace QorSoftware::PrintManager::PrintModule
