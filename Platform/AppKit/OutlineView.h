#pragma once
// Outlines: a table whose rows are the items of a tree, shown down to the expanded ones,
// indented by level with a disclosure triangle in the first column. Children are asked
// for only when their parent is expanded.
#include "Platform/AppKit/TableView.h"

#include <unordered_set>

namespace QorPlatform::AppKit {

class OutlineView;

// Items are values; objects are told apart by identity, other values by their text.
// The root item is nil.
class OutlineViewDataSource {
public:
    virtual ~OutlineViewDataSource() = default;
    virtual uint64_t NumberOfChildrenOfItem(OutlineView& outline, const Value& item) = 0;
    virtual Value ChildOfItem(OutlineView& outline, uint64_t index, const Value& item) = 0;
    virtual bool IsItemExpandable(OutlineView& outline, const Value& item) = 0;
    virtual Value ObjectValueFor(OutlineView& outline, TableColumn& column, const Value& item) = 0;
    // An edit of a cell.
    virtual void SetObjectValueFor(OutlineView&, const Value& /*value*/, TableColumn&, const Value& /*item*/) {}
};

class OutlineViewDelegate {
public:
    virtual ~OutlineViewDelegate() = default;
    virtual void ItemDidExpand(OutlineView&, const Value&) {}
    virtual void ItemDidCollapse(OutlineView&, const Value&) {}
};

class OutlineView : public TableView {
    QOR_OBJECT(OutlineView, TableView)
public:
    static constexpr double kDefaultIndentation = 16;
    static constexpr double kTriangleWidth = 14;
    explicit OutlineView(Rect frame = {});

    void SetOutlineDataSource(const std::shared_ptr<OutlineViewDataSource>& ds);
    void SetOutlineDelegate(const std::shared_ptr<OutlineViewDelegate>& d) { m_outlineDelegate = d; }
    // Asks the data source again from the root, keeping what was expanded.
    void ReloadItems();

    void ExpandItem(const Value& item, bool expandChildren = false);
    void CollapseItem(const Value& item, bool collapseChildren = false);
    bool IsItemExpanded(const Value& item) const { return m_expanded.count(Key(item)) > 0; }
    bool IsExpandable(const Value& item);
    Value ItemAtRow(int64_t row) const;
    int64_t RowForItem(const Value& item) const;
    // -1 for items not shown.
    int64_t LevelForItem(const Value& item) const;
    int64_t LevelForRow(int64_t row) const;
    Value ParentForItem(const Value& item) const;
    double IndentationPerLevel() const { return m_indentation; }
    void SetIndentationPerLevel(double d) { m_indentation = ClampTableLength(d, "indentation"); }
    // The triangle's rectangle of a row with children; empty otherwise.
    Rect FrameOfOutlineCellAtRow(uint64_t row) const;

    void MouseDown(const Event& e) override;
    void KeyDown(const Event& e) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    Rect CellContentFrame(uint64_t column, uint64_t row) const override;

private:
    class Rows;
    struct Row {
        Value item;
        uint64_t level = 0;
        bool expandable = false;
        int64_t parent = -1;
    };
    static std::string Key(const Value& item);
    // The rows below `parent`, down through the expanded ones. By value: `out` grows.
    void AppendChildren(Value parent, uint64_t level, int64_t parentRow, std::vector<Row>& out);
    void Rebuild();

    std::shared_ptr<Rows> m_rows;
    std::weak_ptr<OutlineViewDataSource> m_source;
    std::weak_ptr<OutlineViewDelegate> m_outlineDelegate;
    std::vector<Row> m_items;
    std::unordered_map<std::string, uint64_t> m_rowOfKey;
    std::unordered_set<std::string> m_expanded;
    double m_indentation = kDefaultIndentation;
};

} // namespace QorPlatform::AppKit
