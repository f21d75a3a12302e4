/*
 * Lays out, fills, draws and edits a table of rows and columns, taking values from a data source
 * when there is one and from a content array otherwise. Cell-based tables paint their cells in
 * DrawRect and edit through a temporary text field; view-based tables keep views for the rows in
 * sight and recycle the rest through queues. ReloadData reads the row count, then the heights,
 * then places views and frame by those heights. Mouse and keyboard selection passes through
 * SelectFromUser, which consults the delegate, and ends in ApplySelection, which informs
 * observers, binding and delegate. Delegates may call back during these steps, so tiling and
 * selection notices carry re-entry flags.
 */
#include "Platform/AppKit/TableView.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SortDescriptor.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace QorPlatform::AppKit {

using Foundation::kNotFound;

// NaN becomes the minimum, because it compares false with both bounds and std::clamp would not
// catch it. An infinity clamps to the bound on its side. The label in what only serves the log
// line.
double ClampTableLength(double length, const char* what)
{
    if (std::isfinite(length) && length >= kMinTableLength && length <= kMaxTableLength)
        return length;
    const double clamped = std::isnan(length) ? kMinTableLength : std::clamp(length, kMinTableLength, kMaxTableLength);
    Foundation::Log("%s %g is out of range; %g is used\n", what, length, clamped);
    return clamped;
}

// ---- TableCellView, TableRowView ----

void TableCellView::Describe(ClassBuilder<TableCellView>& c)
{
    c.Property("objectValue", &TableCellView::ObjectValue, &TableCellView::SetObjectValue)
        .Outlet("textField", &TableCellView::m_textField)
        .Outlet("imageView", &TableCellView::m_imageView);
}

// The early return spares a redraw when tiling or a selection change sets the state the row
// already has.
void TableRowView::SetSelected(bool on)
{
    if (on == m_selected)
        return;
    m_selected = on;
    SetNeedsDisplay();
}

// The highlight follows the table's key focus, not the row's own, so the selected rows change look
// together. A row view whose superview is not a TableView paints nothing.
void TableRowView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    auto table = std::dynamic_pointer_cast<TableView>(Superview());
    if (m_selected && table && table->GetSelectionHighlightStyle() == SelectionHighlightStyle::Regular)
        Theme::DrawRowSelection(ctx, Bounds(), table->HasKeyFocus());
}

// ---- In-place edits of cells ----

namespace {

// The field over a cell-based table's cell while it is edited.
class TableCellEditor : public TextField {
    QOR_OBJECT(TableCellEditor, TextField)
public:
    using TextField::TextField;
    // Called at most once per edit: ResignFirstResponder takes it out before calling it, and code
    // that tears the field down itself clears it first.
    std::function<void(bool commit, const Value& value)> ended;
    std::weak_ptr<TableView> table;
    // The flag has to be set before EndInTable, because giving up focus calls
    // ResignFirstResponder, which reads the flag to report the edit as not committed.
    void Cancel()
    {
        AbortEditing();
        m_cancelled = true;
        EndInTable();
    }
    // Return, keypad Enter and Tab finish the edit by handing focus back to the table; Tab does
    // not go on to another cell. The characters are compared as well as the key codes, so an event
    // that carries just one of them still works.
    void KeyDown(const Event& e) override
    {
        if (e.keyCode == KeyCode::kEscape || e.characters == "\x1b")
            return Cancel();
        if (e.keyCode == KeyCode::kReturn || e.keyCode == KeyCode::kKeypadEnter || e.keyCode == KeyCode::kTab ||
            e.characters == "\r" || e.characters == "\t")
            return EndInTable();
        TextField::KeyDown(e);
    }
    // The base class may refuse to resign, and then the edit stays open and nothing is reported.
    // The callback is moved to a local and the member cleared before the call, so a second resign
    // set off by the callback finds nothing to run.
    bool ResignFirstResponder() override
    {
        if (!TextField::ResignFirstResponder())
            return false;
        if (auto done = std::move(ended)) {
            ended = nullptr;
            done(!m_cancelled, ObjectValue());
        }
        return true;
    }

private:
    // Ends the edit indirectly: focus goes to the table, and the report to the table comes from
    // ResignFirstResponder. Without a window or a living table nothing happens.
    void EndInTable()
    {
        auto t = table.lock();
        if (auto w = GetWindow(); w && t)
            w->MakeFirstResponder(t);
    }
    bool m_cancelled = false;
};

} // namespace

// ---- TableColumn ----

void TableColumn::Describe(ClassBuilder<TableColumn>& c)
{
    // The identifier is exposed without a setter, as views are looked up and queued by it.
    c.Property("identifier", &TableColumn::Identifier)
        .Property("title", &TableColumn::Title, &TableColumn::SetTitle)
        .Property("width", &TableColumn::Width, &TableColumn::SetWidth);
}

// Clamped twice: first to the limits for any table length, then to the column's own. The second
// clamp needs m_min <= m_max, which the two limit setters keep.
void TableColumn::SetWidth(double w)
{
    m_width = std::clamp(ClampTableLength(w, "column width"), m_min, m_max);
    Changed();
}

// A minimum above the current maximum is cut down to it: with a maximum of 100, asking for 150
// gives 100. Setting the width again then pulls it inside the new limits and tiles the table.
void TableColumn::SetMinWidth(double w)
{
    m_min = std::min(ClampTableLength(w, "column minimum width"), m_max);
    SetWidth(m_width);
}

// The mirror of SetMinWidth: a maximum below the current minimum is raised to it. To move both
// limits upward, set the maximum first, or the new minimum is cut to the old maximum.
void TableColumn::SetMaxWidth(double w)
{
    m_max = std::max(ClampTableLength(w, "column maximum width"), m_min);
    SetWidth(m_width);
}

// A column that was not added to a table, or was removed from it, has no table to lock and just
// keeps its new width.
void TableColumn::Changed()
{
    if (auto table = m_table.lock())
        table->Tile();
}

// The default gives each row the uniform height, so a delegate that does not override this changes
// nothing when variable heights are switched on.
double TableViewDelegate::HeightOfRow(TableView& table, uint64_t) { return table.RowHeight(); }

// The default treats the column's identifier as the view's identifier. The null owner makes the
// table itself the owner of a layout loaded for it.
std::shared_ptr<View> TableViewDelegate::ViewForTableColumn(TableView& table, TableColumn& column, uint64_t)
{
    return table.MakeViewWithIdentifier(column.Identifier(), nullptr);
}

// ---- TableView ----

void TableView::Describe(ClassBuilder<TableView>& c)
{
    c.Property("content", &TableView::Content, &TableView::SetContent)
        .Property("selectionIndexes", &TableView::SelectionIndexesValue, &TableView::SetSelectionIndexesValue)
        .Binding("content")
        .Binding("selectionIndexes");
}

TableView::TableView(Rect frame) : Control(frame) {}

// Cells on show and views waiting in the reuse queues are both unbound here, since a queued view
// keeps its bindings for its next use.
TableView::~TableView()
{
    for (const auto& [row, views] : m_rowViews)
        for (const auto& cell : views.cells)
            LetGo(cell);
    for (const auto& [identifier, queue] : m_reusable)
        for (const auto& view : queue)
            LetGo(view);
}

