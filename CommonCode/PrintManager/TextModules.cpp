/*
 * Lays out and draws the text blocks of a printed page: notes and settings, design titles and
 * single lines. Each module works in two passes. The estimate sets the fonts, measures the text
 * and stores row heights, sections or x positions; drawing then reads those stored values, so it
 * depends on an estimate made before. Positions fall from the area's top towards its bottom, and
 * KeepWithHeading may estimate a table a second time to bring its heading onto the same page.
 */
#include "PrintManager/TextModules.h"

#include "Fundamentals/TextEncodings.h"
#include "PrintManager/PrintManager.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware::PrintManager::PrintModule {

namespace {

constexpr DT_FLAGS kLine = 0x8024;
constexpr DT_FLAGS kBreak = 0x82850;
constexpr DT_FLAGS kMeasure = 0x82C50;
constexpr DT_FLAGS kDrawSection = 0x82950;

void WholeWidth(CPrintTableBase::SizeElement& left, CPrintTableBase::SizeElement& right)
{
    // Relative bounds: the single cell of a row covers the full table width.
    left = CPrintTableBase::SizeElement{0, true};
    right = CPrintTableBase::SizeElement{1000, true};
}

void DeflateTopBottom(RectI& cell)
{
    // Top is the larger coordinate, so the cell shrinks by 3 at both ends. This uses up the 6 that
    // CTitleModule adds to its text height: a text of 40 gets a row of 46 and is drawn in 40.
    cell.top -= 3;
    cell.bottom += 3;
}

// The characters of the text that fit the rectangle.
size_t FittingLength(CDC& dc, const std::wstring& text, RectI rect, const CFontIdentifier& font)
{
    DrawTextParams params{};
    params.cbSize = 20;
    // The count comes back through params. The rectangle is a copy, so the caller's area is
    // unchanged whatever the call writes to it.
    dc.DrawTextEx(text, rect, kBreak, font, &params);
    return params.lengthDrawn;
}

int MeasuredHeight(CDC& dc, const std::wstring& text, RectI rect, const CFontIdentifier& font)
{
    DrawTextParams params{};
    params.cbSize = 20;
    // The absolute value makes the height usable as a row height whichever sign the context
    // returns.
    return std::abs(dc.DrawTextEx(text, rect, kMeasure, font, &params));
}

int TextWidth(CDC& dc, const std::wstring& text, const RectI& area, const CFontIdentifier& font)
{
    RectI r = area;
    // The call writes the measured size into r, and the width is read from there; the copy
    // protects the caller's area.
    dc.DrawTextEx(text, r, 0xC00, font, nullptr);
    return r.right - r.left;
}

} // namespace

void KeepWithHeading(const CPrintManager* manager, CPrintTableBase& table, CDC& dc, int& y, unsigned& page,
                     const RectI& area, bool lastModule)
{
    // The qualified call is essential: the table's own OnPrintEstimate calls this function, so a
    // virtual call would recurse without end. This first pass finds out on which page the table
    // starts.
    table.CPrintTableBase::OnPrintEstimate(dc, y, page, area, lastModule);
    if (!manager)
        return;
    const CPrintModuleBase* previous = manager->GetPreviousPrintModule(&table);
    if (!previous || previous->GetModuleID() != ModuleID::SingleLineText)
        return;
    auto* heading = dynamic_cast<const CSingleLineTextModule*>(previous);
    // Only a heading that ended up on another page than the table's first row is moved; a detached
    // one stays where it is.
    if (!heading || heading->m_detached || heading->GetFirstPageIndex() == table.GetFirstPageIndex())
        return;
    // The manager owns its modules; the heading is estimated again in its place.
    auto* movable = const_cast<CSingleLineTextModule*>(heading);
    // Starts over at the top of the table's first page: the heading goes there, then the module
    // spacing, then the table. The second pass replaces the table's first estimate, and y and page
    // leave with its results.
    y = area.top;
    page = unsigned(table.GetFirstPageIndex());
    movable->OnPrintEstimate(dc, y, page, area, false);
    y -= manager->m_moduleSpacing;
    table.CPrintTableBase::OnPrintEstimate(dc, y, page, area, lastModule);
}

// Notes

void CNotesModule::SetupFont(CDC& dc)
{
    SetupTableFonts(dc, m_headingFont, m_bodyFont, m_headingRowHeight, m_lineHeight);
}

