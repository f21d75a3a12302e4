/*
 * Gives access to the appliqué and character views of the iterator's current design, provided that
 * design has a normal view. Both getters look the design up through currentNormal at call time.
 */
#include "Seamio/DesignIteration/SDE_DI_NormalDesignFacade.h"

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

// Null when there is no current design or it has no normal view; both getters then return null,
// just as when the normal design lacks the requested view.
ifcSDNormalDesign* SDE_DI_NormalDesignFacade::currentNormal() const
{
    SDE_Design* design = m_iterator->GetCurrentDesign();
    return design ? design->GetNormalDesignIfc() : nullptr;
}

ifcSDAppliqueDesign* SDE_DI_NormalDesignFacade::GetAppliqueDesignIfc()
{
    return ForwardToCurrent(m_mutex, [this] { return currentNormal(); }, static_cast<ifcSDAppliqueDesign*>(nullptr),
        [](ifcSDNormalDesign* normal) { return normal->GetAppliqueDesignIfc(); });
}

ifcSDCharacterDesign* SDE_DI_NormalDesignFacade::GetCharacterDesignIfc()
{
    return ForwardToCurrent(m_mutex, [this] { return currentNormal(); }, static_cast<ifcSDCharacterDesign*>(nullptr),
        [](ifcSDNormalDesign* normal) { return normal->GetCharacterDesignIfc(); });
}
