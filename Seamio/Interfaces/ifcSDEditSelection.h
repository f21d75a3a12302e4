#pragma once
// The nodes a user has selected in one composite design, and the editing
// operations that apply to them.

#include <list>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/Coordinate.h"

class ifcSDColourBlock;
class ifcSDDesign;
class ifcSDEmbroideryIterator;
class ifcSDResizeParameters;

class ifcSDEditSelection {
public:
    typedef bool (*ColourBlockPredicate)(ifcSDColourBlock*);
    typedef bool (*DesignPredicate)(ifcSDDesign*);

    virtual ~ifcSDEditSelection() = default;
    virtual int Concatenate(ifcSDEditSelection* other) = 0;
    virtual int Contains(unsigned short nodeId) const = 0;
    virtual int Contains(std::list<unsigned short>& nodeIds) const = 0;
    virtual ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE mode) = 0;
    virtual unsigned char DeleteSelected() = 0;
    virtual void DeselectAll() = 0;
    virtual unsigned char DeselectNodeId(unsigned short nodeId) = 0;
    virtual unsigned char DeselectNodes(std::list<unsigned short>& nodeIds) = 0;
    virtual ifcSDEditSelection* Duplicate() = 0;
    virtual unsigned char Duplicate(unsigned short nodeId, Coordinate_T<int> const& position) = 0;
    virtual unsigned char Duplicate(unsigned short nodeId, Coordinate_T<int> const& position, Rect_T<int> const& bounds) = 0;
    virtual ifcSDDesign* GetDesignIfc() = 0;
    virtual SD_ITERATOR_MODE GetMode() = 0;
    virtual void GetNodeIdColourBlocks(unsigned short nodeId, std::list<unsigned short>& blocks) = 0;
    virtual unsigned int GetNumSelected() = 0;
    virtual unsigned int GetRootNumberInTree() = 0;
    virtual void GetSelectedNodes(std::list<unsigned short>& nodes) = 0;
    virtual void GetSelectedNodes(unsigned short* nodes, unsigned int capacity) = 0;
    virtual void GetThreadLength(std::list<int>& lengths, int option) = 0;
    virtual unsigned int GetTotalNumberNodes() = 0;
    virtual unsigned char Group() = 0;
    virtual int IsMoveLayerPossible(SDE_LAYER_DIRECTION direction) const = 0;
    virtual int IsSelectable(unsigned short nodeId) const = 0;
    virtual unsigned char MoveLayer(SDE_LAYER_DIRECTION direction) = 0;
    virtual unsigned char Resize(ifcSDResizeParameters const& parameters, float factor) = 0;
    virtual void SelectAll() = 0;
    virtual unsigned char SelectFirst(SD_DIRECTION direction) = 0;
    virtual unsigned char SelectNodeId(unsigned short nodeId) = 0;
    virtual unsigned char SelectNodes(std::list<unsigned short>& nodeIds) = 0;
    virtual void SetAutomaticAddingNewNodes(int on) = 0;
    virtual void SetAutomaticAddingNewNodes(ColourBlockPredicate predicate) = 0;
    virtual void SetAutomaticAddingNewNodes(DesignPredicate predicate) = 0;
    virtual unsigned char Ungroup() = 0;
};
