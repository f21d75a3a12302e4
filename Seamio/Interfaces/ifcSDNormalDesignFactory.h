/*
 * Declares a registered factory whose overloads all return the general design builder. Sources
 * come in as pointers to const, so they cannot be changed through these arguments.
 */
#pragma once
// Makes normal designs, empty or from a pattern, a pattern design or a shape.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDDesign;
class ifcSDDesignCreate;
class ifcSDEmbroideryShape;
class ifcSDPattern;

class ifcSDNormalDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDNormalDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
    // A literal nullptr matches both this overload and the design one, so give it a typed pointer.
    virtual ifcSDDesignCreate* Create(ifcSDPattern const* pattern) = 0;
    virtual ifcSDDesignCreate* Create(ifcSDDesign const* design) = 0;
    virtual ifcSDDesignCreate* Create(ifcSDEmbroideryShape const* shape, AffineTransform const& shapeTransform,
                                      ifcSDPattern const* pattern, AffineTransform const& patternTransform,
                                      bool flag, SD_APPLIQUE_ATTACHEMENT_TYPE const& attachment) = 0;
};
