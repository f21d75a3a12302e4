/*
 * Keeps an ordered list of node ids chosen from a parent composite design and presents the group
 * as one design through a facade. The parent resolves the ids to designs or colour blocks
 * according to m_mode. Selecting and deselecting end in updateSettings(), which lets the
 * collection helper work out a new set-up and passes it to the facade. Notices from the parent
 * adjust the list and the facade, and the selection's own observers are told if the list changed.
 * The parent pointer can be null, so it is tested before use. Select and deselect calls return 0
 * for success and 1 for refusal.
 */
#include "Seamio/DesignIteration/SDE_Selection.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_DesignCollectionHelper.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignElements/SDE_IfcThreadPortionCalculatorFactory.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"
#include "Seamio/DesignIteration/SDE_EmbroideryIterator.h"
#include "Seamio/DesignIteration/SDE_SelectionDesignFacade.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Shapes/SDE_IfcResize.h"
#include "Seamio/Shapes/SDE_IfcResizeFactory.h"

namespace {
const char* const kUnit = "SDE_Selection";
const char* const kParentDeleted = "parent design is deleted";
const char* const kNoComposite = "composite == NULL";

void logMode(int line, const char* before, SD_ITERATOR_MODE mode, const char* after)
{
    const std::string text = std::string(before) + std::to_string(static_cast<int>(mode)) + after;
    LogError(kUnit, line, text.c_str());
}
} // namespace

SDE_Selection::SDE_Selection(RCPtr<SharedMutex> mutex, SDE_CompositeDesign* parent, SD_ITERATOR_MODE mode)
    : m_mode(mode), m_sharedMutex(mutex)
{
    // The helper and the facade receive this object while it is still being built and the parent
    // is not yet set, so they should not query the selection at this point.
    initRelations();
    itsSDE_CompositeDesign = parent;
    if (SDE_IfcResizeFactory* factory = SDE_IfcResizeFactory::Instance()) itsSDE_IfcResize = factory->Create();
    if (SDE_IfcThreadPortionCalculatorFactory* factory = SDE_IfcThreadPortionCalculatorFactory::Instance()) {
        itsThreadPortionCalculatorEmb = factory->Create();
        if (itsThreadPortionCalculatorEmb) itsThreadPortionCalculatorEmb->Init();
    }
    // Registered last, so that whoever finds the node through the registration meets an object
    // with its members set up.
    m_registration.Register(static_cast<SDE_IfcNode*>(this));
}

SDE_Selection::~SDE_Selection()
{
    // Observers are told first, while the list, the facade and the parent are still in place.
    // cleanUpRelations() comes last because it deletes the facade and empties the observer list.
    notifyDelete();
    // Must happen before the parent pointer is cleared, or the parent would go on notifying a
    // deleted object.
    if (itsSDE_CompositeDesign) itsSDE_CompositeDesign->DetachInternalObserver(this);
    delete itsSDE_IfcResize;
    m_registration.Unregister();
    itsSDE_IfcResize = nullptr;
    itsSDE_CompositeDesign = nullptr;
    cleanUpRelations();
}

void SDE_Selection::initRelations()
{
    itsSDE_DesignCollectionHelper = new SDE_DesignCollectionHelper(static_cast<SDE_IfcIteratorRoot*>(this));
    itsSDE_SelectionDesignFacade = new SDE_SelectionDesignFacade(m_sharedMutex);
    itsSDE_SelectionDesignFacade->__setItsSDE_Selection(this);
}

void SDE_Selection::cleanUpRelations()
{
    // The back pointer is cleared and the member nulled before the delete, so that the facade's
    // destructor cannot reach this selection and nothing here still points to the facade.
    if (SDE_SelectionDesignFacade* facade = itsSDE_SelectionDesignFacade) {
        facade->_clearItsSDE_Selection();
        itsSDE_SelectionDesignFacade = nullptr;
        delete facade;
    }
    delete itsSDE_DesignCollectionHelper;
    itsSDE_DesignCollectionHelper = nullptr;
    itsIfcSDDesignObserver.clear();
    itsSDE_CompositeDesign = nullptr;
    itsSDE_IfcResize = nullptr;
    itsThreadPortionCalculatorEmb = nullptr;
}

