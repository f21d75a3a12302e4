#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDEmbroideryShapeFactory)

SDE_IfcEmbroideryShape* ifcSDEmbroideryShapeFactory::Create(SDE_SPIRO_SETTINGS) { return nullptr; }

SDE_IfcEmbroideryShape* ifcSDEmbroideryShapeFactory::Create(SDE_AREA_FILL_SETTINGS) { return nullptr; }
