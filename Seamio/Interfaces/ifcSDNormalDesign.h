#pragma once
// A design made of colour blocks of stitches.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDAppliqueDesign;
class ifcSDCharacterDesign;

class ifcSDNormalDesign {
public:
    virtual ~ifcSDNormalDesign() = default;
    virtual ifcSDAppliqueDesign* GetAppliqueDesignIfc() = 0;
    virtual ifcSDCharacterDesign* GetCharacterDesignIfc() = 0;
};
