#pragma once
// A pattern with one stitch-data set.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDNormalPattern {
public:
    virtual ~ifcSDNormalPattern() = default;
    virtual SD_STITCH_DATA GetStitchdata() const = 0;
};
