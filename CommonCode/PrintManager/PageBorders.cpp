/*
 * Draws the frames around worksheet pages and works out the room they take from the modules. The
 * standard border asks the manager's section markings whether the current page opens or closes a
 * section and hands the answer to its drawing step as two flags; the simple border strokes one
 * rectangle or nothing. Both read the print info's usable area as the whole page, so it must not
 * be reduced to the modules' area yet, and the markings must already have been paginated.
 */
#include "PrintManager/PageBorders.h"

namespace QorSoftware::PrintManager {

namespace {

// Since y runs upwards, the top is lowered and the bottom raised: a bottom edge at 0 with a margin
// of 65 moves to 65.
void Shrink(RectI& area, const RectI& margins)
{
    area.left += margins.left;
    area.top -= margins.top;
    area.right -= margins.right;
    area.bottom += margins.bottom;
}

constexpr Pen kBlackPen{1.0f, 0};
constexpr DT_FLAGS kTitleFlags = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOCLIP;      // 0x125
constexpr DT_FLAGS kPageNumberFlags = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOCLIP; // 0x126

} // namespace

void CQORStandardBorder::AdjustPageSizeForBorders(RectI& area) const { Shrink(area, m_pageMargins); }

// The gap between margin and frame on each side. With the factory defaults it is 150 - 50 = 100
// left, 20 - 10 = 10 top, 200 - 50 = 150 right and 65 - 50 - 15 = 0 bottom.
RectI CQORStandardBorder::GetWholePageExpand() const
{
    return RectI{m_pageMargins.left - m_frameInset.left, m_pageMargins.top - m_frameInset.top,
                 m_pageMargins.right - m_frameInset.right, m_pageMargins.bottom - kFooterBand - m_frameInset.bottom};
}

void CQORStandardBorder::OnPrint(CDC& dc, CPrintInfo& info) const
{
    bool topLine = false, footer = false;
    if (m_manager) {
        const int page = info.GetCurrentPage();
        std::vector<const PrintModule::CPrintModuleBase*> starts, ends;
        m_manager->LocatePrintModules(PrintModule::ModuleID::SectionStart, starts);
        m_manager->LocatePrintModules(PrintModule::ModuleID::SectionEnd, ends);
        // A page in the middle of a section matches neither loop, so its frame has side lines
        // only.
        for (const auto* m : starts)
            topLine = topLine || m->GetFirstPageIndex() == page;
        for (const auto* m : ends)
            footer = footer || m->GetLastPageIndex() == page;
    }
    PrintBorder(dc, info, topLine, footer);
}

void CQORStandardBorder::PrintBorder(CDC& dc, CPrintInfo& info, bool topLine, bool footer) const
{
    const RectI u = info.GetUseablePrintingArea();
    const int x1 = u.left + m_frameInset.left, x2 = u.right - m_frameInset.right;
    const int yTop = u.top - m_frameInset.top, yBottom = u.bottom + m_frameInset.bottom;
    // Title and page number share this rectangle, which stays 10 clear of the band's edges.
    RectI text{x1 + 10, yBottom + 40, x2 - 10, yBottom + 10};
    CFontIdentifier font = DefaultPrintFont();
    font.SetFontFromStyleSheet(0);
    // With a footer the side lines end at the closing line, so the text stands below the frame.
    const int yLow = footer ? yBottom + kFooterBand : yBottom;
    dc.DrawLine(x1, yTop, x1, yLow, kBlackPen, PenStyle::Solid);
    dc.DrawLine(x2, yTop, x2, yLow, kBlackPen, PenStyle::Solid);
    if (topLine)
        dc.DrawLine(x1, yTop, x2, yTop, kBlackPen, PenStyle::Solid);
    Strings::IFormatter* formatter = m_manager ? m_manager->m_formatter : nullptr;
    if (footer) {
        dc.DrawLine(x1, yBottom + kFooterBand, x2, yBottom + kFooterBand, kBlackPen, PenStyle::Solid);
        dc.DrawText(formatter ? formatter->ReadString("IDS_COMPANY_TITLE") : std::wstring(), text, kTitleFlags, font);
    }
    if (formatter)
        dc.DrawText(formatter->FormatInteger(info.GetCurrentPage()), text, kPageNumberFlags, font);
}

void CQORSimpleBorder::AdjustPageSizeForBorders(RectI& area) const { Shrink(area, m_pageMargins); }

void CQORSimpleBorder::PrintBorder(CDC& dc, CPrintInfo& info) const
{
    if (!m_drawFrame)
        return;
    // These are the margins AdjustPageSizeForBorders takes off, so the frame runs along the edge
    // of the modules' area.
    RectI frame = info.GetUseablePrintingArea();
    Shrink(frame, m_pageMargins);
    dc.StrokeRectangle(frame, kBlackPen);
}

namespace PrintModule {

CQORStandardBorder* MakeQORStandardBorder(CPrintManager* manager, RectI margins, RectI frameInset, RectI* wholePageExpand)
{
    auto* border = new CQORStandardBorder(manager);
    // The whole rectangle is compared, so margins of zero are kept as given.
    border->m_pageMargins = margins == rcDefault ? RectI{150, 20, 200, 65} : margins;
    border->m_frameInset = frameInset == rcDefault ? RectI{50, 10, 50, 15} : frameInset;
    if (wholePageExpand)
        *wholePageExpand = border->GetWholePageExpand();
    return border;
}

CQORSimpleBorder* MakeQORSimpleBorder(CPrintManager* manager, bool drawFrame, RectI margins)
{
    auto* border = new CQORSimpleBorder(manager, drawFrame);
    border->m_pageMargins = margins == rcDefault ? RectI{50, 10, 50, 15} : margins;
    return border;
}

CPrintPageBordersBase* MakeQORReaderWriterBorder() { return nullptr; }

void AddReaderWriterPrintSheet(CPrintManager*, ReaderWriterMenuParams*) {}

} // namespace PrintModule

} // namespace QorSoftware::PrintManager
