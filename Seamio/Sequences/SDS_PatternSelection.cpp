/*
 * Keeps a set of selected items as a map from node id to an owned iterator standing on that item,
 * and applies group operations through those iterators. Selecting creates an iterator and moves it
 * to the node; deselecting removes the entry and deletes it. As an observer of the pattern face,
 * the selection prunes entries whose item has gone and lets go of the sequence when the pattern is
 * deleted. Commands can be selected too, but the step, mirror and scale helpers pass over them.
 */
#include "Seamio/Sequences/SDS_PatternSelection.h"

#include "Seamio/Framework/LogError.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"

namespace {
constexpr const char* kFile = "SDS_PatternSelection";
// The status bit that makes NotifyPropertyStatusChanged check the entries; other changes are
// ignored.
constexpr unsigned int kDeleted = 0x1000;

// The node id of the item an iterator stands on; 0 when none.
bool currentNodeId(ifcSDPatternIterator* it, unsigned short& nodeId)
{
    // When the iterator stands on neither kind, the result is false and nodeId keeps the caller's
    // value.
    if (ifcSDPattern* p = it->GetPatternIfc()) {
        nodeId = p->GetNodeId();
        return true;
    }
    if (ifcSDCommand* c = it->GetCommandIfc()) {
        nodeId = c->GetNodeId();
        return true;
    }
    return false;
}
} // namespace

// The node owns its iterator, so deleting a node is enough to release both.
SDS_SelectedNode::~SDS_SelectedNode() { delete itsIfcSDPatternIterator; }

SDS_PatternSelection::SDS_PatternSelection(SDS_PatternSequence const* sequence, SDS_IfcPattern const* face)
    : itsSDS_IfcPattern(const_cast<SDS_IfcPattern*>(face)), itsSDS_PatternSequence(const_cast<SDS_PatternSequence*>(sequence))
{
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->AttachInternalObserver(this);
}

SDS_PatternSelection::~SDS_PatternSelection()
{
    // Detach first, so that no notification reaches the selection while its entries are being
    // removed.
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->DetachInternalObserver(this);
    DeselectAll();
    itsSDS_IfcPattern = nullptr;
    itsSDS_PatternSequence = nullptr;
}

int SDS_PatternSelection::SelectNodeId(unsigned short nodeId)
{
    if (!itsSDS_PatternSequence) {
        LogError(kFile, 509, "Sequence deleted");
        return 0;
    }
    // An id that is already selected returns 0, as a failure does; 1 means a new entry was made.
    if (IsSelected(nodeId)) return 0;
    ifcSDPatternIterator* it = itsSDS_PatternSequence->CreatePatternIterator(SD_PATTERN_ITERATOR_NOT_MULTI_THREADED);
    if (!it) {
        LogError(kFile, 516, "No pattern iterator");
        return 0;
    }
    // Until a node takes it over, the iterator belongs to this method and must be deleted on a
    // miss.
    if (!it->GoToNodeId(nodeId)) {
        delete it;
        return 0;
    }
    itsSDS_SelectedNode.emplace(nodeId, new SDS_SelectedNode(it));
    return 1;
}

void SDS_PatternSelection::SelectAll()
{
    if (!itsSDS_PatternSequence) {
        LogError(kFile, 487, "Sequence deleted");
        return;
    }
    std::vector<SDS_PATTERN_SEQUENCE_ITEM> items;
    itsSDS_PatternSequence->GetItems(items);
    // Ids that are already selected are refused by SelectNodeId and keep their existing entries.
    for (const SDS_PATTERN_SEQUENCE_ITEM& item : items) SelectNodeId(item.nodeId);
}

int SDS_PatternSelection::DeselectNodeId(unsigned short nodeId)
{
    auto at = itsSDS_SelectedNode.find(nodeId);
    if (at == itsSDS_SelectedNode.end()) return 0;
    SDS_SelectedNode* node = at->second;
    // Erased before the delete, so the map does not hold a dangling pointer at any point.
    itsSDS_SelectedNode.erase(at);
    delete node;
    return 1;
}

void SDS_PatternSelection::DeselectAll()
{
    while (!itsSDS_SelectedNode.empty()) {
        SDS_SelectedNode* node = itsSDS_SelectedNode.begin()->second;
        itsSDS_SelectedNode.erase(itsSDS_SelectedNode.begin());
        delete node;
    }
}

