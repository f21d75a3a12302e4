#include "Seamio/DesignElements/SDE_DesignMemento.h"

int SDE_DesignMemento::getState(SD_DESIGN_SETTING& settings, AffineTransform& transform) const
{
    settings = m_setting;
    transform = m_setUpTransform;
    return 1;
}

void SDE_DesignMemento::setState(SD_DESIGN_SETTING const& settings, AffineTransform const& transform)
{
    m_setting = settings;
    m_setUpTransform = transform;
}
