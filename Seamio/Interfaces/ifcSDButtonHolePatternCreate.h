#pragma once
// Building side of a buttonhole: the slit size factors.

#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"

class ifcSDButtonHolePatternCreate : public ifcSDPartPatternCreate {
public:
    virtual void SetSlitLowerSizeFactor(unsigned int factor) = 0;
    virtual void SetSlitUpperSizeFactor(unsigned int factor) = 0;
};
