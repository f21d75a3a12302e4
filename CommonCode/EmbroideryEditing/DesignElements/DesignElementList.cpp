#include "EmbroideryEditing/DesignElements/DesignElementList.h"

#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::RectI;

CDesignElementList::CDesignElementList() { m_settings = std::make_shared<CEmbroiderySettings>(); }

CDesignElementList::~CDesignElementList()
{
    while (!m_elements.empty())
        m_elements.pop_back();
    m_settings.reset();
}

std::shared_ptr<IBaseElement> CDesignElementList::Add(IBaseElement* element)
{
    return Add(std::shared_ptr<IBaseElement>(element));
}

std::shared_ptr<IBaseElement> CDesignElementList::Add(std::shared_ptr<IBaseElement> element)
{
    // A duplicate or pasted copy may carry its source's id.
    if (element) {
        LiveIDs live = CollectLiveIDs();
        GiveUnusedIDs(*element, live);
    }
    auto entry = AddEntry(std::move(element));
    if (entry)
        UpdateAlignmentDesignsTypes();
    return entry;
}

void CDesignElementList::AddElements(std::vector<std::shared_ptr<IBaseElement>> elements)
{
    LiveIDs live = CollectLiveIDs();
    GroupIndex groups;
    for (const auto& entry : m_elements)
        if (auto group = std::dynamic_pointer_cast<CGroupElement>(entry))
            groups.emplace(group->GroupID(), group);
    bool added = false;
    for (auto& element : elements) {
        if (!element)
            continue;
        GiveUnusedIDs(*element, live);
        added = AddEntry(std::move(element), &groups) != nullptr || added;
    }
    if (added)
        UpdateAlignmentDesignsTypes();
}

std::shared_ptr<IBaseElement> CDesignElementList::AddEntry(std::shared_ptr<IBaseElement> element, GroupIndex* groups)
{
    if (!element)
        return nullptr;
    if (auto* holder = dynamic_cast<CWithEmbroiderySettings*>(element.get()); holder && m_settings)
        holder->m_settings = m_settings;
    if (dynamic_cast<IDesignElement*>(element.get())) {
        const std::string id = element->GroupID();
        if (!id.empty()) {
            std::shared_ptr<CGroupElement> group;
            if (groups) {
                if (auto found = groups->find(id); found != groups->end())
                    group = std::dynamic_pointer_cast<CGroupElement>(found->second);
            } else {
                for (const auto& entry : m_elements) {
                    auto candidate = std::dynamic_pointer_cast<CGroupElement>(entry);
                    if (candidate && candidate->GroupID() == id) {
                        group = std::move(candidate);
                        break;
                    }
                }
            }
            if (!group) {
                group = std::make_shared<CGroupElement>(id, m_settings);
                Append(group);
                if (groups)
                    (*groups)[id] = group;
            }
            group->Add(element);
            if (IsIndividualEditMode())
                return element;
            return group;
        }
    }
    Append(element);
    return element;
}

bool CDesignElementList::AddBefore(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor)
{
    if (CElementsContainer::AddBefore(element, anchor))
        return true;
    Add(std::move(element));
    return false;
}

bool CDesignElementList::AddAfter(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor)
{
    if (CElementsContainer::AddAfter(element, anchor))
        return true;
    Add(std::move(element));
    return false;
}

void CDesignElementList::MoveForwards(bool toEnd)
{
    CElementsContainer::MoveForwards(toEnd);
    UpdateAlignmentDesignsTypes();
}

void CDesignElementList::MoveBackwards(bool toStart)
{
    CElementsContainer::MoveBackwards(toStart);
    UpdateAlignmentDesignsTypes();
}

