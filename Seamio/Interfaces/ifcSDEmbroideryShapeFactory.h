#pragma once
// Makes the shape a new composite design lays its children on.

#include "Seamio/Interfaces/SDEmbroideryShapeSettings.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class SDE_IfcEmbroideryShape;

class ifcSDEmbroideryShapeFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDEmbroideryShapeFactory)
    // A new shape owned by the caller, or null.
    virtual SDE_IfcEmbroideryShape* Create() = 0;
    // Generated shapes, owned by the caller; null from a factory that makes
    // curve shapes only.
    virtual SDE_IfcEmbroideryShape* Create(SDE_SPIRO_SETTINGS settings);
    virtual SDE_IfcEmbroideryShape* Create(SDE_AREA_FILL_SETTINGS settings);
};
