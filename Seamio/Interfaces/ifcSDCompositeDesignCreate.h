#pragma once
// Building side of a composite design.

#include "Seamio/Interfaces/ifcSDCompositeDesign.h"

class ifcSDTextDesignCreate;

class ifcSDCompositeDesignCreate : public ifcSDCompositeDesign {
public:
    virtual ifcSDTextDesignCreate* GetTextDesignCreateIfc() = 0;
    virtual void SetAutoPosition(int on) = 0;
};