// Unbinds a view and its whole subtree, but only if the view's identifier has a registered layout.
// Views that a delegate made under other identifiers keep their bindings.
void TableView::LetGo(const std::shared_ptr<View>& view) const
{
    if (!view || !m_layoutForIdentifier.count(view->Identifier()))
        return;
    // An explicit stack walks the tree. Subviews are unbound whatever identifier they carry; the
    // check above applies to the root alone.
    std::vector<std::shared_ptr<View>> pending{view};
    while (!pending.empty()) {
        auto v = std::move(pending.back());
        pending.pop_back();
        for (const std::string& binding : ExposedBindings(*v))
            Unbind(v, binding);
        pending.insert(pending.end(), v->Subviews().begin(), v->Subviews().end());
    }
}

// Uses shared_from_this, so the table must already be held by a shared_ptr; columns cannot be
// added from a constructor.
void TableView::AddTableColumn(const std::shared_ptr<TableColumn>& column)
{
    if (!column)
        return;
    column->m_table = std::static_pointer_cast<TableView>(shared_from_this());
    m_columns.push_back(column);
    // Each row's cells are stored by column index, so rows made before the column list changed no
    // longer match it and are made anew.
    TileViews(nullptr, true);
    Tile();
}

// The back pointer is cleared so that later width changes of the removed column no longer tile
// this table.
void TableView::RemoveTableColumn(const std::shared_ptr<TableColumn>& column)
{
    auto it = std::find(m_columns.begin(), m_columns.end(), column);
    if (it == m_columns.end())
        return;
    (*it)->m_table.reset();
    m_columns.erase(it);
    TileViews(nullptr, true);
    Tile();
}

// Identifiers are not checked for being unique: the first column that matches wins, and -1 means
// none did.
int64_t TableView::ColumnWithIdentifier(const std::string& identifier) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->Identifier() == identifier)
            return int64_t(i);
    return -1;
}

// Spreads the difference between the wanted width and the present one over the columns that allow
// autoresizing. Fixed columns still count in the total: columns of 100, 100 and 100 with a spacing
// of 2 total 306, so a width of 336 leaves 30 to hand out.
void TableView::SizeColumnsToWidth(double width)
{
    std::vector<TableColumn*> order;
    for (const auto& c : m_columns)
        if (c->ResizingMask() & kColumnAutoresizingMask)
            order.push_back(c.get());
    if (order.empty() || !std::isfinite(width))
        return;
    double total = 0;
    for (const auto& c : m_columns)
        total += c->Width() + m_spacing.width;
    double delta = width - total;
    // Returns what the column really moved, which is less than asked when it meets a limit and is
    // negative when shrinking. It writes m_width directly, so the table is tiled once at the end
    // and not for each column.
    const auto grow = [&](TableColumn* c, double by) {
        const double before = c->m_width;
        c->m_width = std::clamp(before + by, c->m_min, c->m_max);
        return c->m_width - before;
    };
    // The order decides which column takes the difference first. Sequential starts at the last
    // resizable column and works back; ReverseSequential starts at the first.
    switch (m_resizingStyle) {
    case ColumnAutoresizingStyle::None: return;
    case ColumnAutoresizingStyle::LastColumnOnly: order = {order.back()}; break;
    case ColumnAutoresizingStyle::FirstColumnOnly: order = {order.front()}; break;
    case ColumnAutoresizingStyle::Sequential: std::reverse(order.begin(), order.end()); break;
    case ColumnAutoresizingStyle::ReverseSequential: break;
    case ColumnAutoresizingStyle::Uniform: {
        // Equal shares; a column at its limit leaves its remainder to the others.
        std::vector<TableColumn*> open = order;
        // With 30 to share among three columns, one of which can grow by 4, the first pass moves
        // 4, 10 and 10; the 6 left over go as 3 and 3 to the other two. A pass either uses up the
        // difference or drops a column, so the loop ends.
        while (std::fabs(delta) > 1e-9 && !open.empty()) {
            const double share = delta / double(open.size());
            std::vector<TableColumn*> still;
            for (TableColumn* c : open) {
                const double moved = grow(c, share);
                delta -= moved;
                if (std::fabs(moved - share) < 1e-9)
                    still.push_back(c);
            }
            open = std::move(still);
        }
        Tile();
        return;
    }
    }
    // The first column takes as much as its limits allow and passes the rest on. With a single
    // column in the order, what it cannot take stays undistributed.
    for (TableColumn* c : order) {
        if (std::fabs(delta) <= 1e-9)
            break;
        delta -= grow(c, delta);
    }
    Tile();
}

// Fits the columns to the superview's bounds rather than to the table's own frame, because Tile
// makes that frame as wide as the columns when they need more room.
void TableView::ResizeWithOldSuperviewSize(Size old)
{
    Control::ResizeWithOldSuperviewSize(old);
    if (auto clip = Superview())
        SizeColumnsToWidth(clip->Bounds().size.width);
}

// Opens the editor over one text cell of a cell-based table that is in a window. Requests for
// view-based tables, other cell kinds, columns that are not editable or places out of range are
// ignored.
void TableView::EditColumn(uint64_t column, uint64_t row)
{
    auto w = GetWindow();
    if (m_viewBased || !w || column >= m_columns.size() || row >= m_rowCount || !m_columns[column]->IsEditable() ||
        m_columns[column]->GetCellKind() != TableColumn::CellKind::Text)
        return;
    // An edit already open must finish first. If its field refuses to give up focus, the new edit
    // is not begun and the old one stays.
    if (m_cellEditor && !w->MakeFirstResponder(std::static_pointer_cast<Responder>(shared_from_this())))
        return;
    ScrollRowToVisible(row);
    auto editor = Make<TableCellEditor>(CellContentFrame(column, row));
    editor->SetBezeled(false);
    editor->SetObjectValue(ObjectValueAt(column, row));
    // Without a data source the row's object is remembered, so the value reaches the same object
    // even if the content is reordered meanwhile. With a data source the row number is the only
    // link.
    m_editedObject.reset();
    if (!m_dataSource.lock())
        if (const ValueArray* rows = m_content.Array(); rows && row < rows->size())
            m_editedObject = (*rows)[row].AsObject();
    auto self = std::static_pointer_cast<TableView>(shared_from_this());
    editor->table = self;
    // The table holds the editor and the editor holds this closure, so a strong pointer here would
    // keep both alive in a cycle.
    editor->ended = [weak = std::weak_ptr<TableView>(self)](bool commit, const Value& value) {
        if (auto t = weak.lock())
            t->CellEditEnded(commit, value);
    };
    m_cellEditor = editor;
    m_editedColumn = int64_t(column);
    m_editedRow = int64_t(row);
    AddSubview(editor);
    // If the window refuses the focus change, the callback is cleared before the cleanup, so the
    // edit is not ended a second time.
    if (!w->MakeFirstResponder(editor)) {
        editor->ended = nullptr;
        CellEditEnded(false, {});
    }
}

