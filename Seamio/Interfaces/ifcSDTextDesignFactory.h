#pragma once
// Makes new, empty text designs.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesignCreate;

class ifcSDTextDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDTextDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
};
