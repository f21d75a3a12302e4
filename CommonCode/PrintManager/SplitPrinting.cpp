/*
 * Prints a design divided over several hoops in three forms: an overview with the pieces moved
 * apart and labelled, a table of the hoop figures, and a template with markers for each hoop
 * position. Data is stored through the setters first; the overview needs its content area before
 * its pieces, because the gaps between them derive from it. The estimate step then loads fonts and
 * row heights that later drawing uses. Stitches, cuts and hoops are handled in design coordinates,
 * y growing downward, while labels and table cells use page coordinates, y growing upward.
 */
#include "PrintManager/SplitPrinting.h"

#include "Maths/AffineTransform.h"
#include "Maths/Rounding.h"
#include "PrintManager/PrintManager.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/EmbSubDesignAdapterView.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <sstream>

namespace QorSoftware::PrintManager::PrintModule {

using Maths::RoundHalfAwayFromZero;

namespace {

constexpr Pen kCutPen{2.0f, 0};

// Holds for design rectangles, whose top is the smaller y. Touching edges count as meeting, so a
// right edge at 100 meets a left edge at 100.
bool Meets(const RectI& a, const RectI& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

// Fills the value in for "%1" and turns "%%" into "%". Any other marker is dropped: "%1 of %2"
// with 7 gives "7 of ".
std::wstring FormatString(const std::wstring& format, unsigned long value)
{
    std::wostringstream number;
    number << value;
    const std::wstring argument = number.str();
    std::wstring out;
    for (size_t i = 0; i < format.size();) {
        const wchar_t ch = format[i];
        if (ch != L'%') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out += L'%';
            i += 2;
            continue;
        }
        // Takes all the digits that follow, so "%12" is marker 12 and yields nothing, not the
        // value followed by a 2.
        size_t j = i + 1;
        while (j < format.size() && format[j] >= L'0' && format[j] <= L'9')
            ++j;
        // A lone "%" at the end is valid here: the compare starts at the string's end and sees an
        // empty marker.
        if (format.compare(i + 1, j - i - 1, L"1") == 0)
            out += argument;
        // j is at least i + 1, so the loop always advances.
        i = j;
    }
    return out;
}

// Works on its own copy, so the stitch in the wrapped design keeps its visibility.
Qh4::CEmbStitch CNoAppliqueView::Hidden(Qh4::CEmbStitch s)
{
    if (Hides(s))
        s.visible = false;
    return s;
}

// Hidden stitches are still visited, marked invisible, so indices and stitch order match the
// wrapped design.
void CNoAppliqueView::VisitStitches(const VisitFn& f) const
{
    Wrapped().VisitStitches([&](const Qh4::CEmbStitch& s, unsigned i, unsigned c) { return Pass(f, s, i, c); });
}

void CNoAppliqueView::VisitStitchesR(const VisitFn& f) const
{
    Wrapped().VisitStitchesR([&](const Qh4::CEmbStitch& s, unsigned i, unsigned c) { return Pass(f, s, i, c); });
}

CNoAppliqueView::VisitContinuation CNoAppliqueView::Pass(const VisitFn& f, const Qh4::CEmbStitch& s, unsigned i,
                                                         unsigned c)
{
    // The visitor's answer is passed back, which lets it control the walk. A hidden stitch is a
    // temporary that lives only during the call, so the visitor must not keep a reference to it.
    return Hides(s) ? f(Hidden(s), i, c) : f(s, i, c);
}

void CSplitOverviewPrint::SetContentArea(const RectI& area, int columns, int rows)
{
    m_columns = columns;
    m_rows = rows;
    // A gap is one twentieth of a column's width: 4000 across 2 columns gives 4000 / 40 = 100.
    // Subtracting in double avoids integer overflow, and an empty grid gets no gap.
    m_gapX = columns != 0 ? RoundHalfAwayFromZero((double(area.right) - area.left) / (columns * 20.0)) : 0;
    m_gapY = rows != 0 ? RoundHalfAwayFromZero((double(area.bottom) - area.top) / (rows * 20.0)) : 0;
    // There is one gap fewer than there are columns, so in that example the block grows from 4000
    // to 4100.
    const int right = area.right + m_gapX * std::max(columns - 1, 0);
    const int bottom = area.bottom + m_gapY * std::max(rows - 1, 0);
    // The signs of y are flipped because the block rectangle has y growing upward.
    SetBlockRectangle(RectI{area.left, -area.top, right, -bottom});
}

// Adds one piece to the grid. Pieces must arrive row by row, left to right, since the position
// comes from a running counter and PrintText looks labels up in the same order.
void CSplitOverviewPrint::SetCuts(const SplitDesignList& designs, const std::wstring& name,
                                  const std::vector<PointI>& cuts1, const std::vector<PointI>& cuts2,
                                  const std::vector<PointI>& cuts3, const std::vector<PointI>& cuts4)
{
    if (m_nextColumn == m_columns) {
        m_nextColumn = 0;
        ++m_nextRow;
    }
    // Each piece moves by one gap per column and row before it: column 1, row 2 with gaps of 100
    // and 50 moves by 100, 100.
    const SizeI offset{m_nextColumn * m_gapX, m_nextRow * m_gapY};
    auto stitches = std::make_shared<Qh4::CEmbSubDesign>();
    auto beads = std::make_shared<Qh4::CEmbSubDesign>();
    for (const auto& d : designs) {
        if (!d)
            continue;
        // Beads are kept apart because they are printed later, over the stitches and without the
        // view that hides stitches.
        if (d->GetType() == Qh4::EmbSubDesignType::Beads) {
            Qh4::StitchAlgorithms::MergeDesign(*beads, *d, true);
        } else {
            Qh4::StitchAlgorithms::MergeDesign(*stitches, *d, true);
            // One embroidery part is enough to make the whole merged piece embroidery.
            if (d->GetType() == Qh4::EmbSubDesignType::Embroidery)
                stitches->SetType(Qh4::EmbSubDesignType::Embroidery);
        }
    }
    const Maths::AffineTransform move{1, 0, 0, 1, float(offset.width), float(offset.height)};
    // The shift is applied to the merged designs, not to those the caller passed in.
    Qh4::StitchAlgorithms::Transform(*stitches, move);
    Qh4::StitchAlgorithms::Transform(*beads, move);
    // These three lists share one index. A piece without stitches is stored too, or later names
    // would slip to the wrong cell.
    m_pieces.push_back(stitches);
    m_beadPieces.push_back(beads);
    m_pieceNames.push_back(name);
    for (const auto* cuts : {&cuts1, &cuts2, &cuts3, &cuts4})
        AddSplit(*cuts, offset);
    ++m_nextColumn;
}

void CSplitOverviewPrint::AddSplit(const std::vector<PointI>& points, SizeI offset)
{
    for (PointI p : points)
        m_cutPoints.push_back(PointI{p.x + offset.width, p.y + offset.height});
    // Stores the running point count, which is the exclusive end of this line: lists of 3 and 2
    // points store 3 and 5. An empty list repeats the previous end and draws nothing.
    m_cutEnds.push_back(int(m_cutPoints.size()));
}

void CSplitOverviewPrint::SetupFont(CDC& dc)
{
    SetupTableFonts(dc, m_headerFont, m_textFont, m_headerRowHeight, m_textRowHeight);
}

void CSplitOverviewPrint::OnPrintEstimate(CDC& dc, int& pos, unsigned& page, const RectI& pageRect, bool last)
{
    SetupFont(dc);
    RectI smaller = pageRect;
    // Page y grows upward, so adding to the bottom shortens the area and keeps a strip free below
    // the block.
    smaller.bottom += GetSplitInformationHeight();
    CContentBlockModuleExt::OnPrintEstimate(dc, pos, page, smaller, last);
}

void CSplitOverviewPrint::OnPrint(CDC& dc, CPrintInfo& info)
{
    CContentBlockModuleExt::OnPrint(dc, info);
    // Labels come after the block so that they lie on top of it, and are left out once printing is
    // no longer to continue.
    if (info.GetContinuePrinting())
        PrintText(dc, info.GetUseablePrintingArea());
}

// The order sets what covers what: stitches, then beads, then cut lines.
void CSplitOverviewPrint::PrintPartUsingTrueCoordinates(CDC& dc, RectI visible)
{
    const auto skipped = [](const std::shared_ptr<Qh4::IEmbSubDesign>& d) {
        // A design without stitches is still printed if it carries recreation parameters.
        return !d || (d->GetStitchCount() == 0 && !d->GetRecreationParams());
    };
    for (const auto& piece : m_pieces)
        if (!skipped(piece)) {
            const CNoAppliqueView view(*piece);
            dc.PrintDesign(&view, visible, EPrintDesign::Realistic3D, TakeOrientationFlag());
        }
    for (const auto& piece : m_beadPieces)
        if (!skipped(piece))
            dc.PrintDesign(piece.get(), visible, EPrintDesign::Realistic3D, TakeOrientationFlag());
    size_t start = 0;
    for (int end : m_cutEnds) {
        // Clamped to the stored points, so an end outside the list cannot read past it.
        const size_t stop = std::min(size_t(std::max(end, 0)), m_cutPoints.size());
        // Starting one past the first point keeps separate cuts unjoined: ends 3 and 5 draw 0-1,
        // 1-2 and 3-4, but not 2-3.
        for (size_t i = start + 1; i < stop; ++i)
            dc.DrawLine(m_cutPoints[i - 1].x, m_cutPoints[i - 1].y, m_cutPoints[i].x, m_cutPoints[i].y, kCutPen,
                        PenStyle::Solid);
        start = std::max(start, stop);
    }
}

// Places a label with name and stitch count at the centre of each grid cell. Without a formatter
// or a grid there is nothing to place.
void CSplitOverviewPrint::PrintText(CDC& dc, RectI area)
{
    Strings::IFormatter* formatter = FormatterOf(m_printManager);
    if (!formatter || m_rows <= 0 || m_columns <= 0)
        return;
    const std::wstring stitchesFormat = formatter->ReadString("IDS_SPW_PRINT_STITCHES");
    const RectI& in = m_innerRect;
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j) {
            const size_t g = size_t(i) * size_t(m_columns) + size_t(j);
            // The index only grows, so the first cell without a piece ends the work.
            if (g >= m_pieces.size())
                return;
            const std::wstring label =
                m_pieceNames[g] + L"\n" + FormatString(stitchesFormat, (unsigned long)m_pieces[g]->GetStitchCount());
            // Odd multiples of half a cell give the centres: a width of 2000 with 2 columns puts
            // them at 500 and 1500. The 64-bit product avoids overflow.
            const int cx = int(in.left + (int64_t(in.right) - in.left) * (2 * j + 1) / (2 * m_columns));
            // The bottom is the smaller value on the page, so the term is negative and rows run
            // downward from the top.
            const int cy = int(in.top + (int64_t(in.bottom) - in.top) * (2 * i + 1) / (2 * m_rows));
            RectI measure{0, 100000, 100000, 0};
            // The flags are DT_NOPREFIX, DT_CALCRECT and DT_NOCLIP: this call only measures. The
            // very large box leaves the label room to keep its natural width.
            dc.DrawTextEx(label, measure, 0xD00, m_textFont, nullptr);
            // With the measured bottom below the top, h is negative and cy - h is the upper edge;
            // the swap below handles the opposite orientation.
            const int w = (measure.right + 1 - measure.left) / 2, h = (measure.bottom + 1 - measure.top) / 2;
            RectI box{cx - w, cy - h, cx + w, cy + h};
            if (box.bottom > box.top)
                std::swap(box.bottom, box.top);
            box = RectI{box.left - 10, box.top + 10, box.right + 10, box.bottom - 10};
            const auto shift = [&](int dx, int dy) { box = RectI{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}; };
            // Pushes the box back inside the inner rectangle. The right and bottom tests come
            // last, so a box too large to fit ends up aligned to those edges.
            if (box.left < in.left)
                shift(in.left - box.left, 0);
            if (box.top > in.top)
                shift(0, in.top - box.top);
            if (box.right > in.right)
                shift(in.right - box.right, 0);
            if (box.bottom < in.bottom)
                shift(0, in.bottom - box.bottom);
            // The cell's centre decides, not the shifted box, so a label reaching over a page edge
            // goes with the page that holds its centre. The edges count as inside.
            const bool inArea = cx >= area.left && cx <= area.right && cy <= area.top && cy >= area.bottom;
            if (!inArea)
                continue;
            // The white ground goes first, as it would otherwise cover the frame and text.
            dc.FillSolidRect(box, 0xFFFFFF);
            dc.StrokeRectangle(box, Pen{1.0f, 0});
            // The vertical margin is taken off again, while 100 extra on each side keeps rounding
            // of the box from wrapping the text.
            RectI textRect{box.left - 100, box.top - 10, box.right + 100, box.bottom + 10};
            if (textRect.bottom > textRect.top)
                std::swap(textRect.bottom, textRect.top);
            // The flags are DT_CENTER, DT_NOCLIP and DT_NOPREFIX, so an ampersand in a piece name
            // prints as itself.
            dc.DrawTextEx(label, textRect, 0x901, m_textFont, nullptr);
        }
}

void CSplitInformation::SetInformation(bool isMetric, SizeI hoopSize, SizeI totalSize, int hoopsAcross, int hoopsDown,
                                       int overlap, int alignment)
{
    m_isMetric = isMetric;
    m_hoopSize = hoopSize;
    m_totalSize = totalSize;
    m_hoopsAcross = hoopsAcross;
    m_hoopsDown = hoopsDown;
    m_overlap = overlap;
    m_alignment = alignment;
}

void CSplitInformation::SetupFont(CDC& dc)
{
    SetupTableFonts(dc, m_headerFont, m_textFont, m_headerRowHeight, m_textRowHeight);
}

void CSplitInformation::OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule)
{
    // The fonts must be set up first: the row heights the base paginates with come from them.
    SetupFont(dc);
    CPrintTableBase::OnPrintEstimate(dc, y, page, area, lastModule);
}

