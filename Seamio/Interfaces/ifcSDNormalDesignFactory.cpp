/*
 * Defines the registration slot, accessor, constructor and destructor of ifcSDNormalDesignFactory.
 */
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDNormalDesignFactory)
