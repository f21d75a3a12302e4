#pragma once
// Makes plain patterns of SD type 26 (stapling).

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDNormalPatternCreate;

class ifcSDStaplingPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDStaplingPatternFactory)
    virtual ifcSDNormalPatternCreate* Create() = 0;
};
