// Combining the ribbon, yarn or pearl elements of the list (or the selected ones) into
// one element of the kind.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/DesignElementListLeaves.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace {

// Without two elements to merge nothing changes: an empty merged element would only
// raise the lines warning when the project is prepared for sewing.
template <class Kind>
bool MergeYarnPearl(CDesignElementList& list, bool selectedOnly)
{
    const auto merged = LeavesOfKind<Kind>(list, selectedOnly);
    if (merged.size() < 2)
        return false;
    auto element = std::make_shared<Kind>();
    for (const auto& e : merged)
        element->Merge(e.get(), true);
    list.Add(std::shared_ptr<IBaseElement>(element));
    element->SetSelected(true);
    std::vector<const IBaseElement*> gone;
    for (const auto& e : merged)
        gone.push_back(e.get());
    list.DeleteElementsAndEmptyGroups(gone);
    list.GroupSelectedDesigns();
    return true;
}

} // namespace

std::shared_ptr<CRibbonElement> CDesignElementList::MergeRibbonDesigns(bool selectedOnly)
{
    const auto merged = LeavesOfKind<CRibbonElement>(*this, selectedOnly);
    if (merged.size() < 2)
        return nullptr;
    std::shared_ptr<CRibbonElement> element = CRibbonElement::CreateElement();
    element->SetGroupID(CommonGroupID(merged));
    for (const auto& e : merged)
        element->MergeInRibbons(e.get(), true);
    element->SetSelected(true);
    return element;
}

bool CDesignElementList::MergeYarnDesigns(bool selectedOnly) { return MergeYarnPearl<CYarnElement>(*this, selectedOnly); }

bool CDesignElementList::MergePearlDesigns(bool selectedOnly)
{
    return MergeYarnPearl<CPearlElement>(*this, selectedOnly);
}

} // namespace QorSoftware::EmbroideryEditing
