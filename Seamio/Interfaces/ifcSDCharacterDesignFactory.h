#pragma once
// Makes character designs, empty or as a copy of another design's stitches.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesign;
class ifcSDDesignCreate;

class ifcSDCharacterDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDCharacterDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
    virtual ifcSDDesignCreate* Create(ifcSDDesign const* source) = 0;
};
