/*
 * Implements a grid of cells that acts as one control, with the cells in a single vector, row
 * after row, so that a cell's index is row * columns + column. The selection is a set of such
 * indexes plus the one chosen last, and its changes go through Select, which notifies observers
 * but sends no action. Mouse and arrow keys lead to PerformClickOnCell or, in list mode, to Select
 * directly; both routes then call Chosen, which updates the bindings and sends the action. The
 * mode decides whether a click selects, toggles or does both.
 */
#include "Platform/AppKit/Matrix.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/InputLimits.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::AppKit {

void Matrix::Describe(ClassBuilder<Matrix>& c)
{
    c.Property("selectedIndex", &Matrix::SelectedIndex, &Matrix::SetSelectedIndex)
        .Property("selectedTag", &Matrix::SelectedTag, &Matrix::SetSelectedTag)
        .Property("selectedValue", &Matrix::SelectedValue, &Matrix::SetSelectedValue)
        .Binding("selectedIndex")
        .Binding("selectedTag")
        .Binding("selectedValue");
}

Matrix::Matrix(Rect frame, MatrixMode mode) : Control(frame), m_mode(mode) {}

void Matrix::SetMode(MatrixMode m)
{
    m_mode = m;
    SetNeedsDisplay();
}

// Resizes the grid while cells keep their row and column. New places get a copy of the prototype
// or, without one, a plain button cell.
void Matrix::RenewRows(std::size_t rows, std::size_t columns)
{
    // The division comes first because the product of two huge counts could overflow and look
    // small. Were the limit 1000, 50 rows of 40 would be cut to 25 rows.
    if (rows && columns && (rows > kMaxCells / columns || rows * columns > kMaxCells)) {
        Foundation::Log("matrix '%s': %zu by %zu cells are too many; %zu rows kept\n", Identifier().c_str(), rows, columns,
                        std::max<std::size_t>(1, kMaxCells / columns));
        columns = std::min(columns, kMaxCells);
        rows = std::max<std::size_t>(1, kMaxCells / columns);
    }
    // The old vector and counts must stay as they are until the loop ends, since the old cells are
    // looked up with the old column count.
    std::vector<std::shared_ptr<Cell>> cells(rows * columns);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            auto& slot = cells[r * columns + c];
            slot = r < m_rows && c < m_columns ? m_cells[r * m_columns + c] : nullptr;
            // No slot may stay null, because the other methods use cells without checking; PutCell
            // refuses null for the same reason.
            if (!slot)
                slot = m_prototype ? m_prototype->Copy() : Make<ButtonCell>();
        }
    m_cells = std::move(cells);
    m_rows = rows;
    m_columns = columns;
    std::set<std::size_t> kept;
    for (std::size_t i : m_selection)
        if (i < m_cells.size())
            kept.insert(i);
    // Comes after the new cells are in place, since Select reads them. A last choice beyond the
    // new end becomes -1, meaning none.
    Select(std::move(kept), m_selected < long(m_cells.size()) ? m_selected : -1);
    if (m_keyCell >= long(m_cells.size()))
        m_keyCell = -1;
}

// At least one column, so that adding a row to an empty matrix really adds a cell.
void Matrix::AddRow() { RenewRows(m_rows + 1, std::max<std::size_t>(1, m_columns)); }

void Matrix::PutCell(const std::shared_ptr<Cell>& cell, std::size_t row, std::size_t column)
{
    if (!cell || row >= m_rows || column >= m_columns)
        return;
    // The selection is kept by index, so a selected place stays selected with its new cell.
    m_cells[row * m_columns + column] = cell;
    SetNeedsDisplay();
}

std::shared_ptr<Cell> Matrix::CellAtRowColumn(std::size_t row, std::size_t column) const
{
    return row < m_rows && column < m_columns ? m_cells[row * m_columns + column] : nullptr;
}

std::shared_ptr<Cell> Matrix::CellWithTag(int64_t tag) const
{
    for (const auto& c : m_cells)
        if (c->Tag() == tag)
            return c;
    return nullptr;
}

void Matrix::SetCellSize(Size size)
{
    // The lower limit of 1 keeps the step between cells above zero, which GetRowColumnForPoint
    // divides by.
    m_cellSize = {ClampedWithLog(size.width, 1, kMaxCellSide, 100, "matrix: cell width"),
                  ClampedWithLog(size.height, 1, kMaxCellSide, 18, "matrix: cell height")};
    SetNeedsDisplay();
}

void Matrix::SetIntercellSpacing(Size spacing)
{
    m_spacing = {ClampedWithLog(spacing.width, 0, kMaxSpacing, 0, "matrix: cell spacing"),
                 ClampedWithLog(spacing.height, 0, kMaxSpacing, 0, "matrix: cell spacing")};
    SetNeedsDisplay();
}

