#pragma once
// The edit selection: node ids below one composite design (the parent) in one
// iterator mode, in selection order, each listed once. It is an iteration root
// over exactly the selected nodes, a node of the tree with an id of its own,
// and it observes its parent to follow nodes added and deleted there. Its
// design facade presents the selected designs as one design.
#include <list>
#include <vector>

#include "Seamio/Interfaces/ifcSDEditSelection.h"
#include "Seamio/Services/RCObject.h"
#include "Seamio/Shapes/SDE_IfcDesignObserver.h"
#include "Seamio/Shapes/SDE_IfcIteratorRoot.h"
#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

class SDE_CompositeDesign;
class SDE_DesignCollectionHelper;
class SDE_IfcResize;
class SDE_SelectionDesignFacade;
class ThreadPortionCalculatorEmb;

class SDE_Selection : public ifcSDEditSelection,
                      public SDE_IfcIteratorRoot,
                      public SDE_IfcDesignObserver,
                      public SDE_IfcNode {
public:
    // Not attached to the parent: the maker of the selection attaches it.
    SDE_Selection(RCPtr<SharedMutex> mutex, SDE_CompositeDesign* parent, SD_ITERATOR_MODE mode);
    ~SDE_Selection() override;
    SDE_Selection(SDE_Selection const&) = delete;
    SDE_Selection& operator=(SDE_Selection const&) = delete;

    // Selecting and deselecting.
    unsigned char SelectNodeId(unsigned short nodeId) override;
    unsigned char SelectNodes(std::list<unsigned short>& nodeIds) override;
    unsigned char DeselectNodeId(unsigned short nodeId) override;
    unsigned char DeselectNodes(std::list<unsigned short>& nodeIds) override;
    void DeselectAll() override;
    void SelectAll() override;
    // The first design of a walk of the parent in the selection's mode; refused
    // when it is selected already.
    unsigned char SelectFirst(SD_DIRECTION direction) override;
    void SetAutomaticAddingNewNodes(int on) override;
    void SetAutomaticAddingNewNodes(ColourBlockPredicate predicate) override;
    void SetAutomaticAddingNewNodes(DesignPredicate predicate) override;

    // Queries.
    int Contains(unsigned short nodeId) const override;
    int Contains(std::list<unsigned short>& nodeIds) const override;
    int IsSelectable(unsigned short nodeId) const override;
    unsigned int GetNumSelected() override { return static_cast<unsigned int>(m_selectedNodes.size()); }
    void GetSelectedNodes(std::list<unsigned short>& nodes) override;
    void GetSelectedNodes(unsigned short* nodes, unsigned int capacity) override;
    SD_ITERATOR_MODE GetMode() override { return m_mode; }
    void GetNodeIdColourBlocks(unsigned short nodeId, std::list<unsigned short>& blocks) override;
    unsigned int GetTotalNumberNodes() override;
    unsigned int GetRootNumberInTree() override;
    ifcSDDesign* GetDesignIfc() override;

    // Editing the tree (the selection's editing operations).
    unsigned char Group() override;
    unsigned char Ungroup() override;
    int Concatenate(ifcSDEditSelection* other) override;
    ifcSDEditSelection* Duplicate() override;
    unsigned char Duplicate(unsigned short count, Coordinate_T<int> const& offset) override;
    unsigned char Duplicate(unsigned short count, Coordinate_T<int> const& offset, Rect_T<int> const& window) override;
    unsigned char DeleteSelected() override;
    int IsMoveLayerPossible(SDE_LAYER_DIRECTION direction) const override;
    unsigned char MoveLayer(SDE_LAYER_DIRECTION direction) override;
    unsigned char Resize(ifcSDResizeParameters const& parameters, float factor) override;
    // Thread feeds of the selected colour blocks (single mode only).
    void GetThreadLength(std::list<int>& lengths, int trace) override;

    // Iteration root over the selected nodes; positions are 1-based.
    void Attach(ifcSDDesignObserver* observer) override;
    void Detach(ifcSDDesignObserver* observer) override;
    SDE_IfcDesignIterator* CreateBastingDesignIterator(SD_ITERATOR_MODE mode) override;
    SDE_IfcDesignIterator* CreateChildDesignIterator(SD_ITERATOR_MODE mode) override;
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) { return CreateChildDesignIterator(mode); }
    ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE mode) override { return CreateSDE_EmbroideryIterator(mode); }
    ifcSDEmbroideryIterator* CreateSDE_EmbroideryIterator(SD_ITERATOR_MODE mode);
    SDE_Design* GetBaseDesign() override;
    unsigned short GetBaseNodeId() override { return m_registration.GetId(); }
    SDE_IfcColourBlock* GetColourBlockAt(int index) override;
    SDE_Design* GetDesignAt(unsigned int index) override;
    unsigned int GetNumberOfDesigns() override { return GetNumSelected(); }
    unsigned int GetNumberOfStitches() override;
    bool HasBasting() const override;

    // Node faces: the registry resolves the selection's id to it.
    SDE_IfcColourBlock* GetNodeColourBlockIfc() const override { return nullptr; }
    SDE_Design* GetNodeDesignIfc() const override { return nullptr; }
    SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const override { return nullptr; }
    ifcSDEditSelection* GetNodeSelectionIfc() const override { return const_cast<SDE_Selection*>(this); }

    // The parent's notices.
    void NotifyDelete() override { itsSDE_CompositeDesign = nullptr; }
    void NotifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId) override;
    // To the public observers, in attach order.
    void notifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId);
    void notifyDelete();

    void selectAllColourBlocks();
    void selectAllDesigns();

    // Relations.
    SDE_CompositeDesign* getItsSDE_CompositeDesign() const { return itsSDE_CompositeDesign; }
    void setItsSDE_CompositeDesign(SDE_CompositeDesign* parent) { itsSDE_CompositeDesign = parent; }
    SDE_DesignCollectionHelper* getItsSDE_DesignCollectionHelper() const { return itsSDE_DesignCollectionHelper; }
    SDE_IfcResize* getItsSDE_IfcResize() const { return itsSDE_IfcResize; }
    void setItsSDE_IfcResize(SDE_IfcResize* handler) { itsSDE_IfcResize = handler; }
    SDE_SelectionDesignFacade* getItsSDE_SelectionDesignFacade() const { return itsSDE_SelectionDesignFacade; }
    ThreadPortionCalculatorEmb* getItsThreadPortionCalculatorEmb() const { return itsThreadPortionCalculatorEmb; }
    void setItsThreadPortionCalculatorEmb(ThreadPortionCalculatorEmb* c) { itsThreadPortionCalculatorEmb = c; }
    std::list<ifcSDDesignObserver*>::const_iterator getItsIfcSDDesignObserver() const { return itsIfcSDDesignObserver.begin(); }
    RCPtr<SharedMutex> const& getMutex() const { return m_sharedMutex; }

