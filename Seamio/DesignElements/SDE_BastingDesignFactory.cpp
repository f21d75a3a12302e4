/*
 * Passes each new basting design through Complete before returning it.
 */
#include "Seamio/DesignElements/SDE_BastingDesignFactory.h"

#include "Seamio/DesignElements/SDE_BastingDesign.h"

ifcSDDesign* SDE_BastingDesignFactory::Create()
{
    return SDE_Factory::Complete(new SDE_BastingDesign(m_theSharedMutex));
}
