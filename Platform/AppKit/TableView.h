#pragma once
// Tables of rows and columns: columns with identifiers, widths, limits and resizing
// styles; rows of fixed height or heights from the delegate; values from a data source or
// from the "content" binding with each column's key path; selection by click, Shift,
// Command and arrows under the delegate's vetoes. Cell-based tables draw each cell's text
// or image; view-based ones show a view per cell inside a row view per row, made by
// identifier and reused as rows scroll away. Only rows that show are asked for, drawn or
// given views, so the row count may be in the millions.
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorPlatform::AppKit {

using Foundation::IndexSet;
using Foundation::Range;
using Foundation::ValueArray;

class ImageView;
class TableView;
class TextField;

// Lengths from callers (row heights, column widths) are kept inside these.
constexpr double kMinTableLength = 1, kMaxTableLength = 100'000;
// A length clamped into the limits above, with a log line naming `what` when it was not.
double ClampTableLength(double length, const char* what);

// An image as an object value of a cell.
class ImageValue : public Object {
    QOR_OBJECT(ImageValue, Object)
public:
    ImageValue() = default;
    explicit ImageValue(std::shared_ptr<Graphics::Image> image) : m_image(std::move(image)) {}
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }

private:
    std::shared_ptr<Graphics::Image> m_image;
};

// A cell of a view-based table: the value the table gives it, and the text field and
// image view that show it (outlets its layout fills; a layout binds them to
// "objectValue").
class TableCellView : public View {
    QOR_OBJECT(TableCellView, View)
public:
    static void Describe(ClassBuilder<TableCellView>& c);
    using View::View;
    bool IsFlipped() const override { return true; }
    const Value& ObjectValue() const { return m_objectValue; }
    void SetObjectValue(Value v) { Foundation::SetObserved(*this, "objectValue", m_objectValue, std::move(v)); }
    const std::shared_ptr<TextField>& GetTextField() const { return m_textField; }
    void SetTextField(std::shared_ptr<TextField> f) { m_textField = std::move(f); }
    const std::shared_ptr<ImageView>& GetImageView() const { return m_imageView; }
    void SetImageView(std::shared_ptr<ImageView> v) { m_imageView = std::move(v); }

private:
    Value m_objectValue;
    std::shared_ptr<TextField> m_textField;
    std::shared_ptr<ImageView> m_imageView;
};

// The view under a row's cell views in a view-based table; draws the row's selection.
class TableRowView : public View {
    QOR_OBJECT(TableRowView, View)
public:
    using View::View;
    bool IsFlipped() const override { return true; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on);
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

private:
    bool m_selected = false;
};

enum ColumnResizingMask : unsigned { kColumnNoResizing = 0, kColumnAutoresizingMask = 1, kColumnUserResizingMask = 2 };

class TableColumn : public Object {
    QOR_OBJECT(TableColumn, Object)
public:
    static void Describe(ClassBuilder<TableColumn>& c);
    // A check box cell shows its value's truth; a click on it in an editable column sets
    // the other value through the data source or binding, then the table sends its action.
    enum class CellKind { Text, Image, CheckBox };
    explicit TableColumn(std::string identifier = {}) : m_identifier(std::move(identifier)) {}

    const std::string& Identifier() const { return m_identifier; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string t) { m_title = std::move(t); }
    double Width() const { return m_width; }
    // Clamped into the column's limits.
    void SetWidth(double w);
    double MinWidth() const { return m_min; }
    void SetMinWidth(double w);
    double MaxWidth() const { return m_max; }
    void SetMaxWidth(double w);
    unsigned ResizingMask() const { return m_resizing; }
    void SetResizingMask(unsigned m) { m_resizing = m; }
    CellKind GetCellKind() const { return m_cellKind; }
    void SetCellKind(CellKind k) { m_cellKind = k; }
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool on) { m_editable = on; }
    // With the table's "content" binding: the key path read from each row's object.
    const std::string& ValueKeyPath() const { return m_valueKeyPath; }
    void SetValueKeyPath(std::string k) { m_valueKeyPath = std::move(k); }
    std::shared_ptr<TableView> GetTableView() const { return m_table.lock(); }

private:
    friend class TableView;
    void Changed();
    std::string m_identifier, m_title, m_valueKeyPath;
    double m_width = 100, m_min = 10, m_max = kMaxTableLength;
    unsigned m_resizing = kColumnAutoresizingMask | kColumnUserResizingMask;
    CellKind m_cellKind = CellKind::Text;
    bool m_editable = true;
    std::weak_ptr<TableView> m_table;
};

enum class TableDropOperation { On, Above };

