#pragma once
// Makes new, empty composite designs.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesignCreate;

class ifcSDCompositeDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDCompositeDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
};
