/*
 * Puts one abstract Create() behind a registered instance, which returns the outline building
 * interface.
 */
#pragma once
// Makes new outline patterns.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDOutlinePatternCreate;

class ifcSDOutlinePatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDOutlinePatternFactory)
    virtual ifcSDOutlinePatternCreate* Create() = 0;
};
