/*
 * Joins one pattern with a thread and a colour effect. Thread and effect are set from pointers to
 * const and come back through clone methods, while the pattern itself is exposed directly.
 */
#pragma once
// A design made of one stitch pattern.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDColourEffect;
class ifcSDPattern;
class ifcSDThread;

class ifcSDPatternDesign {
public:
    virtual ~ifcSDPatternDesign() = default;
    virtual ifcSDColourEffect* CreateColourEffectClone() = 0;
    virtual ifcSDThread* CreateThreadClone() = 0;
    virtual ifcSDPattern* GetPatternIfc() = 0;
    virtual int HasColourEffect() const = 0;
    virtual void SetColourEffect(ifcSDColourEffect const* effect) = 0;
    virtual void SetPattern(ifcSDPattern* pattern) = 0;
    virtual void SetThread(ifcSDThread const* thread) = 0;
};
