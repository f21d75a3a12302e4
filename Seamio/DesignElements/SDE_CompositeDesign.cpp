/*
 * Forms the inner node of the design tree: it owns child designs, basting designs and one
 * embroidery shape, and answers for the whole subtree by walking them. Designs enter through
 * acceptableChild and adopt and leave through removeChildDesign, and these steps keep parent
 * pointers, the cached tree count, the automatic position and the notices in step. Geometry goes
 * down the tree, as a move, turn or scale is applied to the shape, the children and then the
 * composite itself. Windows and summaries come back up, united or merged from the children. Many
 * lookups go through the basting designs before the children, and indexes count in that order.
 */
#include "Seamio/DesignElements/SDE_CompositeDesign.h"

#include <algorithm>
#include <memory>

#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"
#include "Seamio/DesignElements/SDE_DesignCollectionHelper.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"
#include "Seamio/Interfaces/ifcSDColourBlock.h"
#include "Seamio/Interfaces/ifcSDEditSelection.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/DesignElements/SDE_BastingHelper.h"
#include "Seamio/Interfaces/ifcSDBastingDesign.h"
#include "Seamio/Interfaces/ifcSDBastingDesignFactory.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/Shapes/SDShape.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeBase.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"
#include "Seamio/Shapes/SDE_NodeDB.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Shapes/QORDeleteObject.h"

namespace {
const char* const kUnit = "SDE_CompositeDesign";
// A replacement shape's line is made again with these points when it is set.
constexpr int kReplacementCurvePoints = 200;
} // namespace

// Without a shape factory the composite has no shape. The shape getters then answer 13, and the
// code that uses the shape has to test the pointer.
SDE_CompositeDesign::SDE_CompositeDesign(RCPtr<SharedMutex> mutex) : SDE_Design(mutex)
{
    if (ifcSDEmbroideryShapeFactory* factory = ifcSDEmbroideryShapeFactory::Instance())
        itsSDE_IfcEmbroideryShape = factory->Create();
}

// Deep copy of the children and the shape, so that each composite deletes its own. Basting designs
// are not copied, and the copy starts without them.
SDE_CompositeDesign::SDE_CompositeDesign(SDE_CompositeDesign const* source)
    : SDE_Design(*source), SDE_IfcCompositeDesign(*source)
{
    for (SDE_Design* child : source->itsChildDesign) {
        ifcSDDesign* made = child->Clone();
        SDE_Design* copy = SDE_Design::FromInterface(made);
        if (!copy) {
            // no id was left for it: it cannot be a node of the tree
            delete made;
            continue;
        }
        // Linked directly instead of through AddChildDesign: a copy under construction should
        // neither send notices nor work out a new position, as it already has the source's.
        copy->SetParent(this);
        addItsChildDesign(copy);
    }
    autoPosition = source->autoPosition;
    shapeSizeSufficient = source->shapeSizeSufficient;
    if (source->itsSDE_IfcEmbroideryShape) itsSDE_IfcEmbroideryShape = source->itsSDE_IfcEmbroideryShape->Clone();
}

SDE_CompositeDesign::~SDE_CompositeDesign()
{
    deleteBastings();
    deleteChildDesign();
    delete itsSDE_IfcEmbroideryShape;
    cleanUpRelations();
}

void SDE_CompositeDesign::deleteBastings()
{
    // The array is emptied before the designs are deleted, so anything their destructors reach
    // through this composite finds no half-deleted entries.
    std::vector<SDE_Design*> gone;
    gone.swap(itsBasting);
    std::for_each(gone.begin(), gone.end(), QORDeleteObject());
}

void SDE_CompositeDesign::deleteChildDesign()
{
    std::vector<SDE_Design*> gone;
    gone.swap(itsChildDesign);
    std::for_each(gone.begin(), gone.end(), QORDeleteObject());
}

// Only takes the pointer out of the array. removeChildDesign is the full step, with parent, notice
// and position.
void SDE_CompositeDesign::removeItsChildDesign(SDE_Design* design)
{
    auto it = std::find(itsChildDesign.begin(), itsChildDesign.end(), design);
    if (it != itsChildDesign.end()) itsChildDesign.erase(it);
}

void SDE_CompositeDesign::cleanUpRelations()
{
    itsBasting.clear();
    itsChildDesign.clear();
    itsSDE_IfcEmbroideryShape = nullptr;
}

void SDE_CompositeDesign::updateAutoPosition()
{
    // With automatic positioning off, the position stays where it was set. With it on, the helper
    // writes the new position straight into the settings and no child is moved.
    if (!autoPosition) return;
    SDE_DesignCollectionHelper helper(this);
    helper.GetNewPosition(m_setting.Position);
}

// Gives the design behind the interface when it may become a child here, else null. Refused are a
// design that FromInterface does not know, this composite itself, a design that already has a
// parent, and an ancestor of this composite, which would close the tree into a ring.
SDE_Design* SDE_CompositeDesign::acceptableChild(ifcSDDesign* design) const
{
    SDE_Design* candidate = SDE_Design::FromInterface(design);
    if (!candidate || candidate == this || candidate->getItsParentDesign()) return nullptr;
    for (SDE_Design const* up = itsParentDesign; up; up = up->getItsParentDesign())
        if (up == candidate) return nullptr;
    return candidate;
}

// Makes no checks of its own: the design must have passed acceptableChild. Counts, position and
// notices are left to the caller, so that a batch pays for them once.
void SDE_CompositeDesign::adopt(SDE_Design* design)
{
    design->SetParent(this);
    addItsChildDesign(design);
}

// On 1 the composite owns the design; on 0 nothing has changed and the design is still the
// caller's to delete, as Duplicate and Concatenate do.
int SDE_CompositeDesign::AddChildDesign(ifcSDDesign* design)
{
    QORGuard guard(modelMutex());
    SDE_Design* child = acceptableChild(design);
    if (!child) return 0;
    adopt(child);
    numInTreeDirty = true;
    // The last fit on the shape was worked out without this child, so it no longer counts.
    shapeSizeSufficient = 0;
    updateAutoPosition();
    SetPropertiesDirty(kChildDesignsAdded, child->GetNodeId(), kNotifyPublic);
    return 1;
}

// Takes the designs in list order and passes over those acceptableChild refuses, which stay with
// the caller without further word. One notice with id 0 stands for the whole batch.
void SDE_CompositeDesign::InsertNewDesigns(std::list<ifcSDDesign*> const& designs)
{
    QORGuard guard(modelMutex());
    for (ifcSDDesign* design : designs)
        if (SDE_Design* child = acceptableChild(design)) adopt(child);
    numInTreeDirty = true;
    shapeSizeSufficient = 0;
    updateAutoPosition();
    SetPropertiesDirty(kChildDesignsAdded, 0, kNotifyAll);
}

