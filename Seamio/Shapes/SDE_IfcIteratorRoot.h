#pragma once
// What an iterator starts from: a design, or the designs of an edit selection.
// Iterators it creates belong to the caller.
#include "Seamio/Interfaces/SDTypes.h"

class SDE_Design;
class SDE_IfcColourBlock;
class SDE_IfcDesignIterator;
class ifcSDDesignObserver;

class SDE_IfcIteratorRoot {
public:
    virtual ~SDE_IfcIteratorRoot() = default;
    virtual void Attach(ifcSDDesignObserver* observer) = 0;
    // Null where there is no basting.
    virtual SDE_IfcDesignIterator* CreateBastingDesignIterator(SD_ITERATOR_MODE mode) = 0;
    virtual SDE_IfcDesignIterator* CreateChildDesignIterator(SD_ITERATOR_MODE mode) = 0;
    virtual void Detach(ifcSDDesignObserver* observer) = 0;
    virtual SDE_Design* GetBaseDesign() = 0;
    virtual unsigned short GetBaseNodeId() = 0;
    // 0-based for a design, a 1-based position for an edit selection; null outside the range.
    virtual SDE_IfcColourBlock* GetColourBlockAt(int index) = 0;
    // 1-based, child designs before basting designs; a leaf design is itself at every index.
    virtual SDE_Design* GetDesignAt(unsigned int index) = 0;
    virtual unsigned int GetNumberOfDesigns() = 0;
    virtual unsigned int GetNumberOfStitches() = 0;
    virtual bool HasBasting() const = 0;
};
