#pragma once
// A print module that places one rectangular picture, the block, on the pages: whole,
// in bands, turned by 90 degrees or as a mosaic of page-sized tiles. It records where
// each part goes and, when printing, clips each part to its place; drawing the part is
// a subclass's.
#include "PrintManager/PrintModuleBase.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::PrintManager::PrintModule {

// The orientation flag handed to PrintDesign: 1 and 0 set or clear it, 2 means not set
// yet, which becomes 1 at the first design drawn.
class CHoopOrientationProperty {
public:
    static constexpr uint8_t kNotSet = 2;
    // The flag for PrintDesign; settles an unset orientation to 1.
    bool TakeOrientationFlag()
    {
        if (m_hoopOrientation == kNotSet)
            m_hoopOrientation = 1;
        return m_hoopOrientation != 0;
    }
    uint8_t m_hoopOrientation = kNotSet;
};

class CContentBlockModule : public CPrintModuleBase {
public:
    // One placed part of the block.
    struct PageContent {
        RectI partRect;    // the part shown, block coordinates
        RectI destRect;    // where it lands on the page
        RectI contentRect; // the whole block mapped so that the part falls on destRect
        uint32_t page = 0;
    };

    void SetBlockRectangle(RectI rect) { m_blockRect = rect; }

    void OnPrintEstimate(CDC& dc, int& pos, unsigned& page, const RectI& pageRect, bool last) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    unsigned GetMinimumFirstPageHeight() const override { return 0; }
    int GetFirstPageIndex() const override;
    int GetLastPageIndex() const override;
    Win32::GUID GetModuleID() const override { return ModuleID::ContentBlock; }
    virtual void OnPrintBoundary(CDC&, CPrintInfo&) {}
    virtual void PrintPart(CDC&, const RectI& /*contentRect*/) {}

    void EstimatePageUsage(RectI pageRect, RectI block, unsigned& page, int& pos);
    void AutoFormFeed(const RectI& pageRect, unsigned& page, int& pos) const;
    void AddNewPageContent(RectI part, PointI offset, unsigned page, const RectI& pageRect);
    RectI RecalculateContentRectangle(const RectI& part, const RectI& dest) const;

    const std::vector<PageContent>& PageContents() const { return m_pageContents; }

    RectI m_blockRect;
    bool m_rotated = false;
    bool m_allowRotation = true;
    std::vector<PageContent> m_pageContents;
};

} // namespace QorSoftware::PrintManager::PrintModule
