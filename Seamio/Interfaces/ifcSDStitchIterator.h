/*
 * Declares the cursor over a pattern's stitches: First and NextStitch move it, IsDone and
 * IsFirstStitch test it, and GetCurrentStitch reads the stitch it stands on. The direction is an
 * argument of each of these moves and tests, so a loop passes the same one all the way through.
 */
#pragma once
// Walks the stitches of one pattern as stored; indexes count from 1.

#include "Seamio/Services/Coordinate.h"
#include "Seamio/Interfaces/ifcSDPatternProperty.h"

class ifcSDProgrammableIterator;
class ifcSDStitchXyz;

class ifcSDStitchIterator : public ifcSDPatternProperty {
public:
    virtual void First(SD_DIRECTION direction) = 0;
    virtual void GetCurrentStitch(ifcSDStitchXyz& stitch) const = 0;
    virtual void GetCurrentStitch(SD_STITCH_UM& stitch) const = 0;
    virtual unsigned int GetCurrentStitchIndex() const = 0;
    virtual Coordinate3D_T<int> GetCurrentStitchPosition() const = 0;
    virtual ifcSDProgrammableIterator* GetProgrammableIteratorIfc() = 0;
    virtual int GetScaleCenter() const = 0;
    // A bare 0 fits an index and a null iterator equally well and does not compile; 0u picks this
    // overload.
    virtual unsigned int GoToStitch(unsigned int index) = 0;
    virtual unsigned int GoToStitch(ifcSDStitchIterator* other) = 0;
    virtual int IsDone(SD_DIRECTION direction) const = 0;
    virtual int IsFirstStitch(SD_DIRECTION direction) const = 0;
    virtual void NeedleIsPositioned() = 0;
    virtual int NextStitch(SD_DIRECTION direction) = 0;
    virtual void Refresh() = 0;
    virtual void SetAutoRefreshMode(unsigned int options) = 0;
    virtual void SetLengthBalanceMode(SD_BALANCE_MODE mode) = 0;
    virtual void SetWidthBalanceMode(SD_BALANCE_MODE mode) = 0;
};