CPrintTableBase::SizeElement CSplitInformation::GetRowHeight(unsigned row) const
{
    return SizeElement{row == 0 ? m_headerRowHeight : m_textRowHeight, false};
}

void CSplitInformation::GetCellX(unsigned, unsigned, SizeElement& left, SizeElement& right) const
{
    // A single column over the full width, from 0 to 1000 thousandths.
    left = SizeElement{0, true};
    right = SizeElement{1000, true};
}

void CSplitInformation::DeflateCellForBoundary(CDC&, unsigned, unsigned, RectI& cell) const
{
    // Page coordinates: lowering the top and raising the bottom leaves 3 units free at each end
    // for the boundary.
    cell.top -= 3;
    cell.bottom += 3;
}

std::wstring CSplitInformation::RowText(unsigned row) const
{
    Strings::IFormatter* f = FormatterOf(m_printManager);
    if (!f)
        return {};
    // Lengths are in 0.1 mm: 3600 reads as 360 mm, or as about 14.17 inches.
    const auto size = [&](int v) {
        return m_isMetric ? f->FormatFloat(float(v * 0.1), 1) + L" mm"
                          : f->FormatFloat(float(v * 0.003937007874015748), 2) + L"\"";
    };
    switch (row) {
    case 0:
        return f->ReadString("IDS_SPW_PRINT_SPLIT_INFO");
    case 1:
        return f->ReadString("IDS_SPW_PRINT_HOOP_SIZE") + L": " + size(m_hoopSize.width) + L" x " +
               size(m_hoopSize.height);
    case 2:
        return f->ReadString("IDS_SPW_PRINT_TOTAL_SIZE") + size(m_totalSize.width) + L" x " + size(m_totalSize.height) +
               L"(" + f->FormatInteger(m_hoopsAcross) + L" x " + f->FormatInteger(m_hoopsDown) + L" " +
               f->ReadString("IDS_SPW_PRINT_HOOPS") + L")";
    case 3:
        return f->ReadString("IDS_SPW_PRINT_OVERLAP") + size(m_overlap);
    case 4: {
        static const char* const kMethods[] = {"IDS_SPW_PRINT_NONE", "IDS_SPW_PRINT_CORNER", "IDS_SPW_PRINT_BASTE"};
        std::wstring text = f->ReadString("IDS_SPW_PRINT_ALIGNMENT");
        // An alignment outside 0 to 2 leaves the caption without a method.
        if (m_alignment >= 0 && m_alignment < 3)
            text += f->ReadString(kMethods[m_alignment]);
        return text;
    }
    default:
        return {};
    }
}

