#pragma once
// A pattern made of numbered, repeated parts.

#include <list>

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDPartPattern {
public:
    virtual ~ifcSDPartPattern() = default;
    virtual int GetPartRepetitionSizeY(unsigned int part) const = 0;
    virtual std::list<SD_PART_STITCH_DATA> GetPartStitchdata() = 0;
    virtual std::list<SD_PART_DATA> GetPartdata() = 0;
};
