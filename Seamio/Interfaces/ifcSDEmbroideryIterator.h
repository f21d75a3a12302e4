#pragma once
// Walks a design tree design by design, colour block by colour block and stitch
// by stitch.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDColourBlock;
class ifcSDDesign;
class ifcSDStitchXy;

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
