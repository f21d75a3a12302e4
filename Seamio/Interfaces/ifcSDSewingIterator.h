/*
 * Drives sewing on two levels: FirstItem and NextItem move between patterns and commands,
 * FirstStitch and NextStitch move inside them, and the IsDone tests end each loop. The current
 * stitch is read without moving, and jumps go to a node id, an index or another iterator's stitch.
 * Balance, tapering and thread-portion modes are set on the iterator, not on the pattern.
 */
#pragma once
// What the machine sews, item by item and stitch by stitch, with balance,
// tapering, prefetch and thread-portion calculation applied.

#include "Seamio/Services/Coordinate.h"
#include "Seamio/Interfaces/ifcSDPatternProperty.h"

class ifcSDCommand;
class ifcSDPattern;
class ifcSDPrefetchIterator;
class ifcSDProgrammableIterator;
class ifcSDStitchXyz;

class ifcSDSewingIterator : public ifcSDPatternProperty {
public:
    // Pairs with FreePrefetchIterator(), which takes back the pointer returned here.
    virtual ifcSDSewingIterator* AllocatePrefetchIterator() const = 0;
    virtual void ClearJumpStitch() = 0;
    virtual void FirstItem(SD_DIRECTION direction) = 0;
    virtual void FirstStitch(SD_DIRECTION direction) = 0;
    // Null is ignored.
    virtual void FreePrefetchIterator(ifcSDSewingIterator* iterator) const = 0;
    // An item can be a command or a pattern, so choose between this and GetCurrentPattern() by the
    // current item.
    virtual ifcSDCommand* GetCurrentCommand() = 0;
    virtual unsigned int GetCurrentItemIndex() const = 0;
    virtual unsigned short GetCurrentNodeId() const = 0;
    virtual ifcSDPattern* GetCurrentPattern() = 0;
    virtual void GetCurrentStitch(ifcSDStitchXyz& stitch) const = 0;
    virtual void GetCurrentStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const = 0;
    virtual void GetCurrentStitch(SD_STITCH_UM& stitch) const = 0;
    virtual unsigned int GetCurrentStitchInItemIndex() const = 0;
    virtual Coordinate3D_T<int> GetCurrentStitchInItemPosition() const = 0;
    virtual unsigned int GetCurrentStitchInSewingIndex() const = 0;
    virtual Coordinate3D_T<int> GetCurrentStitchInSewingPosition() const = 0;
    virtual int GetCurrentStitchNeedlePosition() const = 0;
    virtual unsigned short GetCurrentType() const = 0;
    // Reading is const and clearing is the separate ClearJumpStitch() call. The int result sets
    // this apart from GetCurrentStitch(), which returns nothing.
    virtual int GetJumpStitch(ifcSDStitchXyz& stitch) const = 0;
    virtual int GetJumpStitch(SD_STITCH_UM& stitch) const = 0;
    virtual int GetJumpStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const = 0;
    virtual ifcSDPrefetchIterator* GetPrefetchIteratorIfc() = 0;
    virtual ifcSDProgrammableIterator* GetProgrammableIteratorIfc() = 0;
    virtual int GetScaleCenter() const = 0;
    virtual SD_DIRECTION GetSewingDirection() const = 0;
    // Returns the same interface as this one, so code written for a sewing iterator can use the
    // result unchanged.
    virtual ifcSDSewingIterator* GetTaperingIteratorIfc() = 0;
    virtual int GoToNodeId(unsigned short nodeId) = 0;
    virtual int GoToStitch(ifcSDSewingIterator* other) = 0;
    // Expects an index counted as in GetCurrentStitchInItemIndex(); the sewing-wide index belongs
    // to GoToStitchInSewing(). Both are plain unsigned values, so a mix-up compiles.
    virtual int GoToStitchInItem(unsigned int index) = 0;
    virtual int GoToStitchInSewing(unsigned int index) = 0;
    // The direction is an argument because the end of a forward run is the start of a backward
    // one.
    virtual int IsDoneItem(SD_DIRECTION direction) const = 0;
    virtual int IsDoneStitch(SD_DIRECTION direction) const = 0;
    virtual int IsFirstItem(SD_DIRECTION direction) const = 0;
    virtual int IsFirstStitch(SD_DIRECTION direction) const = 0;
    virtual void NeedleIsPositioned() = 0;
    virtual int NextItem(SD_DIRECTION direction) = 0;
    virtual int NextStitch(SD_DIRECTION direction) = 0;
    virtual void Refresh() = 0;
    virtual void SetAutoRefreshMode(unsigned int options) = 0;
    virtual void SetLengthBalanceMode(SD_BALANCE_MODE mode) = 0;
    // Only 1 counts as backward.
    virtual void SetSewingDirection(SD_DIRECTION direction) = 0;
    virtual void SetThreadPortionCalculation(unsigned int options, unsigned int value) = 0;
    virtual void SetWidthBalanceMode(SD_BALANCE_MODE mode) = 0;
    virtual int TaperingActive() const = 0;
    virtual int TaperingBeginActivate() = 0;
    virtual int TaperingBeginActive() const = 0;
    virtual int TaperingEndActivate() = 0;
    virtual int TaperingEndActivateEndOfRep(unsigned int repetition) = 0;
    virtual int TaperingEndActive() const = 0;
};
