/*
 * Records a pattern design's settings and transform through SDE_DesignMemento. Of its typed
 * getters only the pattern one answers, which is what SDE_PatternDesign::SetMemento requires
 * before it restores anything.
 */
#pragma once
// The snapshot of a pattern design.
#include "Seamio/DesignElements/SDE_DesignMemento.h"
#include "Seamio/Interfaces/ifcSDPatternDesignMemento.h"

class SDE_PatternDesignMemento : public SDE_DesignMemento, public ifcSDPatternDesignMemento {
public:
    explicit SDE_PatternDesignMemento(unsigned short designNodeId) : SDE_DesignMemento(designNodeId) {}

    int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const override
    {
        // The base has to be named: an unqualified call would pick this override and recurse
        // without end.
        return SDE_DesignMemento::getState(settings, transform);
    }
    void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform) override
    {
        SDE_DesignMemento::setState(settings, transform);
    }
    ifcSDCompositeDesignMemento* getCompositeDesignMementoIfc() const override { return nullptr; }
    ifcSDNormalDesignMemento* getNormalDesignMementoIfc() const override { return nullptr; }
    ifcSDPatternDesignMemento* getPatternDesignMementoIfc() const override
    {
        return const_cast<SDE_PatternDesignMemento*>(this);
    }
};
