#pragma once
// The page borders of worksheets: the standard frame (open between the pages of a
// section, closed with a footer and the company title on its last page, numbered on
// every page) and the simple border of plain margins.
#include "PrintManager/PrintManager.h"

namespace QorSoftware::PrintManager {

class CQORStandardBorder final : public CPrintPageBordersBase {
public:
    explicit CQORStandardBorder(CPrintManager* manager) : m_manager(manager) {}
    void OnPrint(CDC& dc, CPrintInfo& info) const override;
    void PrintBorder(CDC& dc, CPrintInfo& info, bool topLine, bool footer) const;
    void AdjustPageSizeForBorders(RectI& area) const override;
    int GetFooterBorder() const { return kFooterBand; }
    // How far a module may reach beyond its area to touch the frame, footer band excluded.
    RectI GetWholePageExpand() const;

    static constexpr int kFooterBand = 50;
    RectI m_pageMargins;
    RectI m_frameInset;
    CPrintManager* m_manager = nullptr;
};

class CQORSimpleBorder final : public CPrintPageBordersBase {
public:
    CQORSimpleBorder(CPrintManager* manager, bool drawFrame) : m_manager(manager), m_drawFrame(drawFrame) {}
    void OnPrint(CDC& dc, CPrintInfo& info) const override { PrintBorder(dc, info); }
    void PrintBorder(CDC& dc, CPrintInfo& info) const;
    void AdjustPageSizeForBorders(RectI& area) const override;
    int GetFooterBorder() const { return 0; }

    RectI m_pageMargins;
    CPrintManager* m_manager = nullptr;
    bool m_drawFrame = false;
};

struct ReaderWriterMenuParams;

namespace PrintModule {

// Selects a factory's default rectangle.
inline constexpr RectI rcDefault{-16777216, 0, 0, 0};

// New borders owned by the caller.
CQORStandardBorder* MakeQORStandardBorder(CPrintManager* manager, RectI margins = rcDefault,
                                          RectI frameInset = rcDefault, RectI* wholePageExpand = nullptr);
CQORSimpleBorder* MakeQORSimpleBorder(CPrintManager* manager, bool drawFrame, RectI margins = rcDefault);
// No reader/writer border or sheet is made.
CPrintPageBordersBase* MakeQORReaderWriterBorder();
void AddReaderWriterPrintSheet(CPrintManager* manager, ReaderWriterMenuParams* params);

} // namespace PrintModule

} // namespace QorSoftware::PrintManager
