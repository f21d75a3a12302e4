#pragma once
// Makes new, empty basting designs.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesign;

class ifcSDBastingDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDBastingDesignFactory)
    virtual ifcSDDesign* Create() = 0;
};