// Call this after the list has changed, since the helper has this selection as its iteration root.
// The set-up is stored before the properties are marked dirty, so that whoever reacts to the mark
// finds the new values.
void SDE_Selection::updateSettings()
{
    SD_DESIGN_SETTING setting;
    AffineTransform transform;
    itsSDE_DesignCollectionHelper->GetNewSetUp(setting, transform);
    itsSDE_SelectionDesignFacade->SetSetUp(setting, transform);
    itsSDE_SelectionDesignFacade->SetPropertiesDirty(kEverythingChanged, GetBaseNodeId(), kNotifyPublic);
}

// Selecting and deselecting.

unsigned char SDE_Selection::SelectNodeId(unsigned short nodeId)
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kParentDeleted);
        return 1;
    }
    // An id may be listed only once and must be known to the parent in this selection's mode. Both
    // refusals return 1, so the caller cannot tell them apart.
    if (Contains(nodeId) || !itsSDE_CompositeDesign->Contains(nodeId, m_mode)) return 1;
    m_selectedNodes.push_back(nodeId);
    updateSettings();
    return 0;
}

unsigned char SDE_Selection::SelectNodes(std::list<unsigned short>& nodeIds)
{
    // All or nothing: both checks cover the whole list before the first id is added. An id
    // repeated within the list passes them, but SelectNodeId() refuses its second turn, so 5, 7, 5
    // ends as 5, 7 and the call still returns 0.
    for (unsigned short id : nodeIds)
        if (Contains(id)) return 1;
    for (unsigned short id : nodeIds)
        if (!IsSelectable(id)) return 1;
    for (unsigned short id : nodeIds) SelectNodeId(id);
    return 0;
}

unsigned char SDE_Selection::DeselectNodeId(unsigned short nodeId)
{
    if (!Contains(nodeId)) return 1;
    m_selectedNodes.erase(std::remove(m_selectedNodes.begin(), m_selectedNodes.end(), nodeId), m_selectedNodes.end());
    updateSettings();
    return 0;
}

unsigned char SDE_Selection::DeselectNodes(std::list<unsigned short>& nodeIds)
{
    // One id that is not selected refuses the whole call and leaves the list as it was. An empty
    // list passes.
    if (!Contains(nodeIds)) return 1;
    for (unsigned short id : nodeIds)
        m_selectedNodes.erase(std::remove(m_selectedNodes.begin(), m_selectedNodes.end(), id), m_selectedNodes.end());
    // One update serves the whole list; calling DeselectNodeId() in the loop would work out the
    // set-up again for each id.
    updateSettings();
    return 0;
}

void SDE_Selection::DeselectAll()
{
    m_selectedNodes.clear();
    updateSettings();
}

void SDE_Selection::SelectAll()
{
    // In SINGLE mode the ids stand for colour blocks, in FLAT and DEEP mode for designs. Another
    // mode leaves the selection unchanged.
    if (m_mode == SD_ITERATOR_MODE_SINGLE)
        selectAllColourBlocks();
    else if (m_mode == SD_ITERATOR_MODE_FLAT || m_mode == SD_ITERATOR_MODE_DEEP)
        selectAllDesigns();
}

void SDE_Selection::selectAllDesigns()
{
    // Replaces the selection instead of adding to it. Without a parent the list stays empty and
    // the facade is updated to match.
    m_selectedNodes.clear();
    if (itsSDE_CompositeDesign) itsSDE_CompositeDesign->GetDesigns(m_mode, m_selectedNodes);
    updateSettings();
}

void SDE_Selection::selectAllColourBlocks()
{
    m_selectedNodes.clear();
    if (itsSDE_CompositeDesign) itsSDE_CompositeDesign->GetColourBlocks(m_selectedNodes);
    updateSettings();
}

