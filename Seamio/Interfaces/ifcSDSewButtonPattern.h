/*
 * Takes no part number, unlike the programmable pattern, so one count serves the pattern.
 */
#pragma once
// A sew-on-button pattern: its repetitions.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDSewButtonPattern {
public:
    virtual ~ifcSDSewButtonPattern() = default;
    virtual unsigned int GetNumberOfRepetitions() = 0;
    virtual void SetNumberOfRepetitions(unsigned int count) = 0;
};
