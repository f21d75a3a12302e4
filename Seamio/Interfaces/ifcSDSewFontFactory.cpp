/*
 * Defines the registration slot, accessor, constructor and destructor of ifcSDSewFontFactory.
 */
#include "Seamio/Interfaces/ifcSDSewFontFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDSewFontFactory)