unsigned char SDE_Selection::SelectFirst(SD_DIRECTION direction)
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, "SelectFirst(), parent design is deleted");
        return 1;
    }
    if (m_mode == SD_ITERATOR_MODE_SINGLE) {
        LogError(kUnit, __LINE__, "SelectFirst(), colour mode not supported");
        return 1;
    }
    std::unique_ptr<SDE_IfcDesignIterator> iterator(itsSDE_CompositeDesign->CreateDesignIterator(m_mode));
    if (!iterator) {
        LogError(kUnit, __LINE__, "SelectFirst(), design iterator NULL");
        return 1;
    }
    iterator->First(direction);
    SDE_Design* first = iterator->GetCurrentDesign();
    // listed once: the facade would move a twice-listed design twice
    if (!first || Contains(first->GetNodeId())) return 1;
    // Appended behind the ids already selected, which are kept.
    m_selectedNodes.push_back(first->GetNodeId());
    updateSettings();
    return 0;
}

// Leaves both filters alone, so one set through an overload below applies again when adding is
// switched back on.
void SDE_Selection::SetAutomaticAddingNewNodes(int on) { m_autoAddNewNodes = on != 0; }

// A null predicate switches automatic adding off. Setting one kind of filter drops the other, and
// a dropped filter accepts its kind of node instead of refusing it.
void SDE_Selection::SetAutomaticAddingNewNodes(ColourBlockPredicate predicate)
{
    m_autoAddNewNodes = predicate != nullptr;
    m_colourBlockFilter = predicate;
    m_designFilter = nullptr;
}

void SDE_Selection::SetAutomaticAddingNewNodes(DesignPredicate predicate)
{
    m_autoAddNewNodes = predicate != nullptr;
    m_colourBlockFilter = nullptr;
    m_designFilter = predicate;
}

// Queries.

int SDE_Selection::Contains(unsigned short nodeId) const
{
    return std::find(m_selectedNodes.begin(), m_selectedNodes.end(), nodeId) != m_selectedNodes.end();
}

int SDE_Selection::Contains(std::list<unsigned short>& nodeIds) const
{
    for (unsigned short id : nodeIds)
        if (!Contains(id)) return 0;
    // An empty list counts as contained, because no id in it fails the test.
    return 1;
}

int SDE_Selection::IsSelectable(unsigned short nodeId) const
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kParentDeleted);
        return 0;
    }
    // A node that is already selected still counts as selectable. Here 1 means yes, the reverse of
    // the select calls.
    return itsSDE_CompositeDesign->Contains(nodeId, m_mode) ? 1 : 0;
}

void SDE_Selection::GetSelectedNodes(std::list<unsigned short>& nodes)
{
    nodes.assign(m_selectedNodes.begin(), m_selectedNodes.end());
}

void SDE_Selection::GetSelectedNodes(unsigned short* nodes, unsigned int capacity)
{
    if (!nodes) return;
    // The number copied is not reported. With 5 ids selected and a capacity of 3 the first 3 are
    // written; with 2 selected the third entry stays untouched.
    const std::size_t n = std::min<std::size_t>(capacity, m_selectedNodes.size());
    std::copy_n(m_selectedNodes.begin(), n, nodes);
}

void SDE_Selection::GetNodeIdColourBlocks(unsigned short nodeId, std::list<unsigned short>& blocks)
{
    // Cleared before the checks, so a missing parent or a node outside the selection gives an
    // empty list, not the caller's old content.
    blocks.clear();
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kParentDeleted);
        return;
    }
    int found = 0;
    if (Contains(nodeId)) itsSDE_CompositeDesign->GetNodeIdColourBlocks(nodeId, blocks, found);
}

unsigned int SDE_Selection::GetTotalNumberNodes()
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kNoComposite);
        return 0;
    }
    unsigned int total = 0;
    for (unsigned short id : m_selectedNodes) {
        SDE_Design* design = itsSDE_CompositeDesign->GetChildDesign(id, m_mode);
        if (!design) continue;
        ifcSDCompositeDesign* composite = design->GetCompositeDesignIfc();
        // A composite counts with its whole tree, another design as 1: two plain designs and a
        // composite whose GetNumInTree() is 4 give 6. Ids without a design were skipped above.
        total += composite ? composite->GetNumInTree() : 1;
    }
    return total;
}

unsigned int SDE_Selection::GetRootNumberInTree()
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, "GetRootNumberInTree(): parent design is deleted");
        return 0;
    }
    // Counts the parent's tree, whatever is selected.
    return itsSDE_CompositeDesign->GetNumInTree();
}