int SDE_CompositeDesign::removeChildDesign(SDE_Design* design)
{
    if (std::find(itsChildDesign.begin(), itsChildDesign.end(), design) == itsChildDesign.end()) return 0;
    numInTreeDirty = true;
    // The notice goes out while the design is still in the array and has its parent, so that a
    // listener can still look the id up.
    SetPropertiesDirty(kChildDesignRemoved, design->GetNodeId(), kNotifyPublic);
    design->SetParent(nullptr);
    removeItsChildDesign(design);
    updateAutoPosition();
    return 1;
}

// Looks among the direct entries only. The design that comes back has no parent any more and
// belongs to the caller.
ifcSDDesign* SDE_CompositeDesign::DetachChildDesign(unsigned short nodeId)
{
    QORGuard guard(modelMutex());
    SDE_Design* design = GetChildDesign(nodeId, SD_ITERATOR_MODE_FLAT);
    // basting designs leave only through the basting operations
    if (!design || !removeChildDesign(design)) return nullptr;
    return design;
}

int SDE_CompositeDesign::DeleteChildDesign(unsigned short nodeId)
{
    QORGuard guard(modelMutex());
    // DetachChildDesign locks the model mutex again on the same thread, so the mutex has to allow
    // nested locking.
    ifcSDDesign* design = DetachChildDesign(nodeId);
    if (!design) return 0;
    delete design;
    return 1;
}

// The result is 1 as soon as one of the ids could be deleted; ids not found here are passed over.
int SDE_CompositeDesign::DeleteChildDesigns(std::list<unsigned short>& nodeIds)
{
    int deleted = 0;
    for (unsigned short id : nodeIds)
        if (DeleteChildDesign(id)) deleted = 1;
    return deleted;
}

int SDE_CompositeDesign::MoveChildsLayer(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction)
{
    QORGuard guard(modelMutex());
    return moveChildsLayerHelper(nodeIds, direction, true);
}

bool SDE_CompositeDesign::IsMoveChildsLayerPossible(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction)
{
    QORGuard guard(modelMutex());
    // A trial run of the same walk without the swaps. The helper gives 0 when at least one child
    // could move and 13 when none could.
    return moveChildsLayerHelper(nodeIds, direction, false) == 0;
}

// One walk serves both directions: reverse iterators turn a move toward the end into a move toward
// the beginning. An unknown direction gives 13.
int SDE_CompositeDesign::moveChildsLayerHelper(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction, bool move)
{
    if (direction == SDE_LAYER_TOWARD_BEGINNING)
        return rangeMoveChildsLayer(nodeIds, move, itsChildDesign.begin(), itsChildDesign.end());
    if (direction == SDE_LAYER_TOWARD_END)
        return rangeMoveChildsLayer(nodeIds, move, itsChildDesign.rbegin(), itsChildDesign.rend());
    return 13;
}

// Swaps each chosen child with the unchosen one before it. With A B C D and C, D chosen, the walk
// swaps C with B, then D with B, and leaves A C D B. A chosen child at the first place, or right
// behind another chosen one that cannot move, stays where it is.
template <class Iterator>
int SDE_CompositeDesign::rangeMoveChildsLayer(std::vector<unsigned short> const& nodeIds, bool move, Iterator first, Iterator end)
{
    auto chosen = [&nodeIds](SDE_Design* d) {
        return std::find(nodeIds.begin(), nodeIds.end(), d->GetNodeId()) != nodeIds.end();
    };
    int result = 13;
    if (first == end) return result;
    // Positions, not designs: behind a swap the walk goes on from the place the
    // moved child left, so a run of chosen children moves as a block.
    for (Iterator previous = first, current = std::next(first); current != end; previous = current, ++current) {
        if (!chosen(*current) || chosen(*previous)) continue;
        if (move) {
            SetPropertiesDirty(kChildLayersMoved, (*previous)->GetNodeId(), kNotifyPublic);
            SetPropertiesDirty(kChildLayersMoved, (*current)->GetNodeId(), kNotifyPublic);
            std::iter_swap(previous, current);
        }
        result = 0;
    }
    return result;
}

// Moves the source's non-empty children to the end of this composite in their order and then
// destroys the source. On 1 the source pointer is dead; on 0 both composites are unchanged and the
// source still belongs to the caller.
int SDE_CompositeDesign::Concatenate(ifcSDCompositeDesign* source, ifcSDEditSelection* selection)
{
    if (source == static_cast<ifcSDCompositeDesign*>(this)) {
        LogError(kUnit, __LINE__, "concatenate not possible, composites are same");
        return 0;
    }
    if (!source) {
        LogError(kUnit, __LINE__, "concatenate not possible, composite == NULL");
        return 0;
    }
    QORGuard guard(modelMutex());
    // Asked what it is, not cast blindly: only a living composite of this
    // library can give up its children and be destroyed here.
    auto* composite = dynamic_cast<SDE_CompositeDesign*>(source);
    if (!composite || SDE_Design::FromInterface(composite) != composite) {
        LogError(kUnit, __LINE__, "concatenate not possible, composite is not a design of the tree");
        return 0;
    }
    // The source is destroyed at the end: one that another composite holds, or
    // that holds this one, would be deleted twice or take this one with it.
    bool ancestor = false;
    for (SDE_Design const* up = this; up && !ancestor; up = up->getItsParentDesign()) ancestor = up == composite;
    if (composite->getItsParentDesign() || ancestor) {
        LogError(kUnit, __LINE__, "concatenate not possible, composite belongs to a tree");
        return 0;
    }
    std::unique_ptr<SDE_IfcDesignIterator> walk(composite->CreateDesignIterator(SD_ITERATOR_MODE_FLAT));
    if (!walk) {
        LogError(kUnit, __LINE__, "concatenate not possible, iterator == NULL");
        return 0;
    }
    // The check pass walks the source as the flat walk does, basting designs
    // first; a refusal leaves both composites untouched.
    for (walk->First(SD_DIRECTION_FORWARD); !walk->IsDone(SD_DIRECTION_FORWARD); walk->Next(SD_DIRECTION_FORWARD)) {
        SDE_Design* entry = walk->GetCurrentDesign();
        // An id that is already among the direct entries here refuses the whole operation, before
        // anything has been moved.
        if (entry && Contains(entry->GetNodeId(), SD_ITERATOR_MODE_FLAT)) return 0;
    }
    // A detachment closes the gap, so the walk stays in place after one; the
    // basting designs, which cannot be detached, are stepped over.
    walk->First(SD_DIRECTION_FORWARD);
    while (!walk->IsDone(SD_DIRECTION_FORWARD)) {
        SDE_Design* entry = walk->GetCurrentDesign();
        ifcSDDesign* detached = entry ? composite->DetachChildDesign(entry->GetNodeId()) : nullptr;
        if (!detached) {
            walk->Next(SD_DIRECTION_FORWARD);
            continue;
        }
        // An empty child is not worth moving. It has already been detached and so has no other
        // owner to delete it.
        if (entry->IsEmpty()) {
            delete detached;
            continue;
        }
        const unsigned short id = entry->GetNodeId();
        // cannot be refused after the checks above; never leaked if it were
        if (!AddChildDesign(detached)) {
            delete detached;
            continue;
        }
        if (selection) selection->SelectNodeId(id);
    }
    // The iterator walks the source, so it has to go before the source does. The basting designs
    // still in the source are deleted along with it.
    walk.reset();
    delete composite;
    notifyPropertyStatusChanged(kChildDesignsAdded, 0, kNotifyPublic);
    return 1;
}

