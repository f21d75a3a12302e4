// Grouping and ungrouping the selection, and the alignment designs at the two ends of
// the sewing order.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"

#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace {

using Entry = std::shared_ptr<IBaseElement>;

bool Selected(const Entry& e) { return e && e->IsSelected(AnySelected); }

// The leaf when it is a plain embroidery element of that alignment type.
Entry AlignmentDesignOf(const Entry& leaf, Qh4::EmbSubDesignType type)
{
    const auto* embroidery = dynamic_cast<const CEmbroidery*>(leaf.get());
    if (!embroidery)
        return nullptr;
    const auto special = embroidery->GetSpecialEmbroiderySubDesignType();
    return special && *special == type ? leaf : nullptr;
}

} // namespace

void CDesignElementList::GroupSelectedDesigns()
{
    const std::string id = NewGroupID();
    // One selected group alone stays as it is.
    if (DesignsSelected() < 2)
        return;
    // The new group holds leaves only: selected designs leave their old groups first.
    UngroupSelectedDesigns();
    auto group = std::make_shared<CGroupElement>(id, m_settings);
    group->SetEmbroiderySettings(m_settings);
    const bool individual = IsIndividualEditMode();
    EnumerateElements(individual, ConstElementFn([&group](const Entry& e) {
                          if (!Selected(e))
                              return true;
                          if (std::shared_ptr<IBaseElement> clone = e->Clone(true)) {
                              clone->SetSelected(false);
                              group->Add(std::move(clone));
                          }
                          return true;
                      }));
    AddAfter(group, GetFirstSelectedDesign());
    // The originals go; the group stays because its members are not selected yet.
    DeleteElements(individual, [](Entry& e) { return Selected(e); });
    group->SetSelected(true);
    UpdateAlignmentDesignsTypes();
}

void CDesignElementList::UngroupSelectedDesigns()
{
    std::vector<std::pair<Entry, std::shared_ptr<CGroupElement>>> taken;
    for (const auto& entry : m_elements) {
        auto group = std::dynamic_pointer_cast<CGroupElement>(entry);
        if (!group)
            continue;
        group->EnumerateElements(true, ConstElementFn([&](const Entry& leaf) {
                                     if (Selected(leaf)) {
                                         leaf->SetGroupID(std::string());
                                         taken.emplace_back(leaf, group);
                                     }
                                     return true;
                                 }));
    }
    // Backwards, so that the leaves of one group follow it in their own order.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        AddAfter(it->first, it->second);
        it->first->SetSelected(true);
    }
    for (const auto& [leaf, group] : taken) {
        const auto& member = leaf; // the fuzz build's clang cannot capture a structured binding
        group->DeleteElements(true, [&member](Entry& e) { return e == member; });
        group->ResetBoundingBox();
    }
    DeleteEmptyGroups();
}

std::shared_ptr<IBaseElement> CDesignElementList::AlignmentStartDesign() const
{
    Entry found;
    EnumerateLeafNodes([&found](Entry leaf) {
        found = AlignmentDesignOf(leaf, Qh4::EmbSubDesignType::AlignmentFirst);
        return false;
    });
    return found;
}

std::shared_ptr<IBaseElement> CDesignElementList::AlignmentEndDesign() const
{
    Entry found;
    EnumerateLeafNodesReverse([&found](Entry leaf) {
        found = AlignmentDesignOf(leaf, Qh4::EmbSubDesignType::AlignmentLast);
        return false;
    });
    return found;
}

void CDesignElementList::RemoveAlignmentDesigns(bool start, bool end)
{
    const Entry first = start ? AlignmentStartDesign() : nullptr;
    const Entry last = end ? AlignmentEndDesign() : nullptr;
    if (!first && !last)
        return;
    // Outside individual mode only top-level entries are compared: an alignment design
    // inside a group stays.
    DeleteElements(IsIndividualEditMode(), [&](Entry& e) { return e && (e == first || e == last); });
    DeleteEmptyGroups();
}

} // namespace QorSoftware::EmbroideryEditing
