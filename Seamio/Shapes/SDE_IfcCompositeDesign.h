#pragma once
// The library's face of a composite design beyond the public building interface.
#include <list>

#include "Seamio/Interfaces/ifcSDCompositeDesignCreate.h"

class SDE_Design;
class SDE_IfcColourBlock;
class SDE_IfcDesignIterator;

class SDE_IfcCompositeDesign : public ifcSDCompositeDesignCreate {
public:
    // The caller's; null for an unknown mode.
    virtual SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) = 0;
    virtual SDE_IfcColourBlock* GetChildColourBlock(unsigned short nodeId, SD_ITERATOR_MODE mode) = 0;
    // Child designs searched before basting designs.
    virtual SDE_Design* GetChildDesign(unsigned short nodeId, SD_ITERATOR_MODE mode) = 0;
    // Appends the colour-block ids of the descendant design with this id; 1 and
    // found set to 1 when there is one.
    virtual unsigned int GetNodeIdColourBlocks(unsigned short nodeId, std::list<unsigned short>& ids, int& found) = 0;
};
