/*
 * Flattens a tree supplied by a data source into the rows of a table and keeps that list in step
 * with the expanded items. Expanding, collapsing and reloading all end in Rebuild, which walks the
 * tree again, replaces m_items and m_rowOfKey together and carries the selection over. The table
 * reads cells through Rows, which maps a row number back to its item. Expansion is remembered by
 * key rather than by row, so it outlives a rebuild.
 */
#include "Platform/AppKit/OutlineView.h"

#include "Platform/Foundation/Log.h"

#include <cstdio>

namespace QorPlatform::AppKit {

// The table's data source: the flattened rows.
class OutlineView::Rows : public TableViewDataSource {
public:
    explicit Rows(OutlineView& outline) : m_outline(outline) {}
    uint64_t NumberOfRows(TableView&) override { return m_outline.m_items.size(); }
    Value ObjectValueFor(TableView&, TableColumn& column, uint64_t row) override
    {
        // The source is held weakly: once it has gone, cells read as empty and edits are dropped.
        auto ds = m_outline.m_source.lock();
        if (!ds || row >= m_outline.m_items.size())
            return {};
        return ds->ObjectValueFor(m_outline, column, m_outline.m_items[row].item);
    }
    void SetObjectValueFor(TableView&, const Value& value, TableColumn& column, uint64_t row) override
    {
        if (auto ds = m_outline.m_source.lock(); ds && row < m_outline.m_items.size())
            ds->SetObjectValueFor(m_outline, value, column, m_outline.m_items[row].item);
    }

private:
    OutlineView& m_outline;
};

OutlineView::OutlineView(Rect frame) : TableView(frame), m_rows(std::make_shared<Rows>(*this)) {}

// The prefixes keep the two kinds apart: a text that happens to look like an address starts with
// v, not with o.
std::string OutlineView::Key(const Value& item)
{
    if (auto object = item.AsObject()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "o%p", static_cast<const void*>(object.get()));
        return buffer;
    }
    return "v" + item.AsString();
}

void OutlineView::SetOutlineDataSource(const std::shared_ptr<OutlineViewDataSource>& ds)
{
    m_source = ds;
    SetDataSource(m_rows);
    ReloadItems();
}

void OutlineView::ReloadItems() { Rebuild(); }

void OutlineView::AppendChildren(Value parent, uint64_t level, int64_t parentRow, std::vector<Row>& out)
{
    auto ds = m_source.lock();
    if (!ds)
        return;
    const uint64_t count = ds->NumberOfChildrenOfItem(*this, parent);
    for (uint64_t i = 0; i < count; ++i) {
        Row row;
        row.item = ds->ChildOfItem(*this, i, parent);
        row.level = level;
        row.parent = parentRow;
        row.expandable = ds->IsItemExpandable(*this, row.item);
        // Taken before the push, so the children can name this row as their parent. A subtree
        // follows its parent directly: an expanded A holding B, then C, gives A (level 0, parent
        // -1), B (1, 0) and C (0, -1).
        const int64_t at = int64_t(out.size());
        out.push_back(row);
        if (row.expandable && m_expanded.count(Key(row.item)))
            AppendChildren(row.item, level + 1, at, out);
    }
}

void OutlineView::Rebuild()
{
    // The selected items stay selected where they still show.
    std::vector<Value> selected;
    // Row numbers refer to the old m_items, so the selection is turned into items before the list
    // is replaced. With rows 0 and 3 selected, opening two children under row 0 moves the second
    // to row 5.
    for (uint64_t r : SelectedRowIndexes().Indexes())
        if (r < m_items.size())
            selected.push_back(m_items[r].item);
    std::vector<Row> rows;
    AppendChildren(Value(), 0, -1, rows);
    m_items = std::move(rows);
    m_rowOfKey.clear();
    // emplace keeps the first entry, so an item that shows twice is found at its upper row.
    for (uint64_t r = 0; r < m_items.size(); ++r)
        m_rowOfKey.emplace(Key(m_items[r].item), r);
    IndexSet again;
    for (const Value& v : selected)
        if (auto it = m_rowOfKey.find(Key(v)); it != m_rowOfKey.end())
            again.Add(it->second);
    ReloadData();
    if (!(again == SelectedRowIndexes()))
        SelectRowIndexes(again, false);
}

bool OutlineView::IsExpandable(const Value& item)
{
    auto ds = m_source.lock();
    return ds && ds->IsItemExpandable(*this, item);
}

void OutlineView::ExpandItem(const Value& item, bool expandChildren)
{
    if (!IsExpandable(item))
        return;
    // True when the key was not there before, so the delegate hears only of a real change. In
    // CollapseItem the same name means that the key was there.
    const bool was = m_expanded.insert(Key(item)).second;
    if (expandChildren) {
        // Only the children are asked for, level by level.
        auto ds = m_source.lock();
        std::vector<Value> pending{item};
        while (!pending.empty()) {
            const Value parent = pending.back();
            pending.pop_back();
            const uint64_t count = ds->NumberOfChildrenOfItem(*this, parent);
            for (uint64_t i = 0; i < count; ++i) {
                const Value child = ds->ChildOfItem(*this, i, parent);
                if (ds->IsItemExpandable(*this, child) && m_expanded.insert(Key(child)).second)
                    pending.push_back(child);
            }
        }
    }
    Rebuild();
    if (auto d = m_outlineDelegate.lock(); d && was)
        d->ItemDidExpand(*this, item);
}

