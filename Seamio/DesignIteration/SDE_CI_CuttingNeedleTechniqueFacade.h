#pragma once
// The cutwork-needle technique of the colour block a colour-block iteration
// stands on, looked up again on every call.
#include "Seamio/Interfaces/ifcSDCuttingNeedleTechniqueColourBlock.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

class SDE_CI_CuttingNeedleTechniqueFacade : public ifcSDCuttingNeedleTechniqueColourBlock, public SDE_CI_FacadeLink {
public:
    explicit SDE_CI_CuttingNeedleTechniqueFacade(RCPtr<SharedMutex> mutex) : SDE_CI_FacadeLink(mutex) {}
    SDE_CI_CuttingNeedleTechniqueFacade(SDE_CI_CuttingNeedleTechniqueFacade const&) = delete;
    SDE_CI_CuttingNeedleTechniqueFacade& operator=(SDE_CI_CuttingNeedleTechniqueFacade const&) = delete;
    ~SDE_CI_CuttingNeedleTechniqueFacade() override { cleanUpRelations(); }

    // Leaves the argument as it is without a block or without a technique.
    void GetType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE& type) const override;

    void cleanUpRelations();
};
