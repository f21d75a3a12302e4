/*
 * Keeps the selection as a flag on each node and changes it by point, polygon, index or id. Point
 * and polygon picks look for leaf paths, then flag the whole top-level subtree around each hit, so
 * a group is selected as a unit; the edit-tool pick flags the leaf alone. Helpers report whether a
 * flag changed, and the point, polygon, all-or-none and id methods notify listeners on that
 * answer. The two index-based methods return it without sending a notice.
 */
#include "Brushwise/Application/DocumentSelection.h"

#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/HitTest.h"
#include "Brushwise/ToolsBW/SelectDefaultActionTool.h"

#include <algorithm>
#include <set>

namespace QorSoftware::Brushwise {

namespace {

bool IsSelectedNode(const CNode& node)
{
    return (node.GetFlags() & kDrawNodeSelected) != 0;
}

// Changes the flag only where it differs; answers whether it did.
bool SetSelectedFlag(CNode& node, bool selected)
{
    if (IsSelectedNode(node) == selected)
        return false;
    if (selected)
        node.AddFlags(kDrawNodeSelected);
    else
        node.RemoveFlags(kDrawNodeSelected);
    return true;
}

bool SetSelectedFlagInSubtree(CNode& top, bool selected)
{
    bool changed = false;
    // The |= runs the call for every node; a short-circuiting || would stop setting flags after
    // the first change.
    for (CNode& n : NodeRangeR(top))
        changed |= SetSelectedFlag(n, selected);
    return changed;
}

// Climbs while the parent exists and is not the root.
CNode& TopLevelNodeOf(CNode& node)
{
    CNode* n = &node;
    // A path in group G, itself in group H under the root, climbs to H. A node without a parent is
    // returned as it is.
    while (n->GetParent() && !dynamic_cast<const CRoot*>(n->GetParent()))
        n = n->GetParent();
    return *n;
}

bool clearAllSelections(CNode& root)
{
    return SetSelectedFlagInSubtree(root, false);
}

bool ApplyFlagToNode(CNode& node, CNode& root, ESelectMethodEx method)
{
    switch (method) {
    case ESelectMethodEx::Replace: {
        // Both steps run before the results are joined, since || on the calls themselves would
        // skip the selecting whenever the clearing changed something. Replacing a selection with
        // itself therefore counts as a change.
        const bool cleared = clearAllSelections(root);
        const bool set = SetSelectedFlagInSubtree(node, true);
        return cleared || set;
    }
    case ESelectMethodEx::Add:
        return SetSelectedFlagInSubtree(node, true);
    case ESelectMethodEx::Subtract:
        return SetSelectedFlagInSubtree(node, false);
    case ESelectMethodEx::Toggle:
        node.ToggleFlags(kDrawNodeSelected);
        return true;
    }
    return false;
}

CNode* LocateTopMostPathNodeUnderPoint(CommonTypes::PointF point, CNode& root, float tolerance)
{
    // The reverse walk meets the front-most nodes first, so the first hit is the one seen on top.
    for (CNode& n : NodeRangeR(root))
        if (n.ChildCount() == 0 && IsPathNodeUnderPoint(n, point, tolerance))
            return &n;
    return nullptr;
}

std::vector<CNode*> LeavesUnderPointTopMostFirst(CommonTypes::PointF point, CNode& root, float tolerance)
{
    std::vector<CNode*> leaves;
    for (CNode& n : NodeRangeR(root))
        if (n.ChildCount() == 0 && IsPathNodeUnderPoint(n, point, tolerance))
            leaves.push_back(&n);
    return leaves;
}

// Toggling a top-level node by one of its leaves: the leaf's own flag decides.
bool ToggleTopLevelByLeaf(CNode& leaf, CNode& root)
{
    // Every node of the subtree ends up in the same state, instead of each flag being flipped
    // separately.
    return ApplyFlagToNode(TopLevelNodeOf(leaf), root,
                           IsSelectedNode(leaf) ? ESelectMethodEx::Subtract : ESelectMethodEx::Add);
}

// Each top-level subtree in child order, the root itself left out.
template <class Visit>
bool VisitTopLevelSubtrees(CNode* root, Visit&& visit)
{
    if (!root)
        return false;
    // A visitor that returns true ends the whole walk, which lets a dry run stop at the first node
    // that would change.
    for (const std::shared_ptr<CNode>& child : root->Children())
        if (child)
            for (CNode& n : NodeRangeR(*child))
                if (visit(n))
                    return true;
    return false;
}

bool SelectAllOrNone(CNode* root, QorSoftware::Tools::ITools* tools, EDryRun dryRun, bool select, IDocument* document,
                     void* sender)
{
    if (dryRun == EDryRun::Yes)
        return VisitTopLevelSubtrees(root, [&](CNode& n) { return IsSelectedNode(n) != select; });
    bool changed = false;
    VisitTopLevelSubtrees(root, [&](CNode& n) {
        changed |= SetSelectedFlag(n, select);
        return false;
    });
    // The tool switch does not depend on the outcome: it happens even if no flag changed.
    if (tools)
        QorSoftware::Tools::SelectDefaultActionToolIfNotSelectionTool(*tools);
    if (changed)
        g_ntfySelectionDidChange(document, sender);
    return changed;
}

// Numbers the nodes the filter admits in pre-order and flags those listed.
template <class Numbered>
bool SelectByOrdinals(CNode* root, const std::vector<std::uint32_t>& indices, Numbered&& numbered, bool rootToo)
{
    if (!root)
        return false;
    std::vector<std::uint32_t> sorted(indices);
    // The binary search below needs sorted input, so callers may list indices in any order and
    // repeat them.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    bool changed = false;
    std::uint64_t next = 0;
    // For a group holding two paths, with only paths admitted and {1} listed, the group is cleared
    // without using up a number, the first path is 0 and is cleared, and the second is 1 and is
    // flagged.
    for (CNode& n : NodeRange(*root)) {
        if (!rootToo && &n == root)
            continue;
        if (!numbered(n)) {
            changed |= SetSelectedFlag(n, false);
            continue;
        }
        const std::uint64_t number = next++;
        // The range test guards the narrowing cast: without it, number 4294967296 would wrap to 0
        // and match a listed 0.
        const bool listed = number <= UINT32_MAX &&
                            std::binary_search(sorted.begin(), sorted.end(), static_cast<std::uint32_t>(number));
        changed |= SetSelectedFlag(n, listed);
    }
    return changed;
}

} // namespace

bool CDocument::Selection_t::SelectByPoint(CommonTypes::PointF point, ESelectMethodEx method, float tolerance,
                                           bool selectBeneath)
{
    CNode* root = Root();
    if (!root)
        return false;
    bool changed = false;
    // Toggle works on the top-most hit even when selectBeneath is set.
    if (method == ESelectMethodEx::Toggle || !selectBeneath) {
        if (CNode* leaf = LocateTopMostPathNodeUnderPoint(point, *root, tolerance)) {
            if (method == ESelectMethodEx::Toggle)
                changed = ToggleTopLevelByLeaf(*leaf, *root);
            else
                changed = ApplyFlagToNode(TopLevelNodeOf(*leaf), *root, method);
        } else if (method == ESelectMethodEx::Replace) {
            // Replacing at an empty spot clears the selection; Add, Subtract and Toggle leave it
            // alone there.
            changed = clearAllSelections(*root);
        }
    } else if (method == ESelectMethodEx::Replace) {
        const std::vector<CNode*> leaves = LeavesUnderPointTopMostFirst(point, *root, tolerance);
        if (leaves.empty()) {
            changed = clearAllSelections(*root);
        } else {
            // Repeated picks step down through the stack. Of three leaves, a selected 0 leads to
            // 1, 1 leads to 2, and 2 keeps the default 0, back at the top. The scan starts from
            // the deepest leaf because a selected group may own several hits: with 0 and 1 both in
            // it, the next choice is 2, not the same group again.
            std::size_t chosen = 0;
            if (leaves.size() >= 2) {
                for (std::size_t i = leaves.size(); i-- > 0;)
                    if (IsSelectedNode(*leaves[i])) {
                        if (i + 1 < leaves.size())
                            chosen = i + 1;
                        break;
                    }
            }
            changed = ApplyFlagToNode(TopLevelNodeOf(*leaves[chosen]), *root, ESelectMethodEx::Replace);
        }
    } else if (method == ESelectMethodEx::Add || method == ESelectMethodEx::Subtract) {
        // Add looks for the first leaf not yet selected and Subtract for the first that is, so
        // each call affects one top-level node and repeated calls work downwards.
        const bool wantSelected = method == ESelectMethodEx::Subtract;
        for (CNode* leaf : LeavesUnderPointTopMostFirst(point, *root, tolerance))
            if (IsSelectedNode(*leaf) == wantSelected) {
                changed = ApplyFlagToNode(TopLevelNodeOf(*leaf), *root, method);
                break;
            }
    }
    if (changed)
        g_ntfySelectionDidChange(m_document, Sender());
    return changed;
}

bool CDocument::Selection_t::SelectByPolygon(const CommonTypes::PointF* corners, std::uint64_t count,
                                             ESelectMethod method)
{
    CNode* root = Root();
    if (!root)
        return false;
    std::vector<CNode*> leaves;
    for (CNode& n : NodeRangeR(*root))
        if (n.ChildCount() == 0 && IsPathNodeInPolygon(n, corners, count))
            leaves.push_back(&n);
    bool changed = false;
    if (method == ESelectMethod::Replace) {
        if (leaves.empty()) {
            changed = clearAllSelections(*root);
        } else {
            // Only the first leaf replaces; the rest are added, as a further Replace would drop
            // the nodes picked before it.
            changed = ApplyFlagToNode(TopLevelNodeOf(*leaves[0]), *root, ESelectMethodEx::Replace);
            for (std::size_t i = 1; i < leaves.size(); ++i)
                changed |= ApplyFlagToNode(TopLevelNodeOf(*leaves[i]), *root, ESelectMethodEx::Add);
        }
    } else {
        for (CNode* leaf : leaves) {
            // Methods other than Toggle are cast between the two enums, so Add and Subtract must
            // keep the same values in both.
            if (method == ESelectMethod::Toggle)
                changed |= ToggleTopLevelByLeaf(*leaf, *root);
            else
                changed |= ApplyFlagToNode(TopLevelNodeOf(*leaf), *root, static_cast<ESelectMethodEx>(method));
        }
    }
    if (changed)
        g_ntfySelectionDidChange(m_document, Sender());
    return changed;
}

bool CDocument::Selection_t::SelectByPointForEditTools(CommonTypes::PointF point, float tolerance)
{
    CNode* root = Root();
    if (!root)
        return false;
    // A miss leaves the current selection in place, unlike a Replace in SelectByPoint.
    CNode* leaf = LocateTopMostPathNodeUnderPoint(point, *root, tolerance);
    if (!leaf)
        return false;
    bool changed = false;
    // One pass flags the leaf and clears everything else, including the groups around it.
    for (CNode& n : NodeRange(*root))
        changed |= SetSelectedFlag(n, &n == leaf);
    if (changed)
        g_ntfySelectionDidChange(m_document, Sender());
    return changed;
}

bool CDocument::Selection_t::SelectAll(QorSoftware::Tools::ITools* tools, EDryRun dryRun)
{
    return SelectAllOrNone(Root(), tools, dryRun, true, m_document, Sender());
}

bool CDocument::Selection_t::SelectNone(QorSoftware::Tools::ITools* tools, EDryRun dryRun)
{
    return SelectAllOrNone(Root(), tools, dryRun, false, m_document, Sender());
}

std::vector<std::uint64_t> CDocument::Selection_t::GetSelectedPathIndices() const
{
    std::vector<std::uint64_t> found;
    const CNode* root = m_document ? m_document->RootNode().GetAsNode() : nullptr;
    if (!root)
        return found;
    // Counts paths in pre-order from 0, selected or not, which is the numbering
    // SelectByPathIndices expects; the two must stay in step.
    std::uint64_t number = 0;
    for (const CNode& n : NodeRangeC(*root)) {
        if (!n.IsPathNode())
            continue;
        if (IsSelectedNode(n))
            found.push_back(number);
        ++number;
    }
    return found;
}

bool CDocument::Selection_t::SelectByPathIndices(const std::vector<std::uint32_t>& indices)
{
    return SelectByOrdinals(Root(), indices, [](const CNode& n) { return n.IsPathNode(); }, true);
}

bool CDocument::Selection_t::SelectByIndices(const std::vector<std::uint32_t>& indices)
{
    CNode* root = Root();
    // The root is neither numbered nor changed; every other node is numbered.
    return SelectByOrdinals(
        root, indices, [](const CNode&) { return true; }, false);
}

bool CDocument::Selection_t::SelectNodes(const std::vector<UUID>& ids)
{
    CNode* root = Root();
    if (!root)
        return false;
    // Ids compare as their 16 bytes; sets give the same answers as the linear searches.
    const std::set<UUID> listed(ids.begin(), ids.end());
    // Ids already settled by an ancestor. When a listed group is switched on, its children are
    // switched on with it and recorded here, so the walk does not clear them later for not being
    // listed themselves.
    std::set<UUID> handled;
    bool changed = false;
    for (CNode& n : NodeRange(*root)) {
        if (dynamic_cast<const CRoot*>(&n) || handled.count(n.GetObjectID()))
            continue;
        const bool inList = listed.count(n.GetObjectID()) != 0;
        // A node already in the wanted state is passed over without recording its subtree, so its
        // children are then judged by their own ids.
        if (inList == IsSelectedNode(n))
            continue;
        for (CNode& below : NodeRange(n)) {
            SetSelectedFlag(below, inList);
            handled.insert(below.GetObjectID());
        }
        changed = true;
    }
    if (changed)
        g_ntfySelectionDidChange(m_document, Sender());
    // Moves on with every call that gets this far, even when no flag changed.
    root->SetChangeID(root->GetChangeID() + 1);
    return changed;
}

bool CDocument::Selection_t::SelectNode(const UUID& id)
{
    CNode* root = Root();
    if (!root)
        return false;
    CNode* found = nullptr;
    for (CNode& n : NodeRange(*root))
        if (n.GetObjectID() == id) {
            found = &n;
            break;
        }
    // The root itself cannot be selected by its id.
    if (!found || found == root)
        return false;
    // The ids below the node are listed too. If the group were already selected and listed alone,
    // SelectNodes would pass over it and then clear its unlisted children.
    std::vector<UUID> ids{id};
    for (CNode& n : NodeRange(*found))
        if (n.GetObjectID() != id)
            ids.push_back(n.GetObjectID());
    ISelection& self = *this;
    return self.SelectNodes(ids);
}

std::uint64_t CDocument::Selection_t::HowManyTopMostSelected(optional<std::uint64_t> limit)
{
    CNode* root = Root();
    if (!root)
        return 0;
    std::uint64_t count = 0;
    // The filter decides whether to descend, not whether to visit: a selected node is still
    // counted, but nothing beneath it is, so a selected group of five paths counts as 1.
    for (CNode& n : NodeRangeFiltered(*root, [](CNode& c) { return !IsSelectedNode(c); })) {
        if (!IsSelectedNode(n))
            continue;
        ++count;
        // Lets a caller that needs only "at least two" pass 2 and stop at the second hit.
        if (limit && count >= *limit)
            return count;
    }
    return count;
}

} // namespace QorSoftware::Brushwise
