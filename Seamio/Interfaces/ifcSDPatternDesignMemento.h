/*
 * Matches the normal design memento method for method but shares no base with it, so the two types
 * cannot be interchanged.
 */
#pragma once
// Undo snapshot of a pattern design.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDPatternDesignMemento {
public:
    virtual ~ifcSDPatternDesignMemento() = default;
    virtual int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const = 0;
    virtual void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) = 0;
};
