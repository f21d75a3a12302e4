#pragma once
// Basting stitches around a design, as colour blocks.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDColourBlock;

class ifcSDBastingDesign {
public:
    virtual ~ifcSDBastingDesign() = default;
    virtual void AddColourBlock(ifcSDColourBlock* block) = 0;
    virtual ifcSDColourBlock* CreateColourBlock() = 0;
    virtual void RemoveColourBlock(ifcSDColourBlock* block) = 0;
};
