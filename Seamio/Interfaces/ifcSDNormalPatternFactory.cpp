/*
 * Defines the registration slot, accessor, constructor and destructor of
 * ifcSDNormalPatternFactory.
 */
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDNormalPatternFactory)
