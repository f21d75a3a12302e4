// The document's side of stitch-edit mode: starting and ending it through the view,
// handing out the selected design as plain stitches and taking the edited stitches back.
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/EmbroideryView.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

// Stands in for the view's holder outside the mode; never filled.
std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> s_dummyEditDesign;

std::shared_ptr<CEmbroideryStitchEditView> StitchEditViewOf(const std::shared_ptr<CEmbroideryViewBase>& view)
{
    return std::dynamic_pointer_cast<CEmbroideryStitchEditView>(view);
}

// The one selected element, when it is a design or a group; empty for none or several.
std::shared_ptr<IBaseElement> OneSelectedDesign(const std::shared_ptr<CDesignElementList>& list)
{
    if (!list || list->DesignsSelected() >= 2)
        return nullptr;
    std::shared_ptr<IBaseElement> first = list->GetFirstSelectedDesign();
    const bool usable = dynamic_cast<IDesignElement*>(first.get()) || dynamic_cast<CBaseGroupElement*>(first.get());
    return usable ? first : nullptr;
}

// Steps of the write-back after the empty case, on the list given.
bool WriteInto(CDesignElementList& list, const std::shared_ptr<Qh4::IEmbSubDesign>& design, bool resize)
{
    list.CovertToDesigns(true);
    std::shared_ptr<IBaseElement> first = list.GetFirstSelectedDesign();
    if (std::dynamic_pointer_cast<CBaseGroupElement>(first)) {
        list.CreateFinishedDesigns(true);
        first = list.MergeDesigns(true, true) ? list.GetFirstSelectedDesign() : nullptr;
    }
    auto target = std::dynamic_pointer_cast<CEmbroidery>(first);
    if (!target)
        return false;
    target->SetSourceDesign(design);
    target->SetSizeMode(resize ? IResizableDesignElement::Resize : IResizableDesignElement::Rescale);
    return true;
}

} // namespace

bool CEmbroideryDocument::IsStitchEditMode() { return StitchEditViewOf(GetCurrentView()) != nullptr; }

bool CEmbroideryDocument::InitializeEditMode()
{
    auto view = StitchEditViewOf(GetCurrentView());
    return view && view->Initialize();
}

bool CEmbroideryDocument::FinalizeEditMode()
{
    auto view = StitchEditViewOf(GetCurrentView());
    return view && view->Finalize();
}

std::unique_ptr<Qh4::IEmbSubDesign> CEmbroideryDocument::GetEditDesign(bool& resize)
{
    const std::shared_ptr<IBaseElement> element = OneSelectedDesign(GetDesignList());
    // A group has no stitches of its own to hand out.
    auto* designElement = dynamic_cast<IDesignElement*>(element.get());
    if (!designElement)
        return nullptr;
    auto* embroidery = dynamic_cast<CEmbroidery*>(element.get());
    const std::shared_ptr<Qh4::IEmbSubDesign> finished = designElement->GetTemporaryFinishedDesign();
    // Beads, ribbons, yarns and pearls are no stitches to edit one by one, and the
    // write-back could not take them.
    if (!finished || finished->GetType() != Qh4::EmbSubDesignType::Embroidery)
        return nullptr;
    resize = embroidery ? embroidery->GetSizeMode() == IResizableDesignElement::Resize
                        : ConfigureSettings::get()->resizeNotRescale();
    std::unique_ptr<Qh4::IEmbSubDesign> copy = finished->Clone();
    // The flips are in the copy's stitches now; only a design handed out loses them.
    if (embroidery) {
        embroidery->SetFlipLeftRight(false);
        embroidery->SetFlipTopBottom(false);
    }
    return copy;
}

bool CEmbroideryDocument::SetEditDesign(const std::shared_ptr<Qh4::IEmbSubDesign>& design, bool resize)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    const std::shared_ptr<IBaseElement> element = OneSelectedDesign(list);
    if (!element)
        return false;
    if (!design) {
        list->DeleteSelectedDesigns();
        return true;
    }
    if (std::dynamic_pointer_cast<CEmbroidery>(element))
        return WriteInto(*list, design, resize);
    // Converting and merging may end without a plain element; that is tried on a copy,
    // so that a failure leaves the list as it was.
    std::shared_ptr<CDesignElementList> copy(list->CloneDesigns(true, false));
    if (!WriteInto(*copy, design, resize))
        return false;
    ReplaceList(std::move(copy));
    return true;
}

std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>& CEmbroideryDocument::GetStEditorDesign()
{
    if (auto view = StitchEditViewOf(GetCurrentView()))
        return view->StitchDesign();
    return s_dummyEditDesign;
}

} // namespace QorSoftware::EmbroideryEditing
