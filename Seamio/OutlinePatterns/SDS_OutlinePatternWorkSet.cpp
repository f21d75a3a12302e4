/*
 * Gives an outline work set ownership of its own outline data, and a lookup through the chain of
 * bases when it has none.
 */
#include "Seamio/OutlinePatterns/SDS_OutlinePatternWorkSet.h"

#include "Seamio/Framework/LogError.h"

SDS_OutlinePatternWorkSet::SDS_OutlinePatternWorkSet(SDS_OutlinePatternWorkSet const* source, SDS_PatternWorkSet const* parent)
    : SDS_PatternWorkSet(source, parent)
{
    if (!source) {
        LogError("SDS_OutlinePatternWorkSet", 38, "src == NULL");
        return;
    }
    // A source without data of its own leaves the copy empty, so the copy goes on reading through
    // its parent.
    if (source->itsSDC_OutlineDataContainer)
        itsSDC_OutlineDataContainer = new SDC_OutlineDataContainer(source->itsSDC_OutlineDataContainer);
}

SDS_OutlinePatternWorkSet::~SDS_OutlinePatternWorkSet()
{
    // The delete must come first, because cleanUpRelations only sets the pointer to null.
    delete itsSDC_OutlineDataContainer;
    cleanUpRelations();
}

void SDS_OutlinePatternWorkSet::SetOutlineData(SDC_OutlineDataContainer* container)
{
    // Setting the container already held would otherwise delete it and keep a dangling pointer.
    if (container == itsSDC_OutlineDataContainer) return;
    delete itsSDC_OutlineDataContainer;
    itsSDC_OutlineDataContainer = container;
}

SDC_OutlineDataContainer* SDS_OutlinePatternWorkSet::GetOutlineData(unsigned int* holder) const
{
    // A chain ends at a root or at a base of another kind.
    for (const SDS_PatternWorkSet* w = this; w; w = w->getItsSDS_PatternWorkSet()) {
        const auto* outline = dynamic_cast<const SDS_OutlinePatternWorkSet*>(w);
        if (!outline) return nullptr;
        if (outline->itsSDC_OutlineDataContainer) {
            // holder stays untouched when nothing is found.
            if (holder) *holder = outline->GetId();
            return outline->itsSDC_OutlineDataContainer;
        }
    }
    return nullptr;
}
