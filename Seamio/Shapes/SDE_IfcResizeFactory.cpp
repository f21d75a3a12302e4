#include "Seamio/Shapes/SDE_IfcResizeFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(SDE_IfcResizeFactory)
