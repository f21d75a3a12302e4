#pragma once
// A four-direction pattern: one of its parts is selected and sewn.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSD4DirPattern {
public:
    virtual ~ifcSD4DirPattern() = default;
    virtual unsigned int GetSelectedPart() = 0;
    // 1 when the part exists (1 .. number of parts).
    virtual int SelectPart(unsigned int part) = 0;
};
