#pragma once
// Small modules for the print manager's tests: a block of one height that does not
// split, and a table of given rows and columns whose cells log their place.
#include "PrintManager/PrintManager.h"
#include "PrintManager/PrintTableBase.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <initializer_list>
#include <memory>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace QorSoftware::PrintManager::Testing {

using PrintModule::CPrintModuleBase;
using PrintModule::CPrintTableBase;

// Fills its rectangle with its colour on its one page.
class CBlockModule : public CPrintModuleBase {
public:
    explicit CBlockModule(int height, unsigned minimum = 0, uint32_t colour = 0) : m_height(height), m_minimum(minimum), m_colour(colour) {}
    ~CBlockModule() override { ++destroyed; }
    void OnPrintEstimate(CDC&, int& y, unsigned& page, const RectI& area, bool last) override
    {
        PrintEstimate_Begin(area, page, y);
        m_page = page;
        m_rect = RectI{area.left, y, area.right, y - m_height};
        y -= m_height;
        PrintEstimate_End(area, page, y, last);
    }
    void OnPrint(CDC& dc, CPrintInfo& info) override
    {
        if (info.GetCurrentPage() != int(m_page))
            return;
        info.SetContinuePrinting(true);
        dc.FillSolidRect(m_rect, m_colour);
    }
    unsigned GetMinimumFirstPageHeight() const override { return m_minimum; }
    int GetFirstPageIndex() const override { return int(m_page); }
    int GetLastPageIndex() const override { return int(m_page); }
    Win32::GUID GetModuleID() const override { return Win32::GUID{1, 2, 3, {4}}; }

    int m_height;
    unsigned m_minimum;
    uint32_t m_colour;
    unsigned m_page = 0;
    RectI m_rect;
    static inline int destroyed = 0;
};

// Rows of the given heights; columns at the given x edges; each cell fills itself with
// the colour row * 256 + column.
class CTestTable : public CPrintTableBase {
public:
    CTestTable(std::vector<SizeElement> rows, std::vector<std::pair<SizeElement, SizeElement>> columns,
               std::vector<unsigned> headers = {})
        : m_rows(std::move(rows)), m_columns(std::move(columns)), m_headers(std::move(headers))
    {
    }
    using CPrintTableBase::GetCellX;
    using CPrintTableBase::GetRowHeight;
    unsigned GetMinimumFirstPageHeight() const override { return 0; }
    Win32::GUID GetModuleID() const override { return Win32::GUID{9, 9, 9, {9}}; }
    void GetHeaderRows(std::vector<unsigned>& rows) const override { rows = m_headers; }
    SizeI GetTableSize() const override { return SizeI{int32_t(m_columns.size()), int32_t(m_rows.size())}; }
    SizeElement GetRowHeight(unsigned row) const override { return m_rows.at(row); }
    void GetCellX(unsigned column, unsigned, SizeElement& left, SizeElement& right) const override
    {
        left = m_columns.at(column).first;
        right = m_columns.at(column).second;
    }
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override
    {
        dc.FillSolidRect(cell, row * 256 + column);
    }
    // Rows per page content, as "page:row,row|page:row".
    std::string Pages() const
    {
        std::string s;
        for (const auto& c : PageContents()) {
            if (!s.empty())
                s += "|";
            s += std::to_string(c->page) + ":";
            for (size_t i = 0; i < c->rows.size(); ++i)
                s += (i ? "," : "") + std::to_string(c->rows[i]);
        }
        return s;
    }

    std::vector<SizeElement> m_rows;
    std::vector<std::pair<SizeElement, SizeElement>> m_columns;
    std::vector<unsigned> m_headers;
};

// A new folder under /tmp, removed with everything in it.
struct TempFolder {
    TempFolder()
    {
        char name[] = "/tmp/printmanager-XXXXXX";
        path = ::mkdtemp(name) ? name : "";
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

inline std::vector<CPrintTableBase::SizeElement> Heights(std::initializer_list<int> heights)
{
    std::vector<CPrintTableBase::SizeElement> rows;
    for (int h : heights)
        rows.push_back({h, false});
    return rows;
}

// A design of one thread colour starting at the first point and stitched to the others.
inline std::shared_ptr<Qh4::CEmbSubDesign> StitchedDesign(std::initializer_list<PointI> points,
                                                          Qh4::EmbSubDesignType type = Qh4::EmbSubDesignType::Embroidery)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    bool first = true;
    for (PointI p : points) {
        if (first)
            d->AddColourStitch(Qh4::MakeSoldierBlue(), p, true, true);
        else
            d->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
        first = false;
    }
    d->SetType(type);
    return d;
}

// A manager with the worksheet texts.
struct WorksheetManager : CPrintManager {
    WorksheetManager() { m_formatter = new Strings::CTableFormatter(Strings::CTableFormatter::Table::Worksheet); }
};

// The texts drawn by DrawText, in the order of a recording context's log.
inline std::vector<std::string> DrawnTexts(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const auto& l : log) {
        const auto open = l.find('"');
        if (l.rfind("text", 0) == 0 && open != std::string::npos)
            out.push_back(l.substr(open + 1, l.find("\" at ", open) - open - 1));
    }
    return out;
}

} // namespace QorSoftware::PrintManager::Testing
