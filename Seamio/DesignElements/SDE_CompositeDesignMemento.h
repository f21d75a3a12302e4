#pragma once
// The snapshot of a composite design: its own placement and one snapshot per
// child design, in child order. The child snapshots are not owned: the holder
// of the tree deletes each of them as well.
#include <vector>

#include "Seamio/DesignElements/SDE_DesignMemento.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignMemento.h"

class SDE_CompositeDesignMemento : public ifcSDCompositeDesignMemento, public SDE_DesignMemento {
public:
    explicit SDE_CompositeDesignMemento(unsigned short designNodeId) : SDE_DesignMemento(designNodeId) {}
    ~SDE_CompositeDesignMemento() override { cleanUpRelations(); }

    void addChildMemento(ifcSDDesignMemento* memento) override { addItsIfcSDDesignMemento(memento); }
    // Null at or beyond the number of children.
    ifcSDDesignMemento* getMementoAt(unsigned int index) const override;
    int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const override
    {
        return SDE_DesignMemento::getState(settings, transform);
    }
    void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) override
    {
        SDE_DesignMemento::setState(settings, transform);
    }
    ifcSDCompositeDesignMemento* getCompositeDesignMementoIfc() const override
    {
        return const_cast<SDE_CompositeDesignMemento*>(this);
    }
    ifcSDNormalDesignMemento* getNormalDesignMementoIfc() const override { return nullptr; }
    ifcSDPatternDesignMemento* getPatternDesignMementoIfc() const override { return nullptr; }

    std::vector<ifcSDDesignMemento*>::const_iterator getItsIfcSDDesignMemento() const { return itsIfcSDDesignMemento.begin(); }
    std::vector<ifcSDDesignMemento*>::const_iterator getItsIfcSDDesignMementoEnd() const { return itsIfcSDDesignMemento.end(); }
    ifcSDDesignMemento* getItsIfcSDDesignMementoAt(int index) const { return itsIfcSDDesignMemento[index]; }
    void addItsIfcSDDesignMemento(ifcSDDesignMemento* memento) { itsIfcSDDesignMemento.push_back(memento); }
    void removeItsIfcSDDesignMemento(ifcSDDesignMemento* memento);
    void clearItsIfcSDDesignMemento() { itsIfcSDDesignMemento.clear(); }
    void cleanUpRelations() { clearItsIfcSDDesignMemento(); }

    // Deletes a snapshot tree taken from any design: each child, then the snapshot.
    static void DeleteTree(ifcSDDesignMemento* memento);

private:
    std::vector<ifcSDDesignMemento*> itsIfcSDDesignMemento;
};