std::wstring CNotesModule::DesignText(int type) const
{
    // No design, or a design without this type of text, gives an empty text, so the module then
    // prints its title over an empty section.
    if (!m_design)
        return {};
    const auto textType = Qh4::EmbTextType(type);
    if (!m_design->EnumerateTextTypes().count(textType))
        return {};
    return Utf8ToUtf16(m_design->GetDesignText(textType, std::wstring(1, L'\u2028')));
}

std::wstring CNotesModule::GetNoteTitleString() const { return ReadManagerString(m_manager, "IDS_NOTES"); }
std::wstring CNotesModule::GetNoteContentString() const { return DesignText(0); }
std::wstring CSettingsModule::GetNoteTitleString() const { return ReadManagerString(m_manager, "IDS_SETTINGS"); }
std::wstring CSettingsModule::GetNoteContentString() const { return DesignText(1); }

// Splits the text into one section per page, with sections and heights kept in step. With an area
// from 2700 down to 100 and firstTop at 400, a long text gets a first section of height 300, full
// ones of 2600 and a last one of its measured height.
void CNotesModule::BreakupNotesIntoSections(CDC& dc, const std::wstring& text, const CFontIdentifier& font,
                                            const RectI& area, int firstTop, std::vector<std::wstring>& sections,
                                            std::vector<int>& heights)
{
    const int saved = dc.SaveDC();
    // Finding the breaks goes through real drawing calls, so the clip is emptied to keep them off
    // the page. Each way out has to restore the saved state.
    dc.IntersectClipRect(RectI{0, 0, 0, 0});
    sections.clear();
    heights.clear();
    const RectI first{area.left, firstTop, area.right, area.bottom};
    size_t n = FittingLength(dc, text, first, font);
    // An empty text also ends here, as one empty section.
    if (n >= text.size()) {
        sections.push_back(text);
        heights.push_back(MeasuredHeight(dc, text, first, font));
        dc.RestoreDC(saved);
        return;
    }
    sections.push_back(text.substr(0, n));
    // A section that is cut takes all the room left rather than its measured height, which leaves
    // no space for the next one on the same page. If not one character fits, this section is empty
    // and the text begins with the following one.
    heights.push_back(std::abs(first.bottom - first.top));
    std::wstring rest = text.substr(n);
    while (!rest.empty()) {
        n = FittingLength(dc, rest, area, font);
        if (n == 0) {
            // No area takes a character (an area lower than a line): the rest becomes one
            // section, clipped when drawn, so that breaking ends.
            sections.push_back(rest);
            heights.push_back(std::abs(area.bottom - area.top));
            break;
        }
        if (n < rest.size()) {
            sections.push_back(rest.substr(0, n));
            heights.push_back(std::abs(area.bottom - area.top));
        } else {
            sections.push_back(rest);
            heights.push_back(MeasuredHeight(dc, rest, area, font));
            // The count may exceed the text, so it is set to the exact length; the erase then
            // empties rest and ends the loop.
            n = rest.size();
        }
        rest.erase(0, n);
    }
    dc.RestoreDC(saved);
}

void CNotesModule::OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule)
{
    // The order matters: the fonts give the heading height, the body starts that far below y, and
    // the estimate reads the section heights through GetRowHeight.
    SetupFont(dc);
    BreakupNotesIntoSections(dc, GetNoteContentString(), m_bodyFont, area, y - m_headingRowHeight, m_sections,
                             m_sectionHeights);
    KeepWithHeading(m_manager, *this, dc, y, page, area, lastModule);
}

CPrintTableBase::SizeElement CNotesModule::GetRowHeight(unsigned row) const
{
    // Row 0 is the title and row r holds section r - 1. Testing for 0 first keeps the unsigned
    // subtraction from wrapping around.
    if (row == 0)
        return SizeElement{m_headingRowHeight, false};
    return SizeElement{row - 1 < m_sectionHeights.size() ? m_sectionHeights[row - 1] : 0, false};
}

void CNotesModule::GetCellX(unsigned, unsigned, SizeElement& left, SizeElement& right) const { WholeWidth(left, right); }

void CNotesModule::DrawCell(CDC& dc, unsigned, unsigned row, const RectI& cell) const
{
    RectI r = cell;
    if (row == 0) {
        dc.DrawText(GetNoteTitleString(), r, kLine, m_headingFont);
        return;
    }
    if (row - 1 < m_sections.size())
        dc.DrawTextEx(m_sections[row - 1], r, kDrawSection, m_bodyFont, nullptr);
}

