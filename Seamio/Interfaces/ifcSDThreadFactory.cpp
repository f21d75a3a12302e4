/*
 * Expands the registration body of the thread factory in one source file.
 */
#include "Seamio/Interfaces/ifcSDThreadFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDThreadFactory)
