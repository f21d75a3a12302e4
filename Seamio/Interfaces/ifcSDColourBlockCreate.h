#pragma once
// Building side of a colour block: its cutwork-needle technique.

#include "Seamio/Interfaces/ifcSDColourBlock.h"

class ifcSDColourBlockCreate : public ifcSDColourBlock {
public:
    virtual void SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type) = 0;
};
