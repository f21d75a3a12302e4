#pragma once
// Building side of a normal design: its colour blocks.

#include "Seamio/Interfaces/ifcSDNormalDesign.h"

class ifcSDCharacterDesignCreate;
class ifcSDColourBlock;

class ifcSDNormalDesignCreate : public ifcSDNormalDesign {
public:
    virtual void AddColourBlock(ifcSDColourBlock* block) = 0;
    virtual ifcSDColourBlock* CreateColourBlock() = 0;
    virtual ifcSDCharacterDesignCreate* GetCharacterDesignCreateIfc() = 0;
    virtual void RemoveColourBlock(ifcSDColourBlock* block) = 0;
};
