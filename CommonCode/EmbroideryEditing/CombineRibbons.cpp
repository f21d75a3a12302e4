/*
 * Collects the list's ribbon elements, merges their lines into one freshly created element
 * appended to the list, then removes the sources. Collecting has to come first: the new element is
 * itself a ribbon and ends up selected, so a later collection would pick it up and delete it along
 * with the sources.
 */
#include "EmbroideryEditing/CombineRibbons.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/DesignElementListLeaves.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"

#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace {

class CombineForRibbons {
public:
    explicit CombineForRibbons(CDesignElementList& list) : m_list(list) {}

    void EnumerateRibbons(bool selectedOnly) { m_ribbons = LeavesOfKind<CRibbonElement>(m_list, selectedOnly); }

    void MakeAndAddCombinedRibbonDesign()
    {
        std::shared_ptr<CRibbonElement> combined = CRibbonElement::CreateElement();
        // The order of collection decides the order in which the lines follow each other in the
        // merged element.
        for (const auto& ribbon : m_ribbons)
            combined->MergeInRibbons(ribbon.get(), true);
        m_list.Add(std::shared_ptr<IBaseElement>(combined));
        combined->SetSelected(true);
    }

    // By identity, wherever they stand; then the groups left empty.
    void DeleteOtherRibbons()
    {
        // The raw pointers stay valid during the deletion because m_ribbons still shares ownership
        // of the sources.
        std::vector<const IBaseElement*> gone;
        gone.reserve(m_ribbons.size());
        for (const auto& ribbon : m_ribbons)
            gone.push_back(ribbon.get());
        m_list.DeleteElementsAndEmptyGroups(gone);
    }

private:
    CDesignElementList& m_list;
    std::vector<std::shared_ptr<CRibbonElement>> m_ribbons;
};

bool Combine(CDesignElementList& list, bool selectedOnly)
{
    CombineForRibbons combine(list);
    combine.EnumerateRibbons(selectedOnly);
    combine.MakeAndAddCombinedRibbonDesign();
    combine.DeleteOtherRibbons();
    return true;
}

} // namespace

bool CombineSelectedRibbons(CDesignElementList& list) { return Combine(list, true); }

bool CombineAllRibbons(CDesignElementList& list) { return Combine(list, false); }

} // namespace QorSoftware::EmbroideryEditing
