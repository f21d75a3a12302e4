/*
 * Declares seven abstract factories that hand out the building interfaces of patterns and designs.
 * Each class expands the same macro and so gets a static slot of its own; constructing a concrete
 * subclass runs the base constructor, which fills that slot. Callers go through Instance() and
 * then Create(), so an implementation must be constructed before the first use, as Instance() is
 * null until then.
 */
#pragma once
// Factory interfaces: one registered implementation each, found through Instance().
// The first implementation constructed registers; destroying the registered one
// clears the slot, so a later start-up registers its own instead of leaving a
// dangling one behind.
#include "Seamio/Interfaces/ifcSDCreate.h"

// The protected constructor leaves registration to subclasses, and copying is deleted because a
// copy would skip the registering constructor. The closing public: exposes the Create() members
// that follow the macro.
#define SEAMIO_FACTORY_REGISTRATION(Name) \
public:                                   \
    static Name* Instance();              \
                                          \
protected:                                \
    Name();                               \
                                          \
public:                                   \
    virtual ~Name();                      \
    Name(const Name&) = delete;           \
    Name& operator=(const Name&) = delete; \
                                          \
protected:                                \
    static Name* theInstance;             \
                                          \
public:

class ifcSDNormalPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDNormalPatternFactory)
    virtual ifcSDNormalPatternCreate* Create() = 0;
    // Null for a null design.
    virtual ifcSDNormalPatternCreate* Create(ifcSDDesign* design) = 0;
};

// Returns the same interface as the normal pattern factory, so the static type does not tell which
// factory made a pattern.
class ifcSDStaplingPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDStaplingPatternFactory)
    virtual ifcSDNormalPatternCreate* Create() = 0;
};

class ifcSDPatternSequenceFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDPatternSequenceFactory)
    virtual ifcSDPatternCreate* Create() = 0;
};

class ifcSDFontCharacterPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDFontCharacterPatternFactory)
    virtual ifcSDFontCharacterPatternCreate* Create() = 0;
};

class ifcSDNormalDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDNormalDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
    // A literal nullptr fits this and the design overload equally well and does not compile; pass
    // a typed pointer.
    virtual ifcSDDesignCreate* Create(ifcSDPattern const* pattern) = 0;
    virtual ifcSDDesignCreate* Create(ifcSDDesign const* design) = 0;
    virtual ifcSDDesignCreate* Create(ifcSDEmbroideryShape const* shape, AffineTransform const& shapeTransform,
                                      ifcSDPattern const* pattern, AffineTransform const& patternTransform,
                                      bool flag, SD_APPLIQUE_ATTACHEMENT_TYPE const& attachment) = 0;
};

class ifcSDCompositeDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDCompositeDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
};

class ifcSDPatternDesignFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDPatternDesignFactory)
    virtual ifcSDDesignCreate* Create() = 0;
};