void OutlineView::CollapseItem(const Value& item, bool collapseChildren)
{
    const bool was = m_expanded.erase(Key(item)) > 0;
    if (collapseChildren) {
        // Looked up before Rebuild, while the descendants still have rows. The loop ends at the
        // first row no deeper than the item: with levels 0, 1, 2, 1, 0 it starts from row 0 and
        // erases the keys of rows 1 to 3. An item that is not shown gives -1, and the loop does
        // not run.
        const int64_t row = RowForItem(item);
        // Only descendants that show can have been expanded through this item.
        for (int64_t r = row + 1; row >= 0 && r < int64_t(m_items.size()) && m_items[std::size_t(r)].level > m_items[std::size_t(row)].level; ++r)
            m_expanded.erase(Key(m_items[std::size_t(r)].item));
    }
    Rebuild();
    if (auto d = m_outlineDelegate.lock(); d && was)
        d->ItemDidCollapse(*this, item);
}

Value OutlineView::ItemAtRow(int64_t row) const
{
    return row >= 0 && row < int64_t(m_items.size()) ? m_items[std::size_t(row)].item : Value();
}

int64_t OutlineView::RowForItem(const Value& item) const
{
    auto it = m_rowOfKey.find(Key(item));
    return it == m_rowOfKey.end() ? -1 : int64_t(it->second);
}

int64_t OutlineView::LevelForItem(const Value& item) const { return LevelForRow(RowForItem(item)); }

int64_t OutlineView::LevelForRow(int64_t row) const
{
    return row >= 0 && row < int64_t(m_items.size()) ? int64_t(m_items[std::size_t(row)].level) : -1;
}

Value OutlineView::ParentForItem(const Value& item) const
{
    const int64_t row = RowForItem(item);
    // A top-level item has parent -1, which ItemAtRow turns into nil, the same answer as for an
    // item that is not shown.
    return row < 0 ? Value() : ItemAtRow(m_items[std::size_t(row)].parent);
}

Rect OutlineView::FrameOfOutlineCellAtRow(uint64_t row) const
{
    if (row >= m_items.size() || !m_items[row].expandable || TableColumns().empty())
        return {};
    const Rect cell = FrameOfCellAtColumnRow(0, row);
    return Foundation::MakeRect(cell.origin.x + double(m_items[row].level) * m_indentation, cell.origin.y, kTriangleWidth,
                                cell.size.height);
}

Rect OutlineView::CellContentFrame(uint64_t column, uint64_t row) const
{
    Rect cell = FrameOfCellAtColumnRow(column, row);
    if (column != 0 || row >= m_items.size())
        return cell;
    // Leaves get room for a triangle too, so siblings line up. At level 2 with the default sizes
    // the inset is 2 * 16 + 14 = 46; a cell 40 wide is inset by 40, leaving width 0 rather than a
    // negative one.
    const double inset = std::min(cell.size.width, double(m_items[row].level) * m_indentation + kTriangleWidth);
    cell.origin.x += inset;
    cell.size.width -= inset;
    return cell;
}

void OutlineView::MouseDown(const Event& e)
{
    const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
    const int64_t row = RowAtPoint(p);
    if (row >= 0 && Foundation::Contains(FrameOfOutlineCellAtRow(uint64_t(row)), p)) {
        // A copy, because the calls below replace m_items and still hand the item to the delegate
        // afterwards.
        const Value item = m_items[std::size_t(row)].item;
        const bool withChildren = e.modifierFlags & kAlternateKeyMask;
        if (IsItemExpanded(item))
            CollapseItem(item, withChildren);
        else
            ExpandItem(item, withChildren);
        return;
    }
    TableView::MouseDown(e);
}

void OutlineView::KeyDown(const Event& e)
{
    const int64_t row = SelectedRow();
    // With a row selected, both arrows end here even if nothing opens or closes; without one they
    // go on to the table.
    if (row >= 0 && (e.keyCode == KeyCode::kRightArrow || e.keyCode == KeyCode::kLeftArrow)) {
        const Value item = ItemAtRow(row);
        if (e.keyCode == KeyCode::kRightArrow)
            ExpandItem(item, e.modifierFlags & kAlternateKeyMask);
        else
            CollapseItem(item, e.modifierFlags & kAlternateKeyMask);
        return;
    }
    TableView::KeyDown(e);
}

void OutlineView::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    // The table paints first so that the triangles end up on top.
    TableView::DrawRect(dirty, ctx);
    const Range rows = RowsInRect(dirty);
    for (uint64_t r = rows.location; r < rows.location + rows.length && r < m_items.size(); ++r)
        if (m_items[r].expandable)
            Theme::DrawDisclosureTriangle(ctx, FrameOfOutlineCellAtRow(r), IsItemExpanded(m_items[r].item));
}

} // namespace QorPlatform::AppKit
