#pragma once
// Makes new, empty embroidery fonts.

#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDFontCreate;

class ifcSDEmbFontFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDEmbFontFactory)
    virtual ifcSDFontCreate* Create() = 0;
};
