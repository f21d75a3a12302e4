/*
 * Moves between the parts of a pattern being sewn, sets their repetition counts and switches
 * programming mode. ifcSDSewingIterator hands it out through GetProgrammableIteratorIfc().
 */
#pragma once
// Part programming while sewing a part pattern.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDProgrammableIterator {
public:
    virtual ~ifcSDProgrammableIterator() = default;
    virtual unsigned int GetNumberOfParts() const = 0;
    virtual unsigned int GetNumberOfRepetitions(unsigned int part) const = 0;
    virtual int GetPartArrow() const = 0;
    virtual unsigned int GetPartNr() const = 0;
    virtual int GetProgrammingMode() const = 0;
    virtual int IsFirstStitchInPart(SD_DIRECTION direction) const = 0;
    virtual int IsPartProgrammable(unsigned int part) const = 0;
    virtual void NextPart(SD_DIRECTION direction) = 0;
    // Part comes first; both arguments are unsigned, so swapping them still compiles.
    virtual void SetNumberOfRepetitions(unsigned int part, unsigned int count) = 0;
    virtual int SetProgrammingMode(int mode) = 0;
};
