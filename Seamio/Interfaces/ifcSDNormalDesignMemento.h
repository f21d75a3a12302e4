/*
 * Takes design settings and a transform together in setState, and hands both back through
 * references from a const getState.
 */
#pragma once
// Undo snapshot of a normal design.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDNormalDesignMemento {
public:
    virtual ~ifcSDNormalDesignMemento() = default;
    virtual int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const = 0;
    virtual void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) = 0;
};