// The clone is not added to this composite and has no place in its tree yet; the caller owns it.
// Duplicate is the variant that adds the copy.
ifcSDDesign* SDE_CompositeDesign::DuplicateChildDesign(unsigned short nodeId)
{
    SDE_Design* design = GetChildDesign(nodeId, SD_ITERATOR_MODE_FLAT);
    if (!design) {
        LogError(kUnit, __LINE__, "duplicate: node ID error");
        return nullptr;
    }
    return design->Clone();
}

unsigned short SDE_CompositeDesign::Duplicate(unsigned short nodeId)
{
    SDE_Design* design = GetChildDesign(nodeId, SD_ITERATOR_MODE_FLAT);
    if (!design) {
        LogError(kUnit, __LINE__, "duplicate: node ID error");
        return 0;
    }
    ifcSDDesign* copy = design->Clone();
    if (!copy) {
        LogError(kUnit, __LINE__, "duplicate: new design == NULL");
        return 0;
    }
    // Read before the copy is handed over, so the result does not depend on what listeners do with
    // the new child during AddChildDesign.
    const unsigned short id = copy->GetNodeId();
    if (!AddChildDesign(copy)) {
        delete copy;
        return 0;
    }
    return id;
}

// Flat compares the ids of the direct entries; deep and single ask the entries in turn, and a
// composite does not test its own id. If this holds composite 7 and that holds design 9, flat
// finds 7 but not 9, and deep finds 9 but not 7. Single reaches down to the ids of colour blocks.
int SDE_CompositeDesign::Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const
{
    if (mode != SD_ITERATOR_MODE_FLAT && mode != SD_ITERATOR_MODE_DEEP && mode != SD_ITERATOR_MODE_SINGLE) return 0;
    auto contains = [&](std::vector<SDE_Design*> const& range) {
        for (SDE_Design* entry : range) {
            if (mode == SD_ITERATOR_MODE_FLAT ? entry->GetNodeId() == nodeId : entry->Contains(nodeId, mode) != 0)
                return true;
        }
        return false;
    };
    return contains(itsBasting) || contains(itsChildDesign) ? 1 : 0;
}

// In deep mode a nested composite is searched but not matched by its own id, so the result there
// is a leaf. In the other modes the direct entries are compared, nested composites included.
SDE_Design* SDE_CompositeDesign::GetChildDesign(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    auto find = [&](std::vector<SDE_Design*> const& range) -> SDE_Design* {
        for (SDE_Design* entry : range) {
            SDE_IfcCompositeDesign* composite = entry->GetSDE_IfcCompositeDesign();
            if (mode == SD_ITERATOR_MODE_DEEP && composite) {
                if (SDE_Design* found = composite->GetChildDesign(nodeId, mode)) return found;
            } else if (entry->GetNodeId() == nodeId) {
                return entry;
            }
        }
        return nullptr;
    };
    SDE_Design* found = find(itsBasting);
    return found ? found : find(itsChildDesign);
}

// Index 0 stands for the composite itself and gives null here. With two basting designs and three
// children, 1 and 2 are the bastings and 3 to 5 the children: index 4 becomes 2 and gives the
// second child. The count of the tree also includes nested designs, so an index can pass the first
// test and still lie beyond the direct children.
SDE_Design* SDE_CompositeDesign::GetDesignAt(unsigned int index)
{
    if (index == 0 || index >= GetNumInTree()) return nullptr;
    if (index <= itsBasting.size()) return itsBasting[index - 1];
    index -= static_cast<unsigned int>(itsBasting.size());
    return index <= itsChildDesign.size() ? itsChildDesign[index - 1] : nullptr;
}

unsigned int SDE_CompositeDesign::GetNumChildren()
{
    return static_cast<unsigned int>(itsBasting.size() + itsChildDesign.size());
}

// Counts leaves: a nested composite adds what it contains but not itself.
unsigned int SDE_CompositeDesign::GetNumDesigns()
{
    unsigned int count = 0;
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range) {
            SDE_IfcCompositeDesign* composite = entry->GetSDE_IfcCompositeDesign();
            count += composite ? composite->GetNumDesigns() : 1;
        }
    return count;
}

// Counts nodes, this composite included. One holding a leaf and a composite with two leaves gives
// 1 + 1 + 3 = 5, where GetNumDesigns gives 3. The count is cached, so code that changes either
// array has to set numInTreeDirty.
unsigned int SDE_CompositeDesign::GetNumInTree()
{
    if (!numInTreeDirty) return numInTree;
    unsigned int count = 1;
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range) {
            SDE_IfcCompositeDesign* composite = entry->GetSDE_IfcCompositeDesign();
            count += composite ? composite->GetNumInTree() : 1;
        }
    numInTree = count;
    numInTreeDirty = false;
    return numInTree;
}

void SDE_CompositeDesign::SetPropertiesDirty(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope)
{
    // Catches structural changes that are reported through this method, so that the next
    // GetNumInTree counts again.
    if (flags & (kChildDesignsAdded | kChildDesignRemoved)) numInTreeDirty = true;
    SDE_Design::SetPropertiesDirty(flags, nodeId, scope);
}

// Records the children's states in array order and then this composite's own set-up. It is all or
// nothing: if one child gives no memento, the parts gathered so far are deleted and the result is
// null. Basting designs are not recorded.
ifcSDDesignMemento* SDE_CompositeDesign::CreateMemento()
{
    auto* memento = new SDE_CompositeDesignMemento(GetNodeId());
    for (SDE_Design* child : itsChildDesign) {
        ifcSDDesignMemento* part = child->CreateMemento();
        if (!part) {
            SDE_CompositeDesignMemento::DeleteTree(memento);
            return nullptr;
        }
        memento->addChildMemento(part);
    }
    memento->setState(m_setting, m_setUpTransform);
    return memento;
}

// Children and recorded parts are paired by position, so the array must have the order it had when
// the memento was made. A child that refuses its part turns the result to 0, but the other
// children and the composite's own set-up are still restored.
int SDE_CompositeDesign::SetMemento(ifcSDDesignMemento const* memento)
{
    if (!isMementoOfThis(memento) || !memento->getCompositeDesignMementoIfc()) return 0;
    ifcSDCompositeDesignMemento const& own = *memento->getCompositeDesignMementoIfc();
    int result = 1;
    unsigned int index = 0;
    for (SDE_Design* child : itsChildDesign)
        if (!child->SetMemento(own.getMementoAt(index++))) result = 0;
    restoreSetUp(own, kNotifyAll);
    return result;
}