ifcSDDesign* SDE_Selection::GetDesignIfc()
{
    // The facade is offered only where the ids stand for designs. GetBaseDesign() returns it in
    // every mode.
    if (m_mode == SD_ITERATOR_MODE_FLAT || m_mode == SD_ITERATOR_MODE_DEEP) return itsSDE_SelectionDesignFacade;
    return nullptr;
}

bool SDE_Selection::HasBasting() const
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kNoComposite);
        return false;
    }
    return itsSDE_CompositeDesign->HasBasting();
}

// Iteration root.

void SDE_Selection::Attach(ifcSDDesignObserver* observer) { itsIfcSDDesignObserver.push_back(observer); }

void SDE_Selection::Detach(ifcSDDesignObserver* observer)
{
    // Attach() does not look for duplicates: an observer attached twice is told twice, and each
    // Detach() takes out one entry.
    auto at = std::find(itsIfcSDDesignObserver.begin(), itsIfcSDDesignObserver.end(), observer);
    if (at != itsIfcSDDesignObserver.end()) itsIfcSDDesignObserver.erase(at);
}

SDE_IfcDesignIterator* SDE_Selection::CreateBastingDesignIterator(SD_ITERATOR_MODE mode)
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kNoComposite);
        return nullptr;
    }
    return itsSDE_CompositeDesign->CreateBastingDesignIterator(mode);
}

SDE_IfcDesignIterator* SDE_Selection::CreateChildDesignIterator(SD_ITERATOR_MODE mode)
{
    // The root is this selection, not the parent, so the iterators work on the selected nodes. The
    // caller receives a new object and has to delete it.
    SDE_IfcIteratorRoot* root = this;
    switch (mode) {
    case SD_ITERATOR_MODE_SINGLE: return new SDE_DesignIteratorSingle(root, m_sharedMutex);
    case SD_ITERATOR_MODE_DEEP: return new SDE_DesignIteratorDeep(root, m_sharedMutex);
    case SD_ITERATOR_MODE_FLAT: return new SDE_DesignIteratorFlat(root, m_sharedMutex);
    }
    return nullptr;
}

ifcSDEmbroideryIterator* SDE_Selection::CreateSDE_EmbroideryIterator(SD_ITERATOR_MODE mode)
{
    // FLAT and DEEP may be combined, as both deal in designs; a SINGLE selection accepts only a
    // SINGLE iterator.
    if (m_mode == SD_ITERATOR_MODE_FLAT || m_mode == SD_ITERATOR_MODE_DEEP) {
        if (mode != SD_ITERATOR_MODE_FLAT && mode != SD_ITERATOR_MODE_DEEP) {
            LogError(kUnit, __LINE__, "Mode for selection and iterator must match!");
            return nullptr;
        }
    } else if (m_mode == SD_ITERATOR_MODE_SINGLE) {
        if (mode != SD_ITERATOR_MODE_SINGLE) {
            LogError(kUnit, __LINE__, "Mode for selection and iterator must match!");
            return nullptr;
        }
    } else {
        logMode(__LINE__, "Not supported ", m_mode, " for SelectAll()");
        return nullptr;
    }
    auto* iterator = new SDE_EmbroideryIterator(static_cast<SDE_IfcIteratorRoot*>(this), m_sharedMutex, mode);
    // Attached so that the iterator hears of list changes and of this selection's deletion.
    Attach(iterator);
    return iterator;
}

SDE_Design* SDE_Selection::GetBaseDesign() { return itsSDE_SelectionDesignFacade; }

SDE_IfcColourBlock* SDE_Selection::GetColourBlockAt(int index)
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kNoComposite);
        return nullptr;
    }
    // Positions start at 1: index 1 reads element 0, and index size() reads the last. Anything
    // outside gives null.
    if (index < 1 || static_cast<std::size_t>(index) > m_selectedNodes.size()) return nullptr;
    return itsSDE_CompositeDesign->GetChildColourBlock(m_selectedNodes[static_cast<std::size_t>(index) - 1], m_mode);
}