void CSplitInformation::DrawCell(CDC& dc, unsigned, unsigned row, const RectI& cell) const
{
    RectI r = cell;
    // The flags are DT_VCENTER, DT_SINGLELINE and DT_END_ELLIPSIS: a row stays on one line and is
    // shortened if too long.
    dc.DrawText(RowText(row), r, 0x8024, row == 0 ? m_headerFont : m_textFont);
}

void CSplitTemplatePrint::SetContentArea(const RectI& area)
{
    // Kept unflipped, because the hoops and the crop mark are placed in design coordinates.
    m_templateArea = area;
    SetBlockRectangle(RectI{area.left, -area.top, area.right, -area.bottom});
}

void CSplitTemplatePrint::AddDesigns(const SplitDesignList& designs)
{
    // Appends, so repeated calls accumulate designs.
    m_designs.insert(m_designs.end(), designs.begin(), designs.end());
}

void CSplitTemplatePrint::SetHoop(SizeI hoopSize, int hoopsAcross, int hoopsDown, int overlap)
{
    m_hoopSize = hoopSize;
    m_hoopsAcross = hoopsAcross;
    m_hoopsDown = hoopsDown;
    m_overlap = overlap;
}

void CSplitTemplatePrint::PrintPartUsingTrueCoordinates(CDC& dc, RectI visible)
{
    for (const auto& d : m_designs)
        dc.PrintDesign(d.get(), visible, EPrintDesign::Realistic3D, TakeOrientationFlag());
    // Neighbouring hoops share the overlap: with a hoop of 3600 and an overlap of 200 they start
    // at 0, 3400 and 6800.
    const int64_t stepY = int64_t(m_hoopSize.height) - m_overlap, stepX = int64_t(m_hoopSize.width) - m_overlap;
    for (int i = 0; i < m_hoopsDown; ++i) {
        const int64_t y = m_templateArea.top + i * stepY;
        // Skips rows that start below the visible part; rows ending above it are caught by the
        // test on each hoop.
        if (y > visible.bottom)
            continue;
        for (int j = 0; j < m_hoopsAcross; ++j) {
            const int64_t x = m_templateArea.left + j * stepX;
            const RectI hoop{int(x), int(y), int(x + m_hoopSize.width), int(y + m_hoopSize.height)};
            if (hoop.left <= visible.right && hoop.right >= visible.left && hoop.bottom >= visible.top)
                PrintHoop(dc, hoop);
        }
    }
    PrintCropMark(dc, visible);
}