// The result alone cannot tell a leaf from an id that is not below this composite, as both give 0;
// found is 1 for the leaf and 0 for the missing id. The recursion stops on found for that reason.
// Basting designs are not looked at.
int SDE_CompositeDesign::IsCompositeDesign(unsigned short nodeId, int& found)
{
    QORGuard guard(modelMutex());
    found = 0;
    if (nodeId == GetNodeId()) return 1;
    for (SDE_Design* child : itsChildDesign) {
        SDE_IfcCompositeDesign* composite = child->GetSDE_IfcCompositeDesign();
        if (child->GetNodeId() == nodeId) {
            found = 1;
            return composite ? 1 : 0;
        }
        if (composite) {
            const int result = composite->IsCompositeDesign(nodeId, found);
            if (found) return result;
        }
    }
    return 0;
}

// Appends the colour block ids of the design with this id, searching basting designs, children and
// nested composites. The composite's own id gives nothing; GetColourBlocks serves that case.
unsigned int SDE_CompositeDesign::GetNodeIdColourBlocks(unsigned short nodeId, std::list<unsigned short>& ids, int& found)
{
    QORGuard guard(modelMutex());
    found = 0;
    if (nodeId == GetNodeId()) return 0;
    for (SDE_Design* basting : itsBasting)
        if (basting->GetNodeId() == nodeId) {
            basting->GetColourBlocks(ids);
            found = 1;
            return 1;
        }
    for (SDE_Design* child : itsChildDesign) {
        if (child->GetNodeId() == nodeId) {
            child->GetColourBlocks(ids);
            found = 1;
            return 1;
        }
        if (SDE_IfcCompositeDesign* composite = child->GetSDE_IfcCompositeDesign()) {
            const unsigned int result = composite->GetNodeIdColourBlocks(nodeId, ids, found);
            if (found) return result;
        }
    }
    return 0;
}

// Writes at most capacity ids, bastings first, and drops the rest. The number written is not
// returned, so size the array with GetNumChildren.
void SDE_CompositeDesign::GetChildNodes(unsigned short* nodes, unsigned int capacity)
{
    if (!nodes) return;
    unsigned int written = 0;
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range) {
            if (written == capacity) return;
            if (entry) nodes[written++] = entry->GetNodeId();
        }
}

void SDE_CompositeDesign::GetChildNodes(std::list<unsigned short>& nodes)
{
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range)
            if (entry) nodes.push_back(entry->GetNodeId());
}

// The predicate sees the direct entries only, and without a predicate no id is added.
void SDE_CompositeDesign::GetChildNodesIf(std::list<unsigned short>& nodes, DesignPredicate predicate)
{
    if (!predicate) return;
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range)
            if (entry && predicate(entry)) nodes.push_back(entry->GetNodeId());
}

// Flat lists the direct entries; deep replaces a nested composite by its contents, so its own id
// does not appear. Basting designs come first at each level.
void SDE_CompositeDesign::GetDesigns(SD_ITERATOR_MODE mode, std::vector<unsigned short>& ids)
{
    QORGuard guard(modelMutex());
    if (mode != SD_ITERATOR_MODE_FLAT && mode != SD_ITERATOR_MODE_DEEP) return;
    for (SDE_Design* basting : itsBasting) ids.push_back(basting->GetNodeId());
    for (SDE_Design* child : itsChildDesign) {
        if (mode == SD_ITERATOR_MODE_DEEP && child->GetSDE_IfcCompositeDesign())
            child->GetDesigns(SD_ITERATOR_MODE_DEEP, ids);
        else
            ids.push_back(child->GetNodeId());
    }
}

void SDE_CompositeDesign::GetColourBlocks(std::list<unsigned short>& ids)
{
    QORGuard guard(modelMutex());
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range) entry->GetColourBlocks(ids);
}

void SDE_CompositeDesign::GetColourBlocks(std::vector<unsigned short>& ids)
{
    QORGuard guard(modelMutex());
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range) entry->GetColourBlocks(ids);
}

// Basting designs do not count: a composite that holds nothing but bastings and empty children is
// empty. Concatenate drops such a child instead of moving it.
bool SDE_CompositeDesign::IsEmpty()
{
    for (SDE_Design* child : itsChildDesign)
        if (!child->IsEmpty()) return false;
    return true;
}

unsigned char SDE_CompositeDesign::SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    // each leaf takes its blocks' records from the front of the one list
    for (SDE_Design* child : itsChildDesign) child->SetUserOptionsContainer(options);
    return 0;
}

unsigned char SDE_CompositeDesign::SetUserOptions(SD_DESIGN_OPTIONS const& options, int value)
{
    for (SDE_Design* child : itsChildDesign) child->SetUserOptions(options, value);
    return 0;
}

// Appends the records child by child in array order, the order in which SetUserOptionsContainer
// takes them off again. The children must not be reordered between the two calls if the records
// are to reach the same blocks.
unsigned char SDE_CompositeDesign::GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options)
{
    QORGuard guard(modelMutex());
    for (SDE_Design* child : itsChildDesign) child->GetUserOptionsContainer(options);
    return 0;
}

// The iterators come from registered maker functions. An unregistered maker or an unknown mode
// gives null, which callers have to expect.
SDE_IfcDesignIterator* SDE_CompositeDesign::CreateChildDesignIterator(SD_ITERATOR_MODE mode)
{
    if (mode != SD_ITERATOR_MODE_FLAT && mode != SD_ITERATOR_MODE_DEEP && mode != SD_ITERATOR_MODE_SINGLE) return nullptr;
    SDE_DesignIteratorMaker make = SDE_GetIteratorMakers().designIterator;
    return make ? make(this, m_mutex, mode) : nullptr;
}

SDE_IfcColourBlockIterator* SDE_CompositeDesign::CreateColourBlockIterator()
{
    SDE_ColourBlockIteratorMaker make = SDE_GetIteratorMakers().colourBlockIterator;
    return make ? make(this, m_mutex) : nullptr;
}

ifcSDEditSelection* SDE_CompositeDesign::CreateEditSelection(SD_ITERATOR_MODE mode)
{
    SDE_EditSelectionMaker make = SDE_GetIteratorMakers().editSelection;
    if (!make) return nullptr;
    SDE_IfcDesignObserver* observer = nullptr;
    ifcSDEditSelection* selection = make(this, m_mutex, mode, observer);
    // The maker hands back the selection's observer side separately. It is attached here so that
    // the selection hears of changes in this composite.
    if (selection && observer) AttachInternalObserver(observer);
    return selection;
}

// Gives an iterator that starts at the composite with this id, here or further down. The id of a
// leaf gives null, since only a composite is taken as a starting point.
ifcSDEmbroideryIterator* SDE_CompositeDesign::CreateEmbroideryIteratorFor(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    QORGuard guard(modelMutex());
    if (nodeId == GetNodeId()) return CreateEmbroideryIterator(mode);
    for (auto const* range : {&itsBasting, &itsChildDesign})
        for (SDE_Design* entry : *range) {
            const bool composite = entry->GetSDE_IfcCompositeDesign() != nullptr;
            ifcSDEmbroideryIterator* iterator = nullptr;
            if (entry->GetNodeId() == nodeId)
                iterator = composite ? entry->CreateEmbroideryIterator(mode) : nullptr;
            else if (composite)
                iterator = entry->CreateEmbroideryIteratorFor(nodeId, mode);
            if (iterator) return iterator;
        }
    return nullptr;
}

