#pragma once
// Matrices: rows and columns of cells of one size with spacing between them, drawn and
// tracked by the matrix. The mode decides what a click does: radio (one cell chosen,
// its state on), highlight (the cell lights while pressed and changes its own state),
// list (cells selected by click, drag and Shift) or track (cells act, no selection).
// A choice sends the cell's action, or the matrix's when the cell has none, and the
// "selectedTag", "selectedIndex" and "selectedValue" bindings follow it. Arrow keys
// move inside the matrix.
#include "Platform/AppKit/Cell.h"

#include <set>

namespace QorPlatform::AppKit {

enum class MatrixMode { Radio, Highlight, List, Track };

class Matrix : public Control {
    QOR_OBJECT(Matrix, Control)
public:
    static void Describe(ClassBuilder<Matrix>& c);
    static constexpr double kMaxCellSide = 10000;
    static constexpr double kMaxSpacing = 1000;
    static constexpr std::size_t kMaxCells = 100000;

    explicit Matrix(Rect frame = {}, MatrixMode mode = MatrixMode::Radio);

    MatrixMode Mode() const { return m_mode; }
    void SetMode(MatrixMode m);

    // New cells are copies of the prototype (a push button cell when none is set).
    void SetPrototype(std::shared_ptr<Cell> cell) { m_prototype = std::move(cell); }
    // Keeps the cells that still fit, fills the rest from the prototype (counts are capped).
    void RenewRows(std::size_t rows, std::size_t columns);
    void AddRow();
    void PutCell(const std::shared_ptr<Cell>& cell, std::size_t row, std::size_t column);
    std::size_t NumberOfRows() const { return m_rows; }
    std::size_t NumberOfColumns() const { return m_columns; }
    const std::vector<std::shared_ptr<Cell>>& Cells() const { return m_cells; }
    std::shared_ptr<Cell> CellAtRowColumn(std::size_t row, std::size_t column) const;
    std::shared_ptr<Cell> CellWithTag(int64_t tag) const;

    // Sides of 0, negative, not a number or huge are clamped with a log line.
    Size CellSize() const { return m_cellSize; }
    void SetCellSize(Size size);
    Size IntercellSpacing() const { return m_spacing; }
    void SetIntercellSpacing(Size spacing);
    // The frame becomes just large enough for the cells.
    void SizeToCells();
    Rect CellFrameAtRowColumn(std::size_t row, std::size_t column) const;
    // False outside every cell (in the spacing, too).
    bool GetRowColumnForPoint(Point local, std::size_t& row, std::size_t& column) const;

    // Row-major index of the selected cell (the last one chosen), -1 for none.
    long SelectedIndex() const { return m_selected; }
    long SelectedRow() const { return m_selected < 0 ? -1 : long(std::size_t(m_selected) / std::max<std::size_t>(1, m_columns)); }
    long SelectedColumn() const { return m_selected < 0 ? -1 : long(std::size_t(m_selected) % std::max<std::size_t>(1, m_columns)); }
    std::shared_ptr<Cell> SelectedCell() const;
    std::vector<std::shared_ptr<Cell>> SelectedCells() const;
    // -1 when nothing is selected.
    int64_t SelectedTag() const;
    Value SelectedValue() const;
    // Selection by code: no action is sent. A row or column of -1 deselects.
    void SelectCellAtRowColumn(long row, long column);
    // A tag no cell has selects nothing and answers false.
    bool SelectCellWithTag(int64_t tag);
    void SelectAll();
    void DeselectAllCells();
    bool IsCellSelected(std::size_t index) const { return m_selection.count(index) != 0; }
    // The bindings' setters; an index out of range or an unknown value deselects.
    void SetSelectedIndex(long index);
    void SetSelectedTag(int64_t tag) { SelectCellWithTag(tag); }
    void SetSelectedValue(const Value& v);

    // The cell the arrow keys are on.
    long KeyCellIndex() const { return m_keyCell; }
    // Acts as a click on the cell: the mode's selection, the cell's state, then the action.
    bool PerformClickOnCell(std::size_t index);
    bool PerformClick() override;

    void KeyDown(const Event& e) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    void TrackBegan(Point local) override;
    void TrackMoved(Point local) override;
    void TrackEnded(Point local, bool inside) override;

private:
    long IndexAt(Point local) const;
    void Select(std::set<std::size_t> selection, long last);
    void Chosen();
    void MoveKey(long dRow, long dColumn, bool extend);
    MatrixMode m_mode;
    // The pressed cell lights only while the mouse is on it.
    bool m_pressedInside = false;
    std::shared_ptr<Cell> m_prototype;
    std::vector<std::shared_ptr<Cell>> m_cells;
    std::size_t m_rows = 0, m_columns = 0;
    Size m_cellSize{100, 18}, m_spacing{1, 1};
    std::set<std::size_t> m_selection;
    long m_selected = -1, m_keyCell = -1, m_pressed = -1, m_listAnchor = -1;
};

} // namespace QorPlatform::AppKit
