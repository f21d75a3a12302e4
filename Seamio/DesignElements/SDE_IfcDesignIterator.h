#pragma once
// Walks the designs below an iteration root one at a time, in either direction,
// keeping a running count of the stitches before the current design. The design
// it stands on is handed out through facades it owns, which keep their identity
// for the iterator's whole life.
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class SDE_Design;
class SDE_DesignIteratorDeep;
class SDE_DesignIteratorFlat;
class SDE_DesignIteratorSingle;
class SDE_IfcIteratorRoot;
class ifcSDDesign;

class SDE_IfcDesignIterator {
public:
    virtual ~SDE_IfcDesignIterator() = default;
    // A new iterator of the same kind where this one stands; the caller's.
    virtual SDE_IfcDesignIterator* Clone() const = 0;
    virtual void First(SD_DIRECTION direction) = 0;
    virtual SDE_Design* GetCurrentDesign() = 0;
    virtual unsigned short GetCurrentDesignIndex() = 0;
    virtual ifcSDDesign* GetDesignIfc() = 0;
    virtual int GetStitchesBeforeCurrent() const = 0;
    // 0 when this iterator now stands where the other does.
    virtual unsigned char GoTo(SDE_IfcDesignIterator const* other) = 0;
    virtual int IsDone(SD_DIRECTION direction) = 0;
    // Non-zero when a design is current after the step.
    virtual int Next(SD_DIRECTION direction) = 0;
    virtual void SetAutoStitchIndex(int on) = 0;
    // Null when the root is gone.
    virtual void SetIteratorRoot(SDE_IfcIteratorRoot* root) = 0;
    virtual void SetUserSpace(AffineTransform const& userSpace) = 0;
    virtual unsigned char copyTo(SDE_DesignIteratorDeep* target) const = 0;
    virtual unsigned char copyTo(SDE_DesignIteratorFlat* target) const = 0;
    virtual unsigned char copyTo(SDE_DesignIteratorSingle* target) const = 0;
};
