#pragma once
// The shared frame of the colour, material and decoration tables: a title row, a header
// row repeated on every page, data rows in the small body font, boundaries below the title.
#include "PrintManager/PrintTableBase.h"

#include <span>

namespace QorSoftware::PrintManager {
class CPrintManager;
}

namespace QorSoftware::PrintManager::PrintModule {

class CSwatchTable : public CPrintTableBase {
public:
    CSwatchTable(const CPrintManager* manager, bool metric) : m_metric(metric), m_manager(manager) {}

    // Kept with a heading line before it.
    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    // The title, the header and all data rows up to 5; room for 4 of a longer table.
    unsigned GetMinimumFirstPageHeight() const override;
    void DrawCellBoundary(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;
    void GetHeaderRows(std::vector<unsigned>& rows) const override { rows = {1}; }
    SizeElement GetRowHeight(unsigned row) const override;
    using CPrintTableBase::GetRowHeight;
    void SetupFont(CDC& dc);

    CFontIdentifier m_titleFont = DefaultPrintFont();
    CFontIdentifier m_bodyFont = DefaultPrintFont();
    int m_titleRowHeight = 0;
    int m_bodyRowHeight = 0;
    bool m_metric = true;
    const CPrintManager* m_manager = nullptr;

protected:
    // The spans of a table whose columns lie between the edges (relative, the last the
    // table's right edge): the title row is one cell over the whole table and a column
    // beyond the last edge is empty. True for a cell of the other rows within the
    // edges, which a table's own rules may still change.
    static bool GetSwatchCellX(std::span<const int32_t> edges, unsigned column, unsigned row, SizeElement& left,
                               SizeElement& right);
};

} // namespace QorSoftware::PrintManager::PrintModule
