/*
 * Puts one abstract Create() behind a registered instance, so callers need no concrete factory
 * type.
 */
#pragma once
// Makes new font-character patterns.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDFontCharacterPatternCreate;

class ifcSDFontCharacterPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDFontCharacterPatternFactory)
    virtual ifcSDFontCharacterPatternCreate* Create() = 0;
};
