#pragma once
// The current design of a design iteration as a normal design, while it is one.
// The character and appliqué views it gives are the design's own.
#include "Seamio/Interfaces/ifcSDNormalDesign.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

class SDE_DI_NormalDesignFacade : public ifcSDNormalDesign, public SDE_DI_FacadeLink {
public:
    explicit SDE_DI_NormalDesignFacade(RCPtr<SharedMutex> mutex) : SDE_DI_FacadeLink(mutex) {}
    SDE_DI_NormalDesignFacade(SDE_DI_NormalDesignFacade const&) = delete;
    SDE_DI_NormalDesignFacade& operator=(SDE_DI_NormalDesignFacade const&) = delete;
    ~SDE_DI_NormalDesignFacade() override { cleanUpRelations(); }

    ifcSDAppliqueDesign* GetAppliqueDesignIfc() override;
    ifcSDCharacterDesign* GetCharacterDesignIfc() override;


private:
    ifcSDNormalDesign* currentNormal() const;
};
