#pragma once
// Undo snapshot of a design, with views of the kind snapshots.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDCompositeDesignMemento;
class ifcSDNormalDesignMemento;
class ifcSDPatternDesignMemento;

class ifcSDDesignMemento {
public:
    virtual ~ifcSDDesignMemento() = default;
    virtual ifcSDCompositeDesignMemento* getCompositeDesignMementoIfc() const = 0;
    virtual unsigned short getDesignNodeId() const = 0;
    virtual ifcSDNormalDesignMemento* getNormalDesignMementoIfc() const = 0;
    virtual ifcSDPatternDesignMemento* getPatternDesignMementoIfc() const = 0;
};
