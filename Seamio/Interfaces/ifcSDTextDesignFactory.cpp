/*
 * Expands the registration body of the text design factory in one source file.
 */
#include "Seamio/Interfaces/ifcSDTextDesignFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDTextDesignFactory)
