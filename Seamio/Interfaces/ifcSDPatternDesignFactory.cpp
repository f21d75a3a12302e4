/*
 * Defines the registration slot, accessor, constructor and destructor of
 * ifcSDPatternDesignFactory.
 */
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDPatternDesignFactory)
