/*
 * Fills small text tables with facts about one design: measurements, hoop lines, enabled export
 * options and edge distances. OnPrintEstimate sets fonts and row heights, then places the table;
 * when it prints, DrawCell picks the text for a row and hands it to DrawLine. Tables that show
 * measurements print through PrintWithBoundsOf, which stores the bounds in members that BoundsOf
 * reads back. LengthText turns those bounds, in tenths of a millimetre, into text.
 */
#include "PrintManager/InformationModules.h"

#include "PrintManager/PrintManager.h"
#include "PrintManager/TextModules.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdlib>

namespace QorSoftware::PrintManager::PrintModule {

void CInformationTable::SetupFont(CDC& dc)
{
    SetupTableFonts(dc, m_headingFont, m_bodyFont, m_headingRowHeight, m_bodyRowHeight);
}

// A null design is allowed: nothing is measured, and BoundsOf cannot match it because it takes a
// reference. The stored bounds serve one print pass, so a design edited between two prints is
// measured again.
void CInformationTable::PrintWithBoundsOf(const Qh4::IEmbSubDesign* design, CDC& dc, CPrintInfo& info)
{
    m_boundsDesign = design;
    if (design)
        m_bounds = Qh4::GetBoundsIncludingOtherDrawables(*design, 0);
    try {
        CPrintTableBase::OnPrint(dc, info);
    } catch (...) {
        // Clears the key before passing the exception on, so that a failed print does not leave
        // BoundsOf answering from old bounds.
        m_boundsDesign = nullptr;
        throw;
    }
    m_boundsDesign = nullptr;
}

RectI CInformationTable::BoundsOf(const Qh4::IEmbSubDesign& design) const
{
    return &design == m_boundsDesign ? m_bounds : Qh4::GetBoundsIncludingOtherDrawables(design, 0);
}

void CInformationTable::OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule)
{
    SetupFont(dc);
    KeepWithHeading(m_manager, *this, dc, y, page, area, lastModule);
}

void CInformationTable::DeflateCellForBoundary(CDC&, unsigned, unsigned, RectI& cell) const
{
    cell.top -= 3;
    cell.bottom += 3;
}

CPrintTableBase::SizeElement CInformationTable::GetRowHeight(unsigned row) const
{
    return SizeElement{row == 0 ? m_headingRowHeight : m_bodyRowHeight, false};
}

void CInformationTable::GetCellX(unsigned, unsigned, SizeElement& left, SizeElement& right) const
{
    left = SizeElement{0, true};
    right = SizeElement{1000, true};
}

void CInformationTable::DrawLine(CDC& dc, unsigned row, const std::wstring& text, const RectI& cell) const
{
    RectI r = cell;
    dc.DrawText(text, r, 0x8024, row == 0 ? m_headingFont : m_bodyFont);
}

std::wstring CInformationTable::Read(const char* id) const { return ReadManagerString(m_manager, id); }

std::wstring LengthText(Strings::IFormatter* formatter, int32_t value, bool metric)
{
    if (!formatter)
        return {};
    // The value counts tenths of a millimetre, so 0.1 gives millimetres and 0.1 / 25.4 = 0.003937
    // gives inches: 254 becomes 25.4 mm or 1.00 inch. The leading space separates the number from
    // the label before it.
    return metric ? L" " + formatter->FormatFloat(float(value * 0.1), 1) + L" mm"
                  : L" " + formatter->FormatFloat(float(value * 0.003937007874015748), 2) + L"\"";
}

void CDimensionsModule::DrawCell(CDC& dc, unsigned, unsigned row, const RectI& cell) const
{
    if (!m_design)
        return;
    Strings::IFormatter* f = FormatterOf(m_manager);
    const RectI b = BoundsOf(*m_design);
    std::wstring text;
    switch (row) {
    case 0: text = Read("IDS_DIMENSIONS"); break;
    case 1: text = Read("IDS_WIDTH") + LengthText(f, b.right - b.left, m_metric); break;
    case 2: text = Read("IDS_HEIGHT") + LengthText(f, b.bottom - b.top, m_metric); break;
    case 3:
        text = Read("IDS_STITCHES") + (f ? L" " + f->FormatInteger(int(m_design->GetStitchCount())) : std::wstring());
        break;
    default: return;
    }
    DrawLine(dc, row, text, cell);
}

