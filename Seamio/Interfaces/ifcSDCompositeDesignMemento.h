#pragma once
// Undo snapshot of a composite design and its children.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDDesignMemento;

class ifcSDCompositeDesignMemento {
public:
    virtual ~ifcSDCompositeDesignMemento() = default;
    virtual void addChildMemento(ifcSDDesignMemento* memento) = 0;
    virtual ifcSDDesignMemento* getMementoAt(unsigned int index) const = 0;
    virtual int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const = 0;
    virtual void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) = 0;
};
