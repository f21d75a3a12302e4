/*
 * Hands the shared mutex to a new composite and lets Complete finish it.
 */
#include "Seamio/DesignElements/SDE_CompositeDesignFactory.h"

#include "Seamio/DesignElements/SDE_CompositeDesign.h"

ifcSDDesignCreate* SDE_CompositeDesignFactory::Create()
{
    return SDE_Factory::Complete(new SDE_CompositeDesign(m_theSharedMutex));
}
