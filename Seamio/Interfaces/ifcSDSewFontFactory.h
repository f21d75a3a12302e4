#pragma once
// Makes new, empty sewing fonts.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDFontCreate;

class ifcSDSewFontFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDSewFontFactory)
    virtual ifcSDFontCreate* Create() = 0;
};
