#pragma once
// Makes new, empty text designs.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesign;

class ifcSDTextDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDTextDesignFactory)
    virtual ifcSDDesign* Create() = 0;
};
