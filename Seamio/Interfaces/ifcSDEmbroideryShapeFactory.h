#pragma once
// Makes the shape a new composite design lays its children on.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class SDE_IfcEmbroideryShape;

class ifcSDEmbroideryShapeFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDEmbroideryShapeFactory)
    // A new shape owned by the caller, or null.
    virtual SDE_IfcEmbroideryShape* Create() = 0;
};
