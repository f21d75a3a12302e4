#pragma once
// Walking a design tree design by design, colour block by colour block and stitch
// by stitch, and the set of nodes a user has selected with its editing operations.
#include <list>

#include "Seamio/Interfaces/ifcSDDesign.h"

class ifcSDResizeParameters;

class ifcSDEmbroideryIterator {
public:
    virtual ~ifcSDEmbroideryIterator() = default;
    virtual void FirstColourBlock(SD_DIRECTION direction) = 0;
    virtual void FirstDesign(SD_DIRECTION direction) = 0;
    virtual void FirstStitch(SD_DIRECTION direction) = 0;
    virtual ifcSDColourBlock* GetCurrentColourBlock() = 0;
    virtual unsigned short GetCurrentColourBlockInDesignIndex() = 0;
    virtual ifcSDDesign* GetCurrentDesign() = 0;
    virtual unsigned short GetCurrentDesignIndex() = 0;
    virtual void GetCurrentStitch(ifcSDStitchXy& stitch) = 0;
    virtual void GetCurrentStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info) = 0;
    virtual void GetCurrentStitch(SD_STITCH_UM& stitch) = 0;
    virtual unsigned int GetCurrentStitchInColourBlockIndex() = 0;
    virtual unsigned int GetCurrentStitchInDesignIndex() = 0;
    virtual unsigned int GetCurrentStitchInEmbroideryIndex() = 0;
    virtual Coordinate_T<int> GetCurrentStitchPosition(int option) = 0;
    virtual void GetJumpStitch(ifcSDStitchXy& stitch) = 0;
    virtual void GetJumpStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info) = 0;
    virtual void GetJumpStitch(SD_STITCH_UM& stitch) = 0;
    virtual int GoToNodeId(unsigned short nodeId) = 0;
    virtual unsigned char GoToStitch(ifcSDEmbroideryIterator const* other) = 0;
    virtual int GoToStitchInColourBlock(unsigned int index) = 0;
    virtual int GoToStitchInDesign(unsigned int index) = 0;
    virtual int GoToStitchInEmbroidery(unsigned int index) = 0;
    virtual int IsCurrentColourBlockPartOfPattern() = 0;
    virtual int IsDoneColourBlock(SD_DIRECTION direction) = 0;
    virtual int IsDoneDesign(SD_DIRECTION direction) = 0;
    virtual int IsDoneStitch(SD_DIRECTION direction) = 0;
    virtual int NextColourBlock(SD_DIRECTION direction) = 0;
    virtual int NextDesign(SD_DIRECTION direction) = 0;
    virtual int NextStitch(SD_DIRECTION direction) = 0;
    virtual void SetAutoJumpStitch(int on) = 0;
    virtual void SetAutoRefresh(int on) = 0;
    virtual void SetAutoReset(int on) = 0;
    virtual void SetAutoStitchIndex(int on) = 0;
    virtual void SetThreadPortionCalculation(int on) = 0;
    virtual void SetUserSpace(AffineTransform const& transform) = 0;
};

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

// Declared for the interfaces; the library provides no implementation.
class ifcSDResizeParameters {
public:
    virtual ~ifcSDResizeParameters() = default;
};
