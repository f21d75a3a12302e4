/*
 * Moves selected drawing nodes out to the clipboard and back, and deletes or duplicates them. Copy
 * clones the selection into a fresh root and serialises it; Paste parses such bytes into a tree,
 * while Duplicate skips the bytes and shifts the clones. Both then end in PasteFromRoot, which
 * picks the place, inserts a single node and makes it the new selection. Cut is Copy followed by
 * the removal that Delete also uses. Refusals come before the document's tree is touched, and the
 * undo recorder is made before the tree changes.
 */
#include "Brushwise/Application/DocumentSelection.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/Clipboard.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Application/PasteFromRoot.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Brushwise/ToolsBW/SelectDefaultActionTool.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Uuid.h"

#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

const Localization::LocalizableString kUndoPaste{"undo.paste", "Paste Object(s)"};
const Localization::LocalizableString kUndoCut{"undo.cut", "Cut Object(s)"};
const Localization::LocalizableString kUndoDelete{"undo.delete", "Delete Object(s)"};
const Localization::LocalizableString kUndoDuplicate{"undo.duplicate", "Duplicate Object(s)"};

// Added to both x and y, measured in page space rather than in the node's own space; Duplicate
// does the conversion.
constexpr float kDuplicateOffset = 50.0f;
// Paste reads with styles normalised in this mode.
constexpr auto kPasteStyleFix = static_cast<EFixUnexpectedStyles>(2);

bool HoldsPathNode(const CNode& top)
{
    for (const CNode& n : NodeRangeC(top))
        if (n.IsPathNode())
            return true;
    return false;
}

bool ClipboardMatrixIsFinite(const Maths::CMatrix3x3& m)
{
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

std::vector<CNode*> TopMostSelectedNodes(CNode& root)
{
    return TopMostByNodesMeetingCriteria(root, [](CNode* n) { return n && (n->GetFlags() & kDrawNodeSelected) != 0; });
}

// Clones of the top-most selected nodes, each carrying its full transform; nothing when
// none of them holds a path at any depth.
std::unique_ptr<CRoot> GetSelectedForCopy(const CNode& root)
{
    const std::vector<const CNode*> set = TopMostByNodesMeetingCriteria(
        root, [](const CNode* n) { return n && (n->GetFlags() & kDrawNodeSelected) != 0; });
    if (set.empty())
        return nullptr;
    auto copy = std::make_unique<CRoot>();
    for (const CNode* n : set) {
        const Maths::CMatrix3x3 full = n->GetCTM();
        std::unique_ptr<CNode> clone = n->Clone();
        if (!clone)
            continue;
        // The clone leaves its ancestors behind, so its own transform has to take over theirs: a
        // node moved by 5 inside a group moved by 10 is stored with 15.
        clone->SetTransform(full);
        copy->ChildAdd(std::move(clone));
    }
    if (!HoldsPathNode(*copy))
        return nullptr;
    return copy;
}

void SendObjectsAndSelectionChanged(IDocument* document)
{
    g_ntfyDocumentDidChange.Notify(
        document, {EDocumentChangeFlag::ObjectsAppearance, EDocumentChangeFlag::Selection},
        static_cast<void*>(&document->Selection()));
}

} // namespace