// The edit's state is moved to locals and reset before anything else happens, so whatever the
// removal of the field or the write sets off finds no edit in progress. The local editor also
// keeps the field alive until this returns.
void TableView::CellEditEnded(bool commit, const Value& value)
{
    auto editor = std::move(m_cellEditor);
    auto object = std::move(m_editedObject);
    const int64_t column = m_editedColumn, row = m_editedRow;
    m_editedColumn = m_editedRow = -1;
    if (editor)
        editor->RemoveFromSuperview();
    if (row >= 0)
        SetNeedsDisplayInRect(RectOfRow(uint64_t(row)));
    if (!commit || column < 0 || uint64_t(column) >= m_columns.size())
        return;
    // A remembered object is written directly and the whole table redrawn, as its row may have
    // moved. Otherwise the value goes by row number, with the range and editable checks of
    // SetObjectValueFromUserAt.
    if (object) {
        if (!m_columns[std::size_t(column)]->ValueKeyPath().empty())
            object->SetValueForKeyPath(value, m_columns[std::size_t(column)]->ValueKeyPath());
        SetNeedsDisplay();
    } else {
        SetObjectValueFromUserAt(value, uint64_t(column), uint64_t(row));
    }
}

// Reads the bound content again on a later turn of the main queue, because the callers are in the
// middle of a reload or a tiling pass. The value goes through the binding's transformer before it
// is compared, and the table reloads only if it differs from the content held.
void TableView::ReadBoundContentSoon()
{
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    Foundation::DispatchAsyncMain([weak] {
        auto table = weak.lock();
        auto info = table ? InfoForBinding(table, "content") : std::nullopt;
        if (!info || !info->observedObject)
            return;
        Value now = info->observedObject->ValueForKeyPath(info->keyPath);
        auto transformer = info->options.transformer;
        if (!transformer && !info->options.transformerName.empty())
            transformer = Foundation::ValueTransformer::ForName(info->options.transformerName);
        if (transformer)
            now = transformer->Transform(now);
        if (!(now == table->m_content))
            table->SetContent(std::move(now));
    });
}

// Decides what becomes of an open cell edit when its row is reloaded, and leaves no editor behind
// in either case.
void TableView::EndCellEditForReload()
{
    auto editor = std::dynamic_pointer_cast<TableCellEditor>(m_cellEditor);
    auto w = GetWindow();
    if (!editor)
        return;
    // With no remembered object the row number may mean another row after the reload, so the edit
    // is dropped rather than written to the wrong place. With one, the edit is committed through
    // the normal change of focus.
    if (!m_editedObject) {
        Foundation::Log("table: a reload dropped the edit of row %lld\n", static_cast<long long>(m_editedRow));
        editor->Cancel();
    } else if (w) {
        w->MakeFirstResponder(std::static_pointer_cast<Responder>(shared_from_this()));
        ReadBoundContentSoon();
    }
    // A field that would not end (a refusing formatter) is taken away all the same.
    if (m_cellEditor) {
        // The callback goes first, so that aborting the field cannot report an end as well as the
        // explicit call below.
        editor->ended = nullptr;
        if (w && w->FirstResponder() == editor)
            editor->AbortEditing();
        CellEditEnded(false, {});
    }
}

// An open edit is ended first, while the old count and rows still apply to it. The heights need
// the new count, and the row views are placed by those heights.
void TableView::ReloadData()
{
    EndCellEditForReload();
    uint64_t count = 0;
    // A data source takes precedence over the content; a table with neither, or with content that
    // is not an array, has no rows.
    if (auto ds = m_dataSource.lock())
        count = ds->NumberOfRows(*this);
    else if (const ValueArray* rows = m_content.Array())
        count = rows->size();
    m_rowCount = count;
    if (!m_selection.Empty() && m_selection.LastIndex() >= m_rowCount) {
        m_selection.ClipToCount(m_rowCount);
        ApplySelection(m_selection, true);
    }
    RebuildHeights();
    TileViews(nullptr, true);
    Tile();
    SetNeedsDisplay();
}

// Makes the views of the given rows anew and redraws them, but reads neither the row count nor the
// heights again. Use ReloadData when rows were added or removed.
void TableView::ReloadDataForRowIndexes(const IndexSet& rows)
{
    // The edit is ended only if its own row is among those reloaded; edits in other rows go on.
    if (m_editedRow >= 0 && rows.Contains(uint64_t(m_editedRow)))
        EndCellEditForReload();
    TileViews(&rows);
    rows.EnumerateIndexes([&](uint64_t r) {
        if (r >= m_rowCount)
            return false;
        SetNeedsDisplayInRect(RectOfRow(r));
        return true;
    });
}

// The indexes are positions after the insertion. With row 2 selected and rows 1 and 3 inserted,
// the first shift moves the selection to 3 and the second to 4. The data must already hold the new
// rows, as ReloadData counts them.
void TableView::InsertRowsAtIndexes(const IndexSet& rows)
{
    for (const Foundation::Range& r : rows.Ranges())
        m_selection.ShiftIndexesStartingAtIndex(r.location, int64_t(r.length));
    ReloadData();
}

void TableView::RemoveRowsAtIndexes(const IndexSet& rows)
{
    const bool touched = m_selection.Intersects({0, kNotFound});
    const auto& ranges = rows.Ranges();
    // Goes from the last range to the first, so that the earlier ranges are still in the old
    // numbering. Removing rows 1 and 3 with row 5 selected shifts it to 4 and then to 3.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        m_selection.ShiftIndexesStartingAtIndex(it->location + it->length, -int64_t(it->length));
    ReloadData();
    if (touched)
        ApplySelection(m_selection, true);
}

// Drawing, cell views, the editor and check boxes read their values through here, so the
// delegate's PreparedCellAtColumn is called for each such read, not once per cell. Out-of-range
// places give an empty value without asking anyone.
Value TableView::ObjectValueAt(uint64_t column, uint64_t row)
{
    if (column >= m_columns.size() || row >= m_rowCount)
        return {};
    TableColumn& col = *m_columns[column];
    Value v;
    if (auto ds = m_dataSource.lock()) {
        v = ds->ObjectValueFor(*this, col, row);
    } else if (const ValueArray* rows = m_content.Array()) {
        // The content may have shrunk since the count was taken.
        if (row < rows->size())
            v = col.ValueKeyPath().empty() ? (*rows)[row] : Foundation::ValueAtKeyPath((*rows)[row], col.ValueKeyPath());
    }
    if (auto d = m_delegate.lock())
        d->PreparedCellAtColumn(*this, col, row, v);
    return v;
}

