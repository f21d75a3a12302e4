/*
 * Builds a pattern design and returns what SDE_Factory::Complete makes of it.
 */
#include "Seamio/DesignElements/SDE_PatternDesignFactory.h"

#include "Seamio/DesignElements/SDE_PatternDesign.h"

ifcSDDesignCreate* SDE_PatternDesignFactory::Create()
{
    return SDE_Factory::Complete(new SDE_PatternDesign(m_theSharedMutex));
}