class TableViewDataSource {
public:
    // Dragging rows out: what goes on the pasteboard item; false starts no drag.
    virtual bool WriteRowsWithIndexes(TableView&, const IndexSet& /*rows*/, PasteboardItem& /*item*/) { return false; }
    // A drag over the table; the row (0 ... count) and the kind may be changed. Rows
    // changed out of range refuse.
    virtual unsigned ValidateDrop(TableView&, DraggingInfo&, uint64_t& /*row*/, TableDropOperation& /*op*/)
    {
        return kDragOperationNone;
    }
    virtual bool AcceptDrop(TableView&, DraggingInfo&, uint64_t /*row*/, TableDropOperation) { return false; }
    virtual ~TableViewDataSource() = default;
    virtual uint64_t NumberOfRows(TableView& table) = 0;
    virtual Value ObjectValueFor(TableView& table, TableColumn& column, uint64_t row) = 0;
    // An edit of a cell.
    virtual void SetObjectValueFor(TableView&, const Value&, TableColumn&, uint64_t) {}
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // View-based: the view of a cell, asked when its row comes into sight. By default the
    // column's prototype, a view made with the column's identifier (none when nothing is
    // registered under it); null leaves the cell empty. A view already showing in another
    // cell is not shown twice.
    virtual std::shared_ptr<View> ViewForTableColumn(TableView& table, TableColumn& column, uint64_t row);
    // View-based: the row's view; null for the table's own.
    virtual std::shared_ptr<TableRowView> RowViewForRow(TableView&, uint64_t /*row*/) { return nullptr; }
    // After the row view and its cell views were added.
    virtual void DidAddRowView(TableView&, TableRowView&, uint64_t /*row*/) {}
    // Asked only when HasVariableRowHeights() of the table is on.
    virtual double HeightOfRow(TableView& table, uint64_t row);
    virtual bool ShouldSelectRow(TableView&, uint64_t) { return true; }
    virtual IndexSet SelectionIndexesForProposedSelection(TableView&, const IndexSet& proposed) { return proposed; }
    // `selection` is the table's own: a reload inside the notice keeps it inside the rows.
    virtual void SelectionDidChange(TableView&, const IndexSet& /*selection*/) {}
    // Last say over what a cell shows (its text or image value).
    virtual void PreparedCellAtColumn(TableView&, TableColumn&, uint64_t /*row*/, Value& /*value*/) {}
};

enum class ColumnAutoresizingStyle { None, Uniform, Sequential, ReverseSequential, LastColumnOnly, FirstColumnOnly };
enum class SelectionHighlightStyle { None, Regular };

class TableView : public Control, public DraggingSource, public DraggingDestination {
    QOR_OBJECT(TableView, Control)
public:
    static void Describe(ClassBuilder<TableView>& c);
    static constexpr double kDefaultRowHeight = 17;
    static constexpr double kHeaderHeight = 23;
    explicit TableView(Rect frame = {});
    ~TableView() override;
    bool IsFlipped() const override { return true; }

    void AddTableColumn(const std::shared_ptr<TableColumn>& column);
    void RemoveTableColumn(const std::shared_ptr<TableColumn>& column);
    const std::vector<std::shared_ptr<TableColumn>>& TableColumns() const { return m_columns; }
    // -1 when none.
    int64_t ColumnWithIdentifier(const std::string& identifier) const;
    ColumnAutoresizingStyle GetColumnAutoresizingStyle() const { return m_resizingStyle; }
    void SetColumnAutoresizingStyle(ColumnAutoresizingStyle s) { m_resizingStyle = s; }
    // The widths changed by the style so the columns fill `width`, within their limits.
    void SizeColumnsToWidth(double width);
    void ResizeWithOldSuperviewSize(Size old) override;

    void SetDataSource(const std::shared_ptr<TableViewDataSource>& ds) { m_dataSource = ds; }
    void SetDelegate(const std::shared_ptr<TableViewDelegate>& d) { m_delegate = d; }
    std::shared_ptr<TableViewDelegate> Delegate() const { return m_delegate.lock(); }