// True means the value was handed on, not that a data source accepted it. Without a data source, a
// column with an empty key path can show its row's value but cannot be written, and a row that is
// not an object is refused too.
bool TableView::SetObjectValueFromUserAt(const Value& value, uint64_t column, uint64_t row)
{
    if (column >= m_columns.size() || row >= m_rowCount || !m_columns[column]->IsEditable())
        return false;
    TableColumn& col = *m_columns[column];
    if (auto ds = m_dataSource.lock()) {
        ds->SetObjectValueFor(*this, value, col, row);
    } else if (const ValueArray* rows = m_content.Array(); rows && row < rows->size() && !col.ValueKeyPath().empty()) {
        auto object = (*rows)[row].AsObject();
        if (!object)
            return false;
        object->SetValueForKeyPath(value, col.ValueKeyPath());
    } else {
        return false;
    }
    SetNeedsDisplayInRect(RectOfRow(row));
    return true;
}

void TableView::SetRowHeight(double h)
{
    m_rowHeight = ClampTableLength(h, "row height");
    RebuildHeights();
    Tile();
}

void TableView::SetHasVariableRowHeights(bool on)
{
    m_variableHeights = on;
    RebuildHeights();
    Tile();
}

// The index set is ignored: row tops are running sums, so one changed height moves the rows below
// it and the sums are built again in full.
void TableView::NoteHeightOfRowsWithIndexesChanged(const IndexSet&)
{
    RebuildHeights();
    Tile();
    SetNeedsDisplay();
}

void TableView::SetIntercellSpacing(Size s)
{
    // The lower bound is zero here instead of kMinTableLength, since rows and columns may touch.
    // NaN and infinities become 0.
    m_spacing = Size{std::isfinite(s.width) ? std::clamp(s.width, 0.0, kMaxTableLength) : 0,
                     std::isfinite(s.height) ? std::clamp(s.height, 0.0, kMaxTableLength) : 0};
    RebuildHeights();
    Tile();
}

// Builds the top of each row plus one last entry for the total height. Heights of 20 and 30 with a
// spacing of 2 give 0, 22, 54. An empty m_rowTops means uniform heights, which RowTop and
// RowAtPoint work out by arithmetic, so large tables without variable heights store nothing per
// row.
void TableView::RebuildHeights()
{
    m_rowTops.clear();
    auto d = m_delegate.lock();
    if (!m_variableHeights || !d)
        return;
    m_rowTops.resize(m_rowCount + 1);
    double top = 0;
    for (uint64_t r = 0; r < m_rowCount; ++r) {
        m_rowTops[r] = top;
        top += ClampTableLength(d->HeightOfRow(*this, r), "row height") + m_spacing.height;
    }
    m_rowTops[m_rowCount] = top;
}

// Accepts the row count itself as argument and then gives the bottom of the last row; RectOfRow
// and TotalHeight depend on that.
double TableView::RowTop(uint64_t row) const
{
    if (!m_rowTops.empty())
        return m_rowTops[std::min<uint64_t>(row, m_rowCount)];
    return double(row) * (m_rowHeight + m_spacing.height);
}

double TableView::TotalHeight() const { return RowTop(m_rowCount); }

// Sizes the frame to the columns and rows, then places the row views. The frame comes first
// because RectOfRow takes its width from the bounds.
void TableView::Tile()
{
    double width = 0;
    for (const auto& c : m_columns)
        width += c->Width() + m_spacing.width;
    Size size{width, TotalHeight()};
    // Fills what shows of the clip view below the last row.
    if (auto clip = Superview()) {
        size.width = std::max(size.width, clip->Bounds().size.width);
        size.height = std::max(size.height, clip->Bounds().size.height);
    }
    // The frame is set only when it really differs, which keeps repeated tiling from setting off
    // resize work for nothing.
    if (size.width != Frame().size.width || size.height != Frame().size.height)
        SetFrameSize(size);
    TileViews();
    SetNeedsDisplay();
}

// ---- View-based ----

void TableView::SetViewBased(bool on)
{
    if (on == m_viewBased)
        return;
    m_viewBased = on;
    // Runs after the flag is switched. When it is now off, the pass counts every row view as going
    // and recycles it, and DrawRect takes over.
    TileViews(nullptr, true);
    SetNeedsDisplay();
}

void TableView::RegisterLayoutForIdentifier(const std::string& layoutName, const std::string& identifier)
{
    m_layoutForIdentifier[identifier] = layoutName;
}

// Looks in the reuse queue first, then loads the registered layout; null means the identifier has
// neither. A reused view comes back with the state it had when its row left, so what a delegate
// sets on views has to be set each time.
std::shared_ptr<View> TableView::MakeViewWithIdentifier(const std::string& identifier, const std::shared_ptr<Object>& owner)
{
    if (auto it = m_reusable.find(identifier); it != m_reusable.end() && !it->second.empty()) {
        auto view = std::move(it->second.back());
        it->second.pop_back();
        return view;
    }
    auto layout = m_layoutForIdentifier.find(identifier);
    if (layout == m_layoutForIdentifier.end())
        return nullptr;
    for (const auto& object : LoadLayout(layout->second, owner ? owner : shared_from_this())) {
        auto view = std::dynamic_pointer_cast<View>(object);
        // Takes the first view of the layout that stands on its own; a view already inside another
        // one cannot be placed in a cell.
        if (view && !view->Superview()) {
            view->SetIdentifier(identifier);
            return view;
        }
    }
    throw ObjectError("table view: layout '" + layout->second + "' made no view for '" + identifier + "'");
}

// Null is a normal answer: rows out of sight have no views, and a cell may have been left empty.
std::shared_ptr<View> TableView::ViewAtColumn(uint64_t column, uint64_t row) const
{
    auto it = m_rowViews.find(row);
    return it == m_rowViews.end() || column >= it->second.cells.size() ? nullptr : it->second.cells[column];
}

std::shared_ptr<TableRowView> TableView::RowViewAtRow(uint64_t row) const
{
    auto it = m_rowViews.find(row);
    return it == m_rowViews.end() ? nullptr : it->second.row;
}

int64_t TableView::RowForView(const View& view) const
{
    for (const auto& [row, views] : m_rowViews)
        if (view.IsDescendantOf(*views.row))
            return int64_t(row);
    return -1;
}

// Gives -1 also for a row view itself, or for something in a row that lies outside its cells, even
// though RowForView finds the row.
int64_t TableView::ColumnForView(const View& view) const
{
    const int64_t row = RowForView(view);
    if (row < 0)
        return -1;
    const auto& cells = m_rowViews.at(uint64_t(row)).cells;
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (cells[c] && view.IsDescendantOf(*cells[c]))
            return int64_t(c);
    return -1;
}

// Labels, images and other views that take no focus pass their clicks to the table, so that
// clicking them selects the row. Views that accept focus, such as editable fields, keep the click.
std::shared_ptr<View> TableView::HitTest(Point inSuperview)
{
    auto hit = Control::HitTest(inSuperview);
    if (!hit || hit.get() == this || hit->AcceptsFirstResponder())
        return hit;
    return std::static_pointer_cast<View>(shared_from_this());
}

// Scrolling brings other rows into sight, so the observer tiles the views again; it is replaced at
// each move to a new superview. It holds the table weakly because the table owns it.
void TableView::ViewDidMoveToSuperview()
{
    Control::ViewDidMoveToSuperview();
    std::weak_ptr<TableView> self = std::static_pointer_cast<TableView>(shared_from_this());
    m_scrollObserver = ObserveDocumentScrolling(*this, [self] {
        if (auto table = self.lock())
            table->TileViews();
    });
}

