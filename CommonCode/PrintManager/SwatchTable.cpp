/*
 * Gives swatch tables their common fonts, row heights, cell spans and page-break behaviour. The
 * estimate sets up the fonts first, since pagination reads the row heights, and then lets
 * KeepWithHeading place the table.
 */
#include "PrintManager/SwatchTable.h"

#include "PrintManager/TextModules.h"

#include <algorithm>

namespace QorSoftware::PrintManager::PrintModule {

void CSwatchTable::SetupFont(CDC& dc) { SetupTableFonts(dc, m_titleFont, m_bodyFont, m_titleRowHeight, m_bodyRowHeight, 2); }

void CSwatchTable::OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule)
{
    SetupFont(dc);
    KeepWithHeading(m_manager, *this, dc, y, page, area, lastModule);
}

unsigned CSwatchTable::GetMinimumFirstPageHeight() const
{
    // Takes off title and header. With a title of 80 and body rows of 50, five data rows need 80 +
    // 6 * 50 = 380, while six need only 80 + 5 * 50 = 330.
    const int64_t n = std::max<int64_t>(int64_t(GetTableSize().height) - 2, 0);
    return unsigned(m_titleRowHeight + int64_t(m_bodyRowHeight) * (1 + (n < 6 ? n : 4)));
}

void CSwatchTable::DrawCellBoundary(CDC& dc, unsigned column, unsigned row, const RectI& cell) const
{
    if (row != 0)
        CPrintTableBase::DrawCellBoundary(dc, column, row, cell);
}

bool CSwatchTable::GetSwatchCellX(std::span<const int32_t> edges, unsigned column, unsigned row, SizeElement& left,
                                  SizeElement& right)
{
    // The edges must not be empty. With {0, 300, 1000}, column 1 of row 2 spans 300 to 1000, and
    // column 2 is empty at 1000.
    const int32_t end = edges.back();
    if (column >= edges.size() - 1 || (row == 0 && column > 0)) {
        left = right = SizeElement{end, true};
        return false;
    }
    left = SizeElement{edges[column], true};
    right = SizeElement{row == 0 ? end : edges[column + 1], true};
    return row != 0;
}

CPrintTableBase::SizeElement CSwatchTable::GetRowHeight(unsigned row) const
{
    return SizeElement{row == 0 ? m_titleRowHeight : m_bodyRowHeight, false};
}

} // namespace QorSoftware::PrintManager::PrintModule
