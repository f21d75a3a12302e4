#pragma once
// A buttonhole: part sizes and the slit, stepped within limits.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDButtonHolePattern {
public:
    virtual ~ifcSDButtonHolePattern() = default;
    virtual int GetPartSize(unsigned int part) const = 0;
    virtual unsigned int GetSlitLowerSizeFactor() const = 0;
    virtual int GetSlitSize() const = 0;
    virtual unsigned int GetSlitUpperSizeFactor() const = 0;
    virtual int GetUserSetColumnLength() const = 0;
    virtual int SlitSizeDec(unsigned int step) = 0;
    virtual int SlitSizeInc(unsigned int step) = 0;
    virtual void SlitSizeLimit(unsigned int step, int& min, int& max) = 0;
    virtual int SlitSizeSet(unsigned int step, int size) = 0;
};