// Marks a hoop with a full cross at its centre and an angle at each corner whose arms point
// inward.
void CSplitTemplatePrint::PrintHoop(CDC& dc, RectI h)
{
    const PointI centre{int((int64_t(h.left) + h.right) / 2), int((int64_t(h.top) + h.bottom) / 2)};
    DrawMarker(dc, centre, true, true, true, true);
    // Design coordinates: the top is the smaller y, so "down" points into the hoop from it.
    DrawMarker(dc, PointI{h.left, h.top}, false, false, true, true);
    DrawMarker(dc, PointI{h.right, h.top}, true, false, false, true);
    DrawMarker(dc, PointI{h.left, h.bottom}, false, true, true, false);
    DrawMarker(dc, PointI{h.right, h.bottom}, true, true, false, false);
}

void CSplitTemplatePrint::PrintCropMark(CDC& dc, RectI visible)
{
    // Without this test, rectangles that lie apart would give an inverted intersection and stray
    // lines.
    if (!Meets(m_templateArea, visible))
        return;
    // The frame is cut to the visible part: a template 5000 wide seen from 0 to 1900 gets its
    // right side at 1900, so each part has a closed outline.
    const RectI r{std::max(m_templateArea.left, visible.left), std::max(m_templateArea.top, visible.top),
                  std::min(m_templateArea.right, visible.right), std::min(m_templateArea.bottom, visible.bottom)};
    const Pen pen{1.0f, 0};
    dc.DrawLine(r.left, r.top, r.right, r.top, pen, PenStyle::Dot);
    dc.DrawLine(r.right, r.top, r.right, r.bottom, pen, PenStyle::Dot);
    dc.DrawLine(r.right, r.bottom, r.left, r.bottom, pen, PenStyle::Dot);
    dc.DrawLine(r.left, r.bottom, r.left, r.top, pen, PenStyle::Dot);
}

// Each arm is 100 units, 10 mm, long. Up means a smaller y here.
void CSplitTemplatePrint::DrawMarker(CDC& dc, PointI p, bool left, bool up, bool right, bool down)
{
    const Pen pen{2.0f, 0};
    if (left)
        dc.DrawLine(p.x, p.y, p.x - 100, p.y, pen, PenStyle::Solid);
    if (up)
        dc.DrawLine(p.x, p.y, p.x, p.y - 100, pen, PenStyle::Solid);
    if (right)
        dc.DrawLine(p.x, p.y, p.x + 100, p.y, pen, PenStyle::Solid);
    if (down)
        dc.DrawLine(p.x, p.y, p.x, p.y + 100, pen, PenStyle::Solid);
}

} // namespace QorSoftware::PrintManager::PrintModule
