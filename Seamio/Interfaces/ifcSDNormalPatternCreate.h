#pragma once
// Building side of a plain pattern: its stitch data.

#include "Seamio/Interfaces/ifcSDPatternCreate.h"

class ifcSDNormalPatternCreate : public ifcSDPatternCreate {
public:
    virtual int AddStitchdata(SD_STITCH_DATA data) = 0;
};
