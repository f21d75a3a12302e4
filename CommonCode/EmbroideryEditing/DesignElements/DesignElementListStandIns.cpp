// Stand-ins for list operations that the conversions and merges call and that other
// parts of the list provide in full; each does what those callers rely on.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

void CDesignElementList::UpdateSelectedElements()
{
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([](const std::shared_ptr<IBaseElement>& e) {
                          if (e && e->IsSelected(AnySelected))
                              e->UpdateElement();
                          return true;
                      }));
}

void CDesignElementList::GroupSelectedDesigns()
{
    const bool individual = IsIndividualEditMode();
    std::vector<std::shared_ptr<IBaseElement>> selected;
    EnumerateElements(individual, ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
                          if (e && e->IsSelected(AnySelected))
                              selected.push_back(e);
                          return true;
                      }));
    if (selected.size() < 2)
        return;
    auto group = std::make_shared<CGroupElement>(NewGroupID(), m_settings);
    for (const auto& e : selected) {
        std::vector<std::shared_ptr<IBaseElement>> leaves;
        if (auto* container = AsContainer(e))
            container->EnumerateElements(true, ConstElementFn([&](const std::shared_ptr<IBaseElement>& leaf) {
                                             leaves.push_back(leaf);
                                             return true;
                                         }));
        else
            leaves.push_back(e);
        for (const auto& leaf : leaves) {
            std::shared_ptr<IBaseElement> clone = leaf->Clone(true);
            clone->SetSelected(false);
            group->Add(std::move(clone));
        }
    }
    AddAfter(group, selected.front());
    DeleteElements(individual, [](std::shared_ptr<IBaseElement>& e) { return e && e->IsSelected(AnySelected); });
    DeleteEmptyGroups();
    group->SetSelected(true);
    UpdateAlignmentDesignsTypes();
}

std::unique_ptr<IBaseElement> CDesignElementList::CreateDesignElement(std::shared_ptr<Qh4::IEmbSubDesign> design)
{
    if (!design)
        return nullptr;
    const auto record = design->GetRecreationParams();
    std::unique_ptr<IBaseElement> element;
    const Qh4::EmbSubDesignType type = design->GetType();
    const bool plain = type == Qh4::EmbSubDesignType(1) || type == Qh4::EmbSubDesignType(2) || !record;
    if (!plain && dynamic_cast<const Qh4::RecreationParams::CEmbLetteringParam*>(record.get())) {
        auto lettering = CLettering::CreateElement();
        if (lettering->SetRecreationParameters(record))
            element = std::move(lettering);
    } else if (!plain && dynamic_cast<const Qh4::RecreationParams::CEmbTransformationParam*>(record.get())) {
        auto embroidery = std::make_unique<CEmbroidery>();
        if (embroidery->SetRecreationParameters(record))
            element = std::move(embroidery);
    }
    if (!element) {
        auto embroidery = std::make_unique<CEmbroidery>();
        embroidery->SetSourceDesign(design);
        element = std::move(embroidery);
    }
    if (auto* texts = dynamic_cast<IEmbTextElement*>(element.get())) {
        const auto types = design->EnumerateTextTypes();
        auto text = [&](Qh4::EmbTextType t) {
            return types.count(t) ? Utf8ToUtf16(design->GetDesignText(t, std::wstring(L"\u2028"))) : std::wstring();
        };
        texts->SetDesignNotes(text(Qh4::EmbTextType::Notes));
        texts->SetDesignSettings(text(Qh4::EmbTextType::Settings));
    }
    element->SetGroupID(design->GetGroupId());
    element->SetHoopSide(design->GetHoopSide());
    return element;
}

} // namespace QorSoftware::EmbroideryEditing