// Row views exist only while the table is in a window, so entering one makes them and leaving it
// recycles them.
void TableView::ViewDidMoveToWindow()
{
    Control::ViewDidMoveToWindow();
    TileViews();
}

// Takes the views of one row off the table and queues them for reuse. The pointers may be moved
// out, so the caller must erase the entry afterwards.
void TableView::Recycle(RowViews& views)
{
    // Enough to show the rows again after a jump; a delegate that makes views of its own
    // under identifiers and never takes them back does not grow the queues without end.
    const std::size_t keep = std::max<std::size_t>(64, 2 * m_rowViews.size());
    // A view that finds its queue full is unbound and dropped. With 10 rows on show a queue holds
    // up to 64 views, with 50 rows up to 100.
    const auto giveBack = [&](auto& queue, auto view) {
        if (queue.size() < keep)
            queue.push_back(std::move(view));
        else
            LetGo(view);
    };
    for (auto& cell : views.cells) {
        if (!cell)
            continue;
        cell->RemoveFromSuperview();
        if (const std::string id = cell->Identifier(); !id.empty())
            giveBack(m_reusable[id], std::move(cell));
    }
    views.row->RemoveFromSuperview();
    // Cleared here so that a spare row does not come back highlighted.
    views.row->SetSelected(false);
    // Rows the table made itself go to their own spare list; a delegate's row is queued under its
    // identifier, or released if it has none.
    if (views.tableMade)
        giveBack(m_spareRowViews, std::move(views.row));
    else if (const std::string id = views.row->Identifier(); !id.empty())
        giveBack(m_reusable[id], std::move(views.row));
}

// The entry point for changes to row views. A call made while a pass is running is only noted and
// served by a further round, because the pass is working on m_rowViews.
void TableView::TileViews(const IndexSet* reload, bool reloadAll)
{
    if (!m_viewBased && m_rowViews.empty())
        return;
    // An edit ended or a delegate asked inside may reload: that runs once this is done.
    if (m_tilingViews) {
        m_tileAgain = true;
        // A nested request for some rows becomes one for all, since the index set it points to may
        // be gone by the time the next round runs.
        m_tileAgainAll = m_tileAgainAll || reloadAll || reload;
        return;
    }
    m_tilingViews = true;
    // Clears the flags however the function is left, also when a delegate or a layout throws;
    // otherwise later calls would only be noted and never served.
    struct Done {
        TableView& table;
        ~Done() { table.m_tilingViews = table.m_tileAgain = table.m_tileAgainAll = false; }
    } done{*this};
    // Bounded, because a delegate that reloads each time it is asked for a view would otherwise
    // keep this going forever.
    for (int round = 0; round < 4; ++round) {
        TileViewsOnce(reload, reloadAll);
        if (!m_tileAgain)
            return;
        reload = nullptr;
        reloadAll = m_tileAgainAll;
        m_tileAgain = m_tileAgainAll = false;
    }
    Foundation::Log("table: row views kept reloading while they were made; left as they are\n");
}

// One pass in four steps: end an edit in a row that goes, recycle the rows that go, make views for
// rows newly in sight, and set the frames. Must run under the guard in TileViews.
void TableView::TileViewsOnce(const IndexSet* reload, bool reloadAll)
{
    if (!m_viewBased)
        reloadAll = true;
    // Without a window nothing is in sight (and a whole table could be millions of rows).
    const Range shown = m_viewBased && GetWindow() ? RowsInRect(VisibleRect()) : Range{0, 0};
    const auto going = [&](uint64_t r) {
        return reloadAll || (reload && reload->Contains(r)) || r < shown.location || r >= shown.location + shown.length;
    };
    // An edit in a row that goes ends first, committed to the row it was begun on (the
    // cell still holds that row's value), so the text is neither lost nor written to the
    // row the views show next.
    if (auto w = GetWindow()) {
        auto editing = std::dynamic_pointer_cast<TextField>(w->FirstResponder());
        const int64_t row = editing ? RowForView(*editing) : -1;
        if (row >= 0 && going(uint64_t(row))) {
            // A commit that is refused is aborted, so the field can give up focus before its row
            // is taken away.
            if (!editing->CommitEditing())
                editing->AbortEditing();
            w->MakeFirstResponder(std::static_pointer_cast<Responder>(shared_from_this()));
            ReadBoundContentSoon();
            // The commit may itself have asked for a reload; the next round then starts from fresh
            // data.
            if (m_tileAgain)
                return;
        }
    }
    for (auto it = m_rowViews.begin(); it != m_rowViews.end();) {
        if (going(it->first)) {
            Recycle(it->second);
            it = m_rowViews.erase(it);
        } else {
            ++it;
        }
    }
    auto d = m_delegate.lock();
    // Collects the cell views already placed, so that a delegate returning the same view for two
    // cells is noticed.
    std::set<const View*> inUse;
    for (const auto& [r, views] : m_rowViews)
        for (const auto& cell : views.cells)
            if (cell)
                inUse.insert(cell.get());
    // The row count is checked again at each step because a delegate may have reloaded since the
    // range was computed. A noted reload ends the loop, as the next round goes over the rows
    // again.
    for (uint64_t r = shown.location; r < shown.location + shown.length && r < m_rowCount && !m_tileAgain; ++r) {
        const Rect rowRect = RectOfRow(r);
        auto found = m_rowViews.find(r);
        if (found == m_rowViews.end()) {
            RowViews views;
            views.row = d ? d->RowViewForRow(*this, r) : nullptr;
            // A delegate's row view is used only if it is not already placed somewhere; otherwise
            // the table provides a plain one and remembers that it made it.
            if (!views.row || views.row->Superview()) {
                views.tableMade = true;
                if (m_spareRowViews.empty()) {
                    views.row = Make<TableRowView>();
                } else {
                    views.row = std::move(m_spareRowViews.back());
                    m_spareRowViews.pop_back();
                }
            }
            views.row->SetFrame(rowRect);
            views.row->SetSelected(m_selection.Contains(r));
            AddSubview(views.row);
            for (uint64_t c = 0; c < m_columns.size(); ++c) {
                TableColumn& column = *m_columns[c];
                auto cell = d ? d->ViewForTableColumn(*this, column, r) : MakeViewWithIdentifier(column.Identifier(), nullptr);
                if (cell && (inUse.count(cell.get()) || cell->Superview() || cell.get() == this)) {
                    Foundation::Log("table: the view for row %llu, column %llu already shows elsewhere; the cell is left empty\n",
                                    static_cast<unsigned long long>(r), static_cast<unsigned long long>(c));
                    cell = nullptr;
                }
                if (auto cellView = std::dynamic_pointer_cast<TableCellView>(cell))
                    cellView->SetObjectValue(ObjectValueAt(c, r));
                if (cell) {
                    inUse.insert(cell.get());
                    views.row->AddSubview(cell);
                }
                // Empty cells are stored too, so the position in the vector stays equal to the
                // column index.
                views.cells.push_back(std::move(cell));
            }
            // The row is entered in the map before the delegate is told, so that it can find the
            // row and its cells through the table's lookups.
            found = m_rowViews.emplace(r, std::move(views)).first;
            if (d)
                d->DidAddRowView(*this, *found->second.row, r);
        }
        // Heights and widths may have changed since the views were made.
        RowViews& views = found->second;
        views.row->SetFrame(rowRect);
        for (uint64_t c = 0; c < views.cells.size(); ++c) {
            if (!views.cells[c])
                continue;
            const Rect cell = c < m_columns.size() ? CellContentFrame(c, r) : Rect{};
            // Cells are subviews of the row, so the row's top is taken off: a cell at 67 in a row
            // that starts at 66 gets 1. The x stays as it is because rows start at 0.
            views.cells[c]->SetFrame(Foundation::MakeRect(cell.origin.x, cell.origin.y - rowRect.origin.y, cell.size.width, cell.size.height));
        }
    }
}