// Finds the composite that directly holds the design and has that one make the iterator, so the
// iteration covers its designs and not those of the composites above. This composite's own id
// gives null, because it is no entry of itself.
ifcSDEmbroideryIterator* SDE_CompositeDesign::CreateEmbroideryIteratorSetAt(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    QORGuard guard(modelMutex());
    if (nodeId == GetNodeId()) return nullptr;
    bool direct = false;
    for (auto const* range : {&itsBasting, &itsChildDesign}) {
        for (SDE_Design* entry : *range) {
            if (entry->GetNodeId() == nodeId) {
                direct = true;
                break;
            }
            if (ifcSDEmbroideryIterator* iterator = entry->CreateEmbroideryIteratorSetAt(nodeId, mode)) return iterator;
        }
        if (direct) break;
    }
    if (!direct) return nullptr;
    ifcSDEmbroideryIterator* iterator = CreateEmbroideryIterator(mode);
    if (!iterator) return nullptr;
    // Automatic jump stitches are off during the search, so that stepping over designs does not
    // create any, and on again before the iterator is handed out.
    iterator->SetAutoJumpStitch(0);
    iterator->FirstDesign(SD_DIRECTION_FORWARD);
    while (!iterator->IsDoneDesign(SD_DIRECTION_FORWARD)) {
        ifcSDDesign* design = iterator->GetCurrentDesign();
        if (!design) {
            delete iterator;
            return nullptr;
        }
        if (design->GetNodeId() == nodeId) break;
        iterator->NextDesign(SD_DIRECTION_FORWARD);
    }
    iterator->SetAutoJumpStitch(1);
    return iterator;
}

ifcSDDesign* SDE_CompositeDesign::Clone() { return SDE_Factory::Complete(new SDE_CompositeDesign(this)); }

// Listeners inside the library are told of each basting design while it still exists. The public
// notice follows after the deletion and carries the composite's own id.
void SDE_CompositeDesign::DeleteBasting()
{
    numInTreeDirty = true;
    m_propertiesDirty = 1;
    for (SDE_Design* basting : itsBasting)
        if (basting) notifyPropertyStatusChanged(kChildDesignRemoved, basting->GetNodeId(), kNotifyInternal);
    deleteBastings();
    notifyPropertyStatusChanged(kChildDesignRemoved, GetNodeId(), kNotifyPublic);
}

// An index beyond the array does nothing. The bastings behind the deleted one move down: after
// deleting 1, the former number 2 is number 1.
void SDE_CompositeDesign::DeleteBasting(unsigned int index)
{
    if (index >= itsBasting.size()) return;
    numInTreeDirty = true;
    m_propertiesDirty = 1;
    SDE_Design* gone = itsBasting[index];
    if (gone) notifyPropertyStatusChanged(kChildDesignRemoved, gone->GetNodeId(), kNotifyInternal);
    itsBasting.erase(itsBasting.begin() + index);
    delete gone;
    notifyPropertyStatusChanged(kChildDesignRemoved, GetNodeId(), kNotifyPublic);
}

namespace {
// The colour of every basting thread.
constexpr unsigned char kBastingRed = 255;

// Segments of a shape: a jump ends one, and the last point ends the last.
std::size_t segmentsOf(std::list<ifcSDEmbroideryShape::ControlPoint_T> const& points)
{
    // Must come before the loop, which steps past the first point at once and cannot do so in an
    // empty list.
    if (points.empty()) return 0;
    std::size_t segments = 1;
    // The last point's own flag is not read. Four points flagged connected, not connected,
    // connected and anything give 1 + 1 = 2 segments.
    for (auto it = points.begin(); std::next(it) != points.end(); ++it)
        if (!it->connected) ++segments;
    return segments;
}

// The one set of sewing values that CreateBasting uses, whatever segment it works on.
SDE_BastingHelper::Configuration_T bastingConfiguration()
{
    SDE_BastingHelper::Configuration_T c;
    c.stitchLength = VFIXED(6000);
    c.startStitchLength = VFIXED(1500);
    c.cornerMergeLength = VFIXED(3000);
    c.tieOffLength = VFIXED(1000);
    c.minSharpDistance = VFIXED(3000);
    c.zigZagWidth = VFIXED(0);
    c.startStitchCount = 3;
    c.startStitchRepeat = 2;
    c.bastingCut = true;
    c.tripleStitch = false;
    c.cutAtEnd = true;
    return c;
}
} // namespace

// Covers the first basting design only, whatever the mode; null when there is none.
SDE_IfcDesignIterator* SDE_CompositeDesign::CreateBastingDesignIterator(SD_ITERATOR_MODE)
{
    if (itsBasting.empty()) return nullptr;
    SDE_SingleDesignIteratorMaker make = SDE_GetIteratorMakers().singleDesignIterator;
    return make ? make(itsBasting.front(), m_mutex) : nullptr;
}

