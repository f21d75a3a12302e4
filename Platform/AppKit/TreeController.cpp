/*
 * Turns the content into root nodes in Rearrange; a node later calls back into its controller's
 * NodesFor for its own children and caches the answer, so model changes below a node already read
 * show only once Rearrange has made new nodes. Index paths are positions in the sorted order, not
 * identities of objects. The outline source at the end hands out these same nodes as items and
 * turns selected rows back into index paths for the controller.
 */
#include "Platform/AppKit/TreeController.h"

#include "Platform/Foundation/Log.h"

namespace QorPlatform::AppKit {

using Foundation::IndexPath;

void TreeNode::Describe(ClassBuilder<TreeNode>& c)
{
    c.Property("representedObject", &TreeNode::RepresentedObject).Property("isLeaf", &TreeNode::IsLeaf);
}

// A node whose controller is gone counts as a leaf, as nothing could read its children.
bool TreeNode::IsLeaf() const
{
    auto controller = m_controller.lock();
    return !controller || controller->IsLeafObject(m_represented);
}

const std::vector<std::shared_ptr<TreeNode>>& TreeNode::ChildNodes() const
{
    // The optional tells "not read yet" from "read and empty", so a leaf's empty list is cached
    // too.
    if (!m_children) {
        auto controller = m_controller.lock();
        m_children = controller && !IsLeaf() ? controller->NodesFor(m_represented, m_path) : std::vector<std::shared_ptr<TreeNode>>();
    }
    return *m_children;
}

void TreeController::Describe(ClassBuilder<TreeController>& c)
{
    c.Property("content", &TreeController::Content, &TreeController::SetContent)
        .Property("selectedObjects", [](const TreeController& t) { return Value(t.SelectedObjects()); })
        .Binding("content");
}

void TreeController::SetContent(Value content)
{
    m_content = std::move(content);
    Rearrange();
}

// The first key path that is set decides: leaf, then count, then the children themselves. With a
// count path, a count of 3 makes the object expandable without reading its children.
bool TreeController::IsLeafObject(const Value& object) const
{
    try {
        if (!m_leaf.empty())
            return Foundation::ValueAtKeyPath(object, m_leaf).AsBool();
        if (!m_count.empty())
            return Foundation::ValueAtKeyPath(object, m_count).AsInteger() <= 0;
        const Value children = Foundation::ValueAtKeyPath(object, m_children);
        return !children.Array() || children.Array()->empty();
    } catch (const ObjectError&) {
        return true; // an object without the keys has no children
    }
}

std::vector<std::shared_ptr<TreeNode>> TreeController::NodesFor(const Value& parent, const IndexPath& parentPath)
{
    ValueArray objects;
    // Nil stands for the invisible parent of the roots.
    if (parent.IsNil()) {
        if (const ValueArray* roots = m_content.Array())
            objects = *roots;
    } else {
        try {
            const Value children = Foundation::ValueAtKeyPath(parent, m_children);
            if (const ValueArray* list = children.Array())
                objects = *list;
        } catch (const ObjectError&) {
        }
    }
    // Sorting comes before numbering: with b, a sorted to a, b under path {2}, a gets {2,0} and b
    // gets {2,1}.
    Foundation::SortArray(objects, m_sorts);
    std::vector<std::shared_ptr<TreeNode>> nodes;
    nodes.reserve(objects.size());
    auto self = std::static_pointer_cast<TreeController>(shared_from_this());
    for (uint64_t i = 0; i < objects.size(); ++i)
        nodes.push_back(std::make_shared<TreeNode>(self, objects[i], parentPath.ByAddingIndex(i)));
    return nodes;
}

void TreeController::Rearrange()
{
    // Lives until return, so the change spans both the new roots and the pruned selection.
    Foundation::KeyValueChange change(*this, "arrangedObjects");
    m_roots = NodesFor(Value(), IndexPath());
    // Selection survives by position: {2} stays while there are at least three roots, whichever
    // object is now third.
    std::set<IndexPath> kept;
    for (const IndexPath& p : m_selection)
        if (NodeAtIndexPath(p))
            kept.insert(p);
    m_selection = std::move(kept);
}

// Path {1,0} takes the second root, then its first child. The children of every node passed are
// read on the way, the last one's included. An empty path gives null.
std::shared_ptr<TreeNode> TreeController::NodeAtIndexPath(const IndexPath& path) const
{
    const std::vector<std::shared_ptr<TreeNode>>* level = &m_roots;
    std::shared_ptr<TreeNode> node;
    for (uint64_t i : path.Indexes()) {
        if (i >= level->size())
            return nullptr;
        node = (*level)[i];
        level = &node->ChildNodes();
    }
    return node;
}

void TreeController::SetSelectionIndexPaths(const std::set<IndexPath>& paths)
{
    std::set<IndexPath> next;
    for (const IndexPath& p : paths) {
        if (NodeAtIndexPath(p))
            next.insert(p);
        else
            Foundation::Log("tree controller: an index path to no node is not selected\n");
    }
    // Opened only after the paths are checked, so both changes enclose just the assignment.
    Foundation::KeyValueChange a(*this, "selectionIndexPaths"), b(*this, "selectedObjects");
    m_selection = std::move(next);
}

ValueArray TreeController::SelectedObjects() const
{
    ValueArray out;
    for (const IndexPath& p : m_selection)
        if (auto node = NodeAtIndexPath(p))
            out.push_back(node->RepresentedObject());
    return out;
}

// An item that is no node, such as nil, stands for the top level. The reference is into a node's
// cache or the controller's roots, so don't hold it across Rearrange.
const std::vector<std::shared_ptr<TreeNode>>& TreeControllerOutlineSource::ChildrenOf(const Value& item) const
{
    if (auto node = item.As<TreeNode>())
        return node->ChildNodes();
    return m_controller->ArrangedRootNodes();
}

uint64_t TreeControllerOutlineSource::NumberOfChildrenOfItem(OutlineView&, const Value& item) { return ChildrenOf(item).size(); }

Value TreeControllerOutlineSource::ChildOfItem(OutlineView&, uint64_t index, const Value& item)
{
    const auto& children = ChildrenOf(item);
    return index < children.size() ? Value(children[index]) : Value();
}

bool TreeControllerOutlineSource::IsItemExpandable(OutlineView&, const Value& item)
{
    auto node = item.As<TreeNode>();
    return node && !node->IsLeaf();
}

// The column is ignored, so all columns show the same key path.
Value TreeControllerOutlineSource::ObjectValueFor(OutlineView&, TableColumn&, const Value& item)
{
    auto node = item.As<TreeNode>();
    return node ? Foundation::ValueAtKeyPath(node->RepresentedObject(), m_keyPath) : Value();
}

void TreeControllerOutlineSource::SelectionDidChange(TableView& table, const IndexSet& rows)
{
    // Only an outline can map a row to its item; other tables are left alone.
    auto* outline = dynamic_cast<OutlineView*>(&table);
    if (!outline)
        return;
    std::set<IndexPath> paths;
    for (uint64_t r : rows.Indexes())
        if (auto node = outline->ItemAtRow(int64_t(r)).As<TreeNode>())
            paths.insert(node->IndexPath());
    m_controller->SetSelectionIndexPaths(paths);
}

} // namespace QorPlatform::AppKit