void TableView::UpdateRowViewSelection()
{
    for (auto& [r, views] : m_rowViews)
        views.row->SetSelected(m_selection.Contains(r));
}

// Includes the vertical spacing, so neighbouring rows meet without a gap. Rows past the end give
// an empty rectangle.
Rect TableView::RectOfRow(uint64_t row) const
{
    if (row >= m_rowCount)
        return {};
    return Foundation::MakeRect(0, RowTop(row), Bounds().size.width, RowTop(row + 1) - RowTop(row));
}

Rect TableView::RectOfColumn(uint64_t column) const
{
    if (column >= m_columns.size())
        return {};
    double x = 0;
    for (uint64_t i = 0; i < column; ++i)
        x += m_columns[i]->Width() + m_spacing.width;
    return Foundation::MakeRect(x, 0, m_columns[column]->Width() + m_spacing.width, TotalHeight());
}

// Half of the spacing lies on each side: a first column 100 wide with a spacing of 4 has its cell
// at x 2, still 100 wide.
Rect TableView::FrameOfCellAtColumnRow(uint64_t column, uint64_t row) const
{
    const Rect c = RectOfColumn(column), r = RectOfRow(row);
    if (Foundation::IsEmpty(c) || Foundation::IsEmpty(r))
        return {};
    return Foundation::MakeRect(c.origin.x + m_spacing.width / 2, r.origin.y + m_spacing.height / 2, m_columns[column]->Width(),
                                r.size.height - m_spacing.height);
}

int64_t TableView::RowAtPoint(Point p) const
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.y < 0 || p.y >= TotalHeight() || p.x < 0 || p.x >= Bounds().size.width)
        return -1;
    // The minimum guards against rounding in the division, which could give the row count for a
    // point just above the bottom edge.
    if (m_rowTops.empty())
        return std::min<int64_t>(int64_t(p.y / (m_rowHeight + m_spacing.height)), int64_t(m_rowCount) - 1);
    // Finds the first top beyond the point and steps back one. With tops 0, 22, 54 a y of 22 stops
    // at 54, index 2, and gives row 1. The range check above keeps the result inside the rows.
    auto it = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), p.y);
    return int64_t(it - m_rowTops.begin()) - 1;
}

// The spacing after a column counts as part of it. A point right of the last column gives -1,
// though RowAtPoint may still find a row there.
int64_t TableView::ColumnAtPoint(Point p) const
{
    if (!std::isfinite(p.x) || p.x < 0)
        return -1;
    double x = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        x += m_columns[i]->Width() + m_spacing.width;
        if (p.x < x)
            return int64_t(i);
    }
    return -1;
}

Range TableView::RowsInRect(Rect r) const
{
    if (m_rowCount == 0 || Foundation::IsEmpty(r))
        return {0, 0};
    const double top = std::max(0.0, r.origin.y), bottom = std::min(TotalHeight(), r.origin.y + r.size.height);
    if (bottom <= top)
        return {0, 0};
    const int64_t first = RowAtPoint({0, top});
    // The bottom edge is exclusive, so the largest value below it is looked up: with rows of 20, a
    // rectangle from 0 to 40 covers rows 0 and 1, not 2.
    int64_t last = RowAtPoint({0, std::nextafter(bottom, top)});
    // Happens when the table has no width yet, since RowAtPoint then rejects even x 0.
    if (first < 0)
        return {0, 0};
    if (last < first)
        last = first;
    return {uint64_t(first), uint64_t(last - first + 1)};
}

void TableView::ScrollRowToVisible(uint64_t row)
{
    if (row >= m_rowCount)
        return;
    auto clip = std::dynamic_pointer_cast<ClipView>(Superview());
    if (!clip)
        return;
    // Rows scroll vertically only.
    const Rect rect = RectOfRow(row);
    // A rectangle of zero width at the present x gives the scroll view no cause to move sideways.
    ScrollRectToVisible(*this, Foundation::MakeRect(clip->DocumentVisibleRect().origin.x, rect.origin.y, 0, rect.size.height));
}

void TableView::SetSelectionHighlightStyle(SelectionHighlightStyle s)
{
    m_highlight = s;
    SetNeedsDisplay();
}

// Selection by the program: the delegate's veto and the settings for multiple and empty selections
// are not consulted, as they are in SelectFromUser.
void TableView::SelectRowIndexes(const IndexSet& rows, bool extend)
{
    IndexSet next = extend ? m_selection : IndexSet();
    next.Add(rows);
    if (!next.Empty() && next.LastIndex() >= m_rowCount) {
        Foundation::Log("table: rows past the %llu rows are not selected\n", static_cast<unsigned long long>(m_rowCount));
        next.ClipToCount(m_rowCount);
    }
    // The last row given becomes the anchor for a later shift click, unless it is out of range;
    // then the old anchor stays.
    if (!rows.Empty())
        m_anchor = rows.LastIndex() < m_rowCount ? rows.LastIndex() : m_anchor;
    ApplySelection(std::move(next), true);
}

void TableView::DeselectAll() { ApplySelection(IndexSet(), true); }

void TableView::SetContent(Value content)
{
    m_content = std::move(content);
    ReloadData();
}

// Takes a selection that comes from outside. Unlike ApplySelection it does not push the value to
// the binding, which would send it back where it came from. Null means no rows, and rows past the
// end are dropped without a log line.
void TableView::SetSelectionIndexesValue(const std::shared_ptr<IndexSet>& s)
{
    IndexSet rows = s ? *s : IndexSet();
    rows.ClipToCount(m_rowCount);
    if (rows == m_selection)
        return;
    m_selection = std::move(rows);
    UpdateRowViewSelection();
    SetNeedsDisplay();
    if (auto d = m_delegate.lock())
        d->SelectionDidChange(*this, IndexSet(m_selection));
}

