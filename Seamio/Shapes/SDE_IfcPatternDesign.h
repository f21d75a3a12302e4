#pragma once
// The library's face of a pattern design beyond the public building interface.
#include "Seamio/Interfaces/ifcSDPatternDesignCreate.h"

class ifcSDPattern;

class SDE_IfcPatternDesign : public ifcSDPatternDesignCreate {
public:
    virtual ifcSDPattern* GetPattern() const = 0;
    virtual int GetPatternMirrorLength() = 0;
    // Flips the lengthwise mirroring and answers the new state.
    virtual int PatternMirrorLength() = 0;
    virtual void PatternStatusChanged(unsigned int flags) = 0;
};
