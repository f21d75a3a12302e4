#pragma once
// Free-text modules of a worksheet: the notes and settings texts broken into page
// sections, the design title line and single heading lines; and the rule that keeps a
// heading line on the page where the table below it starts.
#include "PrintManager/PrintTableBase.h"

#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::PrintManager {
class CPrintManager;
}

namespace QorSoftware::PrintManager::PrintModule {

// The table estimate of `table`; then a non-detached single line standing directly before
// it moves onto the table's first page, and the table is estimated again below it.
void KeepWithHeading(const CPrintManager* manager, CPrintTableBase& table, CDC& dc, int& y, unsigned& page,
                     const RectI& area, bool lastModule);

class CNotesModule : public CPrintTableBase {
public:
    CNotesModule(const CPrintManager* manager, const Qh4::IEmbSubDesign* design) : m_design(design), m_manager(manager) {}
    ~CNotesModule() override = default;

    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    unsigned GetMinimumFirstPageHeight() const override { return unsigned(m_headingRowHeight + m_lineHeight); }
    Win32::GUID GetModuleID() const override { return ModuleID::NotesAndSettings; }
    void DeflateCellForBoundary(CDC&, unsigned, unsigned, RectI&) const override {}
    void DrawCellBoundary(CDC&, unsigned, unsigned, const RectI&) const override {}
    SizeI GetTableSize() const override { return SizeI{1, int32_t(1 + m_sections.size())}; }
    SizeElement GetRowHeight(unsigned row) const override;
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;
    virtual std::wstring GetNoteTitleString() const;
    virtual std::wstring GetNoteContentString() const;

    void SetupFont(CDC& dc);
    // Cuts the text into sections: the first from firstTop to the area's bottom, each
    // further one a whole area; the last as high as its text. A rest that no area takes
    // a character of becomes one last (clipped) section.
    static void BreakupNotesIntoSections(CDC& dc, const std::wstring& text, const CFontIdentifier& font,
                                         const RectI& area, int firstTop, std::vector<std::wstring>& sections,
                                         std::vector<int>& heights);

    using CPrintTableBase::GetRowHeight;
    const Qh4::IEmbSubDesign* m_design = nullptr;
    CFontIdentifier m_headingFont = DefaultPrintFont();
    CFontIdentifier m_bodyFont = DefaultPrintFont();
    int m_headingRowHeight = 0;
    int m_lineHeight = 0;
    std::vector<std::wstring> m_sections;
    std::vector<int> m_sectionHeights;
    const CPrintManager* m_manager = nullptr;

protected:
    std::wstring DesignText(int type) const;
};

class CSettingsModule : public CNotesModule {
public:
    using CNotesModule::CNotesModule;
    ~CSettingsModule() override = default;
    std::wstring GetNoteTitleString() const override;
    std::wstring GetNoteContentString() const override;
};

class CTitleModule : public CPrintTableBase {
public:
    explicit CTitleModule(const CPrintManager* manager) : m_manager(manager) {}
    ~CTitleModule() override = default;

    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    unsigned GetMinimumFirstPageHeight() const override { return GetTableHeight(); }
    Win32::GUID GetModuleID() const override { return ModuleID::Title; }
    void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const override;
    void DrawCellBoundary(CDC&, unsigned, unsigned, const RectI&) const override {}
    SizeI GetTableSize() const override { return SizeI{1, int32_t(m_titles.size())}; }
    SizeElement GetRowHeight(unsigned) const override { return SizeElement{m_rowHeight, false}; }
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;

    void SetupFont(CDC& dc);
    void EstimatePathNamePosition(CDC& dc, const RectI& area);

    using CPrintTableBase::GetRowHeight;
    std::vector<std::wstring> m_titles;
    CFontIdentifier m_font = DefaultPrintFont();
    int m_rowHeight = 0;
    int m_namesX = 0;
    int m_labelX = 0;
    const CPrintManager* m_manager = nullptr;
};

class CSingleLineTextModule : public CPrintTableBase {
public:
    enum AlignPos : int { Left = 0, Centre = 1, Right = 2 };
    CSingleLineTextModule(std::wstring text, AlignPos align, unsigned style, bool detached)
        : m_text(std::move(text)), m_style(style), m_detached(detached), m_align(align)
    {
    }
    ~CSingleLineTextModule() override = default;

    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    unsigned GetMinimumFirstPageHeight() const override { return GetTableHeight(); }
    Win32::GUID GetModuleID() const override { return ModuleID::SingleLineText; }
    void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const override;
    void DrawCellBoundary(CDC&, unsigned, unsigned, const RectI&) const override {}
    SizeI GetTableSize() const override { return SizeI{1, 1}; }
    SizeElement GetRowHeight(unsigned) const override { return SizeElement{m_rowHeight, false}; }
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;

    void SetupFont(CDC& dc);

    using CPrintTableBase::GetRowHeight;
    std::wstring m_text;
    CFontIdentifier m_font = DefaultPrintFont();
    int m_rowHeight = 0;
    unsigned m_style = 0;
    bool m_detached = false;
    AlignPos m_align = Left;
};

} // namespace QorSoftware::PrintManager::PrintModule
