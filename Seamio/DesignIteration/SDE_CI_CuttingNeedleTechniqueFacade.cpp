/*
 * Answers technique queries by finding the iterator's current block and then that block's
 * technique within one forwarded lookup, so a missing link at any step ends in null and the type
 * is left alone.
 */
#include "Seamio/DesignIteration/SDE_CI_CuttingNeedleTechniqueFacade.h"

#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignIteration/SDE_ColourBlockIterators.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

void SDE_CI_CuttingNeedleTechniqueFacade::GetType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE& type) const
{
    ForwardToCurrent(m_mutex,
        [this]() -> ifcSDCuttingNeedleTechniqueColourBlock* {
            SDE_IfcColourBlock* block = m_iterator ? m_iterator->GetCurrentColourBlock() : nullptr;
            return block ? block->GetCuttingNeedleTechniqueColourBlockIfc() : nullptr;
        },
        [&](ifcSDCuttingNeedleTechniqueColourBlock* technique) { technique->GetType(type); });
}

// Cuts the link from both ends, as the iterator's destructor would otherwise delete this object
// again.
void SDE_CI_CuttingNeedleTechniqueFacade::cleanUpRelations()
{
    if (!m_iterator) return;
    SDE_ColourBlockIteratorBase* iterator = m_iterator;
    m_iterator = nullptr;
    if (iterator->getItsSDE_CI_CuttingNeedleTechniqueFacade() == this) iterator->_clearItsSDE_CI_CuttingNeedleTechniqueFacade();
}
