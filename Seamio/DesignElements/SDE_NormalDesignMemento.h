/*
 * Keeps a design's settings and transform by passing both to SDE_DesignMemento, and tells its kind
 * through three typed getters, of which just the normal one answers. SDE_PatternDesign::SetMemento
 * therefore refuses such a snapshot.
 */
#pragma once
// The snapshot of a normal design (and of the kinds built on it).
#include "Seamio/DesignElements/SDE_DesignMemento.h"
#include "Seamio/Interfaces/ifcSDNormalDesignMemento.h"

class SDE_NormalDesignMemento : public ifcSDNormalDesignMemento, public SDE_DesignMemento {
public:
    explicit SDE_NormalDesignMemento(unsigned short designNodeId) : SDE_DesignMemento(designNodeId) {}

    int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const override
    {
        return SDE_DesignMemento::getState(settings, transform);
    }
    void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) override
    {
        SDE_DesignMemento::setState(settings, transform);
    }
    ifcSDCompositeDesignMemento* getCompositeDesignMementoIfc() const override { return nullptr; }
    ifcSDNormalDesignMemento* getNormalDesignMementoIfc() const override
    {
        // Hands out this snapshot itself, not a copy, so the pointer is good only while the
        // snapshot lives.
        return const_cast<SDE_NormalDesignMemento*>(this);
    }
    ifcSDPatternDesignMemento* getPatternDesignMementoIfc() const override { return nullptr; }
};
