#pragma once
// Tree controllers: root objects whose children are found by key path, arranged into
// tree nodes (sorted at every level, children read only when first asked) with a
// selection of index paths. An outline shows the arranged nodes through
// TreeControllerOutlineSource.
#include "Platform/AppKit/OutlineView.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/SortDescriptor.h"

#include <optional>
#include <set>

namespace QorPlatform::AppKit {

class TreeController;

class TreeNode : public Object {
    QOR_OBJECT(TreeNode, Object)
public:
    static void Describe(ClassBuilder<TreeNode>& c);
    TreeNode() = default;
    TreeNode(const std::shared_ptr<TreeController>& controller, Value represented, Foundation::IndexPath path)
        : m_controller(controller), m_represented(std::move(represented)), m_path(std::move(path))
    {
    }
    const Value& RepresentedObject() const { return m_represented; }
    const Foundation::IndexPath& IndexPath() const { return m_path; }
    bool IsLeaf() const;
    // Read from the model on first use.
    const std::vector<std::shared_ptr<TreeNode>>& ChildNodes() const;

private:
    std::weak_ptr<TreeController> m_controller;
    Value m_represented;
    Foundation::IndexPath m_path;
    mutable std::optional<std::vector<std::shared_ptr<TreeNode>>> m_children;
};

class TreeController : public Object {
    QOR_OBJECT(TreeController, Object)
public:
    static void Describe(ClassBuilder<TreeController>& c);

    // The root objects (an array; nil is empty).
    void SetContent(Value content);
    const Value& Content() const { return m_content; }
    void SetChildrenKeyPath(std::string k) { m_children = std::move(k); Rearrange(); }
    void SetCountKeyPath(std::string k) { m_count = std::move(k); Rearrange(); }
    void SetLeafKeyPath(std::string k) { m_leaf = std::move(k); Rearrange(); }
    const std::string& ChildrenKeyPath() const { return m_children; }
    void SetSortDescriptors(std::vector<Foundation::SortDescriptor> s) { m_sorts = std::move(s); Rearrange(); }

    const std::vector<std::shared_ptr<TreeNode>>& ArrangedRootNodes() const { return m_roots; }
    // Null when no node is there.
    std::shared_ptr<TreeNode> NodeAtIndexPath(const Foundation::IndexPath& path) const;
    const std::set<Foundation::IndexPath>& SelectionIndexPaths() const { return m_selection; }
    // Paths to no node are ignored with a log line.
    void SetSelectionIndexPaths(const std::set<Foundation::IndexPath>& paths);
    ValueArray SelectedObjects() const;
    void Rearrange();

private:
    friend class TreeNode;
    std::vector<std::shared_ptr<TreeNode>> NodesFor(const Value& parent, const Foundation::IndexPath& parentPath);
    bool IsLeafObject(const Value& object) const;

    Value m_content;
    std::string m_children = "children", m_count, m_leaf;
    std::vector<Foundation::SortDescriptor> m_sorts;
    std::vector<std::shared_ptr<TreeNode>> m_roots;
    std::set<Foundation::IndexPath> m_selection;
};

// An outline's data source over a tree controller's arranged nodes; the items are the
// nodes, the cells show `valueKeyPath` of their represented objects. Selecting rows
// selects the nodes' index paths.
class TreeControllerOutlineSource : public OutlineViewDataSource, public TableViewDelegate {
public:
    TreeControllerOutlineSource(std::shared_ptr<TreeController> controller, std::string valueKeyPath)
        : m_controller(std::move(controller)), m_keyPath(std::move(valueKeyPath))
    {
    }
    uint64_t NumberOfChildrenOfItem(OutlineView&, const Value& item) override;
    Value ChildOfItem(OutlineView&, uint64_t index, const Value& item) override;
    bool IsItemExpandable(OutlineView&, const Value& item) override;
    Value ObjectValueFor(OutlineView&, TableColumn&, const Value& item) override;
    void SelectionDidChange(TableView& table, const IndexSet& rows) override;

private:
    const std::vector<std::shared_ptr<TreeNode>>& ChildrenOf(const Value& item) const;
    std::shared_ptr<TreeController> m_controller;
    std::string m_keyPath;
};

} // namespace QorPlatform::AppKit