void SDS_PatternSelection::NotifyPropertyStatusChanged(unsigned int status)
{
    if (!(status & kDeleted)) return;
    for (auto at = itsSDS_SelectedNode.begin(); at != itsSDS_SelectedNode.end();) {
        unsigned short current = 0;
        // An entry survives only if its iterator still stands on the id it was selected under. An
        // entry for 7 whose iterator now reports 9, or no item, is dropped.
        if (currentNodeId(at->second->getItsIfcSDPatternIterator(), current) && current == at->first) {
            ++at;
            continue;
        }
        SDS_SelectedNode* node = at->second;
        // Erasing returns the next entry, which keeps the loop valid.
        at = itsSDS_SelectedNode.erase(at);
        delete node;
    }
}

void SDS_PatternSelection::NotifyDelete()
{
    // With the face null the destructor skips detaching, and with the sequence null the selecting,
    // deleting and duplicating calls log and return. The entries themselves stay until they are
    // deselected.
    itsSDS_IfcPattern = nullptr;
    itsSDS_PatternSequence = nullptr;
}

int SDS_PatternSelection::DeleteSelected()
{
    if (!itsSDS_PatternSequence) {
        LogError(kFile, 63, "Sequence deleted");
        return 0;
    }
    if (itsSDS_SelectedNode.empty()) return 0;
    while (!itsSDS_SelectedNode.empty()) {
        SDS_SelectedNode* node = itsSDS_SelectedNode.begin()->second;
        // Taken out of the map before the sequence is changed, because a deletion notice arriving
        // during Delete could otherwise free this node while it is in use. Starting again from
        // begin() also tolerates entries pruned meanwhile.
        itsSDS_SelectedNode.erase(itsSDS_SelectedNode.begin());
        itsSDS_PatternSequence->Delete(node->getItsIfcSDPatternIterator());
        delete node;
    }
    return 1;
}

int SDS_PatternSelection::DuplicateSelected(unsigned int count)
{
    if (!itsSDS_PatternSequence) {
        LogError(kFile, 200, "Sequence deleted");
        return 0;
    }
    for (auto& [nodeId, node] : itsSDS_SelectedNode) {
        // Zero means success here, unlike this class's own methods. The first failure ends the
        // loop, and duplicates already made are kept.
        if (itsSDS_PatternSequence->Duplicate(node->getItsIfcSDPatternIterator(), count) != 0) {
            LogError(kFile, 204, "Failed duplicating");
            return 0;
        }
    }
    return 1;
}

ifcSDPattern* SDS_PatternSelection::patternOf(SDS_SelectedNode* node) const
{
    // Null when the selected item is a command; callers must test for it.
    return node->getItsIfcSDPatternIterator()->GetPatternIfc();
}

// Combines the limits of the selected patterns: one pattern at a limit puts the whole selection
// there. Patterns reporting (0, 1) and (1, 0) give (1, 1). An empty selection counts as being at
// both limits, while one holding only commands gives (0, 0).
void SDS_PatternSelection::limit(Limit op, int& low, int& high) const
{
    if (itsSDS_SelectedNode.empty()) {
        low = high = 1;
        return;
    }
    low = high = 0;
    for (auto& [nodeId, node] : itsSDS_SelectedNode) {
        // Both are set, and further patterns cannot change the result.
        if (low && high) break;
        ifcSDPattern* p = patternOf(node);
        if (!p) continue;
        int l = 0, h = 0;
        (p->*op)(l, h);
        low = low || l;
        high = high || h;
    }
}

// All or nothing: the limit is checked first, and if one pattern cannot go further in the chosen
// direction, none is stepped. This keeps the selected patterns in step with each other.
int SDS_PatternSelection::step(int (ifcSDPattern::*op)(), OwnLimit own, bool up)
{
    int low = 0, high = 0;
    (this->*own)(low, high);
    if (itsSDS_SelectedNode.empty() || (up ? high : low)) return 0;
    for (auto& [nodeId, node] : itsSDS_SelectedNode)
        if (ifcSDPattern* p = patternOf(node)) (p->*op)();
    return 1;
}

// Returns 1 for any non-empty selection, even if it holds only commands; the results of the single
// calls are not used.
int SDS_PatternSelection::mirror(int (ifcSDPattern::*op)())
{
    if (itsSDS_SelectedNode.empty()) return 0;
    for (auto& [nodeId, node] : itsSDS_SelectedNode)
        if (ifcSDPattern* p = patternOf(node)) (p->*op)();
    return 1;
}

int SDS_PatternSelection::scale(int (ifcSDPattern::*op)(float), float factor)
{
    for (auto& [nodeId, node] : itsSDS_SelectedNode) {
        ifcSDPattern* p = patternOf(node);
        // Stops at the first pattern that refuses the factor; those scaled before it stay scaled.
        // An empty selection returns 1, unlike step and mirror.
        if (p && !(p->*op)(factor)) return 0;
    }
    return 1;
}
