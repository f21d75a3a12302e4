#pragma once
// A stitch iterator of the design side: walks a colour block's encoded stitches
// in either direction and delivers each as a move in the caller's user space,
// with its 1-based index among the counted stitches and its position.
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Containers/SDS_ThreadPortionCalculator.h"
#include "Seamio/Interfaces/ifcSDStitchXy.h"

class SDE_IfcStitchIterator {
public:
    virtual ~SDE_IfcStitchIterator() = default;
    // A new iterator at the same stitch, owned by the caller.
    virtual SDE_IfcStitchIterator* Clone() const = 0;
    virtual void First(SD_DIRECTION direction) = 0;
    // With the thread-portion calculation inactive neither output is touched.
    virtual void GetCurrentStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info) = 0;
    virtual void GetCurrentStitch(ifcSDStitchXy& stitch) = 0;
    virtual void GetCurrentStitch(SD_STITCH_UM& stitch) = 0;
    virtual unsigned int GetCurrentStitchIndex() = 0;
    // In user space when inUserSpace is not 0, else under the colour block's transform.
    virtual Coordinate_T<int> GetCurrentStitchPosition(int inUserSpace) = 0;
    virtual void GoTo(SDE_IfcStitchIterator const* other) = 0;
    // The index reached: the counted stitch of that index, the last one above the count.
    virtual unsigned int GoToStitch(unsigned int index) = 0;
    virtual bool IsDone(SD_DIRECTION direction) = 0;
    // Whether a record remains in the direction.
    virtual bool NextStitch(SD_DIRECTION direction) = 0;
    virtual void SetAutoRefresh(int on) = 0;
    virtual void SetThreadPortionCalculation(int on) = 0;
    virtual void SetUserSpace(AffineTransform const& userSpace) = 0;
    virtual void UseStitchDataType(SD_STITCH_DATA_TYPE type) = 0;
};
