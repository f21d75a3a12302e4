#pragma once
// Makes plain patterns (SD type 6), empty or from the stitches of a design.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesign;
class ifcSDNormalPatternCreate;

class ifcSDNormalPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDNormalPatternFactory)
    virtual ifcSDNormalPatternCreate* Create() = 0;
    // Null for a null design.
    virtual ifcSDNormalPatternCreate* Create(ifcSDDesign* design) = 0;
};
