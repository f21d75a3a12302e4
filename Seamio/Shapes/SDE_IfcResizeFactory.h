#pragma once
// Where an edit selection gets its resize handler; none is registered by the
// library, so selections resize nothing until a host constructs a factory.
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class SDE_IfcResize;

class SDE_IfcResizeFactory {
    SEAMIO_FACTORY_REGISTRATION(SDE_IfcResizeFactory)
    // A new handler owned by the caller, or null.
    virtual SDE_IfcResize* Create() = 0;
};
