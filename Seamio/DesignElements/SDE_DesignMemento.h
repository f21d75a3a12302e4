#pragma once
// An undo snapshot of a design's placement: its node id, set-up record and set-up
// transform; nothing else of the design.
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDDesignMemento.h"
#include "Seamio/Services/AffineTransform.h"

class SDE_DesignMemento : public ifcSDDesignMemento {
public:
    explicit SDE_DesignMemento(unsigned short designNodeId) : m_designNodeId(designNodeId) {}

    unsigned short getDesignNodeId() const override { return static_cast<unsigned short>(m_designNodeId); }
    virtual int getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const;
    virtual void setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform);

private:
    unsigned int m_designNodeId;
    SD_DESIGN_SETTING m_setting;
    AffineTransform m_setUpTransform;
};
