#pragma once
// Building side of a part pattern: parts and their stitch data.

#include "Seamio/Interfaces/ifcSDPatternCreate.h"

class ifcSDButtonHolePatternCreate;

class ifcSDPartPatternCreate : public ifcSDPatternCreate {
public:
    virtual unsigned int AddPartStitchdata(SD_PART_STITCH_DATA data) = 0;
    virtual unsigned int AddPartdata(SD_PART_DATA data) = 0;
    virtual ifcSDButtonHolePatternCreate* GetButtonHolePatternCreateIfc() = 0;
};
