/*
 * Stores part records and stitch-data containers, or finds them by walking up the chain of base
 * work sets to the nearest one that owns a list. Ownership is tracked separately for the two
 * lists, so a work set may hold its own parts and still read its base's stitch data. What is added
 * here belongs to the work set and is deleted with it.
 */
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"

#include "Seamio/Framework/LogError.h"

SDS_PartPatternWorkSet::SDS_PartPatternWorkSet(unsigned int id, SDS_PatternWorkSet const* base)
    : SDS_PatternWorkSet(id, base), m_ownsPartData(!base), m_ownsStitchData(!base)
{
}

SDS_PartPatternWorkSet::SDS_PartPatternWorkSet(SDS_PartPatternWorkSet const* source, SDS_PatternWorkSet const* base)
    : SDS_PatternWorkSet(source, base)
{
    // Without a source the new work set keeps empty lists it does not own, so reads go to the
    // base.
    if (!source) {
        LogError("SDS_PartPatternWorkSet", 44, "src == NULL");
        return;
    }
    m_ownsPartData = source->m_ownsPartData;
    m_ownsStitchData = source->m_ownsStitchData;
    // A list the source only reads through is not copied; the copy reads it through the base
    // passed in here.
    if (m_ownsPartData) {
        for (const SD_PART_DATA* part : source->m_partDataList) m_partDataList.push_back(new SD_PART_DATA(*part));
    }
    if (m_ownsStitchData) {
        for (const RCPtr<SDC_StitchDataContainer>* entry : source->m_stitchDataList) {
            SDC_StitchDataContainer* container = entry->get();
            // An empty entry is copied as an empty entry, which keeps the numbers of the
            // containers behind it unchanged.
            m_stitchDataList.push_back(new RCPtr<SDC_StitchDataContainer>(container ? container->Clone() : nullptr));
        }
    }
}

SDS_PartPatternWorkSet::~SDS_PartPatternWorkSet()
{
    for (SD_PART_DATA* part : m_partDataList) delete part;
    for (RCPtr<SDC_StitchDataContainer>* entry : m_stitchDataList) delete entry;
}

const SDS_PartDataList* SDS_PartPatternWorkSet::GetPartData(unsigned int* owner) const
{
    const SDS_PartPatternWorkSet* w = this;
    while (w && !w->m_ownsPartData) w = w->base();
    if (!w) return nullptr;
    if (owner) *owner = w->GetId();
    return &w->m_partDataList;
}

SDS_PartDataList* SDS_PartPatternWorkSet::GetPartDataForChange(unsigned int* owner)
{
    // The list may belong to a base, and a change then shows in every work set that reads through
    // to it; owner tells whose it is.
    return const_cast<SDS_PartDataList*>(GetPartData(owner));
}

const SDS_StitchDataList* SDS_PartPatternWorkSet::GetStitchData(unsigned int* owner) const
{
    const SDS_PartPatternWorkSet* w = this;
    while (w && !w->m_ownsStitchData) w = w->base();
    if (!w) return nullptr;
    if (owner) *owner = w->GetId();
    return &w->m_stitchDataList;
}

// The record must come from new, because the destructor deletes it. A first addition does not copy
// the base's records; it hides them.
void SDS_PartPatternWorkSet::AddPartData(SD_PART_DATA* part)
{
    m_ownsPartData = true;
    m_partDataList.push_back(part);
}

void SDS_PartPatternWorkSet::AddStitchData(RCPtr<SDC_StitchDataContainer>* container)
{
    m_ownsStitchData = true;
    m_stitchDataList.push_back(container);
}
