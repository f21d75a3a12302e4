/*
 * Create() returns the general pattern builder; GetPatternSequenceIfc() on it leads to the
 * sequence interface.
 */
#pragma once
// Makes new, empty pattern sequences.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDPatternCreate;

class ifcSDPatternSequenceFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDPatternSequenceFactory)
    virtual ifcSDPatternCreate* Create() = 0;
};