SDE_Design* SDE_Selection::GetDesignAt(unsigned int index)
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, kNoComposite);
        return nullptr;
    }
    if (index < 1 || index > m_selectedNodes.size()) return nullptr;
    return itsSDE_CompositeDesign->GetChildDesign(m_selectedNodes[index - 1], m_mode);
}

unsigned int SDE_Selection::GetNumberOfStitches() { return itsSDE_SelectionDesignFacade->GetProperties().NumberOfStitches; }

// Notices.

void SDE_Selection::notifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId)
{
    // an observer may detach itself while it is told
    const std::list<ifcSDDesignObserver*> observers = itsIfcSDDesignObserver;
    for (ifcSDDesignObserver* observer : observers) observer->NotifyPropertyStatusChanged(flags, nodeId);
}

void SDE_Selection::notifyDelete()
{
    // Copied because an observer that detaches itself on this notice would otherwise invalidate
    // the loop's position.
    const std::list<ifcSDDesignObserver*> observers = itsIfcSDDesignObserver;
    for (ifcSDDesignObserver* observer : observers) observer->NotifyDelete();
}

void SDE_Selection::NotifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId)
{
    bool added = false;
    bool removed = false;
    // Contains() keeps a repeated notice from listing the node twice.
    if (m_autoAddNewNodes && (flags & kChildDesignsAdded) && itsSDE_CompositeDesign && !Contains(nodeId)) {
        SDE_Design* design = itsSDE_CompositeDesign->GetChildDesign(nodeId, m_mode);
        SDE_IfcColourBlock* block = itsSDE_CompositeDesign->GetChildColourBlock(nodeId, m_mode);
        bool accept = false;
        // The node must resolve to either a design or a colour block; if both lookups succeed or
        // both fail, it is not added.
        if (design && !block) accept = !m_designFilter || m_designFilter(design);
        if (block && !design) accept = !m_colourBlockFilter || m_colourBlockFilter(block);
        if (accept) {
            // New nodes go to the front, whereas SelectNodeId() appends, so the ids already listed
            // move up one position in GetDesignAt().
            m_selectedNodes.insert(m_selectedNodes.begin(), nodeId);
            added = true;
        }
    }
    if (flags & kChildDesignRemoved) {
        if (DeselectNodeId(nodeId) == 0) {
            removed = true;
        } else if (itsSDE_CompositeDesign) {
            // The removed node was not listed itself, but its colour blocks may be, so these are
            // taken out one by one. This needs a parent that can still resolve nodeId while it
            // sends the notice.
            std::list<unsigned short> blocks;
            int found = 0;
            if (itsSDE_CompositeDesign->GetNodeIdColourBlocks(nodeId, blocks, found) && found)
                for (unsigned short id : blocks) {
                    auto at = std::find(m_selectedNodes.begin(), m_selectedNodes.end(), id);
                    if (at == m_selectedNodes.end()) continue;
                    m_selectedNodes.erase(at);
                    removed = true;
                }
        }
    }
    // Flags of 0, or made up solely of these two bits, leave the set-up alone and only mark the
    // facade's properties. One other bit is enough to renew the set-up.
    if (flags & ~(kStaticWindowCalculated | 0x20000u)) {
        SD_DESIGN_SETTING setting;
        AffineTransform transform;
        if (flags & kSetUpReset) {
            itsSDE_DesignCollectionHelper->GetNewSetUp(setting, transform);
        } else {
            // Without a reset the facade's setting and transform are kept and only the position is
            // worked out anew, so adjustments already held by the facade survive.
            setting = itsSDE_SelectionDesignFacade->GetSettings();
            itsSDE_SelectionDesignFacade->GetTransform(transform);
            itsSDE_DesignCollectionHelper->GetNewPosition(setting.Position);
        }
        itsSDE_SelectionDesignFacade->SetSetUp(setting, transform);
    } else {
        itsSDE_SelectionDesignFacade->SetPropertiesDirty(flags, nodeId, kNotifyPublic);
    }
    // Sent under the selection's base node id, not the child's. If one notice both added and
    // removed nodes, the two flags are combined into a single call.
    if (added || removed)
        notifyPropertyStatusChanged((removed ? kChildDesignRemoved : 0u) | (added ? kChildDesignsAdded : 0u), GetBaseNodeId());
}