// Adds one red colour block of basting stitches to the basting design number index. It works on a
// clone of the shape, since the clone is moved and its line fragments are changed. It returns
// without a result when a service, a segment or the data is lacking.
void SDE_CompositeDesign::CreateBasting(ifcSDEmbroideryShape const* shape, AffineTransform const& transform,
    unsigned int index)
{
    ifcSDBastingDesignFactory* factory = ifcSDBastingDesignFactory::Instance();
    ifcSDThreadFactory* threads = ifcSDThreadFactory::Instance();
    SDE_BastingHelper* helper = SDE_BastingHelper::Instance();
    if (!shape || !factory || !threads || !helper) return;
    {
        // Basting follows the shape's segments: none beyond them, none without points.
        std::list<ifcSDEmbroideryShape::ControlPoint_T> points;
        shape->GetControlPoints(points);
        if (index >= segmentsOf(points)) return;
    }
    std::unique_ptr<ifcSDEmbroideryShape> clone(shape->Clone());
    if (!clone) return;
    clone->SetLineFragments(10);
    // Fills the array up to the index: a first call with index 2 makes designs 0, 1 and 2, of
    // which 0 and 1 stay without blocks until they are asked for.
    while (itsBasting.size() <= index) {
        SDE_Design* made = SDE_Design::FromInterface(factory->Create());
        if (!made) return;
        made->SetParent(this);
        itsBasting.push_back(made);
        numInTreeDirty = true;
    }
    SDE_Design* basting = itsBasting[index];
    ifcSDBastingDesign* face = basting->GetBastingDesignIfc();
    if (!face) return;

    // The stitches are made relative to the transform's origin; its turn and
    // scale become the basting design's set-up while it has none of its own.
    float m00, m01, m10, m11, tx, ty;
    transform.GetTransform(m00, m01, m10, m11, tx, ty);
    AffineTransform back;
    back.SetTransform(1.0f, 0.0f, 0.0f, 1.0f, -tx, -ty);
    clone->Transform(back);
    AffineTransform current;
    basting->GetTransform(current);
    // Tested so that a second call for the same basting design does not overwrite the set-up it
    // already has.
    if (current.IsIdentity()) {
        AffineTransform linear, inverse;
        linear.SetTransform(m00, m01, m10, m11, 0.0f, 0.0f);
        // The set-up gets the inverse of the linear part: a scale of 2 in the transform becomes
        // 0.5 here. The shift is left out, as the clone has already been moved by it.
        linear.CreateInverse(inverse);
        basting->SetSetUp(basting->GetSettings(), inverse);
    }

    ifcSDColourBlock* block = face->CreateColourBlock();
    if (!block) return;
    const unsigned short blockId = block->GetNodeId();
    std::list<ifcSDEmbroideryShape::ControlPoint_T> points;
    clone->GetControlPoints(points);
    // The first control point is the block's origin. The list has one, because a shape without
    // points was turned away by the segment test above.
    block->SetOffset(Coordinate_T<int>(points.front().x, points.front().y));
    // From here the basting design holds the block, so the early returns below do not free it.
    face->AddColourBlock(block);

    std::unique_ptr<ifcSDThread> thread(threads->Create());
    if (!thread) return;
    // A new thread may come with colours. They are cleared so that the one added next is number 0.
    thread->DeleteAllThreadColours();
    thread->AddThreadColour();
    if (ifcSDThreadColour* colour = thread->GetThreadColour(0)) colour->SetColour(RGB_T {kBastingRed, 0, 0});
    block->SetThread(thread.get());

    SD_STITCH_DATA data;
    if (!helper->CreateStitchData(clone.get(), bastingConfiguration(), data)) return;
    block->AddStitchData(data, SD_STITCH_DATA_COMMON);

    // The internal notice names the new block, the public one this composite. Marking the window
    // and the summary as out of date first lets listeners that ask at once get fresh values.
    if (blockId != 0) {
        m_staticWindowDirty = true;
        numInTreeDirty = true;
        m_propertiesDirty = 1;
        notifyPropertyStatusChanged(kChildDesignsAdded, blockId, kNotifyInternal);
        notifyPropertyStatusChanged(kChildDesignsAdded, GetNodeId(), kNotifyPublic);
    }
}

// Without a shape the user id is set to 0 and the result is 13. The curve is filled in only for a
// shape built on SDE_EmbroideryShapeBase; for another kind it stays as the caller passed it.
unsigned char SDE_CompositeDesign::GetShape(SD_SHAPE& shape) const
{
    auto const* own = dynamic_cast<SDE_EmbroideryShapeBase const*>(itsSDE_IfcEmbroideryShape);
    if (!itsSDE_IfcEmbroideryShape) {
        shape.UserId = 0;
        return 13;
    }
    itsSDE_IfcEmbroideryShape->GetUserId(shape.UserId);
    if (own) own->GetCurve(shape.Curve);
    return 0;
}

// Fills the object the pointer refers to; the pointer itself is not changed, although it is passed
// by reference.
unsigned char SDE_CompositeDesign::GetShape(ifcSDEmbroideryShape*& shape) const
{
    // Assigned into the caller's shape, which must be one of the library's own.
    auto* into = dynamic_cast<SDE_IfcEmbroideryShape*>(shape);
    if (!into || !itsSDE_IfcEmbroideryShape) return 13;
    *into = static_cast<ifcSDEmbroideryShape const&>(*itsSDE_IfcEmbroideryShape);
    return 0;
}

unsigned char SDE_CompositeDesign::SetShape(SD_SHAPE const& shape)
{
    // The lookup uses the low 16 bits of the user id, while the full id is stored on the shape
    // further down.
    SDE_IfcEmbroideryShape* replacement =
        SDE_NodeDB::Instance()->GetReplacementEmbroideryShapeClone(static_cast<unsigned short>(shape.UserId));
    if (replacement) {
        // The replacement is a clone made for this composite, which owns it from now on and so
        // must delete the old shape first.
        delete itsSDE_IfcEmbroideryShape;
        itsSDE_IfcEmbroideryShape = replacement;
        if (auto* own = dynamic_cast<SDE_EmbroideryShapeBase*>(replacement)) {
            if (Curve<float> const* curve = own->GetCurve()) {
                // The shape hands out its curve as const, so the points are computed on a copy and
                // set back.
                Curve<float> computed(*curve);
                computed.ComputeCurve(kReplacementCurvePoints);
                own->SetCurve(computed);
            }
        }
        replacement->SetUserId(shape.UserId);
    } else if (itsSDE_IfcEmbroideryShape) {
        if (auto* own = dynamic_cast<SDE_EmbroideryShapeBase*>(itsSDE_IfcEmbroideryShape)) own->SetCurve(shape.Curve);
        itsSDE_IfcEmbroideryShape->SetUserId(shape.UserId);
    }
    shapeSizeSufficient = 0;
    return 0;
}

unsigned char SDE_CompositeDesign::SetShape(ifcSDEmbroideryShape const* shape)
{
    if (!shape || !itsSDE_IfcEmbroideryShape) return 13;
    unsigned int userId = 0;
    shape->GetUserId(userId);
    if (SDE_IfcEmbroideryShape* replacement =
            SDE_NodeDB::Instance()->GetReplacementEmbroideryShapeClone(static_cast<unsigned short>(userId))) {
        // The shape passed in may be the very one deleted here. Its user id was read before, and
        // it is not touched again on this path.
        delete itsSDE_IfcEmbroideryShape;
        itsSDE_IfcEmbroideryShape = replacement;
    } else if (shape != itsSDE_IfcEmbroideryShape) {
        *itsSDE_IfcEmbroideryShape = *shape;
    }
    shapeSizeSufficient = 0;
    return 0;
}