// The comparison has to come before the assignment. The inner block ends the key-value change
// before the binding, the row views and the delegate hear of the new selection.
void TableView::ApplySelection(IndexSet rows, bool notify)
{
    const bool changed = !(rows == m_selection);
    {
        Foundation::KeyValueChange change(*this, "selectionIndexes");
        m_selection = std::move(rows);
    }
    if (!changed)
        return;
    // The binding gets a copy of its own, so later changes to m_selection do not show through it.
    PushBindingValue(*this, "selectionIndexes", Value(std::make_shared<IndexSet>(m_selection)));
    UpdateRowViewSelection();
    SetNeedsDisplay();
    auto d = m_delegate.lock();
    // A selection the delegate makes while it is being told still takes effect and reaches the
    // binding, but it is not announced again, which prevents endless recursion.
    if (!notify || !d || m_delivering)
        return;
    // The delegate may reload or remove rows while it is told: it reads the table's own
    // selection, which a reload keeps inside the rows there are.
    m_delivering = true;
    try {
        d->SelectionDidChange(*this, m_selection);
    } catch (...) {
        m_delivering = false;
        throw;
    }
    m_delivering = false;
}

// Filters a selection the user asks for: the veto for single rows, the delegate's own proposal,
// then the limits on multiple and empty selections. Rows already selected are not put to the veto
// again.
void TableView::SelectFromUser(IndexSet proposed, uint64_t anchor)
{
    auto d = m_delegate.lock();
    if (d) {
        IndexSet allowed;
        proposed.EnumerateIndexes([&](uint64_t r) {
            if (r < m_rowCount && (m_selection.Contains(r) || d->ShouldSelectRow(*this, r)))
                allowed.Add(r);
            return true;
        });
        // A click on a vetoed row leaves the selection as it was.
        if (allowed.Empty() && !proposed.Empty())
            return;
        // The delegate's answer replaces the filtered rows and is not put to ShouldSelectRow
        // again, so it is only clipped to the row count.
        proposed = d->SelectionIndexesForProposedSelection(*this, allowed);
        if (!proposed.Empty() && proposed.LastIndex() >= m_rowCount) {
            Foundation::Log("table: the delegate proposed rows past the %llu rows; they are ignored\n",
                            static_cast<unsigned long long>(m_rowCount));
            proposed.ClipToCount(m_rowCount);
        }
    }
    // One row is kept, preferably the anchor: from rows 2 and 5 an anchor of 5 keeps 5, while an
    // anchor of 7 keeps 2.
    if (!m_allowsMultiple && proposed.Count() > 1)
        proposed = IndexSet(anchor < m_rowCount && proposed.Contains(anchor) ? anchor : proposed.FirstIndex());
    if (proposed.Empty() && !m_allowsEmpty)
        return;
    // The anchor moves only if its row survived the filtering. Callers with no row pass kNotFound,
    // which leaves it alone.
    if (anchor < m_rowCount && proposed.Contains(anchor))
        m_anchor = anchor;
    ApplySelection(std::move(proposed), true);
}

// A centred square that shrinks to fit a small cell, rounded to whole units. A side of 12 in a
// cell of 50 by 20 at the origin puts the box at 19, 4. Drawing and hit testing both use it, so
// they agree.
Rect TableView::CheckBoxFrame(uint64_t column, uint64_t row) const
{
    const Rect cell = CellContentFrame(column, row);
    const double side = std::min({Theme::kCheckBoxSide, cell.size.width, cell.size.height});
    return Foundation::MakeRect(std::round(cell.origin.x + (cell.size.width - side) / 2), std::round(cell.origin.y + (cell.size.height - side) / 2),
                                side, side);
}

void TableView::MouseDown(const Event& e)
{
    if (!IsEnabled())
        return;
    // Taking focus first ends an open cell edit before the click is acted on.
    if (auto w = GetWindow())
        w->MakeFirstResponder(std::static_pointer_cast<Responder>(shared_from_this()));
    const Point p = LocalPoint(e);
    m_pressedAt = p;
    m_clickedRow = RowAtPoint(p);
    m_clickedColumn = ColumnAtPoint(p);
    // A click outside the rows clears the selection where an empty one is allowed, and sends no
    // action.
    if (m_clickedRow < 0) {
        if (m_allowsEmpty)
            SelectFromUser(IndexSet(), kNotFound);
        return;
    }
    const uint64_t row = uint64_t(m_clickedRow);
    // A click on a check box toggles its value and sends the action but leaves the selection
    // alone. A click beside the box in the same cell selects the row as usual.
    if (!m_viewBased && e.clickCount == 1 && m_clickedColumn >= 0) {
        const TableColumn& column = *m_columns[std::size_t(m_clickedColumn)];
        if (column.GetCellKind() == TableColumn::CellKind::CheckBox && column.IsEditable() &&
            Foundation::Contains(CheckBoxFrame(uint64_t(m_clickedColumn), row), p)) {
            SetObjectValueFromUserAt(Value(!ObjectValueAt(uint64_t(m_clickedColumn), row).AsBool()), uint64_t(m_clickedColumn), row);
            SetNeedsDisplayInRect(RectOfRow(row));
            SendAction();
            return;
        }
    }
    IndexSet proposed;
    // Adds the rows between anchor and click to the selection: an anchor of 3 and a click on 6 add
    // four rows starting at 3. The anchor is passed on unchanged, so the next shift click starts
    // from it too.
    if ((e.modifierFlags & kShiftKeyMask) && m_allowsMultiple && m_anchor < m_rowCount) {
        proposed = m_selection;
        proposed.AddRange({std::min(row, m_anchor), std::max(row, m_anchor) - std::min(row, m_anchor) + 1});
        SelectFromUser(std::move(proposed), m_anchor);
    } else if (e.modifierFlags & kCommandKeyMask) {
        // Where only one row may be selected it starts from nothing, so a click on the selected
        // row proposes an empty selection and a click on another row replaces it.
        proposed = m_allowsMultiple ? m_selection : IndexSet();
        if (m_selection.Contains(row))
            proposed.Remove(row);
        else
            proposed.Add(row);
        SelectFromUser(std::move(proposed), row);
    } else {
        SelectFromUser(IndexSet(row), row);
    }
    if (e.clickCount == 2) {
        // On an editable text cell the double click edits it instead.
        const TableColumn* column = m_clickedColumn >= 0 ? m_columns[std::size_t(m_clickedColumn)].get() : nullptr;
        if (!m_viewBased && column && column->IsEditable() && column->GetCellKind() == TableColumn::CellKind::Text)
            EditColumn(uint64_t(m_clickedColumn), row);
        else if (m_doubleAction.Name().size() && Target())
            Target()->Perform(m_doubleAction, Value(shared_from_this()));
    } else if (e.clickCount == 1) {
        SendAction();
    }
}

// Starts a drag once the pointer is 3 units from the press, provided the pressed row is selected.
// A move of 2 by 2 is about 2.8 and not enough. The data source writes the whole selection and can
// refuse the drag by returning false.
void TableView::MouseDragged(const Event& e)
{
    constexpr double kDragThreshold = 3;
    const Point p = LocalPoint(e);
    if (DraggingSession::Current() || m_clickedRow < 0 || !m_selection.Contains(uint64_t(m_clickedRow)) ||
        std::hypot(p.x - m_pressedAt.x, p.y - m_pressedAt.y) < kDragThreshold)
        return;
    auto ds = m_dataSource.lock();
    auto item = Make<PasteboardItem>();
    if (!ds || !ds->WriteRowsWithIndexes(*this, m_selection, *item))
        return;
    auto self = std::static_pointer_cast<TableView>(shared_from_this());
    DraggingSession::Begin({{item, RectOfRow(uint64_t(m_clickedRow)), nullptr}}, e, self, self);
}

