#pragma once
// The base of the table modules: rows are paginated without splitting, header rows are
// repeated at the top of every continuation page, and the cells of a page are drawn
// before their boundaries. A table supplies its size, row heights, column positions,
// header rows and the drawing of a cell.
#include "PrintManager/PrintModuleBase.h"

#include <memory>
#include <vector>

namespace QorSoftware::PrintManager::PrintModule {

class CPrintTableBase : public CPrintModuleBase {
public:
    struct TablePageContent {
        std::vector<unsigned> rows;
        int32_t startY = 0;
        int32_t endY = 0;
        unsigned page = 0;
        // A row that fits no page area below the header rows was placed here anyway: the
        // page's cells are clipped to the area.
        bool clipped = false;
    };

    // A length in units, or in thousandths of a reference when relative.
    struct SizeElement {
        int32_t value = 0;
        bool relative = false;
    };

    ~CPrintTableBase() override;

    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    int GetFirstPageIndex() const override;
    int GetLastPageIndex() const override;

    virtual void OnPrintBoundary(CDC& dc, CPrintInfo& info);
    virtual void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const;
    virtual void DrawCellBoundary(CDC& dc, unsigned column, unsigned row, const RectI& cell) const;
    virtual void GetHeaderRows(std::vector<unsigned>& rows) const;
    virtual SizeI GetTableSize() const = 0;
    virtual SizeElement GetRowHeight(unsigned row) const = 0;
    virtual void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const = 0;
    virtual void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const = 0;

    unsigned GetRowHeight(unsigned row, int referenceHeight) const;
    void GetCellX(unsigned column, unsigned row, unsigned& left, unsigned& right, int referenceWidth) const;
    unsigned GetTableHeight() const;
    void ClearPageContents();

    const std::vector<std::unique_ptr<TablePageContent>>& PageContents() const { return m_pageContents; }

protected:
    std::vector<std::unique_ptr<TablePageContent>> m_pageContents;
    RectI m_area;

private:
    template <class Visit>
    void WalkCells(CPrintInfo& info, Visit&& visit);
};

// The heading (style 0) and body (style 1 unless given) fonts of a table, with their row
// heights: text height + 12 and + 6.
void SetupTableFonts(CDC& dc, CFontIdentifier& heading, CFontIdentifier& body, int& headingHeight, int& bodyHeight,
                     int bodyStyle = 1);

// Cell boxes of the tables with colour swatches: a swatch keeps a margin inside its row's
// top; a text cell narrows by 5 and grows by 3 over its boundary.
void DeflateSwatchCell(RectI& cell, int rowHeight);
void DeflateTextCell(RectI& cell);
// The rectangle moved inward by `by` on every side (page coordinates, top above bottom).
inline RectI ShrunkBy(RectI r, int by) { return RectI{r.left + by, r.top - by, r.right - by, r.bottom + by}; }

// A length resolved against its reference: the integer product / 1000 when relative.
int64_t ResolveSize(const CPrintTableBase::SizeElement& size, int64_t reference);

} // namespace QorSoftware::PrintManager::PrintModule
