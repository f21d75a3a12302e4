/*
 * Gives access to properties and repetition counts part by part, and leads on to narrower views
 * for four-direction, buttonhole and sew-button patterns.
 */
#pragma once
// A part pattern whose parts the user programs.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSD4DirPattern;
class ifcSDButtonHolePattern;
class ifcSDSewButtonPattern;

class ifcSDProgrammablePattern {
public:
    virtual ~ifcSDProgrammablePattern() = default;
    virtual ifcSD4DirPattern* Get4DirPatternIfc() = 0;
    virtual ifcSDButtonHolePattern* GetButtonHolePatternIfc() = 0;
    // Takes a part number, unlike the method of the same name in ifcSDPatternProperty, which
    // describes the whole object.
    virtual SD_DYNAMIC_PROPERTIES GetDynamicProperties(unsigned int part) const = 0;
    virtual SD_GEOMETRIC_PROPERTIES GetGeometricProperties(unsigned int part) const = 0;
    virtual unsigned int GetNumberOfParts() const = 0;
    virtual unsigned int GetNumberOfRepetitions(unsigned int part) const = 0;
    virtual int GetPartArrow(unsigned int part) const = 0;
    virtual ifcSDSewButtonPattern* GetSewButtonPatternIfc() = 0;
    virtual void SetNumberOfRepetitions(unsigned int part, unsigned int count) = 0;
};
