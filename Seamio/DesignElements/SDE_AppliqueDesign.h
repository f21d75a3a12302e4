#pragma once
// A normal design whose colour blocks sew a piece of fabric on: it records
// which parts it was built with (placement line, attachment kind, cover
// pattern). Nothing keeps the record in step with the blocks afterwards.
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Interfaces/ifcSDAppliqueDesign.h"

class SDE_AppliqueDesign : public ifcSDAppliqueDesign, public SDE_NormalDesign {
public:
    explicit SDE_AppliqueDesign(RCPtr<SharedMutex> mutex);
    explicit SDE_AppliqueDesign(SDE_AppliqueDesign const* source);
    ~SDE_AppliqueDesign() override = default;

    void GetType(bool& placementLine, SD_APPLIQUE_ATTACHEMENT_TYPE& attachment, bool& coverPattern) const override;
    ifcSDDesign* Clone() override;
    ifcSDAppliqueDesign* GetAppliqueDesignIfc() override { return this; }
    // Stores the record only: no block changes, nothing is told.
    void SetType(bool placementLine, SD_APPLIQUE_ATTACHEMENT_TYPE attachment, bool coverPattern);

private:
    SD_APPLIQUE_ATTACHEMENT_TYPE m_attachmentType = SD_APPLIQUE_ATTACHEMENT_NONE;
    bool m_hasCoverPattern = false;
    bool m_hasPlacementLine = false;
};