bool PasteFromRoot(IDocument* document, QorSoftware::Tools::ITools* tools, std::unique_ptr<CRoot> tree,
                   const Localization::LocalizableString& undoName)
{
    if (!document || !tree)
        return false;
    CRoot* docRoot = document->RootNode().Get();
    if (!docRoot)
        return false;

    // Where it goes: in front of the last selected content, behind the first unselected
    // top-level node after it; front-most when nothing selected is followed by one.
    CGroupBase* parent = docRoot;
    unsigned index = static_cast<unsigned>(docRoot->ChildCount());
    bool seen = false, found = false;
    // Walks the tree in drawing order. With top-level nodes A, B, C and only B selected, A is
    // passed over because nothing was seen yet, B sets seen, and C gives index 2, so the new node
    // lands between B and C.
    for (CNode& n : NodeRange(*docRoot)) {
        if ((n.GetFlags() & kDrawNodeSelected) != 0) {
            seen = true;
            // A selected node further on reopens the search, letting a later unselected top-level
            // node replace the spot already found.
            found = false;
        } else if (!found && seen && n.GetParent() && std::string(n.GetParent()->GetTypeName()) == "Root") {
            auto* holder = dynamic_cast<CGroupBase*>(n.GetParent());
            const optional<unsigned int> at = holder ? holder->IndexOfChild(&n) : optional<unsigned int>();
            if (at) {
                found = true;
                parent = holder;
                index = *at;
            }
        }
    }

    // The placement is checked before anything changes, so a refusal leaves the tree
    // to insert as well as the document as they were.
    const optional<Maths::CMatrix3x3> intoParent = FiniteAffineInverse(parent->GetCTM());
    if (!intoParent)
        return false;
    // A lone child is inserted without a wrapper, so its full transform is what must survive.
    // Otherwise the children keep their own transforms and the tree's transform passes to the
    // group that replaces it.
    Maths::CMatrix3x3 fullBefore = tree->GetTransform();
    if (tree->ChildCount() == 1)
        fullBefore = tree->GetChild(0)->GetCTM();
    // Undoes the parent's placement so the content keeps its spot on the page: under a parent that
    // scales by 2, content with a full scale of 3 is stored as 1.5, and 2 * 1.5 gives 3 again.
    const Maths::CMatrix3x3 placed = *intoParent * fullBefore;
    if (!ClipboardMatrixIsFinite(placed))
        return false;

    const std::shared_ptr<const Multiply> mode = document->Multiply().GetMultiplyMode();
    // Fresh ids keep the inserted nodes from sharing one with their originals, which matters
    // because SelectNodes looks nodes up by id.
    for (CNode& n : NodeRange(*tree)) {
        n.SetObjectID(MakeUuidRandom());
        n.SetMultiply(mode);
    }
    std::shared_ptr<CNode> inserted;
    if (tree->ChildCount() == 1) {
        // The shared pointer is taken before the removal, so the node outlives its place in the
        // old tree.
        inserted = tree->GetChild(0);
        tree->ChildRemove(0u);
    } else {
        std::unique_ptr<CGroup> group = tree->ConvertToGroup(true);
        group->SetName(kPastedGroupName);
        // The group did not exist during the loop above, so it gets its mode and id here.
        group->SetMultiply(mode);
        group->SetObjectID(MakeUuidRandom());
        inserted = std::move(group);
    }
    inserted->SetTransform(placed);

    // Made and run at once, since no refusal follows. It must stay ahead of the insertion to
    // record the state before it.
    document->UndoRedo().MakeBackdatedStorePreUndoFn(undoName, true)();
    parent->ChildInsert(inserted, index);
    CNode::IncrementChangeIDDeep(*inserted, true);

    // Clearing has to come first: the inserted nodes are already part of the document, and the
    // reverse order would deselect them again.
    for (CNode& n : NodeRange(*docRoot))
        n.RemoveFlags(kDrawNodeSelected);
    for (CNode& n : NodeRange(*inserted))
        n.AddFlags(kDrawNodeSelected);
    SendObjectsAndSelectionChanged(document);
    if (tools)
        QorSoftware::Tools::SelectDefaultActionToolIfNotSelectionTool(*tools);
    return true;
}

bool CDocument::Selection_t::Copy(EDryRun dryRun)
{
    const ClipboardWriteFunction write = GetClipboardWriteFunction();
    if (!write)
        return false;
    CNode* root = Root();
    if (!root)
        return false;
    std::unique_ptr<CRoot> copy = GetSelectedForCopy(*root);
    // With nothing selected, or no path in the selection, the whole drawing is copied instead,
    // provided it holds a path.
    if (!copy && HoldsPathNode(*root))
        if (const CRoot* whole = m_document->RootNode().Get())
            copy = whole->CloneRoot();
    if (dryRun == EDryRun::Yes)
        return copy != nullptr;
    if (!copy)
        return false;
    SavePFFFSource source;
    source.documentSize = m_document->Properties().GetDocumentSize();
    // A borrowed pointer: copy keeps ownership and has to live until the save is done.
    source.root = copy.get();
    Archivers::MemoryStreamRW stream;
    // A true result means the save failed, so nothing reaches the clipboard.
    if (SavePFFFV1(stream, source))
        return false;
    return write(stream.Bytes());
}

