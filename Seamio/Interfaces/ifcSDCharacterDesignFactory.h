#pragma once
// Makes character designs, empty or as a copy of another design's stitches.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesign;

class ifcSDCharacterDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDCharacterDesignFactory)
    virtual ifcSDDesign* Create() = 0;
    virtual ifcSDDesign* Create(ifcSDDesign const* source) = 0;
};
