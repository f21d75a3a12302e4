/*
 * Walks a composite's child snapshots by index, where the null past the end stops the loop in
 * DeleteTree.
 */
#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"

#include <algorithm>

ifcSDDesignMemento* SDE_CompositeDesignMemento::getMementoAt(unsigned int index) const
{
    return index < itsIfcSDDesignMemento.size() ? itsIfcSDDesignMemento[index] : nullptr;
}

void SDE_CompositeDesignMemento::removeItsIfcSDDesignMemento(ifcSDDesignMemento* memento)
{
    auto it = std::find(itsIfcSDDesignMemento.begin(), itsIfcSDDesignMemento.end(), memento);
    if (it != itsIfcSDDesignMemento.end()) itsIfcSDDesignMemento.erase(it);
}

void SDE_CompositeDesignMemento::DeleteTree(ifcSDDesignMemento* memento)
{
    if (!memento) return;
    if (ifcSDCompositeDesignMemento* composite = memento->getCompositeDesignMementoIfc())
        for (unsigned int i = 0; ifcSDDesignMemento* child = composite->getMementoAt(i); ++i) DeleteTree(child);
    // Goes last: the composite's own list was needed to reach the children, which its destructor
    // merely forgets.
    delete memento;
}