bool CDocument::Selection_t::Cut(EDryRun dryRun)
{
    ISelection& self = *this;
    // Copying first means nothing is removed unless the clipboard write reported success. Success
    // here does not promise a removal: Copy may take the whole drawing while DeleteImpl finds
    // nothing selected and returns false.
    if (!self.Copy(dryRun))
        return false;
    return DeleteImpl(dryRun, kUndoCut);
}

bool CDocument::Selection_t::Delete(EDryRun dryRun)
{
    return DeleteImpl(dryRun, kUndoDelete);
}

bool CDocument::Selection_t::DeleteImpl(EDryRun dryRun, Localization::LocalizableString undoName)
{
    CNode* root = Root();
    if (!root)
        return false;
    const std::vector<CNode*> listed = TopMostSelectedNodes(*root);
    if (dryRun == EDryRun::Yes || listed.empty())
        return !listed.empty();
    // Made before the first removal but run only after something has gone, so a call that removes
    // nothing leaves without running it.
    UndoRecorder recorder = m_document->UndoRedo().MakeBackdatedStorePreUndoFn(undoName, true);
    bool removed = false;
    // Top-most nodes do not sit inside one another, so removing one cannot take a later entry of
    // the list with it.
    for (CNode* n : listed) {
        auto* parent = dynamic_cast<CGroupBase*>(n->GetParent());
        if (!parent)
            continue;
        parent->ChildRemove(n);
        // The parent's cached pictures are keyed on its change id: a group that lost a
        // child must not keep showing it.
        CNode::IncrementChangeIDDeep(*parent, true);
        removed = true;
    }
    if (!removed)
        return false;
    // Runs after the loop, when the listed pointers are no longer needed, and drops groups that
    // the removals left empty.
    CleanseGroups(*root, ECleanseGroups::RemoveEmptyGroups);
    recorder();
    SendObjectsAndSelectionChanged(m_document);
    return true;
}

bool CDocument::Selection_t::Paste(EDryRun dryRun, QorSoftware::Tools::ITools* tools)
{
    const ClipboardReadFunction read = GetClipboardReadFunction();
    if (!read || !m_document)
        return false;
    const optional<std::vector<std::uint8_t>> bytes = read();
    if (!bytes)
        return false;
    // The dry run asks only whether there are bytes to read. They are not parsed, so the real
    // paste can still return false.
    if (dryRun == EDryRun::Yes)
        return true;
    Archivers::BufferStreamRO stream(bytes->data(), bytes->size());
    LoadPFFFParams params;
    params.newIdentities = true;
    params.cardinalToCurve = true;
    params.styleFix = kPasteStyleFix;
    LoadPFFFResult loaded = LoadPFFF(stream, params);
    // A drawing without a single path would paste as an empty group: refused like bytes
    // that do not read.
    if (loaded.error || !loaded.root || !HoldsPathNode(*loaded.root))
        return false;
    return PasteFromRoot(m_document, tools, std::move(loaded.root), kUndoPaste);
}

bool CDocument::Selection_t::Duplicate(EDryRun dryRun, QorSoftware::Tools::ITools* tools)
{
    CNode* root = Root();
    if (!root)
        return false;
    std::unique_ptr<CRoot> copy = GetSelectedForCopy(*root);
    // Unlike Copy, there is no fallback to the whole drawing: a selection without a path is
    // refused.
    if (dryRun == EDryRun::Yes || !copy)
        return copy != nullptr;
    const Maths::CMatrix3x3 offset = Maths::CMatrix3x3::Translation(kDuplicateOffset, kDuplicateOffset);
    for (const std::shared_ptr<CNode>& child : copy->Children()) {
        const Maths::CMatrix3x3 p = child->GetPTM();
        const optional<Maths::CMatrix3x3> inverse = FiniteAffineInverse(p);
        if (!inverse)
            return false;
        // Shifts in page space whatever the parent does. If the parent scales by 2, the local
        // shift becomes 25, which the parent turns back into 50; adding 50 locally would show as
        // 100.
        const Maths::CMatrix3x3 moved = *inverse * offset * p * child->GetTransform();
        if (!ClipboardMatrixIsFinite(moved))
            return false;
        child->SetTransform(moved);
    }
    return PasteFromRoot(m_document, tools, std::move(copy), kUndoDuplicate);
}

} // namespace QorSoftware::Brushwise
