/*
 * Declares access to one colour entry: its RGB value, variegation length and distance resolution.
 * Getters fill a reference argument, which leaves the int free for a status.
 */
#pragma once
// One colour of a possibly variegated thread.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDThreadColour {
public:
    virtual ~ifcSDThreadColour() = default;
    virtual int GetColour(RGB_T& colour) = 0;
    virtual int GetDistanceResolution(unsigned char& resolution) = 0;
    virtual int GetVariegationLength(unsigned short& length) = 0;
    virtual int SetColour(RGB_T const& colour) = 0;
    virtual int SetDistanceResolution(signed char resolution) = 0;
    virtual int SetVariegationLength(unsigned short length) = 0;
};