void Matrix::SizeToCells()
{
    // There is one gap fewer than cells: 3 cells of 100 with gaps of 4 take 308. Zero cells are
    // handled apart because n - 1 would wrap round in an unsigned type.
    auto side = [](std::size_t n, double cell, double gap) { return n ? n * cell + (n - 1) * gap : 0.0; };
    SetFrameSize({side(m_columns, m_cellSize.width, m_spacing.width), side(m_rows, m_cellSize.height, m_spacing.height)});
}

Rect Matrix::CellFrameAtRowColumn(std::size_t row, std::size_t column) const
{
    // Row 0 is the top one.
    const Rect b = Bounds();
    const double x = b.origin.x + column * (m_cellSize.width + m_spacing.width);
    // Measured down from the top edge, as y grows upward. In bounds 60 high with cells of 18 and
    // gaps of 2, row 1 has its top at 40 and its origin at 22.
    const double top = b.origin.y + b.size.height - row * (m_cellSize.height + m_spacing.height);
    return Rect{{x, top - m_cellSize.height}, m_cellSize};
}

// The reverse of CellFrameAtRowColumn. A point in a gap hits no cell, and the row and column are
// written only on a hit.
bool Matrix::GetRowColumnForPoint(Point local, std::size_t& row, std::size_t& column) const
{
    const Rect b = Bounds();
    const double dx = local.x - b.origin.x, dy = b.origin.y + b.size.height - local.y;
    // Written as a negation so that a coordinate that is not a number is refused as well.
    if (!(dx >= 0 && dy >= 0))
        return false;
    const double stepX = m_cellSize.width + m_spacing.width, stepY = m_cellSize.height + m_spacing.height;
    const double c = std::floor(dx / stepX), r = std::floor(dy / stepY);
    // With cells 100 wide and gaps of 4, an offset of 102 falls in column 0 but past its 100, so
    // it is in the gap; 104 starts column 1. The counts are compared as doubles, before the casts,
    // because casting a double too large for the integer type is undefined.
    if (c >= double(m_columns) || r >= double(m_rows) || dx - c * stepX >= m_cellSize.width || dy - r * stepY >= m_cellSize.height)
        return false;
    row = std::size_t(r);
    column = std::size_t(c);
    return true;
}

long Matrix::IndexAt(Point local) const
{
    std::size_t r = 0, c = 0;
    return GetRowColumnForPoint(local, r, c) ? long(r * m_columns + c) : -1;
}

std::shared_ptr<Cell> Matrix::SelectedCell() const { return m_selected >= 0 ? m_cells[std::size_t(m_selected)] : nullptr; }

std::vector<std::shared_ptr<Cell>> Matrix::SelectedCells() const
{
    std::vector<std::shared_ptr<Cell>> out;
    for (std::size_t i : m_selection)
        out.push_back(m_cells[i]);
    return out;
}

int64_t Matrix::SelectedTag() const
{
    auto c = SelectedCell();
    return c ? c->Tag() : -1;
}

Value Matrix::SelectedValue() const
{
    auto c = SelectedCell();
    return c ? Value(c->StringValue()) : Value();
}

// Replaces the whole selection; `last` is the index reported as selected, or -1 for none. Indexes
// are not checked here, so callers must pass ones that exist.
void Matrix::Select(std::set<std::size_t> selection, long last)
{
    // All three properties derive from the same choice. These objects must be made before the
    // fields change and live to the end of the method, so that the whole change lies between them.
    Foundation::KeyValueChange a(*this, "selectedIndex"), b(*this, "selectedTag"), c(*this, "selectedValue");
    m_selection = std::move(selection);
    m_selected = last;
    // Clearing the selection leaves the key cell where it was, so the arrow keys carry on from
    // there.
    if (m_selected >= 0)
        m_keyCell = m_selected;
    // A radio matrix shows its choice by the cells' states.
    if (m_mode == MatrixMode::Radio)
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_cells[i]->SetState(m_selection.count(i) ? kOnState : kOffState);
    Control::SetObjectValue(Value(static_cast<long long>(m_selected)));
    SetNeedsDisplay();
}

void Matrix::SelectCellAtRowColumn(long row, long column)
{
    // A place outside the grid clears the selection; it does not leave the old one standing.
    if (row < 0 || column < 0 || std::size_t(row) >= m_rows || std::size_t(column) >= m_columns)
        return DeselectAllCells();
    const std::size_t i = std::size_t(row) * m_columns + std::size_t(column);
    Select({i}, long(i));
}