unsigned TableView::SourceOperationMaskForDraggingContext(DraggingSession&, DraggingContext context)
{
    // Moving is offered only inside the application; elsewhere the rows can be copied.
    return context == DraggingContext::WithinApplication ? kDragOperationMove | kDragOperationCopy : kDragOperationCopy;
}

// The top and bottom quarters of a row mean between rows, the middle half means onto it. For row 2
// from 40 to 60, a y of 44 gives above 2, 50 gives on 2, and 56 gives above 3. Below the last row
// the target is above the row count, which appends.
std::pair<uint64_t, TableDropOperation> TableView::DropTargetAt(Point p) const
{
    // The x is pulled inside the bounds, so a pointer beside the table still finds the row at its
    // height.
    const int64_t row = RowAtPoint({std::max(0.0, std::min(p.x, Bounds().size.width - 1)), p.y});
    if (row < 0)
        return {p.y < 0 ? 0 : m_rowCount, TableDropOperation::Above};
    const Rect r = RectOfRow(uint64_t(row));
    const double quarter = r.size.height / 4;
    if (p.y < r.origin.y + quarter)
        return {uint64_t(row), TableDropOperation::Above};
    if (p.y >= r.origin.y + r.size.height - quarter)
        return {uint64_t(row) + 1, TableDropOperation::Above};
    return {uint64_t(row), TableDropOperation::On};
}

unsigned TableView::DraggingUpdated(DraggingInfo& info)
{
    // Reset first, so that a refused update leaves no earlier target for PerformDragOperation to
    // use.
    m_drop.reset();
    auto ds = m_dataSource.lock();
    if (!ds)
        return kDragOperationNone;
    auto [row, op] = DropTargetAt(ConvertPointFromView(info.DraggingLocation(), nullptr));
    const unsigned answer = ds->ValidateDrop(*this, info, row, op);
    // Above may name the row count, which is the place after the last row; On needs a row that
    // exists.
    if (op == TableDropOperation::On ? row >= m_rowCount : row > m_rowCount) {
        Foundation::Log("table: the data source moved a drop out of range; refused\n");
        return kDragOperationNone;
    }
    if (answer != kDragOperationNone)
        m_drop = std::make_pair(row, op);
    return answer;
}

// Drops at the target last validated, not at the pointer's present place. The target is cleared
// before the data source is called, so it serves one drop.
bool TableView::PerformDragOperation(DraggingInfo& info)
{
    auto ds = m_dataSource.lock();
    if (!ds || !m_drop)
        return false;
    const auto [row, op] = *m_drop;
    m_drop.reset();
    return ds->AcceptDrop(*this, info, row, op);
}

void TableView::KeyDown(const Event& e)
{
    if (e.keyCode != KeyCode::kUpArrow && e.keyCode != KeyCode::kDownArrow) {
        Control::KeyDown(e);
        return;
    }
    if (m_rowCount == 0)
        return;
    const bool down = e.keyCode == KeyCode::kDownArrow;
    // With nothing selected, kNotFound stands for starting before the first row and the row count
    // for starting after the last. In a table of 5 rows, down then selects row 0 and up selects
    // row 4.
    uint64_t from = m_selection.Empty() ? (down ? kNotFound : m_rowCount) : (down ? m_selection.LastIndex() : m_selection.FirstIndex());
    // Stops at the ends instead of wrapping: down on the last row and up on row 0 stay where they
    // are.
    uint64_t to = down ? (from == kNotFound ? 0 : std::min(from + 1, m_rowCount - 1)) : (from == 0 ? 0 : from - 1);
    IndexSet proposed(to);
    // Shift adds the one row next to the selection's edge, so repeated presses grow the selection
    // row by row.
    if ((e.modifierFlags & kShiftKeyMask) && m_allowsMultiple) {
        proposed = m_selection;
        proposed.Add(to);
    }
    SelectFromUser(std::move(proposed), to);
    ScrollRowToVisible(to);
}

// Paints the background for both kinds of table, then for cell-based ones the rows that meet the
// dirty rectangle. The selection goes down before the cells so that text and images lie on top of
// it.
void TableView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    ctx.FillRect(Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, Theme::FieldBackground(),
                 Graphics::CompositingOperation::SourceOver);
    // The row views draw the rows of view-based tables.
    if (m_viewBased)
        return;
    const Range rows = RowsInRect(dirty);
    const bool active = HasKeyFocus();
    for (uint64_t r = rows.location; r < rows.location + rows.length; ++r) {
        const bool selected = m_highlight == SelectionHighlightStyle::Regular && m_selection.Contains(r);
        if (selected)
            Theme::DrawRowSelection(ctx, RectOfRow(r), active);
        for (uint64_t c = 0; c < m_columns.size(); ++c) {
            const Rect cell = CellContentFrame(c, r);
            // Skipping cells outside the dirty part also spares the data source from being asked
            // for their values.
            if (!Foundation::Intersects(cell, dirty))
                continue;
            const Value v = ObjectValueAt(c, r);
            if (m_columns[c]->GetCellKind() == TableColumn::CellKind::CheckBox) {
                Theme::DrawCheckBox(ctx, CheckBoxFrame(c, r), Theme::State{}, v.AsBool() ? 1 : 0);
            } else if (m_columns[c]->GetCellKind() == TableColumn::CellKind::Image) {
                if (auto image = v.As<ImageValue>(); image && image->Image())
                    Theme::DrawImage(ctx, *image->Image(), cell, Theme::State{});
            } else {
                // The accent text colour goes with the focused highlight only; a selected row in a
                // table without focus keeps the normal text colour.
                Theme::DrawLabel(ctx, v.AsString(), cell, TextAlignment::Left,
                                 selected && active ? Theme::CurrentPalette().accentText : Theme::CurrentPalette().text);
            }
        }
    }
}

// ---- TableHeaderView ----

TableHeaderView::TableHeaderView(const std::shared_ptr<TableView>& table)
    : View(Foundation::MakeRect(0, 0, table ? table->Frame().size.width : 0, TableView::kHeaderHeight)), m_table(table)
{
}

// Cell positions come from the table's own column rectangles, so titles stay in line with the
// columns as long as both views share the same horizontal origin. Once the table is gone, nothing
// is drawn.
void TableHeaderView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    auto table = m_table.lock();
    if (!table)
        return;
    const auto& columns = table->TableColumns();
    for (uint64_t c = 0; c < columns.size(); ++c) {
        const Rect col = table->RectOfColumn(c);
        Theme::DrawTableHeaderCell(ctx, Foundation::MakeRect(col.origin.x, 0, col.size.width, Bounds().size.height),
                                   columns[c]->Title());
    }
}

} // namespace QorPlatform::AppKit
