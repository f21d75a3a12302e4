/*
 * Gives seven factory interfaces their registration code by expanding one macro per class: the
 * constructor fills an empty slot, Instance() reads it and the destructor empties it.
 */
#include "Seamio/Interfaces/ifcSDFactories.h"

// If A and then B are constructed, Instance() returns A. Destroying B changes nothing; destroying
// A leaves null, because B is not promoted.
#define SEAMIO_FACTORY_REGISTRATION_BODY(Name)      \
    Name* Name::theInstance = nullptr;              \
    Name* Name::Instance() { return theInstance; }  \
    Name::Name()                                    \
    {                                               \
        if (!theInstance) theInstance = this;       \
    }                                               \
    Name::~Name()                                   \
    {                                               \
        if (theInstance == this) theInstance = nullptr; \
    }

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDNormalPatternFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDStaplingPatternFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDPatternSequenceFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDFontCharacterPatternFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDNormalDesignFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDCompositeDesignFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDPatternDesignFactory)