    // View-based tables show views (see TableViewDelegate); cell-based ones draw cells.
    bool IsViewBased() const { return m_viewBased; }
    void SetViewBased(bool on);
    // Views made with `identifier` come from this layout; a column's identifier gives the
    // column its prototype.
    void RegisterLayoutForIdentifier(const std::string& layoutName, const std::string& identifier);
    // A view that went out of sight under this identifier, else one built from the layout
    // registered for it with `owner` (the table when null); null when nothing is
    // registered. ObjectError for a layout that makes no view.
    std::shared_ptr<View> MakeViewWithIdentifier(const std::string& identifier, const std::shared_ptr<Object>& owner);
    // The views of rows that show; null for others.
    std::shared_ptr<View> ViewAtColumn(uint64_t column, uint64_t row) const;
    std::shared_ptr<TableRowView> RowViewAtRow(uint64_t row) const;
    std::size_t RowViewCount() const { return m_rowViews.size(); }
    // The row or column of a view inside a row view that shows; -1 for others.
    int64_t RowForView(const View& view) const;
    int64_t ColumnForView(const View& view) const;
    // Clicks inside rows go to the views there that take first responder (buttons,
    // editable fields); the table takes the others.
    std::shared_ptr<View> HitTest(Point inSuperview) override;
    void ViewDidMoveToSuperview() override;
    void ViewDidMoveToWindow() override;

    // The count asked last: nothing past it is ever asked for.
    uint64_t NumberOfRows() const { return m_rowCount; }
    void ReloadData();
    void ReloadDataForRowIndexes(const IndexSet& rows);
    void InsertRowsAtIndexes(const IndexSet& rows);
    void RemoveRowsAtIndexes(const IndexSet& rows);
    // The value a cell shows: out of range or unanswered rows are nil.
    Value ObjectValueAt(uint64_t column, uint64_t row);

    double RowHeight() const { return m_rowHeight; }
    void SetRowHeight(double h);
    bool HasVariableRowHeights() const { return m_variableHeights; }
    void SetHasVariableRowHeights(bool on);
    void NoteHeightOfRowsWithIndexesChanged(const IndexSet& rows);
    Size IntercellSpacing() const { return m_spacing; }
    void SetIntercellSpacing(Size s);

    Rect RectOfRow(uint64_t row) const;
    Rect RectOfColumn(uint64_t column) const;
    Rect FrameOfCellAtColumnRow(uint64_t column, uint64_t row) const;
    // -1 outside.
    int64_t RowAtPoint(Point p) const;
    int64_t ColumnAtPoint(Point p) const;
    Range RowsInRect(Rect r) const;
    void ScrollRowToVisible(uint64_t row);

    bool AllowsMultipleSelection() const { return m_allowsMultiple; }
    void SetAllowsMultipleSelection(bool on) { m_allowsMultiple = on; }
    bool AllowsEmptySelection() const { return m_allowsEmpty; }
    void SetAllowsEmptySelection(bool on) { m_allowsEmpty = on; }
    SelectionHighlightStyle GetSelectionHighlightStyle() const { return m_highlight; }
    void SetSelectionHighlightStyle(SelectionHighlightStyle s);
    const IndexSet& SelectedRowIndexes() const { return m_selection; }
    int64_t SelectedRow() const { return m_selection.Empty() ? -1 : int64_t(m_selection.LastIndex()); }
    // Programmatic: no vetoes, but rows past the count are dropped with a log line.
    void SelectRowIndexes(const IndexSet& rows, bool extend);
    void DeselectAll();
    bool IsRowSelected(uint64_t row) const { return m_selection.Contains(row); }

    int64_t ClickedRow() const { return m_clickedRow; }
    int64_t ClickedColumn() const { return m_clickedColumn; }
    // Sent to the target on a double click on a row that does not begin an edit; not on
    // the empty space below the rows.
    Selector DoubleAction() const { return m_doubleAction; }
    void SetDoubleAction(Selector s) { m_doubleAction = s; }
    // Cell-based: an edit of a text cell in place, in a field over the cell with its text
    // selected. What it holds goes to the cell on Return, Tab or a click elsewhere; Escape
    // leaves the cell as it was. A double click on a text cell of an editable column
    // begins one. A reload ends it: under the content binding the text goes to the row
    // object the edit began on; with a data source, whose rows may have moved, it is
    // dropped with a log line.
    void EditColumn(uint64_t column, uint64_t row);
    // -1 when no cell is edited.
    int64_t EditedColumn() const { return m_editedColumn; }
    int64_t EditedRow() const { return m_editedRow; }
    // An edit of a cell's text: to the data source, or through the content binding to the
    // row object's key path.
    bool SetObjectValueFromUserAt(const Value& value, uint64_t column, uint64_t row);

