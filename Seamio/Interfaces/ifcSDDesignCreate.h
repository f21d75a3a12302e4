#pragma once
// Building side of a design: notes, produced-by text and the building views.

#include <vector>

#include "Seamio/Interfaces/ifcSDDesign.h"

class ifcSDCompositeDesignCreate;
class ifcSDNormalDesignCreate;
class ifcSDPatternDesignCreate;

class ifcSDDesignCreate : public ifcSDDesign {
public:
    virtual ifcSDCompositeDesignCreate* GetCompositeDesignCreateIfc() = 0;
    virtual ifcSDNormalDesignCreate* GetNormalDesignCreateIfc() = 0;
    virtual ifcSDPatternDesignCreate* GetPatternDesignCreateIfc() = 0;
    virtual void Recentre() = 0;
    virtual void SetStringNote(std::vector<unsigned short> const note) = 0;
    virtual void SetStringProducedBy(std::vector<unsigned short> const producedBy) = 0;
};