bool Matrix::SelectCellWithTag(int64_t tag)
{
    // When several cells share a tag, the first in index order is chosen.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i]->Tag() == tag) {
            Select({i}, long(i));
            return true;
        }
    DeselectAllCells();
    return false;
}

void Matrix::SetSelectedIndex(long index)
{
    if (index < 0 || std::size_t(index) >= m_cells.size())
        return DeselectAllCells();
    Select({std::size_t(index)}, index);
}

void Matrix::SetSelectedValue(const Value& v)
{
    const std::string s = v.AsString();
    // Cells are matched by their text, the first match winning. Nil matches no cell, not even one
    // whose text equals what nil converts to.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (!v.IsNil() && m_cells[i]->StringValue() == s)
            return Select({i}, long(i));
    DeselectAllCells();
}

void Matrix::SelectAll()
{
    if (m_mode != MatrixMode::List)
        return;
    std::set<std::size_t> all;
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        all.insert(i);
    // The last cell counts as the one chosen last, so SelectedCell and the bound values refer to
    // it.
    Select(std::move(all), m_cells.empty() ? -1 : long(m_cells.size() - 1));
}

void Matrix::DeselectAllCells() { Select({}, -1); }

void Matrix::Chosen()
{
    // The bindings are updated before the action goes out, so that its handler finds the new
    // values in the bound objects.
    PushBindingValue(*this, "selectedIndex", Value(static_cast<long long>(m_selected)));
    PushBindingValue(*this, "selectedTag", Value(static_cast<long long>(SelectedTag())));
    PushBindingValue(*this, "selectedValue", SelectedValue());
    // The pressed cell goes first because in track mode a click does not select, and the selected
    // cell may be another one. A cell's own action takes the place of the matrix's, with the
    // matrix as sender.
    auto cell = m_pressed >= 0 ? m_cells[std::size_t(m_pressed)] : SelectedCell();
    if (cell && cell->Action())
        Application::Shared()->SendAction(cell->Action(), cell->Target(), shared_from_this());
    else
        SendAction();
}

// The common end of mouse clicks, radio arrow keys and PerformClick. A disabled matrix or cell, or
// an index out of range, gives false and changes nothing.
bool Matrix::PerformClickOnCell(std::size_t index)
{
    if (!IsEnabled() || index >= m_cells.size() || !m_cells[index]->IsEnabled())
        return false;
    auto& cell = *m_cells[index];
    switch (m_mode) {
    case MatrixMode::Radio: Select({index}, long(index)); break;
    case MatrixMode::Highlight:
        // The cell's state can change here and last, since Select sets states only in radio mode.
        cell.PerformClickState();
        Select({index}, long(index));
        break;
    case MatrixMode::List: Select({index}, long(index)); break;
    case MatrixMode::Track:
        cell.PerformClickState();
        m_keyCell = long(index);
        SetNeedsDisplay();
        break;
    }
    const long pressed = m_pressed;
    // Chosen finds the clicked cell through m_pressed, which a click from the keyboard or from
    // code has not set. The earlier value is put back afterwards.
    m_pressed = long(index);
    Chosen();
    m_pressed = pressed;
    return true;
}

bool Matrix::PerformClick() { return m_keyCell >= 0 && PerformClickOnCell(std::size_t(m_keyCell)); }

void Matrix::TrackBegan(Point local)
{
    const long i = IndexAt(local);
    if (i < 0 || !m_cells[std::size_t(i)]->IsEnabled()) {
        // Marks the press as a miss, so that TrackEnded does nothing on release.
        m_pressed = -1;
        return;
    }
    m_pressed = i;
    m_pressedInside = true;
    if (m_mode == MatrixMode::List) {
        const Event* event = Application::Shared()->CurrentEvent();
        const bool extend = event && (event->modifierFlags & kShiftKeyMask);
        // A plain press starts a new range; with Shift the old anchor stays and the range
        // stretches from it to the pressed cell.
        if (!extend || m_listAnchor < 0)
            m_listAnchor = i;
        TrackMoved(local);
    }
    SetNeedsDisplay();
}

