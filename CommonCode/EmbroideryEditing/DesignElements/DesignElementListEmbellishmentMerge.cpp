// Combining the ribbon, yarn or pearl elements of the list (or the selected ones) into
// one element of the kind.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace {

using Entry = std::shared_ptr<IBaseElement>;

// The leaves of class T in sewing order, the selected ones only when asked.
template <class T>
std::vector<std::shared_ptr<T>> Collect(const CDesignElementList& list, bool selectedOnly)
{
    std::vector<std::shared_ptr<T>> found;
    list.EnumerateLeafNodes([&](Entry e) {
        if (auto typed = std::dynamic_pointer_cast<T>(e); typed && (!selectedOnly || e->IsSelected(AnySelected)))
            found.push_back(std::move(typed));
        return true;
    });
    return found;
}

// The first element's group id when every element has the same one, else empty.
template <class T>
std::string CommonGroupId(const std::vector<std::shared_ptr<T>>& elements)
{
    if (elements.empty())
        return {};
    const std::string first = elements.front()->GroupID();
    for (const auto& e : elements)
        if (e->GroupID() != first)
            return {};
    return first;
}

// Without two elements to merge nothing changes: an empty merged element would only
// raise the lines warning when the project is prepared for sewing.
template <class Kind>
bool MergeYarnPearl(CDesignElementList& list, bool selectedOnly)
{
    const auto merged = Collect<Kind>(list, selectedOnly);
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
    const auto merged = Collect<CRibbonElement>(*this, selectedOnly);
    if (merged.size() < 2)
        return nullptr;
    std::shared_ptr<CRibbonElement> element = CRibbonElement::CreateElement();
    element->SetGroupID(CommonGroupId(merged));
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