    // The "content" binding.
    const Value& Content() const { return m_content; }
    void SetContent(Value content);
    std::shared_ptr<IndexSet> SelectionIndexesValue() const { return std::make_shared<IndexSet>(m_selection); }
    void SetSelectionIndexesValue(const std::shared_ptr<IndexSet>& s);

    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;
    // A drop at `p`: on a row in its middle half, else above the nearest edge's row.
    std::pair<uint64_t, TableDropOperation> DropTargetAt(Point p) const;
    unsigned SourceOperationMaskForDraggingContext(DraggingSession&, DraggingContext context) override;
    unsigned DraggingEntered(DraggingInfo& info) override { return DraggingUpdated(info); }
    unsigned DraggingUpdated(DraggingInfo& info) override;
    void DraggingExited(DraggingInfo&) override { m_drop.reset(); }
    bool PerformDragOperation(DraggingInfo& info) override;

    void MouseDown(const Event& e) override;
    // Past a few points from the press on a selected row, the rows are dragged.
    void MouseDragged(const Event& e) override;
    void MouseUp(const Event&) override {}
    void KeyDown(const Event& e) override;
    bool AcceptsFirstResponder() const override { return true; }

protected:
    // Where a cell's text or image goes (outlines indent their first column).
    virtual Rect CellContentFrame(uint64_t column, uint64_t row) const { return FrameOfCellAtColumnRow(column, row); }
    // The box of a check box cell, centred in it.
    Rect CheckBoxFrame(uint64_t column, uint64_t row) const;

private:
    friend class TableColumn;
    void Tile();
    double RowTop(uint64_t row) const;
    double TotalHeight() const;
    void RebuildHeights();
    // A user's choice: through ShouldSelectRow and the proposed-selection delegate.
    void SelectFromUser(IndexSet proposed, uint64_t anchor);
    void ApplySelection(IndexSet rows, bool notify);
    // View-based: the rows in sight get views, those out of sight (and `reload`, or all
    // of them) give theirs back for reuse.
    void TileViews(const IndexSet* reload = nullptr, bool reloadAll = false);
    void TileViewsOnce(const IndexSet* reload, bool reloadAll);
    struct RowViews {
        std::shared_ptr<TableRowView> row;
        std::vector<std::shared_ptr<View>> cells; // by column; null for empty cells
        bool tableMade = false;
    };
    void Recycle(RowViews& views);
    // Views made from the table's layouts are often bound to each other (a field to its
    // cell's "objectValue"), and a binding holds what it observes: those the table lets
    // go of are unbound.
    void LetGo(const std::shared_ptr<View>& view) const;
    // The cell edit ends; the value goes to the cell when `commit`.
    void CellEditEnded(bool commit, const Value& value);
    void EndCellEditForReload();
    // An edit committed while the content binding sets the table does not come back
    // through that binding (it drops what a view changes in its model while it sets the
    // view): the bound content is read again once the run loop has finished delivering.
    void ReadBoundContentSoon();
    void UpdateRowViewSelection();

    std::vector<std::shared_ptr<TableColumn>> m_columns;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    Value m_content;
    uint64_t m_rowCount = 0;
    double m_rowHeight = kDefaultRowHeight;
    bool m_variableHeights = false;
    std::vector<double> m_rowTops; // with variable heights: m_rowCount + 1 tops
    Size m_spacing{3, 2};
    ColumnAutoresizingStyle m_resizingStyle = ColumnAutoresizingStyle::LastColumnOnly;
    SelectionHighlightStyle m_highlight = SelectionHighlightStyle::Regular;
    bool m_allowsMultiple = false, m_allowsEmpty = true;
    IndexSet m_selection;
    uint64_t m_anchor = Foundation::kNotFound;
    int64_t m_clickedRow = -1, m_clickedColumn = -1;
    Selector m_doubleAction;
    bool m_delivering = false;
    Point m_pressedAt;
    std::optional<std::pair<uint64_t, TableDropOperation>> m_drop;
    bool m_viewBased = false, m_tilingViews = false, m_tileAgain = false, m_tileAgainAll = false;
    std::map<uint64_t, RowViews> m_rowViews;
    std::map<std::string, std::vector<std::shared_ptr<View>>> m_reusable;
    std::vector<std::shared_ptr<TableRowView>> m_spareRowViews;
    std::map<std::string, std::string> m_layoutForIdentifier;
    Foundation::NotificationCenter::Token m_scrollObserver;
    std::shared_ptr<TextField> m_cellEditor;
    int64_t m_editedColumn = -1, m_editedRow = -1;
    std::shared_ptr<Object> m_editedObject; // under the content binding
};

// Column titles over a table, drawn by the theme; follows the table's columns.
class TableHeaderView : public View {
    QOR_OBJECT(TableHeaderView, View)
public:
    explicit TableHeaderView(const std::shared_ptr<TableView>& table);
    bool IsFlipped() const override { return true; }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

private:
    std::weak_ptr<TableView> m_table;
};

} // namespace QorPlatform::AppKit
