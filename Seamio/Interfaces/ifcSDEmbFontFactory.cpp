#include "Seamio/Interfaces/ifcSDEmbFontFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDEmbFontFactory)