private:
    void initRelations();
    void cleanUpRelations();
    // The facade takes the frame of the list as it now is.
    void updateSettings();
    // Whether the id names a child design of the parent itself (not a basting
    // design, not a design further down): only those can be moved out of it.
    bool isDirectChild(unsigned short nodeId) const;
    // Designs moved out of the parent go back to it, last.
    void giveBack(std::vector<ifcSDDesign*> const& designs);

    bool m_autoAddNewNodes = false;
    ColourBlockPredicate m_colourBlockFilter = nullptr;
    DesignPredicate m_designFilter = nullptr;
    SD_ITERATOR_MODE m_mode;
    std::vector<unsigned short> m_selectedNodes;
    RCPtr<SharedMutex> m_sharedMutex;
    std::list<ifcSDDesignObserver*> itsIfcSDDesignObserver;
    SDE_CompositeDesign* itsSDE_CompositeDesign = nullptr;
    SDE_DesignCollectionHelper* itsSDE_DesignCollectionHelper = nullptr;
    SDE_IfcResize* itsSDE_IfcResize = nullptr;
    SDE_SelectionDesignFacade* itsSDE_SelectionDesignFacade = nullptr;
    ThreadPortionCalculatorEmb* itsThreadPortionCalculatorEmb = nullptr;
    // The selection's own node id and its registry entry.
    SDE_NodeRegistration m_registration;
};