void CDesignElementList::DeleteEmptyGroups()
{
    // One pass: a loaded design may bring tens of thousands of groups.
    std::vector<std::shared_ptr<IBaseElement>> kept;
    kept.reserve(m_elements.size());
    for (const auto& entry : m_elements) {
        auto* container = AsContainer(entry);
        if (!container) {
            kept.push_back(entry);
            continue;
        }
        if (container->GetCount() == 0)
            continue;
        auto* group = dynamic_cast<CGroupElement*>(entry.get());
        if (!group || group->GetCount() != 1) {
            kept.push_back(entry);
            continue;
        }
        // The member takes the group's place.
        auto member = group->GetAt(0);
        if (!member)
            continue;
        member->SetGroupID(std::string());
        member->SetSelected(group->IsSelected(AnySelected));
        kept.push_back(std::move(member));
    }
    CheckNotWalked();
    m_elements = std::move(kept);
}

void CDesignElementList::UpdateAllElements()
{
    for (auto& entry : m_elements)
        if (entry)
            entry->UpdateElement();
}

void CDesignElementList::UpdateAlignmentDesignsTypes()
{
    CEmbroidery* first = nullptr;
    CEmbroidery* last = nullptr;
    auto findEnd = [](CEmbroidery*& found) {
        return CElementsContainer::ConstElementFn([&found](const std::shared_ptr<IBaseElement>& e) {
            if (!e)
                return true;
            found = dynamic_cast<CEmbroidery*>(e.get());
            return false;
        });
    };
    EnumerateElements(true, findEnd(first));
    EnumerateElementsR(true, findEnd(last));
    EnumerateElements(true, ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
                          auto* embroidery = dynamic_cast<CEmbroidery*>(e.get());
                          if (embroidery && embroidery != first && embroidery != last)
                              embroidery->SetSpecialEmbroiderySubDesignType(Qh4::EmbSubDesignType::Embroidery);
                          return true;
                      }));
}

void CDesignElementList::EnumerateLeafNodes(std::function<bool(std::shared_ptr<IBaseElement>)> fn) const
{
    EnumerateElements(true, ConstElementFn([&fn](const std::shared_ptr<IBaseElement>& e) { return fn(e); }));
}

void CDesignElementList::EnumerateLeafNodesReverse(std::function<bool(std::shared_ptr<IBaseElement>)> fn) const
{
    EnumerateElementsR(true, ConstElementFn([&fn](const std::shared_ptr<IBaseElement>& e) { return fn(e); }));
}

std::unique_ptr<CDesignElementList> CDesignElementList::CloneDesigns(bool deep, bool selectedOnly) const
{
    auto clone = std::make_unique<CDesignElementList>();
    if (m_settings)
        clone->m_settings = m_settings;
    for (const auto& entry : m_elements)
        if (entry && (!selectedOnly || entry->IsSelected(AnySelected)))
            clone->AddEntry(std::shared_ptr<IBaseElement>(entry->Clone(deep)));
    // Once for the whole list: elements only come after those added before, so the
    // result is that of a pass after every addition.
    clone->UpdateAlignmentDesignsTypes();
    return clone;
}

RectI CDesignElementList::GetDisplayStitchesRectangle(bool selectedOnly) const
{
    RectI result{};
    bool valid = false;
    EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        auto* design = dynamic_cast<IDesignElement*>(leaf.get());
        if (!design || (selectedOnly && !leaf->IsSelected(AnySelected)))
            return true;
        RectI b;
        // A plain embroidery element measures its finished design without making it.
        if (auto* embroidery = dynamic_cast<CEmbroidery*>(design)) {
            b = embroidery->GetDisplayStitchesRectangle();
        } else {
            const auto finished = design->GetTemporaryFinishedDesign();
            if (!finished)
                return true;
            b = Qh4::GetBounds(*finished, Qh4::EGetBounds::Stitches);
        }
        result = valid ? ElementGeometry::Merged(result, b) : b;
        valid = result.left <= result.right && result.top <= result.bottom;
        return true;
    });
    return result;
}

} // namespace QorSoftware::EmbroideryEditing
