#include "Seamio/Interfaces/ifcSDColourEffectFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDColourEffectFactory)
