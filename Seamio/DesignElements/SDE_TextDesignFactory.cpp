/*
 * Hands a new text design to Complete and returns its result.
 */
#include "Seamio/DesignElements/SDE_TextDesignFactory.h"

#include "Seamio/DesignElements/SDE_TextDesign.h"

ifcSDDesignCreate* SDE_TextDesignFactory::Create() { return SDE_Factory::Complete(new SDE_TextDesign(m_theSharedMutex)); }
