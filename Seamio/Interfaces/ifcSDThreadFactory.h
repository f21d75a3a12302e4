#pragma once
// Makes the threads that colour blocks receive when designs are built.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDThread;

class ifcSDThreadFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDThreadFactory)
    // A new thread in its default state, owned by the caller.
    virtual ifcSDThread* Create() = 0;
};
