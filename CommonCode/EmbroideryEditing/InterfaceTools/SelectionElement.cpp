/*
 * Moves and scales several selected elements through one group, then brings the boxes of the real
 * groups in the design list up to date. The order matters: the base class changes the children
 * first, and only then can RefreshSelectedGroupBoxes measure them.
 */
#include "EmbroideryEditing/InterfaceTools/SelectionElement.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"

namespace QorSoftware::EmbroideryEditing {

CSelectionElement::CSelectionElement(std::shared_ptr<CEmbroiderySettings> settings,
                                     std::weak_ptr<CDesignElementList> list)
    : designList(std::move(list))
{
    // Null settings leave m_settings as the base class set it.
    if (settings)
        m_settings = std::move(settings);
}

void CSelectionElement::Add(std::shared_ptr<IBaseElement> child)
{
    if (!child)
        return;
    Append(std::move(child));
    // Comes after the append so that the new box takes in the new child.
    ResetBoundingBox();
}

void CSelectionElement::SetSelected(bool selected)
{
    for (auto& child : m_elements) {
        if (!child)
            continue;
        child->SetSelected(selected);
        child->SetEnabled(!selected);
    }
}

void CSelectionElement::Offset(float dx, float dy, bool flag)
{
    CBaseGroupElement::Offset(dx, dy, flag);
    // The temporary from lock keeps the list alive until the call returns; an expired list arrives
    // as null and is skipped.
    RefreshSelectedGroupBoxes(designList.lock().get(), *this);
}

void CSelectionElement::EndScaleOp()
{
    CBaseGroupElement::EndScaleOp();
    RefreshSelectedGroupBoxes(designList.lock().get(), *this);
}

void RefreshSelectedGroupBoxes(CDesignElementList* list, const CWithEmbroiderySettings& settings)
{
    if (!list || !settings.IsIndividualEditMode())
        return;
    list->EnumerateElements(false, CElementsContainer::ConstElementFn([](const std::shared_ptr<IBaseElement>& e) {
                                auto* group = dynamic_cast<CGroupElement*>(e.get());
                                if (group && group->IsSelected(AnySelected))
                                    group->ResetBoundingBox();
                                // True keeps the enumeration going, so that no selected group is
                                // passed over.
                                return true;
                            }));
}

} // namespace QorSoftware::EmbroideryEditing
