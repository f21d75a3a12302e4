/*
 * Wraps the selected nodes in a new group, or takes groups apart again one level or all the way
 * down. Both directions start from the top-most selected nodes, clone the nodes they move and
 * rewrite the transforms so that the artwork stays where it was on the page. Groups left empty are
 * then cleansed, and selection and appearance notices go out before the undo recorder runs.
 * UngroupAll repeats Ungroup, which reads the selection afresh on each pass.
 */
#include "Brushwise/Application/DocumentSelection.h"

#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/TreeTransforms.h"

#include <algorithm>
#include <string>

namespace QorSoftware::Brushwise {

namespace {

const Localization::LocalizableString kUndoGroup{"undo.group", "Group"};
const Localization::LocalizableString kUndoUngroup{"undo.ungroup", "Ungroup"};

// Each further pass of an ungroup-all, at most.
constexpr unsigned kMaxUngroupAllPasses = 999999;

std::vector<CNode*> TopMostSelectedForGrouping(CNode& root)
{
    return TopMostByNodesMeetingCriteria(root, [](CNode* n) { return n && (n->GetFlags() & kDrawNodeSelected) != 0; });
}

// A group qualifies wherever it sits. Any other node qualifies only inside something other than
// the root, where it can still be lifted out; a path directly under the root has nowhere to go.
bool IsUngroupable(const CNode& n)
{
    if (std::string(n.GetTypeName()) == "Group")
        return true;
    return n.GetParent() && std::string(n.GetParent()->GetTypeName()) != "Root";
}

} // namespace

bool CDocument::Selection_t::Group(EDryRun dryRun)
{
    CRoot* root = m_document ? m_document->RootNode().Get() : nullptr;
    if (!root)
        return false;
    std::vector<CNode*> listed = TopMostSelectedForGrouping(*root);
    if (listed.empty())
        return false;
    if (dryRun == EDryRun::Yes)
        return listed.size() >= 2;

    CNode* last = listed.back();
    auto* lastParent = dynamic_cast<CGroupBase*>(last->GetParent());
    if (!lastParent)
        return false;
    // The group sits where the last node was; it undoes its parent's placement. Checked
    // before anything changes: a parent scaled to nothing has no placement to undo.
    const optional<Maths::CMatrix3x3> intoParent = FiniteAffineInverse(lastParent->GetCTM());
    if (!intoParent)
        return false;
    // A node under a placement that cannot be inverted would lose its geometry for good.
    for (CNode* n : listed)
        if (!FiniteAffineInverse(n->GetCTM()))
            return false;

    UndoRecorder recorder = m_document->UndoRedo().MakeBackdatedStorePreUndoFn(kUndoGroup, true);
    auto group = std::make_shared<CGroup>();
    for (CNode* n : listed) {
        // The child keeps its full page transform and the group cancels the parent's. With a
        // parent that moves by 10 and a node at 30 on the page, the group holds -10 and the child
        // 30, so 10 - 10 + 30 is still 30.
        const Maths::CMatrix3x3 full = n->GetPTM() * n->GetTransform();
        std::unique_ptr<CNode> clone = n->Clone();
        clone->SetTransform(full);
        group->ChildAdd(std::move(clone));
    }
    group->SetTransform(*intoParent);
    lastParent->ChildReplace(last, group);
    CNode::IncrementChangeIDDeep(*lastParent, true);
    // The last node left the tree with ChildReplace, so its entry must go before the loop below
    // asks the remaining nodes for their parents.
    listed.pop_back();
    for (CNode* n : listed)
        if (auto* parent = dynamic_cast<CGroupBase*>(n->GetParent())) {
            parent->ChildRemove(n);
            CNode::IncrementChangeIDDeep(*parent, true);
        }
    CleanseGroups(*root, ECleanseGroups::RemoveEmptyGroups);

    // Selection moves to the new group and everything in it, after all other flags are cleared.
    for (CNode& n : NodeRange(*root))
        n.RemoveFlags(kDrawNodeSelected);
    for (CNode& n : NodeRange(*group))
        n.AddFlags(kDrawNodeSelected);
    g_ntfySelectionDidChange(m_document, Sender());
    g_ntfyObjectAppearanceDidChange(m_document, Sender());
    recorder();
    return true;
}

bool CDocument::Selection_t::Ungroup(EDryRun dryRun)
{
    CRoot* root = m_document ? m_document->RootNode().Get() : nullptr;
    if (!root)
        return false;
    std::vector<CNode*> listed = TopMostSelectedForGrouping(*root);
    listed.erase(std::remove_if(listed.begin(), listed.end(), [](CNode* n) { return !IsUngroupable(*n); }),
                 listed.end());
    if (listed.empty())
        return false;
    if (dryRun == EDryRun::Yes)
        return true;

    UndoRecorder recorder = m_document->UndoRedo().MakeBackdatedStorePreUndoFn(kUndoUngroup, true);
    bool changed = false;
    // Back to front, because each lifted path goes directly after its old parent. With the parent
    // at 3, the later path lands at 4, then the earlier one takes 4 and pushes it to 5, so their
    // order holds.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        CNode* n = *it;
        if (auto* ungroup = dynamic_cast<IUngroup*>(n)) {
            ungroup->Ungroup();
            changed = true;
            continue;
        }
        if (!n->IsPathNode())
            continue;
        auto* parent = dynamic_cast<CGroupBase*>(n->GetParent());
        auto* grandParent = parent ? dynamic_cast<CGroupBase*>(parent->GetParent()) : nullptr;
        if (!grandParent)
            continue;
        changed = true;
        const optional<unsigned int> at = grandParent->IndexOfChild(parent);
        if (!at)
            continue;
        std::unique_ptr<CNode> clone = n->Clone();
        // One level is being left, so only the old parent's transform is folded in; the
        // grandparent's still applies from above.
        clone->SetTransform(parent->GetTransform() * n->GetTransform());
        grandParent->ChildInsert(std::shared_ptr<CNode>(std::move(clone)), *at + 1);
        parent->ChildRemove(n);
    }
    CleanseGroups(*root, ECleanseGroups::RemoveEmptyGroups);
    // Leaves without running the recorder or sending notices when nothing was taken apart.
    if (!changed)
        return false;
    g_ntfySelectionDidChange(m_document, Sender());
    g_ntfyObjectAppearanceDidChange(m_document, Sender());
    recorder();
    return true;
}

bool CDocument::Selection_t::UngroupAll(EDryRun dryRun)
{
    ISelection& self = *this;
    // The dry run only asks whether a first pass would find something to work on.
    if (dryRun == EDryRun::Yes)
        return self.Ungroup(EDryRun::Yes);
    if (!self.Ungroup(EDryRun::No))
        return false;
    // Counting starts at 1 because the first pass has already run. The loop ends at the first pass
    // that reports no change, or at the limit. Each successful pass sends its own notices and runs
    // its own undo recorder.
    for (unsigned pass = 1; pass < kMaxUngroupAllPasses && self.Ungroup(EDryRun::No); ++pass) {
    }
    return true;
}

} // namespace QorSoftware::Brushwise
