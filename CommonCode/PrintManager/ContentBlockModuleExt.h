#pragma once
// The content block of printed pictures: true-size drawing in design coordinates, a
// uniform scale with an optional fit to the page, a frame band, a measuring grid, a
// scale line above the block and a caption under it.
#include "PrintManager/ContentBlockModule.h"

#include <string>

namespace QorSoftware::PrintManager {
class CPrintManager;
}

namespace QorSoftware::PrintManager::PrintModule {

class CContentBlockModuleExt : public CContentBlockModule {
public:
    void OnPrintEstimate(CDC& dc, int& pos, unsigned& page, const RectI& pageRect, bool last) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    unsigned GetMinimumFirstPageHeight() const override;
    Win32::GUID GetModuleID() const override { return ModuleID::ContentBlockExt; }
    // Draws the visible part, given in design coordinates (y down).
    virtual void PrintPartUsingTrueCoordinates(CDC&, RectI /*visible*/) {}
    virtual void PrintGrid(CDC& dc);
    virtual void PrintFrame(CDC& dc);

    void SetupFont(CDC& dc);
    void ExcludeFrameWidth(RectI& part, RectI& dest) const;
    void DrawGrid(CDC& dc, SizeI size, int spacing, uint32_t colour, PointI origin) const;
    // The block rectangle scaled about its centre.
    RectI ScaledBlock() const;
    // The formatter's text, empty without a manager or formatter.
    std::wstring ReadString(const char* id) const;

    RectI m_innerRect;
    RectI m_outerRect;
    const CPrintManager* m_printManager = nullptr;
    std::wstring m_captionBelow;
    RectI m_pageRect;
    double m_scale = 1.0;
    bool m_fitToPage = false;
    int m_frameWidth = 50;
    CFontIdentifier m_captionFont = DefaultPrintFont();
    int m_lineHeight = 0;
    bool m_showScale = true;
    int m_gridSpacing = 100;
    bool m_showGrid = true;
    PointI m_gridOffset;
    bool m_showFrame = true;
    int m_minimumFirstPageHeight = 0;
};

} // namespace QorSoftware::PrintManager::PrintModule
