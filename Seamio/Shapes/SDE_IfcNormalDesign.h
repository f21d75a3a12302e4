#pragma once
// The library's face of a normal design beyond the public building interface.
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"

class SDE_IfcColourBlock;

class SDE_IfcNormalDesign : public ifcSDNormalDesignCreate {
public:
    // 0-based; null outside the range.
    virtual SDE_IfcColourBlock* GetColourBlockAt(int index) = 0;
};
