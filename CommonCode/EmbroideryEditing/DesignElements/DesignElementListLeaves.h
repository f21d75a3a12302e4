#pragma once
// The leaves of one element class in a design list, and the group id a set of
// elements has in common, for the operations that build one element from several.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// In sewing order, groups entered, the selected ones when asked.
template <class Element>
std::vector<std::shared_ptr<Element>> LeavesOfKind(const CDesignElementList& list, bool selectedOnly)
{
    std::vector<std::shared_ptr<Element>> found;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        if (!selectedOnly || leaf->IsSelected(AnySelected))
            if (auto typed = std::dynamic_pointer_cast<Element>(leaf))
                found.push_back(std::move(typed));
        return true;
    });
    return found;
}

// The first element's group id when every element has the same one, else empty.
template <class Element>
std::string CommonGroupID(const std::vector<std::shared_ptr<Element>>& elements)
{
    if (elements.empty())
        return {};
    const std::string first = elements.front()->GroupID();
    for (const auto& e : elements)
        if (e->GroupID() != first)
            return {};
    return first;
}

} // namespace QorSoftware::EmbroideryEditing
