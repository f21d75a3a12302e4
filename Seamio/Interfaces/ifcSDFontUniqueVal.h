/*
 * Holds a font id as four unsigned words, zero by default, which are copied together and read or
 * replaced one at a time.
 */
#pragma once
// The unique id of a font: stored and read unique1 first.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDFontUniqueVal {
public:
    ifcSDFontUniqueVal() = default;
    // Stored last first: unique4 = a, ..., unique1 = d.
    ifcSDFontUniqueVal(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
        : unique1(d), unique2(c), unique3(b), unique4(a)
    {
    }
    // Sets the first word only: an id built from 7 reads 7, 0, 0, 0. Being explicit, it keeps a
    // plain number from silently becoming an id.
    explicit ifcSDFontUniqueVal(unsigned int v) : unique1(v) {}
    // The declared copies and destructor suppress implicit moves, so moving an id copies it.
    ifcSDFontUniqueVal(const ifcSDFontUniqueVal&) = default;
    ifcSDFontUniqueVal& operator=(const ifcSDFontUniqueVal&) = default;
    virtual ~ifcSDFontUniqueVal() = default;

    unsigned int getUnique1() const { return unique1; }
    unsigned int getUnique2() const { return unique2; }
    unsigned int getUnique3() const { return unique3; }
    unsigned int getUnique4() const { return unique4; }
    void setUnique1(unsigned int v) { unique1 = v; }
    void setUnique2(unsigned int v) { unique2 = v; }
    void setUnique3(unsigned int v) { unique3 = v; }
    void setUnique4(unsigned int v) { unique4 = v; }

private:
    unsigned int unique1 = 0;
    unsigned int unique2 = 0;
    unsigned int unique3 = 0;
    unsigned int unique4 = 0;
};
