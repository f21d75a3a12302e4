#pragma once
// The cutwork-needle setting of a colour block; 4 until set.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDCuttingNeedleTechniqueColourBlock {
public:
    virtual ~ifcSDCuttingNeedleTechniqueColourBlock() = default;
    virtual void GetType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE& type) const = 0;
};
