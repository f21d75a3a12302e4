/*
 * Keeps three facts about an applique next to the inherited design data, written together by
 * SetType and read together by GetType. Clone goes through the copy constructor and then the
 * factory's Complete.
 */
#include "Seamio/DesignElements/SDE_AppliqueDesign.h"

#include "Seamio/DesignElements/SDE_Factory.h"

SDE_AppliqueDesign::SDE_AppliqueDesign(RCPtr<SharedMutex> mutex) : SDE_NormalDesign(mutex) {}

// Copies the three fields too; without that a clone would fall back to the defaults, no attachment
// and false.
SDE_AppliqueDesign::SDE_AppliqueDesign(SDE_AppliqueDesign const* source)
    : ifcSDAppliqueDesign(*source), SDE_NormalDesign(source), m_attachmentType(source->m_attachmentType),
      m_hasCoverPattern(source->m_hasCoverPattern), m_hasPlacementLine(source->m_hasPlacementLine)
{
}

void SDE_AppliqueDesign::GetType(bool& placementLine, SD_APPLIQUE_ATTACHEMENT_TYPE& attachment, bool& coverPattern) const
{
    placementLine = m_hasPlacementLine;
    attachment = m_attachmentType;
    coverPattern = m_hasCoverPattern;
}

ifcSDDesign* SDE_AppliqueDesign::Clone() { return SDE_Factory::Complete(new SDE_AppliqueDesign(this)); }

void SDE_AppliqueDesign::SetType(bool placementLine, SD_APPLIQUE_ATTACHEMENT_TYPE attachment, bool coverPattern)
{
    m_hasPlacementLine = placementLine;
    m_attachmentType = attachment;
    m_hasCoverPattern = coverPattern;
}
