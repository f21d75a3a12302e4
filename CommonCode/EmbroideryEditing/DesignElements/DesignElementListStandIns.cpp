// A stand-in for the element factory that the monogram conversion calls: the kinds a
// monogram's pieces come as (plain, placed plain, lettering).
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"

namespace QorSoftware::EmbroideryEditing {

// Gives null only for a null design. A design whose record is missing, of another kind or rejected
// still becomes a plain embroidery element.
std::unique_ptr<IBaseElement> CDesignElementList::CreateDesignElement(std::shared_ptr<Qh4::IEmbSubDesign> design)
{
    if (!design)
        return nullptr;
    const auto record = design->GetRecreationParams();
    std::unique_ptr<IBaseElement> element;
    const Qh4::EmbSubDesignType type = design->GetType();
    // For these two types the record is ignored even when there is one.
    const bool plain = type == Qh4::EmbSubDesignType(1) || type == Qh4::EmbSubDesignType(2) || !record;
    if (!plain && dynamic_cast<const Qh4::RecreationParams::CEmbLetteringParam*>(record.get())) {
        auto lettering = CLettering::CreateElement();
        // If the record is rejected, element stays null and the plain fallback below takes over.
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
        // Text is fetched only for the types the design lists; any other gives an empty string,
        // which is handed to the element all the same.
        auto text = [&](Qh4::EmbTextType t) {
            return types.count(t) ? Utf8ToUtf16(design->GetDesignText(t, std::wstring(L"\u2028"))) : std::wstring();
        };
        texts->SetDesignNotes(text(Qh4::EmbTextType::Notes));
        texts->SetDesignSettings(text(Qh4::EmbTextType::Settings));
    }
    // Group and hoop side come from the design itself, whichever branch made the element.
    element->SetGroupID(design->GetGroupId());
    element->SetHoopSide(design->GetHoopSide());
    return element;
}

} // namespace QorSoftware::EmbroideryEditing
