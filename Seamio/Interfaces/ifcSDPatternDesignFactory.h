#pragma once
// Makes new pattern designs without a pattern.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesignCreate;

class ifcSDPatternDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDPatternDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
};
