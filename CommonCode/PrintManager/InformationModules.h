/*
 * Declares a common table base and four tables built on it. The base owns the fonts, row heights,
 * page placement and text output, while each derived class supplies its table size and the text of
 * a cell through DrawCell. Row heights come from SetupFont, which OnPrintEstimate calls, so the
 * estimate has to precede anything that relies on them. The manager and design pointers are
 * borrowed and must outlive the table.
 */
#pragma once
// The technical facts of one design on a worksheet: its dimensions, the hoop, the export
// options switched on, and the distances of its edges from the origin or its centre.
#include "PrintManager/PrintTableBase.h"
#include "PrintManager/Strings.h"

#include <string>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::PrintManager {
class CPrintManager;
}

namespace QorSoftware::PrintManager::PrintModule {

// The shared part: a heading row and body rows, no grid lines, never split, kept with a
// heading line before it.
class CInformationTable : public CPrintTableBase {
public:
    explicit CInformationTable(const CPrintManager* manager) : m_manager(manager) {}
    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    // Asking for the full table height as the minimum is what keeps the table in one piece. The
    // answer depends on the row heights, so it is meaningful only after SetupFont.
    unsigned GetMinimumFirstPageHeight() const override { return GetTableHeight(); }
    void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const override;
    void DrawCellBoundary(CDC&, unsigned, unsigned, const RectI&) const override {}
    SizeElement GetRowHeight(unsigned row) const override;
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void SetupFont(CDC& dc);
    using CPrintTableBase::GetCellX;
    using CPrintTableBase::GetRowHeight;

    CFontIdentifier m_headingFont = DefaultPrintFont();
    CFontIdentifier m_bodyFont = DefaultPrintFont();
    // Both heights stay 0 until SetupFont fills them in for the device context it is given;
    // GetRowHeight returns them as they are.
    int m_headingRowHeight = 0;
    int m_bodyRowHeight = 0;
    const CPrintManager* m_manager = nullptr;

protected:
    void DrawLine(CDC& dc, unsigned row, const std::wstring& text, const RectI& cell) const;
    std::wstring Read(const char* id) const;
    // Tables whose cells read a design's bounds print a page with them worked out once
    // (a large design takes milliseconds a time); BoundsOf answers from them meanwhile.
    void PrintWithBoundsOf(const Qh4::IEmbSubDesign* design, CDC& dc, CPrintInfo& info);
    RectI BoundsOf(const Qh4::IEmbSubDesign& design) const;

private:
    // The design that m_bounds belongs to while a page prints, compared by address; null means
    // that BoundsOf has to measure for itself.
    const Qh4::IEmbSubDesign* m_boundsDesign = nullptr;
    RectI m_bounds{};
};

// " 123.4 mm" or " 4.86\"" for a length in design units; empty without a formatter.
std::wstring LengthText(Strings::IFormatter* formatter, int32_t value, bool metric);

// A heading, then width, height and stitch count. With a null design the table still takes up its
// four rows, but DrawCell leaves them blank, heading included.
class CDimensionsModule : public CInformationTable {
public:
    CDimensionsModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design, bool metric)
        : CInformationTable(manager), m_design(design), m_metric(metric)
    {
    }
    ~CDimensionsModule() override = default;
    Win32::GUID GetModuleID() const override { return ModuleID::Dimensions; }
    SizeI GetTableSize() const override { return SizeI{1, 4}; }
    // DrawCell asks for the bounds in each of the four rows, even for the heading and the stitch
    // count, so printing without this wrapper would measure the design again for each cell.
    void OnPrint(CDC& dc, CPrintInfo& info) override { PrintWithBoundsOf(m_design, dc, info); }
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;

    const Qh4::IEmbSubDesign* m_design = nullptr;
    bool m_metric = true;
};

// A heading above two ready-made lines of text. The row count is fixed at three, so an empty line
// leaves a blank row instead of shortening the table.
class CHoopInfoModule : public CInformationTable {
public:
    CHoopInfoModule(const CPrintManager* manager, std::wstring firstLine, std::wstring secondLine)
        : CInformationTable(manager), m_firstLine(std::move(firstLine)), m_secondLine(std::move(secondLine))
    {
    }
    ~CHoopInfoModule() override = default;
    Win32::GUID GetModuleID() const override { return ModuleID::HoopInfo; }
    SizeI GetTableSize() const override { return SizeI{1, 3}; }
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;

    std::wstring m_firstLine;
    std::wstring m_secondLine;
};

// The one table here whose row count varies: a heading plus a row for each option shown. With all
// flags off only the heading remains.
class CExportOptionModule : public CInformationTable {
public:
    CExportOptionModule(const CPrintManager* manager, bool combine, bool removeOverlap, bool colourSort,
                        bool optimiseStitchLength)
        : CInformationTable(manager), m_combine(combine), m_removeOverlap(removeOverlap), m_colourSort(colourSort),
          m_optimiseStitchLength(optimiseStitchLength)
    {
    }
    ~CExportOptionModule() override = default;
    Win32::GUID GetModuleID() const override { return ModuleID::ExportOption; }
    SizeI GetTableSize() const override;
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;
    std::wstring GetContentTextAtRow(Strings::IFormatter* formatter, unsigned row) const;

    bool m_combine = false;
    // Shown only when m_combine is set as well; on its own it adds no row.
    bool m_removeOverlap = false;
    bool m_colourSort = false;
    bool m_optimiseStitchLength = false;
};

// A heading and a subheading, then top and bottom side by side in row 2, left and right in row 3.
class CTechInfoModule : public CInformationTable {
public:
    CTechInfoModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design, bool metric, bool fromCentre)
        : CInformationTable(manager), m_design(design), m_metric(metric), m_fromCentre(fromCentre)
    {
    }
    ~CTechInfoModule() override = default;
    Win32::GUID GetModuleID() const override { return ModuleID::TechInfo; }
    SizeI GetTableSize() const override { return SizeI{2, 4}; }
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void OnPrint(CDC& dc, CPrintInfo& info) override { PrintWithBoundsOf(m_design, dc, info); }
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;

    const Qh4::IEmbSubDesign* m_design = nullptr;
    bool m_metric = true;
    // When false, the distances are the edge coordinates themselves, measured from the design's
    // origin; when true, they are measured from the middle of its bounds, so opposite edges differ
    // by one unit at most.
    bool m_fromCentre = false;
};

} // namespace QorSoftware::PrintManager::PrintModule
