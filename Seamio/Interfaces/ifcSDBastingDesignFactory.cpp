#include "Seamio/Interfaces/ifcSDBastingDesignFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDBastingDesignFactory)