void CHoopInfoModule::DrawCell(CDC& dc, unsigned, unsigned row, const RectI& cell) const
{
    const std::wstring text = row == 0 ? Read("IDS_HOOPINFO") : row == 1 ? m_firstLine : row == 2 ? m_secondLine : L"";
    DrawLine(dc, row, text, cell);
}

SizeI CExportOptionModule::GetTableSize() const
{
    // These conditions must match the options list in GetContentTextAtRow, or the table gains
    // blank rows or loses its last option. With combine off and the other three flags on, the
    // count is 1 + 0 + 0 + 1 + 1 = 3.
    const int rows = 1 + int(m_combine) + int(m_combine && m_removeOverlap) + int(m_colourSort) +
                     int(m_optimiseStitchLength);
    return SizeI{1, rows};
}

std::wstring CExportOptionModule::GetContentTextAtRow(Strings::IFormatter* formatter, unsigned row) const
{
    if (!formatter)
        return {};
    const std::pair<bool, const char*> options[] = {{m_combine, "IDS_COMBINE_ON"},
                                                    {m_combine && m_removeOverlap, "IDS_REMOVE_OVERLAP_ON"},
                                                    {m_colourSort, "IDS_COLORSORT_ON"},
                                                    {m_optimiseStitchLength, "IDS_OPTIMIZE_STITCH_ON"}};
    unsigned n = 0;
    // n counts only the options that are on, so the rows close up: with combine off and the rest
    // on, row 1 is the colour sort and row 2 the stitch length. Row 0 matches nothing, because n
    // is at least 1 when compared.
    for (const auto& [on, id] : options)
        if (on && ++n == row)
            return formatter->ReadString(id);
    return {};
}

void CExportOptionModule::DrawCell(CDC& dc, unsigned, unsigned row, const RectI& cell) const
{
    DrawLine(dc, row, row == 0 ? Read("IDS_EXPORTOPTIONS") : GetContentTextAtRow(FormatterOf(m_manager), row), cell);
}

void CTechInfoModule::GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const
{
    // The first two rows have the same full extent in both columns; DrawCell gives their column 1
    // no text, so nothing is written over the heading.
    if (row < 2) {
        CInformationTable::GetCellX(column, row, left, right);
        return;
    }
    if (column == 0) {
        left = SizeElement{0, false};
        right = SizeElement{320, false};
    } else if (column == 1) {
        left = SizeElement{350, false};
        right = SizeElement{700, false};
    } else {
        left = right = SizeElement{0, false};
    }
}

void CTechInfoModule::DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const
{
    if (!m_design)
        return;
    Strings::IFormatter* f = FormatterOf(m_manager);
    RectI b = BoundsOf(*m_design);
    if (m_fromCentre) {
        // Moves the bounds so that their centre lies at 0. With left 100 and right 301, cx is 200
        // and the edges become -100 and 101, which print without sign as 10.0 mm and 10.1 mm; the
        // halving drops the odd unit.
        const int32_t cx = (b.left + b.right) / 2;
        const int32_t cy = (b.top + b.bottom) / 2;
        b.left -= cx;
        b.right -= cx;
        b.top -= cy;
        b.bottom -= cy;
    }
    const auto distance = [&](const char* id, int32_t v) {
        return Read(id) + LengthText(f, int32_t(std::abs(int64_t(v))), m_metric);
    };
    std::wstring text;
    if (row == 0 && column == 0)
        text = Read("IDS_TECHNICAL");
    else if (row == 1 && column == 0)
        text = Read("IDS_DISTANCE");
    else if (row == 2)
        text = column == 0 ? distance("IDS_TOP", b.top) : distance("IDS_BOTTOM", b.bottom);
    else if (row == 3)
        text = column == 0 ? distance("IDS_LEFT", b.left) : distance("IDS_RIGHT", b.right);
    DrawLine(dc, row, text, cell);
}

} // namespace QorSoftware::PrintManager::PrintModule
