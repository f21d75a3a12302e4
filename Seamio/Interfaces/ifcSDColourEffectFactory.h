#pragma once
// Makes the colour effects of colour blocks and pattern designs. The library
// holds no implementation; a host registers one by constructing it. Scheme
// values pass from one operation to another unopened and are never released by
// their receivers; effects and threads made here belong to the caller.
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDColourEffect;
class ifcSDThread;

class ifcSDColourEffectFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDColourEffectFactory)
    typedef void* ColourScheme;

    virtual ifcSDColourEffect* CreateDontCare() = 0;
    virtual ifcSDColourEffect* CreatePrintPattern() = 0;
    // Over a solid scheme.
    virtual ifcSDColourEffect* CreateRNDNoise(ColourScheme solid) = 0;
    // Over two gradient schemes each.
    virtual ifcSDColourEffect* CreateRNDSwapperChoice(ColourScheme first, ColourScheme second) = 0;
    virtual ifcSDColourEffect* CreateRNDSwapperLength(ColourScheme first, ColourScheme second) = 0;
    // Solid, gradient or variegated by the scheme it is given.
    virtual ifcSDColourEffect* CreateSimple(ColourScheme scheme) = 0;
    virtual ColourScheme CreateGradientScheme() = 0;
    virtual ColourScheme CreateSolidScheme() = 0;
    virtual ColourScheme CreateVariegatedScheme() = 0;
    // The thread that stands for the effect in a container file.
    virtual ifcSDThread* CreateThread(ifcSDColourEffect const* effect) = 0;
};