// Collects one window per child, lets the shape place the windows along its line and gives each
// child its window back. shapeSizeSufficient records whether they fitted and stays valid until a
// child is added or the shape or its alignment width changes.
void SDE_CompositeDesign::AlignToShape()
{
    QORGuard guard(modelMutex());
    if (!itsSDE_IfcEmbroideryShape) return;
    if (itsChildDesign.empty()) {
        // Nothing to place, so the shape is long enough by definition.
        shapeSizeSufficient = 1;
        return;
    }
    SD_ALIGNMENT_SIDE side = SD_ALIGNMENT_SIDE_0;
    bool fixAngle = false;
    short fixedAngle = 0;
    itsSDE_IfcEmbroideryShape->GetAlignmentSide(side);
    itsSDE_IfcEmbroideryShape->GetAlignmentFixAngle(fixAngle, fixedAngle);
    // Changes made while the children move must not reposition the composite half-way.
    const int keptAutoPosition = autoPosition;
    autoPosition = 0;
    std::list<Window_T<float>> windows;
    for (SDE_Design* child : itsChildDesign) {
        Window_T<float> window;
        child->GetAlignWindow(window, side);
        windows.push_back(window);
    }
    // The windows are passed in child order and changed in place, which is why they can be handed
    // back to the children one by one below.
    const int placed = itsSDE_IfcEmbroideryShape->Align(false, windows);
    // For a result other than these two the windows are not used: no child moves, and the
    // automatic position is switched back on if it was on before.
    if (placed != SDE_IfcEmbroideryShape::kAlignFits && placed != SDE_IfcEmbroideryShape::kAlignLineTooShort) {
        shapeSizeSufficient = 0;
        autoPosition = keptAutoPosition;
        return;
    }
    // On a line that is too short the children are still placed, but the size is recorded as not
    // sufficient.
    shapeSizeSufficient = placed == SDE_IfcEmbroideryShape::kAlignFits ? 1 : 0;
    {
        // The silencer lives only in this inner block, so that the one notice at the end of the
        // method is not held back with the others.
        SDE_DesignNotificationSilencer silencer(this);
        auto window = windows.begin();
        // The list is copied: a child may leave while it takes on its window.
        std::vector<SDE_Design*> children(itsChildDesign);
        for (SDE_Design* child : children) {
            if (window == windows.end()) break;
            // A fixed angle replaces the one the line gave, so the children stand parallel instead
            // of following the curve.
            if (fixAngle) window->Angle = fixedAngle;
            child->SetAlignWindow(*window, side);
            ++window;
        }
    }
    autoPosition = keptAutoPosition;
    // Positioned once, after the last child has moved, to make up for the updates held back above.
    if (autoPosition) {
        SDE_DesignCollectionHelper helper(this);
        helper.GetNewPosition(m_setting.Position);
    }
    SetPropertiesDirty(kShapeOrPatternStatusChanged, GetNodeId(), kNotifyAll);
}

unsigned char SDE_CompositeDesign::GetShapeAlignment(SD_ALIGNMENT_WIDTH& alignment) const
{
    if (!itsSDE_IfcEmbroideryShape) return 13;
    itsSDE_IfcEmbroideryShape->GetAlignmentWidth(alignment);
    return 0;
}

unsigned char SDE_CompositeDesign::GetShapeGap(int& gap) const
{
    if (!itsSDE_IfcEmbroideryShape) return 13;
    itsSDE_IfcEmbroideryShape->GetAlignmentGap(gap);
    return 0;
}

unsigned char SDE_CompositeDesign::SetShapeAlignment(SD_ALIGNMENT_WIDTH const& alignment)
{
    if (!itsSDE_IfcEmbroideryShape) return 13;
    itsSDE_IfcEmbroideryShape->SetAlignmentWidth(alignment);
    // Another alignment can need more room, so the last fit no longer counts until AlignToShape
    // runs again.
    shapeSizeSufficient = 0;
    return 0;
}

unsigned char SDE_CompositeDesign::SetShapeGap(int gap)
{
    if (!itsSDE_IfcEmbroideryShape) return 13;
    itsSDE_IfcEmbroideryShape->SetAlignmentGap(gap);
    return 0;
}

// Finds a colour block anywhere below this composite, in single mode only. An id the registry does
// not know as a colour block ends the search before the tree is walked.
SDE_IfcColourBlock* SDE_CompositeDesign::GetChildColourBlock(unsigned short nodeId, SD_ITERATOR_MODE mode)
{
    if (mode != SD_ITERATOR_MODE_SINGLE) return nullptr;
    // The registry tells which block has the id; the walk tells whether it
    // belongs to this subtree.
    SDE_IfcNode* node = SDE_NodeDB::Instance()->GetNode(nodeId);
    SDE_IfcColourBlock* wanted = node ? node->GetNodeColourBlockIfc() : nullptr;
    if (!wanted) return nullptr;
    // children before basting designs
    for (auto const* range : {&itsChildDesign, &itsBasting})
        for (SDE_Design* entry : *range) {
            if (SDE_IfcCompositeDesign* composite = entry->GetSDE_IfcCompositeDesign()) {
                if (SDE_IfcColourBlock* found = composite->GetChildColourBlock(nodeId, mode)) return found;
                continue;
            }
            // GetColourBlockAt gives null past the last block, and that ends the loop.
            for (int i = 0;; ++i) {
                SDE_IfcColourBlock* block = entry->GetColourBlockAt(i);
                if (!block) break;
                if (block == wanted) return block;
            }
        }
    return nullptr;
}

void SDE_CompositeDesign::transformShape(AffineTransform const& transform)
{
    if (itsSDE_IfcEmbroideryShape) itsSDE_IfcEmbroideryShape->Transform(transform);
}

// Applies the operation to each child about the child's own position and then moves that position
// by itsTmpTransform, which the caller must have set. With scale 2 about x 1000, a child at 3000
// doubles in place and moves to 5000. The silencer keeps the two steps from being reported one by
// one.
template <class Operation>
void SDE_CompositeDesign::placeChildren(Operation operation)
{
    for (SDE_Design* child : itsChildDesign) {
        SDE_DesignNotificationSilencer silencer(child);
        operation(child);
        Coordinate_T<int> position = child->GetPosition();
        itsTmpTransform.TransformPoint(position);
        child->SetPosition(position);
    }
}

// Children and shape are held in the same coordinates as the composite and do not follow it by
// themselves, so each is moved by the same amount before the composite.
unsigned char SDE_CompositeDesign::Translate(int dx, int dy)
{
    if (dx == 0 && dy == 0) return 0;
    for (SDE_Design* child : itsChildDesign) child->Translate(dx, dy);
    AffineTransform move;
    move.Translate(static_cast<float>(dx), static_cast<float>(dy));
    transformShape(move);
    return SDE_Design::Translate(dx, dy);
}

// Scales about the composite's position. The base call comes last, after the shape and the
// children have been placed from the settings as they were. Factors equal to 1 within the
// utility's tolerance do nothing.
unsigned char SDE_CompositeDesign::Scale(float sx, float sy)
{
    if (FloatingPointUtility::Equal(sx, 1.0f) && FloatingPointUtility::Equal(sy, 1.0f)) return 0;
    const float px = static_cast<float>(m_setting.Position.x);
    const float py = static_cast<float>(m_setting.Position.y);
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Scale(sx, sy, px, py);
    transformShape(itsTmpTransform);
    placeChildren([&](SDE_Design* child) { child->Scale(sx, sy); });
    return SDE_Design::Scale(sx, sy);
}

unsigned char SDE_CompositeDesign::Rotate(short angle)
{
    if (angle == 0) return 0;
    const float px = static_cast<float>(m_setting.Position.x);
    const float py = static_cast<float>(m_setting.Position.y);
    // The member transform is reused between operations, so it has to be reset or the previous one
    // would be added in.
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Rotate(static_cast<int>(angle), px, py);
    transformShape(itsTmpTransform);
    // one notification for the whole rotation
    SDE_DesignNotificationSilencer silencer(this);
    placeChildren([&](SDE_Design* child) { child->Rotate(angle); });
    SDE_Design::Rotate(angle);
    return 0;
}