void Matrix::TrackMoved(Point local)
{
    const long i = IndexAt(local);
    if (m_mode == MatrixMode::List) {
        // Over a gap or outside the grid the last range simply stays.
        if (i < 0 || m_listAnchor < 0)
            return;
        // The rectangle of cells between the anchor and the mouse.
        const std::size_t r0 = std::size_t(m_listAnchor) / m_columns, c0 = std::size_t(m_listAnchor) % m_columns;
        const std::size_t r1 = std::size_t(i) / m_columns, c1 = std::size_t(i) % m_columns;
        std::set<std::size_t> sel;
        // With 4 columns, an anchor at 1 and the mouse at 10 give rows 0 to 2 and columns 1 to 2,
        // so cells 1, 2, 5, 6, 9 and 10. Disabled cells are left out.
        for (std::size_t r = std::min(r0, r1); r <= std::max(r0, r1); ++r)
            for (std::size_t c = std::min(c0, c1); c <= std::max(c0, c1); ++c)
                if (m_cells[r * m_columns + c]->IsEnabled())
                    sel.insert(r * m_columns + c);
        Select(std::move(sel), i);
        return;
    }
    // Radio, highlight and track cells light only while the mouse stays on them.
    if (m_pressed >= 0 && m_pressedInside != (i == m_pressed)) {
        // Redrawing only when the mouse crosses the cell's edge avoids a repaint for each small
        // move.
        m_pressedInside = i == m_pressed;
        SetNeedsDisplay();
    }
}

void Matrix::TrackEnded(Point local, bool)
{
    const long pressed = m_pressed, at = IndexAt(local);
    if (pressed < 0)
        return;
    if (m_mode == MatrixMode::List) {
        // The drag has already made the selection, so release just reports it, once. m_pressed is
        // cleared afterwards because Chosen still reads it.
        Chosen();
        m_pressed = -1;
        return;
    }
    m_pressed = -1;
    // Releasing anywhere but on the pressed cell cancels the click.
    if (at == pressed)
        PerformClickOnCell(std::size_t(pressed));
    SetNeedsDisplay();
}

// Moves the key cell in steps of one row or column. With 3 columns, Down from cell 1 goes to 4, or
// to 7 if 4 is disabled. Running off the edge returns before anything is stored, so the key cell
// and selection stay put.
void Matrix::MoveKey(long dRow, long dColumn, bool extend)
{
    if (m_cells.empty())
        return;
    long from = m_keyCell >= 0 ? m_keyCell : (m_selected >= 0 ? m_selected : -1);
    const long rows = long(m_rows), columns = long(m_columns);
    long r = from < 0 ? 0 : from / columns, c = from < 0 ? 0 : from % columns;
    // Skip disabled cells; stop at the edges.
    for (;;) {
        // With no starting cell, the first pass tries cell 0 without stepping; if that one is
        // disabled, later passes step on from it.
        if (from >= 0) {
            r += dRow;
            c += dColumn;
        }
        if (r < 0 || c < 0 || r >= rows || c >= columns)
            return;
        from = r * columns + c;
        if (m_cells[std::size_t(from)]->IsEnabled())
            break;
    }
    m_keyCell = from;
    switch (m_mode) {
    case MatrixMode::Radio: PerformClickOnCell(std::size_t(from)); break;
    case MatrixMode::List: {
        // Shift adds the cell reached to the selection, whereas a Shift drag selects a rectangle.
        std::set<std::size_t> sel = extend ? m_selection : std::set<std::size_t>{};
        sel.insert(std::size_t(from));
        Select(std::move(sel), from);
        m_listAnchor = extend && m_listAnchor >= 0 ? m_listAnchor : from;
        Chosen();
        break;
    }
    case MatrixMode::Highlight:
    // In these modes the arrows only move the focus; it takes PerformClick to act on the cell.
    case MatrixMode::Track: SetNeedsDisplay(); break;
    }
}

void Matrix::KeyDown(const Event& e)
{
    const bool shift = e.modifierFlags & kShiftKeyMask;
    switch (e.keyCode) {
    case KeyCode::kUpArrow: return MoveKey(-1, 0, shift);
    case KeyCode::kDownArrow: return MoveKey(1, 0, shift);
    case KeyCode::kLeftArrow: return MoveKey(0, -1, shift);
    case KeyCode::kRightArrow: return MoveKey(0, 1, shift);
    default: return Control::KeyDown(e);
    }
}

void Matrix::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    const bool focused = HasKeyFocus();
    for (std::size_t r = 0; r < m_rows; ++r)
        for (std::size_t c = 0; c < m_columns; ++c) {
            const Rect f = CellFrameAtRowColumn(r, c);
            if (Foundation::IsEmpty(Foundation::Intersection(f, dirty)))
                continue;
            const std::size_t i = r * m_columns + c;
            const auto& cell = *m_cells[i];
            // The pressed look needs the mouse still to be on the cell during tracking. List mode
            // shows the selection flag passed below in its place.
            Theme::State s{m_pressed == long(i) && m_pressedInside && IsTracking() && m_mode != MatrixMode::List,
                           !IsEnabled() || !cell.IsEnabled(), focused && m_keyCell == long(i)};
            cell.Draw(ctx, f, s, m_mode == MatrixMode::List && m_selection.count(i));
        }
}

} // namespace QorPlatform::AppKit