// Title

void CTitleModule::SetupFont(CDC& dc)
{
    m_font = DefaultPrintFont();
    m_font.SetFontFromStyleSheet(1);
    // The extra 6 is taken off again by DeflateCellForBoundary before drawing.
    m_rowHeight = dc.GetTextHeight(m_font) + 6;
}

void CTitleModule::EstimatePathNamePosition(CDC& dc, const RectI& area)
{
    if (m_titles.empty())
        return;
    const int width = area.right - area.left;
    if (m_titles.size() == 1) {
        // Label and name are measured as one string because DrawCell draws them as one.
        const int w = TextWidth(dc, ReadManagerString(m_manager, "IDS_DESIGN") + m_titles[0], area, m_font);
        m_labelX = m_namesX = area.left + (width - w) / 2;
        return;
    }
    const int lw = TextWidth(dc, ReadManagerString(m_manager, "IDS_DESIGNS"), area, m_font);
    // The widest name, measured one by one: a line feed does not break every context's
    // measuring line.
    int nw = 0;
    for (const auto& t : m_titles)
        nw = std::max(nw, TextWidth(dc, t, area, m_font));
    // Label and name column are centred as one block: in an area from 0 to 2000, a label of 200
    // and a widest name of 600 put the label at 600 and all names at 800.
    m_labelX = area.left + (width - nw - lw) / 2;
    m_namesX = m_labelX + lw;
}

void CTitleModule::OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule)
{
    // The font has to be set before the positions are measured, and DrawCell uses both later.
    SetupFont(dc);
    EstimatePathNamePosition(dc, area);
    CPrintTableBase::OnPrintEstimate(dc, y, page, area, lastModule);
}

void CTitleModule::DeflateCellForBoundary(CDC&, unsigned, unsigned, RectI& cell) const { DeflateTopBottom(cell); }

void CTitleModule::GetCellX(unsigned, unsigned, SizeElement& left, SizeElement& right) const { WholeWidth(left, right); }

void CTitleModule::DrawCell(CDC& dc, unsigned, unsigned row, const RectI& cell) const
{
    // This also covers an empty title list, so m_titles[0] below exists.
    if (row >= m_titles.size())
        return;
    RectI r = cell;
    if (m_titles.size() <= 1) {
        r.left = m_labelX;
        dc.DrawText(ReadManagerString(m_manager, "IDS_DESIGN") + m_titles[0], r, kLine, m_font);
        return;
    }
    // The first row carries the label as well as its name; the rectangle is reset from the cell
    // before the name is placed.
    if (row == 0) {
        r.left = m_labelX;
        dc.DrawText(ReadManagerString(m_manager, "IDS_DESIGNS"), r, kLine, m_font);
        r = cell;
    }
    r.left = m_namesX;
    dc.DrawText(m_titles[row], r, kLine, m_font);
}

// Single line

void CSingleLineTextModule::SetupFont(CDC& dc)
{
    m_font = DefaultPrintFont();
    m_font.SetFontFromStyleSheet(int(m_style));
    // Only styles 0 and 1 set a height. Another style keeps the earlier value, initially perhaps
    // 0, in which case DrawCell draws nothing.
    if (m_style == 0)
        m_rowHeight = dc.GetTextHeight(m_font) + 12;
    else if (m_style == 1)
        m_rowHeight = dc.GetTextHeight(m_font) + 6;
}

void CSingleLineTextModule::OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule)
{
    // Goes straight to the base estimate, without KeepWithHeading, which itself calls this method
    // to place the line again as a heading.
    SetupFont(dc);
    CPrintTableBase::OnPrintEstimate(dc, y, page, area, lastModule);
}

void CSingleLineTextModule::DeflateCellForBoundary(CDC&, unsigned, unsigned, RectI& cell) const { DeflateTopBottom(cell); }

void CSingleLineTextModule::GetCellX(unsigned, unsigned, SizeElement& left, SizeElement& right) const
{
    WholeWidth(left, right);
}

void CSingleLineTextModule::DrawCell(CDC& dc, unsigned, unsigned row, const RectI& cell) const
{
    if (row != 0 || m_rowHeight == 0)
        return;
    RectI r = cell;
    const DT_FLAGS flags = m_align == Centre ? 0x8025 : m_align == Right ? 0x8026 : kLine;
    dc.DrawText(m_text, r, flags, m_font);
}

} // namespace QorSoftware::PrintManager::PrintModule