// Width flips x and length flips y, about the composite's position: with the position at x 1000
// and width 1, a child at 1300 goes to 700. Both together amount to a half turn. The result is 1
// in either case, also when neither is asked for and nothing happens.
int SDE_CompositeDesign::Mirror(int length, int width)
{
    if (length != 1 && width != 1) return 1;
    const float px = static_cast<float>(m_setting.Position.x);
    const float py = static_cast<float>(m_setting.Position.y);
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Scale(width == 1 ? -1.0f : 1.0f, length == 1 ? -1.0f : 1.0f, px, py);
    transformShape(itsTmpTransform);
    placeChildren([&](SDE_Design* child) { child->Mirror(length, width); });
    SDE_Design::Mirror(length, width);
    return 1;
}

// Spreads the children from the composite's position by ry in both directions, without scaling
// them here: at 1.5 about x 0, a child at 2000 goes to 3000. rx is just passed on to nested
// composites.
void SDE_CompositeDesign::SetResizeScale(float rx, float ry)
{
    if (FloatingPointUtility::Equal(ry, 1.0f)) return;
    itsTmpTransform.SetToIdentity();
    itsTmpTransform.Scale(ry, ry, static_cast<float>(m_setting.Position.x), static_cast<float>(m_setting.Position.y));
    for (SDE_Design* child : itsChildDesign) {
        SDE_DesignNotificationSilencer silencer(child);
        Coordinate_T<int> position = child->GetPosition();
        itsTmpTransform.TransformPoint(position);
        child->SetPosition(position);
        // Comes after the new position is set, because a nested composite spreads its own children
        // about that position.
        if (child->GetCompositeDesignIfc()) child->SetResizeScale(rx, ry);
    }
}

// Nested composites ask their own children in turn, so one design that refuses the scale makes the
// whole tree answer 4.
unsigned char SDE_CompositeDesign::CheckScale(float sx, float sy)
{
    for (SDE_Design* child : itsChildDesign)
        if (child->CheckScale(sx, sy) != 0) return 4;
    return 0;
}

void SDE_CompositeDesign::CalculateStaticWindow()
{
    if (itsChildDesign.empty() || !m_staticWindowDirty) return;
    Rect_T<int> united;
    bool any = false;
    for (SDE_Design* child : itsChildDesign) {
        child->CalculateStaticWindow();
        Rect_T<int> window;
        // UniteWindow stands left of the || so that it also runs once any is true; otherwise the
        // later windows would be dropped.
        if (child->GetValidStaticWindow(window)) any = UniteWindow(united, any, window) || any;
    }
    // Cleared also when no child had a valid window, in which case nothing is stored or reported.
    m_staticWindowDirty = false;
    if (!any) return;
    storeUnitedWindow(united);
}

// Waits for the last child: of three that are out of date, the first two reports return at the
// loop and the third stores the union. The reported id and window are not used, as the union is
// read from the children.
void SDE_CompositeDesign::ChildDesignStaticWindowCalculated(unsigned short, Rect_T<int> const&)
{
    for (SDE_Design* child : itsChildDesign)
        if (child->IsStaticWindowDirty()) return;
    // The union of what the children hold now: the composite's own window went
    // stale with the child's report, and an uncalculated child must not pull it
    // to the origin.
    Rect_T<int> united;
    bool any = false;
    for (SDE_Design* child : itsChildDesign) {
        Rect_T<int> window;
        if (child->GetValidStaticWindow(window)) any = UniteWindow(united, any, window) || any;
    }
    if (any) storeUnitedWindow(united);
}

// Adds the valid flag to those already set, then tells the listeners and the parent. The parent
// may store its own union in the same way, so a result travels up to the root.
void SDE_CompositeDesign::storeUnitedWindow(Rect_T<int> const& window)
{
    itsSDE_DesignProperties.SetStaticWindow(window);
    unsigned int flags = 0;
    itsSDE_DesignProperties.GetFlags(flags);
    itsSDE_DesignProperties.SetFlags(flags | kStaticWindowValid);
    notifyPropertyStatusChanged(kStaticWindowCalculated, GetNodeId(), kNotifyAll);
    if (itsParentDesign) itsParentDesign->ChildDesignStaticWindowCalculated(GetNodeId(), window);
}

// Unites what the children cover; basting designs take no part. When nothing is covered the
// caller's area keeps its value, which is how a composite above can tell and leave this one out.
void SDE_CompositeDesign::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    Rect_T<int> united;
    bool any = false;
    for (SDE_Design* child : itsChildDesign) {
        // A child that covers nothing leaves this untouched and takes no part.
        Rect_T<int> covered(kNoArea);
        child->GetCoveredArea(transform, covered);
        any = UniteWindow(united, any, covered) || any;
    }
    if (any) area = united;
}

// Merges the children in the composite's own frame and takes the result back through its
// transform. Merging the outer windows directly would lose the composite's turn and give a box
// that is too large.
void SDE_CompositeDesign::updateProperties()
{
    SDE_DesignProperties summary;
    AffineTransform transform;
    if (!itsChildDesign.empty()) {
        AffineTransform inverse;
        GetTransform(transform);
        transform.CreateInverse(inverse);
        inverse.SetUseQuickTransform(1);
        SDE_DesignProperties working;
        bool first = true;
        for (SDE_Design* child : itsChildDesign) {
            SD_DESIGN_PROPERTIES p = child->GetProperties();
            // The child's own count is replaced by 1 or 0, so composites further down are not
            // carried up.
            p.NumberOfComposites = child->GetCompositeDesignIfc() ? 1 : 0;
            working.SetProperties(p);
            working.ApplyTransform(inverse);
            // The first child is set and not merged, because the empty summary's zero window would
            // otherwise pull the box to the origin.
            if (first)
                summary.SetProperties(working.GetProperties());
            else
                summary.MergeProperties(working.GetProperties());
            first = false;
        }
    }
    for (SDE_Design* basting : itsBasting) {
        SD_DESIGN_PROPERTIES p = basting->GetProperties();
        // Whatever a basting design sews counts as basting.
        p.NumberOfStitchesInBasting = p.NumberOfStitches;
        summary.MergeProperties(p);
    }
    SD_DESIGN_PROPERTIES p = summary.GetProperties();
    const Rect_T<int> own = p.BoundaryWindow;
    // The size is taken before the transform, so it stays that of the unturned box: 3000 by 1000
    // remains so after a quarter turn, while the boundary window becomes 1000 by 3000.
    SizeOf(p) = Coordinate_T<int>(SeamioDetail::sub32(own.x2, own.x1), SeamioDetail::sub32(own.y2, own.y1));
    const Coordinate_T<int> corners[4] = {{own.x1, own.y1}, {own.x1, own.y2}, {own.x2, own.y2}, {own.x2, own.y1}};
    transform.SetUseQuickTransform(1);
    for (int i = 0; i < 4; ++i) transform.TransformPoint(corners[i], p.boundary.corner[i]);
    p.BoundaryWindow = WindowAround(p.boundary);
    if (GetTextDesignIfc()) ++p.NumberOfTexts;
    // Stitch designs report depth 0, so a composite that holds just those reports 1, and one
    // around it 2.
    ++p.MaxTreeDepth;
    itsSDE_DesignProperties.SetProperties(p);
    m_propertiesDirty = 0;
}
